#include "business/core/method_boundary.h"

#include <exception>
#include <optional>

#include "document/method_writes.h"
#include "platform/failure_reason.h"
#include "platform/recordset_error.h"
#include "platform/text.h"
#include "qvr/error.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kSelfStandRole[] = "RstRecordclassForSelfStand";

std::string OperationName(const MethodCall& call) {
  if (call.section_id.empty()) return call.method;
  return std::string(call.method) + " " + call.section_id;
}

// The reason for the error being handled; an error of one of the call's
// recordsets names it by its parameter.
std::string Reason(const MethodCall& call, const Recordset* self_stand) {
  try {
    throw;
  } catch (const RecordsetError& error) {
    std::vector<RecordsetRole> roles = call.roles;
    if (self_stand != nullptr) roles.push_back({kSelfStandRole, self_stand});
    for (const RecordsetRole& role : roles) {
      if (RecordsetSource(*role.recordset) == error.source()) {
        return WithKind(error.DescribeAs(role.name), error.kind());
      }
    }
    return WithKind(error.description(), error.kind());
  } catch (...) {
    return DescribeException(std::current_exception());
  }
}

// The interface names every presentation with "XSL" ("AnalyseDebtXSL",
// "AnalyseGroupSaleXSL1", "BrowsPstoXsl"): a presentation writes the
// stylesheet, every other method the data document.
bool IsPresentation(const MethodCall& call) { return InStr(UCase(call.method), "XSL") > 0; }

// Why the builder cannot take what `call` would write; none when it can.
// Handing a method the other document's builder (forgetting setObjCxml
// between analyses and presentations) would otherwise write nothing and
// still succeed.
std::optional<std::string> WrongDocument(const MethodCall& call, const CXml& builder) {
  using Held = document::MethodWrites::Held;
  const Held held = document::MethodWrites::WhatIsHeld(builder);
  if (held == Held::kNoDocument) return "no document is loaded in the builder";
  const std::string& file = document::MethodWrites::FileName(builder);
  const bool stylesheet = held != Held::kDataDocument;
  if (!IsPresentation(call)) {
    if (stylesheet) return "the builder holds the stylesheet " + file + ", not a data document";
  } else if (!stylesheet) {
    return "the builder holds the data document " + file + ", not a stylesheet";
  } else if (held == Held::kStylesheetWithoutBody) {
    return "the builder holds the stylesheet " + file + ", which has no body where the report goes";
  }
  return std::nullopt;
}

// Ends a failed call whose error is `error`.
bool Fail(const MethodCall& call, const Error& error, bool raise) {
  ReportFailure(OperationName(call), WithKind(error.description(), error.kind()));
  if (raise) throw error;
  return false;
}

}  // namespace

bool CReportBusiness::RunMethod(const MethodCall& call, const std::function<bool()>& body) {
  CXml& builder = Cxml();
  const bool traps = call.on_failure == OnFailure::kFalse;
  if (call.writes) {
    if (std::optional<std::string> reason = WrongDocument(call, builder)) {
      return Fail(call, Error(ErrorKind::kFileError, *reason),
                  call.on_failure == OnFailure::kRaise);
    }
  }
  document::MethodWrites writes(builder);
  std::optional<bool> result;
  try {
    result = body();
  } catch (...) {
    // A refusal caught by a writer surfaces below; any other error is the
    // reason here, and what was written before it stays unless the method
    // writes as it computes.
    if (!writes.Refusal()) {
      if (call.writes_as_it_computes) writes.Undo();
      ReportFailure(OperationName(call), Reason(call, lrstSelfStand_.get()));
      if (!traps) throw;
      return false;
    }
  }
  if (std::optional<Error> refusal = writes.Refusal()) {
    writes.Undo();
    return Fail(call, *refusal, !traps);
  }
  return *result;
}

}  // namespace qvr
