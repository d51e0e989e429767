#ifndef QVR_VARIANT_H_
#define QVR_VARIANT_H_

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <variant>

namespace qvr {

// A character is a text, not a number: a Variant refuses to be made from
// one (a host writes it as a string).
template <typename T>
concept CharacterType = std::same_as<T, char> || std::same_as<T, wchar_t> ||
                        std::same_as<T, char8_t> || std::same_as<T, char16_t> ||
                        std::same_as<T, char32_t>;

// The integer types a Variant takes as a whole number: every integer type of
// any width and signedness but bool (a Boolean) and the character types.
template <typename T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool> && !CharacterType<T>;

enum class VariantType { kEmpty, kNull, kBoolean, kInteger, kDouble, kString };

// A value as the host's recordsets and collections carry it: Empty, Null, a
// Boolean, a 64-bit integer, a double or a UTF-8 text.
//
// Conversions follow one fixed locale whatever the process locale is:
// - to a number: Empty is 0, a Boolean is -1 or 0, a text is read as a number
//   (blanks, sign, digits with grouping commas, point, exponent, trailing "%"
//   that divides by 100); any other text raises a type mismatch; Null raises
//   invalid use of Null.
// - to a text: Empty is "", a number gives its general number text (at most
//   15 significant digits, plain notation); Null raises invalid use of Null.
class Variant {
 public:
  Variant() = default;  // Empty
  Variant(bool value) : value_(value) {}
  // Any integer type, signed or unsigned, of any width (std::size_t,
  // unsigned, short, long, std::uint8_t, ...) gives a 64-bit integer. An
  // unsigned value above the 64-bit signed range becomes a Double, as an
  // integer sum that leaves the range does; it never wraps to a negative.
  template <WholeNumber T>
  Variant(T value) : value_(WholeNumberValue(value)) {}
  template <CharacterType T>
  Variant(T value) = delete;
  Variant(double value);
  Variant(std::string value) : value_(std::move(value)) {}
  Variant(const char* value) : value_(std::string(value)) {}

  // A copy is built from the value held: libstdc++ 12's own copy of a
  // std::variant counts one holding a string as never valueless, so a copy
  // whose string ran out of memory left an object that crashed when it was
  // destroyed. Built from the value, a failed copy leaves no object.
  Variant(const Variant& other)
      : value_(std::visit(
            [](const auto& held) {
              return Value(std::in_place_type<std::decay_t<decltype(held)>>, held);
            },
            other.value_)) {}
  Variant(Variant&&) = default;
  Variant& operator=(const Variant&) = default;
  Variant& operator=(Variant&&) = default;

  static Variant Null();

  VariantType type() const;
  bool IsEmpty() const { return type() == VariantType::kEmpty; }
  bool IsNull() const { return type() == VariantType::kNull; }
  bool IsString() const { return type() == VariantType::kString; }
  // True for Boolean, integer and double values (not for numeric texts).
  bool IsNumber() const;

  // The text held by a String value; raises a type mismatch for other kinds.
  const std::string& Text() const;

  double ToDouble() const;
  // Rounds halves to even; raises an overflow outside the 64-bit range.
  std::int64_t ToInteger() const;
  // Rounds halves to even; raises an overflow outside the 32-bit range.
  int ToInt() const;
  bool ToBool() const;
  std::string ToString() const;

 private:
  struct NullTag {
    bool operator==(const NullTag&) const = default;
  };
  using Value = std::variant<std::monostate, NullTag, bool, std::int64_t, double, std::string>;

  template <WholeNumber T>
  static Value WholeNumberValue(T value) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
      if (value > static_cast<T>(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<double>(value);
      }
    }
    return static_cast<std::int64_t>(value);
  }

  Value value_;
};

// The missing mark: the text of a value that is missing or cannot be
// computed.
inline constexpr char kMissingMark[] = "-";

// Null or the missing mark "-": a value that is missing. A number never is.
bool IsMissing(const Variant& value);

// The text a value contributes to a concatenation: "" for Null and Empty.
std::string CatText(const Variant& value);

// Comparisons. Any comparison with a Null operand is false, for every
// operator. Two numbers compare as numbers, two texts byte by byte, a number
// and a text as numbers (the text is read as one, or a type mismatch).
bool operator==(const Variant& a, const Variant& b);
bool operator!=(const Variant& a, const Variant& b);
bool operator<(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);
bool operator>(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);

// Arithmetic. A Null operand gives Null; Empty counts as 0; texts are read as
// numbers. Integer results that leave the 64-bit range become doubles.
// Division by zero raises; a result that is not finite raises an overflow.
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);
Variant operator-(const Variant& a);

// Same-kind identity, for tests and containers: Null equals Null here.
bool SameValue(const Variant& a, const Variant& b);

}  // namespace qvr

#endif  // QVR_VARIANT_H_
