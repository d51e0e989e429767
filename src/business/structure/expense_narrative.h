#ifndef QVR_BUSINESS_STRUCTURE_EXPENSE_NARRATIVE_H_
#define QVR_BUSINESS_STRUCTURE_EXPENSE_NARRATIVE_H_

#include <string>
#include <string_view>

#include "business/core/period_texts.h"
#include "business/structure/expense_items.h"

namespace qvr {

// The texts in which the selling and the administrative expense analyses
// differ: each names its own kind of expense.
struct ExpenseWording {
  const char* analysis_rate_key;    // column of the analysis-period expense rate
  const char* compare_rate_key;     // column of the comparison-period expense rate
  const char* total_opening;        // opens both halves of the total sentence
  const char* rate_change_few;      // rate-change sentence, three items or fewer
  const char* rate_change_top;      // rate-change sentence, more than three items
  const char* introduction;         // section introduction
  const char* table_title;          // presentation: title of the detail table
  const char* rate_caption;         // presentation: after the period over the rate columns
};

// The period texts and standard labels the sentences name. The periods are
// the caller's texts, seen, not copied.
struct ExpensePeriods {
  std::string_view period;
  std::string_view compare_period;
  std::string label;
  std::string compare_label;
};

// The expense narrative: the change of the total, the main items, the
// fastest and slowest changes of amount and of expense rate. Sorts the
// items as it goes and leaves them in the order of the detail table
// (largest change rate first).
std::string ExpenseNarrative(ExpenseReading& reading, const ExpenseWording& wording,
                             const ExpensePeriods& periods);

// The period texts that narrative prints, known from the reading alone.
PrintedPeriods ExpensePeriodsPrinted(const ExpenseReading& reading);

}  // namespace qvr

#endif  // QVR_BUSINESS_STRUCTURE_EXPENSE_NARRATIVE_H_
