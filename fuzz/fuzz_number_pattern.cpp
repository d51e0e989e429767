// Numbers laid out by patterns. A pattern is refused or gives a text that
// shows no "-0" and reads back within half a unit of its last place.
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/number_pattern.h"
#include "platform/number_text.h"
#include "qvr/error.h"
#include "qvr/variant.h"

namespace {

// The decimals a pattern rounds to: its placeholders after the point.
int PatternDecimals(const std::string& pattern) {
  const std::size_t point = pattern.find('.');
  if (point == std::string::npos) return 0;
  int decimals = 0;
  for (std::size_t i = point + 1; i < pattern.size(); ++i) decimals += pattern[i] == '0' || pattern[i] == '#';
  return decimals;
}

// A minus sign needs a digit other than zero after it.
bool ShowsMinusZero(const std::string& text) {
  return !text.empty() && text[0] == '-' && text.find_first_of("123456789") == std::string::npos;
}

}  // namespace

// Input: 8 bytes of a double (or a 64-bit whole number when the first byte
// after them is odd), then the pattern.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9 || size > 64) return 0;
  double number;
  std::int64_t whole;
  std::memcpy(&number, data, sizeof number);
  std::memcpy(&whole, data, sizeof whole);
  const bool is_whole = (data[8] & 1) != 0;
  const std::string pattern(reinterpret_cast<const char*>(data) + 9, size - 9);

  std::string text;
  try {
    // A Variant takes no infinity or NaN: an overflow.
    const qvr::Variant value = is_whole ? qvr::Variant(whole) : qvr::Variant(number);
    text = qvr::FormatByPattern(value, pattern);
  } catch (const qvr::Error& error) {
    // A pattern outside the grammar, or a value that is no number.
    if (error.kind() == qvr::ErrorKind::kInvalidArgument) return 0;
    if (error.kind() == qvr::ErrorKind::kOverflow && !is_whole && !std::isfinite(number)) return 0;
    std::abort();
  }
  if (ShowsMinusZero(text)) std::abort();

  // "#" shows no digit for a zero ("#.##" gives "."): such a text stands
  // for 0, and has nothing to read back.
  const bool has_digit = text.find_first_of("0123456789") != std::string::npos;
  double read = 0;
  try {
    if (has_digit) read = qvr::ParseNumber(text);
  } catch (const qvr::Error&) {
    std::abort();  // a formatted number always reads back
  }
  // Measured in what the text shows: the value, times 100 for "%".
  const bool percent = !pattern.empty() && pattern.back() == '%';
  const long double scale = percent ? 100.0L : 1.0L;
  const long double shown = (is_whole ? static_cast<long double>(whole) : number) * scale;
  const long double back = static_cast<long double>(read) * scale;
  // The value's 15 significant digits, then the pattern's last decimal; the
  // text read back is a double again.
  const int decimals = pattern.empty() ? 0 : PatternDecimals(pattern);
  const long double magnitude = std::fabs(shown);
  const long double digit15 =
      magnitude == 0 ? 0 : std::pow(10.0L, std::floor(std::log10(magnitude)) - 14);
  long double tolerance = digit15 / 2 + std::fabs(back) * 4 * DBL_EPSILON;
  if (!pattern.empty()) tolerance += std::pow(10.0L, -decimals) / 2;
  if (std::fabs(back - shown) > tolerance) std::abort();
  return 0;
}
