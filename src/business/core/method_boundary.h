#ifndef QVR_BUSINESS_CORE_METHOD_BOUNDARY_H_
#define QVR_BUSINESS_CORE_METHOD_BOUNDARY_H_

#include <string>
#include <type_traits>

#include "qvr/recordset.h"

// What every public method of the business object tells the boundary it
// runs in (CReportBusiness::RunMethod):
//
//   return RunMethod({"AnalyseDebt", AnalyseID, {{"Rst", &Rst}, {"RstToc", &RstToc}}},
//                    [&] { ...; return true; });
//
// The boundary
//   - refuses a call that would write while the builder holds no document,
//     or not the one the method writes: an analysis handed a stylesheet, a
//     presentation (a method named with "XSL") handed a data document or a
//     stylesheet without the body it writes to. Nothing is read or written
//     and the call fails, saying which document the builder holds;
//   - runs the body, recording what it writes; a document already
//     recording another call (a misuse: two threads on one document) fails
//     the method like any other error, as does every error of the
//     boundary's own, so nothing escapes a method that traps;
//   - takes the writes back when the document refused one of the section's
//     texts or names, or memory ran out (in a writer, whose result the
//     body need not look at, or anywhere else): a section is complete or
//     untouched; and fails;
//   - on any other error keeps what was written before it and fails, or,
//     for a method that writes its section while it computes it, takes its
//     writes back and fails;
//   - sends the reason of every failure to the diagnostics sink: the method,
//     the section id, the error in words and, for an error of one of the
//     host's recordsets, that recordset's parameter name ("AnalyseDebt T3:
//     field zCURRTO not found in Rst (item not found)"), the whole line put
//     together in one step; when memory runs out while it is, the call
//     fails as memory that ran out (its writes taken back, the overflow
//     error raised) with "AnalyseDebt T3: out of memory (overflow)", from
//     room reserved before the body runs;
//   - raises, for a method that traps nothing, the error of the failure,
//     and for memory that ran out an overflow qvr::Error whatever
//     allocator failed, never std::bad_alloc;
//   - sends it once the method's writes are settled (kept or taken back)
//     and their recording has ended, so a sink may call the library, also
//     on the same document.
// A result the body returns is the method's result and reports nothing; a
// body that has nothing to do says why through ReturnFalse.
namespace qvr {

// The most recordset parameters a method names (a group ratio method's
// five, with room for one more).
constexpr int kMaxRecordsetRoles = 6;

// A recordset parameter, by the name the host knows it by.
struct RecordsetRole {
  const char* name;
  const Recordset* recordset;
};

// How a method fails.
enum class OnFailure {
  kFalse,  // it traps every error and returns false
  kRaise,  // it traps nothing: the error reaches the host
  // It traps nothing, but returns its fixed false without a document it
  // can write (none, or not a stylesheet with a body).
  kRaiseButFalseWithoutDocument,
};

struct MethodCall {
  const char* method;
  const std::string& section_id;
  // Held in place rather than in a vector: nothing a method does before its
  // boundary traps errors may allocate, as memory may run out there too.
  RecordsetRole roles[kMaxRecordsetRoles] = {};
  OnFailure on_failure = OnFailure::kFalse;
  // False for a call that writes nothing by design (isAnalyse false): it
  // needs no document, and any builder will do.
  bool writes = true;
  // True for a method that hands its rows to the document as it makes them
  // rather than holding a table of thousands of rows whole: any error takes
  // its writes back, so its section is still complete or untouched.
  bool writes_as_it_computes = false;
};

// The body of a method, referred to rather than copied: a std::function
// could allocate before the boundary traps the error. The body lives
// until the call that runs it returns.
class MethodBody {
 public:
  template <typename Body>
  requires(!std::is_same_v<std::decay_t<Body>, MethodBody>)
      MethodBody(Body&& body)  // NOLINT: converts each method's lambda
      : body_(&body), run_([](const void* b) {
          return (*static_cast<const std::remove_reference_t<Body>*>(b))();
        }) {}
  bool operator()() const { return run_(body_); }

 private:
  const void* body_;
  bool (*run_)(const void* body);
};

// Ends the running method with false as its normal result rather than an
// error: an entry guard found nothing to analyse, or a check reached no
// verdict. What was written stays, a method that traps nothing returns the
// false too, and the diagnostics sink gets the cause, `recordset` named by
// its parameter: "AnalyseGrowth A2: " + "RstToc" + `cause`.
[[noreturn]] void ReturnFalse(const Recordset& recordset, std::string cause);

// ReturnFalse for a recordset that holds no row under the filter it has:
// "RstToc holds no row under its filter "RecordClass='B'"" (without a
// filter: "RstToc holds no row").
[[noreturn]] void ReturnFalseForNoRow(const Recordset& recordset);

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_METHOD_BOUNDARY_H_
