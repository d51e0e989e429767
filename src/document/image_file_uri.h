#ifndef QVR_DOCUMENT_IMAGE_FILE_URI_H_
#define QVR_DOCUMENT_IMAGE_FILE_URI_H_

#include <string>

namespace qvr::document {

// The src of an img element that shows the picture file at `path`: for a
// POSIX path "file://" & the absolute path (a relative one is taken from the
// working directory), with blank, "%", "#" and "?" percent-encoded so that
// the browser reads the whole path as the file's; a path with a drive letter
// ("C:\...") or an empty path gives "file:///" & the path, as the host has
// always written it.
std::string ImageFileUri(const std::string& path);

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_IMAGE_FILE_URI_H_
