#include "business/core/column_key.h"

#include <cstddef>

namespace qvr {

namespace {

constexpr char kReplacement = '_';

struct Range {
  char32_t first;
  char32_t last;
};

// Characters that may open a name (beyond ASCII letters and "_").
constexpr Range kNameStart[] = {
    {0x00C0, 0x00D6}, {0x00D8, 0x00F6}, {0x00F8, 0x00FF},  // Latin-1 letters
    {0x0410, 0x044F},                                      // Cyrillic
    {0x3007, 0x3007}, {0x3021, 0x3029},                    // ideographic numbers
    {0x3041, 0x3094}, {0x30A1, 0x30FA},                    // hiragana, katakana
    {0x4E00, 0x9FA5},                                      // CJK ideographs
    {0xAC00, 0xD7A3},                                      // hangul syllables
};

// Characters that may follow inside a name (beyond the start characters,
// ASCII digits, "-" and ".").
constexpr Range kNameRest[] = {
    {0x00B7, 0x00B7}, {0x3005, 0x3005}, {0x3031, 0x3035}, {0x309D, 0x309E}, {0x30FC, 0x30FE},
};

template <std::size_t N>
bool InRanges(char32_t c, const Range (&ranges)[N]) {
  for (const Range& range : ranges) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

bool IsAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The CJK ideographs are tested first: period texts are mostly made of them.
bool IsNameStart(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FA5) || IsAsciiLetter(c) || c == '_' || InRanges(c, kNameStart);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || InRanges(c, kNameRest);
}

// Decodes the UTF-8 character at `offset` into `c` and returns its length;
// a malformed sequence yields one byte and a character no name allows.
std::size_t DecodeAt(const std::string& text, std::size_t offset, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(offset);
  std::size_t length = lead < 0x80             ? 1
                       : (lead & 0xE0) == 0xC0 ? 2
                       : (lead & 0xF0) == 0xE0 ? 3
                       : (lead & 0xF8) == 0xF0 ? 4
                                               : 0;
  if (length == 0 || offset + length > text.size()) {
    c = 0;
    return 1;
  }
  c = length == 1 ? lead : lead & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(offset + i) & 0xC0) != 0x80) {
      c = 0;
      return 1;
    }
    c = (c << 6) | (byte(offset + i) & 0x3F);
  }
  // An overlong form could smuggle in a character that looks allowed.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length]) c = 0;
  return length;
}

}  // namespace

std::string ColumnKey(const std::string& key) {
  std::string result;
  result.reserve(key.size());
  // Kept characters go in a run at a time: a long period text is mostly
  // one run.
  std::size_t run = 0;
  for (std::size_t offset = 0; offset < key.size();) {
    char32_t c;
    std::size_t length = DecodeAt(key, offset, c);
    bool allowed = offset == 0 ? IsNameStart(c) : IsNameChar(c);
    if (!allowed) {
      result.append(key, run, offset - run);
      result.push_back(kReplacement);
      run = offset + length;
    }
    offset += length;
  }
  result.append(key, run, key.size() - run);
  return result;
}

}  // namespace qvr
