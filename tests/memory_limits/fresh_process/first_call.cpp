// A process whose first library call comes with memory gone, for the
// memory-limit tests:
//
//   first_call LoadXml|StrToXml|AnalyseDebt RLIMIT_AS|RLIMIT_DATA <bytes left> <data document>
//
// It makes what the call needs while memory is there (a builder, loaded
// from the document unless the call is LoadXml; the figures), sets the
// limit, fills the heap and makes the call. No diagnostics sink is ever
// installed: a reason goes to the default one, standard error. It says
// "whole" or "failed" on standard output, written without allocating.
#include <cstdlib>
#include <memory>
#include <string>

#include "memory_limits/exhausted_memory.h"
#include "support/solvency_figures.h"
#include "qvr/cxml.h"
#include "qvr/report_business.h"

using qvr::test_support::SayLine;

int main(int argc, char** argv) {
  if (argc != 5) return 64;
  const std::string call = argv[1];
  const qvr::test_support::LimitKind kind = qvr::test_support::LimitNamed(argv[2]);
  const std::size_t left = std::strtoul(argv[3], nullptr, 10);
  const std::string document = argv[4];

  auto builder = std::make_shared<qvr::CXml>();
  qvr::CReportBusiness business;
  qvr::Recordset figures = qvr::test_support::SolvencyFigures();
  std::string standard = "G";
  if (call != "LoadXml") {
    if (!builder->LoadXml(document)) return SayLine("the document does not load");
    business.setObjCxml(builder);
  }
  if (!qvr::test_support::ExhaustMemory(kind, left)) return SayLine("no limit set");
  bool result = false;
  if (call == "LoadXml") {
    result = builder->LoadXml(document);
  } else if (call == "StrToXml") {
    result = builder->StrToXml("REPORTCONTENT", "A1", "ONEOFREPORT", "x");
  } else {
    result = business.AnalyseDebt("A1", figures, "2023年", figures, "2022年", "B", "B", standard);
  }
  return SayLine(result ? "whole" : "failed");
}
