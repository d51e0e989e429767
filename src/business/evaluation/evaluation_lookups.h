#ifndef QVR_BUSINESS_EVALUATION_EVALUATION_LOOKUPS_H_
#define QVR_BUSINESS_EVALUATION_EVALUATION_LOOKUPS_H_

#include <string>
#include <utility>

#include "qvr/recordset.h"

namespace qvr {

enum class IndicatorKind { kBasic, kModifying };

// The evaluation tables' inputs and the lookups through which they read
// them. Every lookup sets a filter on the host's recordset and leaves it set;
// fields are then read from the first selected row.
class EvaluationLookups {
 public:
  EvaluationLookups(Recordset& weights, Recordset& values, std::string company_code,
                    std::string industry_code)
      : weights_(weights),
        values_(values),
        company_code_(std::move(company_code)),
        industry_code_(std::move(industry_code)) {}

  // The weight cell of an indicator: "-" without a weight row of its kind.
  std::string IndicatorWeight(const std::string& stem, IndicatorKind kind);
  // Selects the company's row of record class "B" or "C"; false when absent.
  bool SelectCompanyRow(const std::string& record_class);
  // Selects the industry's standard row "C" & tier_class; false when absent.
  bool SelectIndustryTierRow(int tier_class);

  // A field of the company's "B" row formatted with `pattern`; "-" without
  // that row or for a missing value.
  std::string CompanyFigure(const std::string& field, const std::string& pattern);
  // The industry's standard value of `stem` in its tier row "C" & tier_class,
  // formatted with `pattern`; "-" without that row or for a missing value.
  std::string IndustryStandardValue(int tier_class, const std::string& stem,
                                    const std::string& pattern);

  // The number field `field` of the row selected last; a missing value
  // ("-" as well as Null) is Null.
  Variant Value(const std::string& field) const;

 private:
  bool SelectValues(const std::string& code, const std::string& record_class);

  Recordset& weights_;
  Recordset& values_;
  std::string company_code_;
  std::string industry_code_;
};

}  // namespace qvr

#endif  // QVR_BUSINESS_EVALUATION_EVALUATION_LOOKUPS_H_
