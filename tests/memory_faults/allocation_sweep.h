#ifndef QVR_TESTS_MEMORY_FAULTS_ALLOCATION_SWEEP_H_
#define QVR_TESTS_MEMORY_FAULTS_ALLOCATION_SWEEP_H_

// Runs one public call of the library again and again, each time in a
// forked child (or all in one, for a call whose runs change nothing a later
// run reads) in which allocations of one allocator fail from the k-th on
// (the k-th alone, or every one from it), and judges what the call gave and
// what its documents hold afterwards. Where instead none fails but each
// from the k-th on leaves errno at ENOMEM, the call gives exactly what it
// gives untouched.
//
// The fault window is the whole call, reasons and their delivery included;
// only the test's own diagnostics sink, which records them, runs with the
// counters paused. CI runs a sample of k, and every k of the small calls
// that ask for it; QVR_EVERY_ALLOCATION=1 runs every k of every call (the
// target memory_fault_sweep does so), QVR_EVERY_ALLOCATION=0 a sample of
// every call.
//
// libxml2's messages are the call's own: none reaches the child's standard
// error (every other child runs with a host's handler of its own on the
// thread, which prints there too, and gets it back after the call), and a
// failure's reason carries what libxml2 said last.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "memory_faults/allocators.h"
#include "support/report_session.h"

namespace qvr::test_support {

// What a call promises when memory runs out inside it.
enum class CallKind {
  // A business method: true with exactly the section of a run without a
  // fault, or it fails (false, or for a method that traps nothing an
  // overflow qvr::Error) with one reason and both documents as before.
  kBusinessMethod,
  // A CXml writer: true with exactly the writes of a run without a fault,
  // or false with one reason, keeping a first part of what it writes and
  // nothing else.
  kWriter,
  // SaveXml: true with the whole document in the file, or false with one
  // reason and the old file kept.
  kSave,
  // LoadXml: true, or false with one reason.
  kLoad,
};

// One public call, made ready in the test's own process and run in its
// forked children.
struct PreparedCall {
  std::unique_ptr<ReportSession> session;
  std::function<bool()> call;
  CallKind kind = CallKind::kBusinessMethod;
  // What every reason of the call starts with, before ": ": the method and
  // the section id ("AnalyseDebt A1"), or the CXml operation ("SaveXml").
  std::string operation;
  // A business method that traps nothing: its failures raise.
  bool raises = false;
  // Without a fault the call changes the documents (false for a call that
  // fails by design, or writes nothing but to its own objects).
  bool writes = true;
  // What the call gives without a fault: true, or its fixed false (the
  // statement-check presentations) or a false with its reason (a refusal).
  bool result_without_fault = true;
  bool reason_without_fault = false;
  // Small enough to fail every allocation in turn, also where the others
  // fail a sample.
  bool every_allocation = false;
  // Its runs change nothing a later run reads (a load into a builder of its
  // own), so they share one forked child, many times faster than a child
  // each; each is still judged as in a child of its own.
  bool runs_share_child = false;
  // Run in the child after the call, with nothing failing: what is wrong
  // with the state the call left its objects in ("" when nothing is).
  std::function<std::string(bool result)> check_after;
};

// How many runs a sweep made and how many of them failed the call.
struct SweepCounts {
  long allocations = 0;  // the call's allocations without a fault
  long runs = 0;
  long failed_calls = 0;  // runs in which the call failed, as it may
};

// Sweeps `call` with the allocations that `counter` counts failing in
// `mode`: a run without a fault first (the call must succeed as it does
// without a fault, and allocate), then each chosen k. Each wrong run adds a
// test failure, up to five.
SweepCounts SweepAllocations(PreparedCall& call, FaultCounter& counter, FaultMode mode);

}  // namespace qvr::test_support

#endif  // QVR_TESTS_MEMORY_FAULTS_ALLOCATION_SWEEP_H_
