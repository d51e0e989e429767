// A whole report as a host makes one: lay out both documents from a display
// order, fill sections as the analyses do, write their presentation, save,
// load the saved files again and render them with libxslt.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/xml_dom.h"
#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/cxml.h"
#include "qvr/recordset.h"
#include "support/fixtures.h"
#include "support/report_session.h"
#include "support/xslt_render.h"

namespace qvr {
namespace {

using test_support::ContainsInOrder;
using test_support::MakeDisplayOrder;
using test_support::ReadFileBytes;
using test_support::RenderHtml;
using test_support::ScratchDirectory;

// Narratives hold what must come through untouched: Chinese punctuation,
// markup characters, a line break as CR LF and leading blanks.
const std::string kProfitNarrative = "  净利润增长12.50%，高于行业。\r\n现金 & 利润 <比较> 持平；";
const std::string kProfitNarrativeHtml =
    "  净利润增长12.50%，高于行业。\r\n现金 &amp; 利润 &lt;比较&gt; 持平；";
const std::string kAbnormalNarrative = "其他应收款占资产比例为25.00%，\r\n需关注 \"A&B\" 往来。";
const std::string kAbnormalNarrativeHtml =
    "其他应收款占资产比例为25.00%，\r\n需关注 \"A&amp;B\" 往来。";

// A table as an analysis hands it over: column keys and rows 1..n.
struct Table {
  Collection keys;
  std::vector<Collection> rows;

  Array<Collection> RowArray() const {
    Array<Collection> array(0, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) array(static_cast<int>(i) + 1) = rows[i];
    return array;
  }
};

const Table kComparison{{"指标名称", "值1", "值2"},
                        {{"营业收入", "1,234.50", "1,000.00"}, {"净利润", "120.00", "-"}}};
const Table kStructure{{"指标名称", "比重"}, {{"主营业务利润", "80.00%"}, {"投资收益", "20.00%"}}};
const Table kReceivables{{"项目", "金额"}, {{"其他应收款", "2,500.00"}}};

// The stylesheet side of a section's tables, as a presentation method passes it.
struct Presentation {
  Array<Collection> keys;
  Array<Collection> captions;
  Collection titles;
};
Presentation PresentationOf(const std::vector<std::pair<Table, Collection>>& tables,
                            Collection titles) {
  Presentation presentation{Array<Collection>(0, static_cast<int>(tables.size())),
                            Array<Collection>(0, static_cast<int>(tables.size())),
                            std::move(titles)};
  for (std::size_t f = 0; f < tables.size(); ++f) {
    presentation.keys(static_cast<int>(f) + 1) = tables[f].first.keys;
    presentation.captions(static_cast<int>(f) + 1) = tables[f].second;
  }
  return presentation;
}

void WriteTable(CXml& data, const std::string& section, const std::string& table_id,
                const Table& table) {
  ASSERT_TRUE(data.TableToXmlNew("ReportContent", section, "secondOfReport", table_id, table.keys,
                                 table.RowArray()));
}

void WriteTexts(CXml& data, const std::string& section, const std::string& title,
                const std::string& introduction) {
  ASSERT_TRUE(data.StrToXml("ReportContent", section, "ReportContentTitle", title));
  ASSERT_TRUE(data.StrToXml("ReportContent", section, "OneOfReport", introduction));
}

// The text of the element `name` in the data document's section `id`.
std::string SavedText(const std::string& path, const std::string& id, const std::string& name) {
  auto doc = xml::Document::Load(path);
  for (const xml::Node& section : doc->Root().ChildElements()) {
    if (section.Attribute("name") != id) continue;
    for (const xml::Node& child : section.ChildElements()) {
      if (child.Name() == name) return child.Text();
    }
  }
  return "(missing)";
}

const std::string kCaptionOpen =
    "<CAPTION style=\"text-align:right;color:red;font-family:宋体;font-size:12px;\">";

TEST(ReportRenderTest, LaidOutFilledSavedReloadedAndRendered) {
  ScratchDirectory dir;
  const std::string data_path = dir.CopyFixture("report_data.xml");
  const std::string style_path = dir.CopyFixture("report_style.xsl");
  const Array<std::string> order = MakeDisplayOrder({{"T", "概述", "报告说明"},
                                                     {"R", "盈利能力分析", "利润结构"},
                                                     {"R", "盈利能力分析", "利润质量"},
                                                     {"G", "现金流量分析", "现金流量图"},
                                                     {"A", "异常情况分析", "异常财务情况分析"}});
  {
    CXml data, style;
    ASSERT_TRUE(data.LoadXml(data_path));
    ASSERT_TRUE(style.LoadXml(style_path));
    ASSERT_TRUE(style.AnalyseOrgFormatOrderToXsl(order));
    ASSERT_TRUE(data.AnalyseOrgBlankDataToXmlNew(order, true, " 示例机械 ", "2023年", "2022年",
                                                 "行业平均", "标准模板"));

    // The free-text section, a two-table section and one part of a
    // multi-part section, written as the analyses write them.
    ASSERT_TRUE(data.StrToXml("ReportContent", "T1", "OneOfReport", "本报告分析示例机械的财务状况。"));
    ASSERT_TRUE(style.AnalysePartStrToXsl("T1"));

    WriteTexts(data, "R2", "利润结构分析", "以下比较本期与上期的利润。");
    WriteTable(data, "R2", "r21", kComparison);
    WriteTable(data, "R2", "r22", kStructure);
    ASSERT_TRUE(data.StrToXml("ReportContent", "R2", "ThirdOfReport", kProfitNarrative));
    const Presentation profit = PresentationOf(
        {{kComparison, {"指标", "本期", "上期"}}, {kStructure, {"项目", "比重"}}},
        {"表1 利润对比", "表2 利润构成"});
    ASSERT_TRUE(style.AnalysePartTableToXsl("R2", profit.keys, profit.captions, profit.titles));

    WriteTexts(data, "a5c", "其他应收款检查", "其他应收款占比偏高。");
    WriteTable(data, "a5c", "a5c1", kReceivables);
    ASSERT_TRUE(data.StrToXml("ReportContent", "a5c", "ThirdOfReport", kAbnormalNarrative));
    const Presentation abnormal =
        PresentationOf({{kReceivables, {"项目", "金额"}}}, {"表1 其他应收款"});
    ASSERT_TRUE(
        style.AnalysePartTableToXsl("a5c", abnormal.keys, abnormal.captions, abnormal.titles));

    // A chart's graph data and its picture, which the host draws beside the
    // page.
    Array<std::string> series(0, 1, 0, 1);
    series(1, 1) = "现金流量";
    Array<std::string> rows(0, 1, 0, 1);
    rows(1, 1) = "2023年";
    Recordset figures({"RecordClass", "code"}, {});
    ASSERT_TRUE(
        data.GraphDataToXml("ReportContent", "G4", "", "", series, rows, "B", figures, "", ""));
    ASSERT_TRUE(style.AnalysePartGraphToXsl("g4", "", "charts/cash flow.svg"));

    ASSERT_TRUE(data.SaveXml());
    ASSERT_TRUE(style.SaveXml());
  }

  // The saved files load again, and saving them unchanged changes no byte.
  const std::string saved_data = ReadFileBytes(data_path);
  const std::string saved_style = ReadFileBytes(style_path);
  {
    CXml data, style;
    ASSERT_TRUE(data.LoadXml(data_path));
    ASSERT_TRUE(style.LoadXml(style_path));
    ASSERT_TRUE(data.SaveXml());
    ASSERT_TRUE(style.SaveXml());
  }
  EXPECT_EQ(ReadFileBytes(data_path), saved_data);
  EXPECT_EQ(ReadFileBytes(style_path), saved_style);
  EXPECT_EQ(SavedText(data_path, "R2", "THIRDOFREPORT"), kProfitNarrative);
  EXPECT_EQ(SavedText(data_path, "A5C", "THIRDOFREPORT"), kAbnormalNarrative);

  const std::string html = RenderHtml(data_path, style_path);
  EXPECT_TRUE(ContainsInOrder(
      html,
      {// The header, with the blanks of the host's xsl:text kept.
       "<p>分析公司：示例机械  分析期间：2023年</p>", "<p>对比期间：2022年  比较标准：行业平均</p>",
       "<p>分析模板：标准模板</p>",
       // T1
       "<p>1.概述</p>", "<div id=\"T1\">", "本报告分析示例机械的财务状况。",
       // R2, then R3 under the same heading
       "<p>2.盈利能力分析</p>", "<p>◆利润结构</p>", "<div id=\"R2\">", "<h3>利润结构分析</h3>",
       // Each table's title stands in the table, as its caption.
       "以下比较本期与上期的利润。", "<TABLE", kCaptionOpen + "表1 利润对比</CAPTION><TR",
       "<TD>指标</TD><TD>本期</TD><TD>上期</TD>",
       "<TD>营业收入</TD><TD>1,234.50</TD><TD>1,000.00</TD>",
       "<TD>净利润</TD><TD>120.00</TD><TD>-</TD>", "</TABLE><TABLE",
       kCaptionOpen + "表2 利润构成</CAPTION><TR", "<TD>项目</TD><TD>比重</TD>",
       "<TD>主营业务利润</TD><TD>80.00%</TD>", "<TD>投资收益</TD><TD>20.00%</TD>",
       kProfitNarrativeHtml, "<p>◆利润质量</p>", "<div id=\"R3\">",
       // G4
       "<p>3.现金流量分析</p>", "<p>◆现金流量图</p>", "<div id=\"G4\">",
       // The picture, relative to the page, with its chart's title as its text.
       "<p><img border=\"0\" src=\"charts/cash%20flow.svg\" alt=\"现金流量\"></p>",
       // A5, one division per part
       "<p>4.异常情况分析</p>", "<p>◆异常财务情况分析</p>", "<div id=\"A5a\">", "<div id=\"A5b\">",
       "<div id=\"A5c\">", "<h3>其他应收款检查</h3>", "其他应收款占比偏高。",
       kCaptionOpen + "表1 其他应收款</CAPTION>", "<TD>项目</TD><TD>金额</TD>",
       "<TD>其他应收款</TD><TD>2,500.00</TD>", kAbnormalNarrativeHtml, "<div id=\"A5d\">",
       "<div id=\"A5f\">", "</body>"}));
  // One heading for the two "R" entries.
  EXPECT_EQ(html.find("盈利能力分析</p>"), html.rfind("盈利能力分析</p>"));
}

}  // namespace
}  // namespace qvr
