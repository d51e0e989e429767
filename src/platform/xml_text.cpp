#include "qvr/xml_text.h"

#include <cstddef>

#include "platform/libxml_setup.h"
#include "platform/xml_dom.h"

namespace qvr {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed sequence that starts `text` at `at` and
// encodes a character XML allows; 0 when there is none. Only called for a
// lead byte of 0x80 or above.
std::size_t AllowedSequenceLength(const unsigned char* text, std::size_t at, std::size_t size) {
  const unsigned char lead = text[at];
  const std::size_t left = size - at;
  // The second byte's range rules out overlong forms (E0, F0), surrogates
  // (ED) and code points above U+10FFFF (F4) as well as non-continuations.
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  std::size_t length;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return 0;  // a continuation byte, C0, C1 or F5 to FF
  }
  if (left < length) return 0;
  const unsigned char second = text[at + 1];
  if (second < second_low || second > second_high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(text[at + k])) return 0;
  }
  // U+FFFE and U+FFFF (EF BF BE, EF BF BF) are not characters XML allows.
  if (lead == 0xEF && second == 0xBF && text[at + 2] >= 0xBE) return 0;
  return length;
}

}  // namespace

namespace xml {

bool IsXmlText(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t at = 0;
  while (at < size) {
    const unsigned char byte = bytes[at];
    if (byte >= 0x20 && byte < 0x80) {
      ++at;
    } else if (byte < 0x20) {
      if (byte != '\t' && byte != '\n' && byte != '\r') return false;
      ++at;
    } else {
      const std::size_t length = AllowedSequenceLength(bytes, at, size);
      if (length == 0) return false;
      at += length;
    }
  }
  return true;
}

}  // namespace xml

bool IsValidXmlText(std::string_view text) {
  xml::PrepareThread();
  return xml::IsXmlText(text);
}

}  // namespace qvr
