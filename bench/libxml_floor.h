#ifndef QVR_BENCH_LIBXML_FLOOR_H_
#define QVR_BENCH_LIBXML_FLOOR_H_

#include <string>

// libxml2 alone on a finished report document: the floor the library's own
// work is measured against. The file is parsed with the options the library
// loads with and saved as the library saves (its declared encoding, no added
// indentation), so the copy is byte-identical to the library's own file.
namespace qvr::bench {

enum class SaveMode {
  kPlain,  // libxml2 writes straight over the target
  kSafe,   // to a temporary file in the same directory, flushed and renamed over the target
};

// Parses `source` and saves the tree to `target`. Raises std::runtime_error
// when either fails.
void ParseAndSave(const std::string& source, const std::string& target, SaveMode mode);

}  // namespace qvr::bench

#endif  // QVR_BENCH_LIBXML_FLOOR_H_
