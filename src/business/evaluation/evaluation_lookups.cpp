/*
 * Reads the evaluation's weight and value recordsets by filtering them in place. Each Select call
 * filters the value recordset again by a code and a record class, and Value then reads a number
 * from the row that filter left first. Company rows use the company code, and industry tier rows
 * use the industry code, so a caller must select again before any Value whose row matters.
 */
#include "business/evaluation/evaluation_lookups.h"

#include "business/core/display_helpers.h"
#include "platform/text.h"

namespace qvr {

std::string EvaluationLookups::IndicatorWeight(const std::string& stem, IndicatorKind kind) {
  // Basic indicators match weight rows of class "0", and modifying indicators match rows of class
  // "1".
  const char* indicator_class = kind == IndicatorKind::kBasic ? "0" : "1";
  weights_.SetFilter("fld_name=" + FilterLiteral(stem) +
                     " and ind_class=" + FilterLiteral(indicator_class));
  if (weights_.RecordCount() < 1) return kMissingMark;
  return FormatOrDash(NumberField(weights_, "ind_qz"), "#,###,#0");
}

bool EvaluationLookups::SelectCompanyRow(const std::string& record_class) {
  return SelectValues(company_code_, record_class);
}

bool EvaluationLookups::SelectIndustryTierRow(int tier_class) {
  // Tier class 3, for example, selects record class "C3".
  return SelectValues(industry_code_, Concat({"C", std::to_string(tier_class)}));
}

std::string EvaluationLookups::CompanyFigure(const std::string& field, const std::string& pattern) {
  // This selects "B" itself, so it replaces any row a caller selected before the call.
  if (!SelectCompanyRow("B")) return kMissingMark;
  return FormatOrDash(Value(field), pattern);
}

std::string EvaluationLookups::IndustryStandardValue(int tier_class, const std::string& stem,
                                                     const std::string& pattern) {
  if (!SelectIndustryTierRow(tier_class)) return kMissingMark;
  return FormatOrDash(Value(stem), pattern);
}

Variant EvaluationLookups::Value(const std::string& field) const {
  return NumberField(values_, field);
}

bool EvaluationLookups::SelectValues(const std::string& code, const std::string& record_class) {
  values_.SetFilter("code=" + FilterLiteral(code) +
                    " and recordclass=" + FilterLiteral(record_class));
  return values_.RecordCount() > 0;
}

}  // namespace qvr
