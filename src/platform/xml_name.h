#ifndef QVR_PLATFORM_XML_NAME_H_
#define QVR_PLATFORM_XML_NAME_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace qvr::xml {

class Document;
class Node;

namespace name_grammar {

// Constant names are short, well within every limit a document sets on names.
constexpr std::size_t kMaxSimpleNameBytes = 64;

constexpr bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The colon is no name character here: it only splits a qualified name.
constexpr bool IsAsciiNameStart(char c) { return IsAsciiLetter(c) || c == '_'; }

constexpr bool IsAsciiNameChar(char c) {
  return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

constexpr bool IsContinuationByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 && byte <= 0xBF;
}

// The length of the CJK ideograph (U+4E00..U+9FA5, three bytes of UTF-8)
// starting at `at`, or 0 when none starts there. Every edition of XML takes
// these as name characters anywhere in a name.
constexpr std::size_t IdeographAt(std::string_view text, std::size_t at) {
  if (at + 3 > text.size() || !IsContinuationByte(text[at + 1]) ||
      !IsContinuationByte(text[at + 2])) {
    return 0;
  }
  const auto lead = static_cast<unsigned char>(text[at]);
  if ((lead & 0xF0) != 0xE0) return 0;
  const unsigned code = ((lead & 0x0Fu) << 12) |
                        ((static_cast<unsigned char>(text[at + 1]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(text[at + 2]) & 0x3Fu);
  return code >= 0x4E00 && code <= 0x9FA5 ? 3 : 0;
}

// True when `part` is a name without a colon made of ASCII name characters
// and CJK ideographs only, starting with a letter, "_" or an ideograph.
constexpr bool IsSimpleNamePart(std::string_view part) {
  if (part.empty()) return false;
  for (std::size_t at = 0; at < part.size();) {
    if (const std::size_t length = IdeographAt(part, at)) {
      at += length;
    } else if (at == 0 ? IsAsciiNameStart(part[at]) : IsAsciiNameChar(part[at])) {
      ++at;
    } else {
      return false;
    }
  }
  return true;
}

// True when `text` is a short qualified name ("TR", "xsl:for-each") whose
// one or two parts are simple name parts: the library's own names, which need
// no more to be valid.
constexpr bool IsSimpleName(std::string_view text) {
  if (text.size() > kMaxSimpleNameBytes) return false;
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) return IsSimpleNamePart(text);
  return IsSimpleNamePart(text.substr(0, colon)) && IsSimpleNamePart(text.substr(colon + 1));
}

}  // namespace name_grammar

// An element or attribute name a document takes without checking it again:
// one of the library's own constant names, checked while the library is
// compiled (a literal that is not a simple valid name does not compile), or a
// name from outside that Document::CheckedName accepted. It points at the
// text it names, which must outlive it and ends with a NUL.
class Name {
 public:
  consteval Name(const char* literal) : Name(std::string_view(literal)) {}
  consteval Name(std::string_view literal) : text_(literal.data()), size_(literal.size()) {
    // A view that stops before its text's end would not end with a NUL.
    if (!name_grammar::IsSimpleName(literal) || literal.data()[literal.size()] != '\0') {
      throw "not a valid constant name";
    }
  }

  constexpr std::string_view view() const { return {text_, size_}; }
  constexpr const char* c_str() const { return text_; }

 private:
  friend class Document;
  friend class Node;
  explicit Name(const std::string& checked) : text_(checked.c_str()), size_(checked.size()) {}

  const char* text_;
  std::size_t size_;
};

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_NAME_H_
