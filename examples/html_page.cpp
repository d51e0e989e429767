#include "html_page.h"

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <memory>
#include <stdexcept>

namespace qvr::sample {

namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct StylesheetFree {
  void operator()(xsltStylesheet* sheet) const { xsltFreeStylesheet(sheet); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;
using StylesheetPtr = std::unique_ptr<xsltStylesheet, StylesheetFree>;

// Both documents are our own files; they are still read without network access.
DocPtr ParseFile(const std::string& path) {
  DocPtr doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET));
  if (!doc) throw std::runtime_error("cannot parse " + path);
  return doc;
}

}  // namespace

void RenderHtmlPage(const std::string& data_path, const std::string& stylesheet_path,
                    const std::string& page_path) {
  DocPtr style_doc = ParseFile(stylesheet_path);
  StylesheetPtr sheet(xsltParseStylesheetDoc(style_doc.get()));
  if (!sheet) throw std::runtime_error(stylesheet_path + " is not a valid stylesheet");
  style_doc.release();  // the stylesheet owns its document now
  DocPtr data = ParseFile(data_path);
  DocPtr page(xsltApplyStylesheet(sheet.get(), data.get(), nullptr));
  if (!page)
    throw std::runtime_error("applying " + stylesheet_path + " to " + data_path + " failed");
  if (xsltSaveResultToFilename(page_path.c_str(), page.get(), sheet.get(), 0) < 0) {
    throw std::runtime_error("cannot write " + page_path);
  }
}

}  // namespace qvr::sample
