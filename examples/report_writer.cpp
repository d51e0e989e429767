#include "report_writer.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <new>
#include <utility>

#include "host_input.h"
#include "qvr/array.h"
#include "qvr/diagnostics.h"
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

// While it lives, what the library reports to the diagnostics sink is kept
// for the section being filled, instead of going to standard error apart
// from it. The sink it installed is put back when it ends, without
// allocating, also where memory is gone.
class SectionDiagnostics {
 public:
  // The reasons kept, and a last one where a reason could not be kept for
  // memory: the program then ends with one line, of memory, rather than
  // with the library's reason on standard error besides its own.
  std::vector<std::string> TakeMessages() {
    if (lost_for_memory_) messages_.emplace_back(kLostReason);
    return std::move(messages_);
  }
  // True when a reason said memory ran out, or could not be kept for it.
  bool MemoryRanOut() const {
    return lost_for_memory_ ||
           std::any_of(messages_.begin(), messages_.end(),
                       [](const std::string& message) { return message.ends_with(kOverflow); });
  }

 private:
  static constexpr char kLostReason[] = "out of memory: a reason of the library was lost";
  static constexpr char kOverflow[] = "(overflow)";

  std::vector<std::string> messages_;
  bool lost_for_memory_ = false;
  // Declared last, so that it puts the previous sink back before the
  // messages it fills go.
  ScopedDiagnosticsSink sink_{[this](const std::string& message) {
    try {
      messages_.push_back(message);
    } catch (const std::bad_alloc&) {
      lost_for_memory_ = true;
    }
  }};
};

// Why the section failed, or "" when it was written.
std::string FillSection(const Section& section, SectionCall& call) {
  try {
    if (section.figures) {
      call.figures = section.figures(call.db, Period::kAnalysed);
      call.compare_figures = section.figures(call.db, Period::kCompared);
    }
    return section.run(call) ? "" : "returned false";
  } catch (const std::exception& error) {
    return ReasonOf(error);
  }
}

// Calls `visit` with the id of every section, in display order.
template <typename Visit>
void ForEachSection(const std::vector<ReportEntry>& entries, Visit visit) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    for (const Section& section : entries[i].sections) {
      visit(entries[i].kind + std::to_string(i + 1) + section.part, section);
    }
  }
}

// The file name of a chart section's picture.
std::string PictureName(const std::string& id) { return "chart-" + id + ".svg"; }

void WritePicture(const std::filesystem::path& path, const std::string& svg) {
  std::ofstream out(path, std::ios::binary);
  out << svg;
  if (!out.flush()) throw Error(ErrorKind::kFileError, "cannot write " + path.string());
}

}  // namespace

void RequireCall(const std::function<bool()>& call, const std::string& failure) {
  std::vector<std::string> reasons;
  ErrorKind kind = ErrorKind::kFileError;
  {
    SectionDiagnostics diagnostics;
    if (call()) return;
    if (diagnostics.MemoryRanOut()) kind = ErrorKind::kOverflow;
    reasons = diagnostics.TakeMessages();
  }
  std::string text = failure;
  for (const std::string& reason : reasons) text += ": " + reason;
  throw Error(kind, text);
}

void LayOutReport(const std::vector<ReportEntry>& entries, const ReportHeader& header, CXml& data,
                  CXml& style) {
  Array<std::string> order = DisplayOrder(entries);
  const bool compares_periods = true;  // the header names a period, not a company, to compare with
  RequireCall(
      [&] {
        return data.AnalyseOrgBlankDataToXmlNew(order, compares_periods, header.company,
                                                header.period, header.compare_period,
                                                kStandardName, header.template_name);
      },
      "cannot lay out the data document");
  RequireCall([&] { return style.AnalyseOrgFormatOrderToXsl(order); },
              "cannot lay out the stylesheet document");
}

std::vector<SectionFailure> FillSections(const std::vector<ReportEntry>& entries,
                                         SqliteDatabase& db, const ReportHeader& header,
                                         const std::shared_ptr<CXml>& data,
                                         const std::shared_ptr<CXml>& style) {
  CReportBusiness business;
  std::vector<SectionFailure> failures;
  ForEachSection(entries, [&](const std::string& id, const Section& section) {
    SectionCall call{id,    header,      db,          business,
                     data,  style,       Recordset(), Recordset(),
                     section.chart ? PictureName(id) : ""};
    SectionDiagnostics diagnostics;
    std::string reason = FillSection(section, call);
    if (!reason.empty()) failures.push_back({id, section.name, reason, diagnostics.TakeMessages()});
  });
  return failures;
}

std::vector<SectionFailure> DrawCharts(const std::vector<ReportEntry>& entries,
                                       const std::filesystem::path& data_path,
                                       const std::filesystem::path& out_dir) {
  std::vector<SectionFailure> failures;
  ForEachSection(entries, [&](const std::string& id, const Section& section) {
    if (!section.chart) return;
    try {
      WritePicture(out_dir / PictureName(id), section.chart(data_path.string(), id));
    } catch (const std::exception& error) {
      failures.push_back({id, section.name, ReasonOf(error)});
    }
  });
  return failures;
}

}  // namespace qvr::sample
