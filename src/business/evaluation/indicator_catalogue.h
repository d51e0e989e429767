#ifndef QVR_BUSINESS_EVALUATION_INDICATOR_CATALOGUE_H_
#define QVR_BUSINESS_EVALUATION_INDICATOR_CATALOGUE_H_

#include <array>
#include <span>

namespace qvr {

// One evaluation indicator. The stem is its name in the weight recordset and
// the stem of its fields in the evaluation value recordset (case ignored).
struct Indicator {
  const char* title;    // row title in every table that lists it
  const char* stem;
  const char* pattern;  // of its actual value and industry standard values
};

// One aspect of the evaluation with its indicators in table order.
struct Aspect {
  const char* table_title;    // in the score totals, preliminary and basic tables
  const char* summary_title;  // in the evaluation summary table
  std::span<const Indicator> basic;
  std::span<const Indicator> modifying;
  const char* basic_score_field;     // the "B" row's subtotal of basic scores
  const char* modified_score_field;  // the "B" row's modified aspect score
};

// The four aspects in the order of their full marks zQZA to zQZD.
extern const std::array<Aspect, 4> kAspects;

}  // namespace qvr

#endif  // QVR_BUSINESS_EVALUATION_INDICATOR_CATALOGUE_H_
