/*
 * Gives the data and presentation writers of a report form the same readings of the host's column
 * table, the same cell names and the same rule for comparison columns. A comparison code, parsed
 * into ComparisonCode, chooses the caption and the formula of a comparison cell's text. Through
 * ComparisonColumns, it also chooses which value columns are followed by a comparison cell.
 * ComparisonColumns keeps state between calls, so Next must be called once per value column, in
 * order.
 */
#include "document/report_form_columns.h"

#include "document/number_pattern.h"
#include "platform/text.h"

namespace qvr::document {

namespace {

// Rows of the column table.
constexpr int kCodeRow = 1;
constexpr int kFirstCaptionRow = 2;
constexpr int kKeyRow = 3;
constexpr int kSecondCaptionRow = 4;
constexpr int kRecordClassRow = 5;
constexpr int kThirdCaptionRow = 6;

// The commas only switch grouping on, which then falls every three digits: a rate of 0.09375 shows
// as 9.38%, and 12345.6 shows as 1,234,560.00%.
constexpr char kComparisonPattern[] = "#,###,#0.00%";

}  // namespace

ComparisonCode ParseComparisonCode(std::string_view code) {
  if (code.empty()) return ComparisonCode::kNone;
  // Upper-cased but not trimmed: " BASECOMP" with a leading blank gives kUnknown.
  const std::string upper = UCase(code);
  if (upper == "BASECOMP") return ComparisonCode::kBase;
  if (upper == "CHANGCOMP") return ComparisonCode::kChange;
  if (upper == "RINGCOMP") return ComparisonCode::kRing;
  return ComparisonCode::kUnknown;
}

std::string_view ComparisonCaption(ComparisonCode code) {
  switch (code) {
    case ComparisonCode::kBase:
      return "定基比";
    case ComparisonCode::kChange:
      return "趋势变化比";
    case ComparisonCode::kRing:
      return "环比";
    case ComparisonCode::kNone:
    case ComparisonCode::kUnknown:
      break;
  }
  return "";
}

std::string ComparisonText(ComparisonCode code, const std::string& a, const std::string& b) {
  switch (code) {
    case ComparisonCode::kBase:
    case ComparisonCode::kRing:
      // a / |b|: with a = "150" and b = "-100" this gives 1.5, shown as 150.00%.
      return FormatRatioToAbs(a, b, kComparisonPattern);
    case ComparisonCode::kChange:
      // With kNoBaseCell only a base equal to zero gives "-": a = "-50" and b = "-100" give 0.5,
      // shown as 50.00%.
      return FormatChangeRate(a, b, kComparisonPattern, kNoBaseCell);
    case ComparisonCode::kNone:
    case ComparisonCode::kUnknown:
      break;
  }
  return "";
}

ReportFormColumns::ReportFormColumns(const Array<std::string>& table)
    : table_(table), value_columns_(table.UBound(2)) {}

const std::string& ReportFormColumns::RowTitleCaption() const { return table_(kCodeRow, 0); }

std::string ReportFormColumns::Code(int k) const { return Trimmed(kCodeRow, k); }
std::string ReportFormColumns::Key(int k) const { return Trimmed(kKeyRow, k); }
std::string ReportFormColumns::RecordClass(int k) const { return Trimmed(kRecordClassRow, k); }

std::string ReportFormColumns::Caption(int k) const {
  return Trimmed(kFirstCaptionRow, k) + Trimmed(kSecondCaptionRow, k) +
         Trimmed(kThirdCaptionRow, k);
}

std::string ReportFormColumns::ValueCellName(int k) const {
  return std::string(kCellNamePrefix) + Key(k) + RecordClass(k) + std::to_string(k);
}

std::string ReportFormColumns::Trimmed(int property, int k) const {
  return Trim(table_(property, k));
}

std::string ComparisonCellName(int k) { return "Z计算列" + std::to_string(k); }

ComparisonColumns::Column ComparisonColumns::Next(const std::string& column_code) {
  // Codes are compared exactly, so the codes "X", "X", "Y" give positions 1, 2, 1.
  const bool begins_group = position_in_group_ == 0 || column_code != group_code_;
  if (begins_group) {
    group_code_ = column_code;
    position_in_group_ = 1;
  } else {
    ++position_in_group_;
  }
  bool has_comparison = false;
  switch (code_) {
    case ComparisonCode::kNone:
      break;
    case ComparisonCode::kBase:
      has_comparison = true;
      break;
    case ComparisonCode::kChange:
    case ComparisonCode::kRing:
    case ComparisonCode::kUnknown:
      // kUnknown follows the group rule too, so its comparison cells exist, but ComparisonText
      // leaves them empty.
      has_comparison = position_in_group_ >= 2;
      break;
  }
  return {begins_group, has_comparison};
}

}  // namespace qvr::document
