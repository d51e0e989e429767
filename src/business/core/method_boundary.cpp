#include "business/core/method_boundary.h"

#include <exception>
#include <optional>
#include <utility>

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

// The parameter name of the recordset whose errors carry `source`.
std::string RoleName(const MethodCall& call, const Recordset* self_stand, const void* source) {
  for (const RecordsetRole& role : call.roles) {
    if (RecordsetSource(*role.recordset) == source) return role.name;
  }
  if (self_stand != nullptr && RecordsetSource(*self_stand) == source) return kSelfStandRole;
  return "the recordset";
}

// The reason for the error being handled; an error of one of the call's
// recordsets names it by its parameter.
std::string Reason(const MethodCall& call, const Recordset* self_stand) {
  try {
    throw;
  } catch (const RecordsetError& error) {
    return WithKind(error.DescribeAs(RoleName(call, self_stand, error.source())), error.kind());
  } catch (...) {
    return DescribeException(std::current_exception());
  }
}

// What ReturnFalse throws to the boundary: the cause, after the name of the
// recordset whose errors carry `source`.
struct FalseResult {
  const void* source;
  std::string cause;
};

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
  std::optional<bool> result;
  std::string reason;
  std::exception_ptr error;  // what a method that traps nothing raises
  {
    document::MethodWrites writes(builder);
    try {
      result = body();
    } catch (const FalseResult& false_result) {
      result = false;
      reason = RoleName(call, lrstSelfStand_.get(), false_result.source) + false_result.cause;
    } catch (...) {
      // A refusal caught by a writer surfaces below; any other error is the
      // reason here, and what was written before it stays unless the method
      // writes as it computes.
      if (!writes.Refusal()) {
        if (call.writes_as_it_computes) writes.Undo();
        reason = Reason(call, lrstSelfStand_.get());
        error = std::current_exception();
      }
    }
    if (std::optional<Error> refusal = writes.Refusal()) {
      writes.Undo();
      reason = WithKind(refusal->description(), refusal->kind());
      error = std::make_exception_ptr(*refusal);
    }
  }
  // The recording has ended: a sink that calls back into the library, on
  // this document too, runs as any other call.
  if (!reason.empty()) ReportFailure(OperationName(call), reason);
  if (!error) return *result;
  if (!traps) std::rethrow_exception(error);
  return false;
}

void ReturnFalse(const Recordset& recordset, std::string cause) {
  throw FalseResult{RecordsetSource(recordset), std::move(cause)};
}

void ReturnFalseForNoRow(const Recordset& recordset) {
  const std::string& filter = recordset.Filter();
  ReturnFalse(recordset, filter.empty() ? " holds no row"
                                        : " holds no row under its filter \"" + filter + "\"");
}

}  // namespace qvr
