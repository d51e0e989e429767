/*
 * Checks what the builder's two content writers put into a loaded data document, and what they
 * leave behind when they refuse: StrToXml writes one text element, and TableToXmlNew writes one
 * element per row. Each case loads a small document through LoadedBuilder, calls a writer on
 * data.builder(), and compares SavedMarkup with markup built by WithAppended or OneSectionWith.
 * The cases cover how the parent is found by tag and id, which names are upper-cased, how row 1
 * fixes the columns, and how a failure keeps what was written before it. A builder that was never
 * loaded writes nothing, and texts and names past the loader's limits are refused.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/cxml.h"
#include "qvr/variant.h"
#include "support/loaded_builder.h"

namespace qvr {
namespace {

using test_support::LoadedBuilder;

// A data document as a host may hand it over: a comment before the header
// block, an attribute-less element before the sections, sections named with
// odd case and blanks. Every lookup case starts from it.
const std::string kSections =
    "<ANALYSEREPORT><!--header follows--><REPORTHEAD/><REPORTCONTENT/>"
    "<REPORTCONTENT name=\"A5C\"/><REPORTCONTENT name=\" R2 \"/>"
    "<REPORTCONTENT name=\"R3\"/><REPORTCONTENT name=\"r3\"/>"
    "<ReportContent name=\"G4\"/><OTHER name=\"R3\"/></ANALYSEREPORT>";

// kSections with `written` appended to the element written as `receiver`
// (first occurrence), to the root for "root", or unchanged for "".
std::string WithAppended(const std::string& receiver, const std::string& written) {
  std::string expected = kSections;
  if (receiver.empty()) return expected;
  if (receiver == "root") return expected.insert(expected.rfind("</ANALYSEREPORT>"), written);
  // Example: for the receiver <REPORTCONTENT name="A5C"/>, the tag is the text after < up to the
  // first blank, REPORTCONTENT. opened swaps the final "/>" for ">", and the first occurrence
  // becomes the opened tag, then written, then </REPORTCONTENT>. A receiver must therefore be
  // self-closing, have a blank after its name and appear in kSections exactly as given. The
  // closing tag keeps the receiver's case, as with ReportContent.
  const std::string tag = receiver.substr(1, receiver.find(' ') - 1);
  const std::string opened = receiver.substr(0, receiver.size() - 2) + ">";
  return expected.replace(expected.find(receiver), receiver.size(),
                          opened + written + "</" + tag + ">");
}

// A one-section document and the markup it saves with `content` in the section.
const std::string kOneSection = "<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"R3\"/></ANALYSEREPORT>";
std::string OneSectionWith(const std::string& content) {
  // Empty content leaves the section self-closing, as it was loaded.
  if (content.empty()) return kOneSection;
  return "<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"R3\">" + content +
         "</REPORTCONTENT></ANALYSEREPORT>";
}

// Rows 1..n of a row array (element 0 left empty, as hosts leave it).
Array<Collection> Rows(const std::vector<Collection>& rows) {
  // Bounds 0 To n: two rows give three elements, with the rows at 1 and 2 and a default Collection
  // at 0.
  Array<Collection> array(0, static_cast<int>(rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) array(static_cast<int>(i) + 1) = rows[i];
  return array;
}

TEST(CxmlContentTest, ParentLookup) {
  const std::string text = "<THIRDOFREPORT>叙述</THIRDOFREPORT>";
  // The row the table cases expect: tabID t1 becomes T1 and the row name is upper-cased, while the
  // cell name keeps its case.
  const std::string row = "<SECONDOFREPORT tabID=\"T1\"><指标名称>甲</指标名称></SECONDOFREPORT>";
  struct Case {
    const char* label;
    bool table;  // TableToXmlNew, else StrToXml
    std::string tag;
    std::string id;
    std::string receiver;  // as WithAppended takes it
  };
  // Lookup rules the cases show: tag and id are trimmed and compared without regard to case, and
  // only the text writer trims the name attribute. The first of two matching ids wins (R3 before
  // r3), any tag can be the parent, and only the text writer finds the root by its tag.
  const std::vector<Case> cases = {
      {"id in another case", false, "REPORTCONTENT", "a5c", "<REPORTCONTENT name=\"A5C\"/>"},
      {"tag and id trimmed", true, " reportContent ", " a5c ", "<REPORTCONTENT name=\"A5C\"/>"},
      {"text writer trims the attribute", false, "REPORTCONTENT", "R2",
       "<REPORTCONTENT name=\" R2 \"/>"},
      {"table writer does not", true, "REPORTCONTENT", "R2", ""},
      {"first of two equal ids", true, "REPORTCONTENT", "r3", "<REPORTCONTENT name=\"R3\"/>"},
      {"tag compared upper-cased", false, "REPORTCONTENT", "G4", "<ReportContent name=\"G4\"/>"},
      {"any tag", false, "other", "R3", "<OTHER name=\"R3\"/>"},
      {"no match", false, "REPORTCONTENT", "R9", ""},
      {"no match for the table writer", true, "REPORTCONTENT", "R9", ""},
      {"text writer: root by its tag", false, " AnalyseReport ", "R3", "root"},
      {"text writer: not by the id", false, "REPORTCONTENT", "ANALYSEREPORT", ""},
      {"table writer: not by the tag", true, "analysereport", "R3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder data(kSections);
    // Every case expects success, even those that find no parent and change nothing.
    const bool written =
        c.table ? data.builder().TableToXmlNew(c.tag, c.id, "SECONDOFREPORT", "t1",
                                               Collection{"指标名称"}, Rows({{"甲"}}))
                : data.builder().StrToXml(c.tag, c.id, "ThirdOfReport", "叙述");
    EXPECT_TRUE(written);
    EXPECT_EQ(data.SavedMarkup(), WithAppended(c.receiver, c.table ? row : text));
  }
}

TEST(CxmlContentTest, NamesAreUpperCasedExceptCellNamesInASection) {
  LoadedBuilder data(kOneSection);
  // "lower" is the key that shows case: it stays <lower> inside the section and becomes <LOWER>
  // under the root.
  const Collection keys{"指标名称", "值1", "lower"};
  // An empty Variant becomes an empty element, <lower/>, and the numbers keep their plain form,
  // 1234.5 and 7.
  const Array<Collection> rows = Rows({{"营业收入", 1234.5, Variant()}, {"净利润", 7, "-"}});
  EXPECT_TRUE(data.builder().StrToXml("REPORTCONTENT", "R3", "thirdOFREPORT", " 叙述"));
  EXPECT_TRUE(data.builder().TableToXmlNew("REPORTCONTENT", "R3", "secondOfReport", "r31", keys,
                                           rows));
  // Under the root, whatever the tag, the cell names are upper-cased too.
  EXPECT_TRUE(data.builder().TableToXmlNew("anything", "AnalyseReport", "row", "x1", keys,
                                           Rows({{"甲", 0.25, true}})));
  // Element names and tabIDs come out upper-cased (thirdOFREPORT, secondOfReport, r31, row, x1).
  // The text keeps its leading blank, the root's row follows the section, and the boolean cell
  // reads True.
  EXPECT_EQ(data.SavedMarkup(),
            "<ANALYSEREPORT><HEAD/><REPORTCONTENT name=\"R3\">"
            "<THIRDOFREPORT> 叙述</THIRDOFREPORT>"
            "<SECONDOFREPORT tabID=\"R31\"><指标名称>营业收入</指标名称><值1>1234.5</值1><lower/>"
            "</SECONDOFREPORT>"
            "<SECONDOFREPORT tabID=\"R31\"><指标名称>净利润</指标名称><值1>7</值1><lower>-</lower>"
            "</SECONDOFREPORT></REPORTCONTENT>"
            "<ROW tabID=\"X1\"><指标名称>甲</指标名称><值1>0.25</值1><LOWER>True</LOWER></ROW>"
            "</ANALYSEREPORT>");
}

TEST(CxmlContentTest, RowOneDecidesTheColumnsAndElementZeroIsIgnored) {
  struct Case {
    const char* label;
    Array<Collection> rows;
    std::string content;
  };
  Array<Collection> with_element_zero = Rows({{"甲", "1"}});
  with_element_zero(0) = Collection{"零", "0"};
  // With keys a and b, row 1 fixes the columns: its two items give cells a and b. Extra items of
  // later rows are dropped, and an empty row 1 leaves every row without cells.
  const std::vector<Case> cases = {
      {"element 0 ignored", with_element_zero,
       "<SECONDOFREPORT tabID=\"R31\"><a>甲</a><b>1</b></SECONDOFREPORT>"},
      {"extra items of row 2 not written", Rows({{"甲"}, {"乙", "extra"}}),
       "<SECONDOFREPORT tabID=\"R31\"><a>甲</a></SECONDOFREPORT>"
       "<SECONDOFREPORT tabID=\"R31\"><a>乙</a></SECONDOFREPORT>"},
      {"empty row 1: rows without cells", Rows({{}, {"乙"}}),
       "<SECONDOFREPORT tabID=\"R31\"/><SECONDOFREPORT tabID=\"R31\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder data(kOneSection);
    EXPECT_TRUE(data.builder().TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31",
                                             Collection{"a", "b"}, c.rows));
    EXPECT_EQ(data.SavedMarkup(), OneSectionWith(c.content));
  }
}

TEST(CxmlContentTest, FailuresKeepWhatWasWrittenBefore) {
  const Collection keys{"a", "b"};
  const Array<Collection> two_rows = Rows({{"甲", "1"}, {"乙", "2"}});
  // Bounds 2 To 3 with only element 2 set, so there is no element 1 to fix the columns.
  Array<Collection> without_element_one(2, 3);
  without_element_one(2) = Collection{"甲", "1"};
  struct Case {
    const char* label;
    std::function<bool(CXml&)> write;
    std::string content;  // the section afterwards
  };
  // Each content is what stays: the writer stops at the first bad key or cell and keeps the rows
  // and cells already written. A bad element or row name, or a row array without element 1 or with
  // two dimensions, leaves nothing.
  const std::vector<Case> cases = {
      {"empty element name",
       [&](CXml& x) { return x.StrToXml("REPORTCONTENT", "R3", "", "叙述"); }, ""},
      {"element name with a blank",
       [&](CXml& x) { return x.StrToXml("REPORTCONTENT", "R3", "THIRD OF", "叙述"); }, ""},
      {"text with a control character",
       [&](CXml& x) { return x.StrToXml("REPORTCONTENT", "R3", "THIRDOFREPORT", "\x01"); }, ""},
      {"row name with a blank",
       [&](CXml& x) { return x.TableToXmlNew("REPORTCONTENT", "R3", "SECOND OF", "R31", keys, two_rows); },
       ""},
      {"column key with a blank",
       [&](CXml& x) {
         return x.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31",
                                Collection{"a", "值 1"}, two_rows);
       },
       "<SECONDOFREPORT tabID=\"R31\"><a>甲</a></SECONDOFREPORT>"},
      {"column key starting with a digit",
       [&](CXml& x) {
         // The row element goes in before its first key is refused, so one empty row stays.
         return x.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31",
                                Collection{"1a", "b"}, two_rows);
       },
       "<SECONDOFREPORT tabID=\"R31\"/>"},
      {"Null cell in row 2",
       [&](CXml& x) {
         // Row 1 is written whole; row 2 stops after cell a because b is Null.
         return x.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31", keys,
                                Rows({{"甲", "1"}, {"乙", Variant::Null()}}));
       },
       "<SECONDOFREPORT tabID=\"R31\"><a>甲</a><b>1</b></SECONDOFREPORT>"
       "<SECONDOFREPORT tabID=\"R31\"><a>乙</a></SECONDOFREPORT>"},
      {"short row 2",
       [&](CXml& x) {
         return x.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31", keys,
                                Rows({{"甲", "1"}, {"乙"}}));
       },
       "<SECONDOFREPORT tabID=\"R31\"><a>甲</a><b>1</b></SECONDOFREPORT>"
       "<SECONDOFREPORT tabID=\"R31\"><a>乙</a></SECONDOFREPORT>"},
      {"fewer keys than cells",
       [&](CXml& x) {
         // Row 1 has two cells but there is only one key, so the failure comes after cell a of row
         // 1 and row 2 never starts.
         return x.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31", Collection{"a"},
                                two_rows);
       },
       "<SECONDOFREPORT tabID=\"R31\"><a>甲</a></SECONDOFREPORT>"},
      {"Null key",
       [&](CXml& x) {
         return x.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31",
                                Collection{Variant::Null(), "b"}, two_rows);
       },
       "<SECONDOFREPORT tabID=\"R31\"/>"},
      {"no element 1",
       [&](CXml& x) {
         return x.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31", keys,
                                without_element_one);
       },
       ""},
      {"no element 1 under the root",
       [&](CXml& x) {
         // Bounds 0 To 0 hold only element 0; having the root as parent does not change the
         // refusal.
         return x.TableToXmlNew("REPORTCONTENT", "ANALYSEREPORT", "SECONDOFREPORT", "R31", keys,
                                Array<Collection>(0, 0));
       },
       ""},
      {"two-dimensional row array",
       [&](CXml& x) {
         return x.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31", keys,
                                Array<Collection>(0, 2, 0, 2));
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LoadedBuilder data(kOneSection);
    EXPECT_FALSE(c.write(data.builder()));
    EXPECT_EQ(data.SavedMarkup(), OneSectionWith(c.content));
  }
}

TEST(CxmlContentTest, NothingIsWrittenWhileNotLoaded) {
  // No LoadXml call, so the builder holds no document and both writers return false.
  CXml builder;
  EXPECT_FALSE(builder.StrToXml("ANALYSEREPORT", "", "ONEOFREPORT", "引言"));
  EXPECT_FALSE(builder.TableToXmlNew("REPORTCONTENT", "ANALYSEREPORT", "SECONDOFREPORT", "R31",
                                     Collection{"a"}, Rows({{"甲"}})));
}

// A writer refuses what the loader would refuse: a text over 10,000,000
// bytes and a name over 50,000 bytes (column keys are names). What it
// accepts at the limits saves and loads again.
TEST(CxmlContentTest, TextsAndNamesTheLoaderWouldRefuseAreRefused) {
  // The exact limits; one extra byte on either goes past them.
  const std::string longest_text(10'000'000, 'x');
  const std::string longest_name(50'000, 'k');
  LoadedBuilder data(kOneSection);
  CXml& builder = data.builder();
  EXPECT_FALSE(builder.StrToXml("REPORTCONTENT", "R3", "ONEOFREPORT", longest_text + "x"));
  // The row went in before its cell was refused, as after any failure.
  EXPECT_FALSE(builder.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31",
                                     Collection{longest_name + "k"}, Rows({{"甲"}})));
  // The refused row stays as an empty element, while the refused text leaves nothing.
  const std::string empty_row = "<SECONDOFREPORT tabID=\"R31\"/>";
  EXPECT_EQ(data.SavedMarkup(), OneSectionWith(empty_row));

  // At exactly the limits both writers succeed, and their elements follow the empty row.
  ASSERT_TRUE(builder.StrToXml("REPORTCONTENT", "R3", "ONEOFREPORT", longest_text));
  ASSERT_TRUE(builder.TableToXmlNew("REPORTCONTENT", "R3", "SECONDOFREPORT", "R31",
                                    Collection{longest_name}, Rows({{"甲"}})));
  EXPECT_EQ(data.SavedMarkup(),
            OneSectionWith(empty_row + "<ONEOFREPORT>" + longest_text +
                           "</ONEOFREPORT><SECONDOFREPORT tabID=\"R31\"><" + longest_name +
                           ">甲</" + longest_name + "></SECONDOFREPORT>"));
  // A fresh builder must load the file at data.path(), so output at the limits does not block a
  // later load.
  CXml reloaded;
  EXPECT_TRUE(reloaded.LoadXml(data.path()));
}

// A company name the document cannot carry fails the header; the document
// still saves.
TEST(CxmlContentTest, RefusedHeaderTextLeavesADocumentThatSaves) {
  LoadedBuilder data("<ANALYSEREPORT><HEAD><ANALYSECOMPANY/></HEAD></ANALYSEREPORT>");
  Array<std::string> order(0, 4, 0, 0);
  // 12,000,000 bytes is past the 10,000,000-byte text limit tested above.
  EXPECT_FALSE(data.builder().AnalyseOrgBlankDataToXmlNew(order, true, std::string(12'000'000, 'x'),
                                                          "", "", "", ""));
  // Only two bytes long, so this name is refused for its content, not its length.
  EXPECT_FALSE(data.builder().AnalyseOrgBlankDataToXmlNew(order, true, "\xb3\xa4", "", "", "", ""));
  // Neither refusal changes anything: ANALYSECOMPANY stays empty and the markup equals the loaded
  // document.
  EXPECT_EQ(data.SavedMarkup(), "<ANALYSEREPORT><HEAD><ANALYSECOMPANY/></HEAD></ANALYSEREPORT>");
}

}  // namespace
}  // namespace qvr
