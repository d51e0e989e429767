/*
 * Tests the UTF-8 text helpers and Array. Lengths, positions and slices count code points and are
 * 1-based, and malformed bytes count one each. The Trim family strips only ASCII spaces,
 * IsWhiteSpaceOnly follows Unicode White_Space, and case folding touches only ASCII letters. Array
 * takes explicit lower and upper bounds per dimension, checks the number and range of indices, and
 * raises kOverflow when the total cell count exceeds an int.
 */
#include "platform/text.h"

#include <climits>

#include <gtest/gtest.h>

#include "qvr/array.h"
#include "qvr/error.h"
#include "support/raised_kind.h"

namespace qvr {
namespace {

using test_support::RaisedKind;

TEST(TextTest, CountsCodePointsNotBytes) {
  const std::string text = "流动比率、速动比率";
  // Nine code points, although each takes three bytes in UTF-8, 27 bytes in all.
  EXPECT_EQ(Len(text), 9);
  EXPECT_EQ(Left(text, 4), "流动比率");
  EXPECT_EQ(Right(text, 4), "速动比率");
  EXPECT_EQ(Mid(text, 5, 1), "、");
  EXPECT_EQ(Mid(text, 6), "速动比率");
  EXPECT_EQ(Left(text, 20), text);
  EXPECT_EQ(Mid(text, 20), "");
  EXPECT_EQ(InStr(text, "、"), 5);
  // Positions run 流1 … 、5 … 比8. Starting the search at 4 skips the 比率 at 3 and finds the one at 8.
  EXPECT_EQ(InStr(text, "比率", 4), 8);
  EXPECT_EQ(InStr(text, "负债"), 0);
}

TEST(TextTest, DroppingTheLastCharacterKeepsValidUtf8) {
  // DropLast removes a whole code point, so no partial multibyte sequence is left behind.
  EXPECT_EQ(DropLast("资产、负债、"), "资产、负债");
  EXPECT_EQ(DropLast("利润，"), "利润");
  EXPECT_EQ(DropLast(""), "");
  EXPECT_TRUE(EndsWith("资产、", "、"));
}

TEST(TextTest, TrimRemovesOnlyAsciiBlanks) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\tx\t"), "\tx\t");
  EXPECT_EQ(Trim("\u3000x\u3000"), "\u3000x\u3000");
  // Only the trailing space goes; carriage return and newline are not blanks to Trim.
  EXPECT_EQ(Trim("\r\nx "), "\r\nx");
  EXPECT_EQ(LTrim("  x "), "x ");
  EXPECT_EQ(RTrim("  x "), "  x");
  EXPECT_EQ(TrimmedView("  a b  "), "a b");
  EXPECT_EQ(TrimmedView("   "), "");
}

// Unicode White_Space, character by character at the edges of its ranges.
TEST(TextTest, WhiteSpaceOnlyIsUnicodeWhiteSpace) {
  const char32_t white[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                            0xA0,   0x1680, 0x2000, 0x2005, 0x200A, 0x2028, 0x2029,
                            0x202F, 0x205F, 0x3000};
  const char32_t other[] = {0x08,   0x0E,   0x1F,   0x21,   0x84,   0x86,   0x9F,   0xA1,
                            0x180E, 0x1FFF, 0x200B, 0x2027, 0x202A, 0x2060, 0x3001, 0xFEFF};
  for (char32_t c : white) EXPECT_TRUE(IsWhiteSpaceOnly(ChrW(c))) << std::hex << static_cast<unsigned>(c);
  for (char32_t c : other) EXPECT_FALSE(IsWhiteSpaceOnly(ChrW(c))) << std::hex << static_cast<unsigned>(c);
  // An empty string counts as white space only.
  EXPECT_TRUE(IsWhiteSpaceOnly(""));
  EXPECT_TRUE(IsWhiteSpaceOnly("\t\r\n \u3000\u00a0\u2028"));
  EXPECT_FALSE(IsWhiteSpaceOnly("\u3000x\u3000"));
  // Malformed UTF-8 is no white space: a stray continuation byte whose low
  // bits are a blank's, an overlong blank, a cut ideographic space.
  for (const char* malformed : {"\xA0", "\xC0\xA0", "\xE0\x80\xA0", "\xE3\x80", " \x85"}) {
    EXPECT_FALSE(IsWhiteSpaceOnly(malformed)) << malformed;
  }
}

TEST(TextTest, CaseFoldsAsciiOnly) {
  // Non-ASCII letters pass through unchanged.
  EXPECT_EQ(UCase("zxg Ä 指标"), "ZXG Ä 指标");
  EXPECT_EQ(LCase("ZXG"), "zxg");
  // EqualIgnoringCase(a, b) is UCase(a) == UCase(b).
  const struct {
    const char* a;
    const char* b;
  } pairs[] = {{"r2", "R2"}, {"R2", "R2 "}, {"Ä", "ä"}, {"指标a", "指标A"}, {"", ""}, {"[", "{"}};
  for (const auto& [a, b] : pairs) EXPECT_EQ(EqualIgnoringCase(a, b), UCase(a) == UCase(b)) << a;
}

TEST(TextTest, SplitJoinAndReplace) {
  // Empty input gives no pieces, but a trailing separator gives a trailing empty piece.
  EXPECT_TRUE(Split("", "、").empty());
  EXPECT_EQ(Split("a、b、", "、"), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_EQ(Join({"a", "b"}, "、"), "a、b");
  EXPECT_EQ(Concat({"期", "", "a"}), "期a");
  std::string text = "x";
  // Appending the text to itself turns "x" into "xx长" and not something longer.
  AppendAll(text, {text, "长"});  // a part may be the text itself
  AppendAll(text, {"y"});
  EXPECT_EQ(text, "xx长y");
  EXPECT_EQ(Replace("a、b、c", "、", ","), "a,b,c");
  // Matches are replaced left to right without overlap, so "aaa" has one "aa", giving "ba".
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ChrW(0x25C6), "◆");
}

TEST(TextTest, MalformedUtf8IsCountedByteByByte) {
  const std::string broken = std::string("a\xE3\x80") + "b";  // a cut three-byte sequence
  // The cut sequence counts as two separate bytes: a, E3, 80, b is four.
  EXPECT_EQ(Len(broken), 4);
  EXPECT_EQ(Left(broken, 2), "a\xE3");
}

TEST(ArrayTest, BoundsAreExplicitAndChecked) {
  Array<int> one(1, 3);
  one(3) = 7;
  EXPECT_EQ(one.LBound(), 1);
  EXPECT_EQ(one.UBound(), 3);
  EXPECT_EQ(one(3), 7);
  EXPECT_THROW(one(0), Error);
  // Two indices on a one-dimensional array raise, as does asking for the bound of a missing
  // dimension.
  EXPECT_THROW(one(1, 1), Error);  // wrong number of indices
  EXPECT_THROW(one.UBound(2), Error);

  Array<std::string> two(0, 4, 0, 2);
  two(4, 2) = "x";
  EXPECT_EQ(two.Dimensions(), 2);
  EXPECT_EQ(two.UBound(1), 4);
  EXPECT_EQ(two.UBound(2), 2);
  EXPECT_EQ(two(4, 2), "x");
  EXPECT_THROW(two(5, 0), Error);
  EXPECT_THROW(two(1), Error);

  Array<int> none;
  EXPECT_EQ(none.Dimensions(), 0);
  EXPECT_THROW(none.UBound(), Error);
  // An upper bound one below the lower bound gives a valid array with no cells.
  Array<int> empty(1, 0);
  EXPECT_EQ(empty.UBound(), 0);
  EXPECT_THROW(empty(1), Error);
}

// Bounds far apart give more cells than an int counts: an overflow, worked
// out without overflowing. Bounds the wrong way round stay out of range.
TEST(ArrayTest, BoundsThatGiveTooManyCellsRaiseOverflow) {
  const auto raised = [](auto make) { return RaisedKind([&] { make(); }); };
  // INT_MIN through 5 is 5 - INT_MIN + 1 cells, more than INT_MAX.
  EXPECT_EQ(raised([] { Array<int>(INT_MIN, 5); }), ErrorKind::kOverflow);
  EXPECT_EQ(raised([] { Array<int>(-2, INT_MAX); }), ErrorKind::kOverflow);
  EXPECT_EQ(raised([] { Array<int>(INT_MIN, INT_MAX, 1, 0); }), ErrorKind::kOverflow);
  // 65536 × 65536 is 2^32 cells, beyond an int even though each bound is small.
  EXPECT_EQ(raised([] { Array<int>(0, 65535, 0, 65535); }), ErrorKind::kOverflow);
  EXPECT_NO_THROW((Array<int>(INT_MIN, INT_MIN)));
  // An upper bound two below the lower bound is out of range, unlike the one-below case that gives
  // an empty array.
  EXPECT_EQ(raised([] { Array<int>(INT_MAX, INT_MAX - 2); }), ErrorKind::kSubscriptOutOfRange);

  // Two-by-two at both ends of the int range; index INT_MIN lies outside the first dimension's
  // INT_MAX-1 to INT_MAX.
  Array<int> at_the_ends(INT_MAX - 1, INT_MAX, INT_MIN, INT_MIN + 1);
  at_the_ends(INT_MAX, INT_MIN + 1) = 4;
  EXPECT_EQ(at_the_ends(INT_MAX, INT_MIN + 1), 4);
  EXPECT_EQ(raised([&] { at_the_ends(INT_MIN, INT_MIN); }), ErrorKind::kSubscriptOutOfRange);
}

}  // namespace
}  // namespace qvr
