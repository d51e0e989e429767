#include "host_input.h"

#include <libxml/parser.h>
#include <libxml/xmlversion.h>
#include <libxslt/xsltutils.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <new>

#include "qvr/error.h"

namespace qvr::sample {

namespace {

#if LIBXML_VERSION >= 21200
using LibxmlError = const xmlError*;
#else
using LibxmlError = xmlError*;
#endif

}  // namespace

const char* ReasonOf(const std::exception& error) noexcept {
  return dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? "out of memory" : error.what();
}

void FailForMemory(const std::string& doing) {
  throw Error(ErrorKind::kOverflow, "out of memory while " + doing);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  try {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw Error(ErrorKind::kFileError, "cannot read " + path.string());
    const std::streamoff size = in.tellg();
    // Sized from the file before it is read: memory that runs out raises
    // here instead of cutting the text short, as a stream copy does.
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size < 0 || !in.seekg(0) || !in.read(text.data(), size)) {
      throw Error(ErrorKind::kFileError, "cannot read " + path.string());
    }
    return text;
  } catch (const std::bad_alloc&) {
    FailForMemory("reading " + path.string());
  }
}

// The handlers keep what they are given; they never raise into the C
// libraries that call them.
struct LibxmlCall::Handlers {
  static void Keep(LibxmlCall& call, const char* text) noexcept {
    // glibc's malloc leaves ENOMEM where an allocation failed; read it now,
    // before later calls overwrite it.
    if (errno == ENOMEM) call.enomem_at_error_ = true;
    try {
      call.messages_ += text;
    } catch (const std::bad_alloc&) {
      call.ran_out_ = true;
    }
  }

  static void OnError(void* self, LibxmlError error) {
    auto& call = *static_cast<LibxmlCall*>(self);
    if (error->code == XML_ERR_NO_MEMORY || error->code == XML_IO_ENOMEM) call.ran_out_ = true;
    const char* message = error->message ? error->message : "an error without a message\n";
    char text[1024];
    if (error->file) {
      std::snprintf(text, sizeof text, "%s:%d: %s", error->file, error->line, message);
    } else {
      std::snprintf(text, sizeof text, "%s", message);
    }
    Keep(call, text);
  }

  static void OnMessage(void* self, const char* format, ...) {
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    Keep(*static_cast<LibxmlCall*>(self), text);
  }
};

LibxmlCall::LibxmlCall(Libraries libraries) noexcept
    : with_xslt_(libraries == Libraries::kWithLibxslt),
      previous_structured_(xmlStructuredError),
      previous_structured_context_(xmlStructuredErrorContext),
      previous_generic_(xmlGenericError),
      previous_generic_context_(xmlGenericErrorContext),
      previous_xslt_(with_xslt_ ? xsltGenericError : nullptr),
      previous_xslt_context_(with_xslt_ ? xsltGenericErrorContext : nullptr) {
  // libxml2 raises its errors to the structured handler; a few places, and
  // all of libxslt, print through the generic ones.
  xmlSetStructuredErrorFunc(this, &Handlers::OnError);
  xmlSetGenericErrorFunc(this, &Handlers::OnMessage);
  if (with_xslt_) xsltSetGenericErrorFunc(this, &Handlers::OnMessage);
  // Only an allocation that fails from here on counts.
  errno = 0;
}

LibxmlCall::~LibxmlCall() {
  xmlSetStructuredErrorFunc(previous_structured_context_, previous_structured_);
  xmlSetGenericErrorFunc(previous_generic_context_, previous_generic_);
  if (with_xslt_) xsltSetGenericErrorFunc(previous_xslt_context_, previous_xslt_);
}

void LibxmlCall::Check(bool succeeded, const std::string& doing, const std::string& fault) const {
  // errno counts only for a call that failed: glibc also leaves ENOMEM
  // after an allocation it served at a second try.
  const bool for_memory = ran_out_ || (!succeeded && (enomem_at_error_ || errno == ENOMEM));
  if (for_memory) FailForMemory(doing);
  if (succeeded) return;
  std::fputs(messages_.c_str(), stderr);
  throw Error(ErrorKind::kFileError, fault);
}

XmlDocPtr ReadXmlFile(const std::string& path) {
  LibxmlCall call;
  XmlDocPtr doc(xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET));
  call.Check(doc != nullptr, "reading " + path, "cannot parse " + path);
  return doc;
}

}  // namespace qvr::sample
