/*
 * Implements the dynamic value type: its conversions, its comparisons and its arithmetic. Empty,
 * Boolean and integer operands stay in 64-bit integer arithmetic. Any other operand, or an integer
 * result that overflows, goes through double instead. A Null operand makes arithmetic give Null
 * and every comparison false, while converting Null raises invalid use of Null. A double that is
 * not finite is never stored, and integer conversion rounds half to even.
 */
#include "qvr/variant.h"

#include <cmath>
#include <limits>
#include <optional>

#include "platform/number_text.h"
#include "platform/text.h"
#include "qvr/error.h"

namespace qvr {

namespace {

[[noreturn]] void RaiseNull() { throw Error(ErrorKind::kInvalidUseOfNull, "Invalid use of Null"); }
[[noreturn]] void RaiseOverflow() { throw Error(ErrorKind::kOverflow, "Overflow"); }

// Infinity and NaN raise overflow, so a double result such as 1e308 * 10 never becomes a value.
double CheckedFinite(double value) {
  if (!std::isfinite(value)) RaiseOverflow();
  return value;
}

// 2^63 as a double: the first value outside the signed 64-bit range.
constexpr double kTwoPow63 = 9223372036854775808.0;

// Rounding examples: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
std::int64_t RoundHalfEven(double value) {
  double rounded = std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
  // The negated test also raises for NaN. -2^63 is the least int64 and is let through, while +2^63
  // is not.
  if (!(rounded >= -kTwoPow63 && rounded < kTwoPow63)) RaiseOverflow();
  return static_cast<std::int64_t>(rounded);
}

// Integer-like operands (Empty, Boolean, integer) keep integer arithmetic.
std::optional<std::int64_t> AsWhole(const Variant& v) {
  switch (v.type()) {
    case VariantType::kEmpty: return 0;
    // True counts as -1, so True + 1 gives 0.
    case VariantType::kBoolean: return v.ToBool() ? -1 : 0;
    case VariantType::kInteger: return v.ToInteger();
    default: return std::nullopt;
  }
}

// Three-way comparison; nullopt when an operand is Null.
std::optional<int> Compare(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return std::nullopt;
  // Empty beside a text compares as the text "", so Empty equals "" and sorts before "0".
  bool a_text = a.IsString() || (a.IsEmpty() && b.IsString());
  bool b_text = b.IsString() || (b.IsEmpty() && a.IsString());
  if (a_text && b_text) {
    int c = CatText(a).compare(CatText(b));
    // Folds compare's result of any size into -1, 0 or 1.
    return (c > 0) - (c < 0);
  }
  auto wa = AsWhole(a);
  auto wb = AsWhole(b);
  if (wa && wb) return (*wa > *wb) - (*wa < *wb);
  // Mixed numbers compare as doubles: integer 2 against double 2.5 gives -1.
  double da = a.ToDouble();
  double db = b.ToDouble();
  return (da > db) - (da < db);
}

template <typename WholeOp, typename DoubleOp>
Variant Arithmetic(const Variant& a, const Variant& b, WholeOp whole_op, DoubleOp double_op) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  auto wa = AsWhole(a);
  auto wb = AsWhole(b);
  if (wa && wb) {
    std::int64_t result;
    // The builtin returns true on overflow, and the operation is then redone in doubles. For
    // example, INT64_MAX + 1 gives the double 9223372036854775808.
    if (!whole_op(*wa, *wb, &result)) return Variant(static_cast<long long>(result));
  }
  return Variant(CheckedFinite(double_op(a.ToDouble(), b.ToDouble())));
}

}  // namespace

// Raises overflow at construction, so a stored double is always finite.
Variant::Variant(double value) : value_(CheckedFinite(value)) {}

Variant Variant::Null() {
  Variant v;
  v.value_ = NullTag{};
  return v;
}

VariantType Variant::type() const { return static_cast<VariantType>(value_.index()); }

bool Variant::IsNumber() const {
  VariantType t = type();
  return t == VariantType::kBoolean || t == VariantType::kInteger || t == VariantType::kDouble;
}

const std::string& Variant::Text() const {
  if (!IsString()) throw Error(ErrorKind::kTypeMismatch, "Type mismatch: not a text");
  return std::get<std::string>(value_);
}

double Variant::ToDouble() const {
  switch (type()) {
    case VariantType::kEmpty: return 0;
    case VariantType::kNull: RaiseNull();
    case VariantType::kBoolean: return std::get<bool>(value_) ? -1 : 0;
    case VariantType::kInteger: return static_cast<double>(std::get<std::int64_t>(value_));
    case VariantType::kDouble: return std::get<double>(value_);
    case VariantType::kString: return ParseNumber(std::get<std::string>(value_));
  }
  RaiseNull();
}

std::int64_t Variant::ToInteger() const {
  // An integer is returned exactly, with no trip through double, which would lose digits above
  // 2^53.
  if (type() == VariantType::kInteger) return std::get<std::int64_t>(value_);
  return RoundHalfEven(ToDouble());
}

int Variant::ToInt() const {
  std::int64_t value = ToInteger();
  // An int64 outside the range of int raises overflow rather than being truncated.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    RaiseOverflow();
  }
  return static_cast<int>(value);
}

bool Variant::ToBool() const {
  if (type() == VariantType::kBoolean) return std::get<bool>(value_);
  if (IsString()) {
    // Only U+0020 blanks are trimmed, and case is compared in ASCII, so " true " is true.
    std::string upper = UCase(Trim(Text()));
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
  }
  // Any other value counts as true when it is nonzero, and text goes through ParseNumber.
  return ToDouble() != 0;
}

std::string Variant::ToString() const {
  switch (type()) {
    case VariantType::kEmpty: return "";
    case VariantType::kNull: RaiseNull();
    case VariantType::kBoolean: return std::get<bool>(value_) ? "True" : "False";
    case VariantType::kInteger: return std::to_string(std::get<std::int64_t>(value_));
    case VariantType::kDouble: return GeneralNumberText(std::get<double>(value_));
    case VariantType::kString: return std::get<std::string>(value_);
  }
  RaiseNull();
}

bool IsMissing(const Variant& value) {
  return value.IsNull() || (value.IsString() && value.Text() == kMissingMark);
}

// Null joins as the empty text instead of raising.
std::string CatText(const Variant& value) { return value.IsNull() ? std::string() : value.ToString(); }

// With Null on either side, all six operators give false, including !=.
bool operator==(const Variant& a, const Variant& b) { auto c = Compare(a, b); return c && *c == 0; }
bool operator!=(const Variant& a, const Variant& b) { auto c = Compare(a, b); return c && *c != 0; }
bool operator<(const Variant& a, const Variant& b) { auto c = Compare(a, b); return c && *c < 0; }
bool operator<=(const Variant& a, const Variant& b) { auto c = Compare(a, b); return c && *c <= 0; }
bool operator>(const Variant& a, const Variant& b) { auto c = Compare(a, b); return c && *c > 0; }
bool operator>=(const Variant& a, const Variant& b) { auto c = Compare(a, b); return c && *c >= 0; }

Variant operator+(const Variant& a, const Variant& b) {
  return Arithmetic(
      a, b, [](std::int64_t x, std::int64_t y, std::int64_t* r) { return __builtin_add_overflow(x, y, r); },
      [](double x, double y) { return x + y; });
}

Variant operator-(const Variant& a, const Variant& b) {
  return Arithmetic(
      a, b, [](std::int64_t x, std::int64_t y, std::int64_t* r) { return __builtin_sub_overflow(x, y, r); },
      [](double x, double y) { return x - y; });
}

Variant operator*(const Variant& a, const Variant& b) {
  return Arithmetic(
      a, b, [](std::int64_t x, std::int64_t y, std::int64_t* r) { return __builtin_mul_overflow(x, y, r); },
      [](double x, double y) { return x * y; });
}

Variant operator/(const Variant& a, const Variant& b) {
  if (a.IsNull() || b.IsNull()) return Variant::Null();
  // Division always works in doubles, so 6 / 3 gives the double 2, not an integer.
  double divisor = b.ToDouble();
  double dividend = a.ToDouble();
  // The divisor is tested after both conversions, so a bad text on either side raises before
  // division by zero does.
  if (divisor == 0) throw Error(ErrorKind::kDivisionByZero, "Division by zero");
  return Variant(CheckedFinite(dividend / divisor));
}

// Negation computed as 0 - a stays integer, and negating INT64_MIN overflows into a double.
Variant operator-(const Variant& a) { return Variant(0) - a; }

bool SameValue(const Variant& a, const Variant& b) {
  // Requires the same type, so integer 1 and double 1.0 differ here although == holds.
  if (a.type() != b.type()) return false;
  // Two Nulls count as the same here, unlike ==.
  if (a.IsNull() || a.IsEmpty()) return true;
  return a == b;
}

}  // namespace qvr
