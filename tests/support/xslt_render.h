#ifndef QVR_TESTS_SUPPORT_XSLT_RENDER_H_
#define QVR_TESTS_SUPPORT_XSLT_RENDER_H_

#include <string>

namespace qvr::test_support {

// What the host does with a report: applies the stylesheet file to the data
// file with libxslt and returns the serialised result (HTML with the
// stylesheet's output method). Throws std::runtime_error, carrying libxml2's
// and libxslt's messages, when a file does not parse, the stylesheet is not
// valid XSLT, or the transformation reports any error.
std::string RenderHtml(const std::string& data_path, const std::string& stylesheet_path);

}  // namespace qvr::test_support

#endif  // QVR_TESTS_SUPPORT_XSLT_RENDER_H_
