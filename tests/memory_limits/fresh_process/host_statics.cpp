// A host whose namespace-scope object calls the library before main, from
// its constructor, or after main, from its destructor, for the memory-limit
// tests. Linked with the static archive after the host's own objects, as a
// host links the installed package: the constructor runs before the
// library's own static objects are made, the destructor after they would
// be destroyed. What it does comes from the environment, which is there
// before main:
//
//   QVR_HOST_STATICS="<when> <memory> <document>"
//
// <when>: before-main (the constructor makes the calls), after-main (main
// loads the document and writes into it, then the destructor makes the
// calls), only-after-main (the destructor's calls are the process's only
// ones). <memory>: there, RLIMIT_AS or RLIMIT_DATA (memory runs out for good
// just before the calls). The calls, in turn: LoadXml of <document>,
// StrToXml into it, SaveXml, lobjCxml() of a business object that holds no
// builder, and LoadXml of a file that does not exist. Each says on standard output, in
// one write, "<call> whole", "<call> failed" or "<call> raised overflow".
// No diagnostics sink is installed: the reasons go to standard error.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "memory_limits/exhausted_memory.h"
#include "qvr/cxml.h"
#include "qvr/error.h"
#include "qvr/report_business.h"

namespace {

using qvr::test_support::LimitKind;

void Say(const char* call, const char* result) {
  char line[256];
  const std::size_t call_size = std::strlen(call);
  const std::size_t result_size = std::strlen(result);
  if (call_size + result_size + 2 > sizeof line) _exit(4);
  std::memcpy(line, call, call_size);
  line[call_size] = ' ';
  std::memcpy(line + call_size + 1, result, result_size);
  line[call_size + 1 + result_size] = '\n';
  if (write(1, line, call_size + result_size + 2) < 0) _exit(2);
}

void SayResult(const char* call, bool whole) { Say(call, whole ? "whole" : "failed"); }

// The words of QVR_HOST_STATICS, read without allocating.
struct Settings {
  char when[32] = "";
  char memory[32] = "";
  char document[1024] = "";
};

Settings ReadSettings() {
  Settings settings;
  const char* text = std::getenv("QVR_HOST_STATICS");
  if (text == nullptr) _exit(64);
  char* fields[] = {settings.when, settings.memory, settings.document};
  const std::size_t sizes[] = {sizeof settings.when, sizeof settings.memory,
                               sizeof settings.document};
  for (int field = 0; field < 3; ++field) {
    while (*text == ' ') ++text;
    std::size_t length = std::strcspn(text, " ");
    if (length == 0 || length >= sizes[field]) _exit(64);
    std::memcpy(fields[field], text, length);
    text += length;
  }
  return settings;
}

// What the host keeps for the process, as a report service might.
class HostService {
 public:
  // The calls' arguments are made here, while memory is there: the host's
  // own strings must not be what fails.
  HostService()
      : settings_(ReadSettings()),
        missing_("/nonexistent/report.xml"),
        document_(settings_.document),
        parent_tag_("REPORTCONTENT"),
        section_("A1"),
        element_("ONEOFREPORT"),
        text_("x") {
    if (std::strcmp(settings_.when, "before-main") == 0) MakeCalls();
  }

  ~HostService() {
    if (std::strcmp(settings_.when, "before-main") != 0) MakeCalls();
  }

  // main's own call, with memory there.
  void WriteInMain() {
    if (std::strcmp(settings_.when, "after-main") != 0) return;
    SayResult("main's LoadXml", builder_.LoadXml(document_));
    SayResult("main's StrToXml", builder_.StrToXml(parent_tag_, section_, element_, text_));
  }

 private:
  void MakeCalls() {
    if (std::strcmp(settings_.memory, "there") != 0) {
      const LimitKind kind = std::strcmp(settings_.memory, "RLIMIT_AS") == 0
                                 ? LimitKind::kAddressSpace
                                 : LimitKind::kData;
      if (!qvr::test_support::ExhaustMemory(kind, 0)) return Say("limit", "not set");
    }
    SayResult("LoadXml", builder_.LoadXml(document_));
    SayResult("StrToXml", builder_.StrToXml(parent_tag_, section_, element_, text_));
    SayResult("SaveXml", builder_.SaveXml());
    try {
      SayResult("lobjCxml", bare_.lobjCxml() != nullptr);
    } catch (const qvr::Error& error) {
      Say("lobjCxml", error.kind() == qvr::ErrorKind::kOverflow ? "raised overflow" : "raised");
    }
    SayResult("LoadXml", builder_.LoadXml(missing_));
  }

  Settings settings_;
  const std::string missing_;
  const std::string document_;
  const std::string parent_tag_;
  const std::string section_;
  const std::string element_;
  const std::string text_;
  qvr::CXml builder_;
  qvr::CReportBusiness bare_;
};

HostService service;

}  // namespace

int main() {
  service.WriteInMain();
  return 0;
}
