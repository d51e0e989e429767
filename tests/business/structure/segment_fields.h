#ifndef QVR_TESTS_BUSINESS_STRUCTURE_SEGMENT_FIELDS_H_
#define QVR_TESTS_BUSINESS_STRUCTURE_SEGMENT_FIELDS_H_

#include <string>
#include <vector>

namespace qvr::test_support {

// The fields of the segment report, which include those of the margin
// factors.
inline const std::vector<std::string> kSegmentFields = {
    "RecordClass", "fbname",   "ZFBYYWSR",  "ZFBDWYYSR", "ZFBJYYSR", "ZFBXSCBHJ", "ZFBDWXSCB",
    "ZFBJXSCB",    "ZFBQJFYHJ", "ZFBYYLRHJ", "ZFBZCZE",  "ZFBFZZE"};

}  // namespace qvr::test_support

#endif  // QVR_TESTS_BUSINESS_STRUCTURE_SEGMENT_FIELDS_H_
