/* A host written in C that loads the library with dlopen, inside a plugin,
 * and follows the integrator's reference for such a host: each thread makes
 * one call while memory is there. Its thread does so, then memory runs out
 * for good and the thread calls again.
 *
 *   dlopen_host PLUGIN RLIMIT_AS|RLIMIT_DATA <bytes left> <data document>
 *
 * Says "whole" or "failed" for the call after memory ran out on standard
 * output, written without allocating, or what went wrong before it; the
 * library's reasons go to standard error. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static int (*plugin_load)(const char* document);
static int (*plugin_write)(void);
static int (*plugin_exhaust)(int address_space, size_t left);

static int address_space;
static size_t left;

static int Say(const char* text) {
  if (write(1, text, strlen(text)) < 0 || write(1, "\n", 1) < 0) return 2;
  return 0;
}

/* For dl_iterate_phdr: nonzero, which ends the walk, at a C++ runtime. */
static int IsCxxRuntime(struct dl_phdr_info* info, size_t size, void* unused) {
  (void)size;
  (void)unused;
  return strstr(info->dlpi_name, "libstdc++") != NULL;
}

static void* Thread(void* unused) {
  (void)unused;
  if (!plugin_write()) {
    Say("the call while memory was there failed");
  } else if (!plugin_exhaust(address_space, left)) {
    Say("no limit set");
  } else {
    Say(plugin_write() ? "whole" : "failed");
  }
  return NULL;
}

int main(int argc, char** argv) {
  if (argc != 5) return 64;
  /* The point of the host: the C++ runtime comes with the plugin, so its
   * per-thread state is made when a thread first needs it. */
  if (dl_iterate_phdr(IsCxxRuntime, NULL)) return Say("libstdc++ was loaded before the plugin");
  void* plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (plugin == NULL) return Say(dlerror());
  *(void**)&plugin_load = dlsym(plugin, "qvr_plugin_load");
  *(void**)&plugin_write = dlsym(plugin, "qvr_plugin_write");
  *(void**)&plugin_exhaust = dlsym(plugin, "qvr_plugin_exhaust");
  if (plugin_load == NULL || plugin_write == NULL || plugin_exhaust == NULL) {
    return Say("the plugin lacks an entry point");
  }
  address_space = strcmp(argv[2], "RLIMIT_AS") == 0;
  left = strtoul(argv[3], NULL, 10);
  if (!plugin_load(argv[4])) return Say("the document does not load");
  pthread_t thread;
  if (pthread_create(&thread, NULL, Thread, NULL) != 0) return Say("no thread");
  pthread_join(thread, NULL);
  return 0;
}
