#ifndef QVR_PLATFORM_SAVE_TEMPORARY_H_
#define QVR_PLATFORM_SAVE_TEMPORARY_H_

#include <filesystem>
#include <string>

// The temporary files a save writes before renaming one over its target:
// their names, the lock by which a live save holds its own, and the removal
// of those that killed saves left behind.
//
// Saves may run side by side in one folder from other PID namespaces or
// other machines, where a process id means nothing. So a save removes only
// names made for its own target, and among them only files no save holds.
namespace qvr::xml {

// The directory a save of `target` writes its temporary file into.
std::filesystem::path DirectoryOf(const std::filesystem::path& target);

// The start of the name of every temporary file of a save of `target`; the
// name goes on with "PID-N". It holds a digest of the target's name: of
// fixed length, so that the name stays short whatever the target's (a file
// system takes 255 bytes at most), and the same on every machine, so that a
// save knows its own target's files wherever they were written.
std::string TemporaryPrefix(const std::filesystem::path& target);

// Takes the lock by which a save holds its temporary file `fd` until every
// descriptor of that open file is closed (as they all are when a process
// dies). False when another holds the file: a save cleaning up took it for
// a leftover in the moment before the lock, and will remove it. Where the
// file system keeps no locks, the file goes on without one.
bool LockTemporaryFile(int fd);

// True when `name` names the open file `fd`: a file lost to a save cleaning
// up may have been removed, and its name given to another.
bool NamesFile(const std::string& name, int fd);

// Removes what killed saves of `target` left next to it: files named for
// it that no save holds, and those named ".NAME.saving-PID-N" (as earlier
// versions named them) whose process is gone. Only a regular file is
// removed; one that cannot be opened or locked stays.
void RemoveLeftoversOfKilledSaves(const std::filesystem::path& target);

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_SAVE_TEMPORARY_H_
