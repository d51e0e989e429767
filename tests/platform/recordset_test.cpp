/*
 * Tests the in-memory Recordset, a table of named fields and Variant rows with a cursor over the
 * rows that the current filter selects. SetFilter parses a small grammar of field='literal' terms
 * joined by "and". It keeps the matching rows in table order and makes the first of them current.
 * RecordCount, Eof, MoveFirst, MoveNext and Field then all work on that selection. The fixture's
 * seven rows carry mixed-case, padded, Null and Empty record classes and numbers of several types,
 * so each filter case traces to a known list of codes.
 */
#include "qvr/recordset.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/error.h"
#include "support/raised_kind.h"

namespace qvr {
namespace {

using test_support::RaisedKind;

// The codes of the selected rows, walked from the current row to the end.
std::vector<std::string> RemainingCodes(Recordset& rs) {
  // The walk advances the recordset it is given, so it returns with the recordset at Eof; a caller
  // that wants the rows again calls MoveFirst or SetFilter first.
  std::vector<std::string> codes;
  for (; !rs.Eof(); rs.MoveNext()) codes.push_back(rs.Field("code").Text());
  return codes;
}

// Record classes as hosts send them: mixed case, padded, sometimes Null.
class RecordsetTest : public ::testing::Test {
 protected:
  // Row order fixes the expected order of codes. "B  " matches a 'b' filter but " B" does not,
  // because only trailing blanks are dropped. Variant::Null() matches no literal, while the Empty
  // Variant() compares as "". "o'brien  " is lowercase and padded, so it still matches 'O''Brien'.
  Recordset rs_{{"RecordClass", "code", "zValue"},
                {
                    {"b", "600001", 1.5},
                    {"B  ", "600002", 2},
                    {" B", "600003", Variant::Null()},
                    {Variant::Null(), "O'Brien", 0.1},
                    {"A", "o'brien  ", 1234567.0},
                    {Variant(), "600006", ""},
                    {"b", "600007", -3},
                }};
};

TEST_F(RecordsetTest, OpensUnfilteredOnFirstRow) {
  EXPECT_EQ(rs_.State(), Recordset::kStateOpen);
  EXPECT_EQ(rs_.Filter(), "");
  EXPECT_EQ(rs_.RecordCount(), 7);
  EXPECT_EQ(RemainingCodes(rs_),
            (std::vector<std::string>{"600001", "600002", "600003", "O'Brien", "o'brien  ", "600006", "600007"}));
}

// Field lookup ignores case, but a name must match whole: a prefix is not found, and an unknown
// name raises kItemNotFound instead of giving an empty value.
TEST_F(RecordsetTest, FieldNamesMatchIgnoringCase) {
  for (const char* name : {"RecordClass", "recordclass", "RECORDCLASS", "Recordclass"}) {
    EXPECT_EQ(rs_.Field(name).Text(), "b") << name;
    EXPECT_TRUE(rs_.HasField(name)) << name;
  }
  EXPECT_FALSE(rs_.HasField("RecordClas"));
  EXPECT_EQ(RaisedKind([&] { rs_.Field("zvalues"); }), ErrorKind::kItemNotFound);
  // FieldNames keeps the spelling the fields were declared with, not a folded form.
  EXPECT_EQ(rs_.FieldNames(), (std::vector<std::string>{"RecordClass", "code", "zValue"}));
}

// The expected codes are listed in table order, because a filter keeps row order.
struct FilterCase {
  const char* filter;
  std::vector<std::string> codes;
};

TEST_F(RecordsetTest, FilterSelectsMatchingRowsInOrder) {
  // Worked case: "RecordClass='B '" trims and upper-cases both sides to "B". Rows "b", "B  " and
  // "b" match, giving 600001, 600002 and 600007. " B" keeps its leading blank and drops out.
  // Numbers compare as text, so 1.5 gives "1.5", which "1.50" does not equal.
  const FilterCase cases[] = {
      // Case and trailing blanks are ignored on both sides.
      {"RecordClass='B '", {"600001", "600002", "600007"}},
      {"recordclass = 'b'", {"600001", "600002", "600007"}},
      {"  RECORDCLASS='b'  ", {"600001", "600002", "600007"}},
      // A leading blank counts.
      {"RecordClass=' B'", {"600003"}},
      {"RecordClass=' b  '", {"600003"}},
      // Null never matches, not even the empty literal; Empty is "".
      {"RecordClass=''", {"600006"}},
      {"zValue=''", {"600006"}},
      // A doubled apostrophe is one apostrophe in the literal.
      {"code='O''Brien'", {"O'Brien", "o'brien  "}},
      {"code='O''Brien' and RecordClass='a'", {"o'brien  "}},
      // Several terms, the keyword in any case, in either order.
      {"RecordClass='B' AND code='600002'", {"600002"}},
      {"code='600002' And RecordClass='B'", {"600002"}},
      {"RecordClass='b' and code='600003'", {}},
      {"code='600001' and code='600002'", {}},
      {"RecordClass = 'b' and zValue = '-3' and code = '600007'", {"600007"}},
      // Numbers compare through their general number text.
      {"zValue='1.5'", {"600001"}},
      {"zValue='2'", {"600002"}},
      {"zValue='0.1'", {"O'Brien"}},
      {"zValue='1234567'", {"o'brien  "}},
      {"zValue='-3'", {"600007"}},
      {"zValue='2.0'", {}},
      {"zValue='1.50'", {}},
      {"RecordClass='Z'", {}},
  };
  for (const FilterCase& c : cases) {
    rs_.SetFilter(c.filter);
    // Filter returns the text exactly as it was set, outer blanks included, not a normalised form.
    EXPECT_EQ(rs_.Filter(), c.filter);
    EXPECT_EQ(rs_.RecordCount(), static_cast<long>(c.codes.size())) << c.filter;
    EXPECT_EQ(RemainingCodes(rs_), c.codes) << c.filter;
    // MoveFirst rewinds to the first selected row, not to the first row of the table, so the
    // second walk must repeat the first.
    rs_.MoveFirst();
    EXPECT_EQ(RemainingCodes(rs_), c.codes) << c.filter << " after MoveFirst";
  }
}

TEST_F(RecordsetTest, SettingFilterMakesFirstSelectedRowCurrent) {
  rs_.SetFilter("RecordClass='b'");
  // Two steps from 600001 pass 600002 and land on 600007, the third 'b' row.
  rs_.MoveNext();
  rs_.MoveNext();
  EXPECT_EQ(rs_.Field("code").Text(), "600007");

  // Setting the same filter again still rewinds to the first selected row rather than leaving the
  // cursor where it was.
  rs_.SetFilter("RecordClass='b'");
  EXPECT_EQ(rs_.Field("code").Text(), "600001");

  // An empty filter clears the selection and also rewinds, so all seven rows are back and 600001
  // is current.
  rs_.SetFilter("");
  EXPECT_EQ(rs_.Filter(), "");
  EXPECT_EQ(rs_.RecordCount(), 7);
  EXPECT_EQ(rs_.Field("code").Text(), "600001");
}

// Filters set again, or switched between in turn, select and place exactly
// as a recordset given each filter afresh.
TEST_F(RecordsetTest, RepeatedAndAlternatingFiltersSelectAsIfFresh) {
  const std::string sequence[] = {"RecordClass='b'",
                                  "RecordClass='a'",
                                  "RecordClass='b'",
                                  "RecordClass='a'",
                                  "",
                                  "RecordClass='a'",
                                  "RecordClass='a'",
                                  "",
                                  "code='600002'"};
  for (const std::string& filter : sequence) {
    // Moving off the first row before each SetFilter means a SetFilter that failed to rewind or to
    // reselect would show up in the comparison.
    if (!rs_.Eof()) rs_.MoveNext();
    rs_.SetFilter(filter);
    // A clone starts unfiltered, so filtering it gives a reference selection built from nothing
    // but this filter.
    Recordset fresh = rs_.Clone();
    fresh.SetFilter(filter);
    EXPECT_EQ(rs_.Filter(), filter);
    EXPECT_EQ(RemainingCodes(rs_), RemainingCodes(fresh)) << filter;
  }
  // A refused filter between two others changes neither of them.
  rs_.SetFilter("RecordClass='b'");
  // A refused filter raises kBadFilter, and later filters must still select from the whole table.
  EXPECT_EQ(RaisedKind([&] { rs_.SetFilter("nofield='b'"); }), ErrorKind::kBadFilter);
  rs_.SetFilter("code='600002'");
  EXPECT_EQ(RemainingCodes(rs_), std::vector<std::string>{"600002"});
  rs_.SetFilter("RecordClass='b'");
  EXPECT_EQ(RemainingCodes(rs_), (std::vector<std::string>{"600001", "600002", "600007"}));
}

TEST_F(RecordsetTest, EmptySelectionIsAtEndOfFile) {
  rs_.SetFilter("RecordClass='Z'");
  EXPECT_EQ(rs_.RecordCount(), 0);
  EXPECT_TRUE(rs_.Eof());
  // MoveFirst on an empty selection stays at Eof without raising, but MoveNext and Field both
  // raise kNoCurrentRecord.
  rs_.MoveFirst();
  EXPECT_TRUE(rs_.Eof());
  EXPECT_EQ(RaisedKind([&] { rs_.MoveNext(); }), ErrorKind::kNoCurrentRecord);
  EXPECT_EQ(RaisedKind([&] { rs_.Field("code"); }), ErrorKind::kNoCurrentRecord);
  // An unknown field is reported as such even without a current record.
  EXPECT_EQ(RaisedKind([&] { rs_.Field("nosuch"); }), ErrorKind::kItemNotFound);
  EXPECT_EQ(rs_.Filter(), "RecordClass='Z'");
}

TEST_F(RecordsetTest, MoveNextPastLastRowRaises) {
  // Only one row matches, so a single MoveNext reaches Eof, and MoveFirst brings that row back.
  rs_.SetFilter("code='600003'");
  rs_.MoveNext();
  EXPECT_TRUE(rs_.Eof());
  EXPECT_EQ(RaisedKind([&] { rs_.MoveNext(); }), ErrorKind::kNoCurrentRecord);
  rs_.MoveFirst();
  EXPECT_EQ(rs_.Field("code").Text(), "600003");
}

TEST_F(RecordsetTest, BadFilterRaisesAndKeepsFilterAndPosition) {
  // Only '=' with single-quoted literals, known fields and a bare "and" between terms are
  // accepted. Blanks alone are refused, although the empty string clears the filter.
  const char* bad_filters[] = {
      "code='a' or code='b'",
      "code<>'a'",
      "code=='a'",
      "code='a",
      "code='a''",
      "code='a' and code='b",
      "nosuch='a'",
      "code='a' and nosuch='b'",
      "code=",
      "code=a",
      "code=600001",
      "='a'",
      "code",
      "code='a' and",
      "and code='a'",
      "code='a' code='b'",
      "code='a' andcode='b'",
      "code='a' && code='b'",
      "(code='a')",
      "   ",
  };
  // The state each refused filter must leave untouched: filter 'b', three selected rows, 600002
  // current.
  rs_.SetFilter("RecordClass='b'");
  rs_.MoveNext();
  for (const char* filter : bad_filters) {
    EXPECT_EQ(RaisedKind([&] { rs_.SetFilter(filter); }), ErrorKind::kBadFilter) << filter;
    EXPECT_EQ(rs_.Filter(), "RecordClass='b'") << filter;
    EXPECT_EQ(rs_.RecordCount(), 3) << filter;
    EXPECT_EQ(rs_.Field("code").Text(), "600002") << filter;
  }
}

TEST_F(RecordsetTest, CloneStartsUnfilteredAndMovesIndependently) {
  rs_.SetFilter("RecordClass='b'");
  rs_.MoveNext();

  // Clone ignores the source's filter and position and starts unfiltered on the first row.
  Recordset clone = rs_.Clone();
  EXPECT_EQ(clone.Filter(), "");
  EXPECT_EQ(clone.RecordCount(), 7);
  EXPECT_EQ(clone.Field("code").Text(), "600001");

  clone.SetFilter("code='O''Brien'");
  clone.MoveNext();
  EXPECT_EQ(clone.Field("code").Text(), "o'brien  ");

  EXPECT_EQ(rs_.Filter(), "RecordClass='b'");
  EXPECT_EQ(rs_.RecordCount(), 3);
  EXPECT_EQ(rs_.Field("code").Text(), "600002");

  // Changing the source afterwards leaves the clone's filter and current row as they were.
  rs_.SetFilter("");
  EXPECT_EQ(clone.RecordCount(), 2);
  EXPECT_EQ(clone.Field("code").Text(), "o'brien  ");
}

TEST_F(RecordsetTest, CopyKeepsFilterAndPositionThenGoesItsOwnWay) {
  rs_.SetFilter("RecordClass='b'");
  rs_.MoveNext();
  // A copy, unlike Clone, keeps the filter and the current row, and from then on it moves on its
  // own.
  Recordset copy = rs_;
  EXPECT_EQ(copy.Filter(), "RecordClass='b'");
  EXPECT_EQ(copy.Field("code").Text(), "600002");
  copy.MoveNext();
  EXPECT_EQ(copy.Field("code").Text(), "600007");
  EXPECT_EQ(rs_.Field("code").Text(), "600002");
}

// Terms whose candidate lists differ widely in length and interleave, so the
// intersection has to step through long lists in uneven strides.
TEST(RecordsetIntersectionTest, SeveralTermsSelectRowsMatchingAll) {
  std::vector<std::vector<Variant>> rows;
  // Row i holds i with its remainders mod 2, 5 and 13, so each column has a different
  // candidate-list length.
  for (int i = 0; i < 1000; ++i) rows.push_back({i, i % 2, i % 5, i % 13});
  Recordset rs({"n", "two", "five", "thirteen"}, rows);
  // Since 2, 5 and 13 are coprime, each triple fixes i mod 130. For example {0,0,0} selects 0,
  // 130, …, 910, which is 8 of the 1000 rows.
  const int wanted[][3] = {{0, 0, 0}, {1, 3, 5}, {0, 4, 12}, {1, 0, 1}};
  for (const auto& w : wanted) {
    const std::string filter = "two='" + std::to_string(w[0]) + "' and five='" + std::to_string(w[1]) +
                               "' and thirteen='" + std::to_string(w[2]) + "'";
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {
      if (i % 2 == w[0] && i % 5 == w[1] && i % 13 == w[2]) expected.push_back(std::to_string(i));
    }
    // Guards against a pass with nothing selected, where an empty result would equal an empty
    // expectation.
    ASSERT_FALSE(expected.empty()) << filter;
    rs.SetFilter(filter);
    std::vector<std::string> selected;
    for (; !rs.Eof(); rs.MoveNext()) selected.push_back(rs.Field("n").ToString());
    EXPECT_EQ(selected, expected) << filter;
  }
}

TEST(RecordsetClosedTest, EverythingButStateRaises) {
  // A default-constructed recordset is closed, with no fields or rows.
  Recordset closed;
  EXPECT_EQ(closed.State(), Recordset::kStateClosed);
  // Every action in the list is expected to raise kRecordsetClosed, even clearing the filter and
  // Clone; only State answers.
  const std::function<void()> actions[] = {
      [&] { closed.SetFilter("code='a'"); },
      [&] { closed.SetFilter(""); },
      [&] { closed.Filter(); },
      [&] { closed.RecordCount(); },
      [&] { closed.Eof(); },
      [&] { closed.MoveFirst(); },
      [&] { closed.MoveNext(); },
      [&] { closed.Field("code"); },
      [&] { closed.HasField("code"); },
      [&] { closed.FieldNames(); },
      [&] { closed.Clone(); },
  };
  for (std::size_t i = 0; i < std::size(actions); ++i) {
    // The index is printed because lambdas have no readable name in the failure output.
    EXPECT_EQ(RaisedKind(actions[i]), ErrorKind::kRecordsetClosed) << "action " << i;
  }
}

TEST(RecordsetEmptyTest, OpenWithoutRowsIsAtEndOfFile) {
  Recordset rs({"code"}, {});
  EXPECT_EQ(rs.State(), Recordset::kStateOpen);
  EXPECT_EQ(rs.RecordCount(), 0);
  EXPECT_TRUE(rs.Eof());
  // Filtering a table with no rows is still accepted and leaves the recordset at Eof.
  rs.SetFilter("code='a'");
  EXPECT_TRUE(rs.Eof());
}

TEST(RecordsetShapeTest, RowOfWrongWidthIsRefused) {
  // A row narrower than the field list is refused at construction with kInvalidArgument.
  EXPECT_EQ(RaisedKind([] { Recordset({"code", "name"}, {{"a", "b"}, {"c"}}); }), ErrorKind::kInvalidArgument);
}

TEST(FilterLiteralTest, QuotesAndDoublesApostrophes) {
  // FilterLiteral adds enclosing quotes and doubles each apostrophe, so the two apostrophes in
  // "''" become four, plus the two around them, six in all.
  EXPECT_EQ(FilterLiteral("B"), "'B'");
  EXPECT_EQ(FilterLiteral(""), "''");
  EXPECT_EQ(FilterLiteral("O'Brien"), "'O''Brien'");
  EXPECT_EQ(FilterLiteral("''"), "''''''");
  // An ordinary code gives the same text as plain concatenation.
  EXPECT_EQ("RecordClass=" + FilterLiteral("C1"), "RecordClass='C1'");
}

TEST(FilterLiteralTest, BuiltFilterSelectsExactlyItsOwnRows) {
  // These codes would go wrong with plain concatenation: "' or '" would inject an "or", and
  // "O''Brien" must not match "O'Brien".
  const std::vector<std::string> codes = {"O'Brien", "O", "Brien", "O''Brien", "' or '"};
  std::vector<std::vector<Variant>> rows;
  for (const std::string& code : codes) rows.push_back({code});
  Recordset rs({"code"}, rows);
  for (const std::string& code : codes) {
    rs.SetFilter("code=" + FilterLiteral(code));
    EXPECT_EQ(RemainingCodes(rs), std::vector<std::string>{code}) << code;
  }
}

}  // namespace
}  // namespace qvr
