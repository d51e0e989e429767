// A load is whole or fails for memory: libxml2's allocator fails one
// allocation of a load and serves the rest, each allocation in turn, over
// documents that hold what hosts keep in theirs and over the stylesheets the
// sample host writes. A load that returns true saves the bytes a load without
// a fault saves; one that returns false says that memory ran out. libxml2
// before 2.13 leaves out, without a word, what such an allocation should have
// held: a namespace declaration, the `xml` namespace, a comment, an entity
// reference, a declaration of the document type, the declared encoding (2.11
// and 2.12 most of all, swapped in with LD_LIBRARY_PATH; 2.9 a parameter
// entity).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "group_entries.h"
#include "memory_faults/allocation_sweep.h"
#include "memory_faults/public_calls.h"
#include "qvr/cxml.h"
#include "report_entries.h"
#include "report_writer.h"
#include "sample_database.h"
#include "support/fixtures.h"

namespace qvr {
namespace {

namespace fs = std::filesystem;
using test_support::LoadOf;
using test_support::PublicCall;

// Namespace declarations (a default one among them), prefixed elements and
// attributes, and comments inside and before the root.
constexpr const char* kStylesheetWithNamespaces = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- 财务分析报告的样式表 -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:q="urn:qvr:report" exclude-result-prefixes="q">
  <!-- 根模板 -->
  <xsl:template match="/">
    <html xmlns="http://www.w3.org/1999/xhtml">
      <body q:role="page"><xsl:apply-templates select="q:REPORT"/></body>
    </html>
  </xsl:template>
  <xsl:template match="q:REPORT"><xsl:text xml:space="preserve"> </xsl:text></xsl:template>
</xsl:stylesheet>
)";

// Every kind of node a host may keep in its data document: a document type
// with its declarations, comments and processing instructions before,
// inside and after the root, a default namespace and one undeclared again,
// prefixed attributes, the `xml` namespace, entity references in a text and
// in an attribute, a CDATA section.
constexpr const char* kEveryNodeKind = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE ANALYSEREPORT [
  <!ELEMENT ANALYSEREPORT ANY>
  <!ATTLIST ANALYSEREPORT version CDATA "1" kind (company|group) "company">
  <!ENTITY company "示例精工股份有限公司">
  <!ENTITY % local "本地">
  <!NOTATION png SYSTEM "image/png">
  <!ENTITY logo SYSTEM "logo.png" NDATA png>
  <!-- 公司名称 -->
  <?subset-note kept?>
]>
<!-- 根元素之前 -->
<?xml-stylesheet type="text/xsl" href="report.xsl"?>
<ANALYSEREPORT xmlns="urn:qvr:report" xmlns:n="urn:qvr:note" n:id="R1" xml:lang="zh">
  <REPORTHEADER n:kind="header" name="A&company;">
    <ANALYSECOMPANY>&company;（集团）</ANALYSECOMPANY>
    <n:NOTE n:ref="A1">说明 &amp; 附注</n:NOTE>
    <![CDATA[<原文> & 数据]]>
    <?qvr-section A1?>
    <!-- 注释 -->
  </REPORTHEADER>
  <TEXT xml:space="preserve"> 保留 </TEXT>
  <PLAIN xmlns="">无命名空间</PLAIN>
</ANALYSEREPORT>
<!-- 根元素之后 -->
<?after end?>
)";

std::shared_ptr<CXml> Loaded(const std::string& path) {
  auto builder = std::make_shared<CXml>();
  if (!builder->LoadXml(path)) throw std::runtime_error("cannot load " + path);
  return builder;
}

// The stylesheet the sample host writes for its company report, or for its
// group report: the template laid out and every section filled.
std::string WrittenStylesheet(bool group) {
  const test_support::ScratchDirectory scratch;
  const std::string data_path = scratch.File("report.xml");
  const std::string style_path = scratch.File("report.xsl");
  const fs::path sample_dir = QVR_SAMPLE_DIR;
  fs::copy_file(sample_dir / "report_template.xml", data_path);
  fs::copy_file(sample_dir / "report_template.xsl", style_path);
  SqliteDatabase db = sample::OpenReportDatabase(
      std::nullopt, QVR_SAMPLE_DIR, group ? sample::kGroupScripts : sample::kCompanyScripts);
  const sample::ReportHeader header = sample::ReadReportHeader(db);
  const auto& entries = group ? sample::GroupReportEntries() : sample::SampleReportEntries();
  std::shared_ptr<CXml> data = Loaded(data_path);
  std::shared_ptr<CXml> style = Loaded(style_path);
  sample::LayOutReport(entries, header, *data, *style);
  if (!sample::FillSections(entries, db, header, data, style).empty() || !style->SaveXml()) {
    throw std::runtime_error("the sample report is not written");
  }
  return test_support::ReadFileBytes(style_path);
}

const std::vector<PublicCall>& Loads() {
  static const std::vector<PublicCall> loads = {
      LoadOf("StylesheetWithNamespaces", [] { return kStylesheetWithNamespaces; }),
      LoadOf("EveryNodeKind", [] { return kEveryNodeKind; }),
      LoadOf("Gb2312Document",
             [] {
               return test_support::ReadFileBytes(
                   test_support::FixturePath("report_data_gb2312.xml"));
             }),
      LoadOf("SampleTemplateStylesheet",
             [] { return test_support::ReadFileBytes(QVR_SAMPLE_DIR "/report_template.xsl"); }),
      LoadOf("SampleCompanyReportStylesheet", [] { return WrittenStylesheet(false); }),
      LoadOf("SampleGroupReportStylesheet", [] { return WrittenStylesheet(true); }),
  };
  return loads;
}

class KeptLoadTest : public ::testing::TestWithParam<std::size_t> {};

TEST_P(KeptLoadTest, WholeOrFailedForMemory) {
  ASSERT_TRUE(test_support::LibxmlAllocatorInstalled());
  test_support::PreparedCall call = Loads()[GetParam()].prepare();
  call.runs_share_child = true;
  const auto started = std::chrono::steady_clock::now();
  const test_support::SweepCounts counts = test_support::SweepAllocations(
      call, test_support::LibxmlAllocations(), test_support::FaultMode::kOne);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  std::printf("swept %ld runs of %ld allocations in %.1f s, %ld of them failing the load\n",
              counts.runs, counts.allocations, took.count(), counts.failed_calls);
  RecordProperty("runs", static_cast<int>(counts.runs));
  RecordProperty("allocations", static_cast<int>(counts.allocations));
}

INSTANTIATE_TEST_SUITE_P(KeptLoads, KeptLoadTest, ::testing::Range<std::size_t>(0, Loads().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return Loads()[info.param].name;
                         });

}  // namespace
}  // namespace qvr
