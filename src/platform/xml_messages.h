#ifndef QVR_PLATFORM_XML_MESSAGES_H_
#define QVR_PLATFORM_XML_MESSAGES_H_

#include <string>
#include <vector>

#include <libxml/xmlerror.h>

namespace qvr::xml {

namespace internal {
// The error argument of libxml2's structured handler, whose constness
// differs between libxml2 versions.
template <typename Function> struct SecondParameter;
template <typename Result, typename First, typename Second>
struct SecondParameter<Result (*)(First, Second)> {
  using type = Second;
};
using LibxmlError = SecondParameter<xmlStructuredErrorFunc>::type;
}  // namespace internal

// The messages libxml2 raises on this thread while an object of this class
// lives. libxml2 prints what goes wrong on the process's standard error
// unless the thread has its own handlers; these handlers collect the
// messages instead, so that they become part of the failure they explain.
// The handlers the thread had before (another libxml2 user's, maybe) are
// put back at the end, and other threads are not touched.
class LibxmlMessages {
 public:
  LibxmlMessages();
  ~LibxmlMessages();
  LibxmlMessages(const LibxmlMessages&) = delete;
  LibxmlMessages& operator=(const LibxmlMessages&) = delete;

  // True when one of the messages reports an error, not only a warning.
  bool HasError() const { return has_error_; }

  // ": " and the messages for a failure's reason, the first few of them
  // joined by "; "; "" when there is none.
  std::string Reason() const;

 private:
  static void OnError(void* self, internal::LibxmlError error);
  static void OnGenericMessage(void* self, const char* format, ...);
  void Add(std::string message);

  xmlStructuredErrorFunc previous_structured_;
  void* previous_structured_context_;
  xmlGenericErrorFunc previous_generic_;
  void* previous_generic_context_;
  std::vector<std::string> messages_;
  int dropped_ = 0;
  bool has_error_ = false;
};

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_MESSAGES_H_
