/* A host written in C that loads the library with dlopen, inside a plugin,
 * and follows the integrator's reference for such a host: each thread makes
 * one call while memory is there, then memory runs out for good and the
 * thread makes its call.
 *
 *   dlopen_host PLUGIN <preparation> RLIMIT_AS|RLIMIT_DATA <bytes left> <data document> <threads>
 *
 * <preparation>: the call that prepares a thread, by the name
 * qvr_plugin_prepare knows it (StrToXml, BrowsPs, IsValidXmlText, Now,
 * ...). With one thread, it
 * runs out of memory itself, leaving <bytes left>, and writes into the data
 * document. With more, each is a worker with a 64 kB stack: all are
 * prepared, then the main thread sets the limit, and each takes what memory
 * it can (freeing a block of <bytes left> taken before the limit) and loads
 * the data document into a builder of its own.
 *
 * Says "whole" or "failed" for each call after memory ran out on standard
 * output, written without allocating, or what went wrong before it; the
 * library's reasons go to standard error. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kMostThreads = 16, kWorkerStack = 64 * 1024 };

static void* (*plugin_new_report)(const char* document);
static int (*plugin_prepare)(void* report, const char* preparation);
static int (*plugin_write)(void* report);
static int (*plugin_load)(void* report);
static int (*plugin_exhaust)(int address_space, size_t left);
static int (*plugin_set_limit)(int address_space);
static int (*plugin_fill_arena)(void* kept);

static const char* preparation;
static int address_space;
static size_t left;
static const char* document;

/* One write per line, so that the lines of several threads do not mix. */
static int Say(const char* text) {
  char line[512];
  const size_t size = strnlen(text, sizeof line - 1);
  memcpy(line, text, size);
  line[size] = '\n';
  return write(1, line, size + 1) < 0 ? 2 : 0;
}

/* For dl_iterate_phdr: nonzero, which ends the walk, at a C++ runtime. */
static int IsCxxRuntime(struct dl_phdr_info* info, size_t size, void* unused) {
  (void)size;
  (void)unused;
  return strstr(info->dlpi_name, "libstdc++") != NULL;
}

/* True when the thread's preparation was whole; says what went wrong if not. */
static int Prepared(void* report) {
  const int prepared = plugin_prepare(report, preparation);
  if (prepared < 0) Say("unknown preparation");
  if (prepared == 0) Say("the preparation while memory was there failed");
  return prepared > 0;
}

static void* Thread(void* report) {
  if (!Prepared(report)) return NULL;
  if (!plugin_exhaust(address_space, left)) {
    Say("no limit set");
  } else {
    Say(plugin_write(report) ? "whole" : "failed");
  }
  return NULL;
}

struct Worker {
  pthread_t thread;
  void* report;
};

static pthread_barrier_t prepared;
static pthread_barrier_t limited;
static int limit_set;

static void* Work(void* slot) {
  struct Worker* worker = slot;
  const int ready = Prepared(worker->report);
  /* Taken while memory is there: it also gives the thread its arena. */
  void* const kept = malloc(left);
  pthread_barrier_wait(&prepared);
  pthread_barrier_wait(&limited);
  if (!ready || !limit_set) return NULL;
  if (kept == NULL || !plugin_fill_arena(kept)) {
    Say("the fill did not end");
  } else {
    Say(plugin_load(worker->report) ? "whole" : "failed");
  }
  return NULL;
}

static int RunWorkers(int count) {
  struct Worker workers[kMostThreads];
  for (int at = 0; at < count; ++at) {
    workers[at].report = plugin_new_report(document);
    if (workers[at].report == NULL) return Say("the document does not load");
  }
  pthread_attr_t small_stack;
  if (pthread_attr_init(&small_stack) != 0 ||
      pthread_attr_setstacksize(&small_stack, kWorkerStack) != 0 ||
      pthread_barrier_init(&prepared, NULL, (unsigned)count + 1) != 0 ||
      pthread_barrier_init(&limited, NULL, (unsigned)count + 1) != 0) {
    return Say("no thread attributes");
  }
  for (int at = 0; at < count; ++at) {
    if (pthread_create(&workers[at].thread, &small_stack, Work, &workers[at]) != 0) {
      return Say("no thread");
    }
  }
  pthread_barrier_wait(&prepared);
  limit_set = plugin_set_limit(address_space);
  if (!limit_set) Say("no limit set");
  pthread_barrier_wait(&limited);
  for (int at = 0; at < count; ++at) pthread_join(workers[at].thread, NULL);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 7) return 64;
  /* The point of the host: the C++ runtime comes with the plugin, so its
   * per-thread state is made when a thread first needs it. */
  if (dl_iterate_phdr(IsCxxRuntime, NULL)) return Say("libstdc++ was loaded before the plugin");
  void* plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (plugin == NULL) return Say(dlerror());
  *(void**)&plugin_new_report = dlsym(plugin, "qvr_plugin_new_report");
  *(void**)&plugin_prepare = dlsym(plugin, "qvr_plugin_prepare");
  *(void**)&plugin_write = dlsym(plugin, "qvr_plugin_write");
  *(void**)&plugin_load = dlsym(plugin, "qvr_plugin_load");
  *(void**)&plugin_exhaust = dlsym(plugin, "qvr_plugin_exhaust");
  *(void**)&plugin_set_limit = dlsym(plugin, "qvr_plugin_set_limit");
  *(void**)&plugin_fill_arena = dlsym(plugin, "qvr_plugin_fill_arena");
  if (plugin_new_report == NULL || plugin_prepare == NULL || plugin_write == NULL ||
      plugin_load == NULL || plugin_exhaust == NULL || plugin_set_limit == NULL ||
      plugin_fill_arena == NULL) {
    return Say("the plugin lacks an entry point");
  }
  preparation = argv[2];
  address_space = strcmp(argv[3], "RLIMIT_AS") == 0;
  left = strtoul(argv[4], NULL, 10);
  document = argv[5];
  const int threads = atoi(argv[6]);
  if (threads < 1 || threads > kMostThreads) return 64;
  if (threads > 1) return RunWorkers(threads);
  void* report = plugin_new_report(document);
  if (report == NULL) return Say("the document does not load");
  pthread_t thread;
  if (pthread_create(&thread, NULL, Thread, report) != 0) return Say("no thread");
  pthread_join(thread, NULL);
  return 0;
}
