#ifndef QVR_DOCUMENT_IMAGE_FILE_URI_H_
#define QVR_DOCUMENT_IMAGE_FILE_URI_H_

#include <string>

namespace qvr::document {

// The src of an img element that shows the picture file at `path`.
// - A relative path stays a relative reference, which the browser resolves
//   against the page: the page and its pictures can move together to
//   another folder, a mail or a web server.
// - An absolute POSIX path gives "file://" & the path.
// - A path with a drive letter ("C:\...") or the empty path gives
//   "file:///" & the path as passed, as hosts have always received it (an
//   empty src would load the page itself as its picture).
// In the first two, every ASCII character that a URI path cannot carry as it
// stands, or that would end or change the path ("#", "?", "%", blank, "\",
// "{" and "}" among them), is percent-encoded, so the browser reads the whole
// path as the file's; other characters, Chinese file names included, stay
// readable. The result is the URI itself: a writer putting it into a
// stylesheet still guards its braces (a drive-letter path keeps them).
std::string ImageFileUri(const std::string& path);

}  // namespace qvr::document

#endif  // QVR_DOCUMENT_IMAGE_FILE_URI_H_
