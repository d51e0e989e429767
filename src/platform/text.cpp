/*
 * Text functions in the manner of VB over UTF-8 strings, where counts and 1-based positions are in
 * characters rather than bytes. NextOffset decides where each character ends, and OffsetOf turns a
 * character index into a byte offset. Len, Left, Right, Mid and InStr are built on these two, and
 * any malformed byte counts as one character. Case functions change only ASCII letters, and the
 * trim functions strip only U+0020. AppendAll grows a text geometrically so that repeated appends
 * stay linear.
 */
#include "platform/text.h"

#include <algorithm>

#include "qvr/error.h"

namespace qvr {

namespace {

// Byte length of the UTF-8 sequence that starts with `lead`. A stray
// continuation or invalid lead byte counts as one character of its own, so
// malformed input is never split further or read past its end.
std::size_t SequenceLength(unsigned char lead) {
  // For example, lead 0xE2 matches 1110xxxx and gives 3. Bytes 0x80–0xBF and 0xF8–0xFF fall
  // through and give 1.
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

std::size_t NextOffset(std::string_view text, std::size_t offset) {
  std::size_t length = SequenceLength(static_cast<unsigned char>(text[offset]));
  std::size_t end = offset + length;
  // A sequence cut off at the end counts its lead byte alone, and each continuation byte after it
  // then counts as a character of its own.
  if (end > text.size()) return offset + 1;
  for (std::size_t i = offset + 1; i < end; ++i) {
    // In "\xC3A", 'A' is not a continuation byte, so 0xC3 is one character and 'A' the next.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return offset + 1;
  }
  return end;
}

// Byte offset of code point `index` (0-based); the text's size when the
// text is shorter.
std::size_t OffsetOf(std::string_view text, int index) {
  std::size_t offset = 0;
  // An index of 0 or below gives offset 0.
  for (int i = 0; i < index && offset < text.size(); ++i) offset = NextOffset(text, offset);
  return offset;
}

// The code point of the UTF-8 sequence `text[offset, end)` as NextOffset
// delimits it; a stray byte or an overlong form gives no code point, so
// that nothing but the shortest form reads as a character.
constexpr char32_t kNoCodePoint = 0xFFFFFFFF;
char32_t CodePointOf(std::string_view text, std::size_t offset, std::size_t end) {
  // Both tables are indexed by the sequence length, 1 to 4: the bits a lead byte contributes, and
  // the smallest code point that length may encode.
  static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const unsigned char lead = static_cast<unsigned char>(text[offset]);
  const std::size_t length = end - offset;
  // A lone byte of 0x80 or above is the one-byte fallback of NextOffset, not a character.
  if (length == 1 && lead >= 0x80) return kNoCodePoint;
  char32_t code_point = lead & kLeadBits[length];
  for (std::size_t i = offset + 1; i < end; ++i) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
  }
  // C0 80 decodes to 0, which is below the 0x80 required for two bytes, so it gives no code point.
  return code_point < kShortest[length] ? kNoCodePoint : code_point;
}

bool IsWhiteSpace(char32_t c) {
  // kNoCodePoint lies in none of these ranges, so malformed bytes are never counted as white
  // space.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Bytes of 0x80 and above are left alone, so multi-byte UTF-8 sequences stay intact.
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void CheckCount(int count, const char* operation) {
  if (count < 0) {
    throw Error(ErrorKind::kInvalidArgument, std::string("Invalid procedure call: ") + operation);
  }
}

}  // namespace

int Len(std::string_view text) {
  int count = 0;
  // "é" is the two bytes C3 A9 but counts as one character.
  for (std::size_t offset = 0; offset < text.size(); offset = NextOffset(text, offset)) ++count;
  return count;
}

std::string Left(std::string_view text, int count) {
  CheckCount(count, "Left");
  // A count past the end clamps to the text's size and returns the whole text.
  return std::string(text.substr(0, OffsetOf(text, count)));
}

std::string Right(std::string_view text, int count) {
  CheckCount(count, "Right");
  int length = Len(text);
  // A count of 0 reaches OffsetOf(text, length), the size, and so returns "".
  if (count >= length) return std::string(text);
  return std::string(text.substr(OffsetOf(text, length - count)));
}

std::string Mid(std::string_view text, int start, int count) {
  // Passing -1 makes CheckCount throw with this function's name.
  if (start < 1) CheckCount(-1, "Mid");
  std::size_t begin = OffsetOf(text, start - 1);
  // A negative count takes the rest, so Mid("abcdef", 3, -1) gives "cdef". A start past the end
  // gives "".
  if (count < 0) return std::string(text.substr(begin));
  std::string_view rest = text.substr(begin);
  return std::string(rest.substr(0, OffsetOf(rest, count)));
}

std::string DropLast(std::string_view text) {
  int length = Len(text);
  return length == 0 ? std::string() : Left(text, length - 1);
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
bool EndsWith(std::string_view text, std::string_view suffix) { return text.ends_with(suffix); }

std::string LTrim(std::string_view text) {
  // Only U+0020 is stripped; tabs and other white space stay.
  std::size_t begin = text.find_first_not_of(' ');
  return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin));
}

std::string RTrim(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string_view TrimmedView(std::string_view text) {
  std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return std::string_view();
  // Once a non-blank exists, the search from the back cannot fail, so its result plus one is safe
  // to subtract from.
  return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

std::string Trim(std::string_view text) { return std::string(TrimmedView(text)); }

bool IsWhiteSpaceOnly(std::string_view text) {
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t end = NextOffset(text, offset);
    // Empty text has no characters and gives true.
    if (!IsWhiteSpace(CodePointOf(text, offset, end))) return false;
    offset = end;
  }
  return true;
}

std::string UCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperAscii(c);
  return result;
}

std::string LCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

int InStr(std::string_view text, std::string_view needle, int start) {
  if (start < 1) CheckCount(-1, "InStr");
  std::size_t begin = OffsetOf(text, start - 1);
  // A start one past the end still searches, so InStr("abc", "", 4) finds "" at byte 3 and returns
  // 4. Any later start returns 0.
  if (start - 1 > Len(text)) return 0;
  std::size_t found = text.find(needle, begin);
  if (found == std::string_view::npos) return 0;
  // The byte offset found is turned back into a 1-based character position: InStr("éa", "a", 1)
  // finds byte 2 and returns Len("é") + 1 = 2.
  return Len(text.substr(0, found)) + 1;
}

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  // An empty pattern would match forever at the same offset, so the text is returned unchanged.
  if (from.empty()) return std::string(text);
  std::string result;
  std::size_t offset = 0;
  for (std::size_t found; (found = text.find(from, offset)) != std::string_view::npos;
       offset = found + from.size()) {
    result.append(text.substr(offset, found - offset));
    result.append(to);
  }
  result.append(text.substr(offset));
  return result;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  // Empty text gives no parts at all, not one empty part.
  if (text.empty()) return parts;
  if (separator.empty()) {
    parts.emplace_back(text);
    return parts;
  }
  std::size_t offset = 0;
  for (std::size_t found; (found = text.find(separator, offset)) != std::string_view::npos;
       offset = found + separator.size()) {
    parts.emplace_back(text.substr(offset, found - offset));
  }
  // Split("a,,b", ",") gives "a", "", "b", and a trailing separator leaves a final "".
  parts.emplace_back(text.substr(offset));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string result;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) result.append(separator);
    result.append(parts[i]);
  }
  return result;
}

std::string Concat(std::initializer_list<std::string_view> parts) {
  std::string result;
  AppendAll(result, parts);
  return result;
}

void AppendAll(std::string& text, std::initializer_list<std::string_view> parts) {
  std::size_t size = text.size();
  for (std::string_view part : parts) size += part.size();
  // When everything fits, nothing is reallocated, so a part that views the text stays valid while
  // it is appended.
  if (size <= text.capacity()) {
    for (std::string_view part : parts) text.append(part);
    return;
  }
  // Growing to at least double keeps a text appended to again and again
  // linear in its final length. The parts are copied before the old text
  // is let go, so a part may be a view of the text itself.
  std::string grown;
  // With capacity 15 and a needed size of 20, this reserves 30.
  grown.reserve(std::max(size, 2 * text.capacity()));
  grown.append(text);
  for (std::string_view part : parts) grown.append(part);
  text.swap(grown);
}

// Encodes in the shortest UTF-8 form: 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
std::string ChrW(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace qvr
