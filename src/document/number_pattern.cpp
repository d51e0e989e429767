#include "document/number_pattern.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/exact_decimal.h"
#include "qvr/error.h"

namespace qvr {

namespace {

// What a number pattern asks for, read once from its picture string.
struct NumberPattern {
  int min_integer_digits = 0;  // placeholders from the leftmost integer "0" to the point
  bool grouping = false;       // a "," left of the point
  bool has_point = false;      // the point is written even with no decimal after it
  int decimals = 0;            // placeholders after the point: where rounding happens
  int min_decimals = 0;        // up to the last "0" after the point: always shown
  bool percent = false;
};

[[noreturn]] void RaiseBadPattern(std::string_view pattern) {
  throw Error(ErrorKind::kInvalidArgument,
              "Unsupported number pattern: \"" + std::string(pattern) + "\"");
}

// Patterns are digit placeholders with grouping commas, an optional point
// with decimal placeholders, and an optional "%" at the very end. Anything
// else is refused rather than guessed at, so a mistyped pattern shows up as
// an error instead of a plausible but wrong figure in a report.
NumberPattern ParsePattern(std::string_view pattern) {
  NumberPattern result;
  int integer_placeholders = 0;
  int leftmost_integer_zero = -1;
  for (char c : pattern) {
    if (result.percent) RaiseBadPattern(pattern);  // nothing may follow "%"
    switch (c) {
      case '0':
      case '#':
        if (result.has_point) {
          ++result.decimals;
          if (c == '0') result.min_decimals = result.decimals;
        } else {
          if (c == '0' && leftmost_integer_zero < 0) leftmost_integer_zero = integer_placeholders;
          ++integer_placeholders;
        }
        break;
      case ',':
        if (result.has_point) RaiseBadPattern(pattern);
        result.grouping = true;
        break;
      case '.':
        if (result.has_point) RaiseBadPattern(pattern);
        result.has_point = true;
        break;
      case '%':
        result.percent = true;
        break;
      default:
        RaiseBadPattern(pattern);
    }
  }
  if (integer_placeholders + result.decimals == 0) RaiseBadPattern(pattern);
  if (leftmost_integer_zero >= 0) {
    result.min_integer_digits = integer_placeholders - leftmost_integer_zero;
  }
  return result;
}

// A pattern read once and kept.
struct KeptPattern {
  // Longer patterns are read each time; a report's are a few bytes.
  static constexpr std::size_t kMaxBytes = 31;
  std::size_t size = 0;
  char text[kMaxBytes] = {};
  NumberPattern parsed;

  bool Holds(std::string_view pattern) const {
    return size == pattern.size() && std::memcmp(text, pattern.data(), size) == 0;
  }
};

// The patterns a thread read last, in thread-local storage that is made at
// compile time and needs no destructor: a thread_local object with one
// registers it with the C library at its first use on a thread, which ends
// the process when memory is gone, and is destroyed before a host's own
// thread_local destructors may call the library; one made at run time is
// guarded, and in a shared library each use then looks the storage up
// twice.
struct KeptPatterns {
  static constexpr std::size_t kKept = 16;
  KeptPattern patterns[kKept];
  std::size_t count = 0;
};
constinit thread_local KeptPatterns kept_patterns;

// The pattern read once per thread and kept: a report formats thousands of
// figures with a handful of patterns. A bad pattern is never kept, so it
// raises each time. Handed out as a copy (a few numbers), which no later
// call can change as the kept patterns are replaced.
NumberPattern ParsedPattern(std::string_view pattern) {
  KeptPatterns& kept = kept_patterns;
  for (const KeptPattern *entry = kept.patterns, *end = kept.patterns + kept.count; entry != end;
       ++entry) {
    if (entry->Holds(pattern)) return entry->parsed;
  }
  const NumberPattern parsed = ParsePattern(pattern);
  if (pattern.size() <= KeptPattern::kMaxBytes) {
    if (kept.count == KeptPatterns::kKept) kept.count = 0;
    KeptPattern& entry = kept.patterns[kept.count];
    entry.size = pattern.size();
    std::memcpy(entry.text, pattern.data(), pattern.size());
    entry.parsed = parsed;
    ++kept.count;
  }
  return parsed;
}

// A number as a decimal digit string: the value is 0.<digits> times
// 10^integer_digits. Rounding works on these digits, never on a double, so
// 1.005 (stored as 1.00499999...) rounds the way it is displayed everywhere
// else: to 1.01.
struct DecimalNumber {
  bool negative = false;
  std::string digits;      // no leading or trailing zeros; empty for zero
  int integer_digits = 0;  // digits left of the point
};

void Normalize(DecimalNumber& number) {
  while (!number.digits.empty() && number.digits.back() == '0') number.digits.pop_back();
  std::size_t leading = number.digits.find_first_not_of('0');
  if (leading == std::string::npos) {
    number.digits.clear();
  } else {
    number.digits.erase(0, leading);
    number.integer_digits -= static_cast<int>(leading);
  }
  if (number.digits.empty()) {
    number.integer_digits = 0;
    number.negative = false;  // no "-0.00"
  }
}

// Shifting the point of the decimal form is exact, where multiplying the
// double by 100 could move it off a half.
void MultiplyByHundred(DecimalNumber& number) {
  if (!number.digits.empty()) number.integer_digits += 2;
}

// A floating-point value taken to 15 significant digits, the precision the
// host's figures are displayed with everywhere.
DecimalNumber DecimalOf(double value) {
  const FifteenDigitWord reading = FifteenDigitWordOf(value);
  DecimalNumber number;
  if (reading.digits == 0) return number;  // no "-0.00"
  std::uint64_t digits = reading.digits;
  while (digits % 10 == 0) digits /= 10;  // the reading has no leading zero
  char buffer[16];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, digits).ptr;
  number.negative = reading.negative;
  number.digits.assign(buffer, end);
  number.integer_digits = reading.exponent + 1;
  return number;
}

// A whole number keeps all its digits.
DecimalNumber DecimalOf(std::int64_t value) {
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  char buffer[24];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  DecimalNumber number;
  number.negative = value < 0;
  number.digits.assign(buffer, written.ptr);
  number.integer_digits = static_cast<int>(number.digits.size());
  Normalize(number);
  return number;
}

// A numeric text counts as the number it displays ("12.34%" is 0.1234).
double NumberOf(const Variant& value) {
  return value.IsString() ? ParseNumber(value.Text()) : value.ToDouble();
}

DecimalNumber DecimalOf(const Variant& value) {
  if (value.type() == VariantType::kInteger) return DecimalOf(value.ToInteger());
  return DecimalOf(NumberOf(value));
}

// Keeps `decimals` digits after the point; a dropped half or more carries
// into the kept digits, so halves go away from zero on either sign.
void RoundHalfAwayFromZero(DecimalNumber& number, int decimals) {
  int kept = number.integer_digits + decimals;
  if (kept >= static_cast<int>(number.digits.size())) return;
  if (kept < 0) {
    // Even the first digit lies beyond the rounding digit: under a half.
    number.digits.clear();
    Normalize(number);
    return;
  }
  bool carry = number.digits[kept] >= '5';
  number.digits.resize(kept);
  for (int i = kept - 1; carry && i >= 0; --i) {
    if (number.digits[i] == '9') {
      number.digits[i] = '0';
    } else {
      ++number.digits[i];
      carry = false;
    }
  }
  if (carry) {
    number.digits.insert(number.digits.begin(), '1');
    ++number.integer_digits;
  }
  Normalize(number);
}

std::string GroupThousands(const std::string& integer) {
  std::string grouped;
  for (std::size_t i = 0; i < integer.size(); ++i) {
    if (i > 0 && (integer.size() - i) % 3 == 0) grouped += ',';
    grouped += integer[i];
  }
  return grouped;
}

// The digit at `position` places after the first digit, "0" outside them.
char DigitAt(const DecimalNumber& number, int position) {
  bool inside = position >= 0 && position < static_cast<int>(number.digits.size());
  return inside ? number.digits[position] : '0';
}

// Lays out a number already rounded to the pattern's decimals.
std::string Render(const DecimalNumber& number, const NumberPattern& pattern) {
  std::string integer;
  for (int i = 0; i < number.integer_digits; ++i) integer += DigitAt(number, i);
  if (static_cast<int>(integer.size()) < pattern.min_integer_digits) {
    integer.insert(0, pattern.min_integer_digits - integer.size(), '0');
  }
  if (pattern.grouping) integer = GroupThousands(integer);

  std::string fraction;
  for (int i = 0; i < pattern.decimals; ++i) fraction += DigitAt(number, number.integer_digits + i);
  while (static_cast<int>(fraction.size()) > pattern.min_decimals && fraction.back() == '0') {
    fraction.pop_back();
  }

  std::string text = number.negative ? "-" : "";
  text += integer;
  if (pattern.has_point) text += "." + fraction;
  if (pattern.percent) text += '%';
  return text;
}

// The general number text, except that whole numbers keep all their digits.
std::string GeneralText(const Variant& value) {
  if (value.type() == VariantType::kInteger) {
    return Render(DecimalOf(value.ToInteger()), NumberPattern{.min_integer_digits = 1});
  }
  return GeneralNumberText(NumberOf(value));
}

// The base of a change helper as read, or nothing when the helper gives the
// missing mark: an operand is missing, or the base is zero (ChangeRate).
std::optional<ExactDecimal> UsableBase(const Variant& a, const Variant& b, const BaseCell& cell) {
  if (IsMissing(a) || IsMissing(b) || IsZeroBase(b, cell)) return std::nullopt;
  return ExactDecimal::Of(b);
}

}  // namespace

std::string FormatByPattern(const Variant& value, std::string_view pattern) {
  if (value.IsNull()) return "";
  if (pattern.empty()) return GeneralText(value);
  const NumberPattern parsed = ParsedPattern(pattern);
  DecimalNumber number = DecimalOf(value);
  // "%" scales before rounding: 0.00125 is 0.13%.
  if (parsed.percent) MultiplyByHundred(number);
  RoundHalfAwayFromZero(number, parsed.decimals);
  return Render(number, parsed);
}

namespace {

constexpr std::string_view kDatePattern = "yyyy-mm-dd hh:mm:ss";

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const DateTime& time) {
  return time.year >= 1 && time.year <= 9999 && time.month >= 1 && time.month <= 12 &&
         time.day >= 1 && time.day <= DaysInMonth(time.year, time.month) &&
         time.hour >= 0 && time.hour <= 23 && time.minute >= 0 && time.minute <= 59 &&
         time.second >= 0 && time.second <= 59;
}

void AppendPadded(std::string& text, int value, int width) {
  char buffer[16];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
  int length = static_cast<int>(written.ptr - buffer);
  if (length < width) text.append(width - length, '0');
  text.append(buffer, written.ptr);
}

}  // namespace

bool ShowsAsZero(const Variant& value, std::string_view pattern) {
  if (IsMissing(value)) return false;
  // A value of 1 or more shows a digit other than 0 in every pattern (no
  // pattern drops integer digits, "%" only enlarges it): the common case
  // needs no text.
  const double number = NumberOf(value);
  if (std::fabs(number) >= 1) return false;
  // The general text shows every digit the reading has.
  if (pattern.empty()) return FifteenDigitWordOf(number).digits == 0;
  // Below 1, the reading shows as zero when it stays under half a unit of
  // the pattern's last decimal, which rounding then drops: decided on the
  // reading's first digit, without making the text.
  const NumberPattern parsed = ParsedPattern(pattern);
  const int last_decimal = -(parsed.decimals + (parsed.percent ? 2 : 0));
  const FifteenDigitWord reading = FifteenDigitWordOf(number);
  constexpr std::uint64_t kFirstDigitFive = 500000000000000;  // 5 × 10^14
  if (reading.digits == 0 || reading.exponent < last_decimal - 1) return true;
  return reading.exponent == last_decimal - 1 && reading.digits < kFirstDigitFive;
}

bool IsZeroBase(const Variant& base, const BaseCell& cell) {
  return NumberOf(base) == 0 || (!cell.pattern.empty() && ShowsAsZero(base, cell.pattern));
}

std::string FormatDateTime(const DateTime& time, const std::string& pattern) {
  if (pattern != kDatePattern) {
    throw Error(ErrorKind::kInvalidArgument, "Unsupported date pattern: \"" + pattern + "\"");
  }
  if (!IsValid(time)) throw Error(ErrorKind::kInvalidArgument, "Invalid date or time");
  std::string text;
  AppendPadded(text, time.year, 4);
  text += '-';
  AppendPadded(text, time.month, 2);
  text += '-';
  AppendPadded(text, time.day, 2);
  text += ' ';
  AppendPadded(text, time.hour, 2);
  text += ':';
  AppendPadded(text, time.minute, 2);
  text += ':';
  AppendPadded(text, time.second, 2);
  return text;
}

std::optional<double> ChangeRate(const Variant& a, const Variant& b, const BaseCell& cell) {
  std::optional<ExactDecimal> base = UsableBase(a, b, cell);
  if (!base) return std::nullopt;
  return ExactDecimal::Quotient(ExactDecimal::Of(a) - *base, base->Abs());
}

std::string FormatChangeRate(const Variant& a, const Variant& b, std::string_view pattern,
                             const BaseCell& cell) {
  std::optional<double> rate = ChangeRate(a, b, cell);
  if (!rate) return kMissingMark;
  return FormatByPattern(Variant(*rate), pattern);
}

std::string FormatRatioToAbs(const Variant& a, const Variant& b, std::string_view pattern) {
  std::optional<ExactDecimal> base = UsableBase(a, b, kNoBaseCell);
  if (!base) return kMissingMark;
  return FormatByPattern(Variant(ExactDecimal::Quotient(ExactDecimal::Of(a), base->Abs())),
                         pattern);
}

}  // namespace qvr
