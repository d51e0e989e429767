// The business object's members and properties, and the free-text section
// (BrowsPs, BrowsPstoXsl) end to end on the real document builder.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/report_business.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::ReportSession;
using test_support::SectionElement;
using test_support::TextElement;

// The tests read four sections from this layout: T1, R2, and A3O and A3P from the third entry.
// Their divisions carry the ids T1, R2, A3o and A3p.
const std::vector<test_support::DisplayEntry> kLayout = {
    {"T", "报告说明", "说明"},
    {"R", "盈利能力分析", "利润结构"},
    {"A", "分部分析", "业务分部报告的分析"},  // sections A3O and A3P
};

// The presentation AnalysePartStrToXsl gives a section.
std::string IntroductionDivision(const std::string& id) {
  // The id goes between single quotes in the select, so a section's division reads only the
  // REPORTCONTENT of that name. The expected ids below are upper case even where the division id
  // is A3o.
  return "<p/><xsl:for-each select=\"ANALYSEREPORT/REPORTCONTENT[@name='" + id +
         "']\"><div style=\"text-indent: 24px;\"><xsl:apply-templates "
         "select=\"ONEOFREPORT\"/></div></xsl:for-each>";
}

// Each test gets a new session built from kLayout, so nothing written in one test is seen by
// another.
class FreeTextTest : public ::testing::Test {
 protected:
  ReportSession session_{kLayout};
};

// Two sections are filled and then presented. The test checks the saved data, the saved stylesheet
// and the rendered HTML, and that untouched sections and divisions stay empty.
TEST_F(FreeTextTest, LaidOutFilledPresentedSavedAndRendered) {
  // Until UseStyleBuilder is called, the business object holds the data builder, so every BrowsPs
  // call comes first.
  CReportBusiness& business = session_.business();
  EXPECT_TRUE(business.BrowsPs("R2", "本报告根据公司2003年年报编制。"));
  // Lower-case "a3o" still finds section A3O, because ids are matched without regard to case.
  EXPECT_TRUE(business.BrowsPs("a3o", "业务分部说明"));
  // From here on the object holds the stylesheet builder, which is where BrowsPstoXsl writes.
  session_.UseStyleBuilder();
  EXPECT_TRUE(business.BrowsPstoXsl("R2"));
  // Surrounding spaces and mixed case are ignored: " a3O " presents A3O in division A3o.
  EXPECT_TRUE(business.BrowsPstoXsl(" a3O "));
  // The Saved* readers below read only what this call writes out.
  session_.Save();

  EXPECT_EQ(session_.SavedSection("R2"),
            std::vector<SectionElement>{TextElement("ONEOFREPORT", "本报告根据公司2003年年报编制。")});
  EXPECT_EQ(session_.SavedSection("A3O"),
            std::vector<SectionElement>{TextElement("ONEOFREPORT", "业务分部说明")});
  // A3P shares its layout entry with A3O but stays empty, because only A3O was written.
  EXPECT_TRUE(session_.SavedSection("T1").empty());
  EXPECT_TRUE(session_.SavedSection("A3P").empty());

  EXPECT_EQ(session_.SavedDivision("R2"), IntroductionDivision("R2"));
  EXPECT_EQ(session_.SavedDivision("A3o"), IntroductionDivision("A3O"));
  // A division whose section was never presented holds no markup at all.
  EXPECT_EQ(session_.SavedDivision("T1"), "");

  // Rendered, each division shows its own introduction, indented, once.
  std::string html = session_.Render();
  // Each filled division holds an empty paragraph and the indented text. A3p is the last division
  // before the body closes.
  EXPECT_TRUE(test_support::ContainsInOrder(
      html, {"<div id=\"T1\"></div>",
             "<div id=\"R2\"><p></p><div style=\"text-indent: 24px;\">"
             "本报告根据公司2003年年报编制。</div></div>",
             "<div id=\"A3o\"><p></p><div style=\"text-indent: 24px;\">业务分部说明</div></div>",
             "<div id=\"A3p\"></div></body>"}));
  // The first and last positions are equal, so the rendered text appears exactly once.
  EXPECT_EQ(html.find("本报告根据公司2003年年报编制。"), html.rfind("本报告根据公司2003年年报编制。"));
}

TEST_F(FreeTextTest, TextIsKeptExactly) {
  // Leading spaces, an ampersand, tags, CRLF and full-width punctuation all come back unchanged
  // after saving.
  const std::string text = "  第一行 & <b>粗体</b>\r\n第二行，全角标点。";
  EXPECT_TRUE(session_.business().BrowsPs("R2", text));
  session_.Save();
  EXPECT_EQ(session_.SavedSection("R2"),
            std::vector<SectionElement>{TextElement("ONEOFREPORT", text)});
}

TEST_F(FreeTextTest, BlankTextIsKept) {
  // Text that is only spaces is neither trimmed nor dropped.
  EXPECT_TRUE(session_.business().BrowsPs("R2", "   "));
  session_.Save();
  EXPECT_EQ(session_.SavedSection("R2"),
            std::vector<SectionElement>{TextElement("ONEOFREPORT", "   ")});
}

TEST_F(FreeTextTest, EmptyTextAppendsAnEmptyIntroduction) {
  // Even an empty string appends an ONEOFREPORT element.
  EXPECT_TRUE(session_.business().BrowsPs("R2", ""));
  session_.Save();
  EXPECT_EQ(session_.SavedSection("R2"), std::vector<SectionElement>{TextElement("ONEOFREPORT", "")});
}

TEST_F(FreeTextTest, SecondCallAppendsASecondIntroduction) {
  EXPECT_TRUE(session_.business().BrowsPs("R2", "甲"));
  // A second call appends, even with the id in lower case; it never replaces the first text.
  EXPECT_TRUE(session_.business().BrowsPs("r2", "乙"));
  session_.Save();
  EXPECT_EQ(session_.SavedSection("R2"),
            (std::vector<SectionElement>{TextElement("ONEOFREPORT", "甲"),
                                         TextElement("ONEOFREPORT", "乙")}));
}

TEST_F(FreeTextTest, MissingSectionWritesNothingAndSucceeds) {
  // An unknown section id is not a failure: the call returns true and writes nothing.
  EXPECT_TRUE(session_.business().BrowsPs("R9", "无处可写"));
  // A section id holding an apostrophe is compared as text, never as a query.
  EXPECT_TRUE(session_.business().BrowsPs("R2' or '1'='1", "无处可写"));
  // The same ids on the presentation side also succeed and leave every division empty.
  session_.UseStyleBuilder();
  EXPECT_TRUE(session_.business().BrowsPstoXsl("R9"));
  EXPECT_TRUE(session_.business().BrowsPstoXsl("R2' or '1'='1"));
  session_.Save();
  for (const std::string id : {"T1", "R2", "A3O", "A3P"}) {
    EXPECT_TRUE(session_.SavedSection(id).empty()) << id;
  }
  EXPECT_EQ(session_.SavedDivision("R2"), "");
}

TEST_F(FreeTextTest, WritersOnTheWrongDocumentWriteNothingAndFail) {
  // The presentation handed the data document, the analysis the stylesheet.
  EXPECT_FALSE(session_.business().BrowsPstoXsl("R2"));
  session_.UseStyleBuilder();
  // After the switch, the text writer finds the stylesheet and also fails.
  EXPECT_FALSE(session_.business().BrowsPs("R2", "写错了文档"));
  session_.Save();
  EXPECT_TRUE(session_.SavedSection("R2").empty());
  EXPECT_EQ(session_.SavedDivision("R2"), "");
}

TEST_F(FreeTextTest, EmptiedBuilderIsReplacedByAnUnloadedOne) {
  CReportBusiness& business = session_.business();
  // Emptying the builder does not leave the writers without one. Each falls back to a newly
  // created builder, which holds no document.
  business.setObjCxml(nullptr);
  EXPECT_FALSE(business.BrowsPs("R2", "写进新的空构建器"));
  EXPECT_FALSE(business.BrowsPstoXsl("R2"));
  std::shared_ptr<CXml> created = business.lobjCxml();
  ASSERT_NE(created, nullptr);
  EXPECT_NE(created, session_.data_builder());
  // The new builder is not loaded, so even a direct write through it fails.
  EXPECT_FALSE(created->StrToXml("REPORTCONTENT", "R2", "ONEOFREPORT", "x"));  // not loaded
  session_.Save();
  EXPECT_TRUE(session_.SavedSection("R2").empty());
}

// With no builder ever handed over, both writers return false.
TEST(ReportBusinessTest, FreeTextBeforeAnyBuilderWasHandedOver) {
  CReportBusiness business;
  EXPECT_FALSE(business.BrowsPs("R2", "无处可写"));
  EXPECT_FALSE(business.BrowsPstoXsl("R2"));
}

// The first read creates a builder, and later reads return that same one.
TEST(ReportBusinessTest, ReadingTheBuilderPropertyCreatesOneBuilderOnce) {
  CReportBusiness business;
  std::shared_ptr<CXml> first = business.lobjCxml();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(business.lobjCxml(), first);
  // SaveXml fails because the new builder never loaded a document.
  EXPECT_FALSE(first->SaveXml());  // a new builder holds no document
}

TEST(ReportBusinessTest, BuilderPropertyAndSetterReplaceTheBuilder) {
  CReportBusiness business;
  auto a = std::make_shared<CXml>();
  auto b = std::make_shared<CXml>();
  business.lobjCxml(a);
  EXPECT_EQ(business.lobjCxml(), a);
  business.setObjCxml(b);
  EXPECT_EQ(business.lobjCxml(), b);
  // A count of 1 means the business object no longer holds a.
  EXPECT_EQ(a.use_count(), 1);  // the builder held before is released
  // Setting null through the property also leads the next read to create a fresh builder.
  business.lobjCxml(nullptr);
  std::shared_ptr<CXml> created = business.lobjCxml();
  EXPECT_NE(created, nullptr);
  EXPECT_NE(created, b);
}

TEST(ReportBusinessTest, SelfDefinedStandardSetterReleasesTheOldRecordset) {
  CReportBusiness business;
  auto first = std::make_shared<Recordset>();
  business.RstRecordclassForSelfStand(first);
  // The count of 2 shows that the business object keeps one reference while the recordset is set.
  EXPECT_EQ(first.use_count(), 2);
  business.RstRecordclassForSelfStand(nullptr);
  // Setting null drops that reference.
  EXPECT_EQ(first.use_count(), 1);
}

TEST(ReportSessionTest, DisplayOrderHoldsKindHeadingAndTitleFromEntryOne) {
  Array<std::string> order = test_support::MakeDisplayOrder(kLayout);
  // The first index picks the field (1 kind, 3 heading, 4 title) and the second picks the entry.
  // Entries run from 1 to 3, and field 2 and entry 0 stay empty.
  ASSERT_EQ(order.Dimensions(), 2);
  EXPECT_EQ(order.UBound(1), 4);
  EXPECT_EQ(order.UBound(2), 3);
  EXPECT_EQ(order(1, 1), "T");
  EXPECT_EQ(order(3, 2), "盈利能力分析");
  EXPECT_EQ(order(4, 3), "业务分部报告的分析");
  EXPECT_EQ(order(1, 0), "");
  EXPECT_EQ(order(2, 1), "");
}

TEST(DbAccessControlTest, IsCreatableAndHasNoMembers) {
  // cDbAccessControl must stay an empty type that can be default-constructed.
  static_assert(std::is_empty_v<cDbAccessControl>);
  static_assert(std::is_default_constructible_v<cDbAccessControl>);
  [[maybe_unused]] cDbAccessControl control;
}

}  // namespace
}  // namespace qvr
