#include "qvr/report_business.h"

#include <memory>
#include <new>
#include <utility>

#include "business/core/method_boundary.h"
#include "platform/failure_reason.h"
#include "platform/libxml_setup.h"

namespace qvr {

// Reading the property creates a builder when none is held, as every other
// use of the member does, so a host that reads it never meets an empty
// reference. Memory that runs out meanwhile is raised as every method that
// traps nothing raises it.
std::shared_ptr<CXml> CReportBusiness::lobjCxml() {
  xml::PrepareThread();
  const Operation operation{"lobjCxml", {}};
  ReserveFallbackReason(operation);
  try {
    Cxml();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory(operation);
    throw OutOfMemoryError();
  }
  return lobjCxml_;
}

void CReportBusiness::lobjCxml(std::shared_ptr<CXml> builder) {
  xml::PrepareThread();
  lobjCxml_ = std::move(builder);
}

// The setters are typed, so a value of the wrong kind cannot reach them: the
// type-mismatch case of the original interface is caught by the compiler.
void CReportBusiness::setObjCxml(std::shared_ptr<CXml> builder) {
  xml::PrepareThread();
  lobjCxml_ = std::move(builder);
}

void CReportBusiness::RstRecordclassForSelfStand(std::shared_ptr<Recordset> recordset) {
  xml::PrepareThread();
  lrstSelfStand_ = std::move(recordset);
}

CXml& CReportBusiness::Cxml() {
  if (!lobjCxml_) lobjCxml_ = std::make_shared<CXml>();
  return *lobjCxml_;
}

Recordset& CReportBusiness::SelfStand() {
  if (!lrstSelfStand_) lrstSelfStand_ = std::make_shared<Recordset>();
  return *lrstSelfStand_;
}

bool CReportBusiness::BrowsPs(const std::string& AnalyseID, const std::string& Str) {
  return RunMethod({"BrowsPs", AnalyseID}, [&] {
    Cxml().StrToXml("ReportContent", AnalyseID, "oneofreport", Str);
    return true;
  });
}

bool CReportBusiness::BrowsPstoXsl(const std::string& AnalyseID) {
  return RunMethod({"BrowsPstoXsl", AnalyseID}, [&] {
    Cxml().AnalysePartStrToXsl(AnalyseID);
    return true;
  });
}

}  // namespace qvr
