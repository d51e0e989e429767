#ifndef QVR_PLATFORM_NUMBER_TEXT_H_
#define QVR_PLATFORM_NUMBER_TEXT_H_

#include <string>
#include <string_view>

// The two conversions between numbers and texts that do not depend on a
// pattern. Both use one fixed locale ("." point, "," grouping) whatever the
// process locale is.
namespace qvr {

// The general number text: at most 15 significant digits, plain notation
// (never an exponent), no grouping, no trailing zeros, "0" before the point
// below 1, "-" in front of negative values; zero is "0".
std::string GeneralNumberText(double value);

// A text read as a number: optional U+0020 blanks around it, a sign, digits
// with grouping commas ignored, an optional point (a bare trailing point is
// allowed), an optional exponent, and an optional trailing "%" that divides
// by 100. "", "-", "×" and every other text raise a type mismatch. This is
// also how a displayed cell text is read back.
double ParseNumber(std::string_view text);

}  // namespace qvr

#endif  // QVR_PLATFORM_NUMBER_TEXT_H_
