#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "business/core/sentence_helpers.h"
#include "qvr/error.h"
#include "support/recordset_builder.h"
#include "support/raised_kind.h"

namespace qvr {
namespace {

using test_support::kNull;
using test_support::RecordsetBuilder;

using test_support::RaisedKind;

struct LabelCase {
  std::string code;
  std::string label;
};

const std::vector<LabelCase> kFixedLabels = {
    {"A", "公司预算值"},        {"B", "公司决算值"},       {"C", "评价"},
    {"D", "内部平均标准值"},    {"E", "部类平均标准值"},   {"F", "部类排名"},
    {"G", "行业平均标准值"},    {"H", "行业排名"},         {"Z", "合并报表的工作底稿"},
    {"C1", "优秀标准值"},       {"C2", "良好标准值"},      {"C3", "平均标准值"},
    {"C4", "较差标准值"},       {"C5", "很差标准值"},      {"X", "行业公司数目"},
    {"Y", "部类公司数目"},
};

TEST(GetStandardLabelTest, EveryCodeOfTheTable) {
  // The fixed table never reads the self-defined standard recordset, so a
  // recordset that was never handed over does not matter.
  Recordset never_opened;
  for (const LabelCase& c : kFixedLabels) {
    EXPECT_EQ(GetStandardLabel(c.code, never_opened), c.label) << c.code;
  }
}

TEST(GetStandardLabelTest, LowerCaseCodesAreTheSame) {
  Recordset never_opened;
  for (const LabelCase& c : kFixedLabels) {
    std::string lower = c.code;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(GetStandardLabel(lower, never_opened), c.label) << lower;
  }
}

class UserDefinedLabelTest : public ::testing::Test {
 protected:
  Recordset self_stand_ = RecordsetBuilder({"stand_code", "stand_name"})
                              .Row({"U01", "  集团标准  "})
                              .Row({"U02", "省内标准"})
                              .Row({"U03", kNull})
                              .Build();
};

TEST_F(UserDefinedLabelTest, CurrentRowNamesTheStandard) {
  EXPECT_EQ(GetStandardLabel("U", self_stand_), "自定义标准(集团标准)");
  // The code chooses no row: whatever row is current names the standard.
  EXPECT_EQ(GetStandardLabel("U02", self_stand_), "自定义标准(集团标准)");
  self_stand_.MoveNext();
  EXPECT_EQ(GetStandardLabel("U01", self_stand_), "自定义标准(省内标准)");
  self_stand_.MoveNext();
  EXPECT_EQ(GetStandardLabel("U", self_stand_), "自定义标准()");  // Null stand_name
}

TEST_F(UserDefinedLabelTest, CodesOutsideTheTable) {
  // Not trimmed: "C1 " is another code, as are "" and "CC".
  for (const std::string code : {"C1 ", " G", "", "CC", "C6", "u"}) {
    EXPECT_EQ(GetStandardLabel(code, self_stand_), "自定义标准(集团标准)") << "[" << code << "]";
  }
}

TEST_F(UserDefinedLabelTest, FilteredRecordsetIsReadAtItsCurrentRow) {
  self_stand_.SetFilter("stand_code='U02'");
  EXPECT_EQ(GetStandardLabel("U", self_stand_), "自定义标准(省内标准)");
}

TEST_F(UserDefinedLabelTest, NoCurrentRowRaises) {
  self_stand_.MoveNext();
  self_stand_.MoveNext();
  self_stand_.MoveNext();
  ASSERT_TRUE(self_stand_.Eof());
  EXPECT_EQ(RaisedKind([&] { GetStandardLabel("U", self_stand_); }), ErrorKind::kNoCurrentRecord);
}

TEST(GetStandardLabelTest, UserDefinedStandardWithoutRowsIsEmpty) {
  Recordset empty = RecordsetBuilder({"stand_name"}).Build();
  EXPECT_EQ(GetStandardLabel("U", empty), "");
  Recordset filtered_empty = RecordsetBuilder({"stand_name"}).Row({"集团标准"}).Build();
  filtered_empty.SetFilter("stand_name='无'");
  EXPECT_EQ(GetStandardLabel("U", filtered_empty), "");
}

TEST(GetStandardLabelTest, RecordsetNeverHandedOverRaises) {
  Recordset never_opened;
  EXPECT_EQ(RaisedKind([&] { GetStandardLabel("U", never_opened); }),
            ErrorKind::kRecordsetClosed);
  EXPECT_EQ(RaisedKind([&] { GetStandardLabel("c1 ", never_opened); }),
            ErrorKind::kRecordsetClosed);
}

TEST(GetStandardLabelTest, RecordsetWithoutStandNameRaises) {
  Recordset wrong = RecordsetBuilder({"name"}).Row({"集团标准"}).Build();
  EXPECT_EQ(RaisedKind([&] { GetStandardLabel("U", wrong); }), ErrorKind::kItemNotFound);
}

}  // namespace
}  // namespace qvr
