#include "business/core/method_boundary.h"

#include <exception>
#include <new>
#include <optional>
#include <utility>

#include "document/method_writes.h"
#include "platform/diagnostics_delivery.h"
#include "platform/failure_reason.h"
#include "platform/recordset_error.h"
#include "platform/text.h"
#include "platform/xml_messages.h"
#include "qvr/error.h"
#include "qvr/report_business.h"

namespace qvr {

namespace {

constexpr char kSelfStandRole[] = "RstRecordclassForSelfStand";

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
  // The line the sink is sent, "<method> <section id>: <reason>"; empty for
  // a normal result.
  std::string line;
  // Memory ran out while the failure was put into words: the sink is sent
  // the fallback reason instead, and the method fails as memory that ran out.
  bool unworded = false;
  // The error of a failure, which a method that traps nothing raises.
  std::exception_ptr error;
  // The builder could not take what the method writes.
  bool wrong_document = false;
};

// Puts the line of the reason `words` makes into `settled`, in one step, or
// notes that memory ran out while it did.
template <typename Words>
void PutIntoWords(Settled& settled, const Operation& operation, const Words& words) noexcept {
  try {
    settled.line = FailureLine(operation, words());
  } catch (...) {
    settled.unworded = true;
  }
}

// Settles on the error `make` builds from libxml2's messages of the call
// (": ..." after its description): the error a method that traps nothing
// raises, and the reason in the same words.
template <typename MakeError>
void SettleExplained(Settled& settled, const Operation& operation,
                     const xml::CallMessages& messages, const MakeError& make) noexcept {
  PutIntoWords(settled, operation, [&] {
    const auto explained = make(messages.Reason());
    settled.error = std::make_exception_ptr(explained);
    return WithKind(explained.what(), explained.kind());
  });
}

// Runs `body` recording its writes, and settles them: kept, or taken back
// when a write failed (the document refused one of the section's texts or
// names, or memory ran out in a writer), when memory ran out anywhere else
// (also while the failure was put into words) and, for a method that writes
// as it computes, on any error. Every error is caught here, the recording's
// own among them (a document found already in a call on another thread),
// and the recording has ended on return. What libxml2 says meanwhile is part
// of a failure's reason, never printed, and gone with a success.
template <typename BuilderOf>
Settled RunRecorded(const MethodCall& call, const Operation& operation, BuilderOf builder_of,
                    const Recordset* self_stand, const MethodBody& body) {
  Settled settled;
  const xml::CallMessages messages;
  std::optional<document::MethodWrites> writes;
  try {
    // Nothing may touch libxml2 on a thread whose state it could not make.
    if (!messages.Ready()) throw std::bad_alloc();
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
    PutIntoWords(settled, operation, [&] {
      return RoleName(call, self_stand, false_result.source) + false_result.cause +
             messages.Reason();
    });
  } catch (const std::bad_alloc&) {
    SettleExplained(settled, operation, messages,
                    [](const std::string& said) { return OutOfMemory("out of memory" + said); });
  } catch (...) {
    settled.error = std::current_exception();
    PutIntoWords(settled, operation, [&] { return Reason(call, self_stand, messages); });
  }
  // A failed write is the reason, whatever the body did after it (the
  // business code does not look at its writers' results); what was written
  // before any other error stays unless the method writes as it computes,
  // or memory ran out, which may have cut any write short.
  if (writes && !settled.unworded) {
    if (const std::optional<Error> failure = writes->Failure()) {
      writes->Undo();
      SettleExplained(settled, operation, messages, [&](const std::string& said) {
        return Error(failure->kind(), failure->what() + said);
      });
    } else if (settled.error && (call.writes_as_it_computes || IsOutOfMemory(settled.error))) {
      writes->Undo();
    }
  }
  if (settled.unworded) {
    // Taking the writes back allocates nothing, and neither does a copy of
    // the prepared error.
    if (writes) writes->Undo();
    settled.error = std::make_exception_ptr(OutOfMemoryError());
  }
  return settled;
}

}  // namespace

bool CReportBusiness::RunMethod(const MethodCall& call, const MethodBody& body) {
  const Operation operation{call.method, call.section_id};
  ReserveFallbackReason(operation);
  const Settled settled = RunRecorded(
      call, operation, [this]() -> CXml& { return Cxml(); }, lrstSelfStand_.get(), body);
  // The recording has ended: a sink that calls back into the library, on
  // this document too, runs as any other call.
  if (settled.unworded) {
    ReportOutOfMemory(operation);
  } else if (!settled.line.empty()) {
    DeliverDiagnostic(settled.line);
  }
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
