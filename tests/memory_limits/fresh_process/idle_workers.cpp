// A host's pool of worker threads that were started before memory ran out
// and have not allocated since (no malloc arena of their own), each making
// one public call of the library as its first, one after another, for the
// memory-limit tests:
//
//   idle_workers none|RLIMIT_AS|RLIMIT_DATA <headroom> <first> <count> [control]
//   idle_workers list
//
// It prepares calls `first` to `first + count - 1` of the list of every
// public call (wrapping around), each on its own report, saves them, starts
// one idle worker per call and sets the limit to what the process holds
// plus `headroom` bytes (nothing is filled: what is left is what the C
// library can still map). Then each worker in turn makes its call. With
// `control` the workers only allocate, to show what the allocator itself
// survives. Runs as a process of its own so that MALLOC_ARENA_MAX and
// LD_PRELOAD apply as a host sets them.
//
// It writes, without allocating once the limit is set, one line each:
//   C <i> <kind> <raises> <result without a fault> <reason without a fault> <operation>
//   M <i> <a reason the sink got during call i>
//   R <i> whole|false|raised overflow|raised <what>|escaped <what>
//   B <i> <hash of both documents' files before the call>
//   D <i> <hash after the run, both documents saved again>
// The last lines come after the limit's room is given back. "no limit set"
// or "no worker" instead tell that the run could not be made. `list` writes
// the name of every public call, one a line, in the list's order.
// QVR_HOST_KEYS_BEFORE_LOAD (exhausted_memory.cpp) puts libxml2's key past
// a host's keys.
#include <pthread.h>
#include <semaphore.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "memory_faults/public_calls.h"
#include "memory_limits/exhausted_memory.h"
#include "qvr/clock.h"
#include "qvr/diagnostics.h"
#include "qvr/error.h"
#include "support/fixtures.h"

namespace {

using qvr::test_support::LimitKind;
using qvr::test_support::PreparedCall;

// The call the current thread makes, for the reasons the sink gets.
thread_local long current_call = -1;

// A line on standard output in one write, formatted on the stack.
void Line(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Line(const char* format, ...) {
  char text[2048];
  va_list arguments;
  va_start(arguments, format);
  int length = std::vsnprintf(text, sizeof text - 1, format, arguments);
  va_end(arguments);
  if (length < 0) return;
  if (static_cast<std::size_t>(length) > sizeof text - 2) length = sizeof text - 2;
  text[length] = '\n';
  if (write(1, text, static_cast<std::size_t>(length) + 1) < 0) _exit(2);
}

// A worker: waits for its turn, makes its call, says how it went.
struct Worker {
  long index = 0;
  PreparedCall* call = nullptr;
  bool control = false;
  sem_t go;
  pthread_t thread;
};

sem_t call_done;

void* Work(void* argument) {
  auto* worker = static_cast<Worker*>(argument);
  // Nothing before this: the thread must not allocate until its call.
  while (sem_wait(&worker->go) != 0) {
  }
  current_call = worker->index;
  if (worker->control) {
    int blocks = 0;
    while (blocks < 4096 && std::malloc(16) != nullptr) ++blocks;
    Line("R\t%ld\tcontrol allocated %d blocks", worker->index, blocks);
  } else {
    try {
      Line("R\t%ld\t%s", worker->index, worker->call->call() ? "whole" : "false");
    } catch (const qvr::Error& error) {
      if (error.kind() == qvr::ErrorKind::kOverflow) {
        Line("R\t%ld\traised overflow", worker->index);
      } else {
        Line("R\t%ld\traised %s", worker->index, error.what());
      }
    } catch (const std::exception& error) {
      Line("R\t%ld\tescaped %s", worker->index, error.what());
    }
  }
  sem_post(&call_done);
  return nullptr;
}

// FNV-1a of both documents' files.
unsigned long long DocumentsHash(const qvr::test_support::ReportSession& session) {
  unsigned long long hash = 14695981039346656037ull;
  for (const std::string& bytes : {qvr::test_support::ReadFileBytes(session.data_path()),
                                   qvr::test_support::ReadFileBytes(session.style_path())}) {
    for (unsigned char byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
  }
  return hash;
}

}  // namespace

int main(int argc, char** argv) {
  const auto& calls = qvr::test_support::PublicCalls();
  if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
    for (const auto& call : calls) Line("%s", call.name.c_str());
    return 0;
  }
  if (argc < 5) return 64;
  const std::string limit = argv[1];
  const std::size_t headroom = std::strtoul(argv[2], nullptr, 10);
  const long first = std::strtol(argv[3], nullptr, 10);
  const long count = std::strtol(argv[4], nullptr, 10);
  const bool control = argc > 5 && std::strcmp(argv[5], "control") == 0;

  // Every run writes the same documents.
  qvr::SetClock([] { return qvr::DateTime{2024, 3, 31, 9, 30, 0}; });
  qvr::SetDiagnosticsSink([](const std::string& message) {
    char tag[32];
    const int length = std::snprintf(tag, sizeof tag, "M\t%ld\t", current_call);
    iovec line[] = {{tag, static_cast<std::size_t>(length)},
                    {const_cast<char*>(message.data()), message.size()},
                    {const_cast<char*>("\n"), 1}};
    if (writev(1, line, 3) < 0) _exit(2);
  });

  std::vector<PreparedCall> prepared;
  std::vector<long> indices;
  for (long n = 0; n < count; ++n) {
    const long index = (first + n) % static_cast<long>(calls.size());
    indices.push_back(index);
    prepared.push_back(calls[index].prepare());
    const PreparedCall& call = prepared.back();
    Line("C\t%ld\t%d\t%d\t%d\t%d\t%s", index, static_cast<int>(call.kind), call.raises,
         call.result_without_fault, call.reason_without_fault, call.operation.c_str());
    if (call.session != nullptr) Line("B\t%ld\t%llx", index, DocumentsHash(*call.session));
  }

  sem_init(&call_done, 0, 0);
  std::vector<Worker> workers(static_cast<std::size_t>(count));
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, 512 * 1024);
  for (long n = 0; n < count; ++n) {
    Worker& worker = workers[static_cast<std::size_t>(n)];
    worker.index = indices[static_cast<std::size_t>(n)];
    worker.call = &prepared[static_cast<std::size_t>(n)];
    worker.control = control;
    sem_init(&worker.go, 0, 0);
    if (pthread_create(&worker.thread, &attributes, &Work, &worker) != 0) {
      Line("no worker");
      return 0;
    }
  }

  // Room to check the documents with once the calls are made.
  constexpr std::size_t kReserve = 64u << 20;
  void* reserve = std::malloc(kReserve);
  if (reserve == nullptr) return 3;
  if (limit != "none") {
    const LimitKind kind = limit == "RLIMIT_AS" ? LimitKind::kAddressSpace : LimitKind::kData;
    if (!qvr::test_support::SetLimitAbove(kind, headroom)) {
      Line("no limit set");
      return 0;
    }
  }
  for (Worker& worker : workers) {
    sem_post(&worker.go);
    while (sem_wait(&call_done) != 0) {
    }
  }

  std::free(reserve);
  if (!control) {
    for (std::size_t n = 0; n < prepared.size(); ++n) {
      if (prepared[n].session == nullptr) continue;
      try {
        prepared[n].session->Save();
        Line("D\t%ld\t%llx", indices[n], DocumentsHash(*prepared[n].session));
      } catch (const std::exception& error) {
        Line("D\t%ld\tunsaved: %s", indices[n], error.what());
      }
    }
  }
  // The reports' scratch folders go; nothing else needs tidying.
  prepared.clear();
  std::fflush(nullptr);
  _exit(0);
}
