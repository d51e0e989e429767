/*
 * Checks the two skeleton writers against a display order. AnalyseOrgFormatOrderToXsl appends
 * numbered headings, subheadings and id'd divisions to the end of a stylesheet's body.
 * AnalyseOrgBlankDataToXml fills the data document's header with the target and the clock's time,
 * then appends one REPORTCONTENT section per entry, or one per part for certain "A" titles. The
 * fixture loads both fixture documents and records their saved markup before any write, so each
 * test states only the pieces it expects inserted into that baseline. Further tests cover the
 * header labels written by AnalyseOrgBlankDataToXmlNew, partial writes kept after a failure, and
 * refusals with a logged reason for display orders or documents of another shape.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/array.h"
#include "qvr/clock.h"
#include "qvr/cxml.h"
#include "support/captured_diagnostics.h"
#include "support/fixed_clock.h"
#include "support/loaded_builder.h"
#include "support/report_session.h"

namespace qvr {
namespace {

using test_support::CapturedDiagnostics;
using test_support::DisplayEntry;
using test_support::FixedClock;
using test_support::FixtureFile;
using test_support::LoadedBuilder;
using test_support::MakeDisplayOrder;

// The markup the skeleton writers append, piece by piece.
std::string Heading(const std::string& text) {
  // The text arrives already numbered, for example "1.H1": a running heading count, a dot and the
  // entry's heading.
  return "<div style=\"text-align:left; color:red; font-family:宋体; font-size:14px;\"><p>" +
         text + "</p></div>";
}
std::string Subheading(const std::string& title) {
  // The ◆ mark is part of the subheading; the tests expect it for kinds R, G and A, never for T.
  return "<div style=\"text-align:left;text-indent: 24px; color:red; font-family:宋体; "
         "font-size:14px;\"><p>◆" + title + "</p></div>";
}
// Ids are the kind letter followed by the entry's position in the order, for example "R2" for the
// second entry.
std::string Division(const std::string& id) { return "<div id=\"" + id + "\"/>"; }
std::string Section(const std::string& id) { return "<REPORTCONTENT name=\"" + id + "\"/>"; }

// `markup` with `added` inserted before the first `before`.
std::string Inserted(std::string markup, const std::string& before, const std::string& added) {
  // Inserts at the first occurrence, so with "</body>" the addition lands at the end of the body.
  return markup.insert(markup.find(before), added);
}

// The two fixture documents, and what they save as before any write.
class CxmlSkeletonTest : public ::testing::Test {
 protected:
  // Lays out both documents and returns whether both writers succeeded.
  bool LayOut(const Array<std::string>& order) {
    // Both writers are called before combining the results, so a failing stylesheet write never
    // skips the data write, as a short-circuiting && would.
    const bool style_written = style_.builder().AnalyseOrgFormatOrderToXsl(order);
    // The second argument is the analysis target, which ends up inside ANALYSETARGET (see
    // target_and_time_).
    const bool data_written = data_.builder().AnalyseOrgBlankDataToXml(order, "目标");
    return style_written && data_written;
  }
  // The saved stylesheet is the untouched one plus `body` at the end of its body.
  void ExpectStylesheetBody(const std::string& body) {
    EXPECT_EQ(style_.SavedMarkup(), Inserted(style_before_, "</body>", body));
  }
  // The saved data document is the untouched one plus `header` at the end of
  // the header block and `sections` at the end of the root.
  void ExpectDataDocument(const std::string& header, const std::string& sections) {
    EXPECT_EQ(data_.SavedMarkup(),
              Inserted(Inserted(data_before_, "</REPORTHEAD>", header), "</ANALYSEREPORT>",
                       sections));
  }

  // Members initialise in declaration order, so the clock is set before the builders exist, and
  // each *_before_ snapshot is taken after its builder loads. Its time appears in GENERALTIME as
  // year-month-day hours:minutes:seconds.
  FixedClock clock_{DateTime{2024, 3, 5, 9, 7, 2}};
  LoadedBuilder style_{FixtureFile{"report_style.xsl"}};
  LoadedBuilder data_{FixtureFile{"report_data.xml"}};
  const std::string style_before_ = style_.SavedMarkup();
  const std::string data_before_ = data_.SavedMarkup();
  const std::string target_and_time_ =
      "<ANALYSETARGET>目标</ANALYSETARGET><GENERALTIME>2024-03-05 09:07:02</GENERALTIME>";
};

// Entry positions run from 1. A heading is written only when the heading text changes: the third
// entry repeats H2, so it gets no heading.
TEST_F(CxmlSkeletonTest, LaysOutHeadingsSubheadingsDivisionsAndSections) {
  EXPECT_TRUE(LayOut(MakeDisplayOrder({{"T", "H1", "标题1"},
                                       {"R", "H2", "标题2"},
                                       {"R", "H2", "标题3"},
                                       {"G", "H3", "标题4"},
                                       {"A", "H4", "业务分部报告的分析"}})));
  // The "A" title splits into two parts. The stylesheet ids end in lower-case letters (A5o, A5p),
  // while the data document ids below are upper-cased (A5O, A5P).
  ExpectStylesheetBody(Heading("1.H1") + Division("T1") +                                //
                       Heading("2.H2") + Subheading("标题2") + Division("R2") +           //
                       Subheading("标题3") + Division("R3") +                             //
                       Heading("3.H3") + Subheading("标题4") + Division("G4") +           //
                       Heading("4.H4") + Subheading("业务分部报告的分析") + Division("A5o") +
                       Division("A5p"));
  ExpectDataDocument(target_and_time_, Section("T1") + Section("R2") + Section("R3") +
                                           Section("G4") + Section("A5O") + Section("A5P"));
}

// The last heading is remembered separately for each kind. R at entry 4 repeats R's own last
// heading H, so it gets none. A at entry 5 gets a new "4.H" even though the previous entry's
// heading was also H.
TEST_F(CxmlSkeletonTest, HeadingTextsAreTrackedPerKind) {
  EXPECT_TRUE(LayOut(MakeDisplayOrder({{"R", "H", "r1"},
                                       {"G", "K", "g2"},
                                       {"T", "H", "t3"},
                                       {"R", "H", "r4"},
                                       {"A", "H", "a5"},
                                       {"A", "H", "a6"}})));
  ExpectStylesheetBody(Heading("1.H") + Subheading("r1") + Division("R1") +  //
                       Heading("2.K") + Subheading("g2") + Division("G2") +  //
                       Heading("3.H") + Division("T3") +                     //
                       Subheading("r4") + Division("R4") +                   //
                       Heading("4.H") + Subheading("a5") + Division("A5") +  //
                       Subheading("a6") + Division("A6"));
}

// Kinds are matched exactly: a lower-case "t", "R " with a trailing blank and an empty kind all
// fail to match, yet they still use up positions. The R entry therefore gets id R4 but heading
// number 1.
TEST_F(CxmlSkeletonTest, EntriesOfAnotherKindGetNothing) {
  EXPECT_TRUE(LayOut(MakeDisplayOrder(
      {{"t", "小写", "x"}, {"R ", "带空格", "x"}, {"", "空", "x"}, {"R", "H", "r4"}})));
  ExpectStylesheetBody(Heading("1.H") + Subheading("r4") + Division("R4"));
  ExpectDataDocument(target_and_time_, Section("R4"));
}

TEST_F(CxmlSkeletonTest, MultiPartTitlesGiveOneSectionPerPart) {
  struct Case {
    std::string title;
    std::vector<std::string> parts;  // data document ids
  };
  // Each listed title maps to a fixed run of letter suffixes. The same title with a trailing blank
  // matches none of them, so it falls back to the plain id A1.
  const std::vector<Case> cases = {
      {"异常财务情况分析", {"A1A", "A1B", "A1C", "A1D", "A1E", "A1F"}},
      {"集团销售和利润分布情况的分析", {"A1G", "A1H", "A1I", "A1J"}},
      {"集团财务比率和增长率分布情况的分析", {"A1K", "A1L", "A1M", "A1N"}},
      {"业务分部报告的分析", {"A1O", "A1P"}},
      {"地区分部报告的分析", {"A1Q", "A1R"}},
      {"异常财务情况分析 ", {"A1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A fresh document for each case keeps sections from accumulating. The find below also proves
    // nothing else sits between the header block and the root's end.
    LoadedBuilder data{FixtureFile{"report_data.xml"}};
    EXPECT_TRUE(data.builder().AnalyseOrgBlankDataToXml(MakeDisplayOrder({{"A", "H", c.title}}),
                                                        ""));
    std::string sections;
    for (const std::string& id : c.parts) sections += Section(id);
    EXPECT_NE(data.SavedMarkup().find("</REPORTHEAD>" + sections + "</ANALYSEREPORT>"),
              std::string::npos);
  }
}

// Even with no entries, the header still receives the target and time.
TEST_F(CxmlSkeletonTest, EmptyDisplayOrderWritesNoSection) {
  EXPECT_TRUE(LayOut(MakeDisplayOrder({})));
  ExpectStylesheetBody("");
  ExpectDataDocument(target_and_time_, "");
}

// The header block is found by position, not by name: here it is HEAD, placed after a comment.
// Every field is written as a label plus the trimmed argument text, replacing any old text. Both
// ANALYSEPERIOD elements are filled. AnalyseTemplateID, whose name differs only in case, is left
// untouched. Unlike the other writer, this one writes no target or time.
TEST_F(CxmlSkeletonTest, HeaderFieldsAreFilledWithLabelAndTrimmedText) {
  for (bool period : {true, false}) {
    SCOPED_TRACE(period);
    LoadedBuilder data(
        "<ANALYSEREPORT><!--the header block comes first--><HEAD>"
        "<ANALYSECOMPANY>旧</ANALYSECOMPANY><ANALYSEPERIOD/><COMPAREOBJECT/>"
        "<AnalyseTemplateID>大小写不同</AnalyseTemplateID><COMPARESTANDARD/>"
        "<ANALYSEPERIOD/></HEAD></ANALYSEREPORT>");
    EXPECT_TRUE(data.builder().AnalyseOrgBlankDataToXmlNew(
        MakeDisplayOrder({{"T", "H", "t"}}), period, " 示例公司 ", "2023年", "  2022年",
        "行业标准 ", "模板一"));
    // The period flag picks the label placed before the compared value in COMPAREOBJECT.
    const std::string compared = period ? "对比期间：2022年" : "对比公司：2022年";
    EXPECT_EQ(data.SavedMarkup(),
              "<ANALYSEREPORT><!--the header block comes first--><HEAD>"
              "<ANALYSECOMPANY>分析公司：示例公司</ANALYSECOMPANY>"
              "<ANALYSEPERIOD>分析期间：2023年</ANALYSEPERIOD>"
              "<COMPAREOBJECT>" + compared + "</COMPAREOBJECT>"
              "<AnalyseTemplateID>大小写不同</AnalyseTemplateID>"
              "<COMPARESTANDARD>比较标准：行业标准</COMPARESTANDARD>"
              "<ANALYSEPERIOD>分析期间：2023年</ANALYSEPERIOD></HEAD>"
              "<REPORTCONTENT name=\"T1\"/></ANALYSEREPORT>");
  }
}

// Rows 0 to 3 and entries 0 to 3, so there is no title row 4. T needs no title, so it completes. R
// writes its heading "2.H2" and then fails when it needs its title.
TEST_F(CxmlSkeletonTest, FailuresKeepWhatWasWrittenBefore) {
  // Rows 0 to 3 only: the "R" entry fails once it needs its title.
  Array<std::string> short_order(0, 3, 0, 3);
  short_order(1, 1) = "T";
  short_order(3, 1) = "H1";
  short_order(1, 2) = "R";
  short_order(3, 2) = "H2";
  short_order(1, 3) = "A";
  EXPECT_FALSE(style_.builder().AnalyseOrgFormatOrderToXsl(short_order));
  ExpectStylesheetBody(Heading("1.H1") + Division("T1") + Heading("2.H2"));
  // The data document reads titles only for "A".
  EXPECT_FALSE(data_.builder().AnalyseOrgBlankDataToXml(short_order, "目标"));
  // The data writer fills the header and writes T1 and R2 before the A entry fails reading its
  // title.
  ExpectDataDocument(target_and_time_, Section("T1") + Section("R2"));
}

// A display order of another shape fails with a reason that names the
// argument and the shape it needs, in each of the three layout writers.
TEST_F(CxmlSkeletonTest, DisplayOrderOfAnotherShapeSaysTheShapeItNeeds) {
  const std::string needs =
      "aDispOrder must be a two-dimensional array holding rows 1 to 4 (kind, heading, title) "
      "and entries 1 to n; it has ";
  // This array lacks the heading and title rows. Array(0, 4) below is one-dimensional, and Array()
  // has no dimensions.
  Array<std::string> short_order(0, 2, 0, 1);
  short_order(1, 1) = "A";
  const struct {
    Array<std::string> order;
    std::string bounds;
  } orders[] = {{Array<std::string>(0, 4), "(0 To 4)"},
                {Array<std::string>(), "no dimensions"},
                {short_order, "(0 To 2, 0 To 1)"}};
  for (const auto& [order, bounds] : orders) {
    SCOPED_TRACE(bounds);
    CapturedDiagnostics diagnostics;
    EXPECT_FALSE(style_.builder().AnalyseOrgFormatOrderToXsl(order));
    EXPECT_FALSE(data_.builder().AnalyseOrgBlankDataToXmlNew(order, false, "", "", "", "", ""));
    EXPECT_FALSE(data_.builder().AnalyseOrgBlankDataToXml(order, ""));
    const std::string reason = needs + bounds + " (subscript out of range)";
    // Each writer logs exactly one message, prefixed with its own name; the bounds text describes
    // the array as given.
    EXPECT_EQ(diagnostics.messages(),
              (std::vector<std::string>{"AnalyseOrgFormatOrderToXsl: " + reason,
                                        "AnalyseOrgBlankDataToXmlNew: " + reason,
                                        "AnalyseOrgBlankDataToXml: " + reason}));
  }
  // None of the refused calls touched the stylesheet.
  ExpectStylesheetBody("");
}

TEST_F(CxmlSkeletonTest, DocumentsOfAnotherShape) {
  const Array<std::string> order = MakeDisplayOrder({{"T", "H", "t"}});
  struct Case {
    const char* label;
    std::string xml;
    // The flag selects which writer the case runs.
    bool stylesheet;       // AnalyseOrgFormatOrderToXsl, else AnalyseOrgBlankDataToXml
    bool written;          // the result
    std::string expected;  // the saved markup
  };
  const std::string kXsl = "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"";
  // Without a body the stylesheet is refused and saved unchanged. Comments on the path to the body
  // are skipped, and a self-closing body receives the content. A data document whose root holds
  // only a comment has no header block, so it is refused before anything is written.
  const std::vector<Case> cases = {
      {"no body", "<xsl:stylesheet " + kXsl + "><xsl:template><html><head/></html></xsl:template>"
                  "</xsl:stylesheet>",
       true, false,
       "<xsl:stylesheet " + kXsl + "><xsl:template><html><head/></html></xsl:template>"
       "</xsl:stylesheet>"},
      {"comments on the way to the body",
       "<xsl:stylesheet " + kXsl + "><!--a--><xsl:template><!--b--><html><!--c--><head/>"
       "<body/></html></xsl:template></xsl:stylesheet>",
       true, true,
       "<xsl:stylesheet " + kXsl + "><!--a--><xsl:template><!--b--><html><!--c--><head/>"
       "<body>" + Heading("1.H") + Division("T1") + "</body></html></xsl:template>"
       "</xsl:stylesheet>"},
      {"no header block", "<ANALYSEREPORT><!--only a comment--></ANALYSEREPORT>", false, false,
       "<ANALYSEREPORT><!--only a comment--></ANALYSEREPORT>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder document(c.xml);
    EXPECT_EQ(c.stylesheet ? document.builder().AnalyseOrgFormatOrderToXsl(order)
                           : document.builder().AnalyseOrgBlankDataToXml(order, "目标"),
              c.written);
    EXPECT_EQ(document.SavedMarkup(), c.expected);
  }
}

}  // namespace
}  // namespace qvr
