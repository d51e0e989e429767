/*
 * Runs a function in a forked child and returns its string to the parent through a pipe, so a
 * crash there cannot end the caller.
 */
#include "memory_faults/forked_child.h"

#include <sys/wait.h>
#include <unistd.h>

namespace qvr::test_support {

std::string InChild(const std::function<std::string()>& child) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipe_ends[0]);
    const std::string said = child();
    if (write(pipe_ends[1], said.data(), said.size()) < 0) _exit(2);
    _exit(0);
  }
  // The parent closes its write end so that read below sees end of file once the child exits.
  close(pipe_ends[1]);
  std::string said;
  char buffer[1024];
  for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, got);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "ended with " + std::to_string(status);
  return said;
}

}  // namespace qvr::test_support
