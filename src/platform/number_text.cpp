#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "platform/word_powers.h"
#include "qvr/error.h"

namespace qvr {

namespace {

using Word = unsigned __int128;

constexpr std::uint64_t kFirstDigit = 100000000000000;  // 10^14
constexpr std::uint64_t kPastLastDigit = 10 * kFirstDigit;

// The reading as the standard conversion makes it, for the values a word
// does not take: to_chars ignores the process locale;
// "d.dddddddddddddde+XX".
FifteenDigitWord ConvertedReading(double value) {
  char buffer[32];
  auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
  std::string_view text(buffer, written.ptr - buffer);
  FifteenDigitWord reading;
  reading.negative = text.front() == '-';
  if (reading.negative) text.remove_prefix(1);
  const std::size_t e = text.find('e');
  for (char c : text.substr(0, e)) {
    if (c != '.') reading.digits = reading.digits * 10 + static_cast<std::uint64_t>(c - '0');
  }
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), reading.exponent);
  return reading;
}

constexpr int kFivesInAWord = 54;  // 5^54 < 2^127

constexpr std::array<Word, kFivesInAWord + 1> kPowersOfFive = WordPowers<5, kFivesInAWord>();

// Both terms of the fraction below stay under 2^125, so twice a remainder
// fits a word.
constexpr Word kWordLimit = Word{1} << 125;

// `term` × 2^shift, or nothing past kWordLimit.
std::optional<Word> Doubled(Word term, int shift) {
  if (shift >= 125 || term >= (kWordLimit >> shift)) return std::nullopt;
  return term << shift;
}

// |value| × 10^(14 - first) for a first digit standing for 10^first, as the
// exact fraction numerator / denominator, or nothing where the terms
// outgrow a word. |value| is mantissa × 2^power exactly, and 10^k is
// 5^k × 2^k.
std::optional<std::pair<Word, Word>> ScaledFraction(std::uint64_t mantissa, int power, int first) {
  // A mantissa below 2^53 times 5^31 (below 2^72) stays under 2^125.
  constexpr int kFivesTimesAMantissa = 31;
  const int ten_power = 14 - first;
  if (ten_power > kFivesTimesAMantissa || -ten_power > kFivesInAWord) return std::nullopt;
  Word numerator = mantissa;
  Word denominator = 1;
  if (ten_power >= 0) {
    numerator *= kPowersOfFive[ten_power];
  } else {
    denominator = kPowersOfFive[-ten_power];
  }
  const int two_power = power + ten_power;
  const std::optional<Word> shifted =
      two_power >= 0 ? Doubled(numerator, two_power) : Doubled(denominator, -two_power);
  if (!shifted) return std::nullopt;
  (two_power >= 0 ? numerator : denominator) = *shifted;
  if (numerator >= kWordLimit || denominator >= kWordLimit) return std::nullopt;
  return std::pair{numerator, denominator};
}

// numerator ÷ denominator, whole: a denominator that is a power of two (the
// reading of every figure below 10^15 has one) divides by a shift.
Word Quotient(Word numerator, Word denominator) {
  if ((denominator & (denominator - 1)) != 0) return numerator / denominator;
  const auto low = static_cast<std::uint64_t>(denominator);
  const int shift = low != 0 ? __builtin_ctzll(low)
                             : 64 + __builtin_ctzll(static_cast<std::uint64_t>(denominator >> 64));
  return numerator >> shift;
}

// The reading worked out in words: the conversion takes a few hundred
// instructions more per figure, and reports read tens of thousands of
// them. Nothing for values the terms of the fraction outgrow: below 2^-56
// (about 1.4e-17) and above about 3.6e47. `value` is not zero.
std::optional<FifteenDigitWord> WordReading(double value) {
  // |value| is mantissa × 2^power: the 52 stored bits and the implicit one.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  constexpr int kStoredBits = 52;
  const int biased_exponent = static_cast<int>((bits >> kStoredBits) & 0x7ff);
  if (biased_exponent == 0) return std::nullopt;  // subnormal: far below the word range
  const std::uint64_t mantissa =
      (bits & ((std::uint64_t{1} << kStoredBits) - 1)) | (std::uint64_t{1} << kStoredBits);
  const int power = biased_exponent - 1075;
  // floor(log10 2^(power + 52)), |value| being at least 2^(power + 52):
  // the power of ten of the first digit, or one below it.
  int first = ((power + kStoredBits) * 78913) >> 18;
  for (int attempt = 0; attempt < 2; ++attempt, ++first) {
    const std::optional<std::pair<Word, Word>> scaled = ScaledFraction(mantissa, power, first);
    if (!scaled) return std::nullopt;
    const auto [numerator, denominator] = *scaled;
    const Word whole = Quotient(numerator, denominator);
    if (whole >= kPastLastDigit) continue;  // the guess was one too low
    FifteenDigitWord reading{value < 0, static_cast<std::uint64_t>(whole), first};
    // Halves to even, as the conversion rounds.
    const Word twice_rest = (numerator - whole * denominator) * 2;
    if (twice_rest > denominator || (twice_rest == denominator && reading.digits % 2 == 1)) {
      ++reading.digits;
    }
    if (reading.digits == kPastLastDigit) {
      reading.digits = kFirstDigit;
      ++reading.exponent;
    }
    return reading;
  }
  return std::nullopt;
}

}  // namespace

FifteenDigitWord FifteenDigitWordOf(double value) {
  if (!std::isfinite(value)) throw Error(ErrorKind::kOverflow, "Overflow");
  if (value == 0) return {std::signbit(value), 0, 0};
  if (std::optional<FifteenDigitWord> reading = WordReading(value)) return *reading;
  return ConvertedReading(value);
}

FifteenDigits FifteenDigitsOf(double value) {
  const FifteenDigitWord reading = FifteenDigitWordOf(value);
  FifteenDigits form;
  form.negative = reading.negative;
  form.exponent = reading.exponent;
  char buffer[16];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, reading.digits).ptr;
  constexpr std::size_t kDigits = 15;
  form.digits.assign(kDigits - static_cast<std::size_t>(end - buffer), '0');
  form.digits.append(buffer, end);
  return form;
}

std::string GeneralNumberText(double value) {
  FifteenDigits form = FifteenDigitsOf(value);
  if (value == 0) return "0";

  std::string digits = form.digits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text;
  int point = form.exponent + 1;  // digits before the decimal point
  if (point <= 0) {
    text = "0." + std::string(-point, '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    text = digits + std::string(point - digits.size(), '0');
  } else {
    text = digits.substr(0, point) + "." + digits.substr(point);
  }
  return form.negative ? "-" + text : text;
}

namespace {

[[noreturn]] void NotANumber(std::string_view text) {
  throw Error(ErrorKind::kTypeMismatch, "Type mismatch: \"" + std::string(text) + "\" is not a number");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number text past the ends of the double range, taken apart: its
// significant digits and the power of ten of the first of them.
struct Magnitude {
  std::string digits;  // from the first non-zero digit, without trailing zeros
  long long power = 0;
};

// `clean` is "[-]digits[.digits][e[-]digits]" with a non-zero digit.
Magnitude MagnitudeOf(std::string_view clean) {
  if (!clean.empty() && clean.front() == '-') clean.remove_prefix(1);
  const std::size_t e = clean.find('e');
  const std::string_view mantissa = clean.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = clean.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // Far beyond every double either way: more digits change nothing.
    for (char c : digits) exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t lead = mantissa.find_first_not_of("0.");
  Magnitude magnitude;
  magnitude.power = exponent + (lead < point ? static_cast<long long>(point - lead) - 1
                                             : -static_cast<long long>(lead - point));
  for (std::size_t i = lead; i < mantissa.size(); ++i) {
    if (mantissa[i] != '.') magnitude.digits += mantissa[i];
  }
  while (magnitude.digits.back() == '0') magnitude.digits.pop_back();
  return magnitude;
}

// The largest double shown to 15 significant digits, as a formatted cell
// shows it: 1.79769313486232e308, a little more than the double itself.
constexpr std::string_view kLargestShownDigits = "179769313486232";
constexpr long long kLargestPower = 308;

// A number text from_chars found out of the double range. Below the
// smallest double it is 0, as in every floating-point reading. Above the
// largest one it is an overflow, except for two texts a formatted number
// gives near the end of the range, which read as what they show: a
// percentage whose value is in range once divided by 100, and the largest
// double rounded up to 15 digits, which reads as the largest double.
double OutOfRange(const std::string& clean, bool percent, std::string_view text) {
  Magnitude magnitude = MagnitudeOf(clean);
  if (magnitude.power < 0) return 0;
  const bool negative = clean.front() == '-';
  if (percent) {
    // Divided by shifting the point: the text itself is out of range.
    const std::string hundredth = (negative ? "-0." : "0.") + magnitude.digits + "e" +
                                  std::to_string(magnitude.power - 1);
    double value = 0;
    const auto result = std::from_chars(hundredth.data(), hundredth.data() + hundredth.size(), value);
    if (result.ec == std::errc()) return value;
    magnitude.power -= 2;
  }
  if (magnitude.power == kLargestPower && magnitude.digits <= kLargestShownDigits) {
    return negative ? -DBL_MAX : DBL_MAX;
  }
  throw Error(ErrorKind::kOverflow, "Overflow: \"" + std::string(text) + "\"");
}

}  // namespace

double ParseNumber(std::string_view text) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);

  bool percent = false;
  if (!s.empty() && s.back() == '%') {
    percent = true;
    s.remove_suffix(1);
  }

  // Rebuild the number without grouping commas so from_chars (which ignores
  // the process locale) reads it.
  std::string clean;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
    if (s[i] == '-') clean += '-';
    ++i;
  }
  bool digits = false;
  for (; i < s.size() && (IsDigit(s[i]) || (s[i] == ',' && digits)); ++i) {
    if (s[i] != ',') {
      clean += s[i];
      digits = true;
    }
  }
  if (i < s.size() && s[i] == '.') {
    clean += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      clean += s[i];
      digits = true;
    }
  }
  if (!digits) NotANumber(text);
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean += 'e';
    ++i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) clean += s[i++];
    bool exponent_digits = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      clean += s[i];
      exponent_digits = true;
    }
    if (!exponent_digits) NotANumber(text);
  }
  if (i != s.size()) NotANumber(text);
  if (clean.back() == '.') clean.pop_back();  // "1." is 1

  double value = 0;
  const char* first = clean.data();
  const char* last = clean.data() + clean.size();
  auto result = std::from_chars(first, last, value);
  if (result.ec == std::errc::result_out_of_range) return OutOfRange(clean, percent, text);
  if (result.ec != std::errc() || result.ptr != last) NotANumber(text);
  return percent ? value / 100 : value;
}

}  // namespace qvr
