#ifndef QVR_PLATFORM_EXACT_DECIMAL_H_
#define QVR_PLATFORM_EXACT_DECIMAL_H_

#include <compare>
#include <cstdint>
#include <vector>

#include "qvr/variant.h"

// Threshold tests on a quotient or a product ("at least a fifth", "80% or
// more") and comparisons of two figures (which way a figure changed, whether
// it stands above its standard, which tier a coefficient names) decided as
// exact decimal arithmetic on the values as read.
//
// A double holds 0.005 and 0.025 only approximately, so 0.005 / 0.025 comes
// out as 0.19999999999999998 and a share of exactly a fifth would fail "at
// least 0.2". Rounding the quotient instead would let a real difference
// through (199,999,999,999.99 against 1,000,000,000,000.00 is no fifth). So
// the operands are taken in the decimal form they are shown in, and the test
// cross-multiplies instead of dividing: binary noise never decides, a
// difference however small does.
namespace qvr {

// An exact decimal number: a whole number of any size times a power of ten.
class ExactDecimal {
 public:
  ExactDecimal() = default;  // zero

  // A value as read: its decimal form to 15 significant digits, as the
  // number patterns show it.
  static ExactDecimal Of(double value);
  // Every digit of a whole number.
  static ExactDecimal Of(std::int64_t value);
  // A number as the number patterns take it: a whole number exactly, a
  // double to 15 significant digits, a numeric text as the number it shows
  // ("12.34%" is 0.1234). Raises for Null and for a text that is no number.
  static ExactDecimal Of(const Variant& value);

  int Sign() const { return IsWord() && word_ == 0 ? 0 : negative_ ? -1 : 1; }
  ExactDecimal Abs() const;

  // The value read to 15 significant digits, halves away from zero, as the
  // nearest double: a figure computed exactly is shown from this reading,
  // which the number patterns take back digit for digit. Raises an overflow
  // beyond the double range.
  double ToDouble() const;

  // dividend ÷ divisor read to 15 significant digits (ToDouble). Raises a
  // division by zero for a zero divisor.
  static double Quotient(const ExactDecimal& dividend, const ExactDecimal& divisor);

  friend ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b);
  friend ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b);
  friend ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b);
  friend std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b);
  friend bool operator==(const ExactDecimal& a, const ExactDecimal& b) { return (a <=> b) == 0; }

 private:
  // The value is (negative_ ? -1 : 1) × magnitude × 10^exponent_. The
  // magnitude is word_ while it stays below 2^125, as figures as read, their
  // differences and the quotients of them do: that arithmetic is done in
  // machine words. Past it, or where an operand of an operation is wide, the
  // general arithmetic works on limbs_: base 10^9, least significant limb
  // first, no zero limb at the top, never empty (word_ is 0 then). Zero is a
  // word of 0, never negative.
  bool IsWord() const { return limbs_.empty(); }
  // The magnitude as limbs, whichever form holds it.
  std::vector<std::uint32_t> MagnitudeLimbs() const;
  // A magnitude past kWordLimit goes to limbs; a result of the general
  // arithmetic stays on limbs whatever its size.
  static ExactDecimal OfWord(bool negative, unsigned __int128 word, int exponent);
  static ExactDecimal OfLimbs(bool negative, std::vector<std::uint32_t> limbs, int exponent);

  bool negative_ = false;
  unsigned __int128 word_ = 0;
  std::vector<std::uint32_t> limbs_;
  int exponent_ = 0;
};

// How `amount` stands against `share` of `base`: the sign of
// amount − base × share (1 above, 0 equal, -1 below).
int CompareWithShareOf(const ExactDecimal& amount, const ExactDecimal& base,
                       const ExactDecimal& share);

// How `a` stands against `b` as read, that is, on their 15-digit decimal
// forms (numbers only; a whole number keeps all its digits): 1 above, 0
// equal, -1 below. A figure the host computed (a SQL sum of
// 6233.860000000001) equals the 6233.86 it shows as; 100.001 stays above 100.
int CompareAsRead(double a, double b);
int CompareAsRead(const Variant& a, const Variant& b);

// a − b and a ÷ b of two figures as read, by exact decimal arithmetic,
// read in turn to 15 significant digits: a change rate or a multiple shown
// in a table and in a sentence comes out digit for digit the same, and a
// rate of exactly a half of its last shown digit (8.75% against 8.00%,
// 9.375%) is not pushed below it by the binary noise of a double division.
// Numbers only; a division by zero raises.
double DifferenceAsRead(const Variant& a, const Variant& b);
double QuotientAsRead(const Variant& a, const Variant& b);

// How part ÷ whole stands against `ratio`, found without dividing: 1 above,
// 0 equal, -1 below. Raises a division by zero for a zero whole.
int CompareQuotient(const ExactDecimal& part, const ExactDecimal& whole, const ExactDecimal& ratio);

// A value as read, as a double: the double its 15-digit decimal form reads
// back as (a whole number as itself). Values that CompareAsRead calls equal
// give the same double, and values it tells apart keep their order, so a
// ranking on these doubles ranks as read: for every double, and for whole
// numbers up to 2^53 in size. Beyond 2^53 a double no longer holds every
// whole number, and neighbours that CompareAsRead tells apart may give the
// same double (never the reverse order). NaN and infinities stay as they
// are; a numeric text counts as the number it shows.
double ValueAsRead(double value);
double ValueAsRead(const Variant& value);

}  // namespace qvr

#endif  // QVR_PLATFORM_EXACT_DECIMAL_H_
