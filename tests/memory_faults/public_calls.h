#ifndef QVR_TESTS_MEMORY_FAULTS_PUBLIC_CALLS_H_
#define QVR_TESTS_MEMORY_FAULTS_PUBLIC_CALLS_H_

#include <functional>
#include <string>
#include <vector>

#include "memory_faults/allocation_sweep.h"

// Every public method of the business object and of the document builder
// that allocates, each as one call that does its whole work: the business
// methods on the sample host's company and group figures (examples/sample),
// each section written into a report laid out for it, the builder's
// operations on the documents and tables a host hands them.
namespace qvr::test_support {

struct PublicCall {
  std::string name;  // the method, and what sets the call apart where it is run twice
  std::function<PreparedCall()> prepare;
};

const std::vector<PublicCall>& PublicCalls();

// A builder of its own loads, in place of the data document, a document of
// the bytes `bytes` gives when the call is prepared; every allocation fails
// in turn. A load that succeeds holds exactly what a load without a fault
// holds: its save writes the same bytes.
PublicCall LoadOf(const std::string& name, std::function<std::string()> bytes);

// The call's name as part of a test's name: letters and digits, anything
// else '_'.
std::string TestNameOf(const PublicCall& call);

}  // namespace qvr::test_support

#endif  // QVR_TESTS_MEMORY_FAULTS_PUBLIC_CALLS_H_
