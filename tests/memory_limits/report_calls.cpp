/*
 * Each LimitedCall pairs a name, a function that makes one library call on ReportObjects built
 * beforehand and reports the result with Say, and the ReasonForm its out-of-memory reason must
 * match. The functions return no value; the parent judges only the lines they send.
 */
#include "memory_limits/report_calls.h"

#include <unistd.h>

#include <exception>
#include <memory>
#include <ostream>
#include <typeinfo>

#include "qvr/error.h"

namespace qvr::test_support {

namespace {

// "whole" or "failed" are the two lines WrongWholeOrFailed counts.
void SayResult(bool result) { Say(result ? "whole" : "failed"); }

// The literal arguments below are short enough to be held without
// allocating.
void AnalyseDebt(ReportObjects& objects) {
  SayResult(objects.session.business().AnalyseDebt("A1", objects.figures, "2023年", objects.figures,
                                                   "2022年", "B", "B", objects.standard));
}

void StrToXml(ReportObjects& objects) {
  SayResult(objects.session.data().StrToXml("REPORTCONTENT", "A1", "ONEOFREPORT", "x"));
}

void ReportForm(ReportObjects& objects) {
  SayResult(objects.session.data().TableToXmlForReportForm(
      "REPORTCONTENT", "A1", "SECONDOFREPORT", "A1", objects.form_columns, objects.form_rows, "",
      objects.form_figures));
}

void LobjCxml(ReportObjects& objects) {
  try {
    // A null return, or any other error, is said as other text, which WrongWholeOrFailed reports
    // as "neither whole nor failed".
    Say(objects.bare.lobjCxml() != nullptr ? "whole" : "returned no builder");
  } catch (const Error& error) {
    // Only an overflow Error counts as the call failing for memory.
    if (error.kind() == ErrorKind::kOverflow) return Say("failed");
    Say("raised qvr::Error of another kind than overflow: %s", error.what());
  } catch (const std::exception& error) {
    Say("raised %s: %s", typeid(error).name(), error.what());
  }
}

void RelativeLoad(ReportObjects& objects) {
  // Changing directory lets LoadXml resolve the bare file name; a failed chdir says a line that is
  // neither whole nor failed.
  if (chdir(objects.session.directory().c_str()) != 0) return Say("no working directory");
  SayResult(objects.loader.LoadXml(objects.data_name));
}

}  // namespace

void PrintTo(const LimitedCall* call, std::ostream* out) { *out << call->name; }

const LimitedCall kAnalyseDebt{"AnalyseDebt", &AnalyseDebt, OutOfMemoryReason("AnalyseDebt A1: ")};
const LimitedCall kStrToXml{"StrToXml", &StrToXml, OutOfMemoryReason("StrToXml: ")};
const LimitedCall kReportForm{"TableToXmlForReportForm", &ReportForm,
                              OutOfMemoryReason("TableToXmlForReportForm: ")};
const LimitedCall kLobjCxml{"lobjCxml", &LobjCxml,
                            ExactlyOrBare("lobjCxml: out of memory (overflow)")};
const LimitedCall kRelativeLoad{"RelativeLoad", &RelativeLoad, OutOfMemoryReason("LoadXml: ")};

}  // namespace qvr::test_support
