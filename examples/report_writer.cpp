#include "report_writer.h"

#include <exception>

#include "qvr/array.h"
#include "qvr/error.h"
#include "qvr/report_business.h"

namespace qvr::sample {

namespace {

// The display order the skeleton writers read: entry i in column i, its kind
// in row 1, its heading in row 3 and its title in row 4.
Array<std::string> DisplayOrder(const std::vector<ReportEntry>& entries) {
  Array<std::string> order(1, 4, 1, static_cast<int>(entries.size()));
  for (int i = 1; i <= static_cast<int>(entries.size()); ++i) {
    const ReportEntry& entry = entries[i - 1];
    order(1, i) = entry.kind;
    order(3, i) = entry.heading;
    order(4, i) = entry.title;
  }
  return order;
}

// Why the section failed, or "" when it was written.
std::string FillSection(const Section& section, SectionCall& call) {
  try {
    if (section.figures) {
      call.figures = section.figures(call.db, Period::kAnalysed);
      call.compare_figures = section.figures(call.db, Period::kCompared);
    }
    return section.run(call) ? "" : "returned false";
  } catch (const std::exception& error) {
    return error.what();
  }
}

}  // namespace

void LayOutReport(const std::vector<ReportEntry>& entries, const ReportHeader& header, CXml& data,
                  CXml& style) {
  Array<std::string> order = DisplayOrder(entries);
  const bool compares_periods = true;  // the header names a period, not a company, to compare with
  if (!data.AnalyseOrgBlankDataToXmlNew(order, compares_periods, header.company, header.period,
                                        header.compare_period, kStandardName,
                                        header.template_name)) {
    throw Error(ErrorKind::kFileError, "cannot lay out the data document");
  }
  if (!style.AnalyseOrgFormatOrderToXsl(order)) {
    throw Error(ErrorKind::kFileError, "cannot lay out the stylesheet document");
  }
}

std::vector<SectionFailure> FillSections(const std::vector<ReportEntry>& entries,
                                         SqliteDatabase& db, const ReportHeader& header,
                                         const std::shared_ptr<CXml>& data,
                                         const std::shared_ptr<CXml>& style) {
  CReportBusiness business;
  std::vector<SectionFailure> failures;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const ReportEntry& entry = entries[i];
    for (const Section& section : entry.sections) {
      std::string id = entry.kind + std::to_string(i + 1) + section.part;
      SectionCall call{id, header, db, business, data, style, Recordset(), Recordset()};
      std::string reason = FillSection(section, call);
      if (!reason.empty()) failures.push_back({id, section.name, reason});
    }
  }
  return failures;
}

}  // namespace qvr::sample
