#ifndef QVR_BENCH_LIBXML_FLOOR_H_
#define QVR_BENCH_LIBXML_FLOOR_H_

#include <memory>
#include <string>
#include <vector>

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

// A report document parsed by libxml2 alone, to which libxml2 alone appends
// a table as the library's writers lay one out (a row element with its
// tabID attribute per row, a text element per cell): the same nodes and
// texts without any of the library's checks or copies. The floor of
// writing a large section's table.
class LibxmlTable {
 public:
  // Raises std::runtime_error when `path` cannot be parsed.
  explicit LibxmlTable(const std::string& path);
  ~LibxmlTable();
  LibxmlTable(const LibxmlTable&) = delete;
  LibxmlTable& operator=(const LibxmlTable&) = delete;

  // Appends the rows under the root element.
  void Append(const std::string& row_name, const std::string& tab_id,
              const std::vector<std::string>& keys,
              const std::vector<std::vector<std::string>>& rows);

  // Saves the document to `target` as SaveMode::kSafe does. Raises
  // std::runtime_error when it cannot be written.
  void Save(const std::string& target) const;

 private:
  struct Document;
  std::unique_ptr<Document> document_;
};

}  // namespace qvr::bench

#endif  // QVR_BENCH_LIBXML_FLOOR_H_
