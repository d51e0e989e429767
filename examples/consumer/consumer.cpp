// Writes a one-section report from copies of the installed template
// documents: the data document into FILE, the stylesheet beside it (FILE
// with the extension .xsl), with a text loaded out of SQLite, so that the
// templates and both libraries the package brings along take part; prints
// the data document.
//
//   qvr-consumer FILE
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "qvr/cxml.h"
#include "qvr/report_business.h"
#include "qvr/sqlite_recordset.h"

namespace fs = std::filesystem;

namespace {

// Writes the report into `data_file` and prints it: 0 when all went well.
int WriteAndPrint(const fs::path& data_file) {
  const fs::path style_file = fs::path(data_file).replace_extension(".xsl");
  const fs::path templates = QVR_TEMPLATE_DIR;
  fs::copy_file(templates / "report_template.xml", data_file, fs::copy_options::overwrite_existing);
  fs::copy_file(templates / "report_template.xsl", style_file,
                fs::copy_options::overwrite_existing);

  qvr::SqliteDatabase db = qvr::SqliteDatabase::OpenInMemory();
  qvr::Recordset rs = db.Load("SELECT '已安装的库可以使用。' AS text");

  auto data = std::make_shared<qvr::CXml>();
  auto style = std::make_shared<qvr::CXml>();
  qvr::Array<std::string> order(1, 4, 1, 1);
  order(1, 1) = "T";
  order(3, 1) = "说明";
  qvr::CReportBusiness business;
  business.setObjCxml(data);
  const bool written = data->LoadXml(data_file.string()) && style->LoadXml(style_file.string()) &&
                       data->AnalyseOrgBlankDataToXmlNew(order, true, "示例公司", "2023年",
                                                         "2022年", "行业平均标准值", "安装检查") &&
                       style->AnalyseOrgFormatOrderToXsl(order) &&
                       business.BrowsPs("T1", qvr::CatText(rs.Field("text"))) && data->SaveXml();
  business.setObjCxml(style);
  const bool presented = business.BrowsPstoXsl("T1") && style->SaveXml();

  // A stream that cannot be opened hands out a buffer all the same, and
  // printing it then prints nothing: both are checked.
  std::ifstream in(data_file);
  if (!in.is_open() || !(std::cout << in.rdbuf() << "\n")) {
    std::cerr << "qvr-consumer: cannot print " << data_file.string() << "\n";
    return 1;
  }
  return written && presented ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qvr-consumer FILE\n";
    return 2;
  }
  // The files and the database raise what goes wrong with them.
  try {
    return WriteAndPrint(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "qvr-consumer: " << error.what() << "\n";
    return 1;
  }
}
