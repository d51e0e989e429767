// Texts read as numbers. Every text gives a finite number or raises a type
// mismatch or an overflow; a plain decimal text gives what the C library
// reads from it.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/number_text.h"
#include "qvr/error.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Sign, digits, an optional point with digits, an optional exponent: the
// texts strtod and our reading must agree on.
bool IsPlainDecimal(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::size_t digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t exponent_digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++exponent_digits;
    if (exponent_digits == 0) return false;
  }
  return i == text.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  double ours = 0;
  qvr::ErrorKind raised{};
  bool ok = true;
  try {
    ours = qvr::ParseNumber(text);
  } catch (const qvr::Error& error) {
    ok = false;
    raised = error.kind();
    if (raised != qvr::ErrorKind::kTypeMismatch && raised != qvr::ErrorKind::kOverflow) std::abort();
  }
  if (ok && !std::isfinite(ours)) std::abort();
  if (!IsPlainDecimal(text)) return 0;

  // The process runs in the "C" locale: strtod reads "." as the point.
  errno = 0;
  const double theirs = std::strtod(text.c_str(), nullptr);
  const bool too_large = errno == ERANGE && std::isinf(theirs);
  if (too_large) {
    // Beyond the largest double: an overflow, except for the texts that
    // show the largest double itself rounded to 15 digits.
    if (ok ? std::fabs(ours) != DBL_MAX : raised != qvr::ErrorKind::kOverflow) std::abort();
    return 0;
  }
  // Below the smallest double the C library gives zero, and so do we.
  if (!ok || ours != theirs) std::abort();
  return 0;
}
