/*
 * Renders a data file through a stylesheet file with libxslt and turns every failure into
 * std::runtime_error. One MessageCollector lives for the whole call, so any message either library
 * reports along the way ends up in the exception text. DocPtr and StylesheetPtr free the parsed
 * documents on every exit path, including throws.
 */
#include "support/xslt_render.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

namespace qvr::test_support {

namespace {

// Collects what libxml2 and libxslt report while it lives, instead of letting
// them print it, and puts their default handlers back afterwards.
class MessageCollector {
 public:
  MessageCollector() {
    xmlSetGenericErrorFunc(this, &Collect);
    xsltSetGenericErrorFunc(this, &Collect);
  }
  ~MessageCollector() {
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xsltSetGenericErrorFunc(nullptr, nullptr);
  }
  MessageCollector(const MessageCollector&) = delete;
  MessageCollector& operator=(const MessageCollector&) = delete;

  const std::string& messages() const { return messages_; }

 private:
  // Libraries may report one error over several calls, so each piece is appended. vsnprintf
  // truncates any piece longer than 2047 characters.
  static void Collect(void* context, const char* format, ...) {
    char buffer[2048];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    static_cast<MessageCollector*>(context)->messages_ += buffer;
  }

  std::string messages_;
};

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct StylesheetFree {
  void operator()(xsltStylesheet* sheet) const { xsltFreeStylesheet(sheet); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;
using StylesheetPtr = std::unique_ptr<xsltStylesheet, StylesheetFree>;

// The separator is added only when messages exist, so the text may be just "cannot parse a.xml".
[[noreturn]] void Fail(const std::string& what, const MessageCollector& collector) {
  throw std::runtime_error(what + (collector.messages().empty() ? "" : ":\n") +
                           collector.messages());
}

DocPtr ParseFile(const std::string& path, const MessageCollector& collector) {
  DocPtr doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET));
  if (doc == nullptr) Fail("cannot parse " + path, collector);
  return doc;
}

}  // namespace

std::string RenderHtml(const std::string& data_path, const std::string& stylesheet_path) {
  MessageCollector collector;
  DocPtr style_doc = ParseFile(stylesheet_path, collector);
  // The release happens only after this check. On failure the document is still ours, and
  // style_doc frees it while Fail throws.
  StylesheetPtr sheet(xsltParseStylesheetDoc(style_doc.get()));
  if (sheet == nullptr) Fail("not a valid stylesheet: " + stylesheet_path, collector);
  style_doc.release();  // the stylesheet owns its document now
  DocPtr data = ParseFile(data_path, collector);
  DocPtr result(xsltApplyStylesheet(sheet.get(), data.get(), nullptr));
  // A result with any collected message still fails, so recoverable errors are never silently
  // accepted.
  if (result == nullptr || !collector.messages().empty()) {
    Fail("the transformation of " + data_path + " failed", collector);
  }
  xmlChar* html = nullptr;
  int length = 0;
  if (xsltSaveResultToString(&html, &length, result.get(), sheet.get()) != 0) {
    Fail("cannot serialise the result", collector);
  }
  // A null buffer, as for empty output, yields an empty string.
  std::string text = html != nullptr ? std::string(reinterpret_cast<char*>(html), length) : "";
  xmlFree(html);
  return text;
}

}  // namespace qvr::test_support
