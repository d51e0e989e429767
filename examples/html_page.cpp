/*
 * Parses an XSLT stylesheet, applies it to an XML data file and saves the resulting page, all
 * through libxml2 and libxslt. Each library step runs inside its own LibxmlCall scope, whose Check
 * raises when the step's result shows a failure.
 */
#include "html_page.h"

#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>

#include "host_input.h"

namespace qvr::sample {

namespace {

// Lets unique_ptr free a parsed stylesheet with libxslt's own release call.
struct StylesheetFree {
  void operator()(xsltStylesheet* sheet) const { xsltFreeStylesheet(sheet); }
};
using StylesheetPtr = std::unique_ptr<xsltStylesheet, StylesheetFree>;

}  // namespace

void RenderHtmlPage(const std::string& data_path, const std::string& stylesheet_path,
                    const std::string& page_path) {
  XmlDocPtr style_doc = ReadXmlFile(stylesheet_path);
  StylesheetPtr sheet;
  {
    LibxmlCall call(LibxmlCall::Libraries::kWithLibxslt);
    // If parsing fails, the document stays with style_doc, which still frees it.
    sheet.reset(xsltParseStylesheetDoc(style_doc.get()));
    if (sheet) style_doc.release();  // the stylesheet owns its document now
    call.Check(sheet != nullptr, "checking the stylesheet " + stylesheet_path,
               stylesheet_path + " is not a valid stylesheet");
  }
  XmlDocPtr data = ReadXmlFile(data_path);
  XmlDocPtr page;
  {
    LibxmlCall call(LibxmlCall::Libraries::kWithLibxslt);
    page.reset(xsltApplyStylesheet(sheet.get(), data.get(), nullptr));
    call.Check(page != nullptr, "applying " + stylesheet_path + " to " + data_path,
               "applying " + stylesheet_path + " to " + data_path + " failed");
  }
  LibxmlCall call(LibxmlCall::Libraries::kWithLibxslt);
  // The stylesheet is passed again because its output settings decide how the page is serialized;
  // a negative return means the write failed.
  call.Check(xsltSaveResultToFilename(page_path.c_str(), page.get(), sheet.get(), 0) >= 0,
             "writing " + page_path, "cannot write " + page_path);
}

}  // namespace qvr::sample
