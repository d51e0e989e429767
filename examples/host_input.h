#ifndef QVR_EXAMPLES_HOST_INPUT_H_
#define QVR_EXAMPLES_HOST_INPUT_H_

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

// What the host reads to make a report (its SQL files, the saved data
// document, the stylesheet) is read whole or the read fails. Where memory
// ran out the reason says "out of memory", never that the input is at
// fault: a script cut short is no SQL error, a valid stylesheet no invalid
// one.
namespace qvr::sample {

// The reason of a failure as the host prints it: "out of memory" for
// std::bad_alloc, whose own words name no cause, else what(). Allocates
// nothing, so it serves where memory is gone.
const char* ReasonOf(const std::exception& error) noexcept;

// Raises qvr::Error of kind overflow, "out of memory while <doing>".
[[noreturn]] void FailForMemory(const std::string& doing);

// Every byte of a file. Raises qvr::Error of kind file error when it cannot
// be read, of kind overflow when memory ran out.
std::string ReadWholeFile(const std::filesystem::path& path);

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// A call into libxml2 or libxslt on this thread: while one lives, what the
// two libraries report is kept from standard error, and it tells a call
// that failed for memory from one that failed for its input.
class LibxmlCall {
 public:
  // libxml2's handlers are the thread's; libxslt's one handler is the whole
  // process's, taken only by a call into libxslt, which a host makes on one
  // thread at a time.
  enum class Libraries { kLibxml2, kWithLibxslt };
  explicit LibxmlCall(Libraries libraries = Libraries::kLibxml2) noexcept;
  ~LibxmlCall();
  LibxmlCall(const LibxmlCall&) = delete;
  LibxmlCall& operator=(const LibxmlCall&) = delete;

  // After the call: where it failed, raises "out of memory while <doing>"
  // (kind overflow) when memory ran out, else prints what the libraries
  // reported to standard error, as they would have, and raises `fault`
  // (kind file error). Where it succeeded but a library reported memory
  // running out on the way, its result may lack a part: raises for memory.
  void Check(bool succeeded, const std::string& doing, const std::string& fault) const;

 private:
  struct Handlers;
  std::string messages_;
  bool ran_out_ = false;          // a library reported memory running out
  bool enomem_at_error_ = false;  // errno said so when a library reported an error
  bool with_xslt_;
  xmlStructuredErrorFunc previous_structured_;
  void* previous_structured_context_;
  xmlGenericErrorFunc previous_generic_;
  void* previous_generic_context_;
  xmlGenericErrorFunc previous_xslt_;
  void* previous_xslt_context_;
};

// The document in the file, parsed without network access. Raises as
// LibxmlCall::Check does: "cannot parse <file>" when it is no XML document.
XmlDocPtr ReadXmlFile(const std::string& path);

}  // namespace qvr::sample

#endif  // QVR_EXAMPLES_HOST_INPUT_H_
