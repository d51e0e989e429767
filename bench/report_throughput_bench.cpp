// Whole sample reports per second when a host writes many at once: N threads
// of one process against N processes, for N = 1, 2, 4 and 8. Processes share
// nothing, so their rate is what the machine can do; threads should come
// close to it (goal: 8 threads at least 0.9 times 8 processes). Every thread
// and every process has what a host gives each report thread: its own SQLite
// connection to the sample figures, its own builders, business object and
// output files.
//
// Threads and processes take turns in every iteration, each writing a round
// of reports, so a machine that gets busier during the run slows both alike.
// The counters give the rates and their ratio; the time column is the round
// of the threads.
//   threads_per_s     reports per second written by the N threads
//   processes_per_s   reports per second written by the N processes
//   ratio             threads_per_s / processes_per_s

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "qvr/sqlite_recordset.h"
#include "sample_database.h"
#include "sample_report.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// As a host that writes reports on many threads does, before SQLite's first
// use: SQLite's memory statistics take one process-wide lock on every
// allocation, on which the threads would otherwise queue. The processes
// inherit the setting, so both sides run the same SQLite.
const bool kSqliteStatisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

// Reports each worker writes per round: enough that a round's time is not
// decided by when the last worker happens to be scheduled.
constexpr int kReportsPerRound = 4;

// What one worker keeps from report to report, as a host's report thread
// does: its connection and its output directory.
class ReportWorker {
 public:
  explicit ReportWorker(const fs::path& directory)
      : db_(qvr::sample::OpenReportDatabase(std::nullopt, QVR_SAMPLE_DIR,
                                          qvr::sample::kCompanyScripts)),
        header_(qvr::sample::ReadReportHeader(db_)),
        files_{directory / "report.xml", directory / "report.xsl"} {
    fs::create_directories(directory);
  }

  void WriteRound() {
    for (int i = 0; i < kReportsPerRound; ++i) {
      qvr::bench::CopyTemplates(files_);
      if (qvr::bench::WriteReport(db_, header_, files_) != 0) {
        throw std::runtime_error("a section of the sample report failed");
      }
    }
  }

 private:
  qvr::SqliteDatabase db_;
  qvr::sample::ReportHeader header_;
  qvr::bench::DocumentPair files_;
};

fs::path WorkerDirectory(const char* kind, int worker) {
  return fs::path(QVR_BENCH_OUT_DIR) / (kind + std::to_string(worker));
}

// Workers as threads of this process, released together for every round.
class ThreadWorkers {
 public:
  explicit ThreadWorkers(int count) : start_(count + 1), done_(count + 1) {
    for (int w = 0; w < count; ++w) threads_.emplace_back([this, w] { Work(w); });
  }
  ~ThreadWorkers() {
    stopping_ = true;
    start_.arrive_and_wait();
    for (std::thread& thread : threads_) thread.join();
  }
  ThreadWorkers(const ThreadWorkers&) = delete;
  ThreadWorkers& operator=(const ThreadWorkers&) = delete;

  // False when a worker failed.
  bool RunRound() {
    start_.arrive_and_wait();
    done_.arrive_and_wait();
    return !failed_;
  }

 private:
  void Work(int w) {
    std::optional<ReportWorker> worker;
    try {
      worker.emplace(WorkerDirectory("thread", w));
    } catch (const std::exception& error) {
      Fail(error);
    }
    for (;;) {
      start_.arrive_and_wait();
      if (stopping_) return;
      try {
        if (worker) worker->WriteRound();
      } catch (const std::exception& error) {
        Fail(error);
      }
      done_.arrive_and_wait();
    }
  }

  void Fail(const std::exception& error) {
    std::fprintf(stderr, "report thread: %s\n", error.what());
    failed_ = true;
  }

  std::barrier<> start_;
  std::barrier<> done_;
  std::atomic<bool> stopping_ = false;
  std::atomic<bool> failed_ = false;
  std::vector<std::thread> threads_;
};

// Workers as child processes, each driven through a pair of pipes: one byte
// down starts a round, one byte back ends it. A child that fails exits,
// which closes its pipe.
class ProcessWorkers {
 public:
  explicit ProcessWorkers(int count) {
    for (int w = 0; w < count; ++w) Start(w);
  }
  ~ProcessWorkers() {
    for (const Child& child : children_) {
      close(child.start);  // end of input: the child exits
      close(child.done);
      waitpid(child.pid, nullptr, 0);
    }
  }
  ProcessWorkers(const ProcessWorkers&) = delete;
  ProcessWorkers& operator=(const ProcessWorkers&) = delete;

  // False when a worker failed.
  bool RunRound() {
    const char go = 1;
    bool ok = true;
    for (const Child& child : children_) ok = write(child.start, &go, 1) == 1 && ok;
    for (const Child& child : children_) {
      char reply;
      ok = read(child.done, &reply, 1) == 1 && ok;
    }
    return ok;
  }

 private:
  struct Child {
    pid_t pid;
    int start;  // the parent's end of the pipe that starts a round
    int done;   // the parent's end of the pipe that ends it
  };

  void Start(int w) {
    int start[2], done[2];
    if (pipe(start) != 0 || pipe(done) != 0) throw std::runtime_error("cannot create a pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start a process");
    if (pid == 0) {
      close(start[1]);
      close(done[0]);
      for (const Child& sibling : children_) {
        close(sibling.start);
        close(sibling.done);
      }
      _exit(Work(w, start[0], done[1]));
    }
    close(start[0]);
    close(done[1]);
    children_.push_back({pid, start[1], done[0]});
  }

  // A child's life: a round for every byte that arrives.
  static int Work(int w, int start, int done) {
    try {
      ReportWorker worker(WorkerDirectory("process", w));
      char go;
      while (read(start, &go, 1) == 1) {
        worker.WriteRound();
        if (write(done, &go, 1) != 1) return 1;
      }
      return 0;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "report process: %s\n", error.what());
      return 1;
    }
  }

  std::vector<Child> children_;
};

// Seconds of one round, or nullopt when a worker failed.
template <typename Workers>
std::optional<double> TimedRound(Workers& workers) {
  const Clock::time_point start = Clock::now();
  if (!workers.RunRound()) return std::nullopt;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ThreadsAgainstProcesses(benchmark::State& state) {
  if (!kSqliteStatisticsOff) {
    state.SkipWithError("SQLite refused to turn its memory statistics off");
    return;
  }
  // A signal for a pipe whose process died would end this program; the
  // failed write tells it instead.
  std::signal(SIGPIPE, SIG_IGN);
  const int count = static_cast<int>(state.range(0));
  // The processes are started first, while this process has one thread.
  ProcessWorkers processes(count);
  ThreadWorkers threads(count);
  // The first rounds, which also wait for the workers to open their
  // databases, are not timed.
  if (!processes.RunRound() || !threads.RunRound()) {
    state.SkipWithError("a worker failed");
    return;
  }
  double thread_seconds = 0, process_seconds = 0;
  for (auto _ : state) {
    const std::optional<double> in_threads = TimedRound(threads);
    const std::optional<double> in_processes = TimedRound(processes);
    if (!in_threads || !in_processes) {
      state.SkipWithError("a worker failed");
      return;
    }
    thread_seconds += *in_threads;
    process_seconds += *in_processes;
    state.SetIterationTime(*in_threads);
  }
  const double reports = static_cast<double>(state.iterations()) * count * kReportsPerRound;
  state.counters["threads_per_s"] = reports / thread_seconds;
  state.counters["processes_per_s"] = reports / process_seconds;
  state.counters["ratio"] = process_seconds / thread_seconds;
}
BENCHMARK(BM_ThreadsAgainstProcesses)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace
