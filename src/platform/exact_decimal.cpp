#include "platform/exact_decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "platform/number_text.h"
#include "platform/text.h"
#include "platform/word_powers.h"
#include "qvr/error.h"

namespace qvr {

namespace {

using Limbs = std::vector<std::uint32_t>;

constexpr std::uint32_t kLimbBase = 1000000000;
constexpr int kLimbDigits = 9;
constexpr std::uint32_t kPowersOfTen[kLimbDigits] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

void DropTopZeros(Limbs& limbs) {
  while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
}

// limbs × 10^power, power >= 0.
void ShiftLeft(Limbs& limbs, int power) {
  if (limbs.empty() || power == 0) return;
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs) {
    std::uint64_t product = std::uint64_t{limb} * kPowersOfTen[power % kLimbDigits] + carry;
    limb = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  limbs.insert(limbs.begin(), power / kLimbDigits, 0);
}

int CompareMagnitudes(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

Limbs AddMagnitudes(const Limbs& a, const Limbs& b) {
  Limbs sum;
  std::uint32_t carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry != 0; ++i) {
    std::uint32_t limb = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
    carry = limb >= kLimbBase ? 1 : 0;
    sum.push_back(limb - carry * kLimbBase);
  }
  return sum;
}

// larger − smaller, where larger is not below smaller.
Limbs SubtractMagnitudes(const Limbs& larger, const Limbs& smaller) {
  Limbs difference = larger;
  std::uint32_t borrow = 0;
  for (std::size_t i = 0; i < difference.size(); ++i) {
    std::uint32_t taken = borrow + (i < smaller.size() ? smaller[i] : 0);
    borrow = difference[i] < taken ? 1 : 0;
    difference[i] = difference[i] + borrow * kLimbBase - taken;
  }
  DropTopZeros(difference);
  return difference;
}

Limbs MultiplyMagnitudes(const Limbs& a, const Limbs& b) {
  if (a.empty() || b.empty()) return {};
  std::vector<std::uint64_t> sums(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      std::uint64_t cell = sums[i + j] + std::uint64_t{a[i]} * b[j] + carry;
      sums[i + j] = cell % kLimbBase;
      carry = cell / kLimbBase;
    }
    sums[i + b.size()] += carry;
  }
  Limbs product(sums.begin(), sums.end());
  DropTopZeros(product);
  return product;
}

// Reading to 15 digits moves a value by at most 5e-15 of its size and keeps
// the order of any two, so values more than 1e-14 of the larger apart
// (doubled, for this test's own rounding and a whole number's conversion to
// a double) keep the order of their doubles. Only values closer than that
// need to be read.
bool ReadApart(double a, double b) {
  return std::fabs(a - b) > 2e-14 * std::max(std::fabs(a), std::fabs(b));
}

// Every digit of a magnitude, most significant first; "" for zero.
std::string DigitsOf(const Limbs& limbs) {
  std::string digits;
  for (std::size_t i = limbs.size(); i-- > 0;) {
    std::string limb = std::to_string(limbs[i]);
    if (i + 1 != limbs.size()) digits.append(kLimbDigits - limb.size(), '0');
    digits += limb;
  }
  return digits;
}

// ±digits × 10^exponent read to 15 significant digits, halves away from
// zero, as the nearest double.
double FifteenDigitDouble(bool negative, std::string digits, int exponent) {
  constexpr std::size_t kSignificant = 15;
  if (digits.empty()) return 0.0;
  if (digits.size() > kSignificant) {
    const bool round_up = digits[kSignificant] >= '5';
    exponent += static_cast<int>(digits.size() - kSignificant);
    digits.resize(kSignificant);
    if (round_up) {
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
      } else {
        ++digits[i - 1];
      }
    }
  }
  // Past the double range a quotient overflows, as a division of doubles
  // would; below it, it is as near zero as a double goes.
  const int first_digit = exponent + static_cast<int>(digits.size()) - 1;
  if (first_digit > 308) throw Error(ErrorKind::kOverflow, "Overflow");
  if (first_digit < -324) return negative ? -0.0 : 0.0;
  std::string text = (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
  double value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) {
    if (first_digit > 0) throw Error(ErrorKind::kOverflow, "Overflow");
    return negative ? -0.0 : 0.0;
  }
  return value;
}

// Words hold a magnitude below 2^125, so a sum of two never overflows.
using Word = unsigned __int128;
constexpr Word kWordLimit = Word{1} << 125;

constexpr int kWordDigits = 38;  // 10^38 < 2^127

constexpr std::array<Word, kWordDigits + 1> kWordPowersOfTen = WordPowers<10, kWordDigits>();

Limbs LimbsOfWord(Word word) {
  Limbs limbs;
  for (; word != 0; word /= kLimbBase)
    limbs.push_back(static_cast<std::uint32_t>(word % kLimbBase));
  return limbs;
}

// word × 10^power, or nothing when that reaches kWordLimit; power >= 0.
std::optional<Word> ShiftedWord(Word word, int power) {
  if (word == 0) return word;
  if (power > kWordDigits || word >= kWordLimit / kWordPowersOfTen[power]) return std::nullopt;
  return word * kWordPowersOfTen[power];
}

int DigitCount(Word word) {
  int count = 0;
  while (count <= kWordDigits && word >= kWordPowersOfTen[count]) ++count;
  return count;
}

// ±digits × 10^exponent read to 15 significant digits (halves away from
// zero) as the nearest double, as FifteenDigitDouble reads it.
double RoundedToDouble(bool negative, Word digits, int exponent) {
  if (digits == 0) return 0.0;
  constexpr std::uint64_t kFifteenDigits = 1000000000000000;
  Word scale = 1;
  while (digits / scale >= kFifteenDigits) {
    scale *= 10;
    ++exponent;
  }
  std::uint64_t kept = static_cast<std::uint64_t>(digits / scale);
  if (scale > 1 && digits % scale >= scale / 2) ++kept;
  // A whole number of at most 16 digits is exact in a double, and so is
  // every power of ten up to 10^22: one multiplication or division rounds
  // once, to the nearest double.
  constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kLargestExactPower = 22;
  if (exponent > kLargestExactPower || exponent < -kLargestExactPower) {
    return FifteenDigitDouble(negative, std::to_string(kept), exponent);
  }
  double value = static_cast<double>(kept);
  value = exponent >= 0 ? value * kExactPowers[exponent] : value / kExactPowers[-exponent];
  return negative ? -value : value;
}

// A quotient worked out to at least 17 digits: its 16th decides the
// rounding to 15, and the remainder no longer can.
constexpr int kQuotientDigits = 17;

// dividend ÷ divisor (magnitudes with their powers of ten) read to 15
// digits by long division, the remainder in limbs: the general way, for
// operands a word does not hold.
double LongQuotient(bool negative, const Limbs& dividend, int dividend_exponent,
                    const Limbs& divisor, int divisor_exponent) {
  std::string dividend_digits = DigitsOf(dividend);
  int exponent = dividend_exponent - divisor_exponent;
  const std::size_t wanted = DigitsOf(divisor).size() + kQuotientDigits;
  if (dividend_digits.size() < wanted) {
    exponent -= static_cast<int>(wanted - dividend_digits.size());
    dividend_digits.append(wanted - dividend_digits.size(), '0');
  }
  std::string quotient;
  Limbs remainder;
  for (char digit : dividend_digits) {
    ShiftLeft(remainder, 1);
    remainder = AddMagnitudes(remainder, Limbs{static_cast<std::uint32_t>(digit - '0')});
    DropTopZeros(remainder);
    char next = '0';
    for (; CompareMagnitudes(remainder, divisor) >= 0; ++next) {
      remainder = SubtractMagnitudes(remainder, divisor);
    }
    if (!quotient.empty() || next != '0') quotient += next;
  }
  return FifteenDigitDouble(negative, quotient, exponent);
}

}  // namespace

ExactDecimal ExactDecimal::OfWord(bool negative, unsigned __int128 word, int exponent) {
  if (word >= kWordLimit) return OfLimbs(negative, LimbsOfWord(word), exponent);
  ExactDecimal number;
  if (word == 0) return number;
  number.negative_ = negative;
  number.word_ = word;
  number.exponent_ = exponent;
  return number;
}

ExactDecimal ExactDecimal::OfLimbs(bool negative, std::vector<std::uint32_t> limbs, int exponent) {
  DropTopZeros(limbs);
  ExactDecimal number;
  if (limbs.empty()) return number;
  number.negative_ = negative;
  number.limbs_ = std::move(limbs);
  number.exponent_ = exponent;
  return number;
}

std::vector<std::uint32_t> ExactDecimal::MagnitudeLimbs() const {
  return IsWord() ? LimbsOfWord(word_) : limbs_;
}

ExactDecimal ExactDecimal::Of(double value) {
  const FifteenDigitWord reading = FifteenDigitWordOf(value);
  return OfWord(reading.negative, reading.digits, reading.exponent - 14);
}

ExactDecimal ExactDecimal::Of(std::int64_t value) {
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return OfWord(value < 0, magnitude, 0);
}

ExactDecimal ExactDecimal::Of(const Variant& value) {
  if (value.type() == VariantType::kInteger) return Of(value.ToInteger());
  return Of(value.ToDouble());
}

ExactDecimal ExactDecimal::Abs() const {
  ExactDecimal absolute = *this;
  absolute.negative_ = false;
  return absolute;
}

double ExactDecimal::ToDouble() const {
  if (IsWord()) return RoundedToDouble(negative_, word_, exponent_);
  return FifteenDigitDouble(negative_, DigitsOf(limbs_), exponent_);
}

double ExactDecimal::Quotient(const ExactDecimal& dividend, const ExactDecimal& divisor) {
  if (divisor.Sign() == 0) throw Error(ErrorKind::kDivisionByZero, "Division by zero");
  if (dividend.Sign() == 0) return 0.0;
  const bool negative = dividend.negative_ != divisor.negative_;
  if (dividend.IsWord() && divisor.IsWord()) {
    const int shift =
        std::max(0, kQuotientDigits + DigitCount(divisor.word_) - DigitCount(dividend.word_));
    if (const std::optional<Word> scaled = ShiftedWord(dividend.word_, shift)) {
      return RoundedToDouble(negative, *scaled / divisor.word_,
                             dividend.exponent_ - divisor.exponent_ - shift);
    }
  }
  return LongQuotient(negative, dividend.MagnitudeLimbs(), dividend.exponent_,
                      divisor.MagnitudeLimbs(), divisor.exponent_);
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
  if (a.Sign() == 0) return b;
  if (b.Sign() == 0) return a;
  // Both on the smaller power of ten, so their digits line up.
  const int exponent = std::min(a.exponent_, b.exponent_);
  if (a.IsWord() && b.IsWord()) {
    const std::optional<Word> left = ShiftedWord(a.word_, a.exponent_ - exponent);
    const std::optional<Word> right = ShiftedWord(b.word_, b.exponent_ - exponent);
    if (left && right) {
      if (a.negative_ == b.negative_)
        return ExactDecimal::OfWord(a.negative_, *left + *right, exponent);
      if (*left >= *right) return ExactDecimal::OfWord(a.negative_, *left - *right, exponent);
      return ExactDecimal::OfWord(b.negative_, *right - *left, exponent);
    }
  }
  Limbs left = a.MagnitudeLimbs();
  Limbs right = b.MagnitudeLimbs();
  ShiftLeft(left, a.exponent_ - exponent);
  ShiftLeft(right, b.exponent_ - exponent);
  if (a.negative_ == b.negative_) {
    return ExactDecimal::OfLimbs(a.negative_, AddMagnitudes(left, right), exponent);
  }
  if (CompareMagnitudes(left, right) >= 0) {
    return ExactDecimal::OfLimbs(a.negative_, SubtractMagnitudes(left, right), exponent);
  }
  return ExactDecimal::OfLimbs(b.negative_, SubtractMagnitudes(right, left), exponent);
}

ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) {
  ExactDecimal negated = b;
  negated.negative_ = !b.negative_ && b.Sign() != 0;
  return a + negated;
}

ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b) {
  if (a.Sign() == 0 || b.Sign() == 0) return ExactDecimal();
  const bool negative = a.negative_ != b.negative_;
  const int exponent = a.exponent_ + b.exponent_;
  Word product = 0;
  if (a.IsWord() && b.IsWord() && !__builtin_mul_overflow(a.word_, b.word_, &product)) {
    return ExactDecimal::OfWord(negative, product, exponent);
  }
  return ExactDecimal::OfLimbs(negative, MultiplyMagnitudes(a.MagnitudeLimbs(), b.MagnitudeLimbs()),
                               exponent);
}

std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b) {
  return (a - b).Sign() <=> 0;
}

int CompareAsRead(double a, double b) {
  if (a == b) return 0;
  if (ReadApart(a, b)) return a < b ? -1 : 1;
  return (ExactDecimal::Of(a) - ExactDecimal::Of(b)).Sign();
}

int CompareAsRead(const Variant& a, const Variant& b) {
  const double x = a.ToDouble();
  const double y = b.ToDouble();
  // A whole number keeps every digit, even those its double loses.
  if (a.type() != VariantType::kInteger && b.type() != VariantType::kInteger) {
    return CompareAsRead(x, y);
  }
  if (ReadApart(x, y)) return x < y ? -1 : 1;
  return (ExactDecimal::Of(a) - ExactDecimal::Of(b)).Sign();
}

double DifferenceAsRead(const Variant& a, const Variant& b) {
  return (ExactDecimal::Of(a) - ExactDecimal::Of(b)).ToDouble();
}

double QuotientAsRead(const Variant& a, const Variant& b) {
  return ExactDecimal::Quotient(ExactDecimal::Of(a), ExactDecimal::Of(b));
}

int CompareWithShareOf(const ExactDecimal& amount, const ExactDecimal& base,
                       const ExactDecimal& share) {
  return (amount - base * share).Sign();
}

int CompareQuotient(const ExactDecimal& part, const ExactDecimal& whole, const ExactDecimal& ratio) {
  if (whole.Sign() == 0) throw Error(ErrorKind::kDivisionByZero, "Division by zero");
  // Multiplying both sides by a negative whole turns the comparison round.
  return CompareWithShareOf(part, whole, ratio) * whole.Sign();
}

double ValueAsRead(double value) {
  if (!std::isfinite(value) || value == 0) return value;
  const FifteenDigitWord reading = FifteenDigitWordOf(value);
  const int exponent = reading.exponent - 14;  // of the last digit
  // Figures of everyday size are read back in a word (rankings of thousands
  // of members read every key); ParseNumber reads the others, the largest
  // double's form, a little above it, as the largest double.
  constexpr int kWordRange = 22;
  if (exponent >= -kWordRange && exponent <= kWordRange) {
    return RoundedToDouble(reading.negative, reading.digits, exponent);
  }
  return ParseNumber(Concat({reading.negative ? "-" : "", std::to_string(reading.digits), "e",
                             std::to_string(exponent)}));
}

double ValueAsRead(const Variant& value) {
  // A whole number keeps every digit, as far as a double holds them.
  if (value.type() == VariantType::kInteger) return value.ToDouble();
  return ValueAsRead(value.ToDouble());
}

}  // namespace qvr
