#ifndef QVR_BUSINESS_CORE_SENTENCE_HELPERS_H_
#define QVR_BUSINESS_CORE_SENTENCE_HELPERS_H_

#include <optional>
#include <string>
#include <string_view>

#include "qvr/recordset.h"
#include "qvr/variant.h"

// The pieces from which the analyses build their verdict sentences, and the
// standard labels. Direction codes: 1 higher, -1 lower, 0 equal. None traps
// errors.
namespace qvr {

// The period text that stands for "the same period of PeriodToC". The
// analyses recognise it in Period in any case.
inline constexpr char kSamePeriodMarker[] = "zxg";
bool IsSamePeriod(const std::string& Period);

// Adds `name` to the "、"-joined `list` and returns true when a or b is Null.
bool NoteMissingItem(const Variant& a, const Variant& b, std::string_view name,
                     std::string& list);

// Appends the period sentence of a metric (current against previous period)
// to `sentence`; with Period "zxg" (any case) it compares with the same
// period of PeriodToC. `change_rate` is the metric's change rate as its table
// shows it (ChangeRate of the values as read, whatever scale the sentence
// tells them in); nothing for a base that is zero, and then the sentence
// tells no rate.
int DescribePeriodChange(const Variant& current, const Variant& previous,
                         const std::optional<double>& change_rate, const std::string& Period,
                         const std::string& PeriodToC, std::string_view name,
                         std::string_view pattern, std::string_view unit,
                         std::string& sentence);

// Replaces `sentence` with the sentence of a value against a standard value;
// the standard is told by the label of `standard_code`, the host's
// IndusStandard.
int DescribeVersusStandard(const Variant& value, const Variant& standard, std::string_view name,
                           std::string_view pattern, std::string_view unit,
                           std::string& sentence, const std::string& standard_code,
                           Recordset& self_stand);

// The item phrase of a statement check: name & "为" & value & "元，", or
// name & "亏损" & value & "元，" for a profit item below zero (-1).
int DescribeItemAmount(const std::string& value_text, const std::string& name,
                       std::string& phrase);

// "不到" (-1), "超过了" (1) or "等于" (0) between two amounts.
int CompareWithThreshold(double amount, const std::string& amount_name, double threshold,
                         const std::string& threshold_name, std::string& phrase);

// The standard label of a record-class code, which the host passed in the
// parameter named `parameter` ("AnalyseStandard"); a code outside the fixed
// table is the user-defined standard named by the current row of
// `self_stand`, and raises (recordset closed), naming the parameter, when
// `self_stand` is closed.
std::string GetStandardLabel(const std::string& code, std::string_view parameter,
                             Recordset& self_stand);

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_SENTENCE_HELPERS_H_
