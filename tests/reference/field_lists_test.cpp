// The integrator's reference (docs/) lists, for every method that reads a
// recordset, the fields it reads. This test reads those lists from the
// documents themselves and holds them to the code: recordsets built from
// exactly the listed fields let the method run through, and leaving out any
// one listed field makes it fail (false, or an error for the methods that
// trap nothing). So the reference cannot drift from what the methods read.
// It also holds every number field listed to the reference's rule that the
// text "-" is a missing value exactly as Null is, and, over the same method
// list, the page an analysis and its presentation give for any spelling of
// the section id, and the one reason every false and failure sends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text.h"
#include "qvr/report_business.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/recordset_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::DisplayEntry;
using test_support::ReadFileBytes;
using test_support::RecordsetBuilder;
using test_support::ReportSession;
using test_support::SectionElement;
using test_support::TextElement;

// ---- The field tables of the reference -----------------------------------

// One listed field: the recordset parameter that holds it, its name and the
// first word of its type ("yuan", "fraction", "text", ...).
struct ListedField {
  std::string parameter;
  std::string field;
  std::string type;
  bool optional = false;  // the type says "optional": a row goes short without it
};

using FieldLists = std::map<std::string, std::vector<ListedField>>;

constexpr char kTableHeader[] = "| parameter | fields | type | rows read |";

// The texts between backticks in `text`.
std::vector<std::string> BacktickedNames(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = text.find('`');
  while (start != std::string::npos) {
    std::size_t end = text.find('`', start + 1);
    if (end == std::string::npos) break;
    names.push_back(text.substr(start + 1, end - start - 1));
    start = text.find('`', end + 1);
  }
  return names;
}

std::vector<std::string> TableCells(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream stream(line.substr(1));
  std::string cell;
  while (std::getline(stream, cell, '|')) cells.push_back(Trim(cell));
  return cells;
}

// Every field table of the reference, by method. A table belongs to every
// method named (in backticks) in the closest heading above it.
FieldLists ReadFieldLists() {
  FieldLists lists;
  for (const auto& entry : std::filesystem::directory_iterator(QVR_DOCS_DIR)) {
    if (entry.path().extension() != ".md") continue;
    std::stringstream text(ReadFileBytes(entry.path().string()));
    std::vector<std::string> methods;
    bool in_table = false;
    std::string line;
    while (std::getline(text, line)) {
      if (line.starts_with("#")) {
        methods = BacktickedNames(line);
        in_table = false;
      } else if (line == kTableHeader) {
        in_table = true;
      } else if (in_table && line.starts_with("|")) {
        std::vector<std::string> cells = TableCells(line);
        if (cells.size() < 3 || cells[0].starts_with("---")) continue;
        std::vector<std::string> parameter = BacktickedNames(cells[0]);
        std::string type = cells[2].substr(0, cells[2].find_first_of(" ,"));
        bool optional = cells[2].find("optional") != std::string::npos;
        for (const std::string& field : BacktickedNames(cells[1])) {
          for (const std::string& method : methods) {
            lists[method].push_back({parameter.at(0), field, type, optional});
          }
        }
      } else {
        in_table = false;
      }
    }
  }
  return lists;
}

// ---- Recordsets built from a field list -----------------------------------

// The value a listed field holds unless a row states its own: one of the
// field's type, in the unit the reference names.
Variant TypicalValue(const std::string& type) {
  static const std::map<std::string, Variant> kValues = {
      {"yuan", Variant(125000.5)}, {"fraction", Variant(0.25)}, {"times", Variant(2.5)},
      {"number", Variant(3.5)},    {"score", Variant(18.5)},    {"coefficient", Variant(0.8)},
      {"percent", Variant(60)},    {"text", Variant("甲")},     {"code", Variant("K1")},
      {"class", Variant("B")},
  };
  auto found = kValues.find(type);
  if (found == kValues.end()) throw std::invalid_argument("unknown field type " + type);
  return found->second;
}

// Codes, record classes and names are texts; every other type is a number
// field, where Null and the missing mark "-" are both a missing value.
bool IsNumberType(const std::string& type) {
  return type != "text" && type != "code" && type != "class";
}

// One row of a recordset: the values of its key fields (names compared
// ignoring case); every other listed field takes its typical value.
using Row = std::map<std::string, Variant>;

std::string Lowered(const std::string& name) { return LCase(name); }

Recordset BuildRecordset(const std::vector<ListedField>& fields, const std::vector<Row>& rows,
                         const ListedField* left_out) {
  std::vector<const ListedField*> kept;
  for (const ListedField& field : fields) {
    if (&field != left_out) kept.push_back(&field);
  }
  std::vector<std::string> names;
  for (const ListedField* field : kept) names.push_back(field->field);
  RecordsetBuilder builder(names);
  for (const Row& row : rows) {
    std::vector<Variant> values;
    for (const ListedField* field : kept) {
      auto given = std::find_if(row.begin(), row.end(), [&](const auto& entry) {
        return Lowered(entry.first) == Lowered(field->field);
      });
      values.push_back(given != row.end() ? given->second : TypicalValue(field->type));
    }
    builder.Row(values);
  }
  return builder.Build();
}

// ---- The methods and the rows they are run on ------------------------------

using Recordsets = std::map<std::string, Recordset>;
// Runs the method on section `id`; `said` receives what it puts in its
// isHaveError argument.
using Call =
    std::function<bool(CReportBusiness&, const std::string& id, Recordsets&, std::string& said)>;

struct MethodCase {
  std::string method;
  // The rows of each recordset parameter the method reads.
  std::map<std::string, std::vector<Row>> rows;
  Call call;
  bool traps = true;  // false: a missing field raises instead of giving false
  bool presentation = false;  // true: it writes the stylesheet, through its builder
};

const std::string kSection = "A1";
const std::string kPeriod = "2023年";
const std::string kPeriodToC = "2022年";

std::vector<Row> Classes(std::initializer_list<const char*> classes, const char* field = "RecordClass") {
  std::vector<Row> rows;
  for (const char* record_class : classes) rows.push_back({{field, Variant(record_class)}});
  return rows;
}

// A statement check on the analysis period's actual figures.
template <typename Check>
MethodCase StatementCheckCase(const std::string& method, Check check) {
  return {method, {{"Rst", Classes({"B"})}}, [check](CReportBusiness& b, const std::string& id, Recordsets& r, std::string& anomaly) {
            return (b.*check)(id, r["Rst"], kPeriod, "B", anomaly, true);
          }};
}

// A comparison analysis: the actual figures against the comparison period
// and the industry average.
template <typename Analyse>
MethodCase ComparisonCase(const std::string& method, Analyse analyse) {
  return {method,
          {{"Rst", Classes({"B", "G"})}, {"RstToc", Classes({"B"})}},
          [analyse](CReportBusiness& b, const std::string& id, Recordsets& r, std::string&) {
            std::string standard = "G";
            return (b.*analyse)(id, r["Rst"], kPeriod, r["RstToc"], kPeriodToC, "B", "B",
                                standard);
          }};
}

std::vector<Row> ExpenseRows() {
  return {{{"RecordClass", "B"}, {"fyname", "差旅费"}}, {{"RecordClass", "B"}, {"fyname", "广告费"}}};
}

template <typename Analyse>
MethodCase ExpenseCase(const std::string& method, Analyse analyse) {
  return {method,
          {{"Rst", ExpenseRows()}, {"RstToc", ExpenseRows()}},
          [analyse](CReportBusiness& b, const std::string& id, Recordsets& r, std::string&) {
            return (b.*analyse)(id, r["Rst"], kPeriod, r["RstToc"], kPeriodToC, "B", "B");
          }};
}

std::vector<Row> SegmentRows() {
  return {{{"RecordClass", "B"}, {"fbname", "电子"}}, {{"RecordClass", "B"}, {"fbname", "机械"}}};
}

template <typename Analyse>
MethodCase SegmentCase(const std::string& method, Analyse analyse) {
  return {method,
          {{"Rst", SegmentRows()}, {"RstToc", SegmentRows()}},
          [analyse](CReportBusiness& b, const std::string& id, Recordsets& r, std::string&) {
            return (b.*analyse)(id, r["Rst"], kPeriod, r["RstToc"], kPeriodToC, "B", "B", 1);
          }};
}

template <typename Present>
MethodCase SegmentPresentationCase(const std::string& method, Present present) {
  return {method,
          {{"Rst", SegmentRows()}},
          [present](CReportBusiness& b, const std::string& id, Recordsets& r, std::string&) {
            return (b.*present)(id, kPeriod, kPeriodToC, "B", "B", r["Rst"], 1);
          },
          /*traps=*/true, /*presentation=*/true};
}

// One industry "K1" with its five tier rows, and one member of it.
std::vector<Row> IndustryTierRows() {
  std::vector<Row> rows;
  for (const char* tier : {"C1", "C2", "C3", "C4", "C5"}) {
    rows.push_back({{"recordclass", tier}, {"code", "K1"}});
  }
  return rows;
}

template <typename Analyse>
MethodCase GroupSaleCase(const std::string& method, Analyse analyse) {
  return {method,
          {{"RstRatio", IndustryTierRows()}, {"RstIS", {{{"industry_class", "K1"}}}}},
          [analyse](CReportBusiness& b, const std::string& id, Recordsets& r, std::string&) {
            return (b.*analyse)(id, r["RstRatio"], r["RstIS"], kPeriod, "B");
          }};
}

std::vector<Row> ThresholdRows() {
  std::vector<Row> rows;
  const std::pair<const char*, int> thresholds[] = {
      {"effassessa", 85}, {"effassessb", 70}, {"effassessc", 50}, {"effassessd", 40}};
  for (const auto& [name, percent] : thresholds) {
    rows.push_back({{"parm_name", name}, {"parm_val", percent}});
  }
  return rows;
}

// The member "M1" of industry "K1" (its "b" ratio row and "C" coefficient
// row) and the consolidated company "H1" of the same industry.
std::vector<Row> MemberRatioRows() {
  return {{{"code", "M1"}, {"recordclass", "b"}, {"industry_class", "K1"}},
          {{"code", "M1"}, {"recordclass", "C"}, {"industry_class", "K1"}},
          {{"code", "H1"}, {"recordclass", "b"}, {"industry_class", "K1"}},
          {{"code", "H1"}, {"recordclass", "C"}, {"industry_class", "K1"}}};
}

template <typename Analyse>
MethodCase GroupRatioCase(const std::string& method, Analyse analyse) {
  return {method,
          {{"RstRatio", IndustryTierRows()},
           {"RstRatioRank", MemberRatioRows()},
           {"RstEF", {{{"code", "M1"}, {"industry_class", "K1"}}, {{"code", "H1"}, {"industry_class", "K1"}}}},
           {"RstHbIndRank", Classes({"C1", "C2", "C3", "C4", "C5"}, "recordclass")},
           {"RstStandard", ThresholdRows()}},
          [analyse](CReportBusiness& b, const std::string& id, Recordsets& r, std::string& said) {
            return (b.*analyse)(id, r["RstRatio"], r["RstRatioRank"], r["RstEF"],
                                r["RstHbIndRank"], kPeriod, r["RstStandard"], said, true, 40, 20,
                                20, 20, "H1", "K1");
          }};
}

MethodCase EffAssessCase() {
  std::vector<Row> values = {{{"code", "S1"}, {"recordclass", "B"}},
                             {{"code", "S1"}, {"recordclass", "C"}}};
  for (const char* tier : {"C1", "C2", "C3", "C4", "C5"}) {
    values.push_back({{"code", "K1"}, {"recordclass", tier}});
  }
  return {"EffAssess",
          {{"RstTotalScore", {{}}},
           {"RstStandard", ThresholdRows()},
           {"RstQZ", {{{"fld_name", "rose"}, {"ind_class", "0"}}}},
           {"RstValue", values}},
          [](CReportBusiness& b, const std::string& id, Recordsets& r, std::string& grade) {
            return b.EffAssess(id, r["RstTotalScore"], r["RstStandard"], r["RstQZ"],
                               r["RstValue"], kPeriod, grade, true, 40, 20, 20, 20, "K1", "S1");
          },
          /*traps=*/false};
}

std::vector<MethodCase> MethodCases() {
  using B = CReportBusiness;
  return {
      StatementCheckCase("BrowseProfit", &B::BrowseProfit),
      StatementCheckCase("BrowseDurProfit", &B::BrowseDurProfit),
      StatementCheckCase("BrowseCashFlow", &B::BrowseCashFlow),
      StatementCheckCase("BrowseCash", &B::BrowseCash),
      {"BrowseElseAccount",
       {{"Rst", Classes({"B"})}, {"RstToc", Classes({"B"})}},
       [](B& b, const std::string& id, Recordsets& r, std::string& anomaly) {
         return b.BrowseElseAccount(id, r["Rst"], r["RstToc"], kPeriod, "B", anomaly, true);
       }},
      StatementCheckCase("BrowseErrorItem", &B::BrowseErrorItem),
      ComparisonCase("AnalyseGrowth", &B::AnalyseGrowth),
      ComparisonCase("AnalyseDebt", &B::AnalyseDebt),
      ComparisonCase("AnalyseRose", &B::AnalyseRose),
      ComparisonCase("AnalyseTat", &B::AnalyseTat),
      ComparisonCase("AnalyseNpm", &B::AnalyseNpm),
      ExpenseCase("AnalyseSale", &B::AnalyseSale),
      ExpenseCase("AnalyseManager", &B::AnalyseManager),
      SegmentCase("AnalyseFb", &B::AnalyseFb),
      SegmentCase("AnalyseFbRatio", &B::AnalyseFbRatio),
      SegmentPresentationCase("AnalyseFbXSL", &B::AnalyseFbXSL),
      SegmentPresentationCase("AnalyseFbRatioXSL", &B::AnalyseFbRatioXSL),
      EffAssessCase(),
      {"EvaAssess",
       {{"Rst", Classes({"B", "G"})}, {"RstToc", Classes({"B", "G"})}},
       [](B& b, const std::string& id, Recordsets& r, std::string&) {
         return b.EvaAssess(id, r["Rst"], kPeriod, r["RstToc"], kPeriodToC, "B", "B");
       }},
      GroupSaleCase("AnalyseGroupSale1", &B::AnalyseGroupSale1),
      GroupSaleCase("AnalyseGroupSale2", &B::AnalyseGroupSale2),
      GroupSaleCase("AnalyseGroupSale3", &B::AnalyseGroupSale3),
      GroupSaleCase("AnalyseGroupSale4", &B::AnalyseGroupSale4),
      GroupRatioCase("AnalyseGroupRatio1", &B::AnalyseGroupRatio1),
      GroupRatioCase("AnalyseGroupRatio2", &B::AnalyseGroupRatio2),
      GroupRatioCase("AnalyseGroupRatio3", &B::AnalyseGroupRatio3),
      GroupRatioCase("AnalyseGroupRatio4", &B::AnalyseGroupRatio4),
  };
}

// What a call gave: true, false, or an error.
enum class Outcome { kTrue, kFalse, kRaised };

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::kTrue:
      return "true";
    case Outcome::kFalse:
      return "false";
    case Outcome::kRaised:
      return "an error";
  }
  return "";
}

// The recordsets of `c`, built from its listed fields, leaving out `left_out`
// (none when null).
Recordsets BuildRecordsets(const MethodCase& c, const std::vector<ListedField>& fields,
                           const ListedField* left_out) {
  Recordsets recordsets;
  for (const auto& [parameter, rows] : c.rows) {
    std::vector<ListedField> own;
    std::optional<std::size_t> own_left_out;
    for (const ListedField& field : fields) {
      if (field.parameter != parameter) continue;
      if (&field == left_out) own_left_out = own.size();
      own.push_back(field);
    }
    recordsets[parameter] =
        BuildRecordset(own, rows, own_left_out ? &own[*own_left_out] : nullptr);
  }
  return recordsets;
}

// Runs the method on section `id` of `session`, on `recordsets`. `said`
// receives what the method puts in its isHaveError argument.
Outcome RunMethodOn(ReportSession& session, const std::string& id, const MethodCase& c,
                    Recordsets& recordsets, std::string& said) {
  // A presentation writes the stylesheet, through the builder a host hands
  // over for it.
  if (c.presentation) {
    session.UseStyleBuilder();
  } else {
    session.UseDataBuilder();
  }
  try {
    return c.call(session.business(), id, recordsets, said) ? Outcome::kTrue : Outcome::kFalse;
  } catch (const Error&) {
    return Outcome::kRaised;
  }
}

// RunMethodOn recordsets built from the listed fields, leaving out
// `left_out` (none when null).
Outcome RunMethodIn(ReportSession& session, const std::string& id, const MethodCase& c,
                    const std::vector<ListedField>& fields, const ListedField* left_out,
                    std::string& said) {
  Recordsets recordsets = BuildRecordsets(c, fields, left_out);
  return RunMethodOn(session, id, c, recordsets, said);
}

Outcome RunMethod(const MethodCase& c, const std::vector<ListedField>& fields,
                  const ListedField* left_out) {
  ReportSession session({{"A", "分析", "说明"}});
  std::string said;
  return RunMethodIn(session, kSection, c, fields, left_out, said);
}

TEST(ReferenceFieldListsTest, EveryMethodThatReadsARecordsetHasItsFieldList) {
  FieldLists lists = ReadFieldLists();
  std::set<std::string> tested;
  for (const MethodCase& c : MethodCases()) {
    tested.insert(c.method);
    EXPECT_TRUE(lists.contains(c.method)) << c.method << " has no field table in docs/";
  }
  for (const auto& [method, fields] : lists) {
    EXPECT_TRUE(tested.contains(method)) << "docs/ lists fields of " << method
                                         << ", which this test does not run";
    for (const ListedField& field : fields) {
      EXPECT_NO_THROW(TypicalValue(field.type)) << method << " " << field.field;
    }
  }
}

TEST(ReferenceFieldListsTest, ExactlyTheListedFieldsLetEveryMethodRunThrough) {
  FieldLists lists = ReadFieldLists();
  for (const MethodCase& c : MethodCases()) {
    if (!lists.contains(c.method)) continue;
    const std::vector<ListedField>& fields = lists[c.method];
    for (const ListedField& field : fields) {
      EXPECT_TRUE(c.rows.contains(field.parameter))
          << c.method << ": docs/ name a parameter " << field.parameter << " it does not have";
    }
    EXPECT_EQ(RunMethod(c, fields, nullptr), Outcome::kTrue) << c.method << " on exactly its listed fields";

    const Outcome failure = c.traps ? Outcome::kFalse : Outcome::kRaised;
    for (const ListedField& field : fields) {
      if (field.optional) {
        EXPECT_EQ(RunMethod(c, fields, &field), Outcome::kTrue)
            << c.method << " needs " << field.field << ", which docs/ call optional";
        continue;
      }
      const Outcome outcome = RunMethod(c, fields, &field);
      EXPECT_EQ(outcome, failure) << c.method << " without " << field.parameter << "."
                                  << field.field << " gave " << OutcomeName(outcome);
    }
  }
}

// ---- The missing mark ------------------------------------------------------

// What one run left behind: its result, what it put in isHaveError, the
// reasons it gave on the diagnostics sink and its section as saved.
struct RunTrace {
  Outcome outcome;
  std::string said;
  std::vector<std::string> reasons;
  std::vector<SectionElement> section;
};

// `c` with `value` in `field` of its row `row`, or of every row when `row`
// is past the last; every other value as before.
MethodCase WithValue(MethodCase c, const ListedField& field, std::size_t row, const Variant& value) {
  std::vector<Row>& rows = c.rows.at(field.parameter);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r != row && row < rows.size()) continue;
    std::erase_if(rows[r], [&](const auto& entry) { return Lowered(entry.first) == Lowered(field.field); });
    rows[r].emplace(field.field, value);
  }
  return c;
}

// Runs `c` with `value` in `field` of each row of its recordset in turn, then
// of all its rows at once, each run into a section of its own (A1 for the
// first row, A2 for the second, ...) of one report, saved once: a save
// flushes to disk.
std::vector<RunTrace> TraceRowByRow(const MethodCase& c, const std::vector<ListedField>& fields,
                                    const ListedField& field, const Variant& value) {
  const std::size_t runs = c.rows.at(field.parameter).size() + 1;
  ReportSession session(std::vector<DisplayEntry>(runs, {"A", "分析", "说明"}));
  std::vector<RunTrace> traces(runs);
  for (std::size_t row = 0; row < runs; ++row) {
    CapturedDiagnostics diagnostics;
    RunTrace& trace = traces[row];
    trace.outcome = RunMethodIn(session, "A" + std::to_string(row + 1),
                                WithValue(c, field, row, value), fields, nullptr, trace.said);
    trace.reasons = diagnostics.messages();
  }
  if (!session.data().SaveXml()) throw std::runtime_error("cannot save the data document");
  for (std::size_t row = 0; row < runs; ++row) {
    traces[row].section = session.SavedSection("A" + std::to_string(row + 1));
  }
  return traces;
}

// The methods run as in the field tables, and the performance evaluation
// also for its verdict alone (it then says the total score's grade).
std::vector<MethodCase> MissingMarkCases() {
  std::vector<MethodCase> cases = MethodCases();
  MethodCase verdict = EffAssessCase();
  verdict.method = "EffAssessVerdict";
  verdict.call = [](CReportBusiness& b, const std::string& id, Recordsets& r, std::string& grade) {
    return b.EffAssess(id, r["RstTotalScore"], r["RstStandard"], r["RstQZ"], r["RstValue"],
                       kPeriod, grade, false, 40, 20, 20, 20, "K1", "S1");
  };
  cases.push_back(verdict);
  return cases;
}

// Names a case in gtest's messages.
void PrintTo(const MethodCase& c, std::ostream* out) { *out << c.method; }

class MissingMarkTest : public testing::TestWithParam<MethodCase> {};

// The reference says a number field holds a number, a number text, or a
// missing value: Null or "-". Whichever of the two a row holds, the method
// must give the same result, the same section and the same reasons.
TEST_P(MissingMarkTest, TheMissingMarkInAnyNumberFieldActsAsNull) {
  const MethodCase& c = GetParam();
  const std::string listed = c.method == "EffAssessVerdict" ? "EffAssess" : c.method;
  const std::vector<ListedField> fields = ReadFieldLists().at(listed);
  for (const ListedField& field : fields) {
    if (!IsNumberType(field.type)) continue;
    std::vector<RunTrace> null_runs = TraceRowByRow(c, fields, field, Variant::Null());
    std::vector<RunTrace> mark_runs = TraceRowByRow(c, fields, field, Variant(kMissingMark));
    for (std::size_t row = 0; row < null_runs.size(); ++row) {
      SCOPED_TRACE(field.parameter + "." + field.field + " in " +
                   (row + 1 < null_runs.size() ? "row " + std::to_string(row + 1) : "every row"));
      EXPECT_EQ(std::string(OutcomeName(mark_runs[row].outcome)), OutcomeName(null_runs[row].outcome));
      EXPECT_EQ(mark_runs[row].said, null_runs[row].said);
      EXPECT_EQ(mark_runs[row].reasons, null_runs[row].reasons);
      EXPECT_EQ(mark_runs[row].section, null_runs[row].section);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryMethod, MissingMarkTest, testing::ValuesIn(MissingMarkCases()),
                         [](const testing::TestParamInfo<MethodCase>& info) {
                           return info.param.method;
                         });

// ---- The section id as the host spells it -----------------------------------

// A presentation, called as a host calls it after the analysis of `c`.
using Presentation = std::function<bool(CReportBusiness&, const std::string& id, Recordsets&)>;

// The presentation of every analysis of MethodCases.
std::map<std::string, Presentation> Presentations() {
  using B = CReportBusiness;
  auto plain = [](bool (B::*present)(const std::string&)) -> Presentation {
    return [present](B& b, const std::string& id, Recordsets&) { return (b.*present)(id); };
  };
  auto comparison = [](auto present) -> Presentation {
    return [present](B& b, const std::string& id, Recordsets&) {
      return (b.*present)(id, kPeriod, kPeriodToC, "B", "B", "G");
    };
  };
  auto two_periods = [](auto present) -> Presentation {
    return [present](B& b, const std::string& id, Recordsets&) {
      return (b.*present)(id, kPeriod, kPeriodToC, "B", "B");
    };
  };
  // The segment presentations read the segment names; the host clears the
  // filter the analysis left.
  auto segment = [](auto present) -> Presentation {
    return [present](B& b, const std::string& id, Recordsets& r) {
      r["Rst"].SetFilter("");
      return (b.*present)(id, kPeriod, kPeriodToC, "B", "B", r["Rst"], 1);
    };
  };
  return {
      {"BrowseProfit", plain(&B::BrowseProfitXSL)},
      {"BrowseDurProfit", plain(&B::BrowseDurProfitXSL)},
      {"BrowseCashFlow", plain(&B::BrowseCashFlowXSL)},
      {"BrowseCash", plain(&B::BrowseCashXSL)},
      {"BrowseElseAccount",
       [](B& b, const std::string& id, Recordsets&) {
         return b.BrowseElseAccountXSL(id, kPeriod, kPeriodToC, "B");
       }},
      {"BrowseErrorItem", plain(&B::BrowseErrorItemXSL)},
      {"AnalyseGrowth", comparison(&B::AnalyseGrowthXSL)},
      {"AnalyseDebt", comparison(&B::AnalyseDebtXSL)},
      {"AnalyseRose", comparison(&B::AnalyseRoseXSL)},
      {"AnalyseTat", comparison(&B::AnalyseTatXSL)},
      {"AnalyseNpm", comparison(&B::AnalyseNpmXSL)},
      {"AnalyseSale", two_periods(&B::AnalyseSaleXSL)},
      {"AnalyseManager", two_periods(&B::AnalyseManagerXSL)},
      {"AnalyseFb", segment(&B::AnalyseFbXSL)},
      {"AnalyseFbRatio", segment(&B::AnalyseFbRatioXSL)},
      {"EffAssess", plain(&B::EffAssessXSL)},
      {"EvaAssess", two_periods(&B::EvaAssessXSL)},
      {"AnalyseGroupSale1", plain(&B::AnalyseGroupSaleXSL1)},
      {"AnalyseGroupSale2", plain(&B::AnalyseGroupSaleXSL2)},
      {"AnalyseGroupSale3", plain(&B::AnalyseGroupSaleXSL3)},
      {"AnalyseGroupSale4", plain(&B::AnalyseGroupSaleXSL4)},
      {"AnalyseGroupRatio1", plain(&B::AnalyseGroupRatioXSL1)},
      {"AnalyseGroupRatio2", plain(&B::AnalyseGroupRatioXSL2)},
      {"AnalyseGroupRatio3", plain(&B::AnalyseGroupRatioXSL3)},
      {"AnalyseGroupRatio4", plain(&B::AnalyseGroupRatioXSL4)},
  };
}

// The page a host gets from the analysis of `c` and its presentation, both
// called with the section id `id`, on recordsets of exactly the listed
// fields.
std::string RenderedPage(const MethodCase& c, const std::vector<ListedField>& fields,
                         const Presentation& present, const std::string& id) {
  ReportSession session({{"A", "分析", "说明"}});
  Recordsets recordsets = BuildRecordsets(c, fields, nullptr);
  std::string said;
  RunMethodOn(session, id, c, recordsets, said);
  session.UseStyleBuilder();
  try {
    present(session.business(), id, recordsets);
  } catch (const Error&) {
    // The presentations that trap nothing raise only on a builder they
    // cannot write to, which the page below would show.
  }
  session.Save();
  return session.Render();
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The section id as laid out, in lower case, and padded with blanks (as a
// fixed-width database column gives it): the analysis writes its tables
// under the id its presentation selects, so the page is the same.
TEST(ReferenceFieldListsTest, EverySpellingOfTheSectionIdShowsTheSameRows) {
  FieldLists lists = ReadFieldLists();
  const std::map<std::string, Presentation> presentations = Presentations();
  // Every data row of a table carries the data row style.
  const std::string data_row = "background-color:#66cccc;font-family:";
  for (const MethodCase& c : MethodCases()) {
    if (c.presentation) continue;
    auto present = presentations.find(c.method);
    ASSERT_NE(present, presentations.end()) << c.method << " has no presentation here";
    const std::vector<ListedField>& fields = lists.at(c.method);
    const std::string laid_out = RenderedPage(c, fields, present->second, kSection);
    EXPECT_GT(CountOf(laid_out, data_row), 0u) << c.method << " shows no row";
    for (const std::string id : {"a1", " A1", "A1  ", " a1 "}) {
      EXPECT_EQ(RenderedPage(c, fields, present->second, id), laid_out)
          << c.method << " with the section id \"" << id << "\"";
    }
  }
}

// ---- Every false says why ----------------------------------------------------

// A call whose false is an entry guard's or a check's that reached no
// verdict: `parameter` holds no row (or the rows of `rows` when given), its
// filter set to `host_filter` when that is not empty; `reason` is all the
// diagnostics sink receives.
struct FalseCase {
  std::string method;
  std::string parameter;
  std::string reason;
  std::string host_filter = "";
  std::optional<std::vector<Row>> rows = std::nullopt;
};

void PrintTo(const FalseCase& c, std::ostream* out) {
  *out << c.method << " (" << c.parameter << ")";
}

// The actual figures' row with `fields` Null.
std::vector<Row> MissingItems(std::initializer_list<const char*> fields) {
  Row row = {{"RecordClass", "B"}};
  for (const char* field : fields) row.emplace(field, Variant::Null());
  return {row};
}

std::vector<FalseCase> FalseCases() {
  return {
      {"AnalyseGrowth", "RstToc",
       "AnalyseGrowth A1: RstToc holds no row under its filter \"RecordClass='A'\"",
       "RecordClass='A'"},
      {"AnalyseGrowth", "Rst", "AnalyseGrowth A1: Rst holds no row"},
      {"AnalyseSale", "Rst",
       "AnalyseSale A1: Rst holds no row under its filter \"RecordClass='B '\""},
      {"AnalyseManager", "Rst",
       "AnalyseManager A1: Rst holds no row under its filter \"RecordClass='B '\"", "",
       std::vector<Row>{{{"RecordClass", "A"}}}},
      {"AnalyseFb", "Rst", "AnalyseFb A1: Rst holds no row under its filter \"RecordClass='B '\""},
      {"AnalyseFbRatio", "Rst",
       "AnalyseFbRatio A1: Rst holds no row under its filter \"RecordClass='B '\""},
      {"BrowseElseAccount", "Rst", "BrowseElseAccount A1: Rst holds no row"},
      {"BrowseElseAccount", "RstToc", "BrowseElseAccount A1: RstToc holds no row"},
      {"BrowseErrorItem", "Rst", "BrowseErrorItem A1: Rst holds no row"},
      {"EffAssess", "RstTotalScore", "EffAssess A1: RstTotalScore holds no row"},
      {"AnalyseGroupSale1", "RstIS", "AnalyseGroupSale1 A1: RstIS holds no row"},
      {"AnalyseGroupSale4", "RstRatio", "AnalyseGroupSale4 A1: RstRatio holds no row"},
      {"AnalyseGroupRatio1", "RstRatio", "AnalyseGroupRatio1 A1: RstRatio holds no row"},
      {"AnalyseGroupRatio3", "RstRatioRank",
       "AnalyseGroupRatio3 A1: RstRatioRank holds no row under its filter \"recordclass='b'\""},
      // The statement checks write their section and name the items missing.
      {"BrowseProfit", "Rst",
       "BrowseProfit A1: Rst holds no value for 营业利润、净利润, so the check reaches no verdict",
       "", MissingItems({"zOPPF", "zINATX"})},
      {"BrowseDurProfit", "Rst",
       "BrowseDurProfit A1: Rst holds no value for 扣除非经常性损益后的净利润, so the check "
       "reaches no verdict",
       "", MissingItems({"zNPADNOI"})},
      {"BrowseCashFlow", "Rst",
       "BrowseCashFlow A1: Rst holds no value for 同口径利润, so the check reaches no verdict", "",
       MissingItems({"zOP"})},
      {"BrowseCash", "Rst",
       "BrowseCash A1: Rst holds no value for 销售商品提供劳务所收到的现金, so the check reaches "
       "no "
       "verdict",
       "", MissingItems({"zCIFFS"})},
  };
}

// `c`'s method case, its recordset `c.parameter` changed as `c` says.
Recordsets FalseCaseRecordsets(const FalseCase& c, MethodCase& method,
                               const std::vector<ListedField>& fields) {
  if (c.host_filter.empty()) method.rows[c.parameter] = c.rows.value_or(std::vector<Row>{});
  Recordsets recordsets = BuildRecordsets(method, fields, nullptr);
  if (!c.host_filter.empty()) recordsets[c.parameter].SetFilter(c.host_filter);
  return recordsets;
}

MethodCase CaseOf(const std::string& method) {
  for (const MethodCase& c : MethodCases()) {
    if (c.method == method) return c;
  }
  throw std::invalid_argument("no case for " + method);
}

class FalseReasonTest : public testing::TestWithParam<FalseCase> {};

TEST_P(FalseReasonTest, AGuardsFalseNamesTheRecordsetAndItsFilter) {
  const FalseCase& c = GetParam();
  MethodCase method = CaseOf(c.method);
  Recordsets recordsets = FalseCaseRecordsets(c, method, ReadFieldLists().at(c.method));
  ReportSession session({{"A", "分析", "说明"}});
  CapturedDiagnostics diagnostics;
  std::string said;
  // A guard's false is a normal result: the methods that trap nothing
  // return it too.
  EXPECT_EQ(RunMethodOn(session, kSection, method, recordsets, said), Outcome::kFalse);
  EXPECT_EQ(diagnostics.messages(), std::vector<std::string>{c.reason});
}

INSTANTIATE_TEST_SUITE_P(EveryGuard, FalseReasonTest, testing::ValuesIn(FalseCases()),
                         [](const testing::TestParamInfo<FalseCase>& info) {
                           return info.param.method + "_" + info.param.parameter;
                         });

// A sink that hands every reason to the library again: it writes the
// reason into the free-text section T2 of the document the failing call
// writes (a presentation lays the section out instead), through a business
// object of its own. A reason sent from inside that call is only kept, so
// the sink ends whatever the library does.
class ReasonsIntoTheReport {
 public:
  ReasonsIntoTheReport(std::shared_ptr<CXml> builder, bool presentation)
      : presentation_(presentation),
        captured_(SetDiagnosticsSink([this](const std::string& m) { Take(m); })) {
    writer_.setObjCxml(std::move(builder));
  }
  ~ReasonsIntoTheReport() { SetDiagnosticsSink(captured_); }
  ReasonsIntoTheReport(const ReasonsIntoTheReport&) = delete;
  ReasonsIntoTheReport& operator=(const ReasonsIntoTheReport&) = delete;

  const std::vector<std::string>& reasons() const { return reasons_; }
  const std::vector<std::string>& inner_reasons() const { return inner_reasons_; }
  const std::vector<bool>& written() const { return written_; }

 private:
  void Take(const std::string& message) {
    if (inside_) {
      inner_reasons_.push_back(message);
      return;
    }
    reasons_.push_back(message);
    inside_ = true;
    written_.push_back(presentation_ ? writer_.BrowsPstoXsl("T2") : writer_.BrowsPs("T2", message));
    inside_ = false;
  }

  const bool presentation_;
  CReportBusiness writer_;
  bool inside_ = false;
  std::vector<std::string> reasons_;
  std::vector<std::string> inner_reasons_;
  std::vector<bool> written_;
  DiagnosticsSink captured_;
};

// One failing call: what it gives, with or without the sink calling back.
struct FailingCall {
  std::string name;
  MethodCase method;
  Recordsets recordsets;
  Outcome outcome;
};

// Every false and every failure a host meets: each guard and check above,
// and every method of the reference without its first listed field.
std::vector<FailingCall> FailingCalls() {
  FieldLists lists = ReadFieldLists();
  std::vector<FailingCall> calls;
  for (const FalseCase& c : FalseCases()) {
    MethodCase method = CaseOf(c.method);
    Recordsets recordsets = FalseCaseRecordsets(c, method, lists.at(c.method));
    calls.push_back({c.method + " (" + c.parameter + ")", method, recordsets, Outcome::kFalse});
  }
  for (const MethodCase& c : MethodCases()) {
    const std::vector<ListedField>& fields = lists.at(c.method);
    calls.push_back({c.method + " without " + fields.front().field, c,
                     BuildRecordsets(c, fields, &fields.front()),
                     c.traps ? Outcome::kFalse : Outcome::kRaised});
  }
  return calls;
}

// A method reports its failure once its writes are settled and its
// recording has ended, so a sink may call the library on the same document:
// the inner call runs as any other, and the outer one keeps its result and
// its one reason.
TEST(ReferenceFieldListsTest, ASinkMayCallTheLibraryOnTheFailingDocument) {
  for (FailingCall& call : FailingCalls()) {
    SCOPED_TRACE(call.name);
    ReportSession session({{"A", "分析", "说明"}, {"T", "附注", "说明"}});
    std::string said;
    std::vector<std::string> reasons;
    {
      const std::shared_ptr<CXml>& builder =
          call.method.presentation ? session.style_builder() : session.data_builder();
      ReasonsIntoTheReport sink(builder, call.method.presentation);
      EXPECT_EQ(RunMethodOn(session, kSection, call.method, call.recordsets, said), call.outcome);
      reasons = sink.reasons();
      ASSERT_EQ(reasons.size(), 1u);
      EXPECT_EQ(sink.written(), std::vector<bool>{true});
      EXPECT_EQ(sink.inner_reasons(), std::vector<std::string>{});
    }
    if (call.method.presentation) continue;
    session.Save();
    const std::vector<SectionElement> free_text = session.SavedSection("T2");
    EXPECT_EQ(free_text, std::vector<SectionElement>{TextElement("ONEOFREPORT", reasons[0])});
  }
}

// A text that is no number in a number field fails the method with a
// reason in the form of a missing field's: the field, its recordset by the
// parameter name and the text.
TEST(ReferenceFieldListsTest, ATextThatIsNoNumberNamesItsField) {
  FieldLists lists = ReadFieldLists();
  for (const MethodCase& c : MethodCases()) {
    const std::vector<ListedField>& fields = lists.at(c.method);
    for (const ListedField& field : fields) {
      if (!IsNumberType(field.type)) continue;
      SCOPED_TRACE(c.method + " with n/a in " + field.parameter + "." + field.field);
      MethodCase with_text = WithValue(c, field, c.rows.at(field.parameter).size(), Variant("n/a"));
      Recordsets recordsets = BuildRecordsets(with_text, fields, nullptr);
      ReportSession session({{"A", "分析", "说明"}});
      CapturedDiagnostics diagnostics;
      std::string said;
      const Outcome outcome = RunMethodOn(session, kSection, with_text, recordsets, said);
      // The evaluation reads a modifying indicator's row past an error and
      // cuts the row short there, as it always has.
      if (c.method == "EffAssess" && field.parameter == "RstValue" && outcome == Outcome::kTrue) {
        EXPECT_EQ(diagnostics.messages(), std::vector<std::string>{});
        continue;
      }
      EXPECT_EQ(outcome, c.traps ? Outcome::kFalse : Outcome::kRaised);
      ASSERT_EQ(diagnostics.messages().size(), 1u);
      EXPECT_EQ(LCase(diagnostics.messages()[0]),
                LCase(c.method + " A1: field " + field.field + " in " + field.parameter +
                      " holds \"n/a\", which is not a number (type mismatch)"));
    }
  }
}

}  // namespace
}  // namespace qvr
