#ifndef QVR_EXAMPLES_HTML_PAGE_H_
#define QVR_EXAMPLES_HTML_PAGE_H_

#include <string>

namespace qvr::sample {

// Applies the stylesheet file to the data file with libxslt and writes the
// result to `page`, as a host shows its report. Raises qvr::Error naming
// the step that failed: of kind overflow, "out of memory while ...", where
// memory ran out, and then nothing is printed; else of kind file error,
// after libxml2's and libxslt's own details on standard error.
void RenderHtmlPage(const std::string& data_path, const std::string& stylesheet_path,
                    const std::string& page_path);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_HTML_PAGE_H_
