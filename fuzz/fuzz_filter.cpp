// Filter texts against a small table. Any filter either selects rows or
// raises one of the component's errors; a filter built with the quoting
// helper selects exactly the rows whose field equals the value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "qvr/error.h"
#include "qvr/recordset.h"

namespace {

// The table's equality, written out independently of the recordset: ASCII
// case ignored, trailing blanks ignored on both sides, leading blanks count.
bool SameText(std::string_view a, std::string_view b) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::vector<std::string> Lines(std::string_view data) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = data.find('\n', start)) != std::string_view::npos; start = at + 1) {
    lines.emplace_back(data.substr(start, at - start));
  }
  lines.emplace_back(data.substr(start));
  return lines;
}

// The rows (0-based) the recordset selects, walked as a host walks them.
std::vector<std::size_t> Selected(qvr::Recordset& table) {
  std::vector<std::size_t> rows;
  for (; !table.Eof(); table.MoveNext()) {
    const qvr::Variant& row = table.Field("ROW");
    rows.push_back(static_cast<std::size_t>(row.ToInteger()));
  }
  if (static_cast<long>(rows.size()) != table.RecordCount()) std::abort();
  return rows;
}

}  // namespace

// Input: line 1 is a raw filter text, the next lines are the CODE values of
// the rows (an empty line is a Null field).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines =
      Lines(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string& raw_filter = lines[0];
  std::vector<std::string> codes(lines.begin() + 1, lines.end());
  if (codes.size() > 16) codes.resize(16);

  std::vector<std::vector<qvr::Variant>> rows;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    qvr::Variant code = codes[i].empty() ? qvr::Variant::Null() : qvr::Variant(codes[i]);
    rows.push_back({qvr::Variant(static_cast<std::int64_t>(i)), code});
  }
  qvr::Recordset table({"ROW", "CODE"}, rows);

  try {
    table.SetFilter(raw_filter);
    Selected(table);
  } catch (const qvr::Error& error) {
    if (error.kind() != qvr::ErrorKind::kBadFilter && error.kind() != qvr::ErrorKind::kItemNotFound) {
      std::abort();
    }
  }

  // Every value, the raw filter line included, quoted and looked up.
  std::vector<std::string> values = codes;
  values.push_back(raw_filter);
  for (const std::string& value : values) {
    table.SetFilter("code = " + qvr::FilterLiteral(value));
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < codes.size(); ++i) {
      if (!codes[i].empty() && SameText(codes[i], value)) expected.push_back(i);
    }
    if (Selected(table) != expected) std::abort();
  }
  // Two terms: the row number is a number field, compared through its text.
  for (std::size_t i = 0; i < codes.size(); ++i) {
    table.SetFilter("CODE = " + qvr::FilterLiteral(codes[i]) + " AND row = '" + std::to_string(i) + "'");
    const std::vector<std::size_t> expected =
        codes[i].empty() ? std::vector<std::size_t>{} : std::vector<std::size_t>{i};
    if (Selected(table) != expected) std::abort();
  }
  return 0;
}
