#ifndef QVR_EXAMPLES_REPORT_ENTRIES_H_
#define QVR_EXAMPLES_REPORT_ENTRIES_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "qvr/report_business.h"
#include "sample_database.h"

namespace qvr::sample {

// What the calls of one section work with.
struct SectionCall {
  std::string id;  // the section id, with an upper-case part letter
  const ReportHeader& header;
  SqliteDatabase& db;  // for sections that read more than one period's figures
  CReportBusiness& business;
  std::shared_ptr<CXml> data;   // builder of the data document
  std::shared_ptr<CXml> style;  // builder of the stylesheet document
  Recordset figures;            // the analysis period's figures
  Recordset compare_figures;    // the comparison period's figures, read by the same query
  // The file name of a chart section's picture, relative to the page: the
  // picture is drawn beside the page, and they travel together.
  std::string picture;
  // The record class of the company's actual figures, in both periods, and
  // the code of the standard they are compared with: the industry average.
  std::string record_class = "B";
  std::string standard = "G";

  // The business object writes into the builder it was handed last: the data
  // document's for an analysis, the stylesheet's for a presentation.
  void UseData() { business.setObjCxml(data); }
  void UseStyle() { business.setObjCxml(style); }
};

// Fills one section: the analysis into the data document, then its
// presentation into the stylesheet. False when either reports a failure.
using SectionRun = std::function<bool(SectionCall&)>;

// The query of one period's figures of a section.
using FigureQuery = std::function<Recordset(SqliteDatabase&, Period)>;

// Draws a chart section's picture from the graph data the library wrote into
// the saved data document, as SVG text.
using ChartDrawing = std::function<std::string(const std::string& data_path, const std::string& id)>;

struct Section {
  std::string part;     // part letter of a multi-part title, "" otherwise
  std::string name;     // how the program's summary names the section
  FigureQuery figures;  // empty: the section reads no figures of the two periods
  SectionRun run;
  ChartDrawing chart = nullptr;  // empty: the section has no picture
};

// One entry of the display order: its kind, heading and title, and the
// sections the layout gives it (several only under a multi-part title).
struct ReportEntry {
  std::string kind;
  std::string heading;
  std::string title;
  std::vector<Section> sections;
};

// The standard the comparison analyses measure against, as the report's
// header names it.
extern const char kStandardName[];

// The free-text section: the host's own text, made from the report's header.
SectionRun FreeText(std::string (*text)(const ReportHeader&));

// The sample report, in display order.
const std::vector<ReportEntry>& SampleReportEntries();

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_REPORT_ENTRIES_H_
