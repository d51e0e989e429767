// Writes a one-section data document into FILE from a text loaded out of
// SQLite, so that both libraries the package brings along take part, and
// prints it.
//
//   qvr-consumer FILE
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "qvr/cxml.h"
#include "qvr/report_business.h"
#include "qvr/sqlite_recordset.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qvr-consumer FILE\n";
    return 2;
  }
  const std::string file = argv[1];
  std::ofstream(file) << "<ANALYSEREPORT><REPORTHEADER/></ANALYSEREPORT>";

  qvr::SqliteDatabase db = qvr::SqliteDatabase::OpenInMemory();
  qvr::Recordset rs = db.Load("SELECT '已安装的库可以使用。' AS text");

  auto data = std::make_shared<qvr::CXml>();
  qvr::Array<std::string> order(1, 4, 1, 1);
  order(1, 1) = "T";
  order(3, 1) = "说明";
  qvr::CReportBusiness business;
  business.setObjCxml(data);
  const bool written = data->LoadXml(file) &&
                       data->AnalyseOrgBlankDataToXmlNew(order, true, "", "", "", "", "") &&
                       business.BrowsPs("T1", qvr::CatText(rs.Field("text"))) && data->SaveXml();

  std::ifstream in(file);
  std::cout << in.rdbuf() << "\n";
  return written ? 0 : 1;
}
