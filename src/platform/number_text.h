#ifndef QVR_PLATFORM_NUMBER_TEXT_H_
#define QVR_PLATFORM_NUMBER_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

// The two conversions between numbers and texts that do not depend on a
// pattern. Both use one fixed locale ("." point, "," grouping) whatever the
// process locale is.
namespace qvr {

// A value's decimal form to 15 significant digits: the form in which every
// number is shown, and the value as read wherever numbers are compared
// exactly. The value is 0.<digits> × 10^(exponent + 1), that is, the first
// digit stands for 10^exponent.
struct FifteenDigits {
  bool negative = false;
  std::string digits;  // exactly 15 digits, all "0" for zero
  int exponent = 0;    // the power of ten of the first digit
};

// Raises an overflow for an infinite or NaN value.
FifteenDigits FifteenDigitsOf(double value);

// The same reading in a machine word: ±digits × 10^(exponent - 14).
struct FifteenDigitWord {
  bool negative = false;
  std::uint64_t digits = 0;  // 15 digits (from 10^14 up), or 0 for zero
  int exponent = 0;          // the power of ten of the first digit
};

// FifteenDigitsOf in a word, digit for digit the same (halves of the
// binary value to even, as the standard conversion rounds). Raises an
// overflow for an infinite or NaN value.
FifteenDigitWord FifteenDigitWordOf(double value);

// The general number text: at most 15 significant digits, plain notation
// (never an exponent), no grouping, no trailing zeros, "0" before the point
// below 1, "-" in front of negative values; zero is "0".
std::string GeneralNumberText(double value);

// A text read as a number: optional U+0020 blanks around it, a sign, digits
// with grouping commas ignored, an optional point (a bare trailing point is
// allowed), an optional exponent, and an optional trailing "%" that divides
// by 100. "", "-", "×" and every other text raise a type mismatch. This is
// also how a displayed cell text is read back, so every text FormatByPattern
// gives reads back: the largest double shown to 15 digits
// ("1.79769313486232e308") reads as the largest double, and a percentage
// whose hundredth is a double reads as that. A text too small for a double
// ("1e-400") reads as 0; one too large raises an overflow.
double ParseNumber(std::string_view text);

}  // namespace qvr

#endif  // QVR_PLATFORM_NUMBER_TEXT_H_
