// How saves side by side in one folder keep out of each other's way: a save
// removes only what killed saves of its own target left, never a file a live
// save holds, wherever that save runs.
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/xml_dom.h"
#include "platform/xml_file.h"
#include "qvr/error.h"
#include "support/fixtures.h"
#include "support/save_fault.h"

namespace qvr::xml {
namespace {

namespace fs = std::filesystem;

using test_support::InjectedFault;
using test_support::ReadFileBytes;
using test_support::ScratchDirectory;
using test_support::WriteFileBytes;

// The digests of the names "report_data.xml" and "other.xml" as their saves
// name their temporary files. They are fixed: a save on another machine
// names its files the same.
constexpr char kReportDataDigest[] = "1ee04c33dd4343b3";
constexpr char kOtherDigest[] = "53a17b0cc53e3aea";

// An id that names no process (until reused, which a freshly reaped child's
// is not).
std::string GonePid() {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  return std::to_string(gone);
}

// How a file of the folder is made before the save.
enum class Made { kFile, kLockedFile, kPipe, kLinkToHostFile };

// Makes the file `name` in `dir`; a locked file stays locked while the
// descriptor added to `locks` is open.
void MakeFile(const ScratchDirectory& dir, const std::string& name, Made made,
              std::vector<int>* locks) {
  const std::string path = dir.File(name);
  switch (made) {
    case Made::kFile:
      WriteFileBytes(path, "partial");
      return;
    case Made::kLockedFile: {
      WriteFileBytes(path, "partial");
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
      locks->push_back(fd);
      return;
    }
    case Made::kPipe:
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      return;
    case Made::kLinkToHostFile:
      ASSERT_EQ(::symlink("host.txt", path.c_str()), 0);
      return;
  }
}

TEST(XmlSaveLeftoversTest, OnlyUnheldFilesOfTheSavedTargetAreRemoved) {
  ScratchDirectory dir;
  const std::string path = dir.CopyFixture("report_data.xml");
  WriteFileBytes(dir.File("host.txt"), "a host's own file");
  const std::string gone = GonePid();
  const std::string live = std::to_string(::getppid());
  const std::string own = std::string(".qvr-saving-") + kReportDataDigest + "-";
  const std::string other = std::string(".qvr-saving-") + kOtherDigest + "-";
  struct Case {
    std::string name;
    Made made;
    bool removed;
  };
  const Case cases[] = {
      // A process id says nothing of a save in another PID namespace or on
      // another machine; the lock does.
      {own + gone + "-1", Made::kFile, true},
      {own + live + "-2", Made::kFile, true},
      {own + gone + "-3", Made::kLockedFile, false},
      {own + live + "-4", Made::kLockedFile, false},
      {own + gone + "-5", Made::kPipe, false},
      {own + gone + "-6", Made::kLinkToHostFile, false},
      {own + gone + "-7.bak", Made::kFile, false},
      {own + gone, Made::kFile, false},
      {other + gone + "-1", Made::kFile, false},
      // The form that named no target: whose save it was cannot be told.
      {".qvr-saving-" + gone + "-1", Made::kFile, false},
      {".qvr-saving-" + live + "-2", Made::kFile, false},
      // Earlier versions named their files after the target and held no
      // lock: such a file is removed for its own target once its process is
      // gone.
      {".report_data.xml.saving-" + gone + "-1", Made::kFile, true},
      {".report_data.xml.saving-" + live + "-2", Made::kFile, false},
      {".other.xml.saving-" + gone + "-1", Made::kFile, false},
  };
  std::vector<int> locks;
  for (const Case& c : cases) MakeFile(dir, c.name, c.made, &locks);

  Document::Load(path)->Save(path);

  for (const int fd : locks) ::close(fd);
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(fs::symlink_status(dir.File(c.name))), !c.removed) << c.name;
  }
  EXPECT_EQ(ReadFileBytes(dir.File("host.txt")), "a host's own file");
}

// What a look at the folder before each step of a save found: temporary
// files, and those of them that no save held.
struct TemporaryFilesSeen {
  fs::path folder;
  int seen = 0;
  int unheld = 0;
};
TemporaryFilesSeen looked;

void LookAtTemporaryFiles(SaveStep) {
  for (const auto& entry : fs::directory_iterator(looked.folder)) {
    if (!entry.path().filename().string().starts_with(".qvr-saving-")) continue;
    ++looked.seen;
    const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) == 0) ++looked.unheld;
    if (fd >= 0) ::close(fd);
  }
}

class XmlSaveLockTest : public ::testing::TestWithParam<bool> {};

// Held past the close that shows a late write error, up to the rename; an
// unnamed file is held from before it has a name.
TEST_P(XmlSaveLockTest, ASaveHoldsItsTemporaryFileUntilTheRename) {
  ScratchDirectory dir;
  const std::string path = dir.CopyFixture("report_data.xml");
  auto doc = Document::Load(path);
  looked = {.folder = dir.path()};
  {
    InjectedFault look(
        {.step = std::nullopt, .no_unnamed_files = GetParam(), .observe = &LookAtTemporaryFiles});
    doc->Save(path);
  }
  EXPECT_GT(looked.seen, 0);
  EXPECT_EQ(looked.unheld, 0);
}

INSTANTIATE_TEST_SUITE_P(UnnamedOrNamedTemporaryFile, XmlSaveLockTest, ::testing::Bool());

// The exit status of a child that could make no PID namespace.
constexpr int kNoNamespace = 99;
// The exit status of a child whose own child ended otherwise than by exit.
constexpr int kNoExit = 98;

int ExitStatusOf(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kNoExit;
  return WEXITSTATUS(status);
}

// Moves the children of this process to a new PID namespace: as root, or
// as the root of a new user namespace where such namespaces are allowed.
bool UnsharePidNamespace() {
  if (::unshare(CLONE_NEWPID) == 0) return true;
  const std::string uid = std::to_string(::getuid());
  const std::string gid = std::to_string(::getgid());
  if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) return false;
  // Unmapped, the user could create no file.
  try {
    WriteFileBytes("/proc/self/setgroups", "deny");
    WriteFileBytes("/proc/self/uid_map", "0 " + uid + " 1");
    WriteFileBytes("/proc/self/gid_map", "0 " + gid + " 1");
  } catch (...) {
    return false;
  }
  return true;
}

// In a forked child: runs `saves` in a new PID namespace as the process
// whose id there is `pid` (its first process is 1, the others follow from
// 2 up) and exits with what it returns.
[[noreturn]] void RunInNewPidNamespace(pid_t pid, const std::function<int()>& saves) {
  if (!UnsharePidNamespace()) ::_exit(kNoNamespace);
  const pid_t first = ::fork();
  if (first == 0) {
    for (;;) {
      const pid_t next = ::fork();
      if (next < 0) ::_exit(kNoExit);
      if (next == 0) ::_exit(::getpid() >= pid ? saves() : 0);
      const int status = ExitStatusOf(next);
      if (next >= pid) ::_exit(status);
    }
  }
  ::_exit(first < 0 ? kNoExit : ExitStatusOf(first));
}

// The smallest process id above 1 that names no process here.
pid_t FirstUnusedPid() {
  pid_t pid = 2;
  while (::kill(pid, 0) == 0 || errno != ESRCH) ++pid;
  return pid;
}

// A slow disk keeps a named temporary file in the folder for longer.
void PauseBeforeRename(SaveStep step) {
  if (step == SaveStep::kRename) ::usleep(1000);
}

// How many of `count` saves of `doc` into `path` fail, each with a named
// temporary file as on a file system without unnamed ones (NFS, CIFS).
int FailedSaves(const Document& doc, const std::string& path, int count) {
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    InjectedFault named(
        {.step = std::nullopt, .no_unnamed_files = true, .observe = &PauseBeforeRename});
    try {
      doc.Save(path);
    } catch (const Error&) {
      ++failed;
    }
  }
  return failed;
}

// A saver in another PID namespace (a container sharing the folder) saves
// while this process saves the same file or another next to it; its
// process id means nothing here, and names no process.
class XmlSaveNamespaceTest : public ::testing::TestWithParam<bool> {};

TEST_P(XmlSaveNamespaceTest, SavesFromAnotherPidNamespaceAndFromHereAllSucceed) {
  ScratchDirectory dir;
  const std::string here = dir.CopyFixture("report_data.xml");
  const std::string there = GetParam() ? here : dir.CopyFixture("report_data.xml", "other.xml");
  const auto doc_here = Document::Load(here);
  const auto doc_there = Document::Load(there);
  const pid_t pid_there = FirstUnusedPid();
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RunInNewPidNamespace(pid_there,
                         [&] { return std::min(FailedSaves(*doc_there, there, 50), 90); });
  }
  int status = 0;
  int failed_here = 0;
  pid_t ended;
  while ((ended = ::waitpid(child, &status, WNOHANG)) == 0)
    failed_here += FailedSaves(*doc_here, here, 1);
  ASSERT_EQ(ended, child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no PID namespace can be made here";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "saves failed in the other namespace";
  EXPECT_EQ(failed_here, 0);
  EXPECT_NO_THROW(Document::Load(here));
  EXPECT_NO_THROW(Document::Load(there));
}

INSTANTIATE_TEST_SUITE_P(OtherOrSameFile, XmlSaveNamespaceTest, ::testing::Bool());

}  // namespace
}  // namespace qvr::xml
