#include "business/core/displayed_amount.h"

#include <limits>

#include "business/core/display_helpers.h"
#include "business/core/sentence_helpers.h"
#include "qvr/error.h"

namespace qvr {

namespace {

// Keeps amount * divisor - base inside 64 bits for the divisors in use
// (shares down to an eighth): amounts up to about 5.7 million billion yuan.
constexpr std::int64_t kLargestHundredths = std::numeric_limits<std::int64_t>::max() / 16;
constexpr int kLargestDivisor = 8;

[[noreturn]] void RaiseNotAnAmount(const std::string& cell) {
  throw Error(ErrorKind::kTypeMismatch, "Type mismatch: \"" + cell + "\" is not an amount");
}

}  // namespace

Variant ShownAmount(const std::string& cell) {
  if (cell == kMissingMark) return Variant::Null();
  return NumericValue(Variant(cell));
}

std::int64_t DisplayedHundredths(const std::string& cell) {
  std::size_t i = 0;
  bool negative = i < cell.size() && cell[i] == '-';
  if (negative) ++i;
  std::int64_t hundredths = 0;
  int digits = 0;
  int decimals = -1;  // digits after the point; -1 before it
  for (; i < cell.size(); ++i) {
    char c = cell[i];
    if (c == ',' && decimals < 0 && digits > 0) continue;
    if (c == '.' && decimals < 0 && digits > 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9' || decimals >= 2) RaiseNotAnAmount(cell);
    if (hundredths > (kLargestHundredths - 9) / 10) {
      throw Error(ErrorKind::kOverflow, "Overflow: amount \"" + cell + "\" is too large");
    }
    hundredths = hundredths * 10 + (c - '0');
    ++digits;
    if (decimals >= 0) ++decimals;
  }
  if (decimals != 2) RaiseNotAnAmount(cell);
  return negative ? -hundredths : hundredths;
}

int CompareShare(std::int64_t amount, std::int64_t base, int divisor) {
  if (divisor < 1 || divisor > kLargestDivisor) {
    throw Error(ErrorKind::kInvalidArgument, "Share divisor out of range");
  }
  if (amount < -kLargestHundredths || amount > kLargestHundredths || base < -kLargestHundredths ||
      base > kLargestHundredths) {
    throw Error(ErrorKind::kOverflow, "Overflow: amount too large to compare");
  }
  std::int64_t difference = amount * divisor - base;
  return difference > 0 ? 1 : difference < 0 ? -1 : 0;
}

int CompareWithShare(std::int64_t amount, const std::string& amount_name, std::int64_t base,
                     int divisor, const std::string& share_name, std::string& phrase) {
  // Only the exact direction goes through the shared phrase helper, so its
  // double comparison cannot blur a tie.
  return CompareWithThreshold(CompareShare(amount, base, divisor), amount_name, 0.0, share_name,
                              phrase);
}

}  // namespace qvr
