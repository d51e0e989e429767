// The plugin a C host loads with dlopen: it brings the library (a shared
// build it links, or the archive inside it) and the C++ runtime into a
// process that had neither. Its entry points are C functions; a host thread
// works on a report of its own, which the C host holds as an opaque pointer.
// No diagnostics sink is installed: a reason goes to the default one,
// standard error.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "memory_limits/exhausted_memory.h"
#include "qvr/clock.h"
#include "qvr/cxml.h"
#include "qvr/diagnostics.h"
#include "qvr/report_business.h"
#include "qvr/sqlite_recordset.h"
#include "qvr/xml_text.h"

namespace {

// What one host thread writes: a data document loaded before the thread
// starts, a business object on it, and a builder the thread loads itself
// from the same file. The file's name is kept as the call takes it: made
// later, it would be an allocation of the plugin's own that memory gone
// makes fail.
struct Report {
  explicit Report(const char* document) : document(document) {}

  const std::string document;
  std::shared_ptr<qvr::CXml> data = std::make_shared<qvr::CXml>();
  qvr::CReportBusiness business;
  qvr::CXml later;
};

// The texts of the calls are short enough to be held without allocating.
bool WriteText(qvr::CXml& builder) {
  return builder.StrToXml("REPORTCONTENT", "A1", "ONEOFREPORT", "x");
}

}  // namespace

extern "C" {

// A report whose data document is loaded from `document`; null when it
// does not load.
void* qvr_plugin_new_report(const char* document) {
  auto report = std::make_unique<Report>(document);
  if (!report->data->LoadXml(report->document)) return nullptr;
  report->business.setObjCxml(report->data);
  return report.release();
}

// The call a thread makes first, while memory is there, to prepare itself,
// named as the host names it: a builder's method (StrToXml), a business
// method (BrowsPs on the data document) or one of the public functions. 1
// when it was whole, 0 when it failed, -1 for an unknown preparation.
int qvr_plugin_prepare(void* report, const char* preparation) {
  Report& on = *static_cast<Report*>(report);
  const struct {
    const char* name;
    bool (*call)(Report&);
  } kPreparations[] = {
      {"StrToXml", [](Report& r) { return WriteText(*r.data); }},
      {"BrowsPs", [](Report& r) { return r.business.BrowsPs("A1", "x"); }},
      {"IsValidXmlText", [](Report&) { return qvr::IsValidXmlText("x"); }},
      {"Now", [](Report&) { return qvr::Now().year > 0; }},
      {"SetClock", [](Report&) { return !qvr::SetClock(nullptr); }},
      {"SetDiagnosticsSink", [](Report&) { return !qvr::SetDiagnosticsSink(nullptr); }},
      // The host's own line on standard error, which the test knows.
      {"ReportDiagnostic",
       [](Report&) {
         qvr::ReportDiagnostic("the host's own diagnostic");
         return true;
       }},
      {"SqliteDatabase",
       [](Report&) {
         qvr::SqliteDatabase::OpenInMemory();
         return true;
       }},
  };
  for (const auto& known : kPreparations) {
    if (std::strcmp(preparation, known.name) == 0) return known.call(on) ? 1 : 0;
  }
  return -1;
}

// Writes a text into section A1 of the data document: 1 when the call was
// whole, 0 when it failed.
int qvr_plugin_write(void* report) { return WriteText(*static_cast<Report*>(report)->data) ? 1 : 0; }

// Loads the data document into the report's other builder: 1 when it
// loaded.
int qvr_plugin_load(void* report) {
  Report& on = *static_cast<Report*>(report);
  return on.later.LoadXml(on.document) ? 1 : 0;
}

// Runs memory out for good, leaving the calling thread about `left` bytes
// (RLIMIT_AS when `address_space`, else RLIMIT_DATA): 1 when it did.
int qvr_plugin_exhaust(int address_space, std::size_t left) {
  using qvr::test_support::LimitKind;
  return qvr::test_support::ExhaustMemory(
             address_space ? LimitKind::kAddressSpace : LimitKind::kData, left)
             ? 1
             : 0;
}

// Sets the limit a little above what the process holds, for threads that
// then take what memory they can each: 1 when it was set.
int qvr_plugin_set_limit(int address_space) {
  using qvr::test_support::LimitKind;
  constexpr std::size_t kHeadroom = 1u << 20;
  return qvr::test_support::SetLimitAbove(
             address_space ? LimitKind::kAddressSpace : LimitKind::kData, kHeadroom)
             ? 1
             : 0;
}

// On a thread, once the limit is set: fills the arena the thread allocates
// from and frees `kept`, a block it took before the limit. 1 when the fill
// ended.
int qvr_plugin_fill_arena(void* kept) { return qvr::test_support::FillThreadArena(kept) ? 1 : 0; }

}  // extern "C"
