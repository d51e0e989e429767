#include "business/core/method_boundary.h"

#include <exception>
#include <optional>
#include <utility>

#include "document/method_writes.h"
#include "platform/failure_reason.h"
#include "platform/recordset_error.h"
#include "platform/text.h"
#include "platform/xml_messages.h"
#include "qvr/error.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kSelfStandRole[] = "RstRecordclassForSelfStand";

std::string OperationName(const MethodCall& call) {
  if (call.section_id.empty()) return call.method;
  return std::string(call.method) + " " + call.section_id;
}

// Sends `reason` to the sink; memory that runs out meanwhile loses only the
// report, not the method's result.
void ReportMethodFailure(const MethodCall& call, const std::string& reason) noexcept {
  try {
    ReportFailure(OperationName(call), reason);
  } catch (...) {
  }
}

// The parameter name of the recordset whose errors carry `source`.
std::string RoleName(const MethodCall& call, const Recordset* self_stand, const void* source) {
  for (const RecordsetRole& role : call.roles) {
    if (role.recordset != nullptr && RecordsetSource(*role.recordset) == source) return role.name;
  }
  if (self_stand != nullptr && RecordsetSource(*self_stand) == source) return kSelfStandRole;
  return "the recordset";
}

// The reason for the error being handled, with libxml2's messages of the
// call; an error of one of the call's recordsets names it by its parameter.
std::string Reason(const MethodCall& call, const Recordset* self_stand,
                   const xml::CallMessages& messages) {
  try {
    throw;
  } catch (const RecordsetError& error) {
    return WithKind(
        error.DescribeAs(RoleName(call, self_stand, error.source())) + messages.Reason(),
        error.kind());
  } catch (...) {
    return DescribeException(std::current_exception(), messages.Reason());
  }
}

// The reason `words` puts together, or the words of memory that ran out
// when memory runs out while it does: a trapping method raises nothing.
template <typename Words>
std::string WordsOrOutOfMemory(const Words& words) noexcept {
  try {
    return words();
  } catch (...) {
    return "out of memory";  // short enough to need no allocation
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

// How a call ended once its writes are settled.
struct Settled {
  bool result = false;
  // The reason the sink is sent; empty for a normal result.
  std::string reason;
  // The error of a failure, which a method that traps nothing raises.
  std::exception_ptr error;
  // The builder could not take what the method writes.
  bool wrong_document = false;
};

// Runs `body` recording its writes, and settles them: kept, or taken back
// when a write failed (the document refused one of the section's texts or
// names, or memory ran out in a writer), when memory ran out anywhere else
// and, for a method that writes as it computes, on any error. Every error is caught here, the
// recording's own among them (a document found already in a call on another thread), and the
// recording has ended on return. What libxml2 says meanwhile is part of a failure's reason, never
// printed, and gone with a success.
template <typename BuilderOf>
Settled RunRecorded(const MethodCall& call, BuilderOf builder_of, const Recordset* self_stand,
                    const MethodBody& body) {
  Settled settled;
  const xml::CallMessages messages;
  std::optional<document::MethodWrites> writes;
  try {
    CXml& builder = builder_of();
    if (call.writes) {
      if (std::optional<std::string> reason = WrongDocument(call, builder)) {
        settled.wrong_document = true;
        throw Error(ErrorKind::kFileError, *reason);
      }
    }
    writes.emplace(builder);
    settled.result = body();
  } catch (const FalseResult& false_result) {
    settled.reason = WordsOrOutOfMemory([&] {
      return RoleName(call, self_stand, false_result.source) + false_result.cause +
             messages.Reason();
    });
  } catch (...) {
    settled.error = std::current_exception();
    settled.reason = WordsOrOutOfMemory([&] { return Reason(call, self_stand, messages); });
  }
  if (!writes) return settled;
  // A failed write is the reason, whatever the body did after it (the
  // business code does not look at its writers' results); what was written
  // before any other error stays unless the method writes as it computes,
  // or memory ran out, which may have cut any write short.
  try {
    if (std::optional<Error> failure = writes->Failure()) {
      writes->Undo();
      const Error explained(failure->kind(), failure->description() + messages.Reason());
      settled.reason = WithKind(explained.description(), explained.kind());
      settled.error = std::make_exception_ptr(explained);
    } else if (settled.error && (call.writes_as_it_computes || IsOutOfMemory(settled.error))) {
      writes->Undo();
    }
  } catch (...) {
    // Memory ran out while the failure was put into words: the writes go
    // all the same (taking them back allocates nothing), and that is the
    // failure.
    writes->Undo();
    settled.error = std::current_exception();
    settled.reason = "out of memory";
  }
  return settled;
}

}  // namespace

bool CReportBusiness::RunMethod(const MethodCall& call, const MethodBody& body) {
  const Settled settled = RunRecorded(
      call, [this]() -> CXml& { return Cxml(); }, lrstSelfStand_.get(), body);
  // The recording has ended: a sink that calls back into the library, on
  // this document too, runs as any other call.
  if (!settled.reason.empty()) ReportMethodFailure(call, settled.reason);
  if (!settled.error) return settled.result;
  const bool raises =
      call.on_failure == OnFailure::kRaise ||
      (call.on_failure == OnFailure::kRaiseButFalseWithoutDocument && !settled.wrong_document);
  if (raises) std::rethrow_exception(settled.error);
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
