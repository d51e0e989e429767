#ifndef QVR_BUSINESS_CORE_DISPLAYED_AMOUNT_H_
#define QVR_BUSINESS_CORE_DISPLAYED_AMOUNT_H_

#include <cstdint>
#include <string>

#include "qvr/variant.h"

// Statement checks judge amounts as the reader sees them: a cell shown with
// two decimals is judged by what it shows. These helpers read such a cell
// back: as a number for the tests of sign and zero, and exactly, as a count
// of hundredths, for the shares, so that a shown amount of exactly a third
// or a quarter of another compares equal to that share instead of falling
// either side of it through binary fractions.
namespace qvr {

// The pattern of the amount cells these helpers read back.
inline constexpr char kAmountPattern[] = "#,###,#0.00";

// The amount an amount cell shows, to the cent, as a number: the checks
// take every sign and zero test on it, so that a residue a host's
// arithmetic leaves (-5.7e-15 where 0 was meant) counts as the 0.00 its
// cell shows and no verdict contradicts its own table. Null for the missing
// mark "-", so that a missing amount fails every comparison.
Variant ShownAmount(const std::string& cell);

// The shown value of an amount cell ("-1,234.50") in hundredths (-123450).
// Raises a type mismatch for any other text (the missing mark included) and
// an overflow for amounts too large to compare exactly.
std::int64_t DisplayedHundredths(const std::string& cell);

// How `amount` stands against the share base / divisor (both in
// hundredths), compared exactly as amount * divisor against base: 1 above,
// -1 below, 0 equal. Divisors from 1 to 8.
int CompareShare(std::int64_t amount, std::int64_t base, int divisor);

// CompareShare, also writing amount_name & "超过了", "不到" or "等于" &
// share_name into `phrase`.
int CompareWithShare(std::int64_t amount, const std::string& amount_name, std::int64_t base,
                     int divisor, const std::string& share_name, std::string& phrase);

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_DISPLAYED_AMOUNT_H_
