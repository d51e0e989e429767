/*
 * Builds the stylesheet layout of a comparison section as two tables, one comparing periods and
 * one comparing against the standard. ForPeriods composes the titles and value-column captions
 * from the periods and the standard labels, which it looks up in the self-defined standard
 * recordset, while Fixed uses constant titles and blank captions. A margin section adds one column
 * to the period table only. Write then hands both tables' keys and captions, together with the
 * titles, to the builder's AnalysePartTableToXsl. Each public XSL method runs this inside
 * RunMethod under its own name, so its failures are reported with that name and the section id.
 */
#include "business/comparison/comparison_presentation.h"

#include <utility>

#include "business/comparison/comparison_table.h"
#include "business/comparison/factor_effects.h"
#include "business/core/method_boundary.h"
#include "business/core/sentence_helpers.h"
#include "platform/text.h"
#include "qvr/array.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

// Every column but the two values is captioned by its key.
Collection Captions(std::string current_caption, std::string previous_caption) {
  // Starting from the comparison keys makes every caption equal its key, so only the two value
  // columns need a caption of their own.
  Collection captions = ComparisonKeys();
  captions.Item(kCurrentValueColumn) = std::move(current_caption);
  captions.Item(kPreviousValueColumn) = std::move(previous_caption);
  return captions;
}

// Always returns true: any failure here is an error raised by a label lookup or by the builder,
// which RunMethod turns into the method's false.
bool PresentPeriodComparison(CXml& builder, Recordset& self_stand, const std::string& section_id,
                             const std::string& period, const std::string& compare_period,
                             const std::string& analyse_standard,
                             const std::string& compare_standard,
                             const std::string& industry_standard) {
  ComparisonPresentation::ForPeriods(period, compare_period, analyse_standard, compare_standard,
                                     industry_standard, self_stand)
      .Write(builder, section_id);
  return true;
}

}  // namespace

ComparisonPresentation::ComparisonPresentation(Collection titles, Collection period_captions,
                                               Collection standard_captions)
    : titles_(std::move(titles)),
      period_keys_(ComparisonKeys()),
      period_captions_(std::move(period_captions)),
      standard_keys_(ComparisonKeys()),
      standard_captions_(std::move(standard_captions)) {}

ComparisonPresentation ComparisonPresentation::ForPeriods(
    const std::string& Period, const std::string& PeriodToC, const std::string& AnalyseStandard,
    const std::string& CompareStandard, const std::string& IndusStandard, Recordset& self_stand) {
  // With Period "P1" and an analysed standard whose label is "L", this gives "P1(L)".
  const std::string analysed =
      Concat({Period, "(", GetStandardLabel(AnalyseStandard, "AnalyseStandard", self_stand), ")"});
  std::string compared = Concat(
      {PeriodToC, "(", GetStandardLabel(CompareStandard, "CompareStandard", self_stand), ")"});
  // The standard label carries no period of its own: the standard table puts Period in front of
  // it, and title 2 uses it bare.
  const std::string standard_label = GetStandardLabel(IndusStandard, "IndusStandard", self_stand);
  // Only the comparison period is tested for the marker, and exactly, as
  // hosts pass it; the marker itself still stands in the title.
  const char* joining = PeriodToC == kSamePeriodMarker ? "与同期" : "与";
  // Title 2 always says "与同期" and has no ")" before "比较": hosts show it so.
  Collection titles;
  // With the marker as PeriodToC, title 1 reads analysed + "与同期" + compared + "比较"; with any other
  // text, "与" joins the two.
  titles.Add(Concat({analysed, joining, compared, "比较"}));
  titles.Add(Concat({analysed, "与同期", standard_label, "比较"}));
  // The standard table's second value column is captioned with Period, not PeriodToC: both tables
  // compare the analysed period.
  return ComparisonPresentation(std::move(titles), Captions(analysed, std::move(compared)),
                                Captions(analysed, Concat({Period, "(", standard_label, ")"})));
}

ComparisonPresentation ComparisonPresentation::Fixed() {
  // No label is looked up here, so neither the standard recordset nor any period is read, and both
  // tables keep only their key captions.
  return ComparisonPresentation(Collection{"公司表", "行业表"}, Captions("", ""), Captions("", ""));
}

void ComparisonPresentation::AddPeriodTableColumn(const std::string& key,
                                                  const std::string& caption) {
  // Key and caption are added together so the period table's keys and captions stay the same
  // length and in the same order.
  period_keys_.Add(key);
  period_captions_.Add(caption);
}

// Callable only on an rvalue, because it moves the keys and captions out; the presentation cannot
// be written twice.
void ComparisonPresentation::Write(CXml& builder, const std::string& AnalyseID) && {
  // The arrays are indexed from 1: entry 1 holds the period table and entry 2 the standard table,
  // and the captions follow the same order.
  Array<Collection> keys(1, 2);
  keys(1) = std::move(period_keys_);
  keys(2) = std::move(standard_keys_);
  Array<Collection> captions(1, 2);
  captions(1) = std::move(period_captions_);
  captions(2) = std::move(standard_captions_);
  builder.AnalysePartTableToXsl(AnalyseID, keys, captions, titles_);
}

// Every comparison section is laid out alike: one presentation serves them
// all, each method under its own name.
bool CReportBusiness::AnalyseGrowthXSL(const std::string& AnalyseID, const std::string& Period,
                                       const std::string& PeriodToC,
                                       const std::string& AnalyseStandard,
                                       const std::string& CompareStandard,
                                       const std::string& IndusStandard) {
  // The four comparison presentations share one layout; only the name passed to RunMethod differs,
  // and it is the name that appears in a failure's reason.
  return RunMethod({"AnalyseGrowthXSL", AnalyseID}, [&] {
    return PresentPeriodComparison(Cxml(), SelfStand(), AnalyseID, Period, PeriodToC,
                                   AnalyseStandard, CompareStandard, IndusStandard);
  });
}

bool CReportBusiness::AnalyseDebtXSL(const std::string& AnalyseID, const std::string& Period,
                                     const std::string& PeriodToC,
                                     const std::string& AnalyseStandard,
                                     const std::string& CompareStandard,
                                     const std::string& IndusStandard) {
  return RunMethod({"AnalyseDebtXSL", AnalyseID}, [&] {
    return PresentPeriodComparison(Cxml(), SelfStand(), AnalyseID, Period, PeriodToC,
                                   AnalyseStandard, CompareStandard, IndusStandard);
  });
}

bool CReportBusiness::AnalyseRoseXSL(const std::string& AnalyseID, const std::string& Period,
                                     const std::string& PeriodToC,
                                     const std::string& AnalyseStandard,
                                     const std::string& CompareStandard,
                                     const std::string& IndusStandard) {
  return RunMethod({"AnalyseRoseXSL", AnalyseID}, [&] {
    return PresentPeriodComparison(Cxml(), SelfStand(), AnalyseID, Period, PeriodToC,
                                   AnalyseStandard, CompareStandard, IndusStandard);
  });
}

bool CReportBusiness::AnalyseTatXSL(const std::string& AnalyseID, const std::string& Period,
                                    const std::string& PeriodToC,
                                    const std::string& AnalyseStandard,
                                    const std::string& CompareStandard,
                                    const std::string& IndusStandard) {
  return RunMethod({"AnalyseTatXSL", AnalyseID}, [&] {
    return PresentPeriodComparison(Cxml(), SelfStand(), AnalyseID, Period, PeriodToC,
                                   AnalyseStandard, CompareStandard, IndusStandard);
  });
}

// Table 1 of the margin section has a ninth column, the arrow of each
// factor's effect on the margin.
bool CReportBusiness::AnalyseNpmXSL(const std::string& AnalyseID, const std::string& Period,
                                    const std::string& PeriodToC,
                                    const std::string& AnalyseStandard,
                                    const std::string& CompareStandard,
                                    const std::string& IndusStandard) {
  return RunMethod({"AnalyseNpmXSL", AnalyseID}, [&] {
    // The presentation is built first so the extra column can be added before Write consumes it.
    ComparisonPresentation presentation = ComparisonPresentation::ForPeriods(
        Period, PeriodToC, AnalyseStandard, CompareStandard, IndusStandard, SelfStand());
    // The column key doubles as its caption, so the header shows the key's own text.
    presentation.AddPeriodTableColumn(kMarginEffectColumn, kMarginEffectColumn);
    std::move(presentation).Write(Cxml(), AnalyseID);
    return true;
  });
}

bool CReportBusiness::AnalyseGraphXSL(const std::string& AnalyseID,
                                      const std::string& /*vPicType*/) {
  return RunMethod({"AnalyseGraphXSL", AnalyseID}, [&] {
    // The titles are always the fixed pair, whatever picture type the host passes.
    ComparisonPresentation::Fixed().Write(Cxml(), AnalyseID);
    return true;
  });
}

}  // namespace qvr
