/*
 * Builds and writes one comparison section. CompareMetrics builds both tables from the same
 * sources and metric list, then feeds every metric to one MetricNarrative in list order and closes
 * it. RefuseBlankPeriods runs before any of this and passes RefuseBlankPrintedPeriods one flag for
 * both periods. WriteComparisonSection then emits the parts under the "ReportContent" parent keyed
 * by AnalyseID, in a fixed order.
 */
#include "business/comparison/comparison_section.h"

#include <algorithm>

#include "business/comparison/metric_narrative.h"
#include "business/core/period_texts.h"
#include "document/report_table.h"

namespace qvr {

namespace {

constexpr char kParentTag[] = "ReportContent";
constexpr char kRowElement[] = "SecondOfReport";

}  // namespace

ComparisonSection CompareMetrics(const ComparisonSources& sources,
                                 std::span<const ComparisonMetric> metrics,
                                 const std::string& Period, const std::string& PeriodToC,
                                 Recordset& self_stand, const std::string& topic_word) {
  // Both tables are built before the narrative starts; the narrative field stays empty until the
  // closing sentence is written.
  ComparisonSection section{BuildPeriodTable(sources, metrics),
                            BuildStandardTable(sources, metrics), ""};
  MetricNarrative narrative(sources, Period, PeriodToC, self_stand);
  // The narrative tells the metrics in the order of the span.
  for (const ComparisonMetric& metric : metrics) narrative.Tell(metric);
  // Must follow every Tell call, since the closing sentence lists the missing metrics those calls
  // gathered.
  narrative.CloseMissingList(topic_word);
  section.narrative = std::move(narrative.text());
  return section;
}

void RefuseBlankPeriods(Recordset& Rst, Recordset& RstToc, const std::string& AnalyseStandard,
                        const std::string& CompareStandard,
                        std::span<const ComparisonMetric> metrics, const std::string& Period,
                        const std::string& PeriodToC) {
  RefuseBlankPrintedPeriods(Period, PeriodToC, [&] {
    // The standard's class is not read here.
    const ComparisonSources sources(Rst, RstToc, AnalyseStandard, CompareStandard, "");
    // any_of stops at the first metric with both values; an empty metric list gives false, so
    // neither period text is demanded.
    const bool compared = std::ranges::any_of(metrics, [&](const ComparisonMetric& metric) {
      return !sources.Read(ValueSource::kAnalysis, metric.field).IsNull() &&
             !sources.Read(ValueSource::kComparison, metric.field).IsNull();
    });
    // One flag for both periods, because the period sentence prints Period and PeriodToC together.
    return PrintedPeriods{compared, compared};
  });
}

void WriteComparisonSection(CXml& builder, const std::string& AnalyseID,
                            const std::string& introduction, const ComparisonSection& section) {
  builder.StrToXml(kParentTag, AnalyseID, "REPORTCONTENTTITLE", "");
  builder.StrToXml(kParentTag, AnalyseID, "ONEOFREPORT", introduction);
  // Both tables use the same row element and differ only in their table id, 1 for the period table
  // and 2 for the standard table.
  builder.TableToXmlNew(kParentTag, AnalyseID, kRowElement, document::SectionTableId(AnalyseID, 1),
                        section.period_table.keys(), section.period_table.RowArray());
  builder.TableToXmlNew(kParentTag, AnalyseID, kRowElement, document::SectionTableId(AnalyseID, 2),
                        section.standard_table.keys(), section.standard_table.RowArray());
  builder.StrToXml(kParentTag, AnalyseID, "ThirdOfReport", section.narrative);
}

}  // namespace qvr
