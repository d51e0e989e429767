#include "host_input.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlversion.h>
#include <libxslt/xsltutils.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "qvr/error.h"

namespace qvr::sample {

namespace {

#if LIBXML_VERSION >= 21200
using LibxmlError = const xmlError*;
#else
using LibxmlError = xmlError*;
#endif

// The least room a read adds when the text turns out longer than the room.
constexpr std::size_t kReadGrowth = 1 << 16;

// Raises qvr::Error of kind file error: "cannot read <path>: <why>".
[[noreturn]] void FailToRead(const std::filesystem::path& path, int error) {
  throw Error(ErrorKind::kFileError, "cannot read " + path.string() + ": " + std::strerror(error));
}

}  // namespace

const char* ReasonOf(const std::exception& error) noexcept {
  return dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? "out of memory" : error.what();
}

void FailForMemory(const std::string& doing) {
  throw Error(ErrorKind::kOverflow, "out of memory while " + doing);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  try {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) FailToRead(path, errno);
    const struct Closing {
      int fd;
      ~Closing() { ::close(fd); }
    } closing{fd};
    // Read until the descriptor gives no more, as the library reads its
    // documents: the size a file states only says how much room to start
    // with (and one byte more, for the read that finds the end), since a
    // pipe or a /proc file states none and a directory one that is no
    // text. The room is had before a byte is read, so memory that runs out
    // raises instead of cutting the text short.
    struct stat status;
    const std::size_t first_room = ::fstat(fd, &status) == 0 && status.st_size > 0
                                       ? static_cast<std::size_t>(status.st_size) + 1
                                       : 0;
    std::string text(first_room, '\0');
    std::size_t size = 0;
    for (;;) {
      if (size == text.size()) text.resize(size + std::max(size, kReadGrowth));
      const ssize_t count = ::read(fd, text.data() + size, text.size() - size);
      if (count < 0) {
        if (errno == EINTR) continue;
        FailToRead(path, errno);
      }
      if (count == 0) break;
      size += static_cast<std::size_t>(count);
    }
    text.resize(size);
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
