/*
 * Checks IsValidXmlText against a table of labelled byte strings, each marked as accepted or
 * refused. Well-formed UTF-8 of characters XML allows passes. NUL, C0 controls other than tab, LF
 * and CR, surrogates, U+FFFE, U+FFFF, overlong or truncated sequences, stray continuation bytes
 * and anything above U+10FFFF fail. Many cases sit at the lowest or highest value of a sequence
 * length, so a range that is one off shows up.
 */
#include "qvr/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qvr {
namespace {

struct TextCase {
  const char* what;
  // A std::string rather than a C string, so that a case built with an explicit length, as "a\0b"
  // with 3, keeps its embedded NUL.
  std::string bytes;
  bool valid;
};

TEST(XmlTextTest, AcceptsExactlyWellFormedUtf8OfCharactersXmlAllows) {
  const TextCase cases[] = {
      {"empty", "", true},
      {"ASCII with tab, LF and CR", "a b\t\n\r~", true},
      {"Chinese and full-width punctuation", "长城，。（）", true},
      {"two-byte lowest and highest", "\xc2\x80\xdf\xbf", true},
      {"C1 control U+0085 is a character", "\xc2\x85", true},
      {"three-byte lowest", "\xe0\xa0\x80", true},
      {"last before the surrogates U+D7FF", "\xed\x9f\xbf", true},
      {"first after the surrogates U+E000", "\xee\x80\x80", true},
      {"U+FFFD", "\xef\xbf\xbd", true},
      {"four-byte lowest U+10000", "\xf0\x90\x80\x80", true},
      {"highest U+10FFFF", "\xf4\x8f\xbf\xbf", true},

      {"NUL", std::string("a\0b", 3), false},
      {"control 01", "a\x01", false},
      {"control 1F", "\x1f", false},
      {"GBK bytes B3 A4", "\xb3\xa4", false},
      {"lone continuation 80", "\x80", false},
      {"lone continuation BF after ASCII", "a\xbf", false},
      {"truncated two-byte", "\xc3", false},
      {"truncated three-byte", "\xe4\xb8", false},
      {"truncated four-byte", "\xf0\x9f\x98", false},
      {"lead followed by ASCII", "\xe4\x41\x42", false},
      {"overlong C0 80", "\xc0\x80", false},
      {"overlong C1 BF", "\xc1\xbf", false},
      {"overlong three-byte E0 9F BF", "\xe0\x9f\xbf", false},
      {"overlong four-byte F0 8F BF BF", "\xf0\x8f\xbf\xbf", false},
      {"surrogate U+D800", "\xed\xa0\x80", false},
      {"surrogate U+DFFF", "\xed\xbf\xbf", false},
      {"U+FFFE", "\xef\xbf\xbe", false},
      {"U+FFFF", "\xef\xbf\xbf", false},
      {"above U+10FFFF: F4 90 80 80", "\xf4\x90\x80\x80", false},
      {"lead F5", "\xf5\x80\x80\x80", false},
      {"byte FF", "\xff", false},
      {"byte FE", "\xfe", false},
      {"valid text then a bad tail", "长城\xe5", false},
  };
  for (const TextCase& c : cases) {
    // The label goes into the failure message, because a single loop runs every case.
    EXPECT_EQ(IsValidXmlText(c.bytes), c.valid) << c.what;
  }
}

}  // namespace
}  // namespace qvr
