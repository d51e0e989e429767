#ifndef QVR_PLATFORM_XML_FILE_H_
#define QVR_PLATFORM_XML_FILE_H_

#include <string>
#include <string_view>

// Reading and replacing the files that hold the report documents.
namespace qvr::xml {

// The whole content of a file. Raises a file error when it cannot be read.
std::string ReadWholeFile(const std::string& path);

// Replaces the content of `path` (created when missing) in one step: the
// bytes go to a new temporary file in the same directory, which is flushed
// to disk and renamed over the target. On any failure the temporary file is
// removed, the target is left as it was, and a file error is raised. An
// existing target keeps its permissions; a symbolic link keeps pointing at
// the file it named, which is the one replaced.
void ReplaceWholeFile(const std::string& path, std::string_view bytes);

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_FILE_H_
