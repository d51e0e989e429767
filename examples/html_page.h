#ifndef QVR_EXAMPLES_HTML_PAGE_H_
#define QVR_EXAMPLES_HTML_PAGE_H_

#include <string>

namespace qvr::sample {

// Applies the stylesheet file to the data file with libxslt and writes the
// result to `page`, as a host shows its report. Throws std::runtime_error
// naming the step that failed; libxml2 and libxslt print their own details
// to standard error.
void RenderHtmlPage(const std::string& data_path, const std::string& stylesheet_path,
                    const std::string& page_path);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_HTML_PAGE_H_
