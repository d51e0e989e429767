#ifndef QVR_PLATFORM_XML_FILE_H_
#define QVR_PLATFORM_XML_FILE_H_

#include <string>
#include <string_view>

// Reading and replacing the files that hold the report documents.
namespace qvr::xml {

// The whole content of a file. Raises a file error when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// `path` made absolute against the working directory of this moment, as the
// system reads it: nothing is resolved or dropped ("a/../b" and a symbolic
// link stay as they are), so it names the file `path` names now, later too.
// Raises a file error when the working directory cannot be read, and
// std::bad_alloc when memory runs out while it is read.
std::string AbsolutePath(const std::string& path);

// New content for a file, written in pieces and put in place of the file in
// one step, so that a reader sees the old file or the new one, never a mix.
//
// The content goes to a temporary file in the target's directory. Where the
// file system allows it the temporary file has no name until it is complete,
// so a save killed half way leaves nothing behind; otherwise (and in the
// moment between naming it and renaming it over the target) it is named
// ".qvr-saving-" + a digest of the target's name + "-PID-N": a name whose
// length does not depend on the target's, so every file name the system
// takes can be saved. The save holds a lock on it from its creation until
// the rename is done. The next save of the same target removes such files
// that no save holds, and those named ".NAME.saving-PID-N" (as earlier
// versions named them) whose process is gone.
// An existing target keeps its permissions; a symbolic link keeps pointing
// at the file it named, which is the one replaced.
class ReplacementFile {
 public:
  // Refuses, with a file error, a target the process may not write: the
  // rename would need only the directory's permission, but a write-protected
  // file was protected on purpose. Then removes what killed saves left and
  // opens the temporary file. Errors name the file `named_as`, the name the
  // caller knows `path` by. Raises std::bad_alloc where memory runs out while
  // a symbolic link is resolved.
  ReplacementFile(const std::string& path, const std::string& named_as);
  // Without a successful Commit the new content vanishes; the target stays
  // as it was.
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Appends to the new content. Raises a file error when the bytes cannot be
  // written.
  void Write(std::string_view bytes);

  // Flushes the new content to disk and renames it over the target. Raises a
  // file error when a step fails; the target is then left as it was.
  void Commit();

 private:
  void FlushBuffer();
  void WriteAll(std::string_view bytes);
  void Discard();

  std::string target_;     // the file replaced (a link's destination)
  std::string named_as_;   // the name errors give it
  std::string temporary_;  // the temporary file's name, once it has one
  int fd_ = -1;
  int held_ = -1;       // a copy of fd_ that keeps the lock once fd_ is closed
  std::string buffer_;  // written bytes not yet passed to the system
};

// The steps of a save that can fail, in their order.
enum class SaveStep { kOpen, kWrite, kFlush, kName, kRename };

// For tests: `fault` is called before every step of every save; when it
// returns an error number other than 0, that step fails with it, as if the
// system had refused. Null (the default) injects nothing. Returns the
// function installed before.
using SaveFault = int (*)(SaveStep step);
SaveFault SetSaveFault(SaveFault fault);

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_FILE_H_
