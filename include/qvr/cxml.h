#ifndef QVR_CXML_H_
#define QVR_CXML_H_

#include <memory>
#include <string>

#include "qvr/array.h"
#include "qvr/collection.h"
#include "qvr/recordset.h"

namespace qvr {

namespace xml {
class Document;
}
namespace document {
class MethodWrites;
}

// The document builder: holds one report document (the data document or the
// stylesheet document), lays out its empty sections, appends the content and
// presentation of each section, and saves it back to the file it came from.
//
// docs/document-contract.md says what the host's two template documents must
// hold; docs/document-builder.md describes every method.
//
// Every writer returns false while no document is loaded (nothing written),
// false on any error (what was appended before the error stays), and true
// otherwise, also when the section it looks for is not there. A false sends
// its reason to the diagnostics sink ("StrToXml: ..."), except while a
// method of the business object writes through the builder: that method
// reports for itself. Memory that runs out is such an error, and its reason
// reaches the sink even when memory stays out ("StrToXml: out of memory
// (overflow)").
class CXml {
 public:
  CXml();
  ~CXml();
  CXml(const CXml&) = delete;
  CXml& operator=(const CXml&) = delete;

  // Documents.
  bool LoadXml(const std::string& FileName);
  bool SaveXml();

  // Content writers (data document).
  bool StrToXml(const std::string& ParentTagID, const std::string& ParentAttrID,
                const std::string& ElementName, const std::string& ElementValue);
  bool TableToXmlNew(const std::string& ParentTagID, const std::string& ParentAttrID,
                     const std::string& ElementName, const std::string& ElementAttrTabIdValue,
                     const Collection& ElementChildName, const Array<Collection>& ElementValue);

  // Report skeleton.
  bool AnalyseOrgFormatOrderToXsl(const Array<std::string>& aDispOrder);
  bool AnalyseOrgBlankDataToXml(const Array<std::string>& aDispOrder,
                                const std::string& AnalyseTaget);
  bool AnalyseOrgBlankDataToXmlNew(const Array<std::string>& aDispOrder, bool bIsPeriodorCompany,
                                   const std::string& sANALYSECOMPANY,
                                   const std::string& sANALYSEPERIOD,
                                   const std::string& sCOMPAREOBJECT,
                                   const std::string& sCOMPARESTANDARD,
                                   const std::string& sANALYSETEMPLATEID);

  // Stylesheet section writers.
  bool AnalysePartTableToXsl(const std::string& ParentTagID,
                             const Array<Collection>& ElementTableColName,
                             const Array<Collection>& ElementTableColNameForDisplay,
                             const Collection& ElementTableTitleName);
  bool AnalysePartStrToXsl(const std::string& ParentTagID);
  bool AnalysePartToXslForOutput(const std::string& ParentTagID, const std::string& ChildTagID,
                                 const Collection& ElementTableRowName,
                                 const Array<Collection>& ElementTableColName,
                                 const Array<Collection>& ElementTableColNameForDisplay,
                                 const Collection& ElementTableTitleName);

  // Report-form writers. Both take the same column table (rows 1 to 6: code,
  // caption pieces, column key, record class) and comparison code ("",
  // "CHANGCOMP", "RINGCOMP", "BASECOMP"); the row table holds row keys in
  // entry (0, i) and captions in (1, i). Each figure is the field
  // row key & "_" & column key of the first Rst record of the column's
  // RecordClass and code. docs/document-builder.md lays the tables out.
  bool TableToXmlForReportForm(const std::string& ParentTagID, const std::string& ParentTagIDAttr,
                               const std::string& ElementID, const std::string& ElementIDAttr,
                               const Array<std::string>& ChildElementAsColName,
                               const Array<std::string>& ElementAsRowValue,
                               const std::string& sCalc, Recordset& Rst);
  bool AnalysePartForReportFormToXsl(const std::string& ParentTagID,
                                     const Array<std::string>& ElementTableColName,
                                     const std::string& CalCol);

  // Graph writers; docs/document-builder.md lays out their tables and the
  // graph data they write, which the host reads to draw the chart.
  //
  // GraphDataToXml: series k of the series table reads by record class
  // (entry (0, k)) and code only when its caption (1, k), trimmed, is
  // exactly 决算数, 预算数 or 公司内部标准值 (the company code (0, 0)),
  // 部类平均标准值 (DivCode) or 行业平均标准值 (IndusCode); it then reads the
  // field metric key (0, 1) & "_" & row key. Under any other caption the
  // series reads the field (0, k) & "_" & row key, from the records of class
  // B when the row caption holds 决算, else of class A when it holds 预算,
  // else from the first record; a missing field fails the call with a reason
  // that says the caption chose it.
  bool GraphDataToXml(const std::string& ParentTagID, const std::string& ParentTagIDAttr,
                      const std::string& ElementID, const std::string& ElementIDAttr,
                      const Array<std::string>& ChildElementAsColName,
                      const Array<std::string>& ElementAsRowValue, const std::string& sGraphType,
                      Recordset& Rst, const std::string& DivCode, const std::string& IndusCode);
  // GraphPieDataToXml: the slice table holds the slice count + 1 in (0, 0),
  // slice keys and captions in (0, s) and (1, s); rows 2 and 3 (total keys,
  // title prefix) ask for a remainder slice 其它. Shares among the records of
  // class b (决算数) and a (预算数).
  bool GraphPieDataToXml(const std::string& ParentTagID, const std::string& ParentTagIDAttr,
                         const std::string& ElementID, const std::string& ElementIDAttr,
                         const Array<std::string>& ChildElementAsColName,
                         const Array<std::string>& ElementAsRowValue,
                         const std::string& sGraphType, Recordset& Rst);
  bool AnalysePartGraphToXsl(const std::string& ParentTagID, const std::string& vType,
                             const std::string& xmlFileName);
  // Rewrites the captions of both arrays in place (the caller sees them changed).
  bool GraphDataToXml_For_Q470DVZQ(const std::string& ParentTagID,
                                   const std::string& ParentTagIDAttr,
                                   const std::string& ElementID, const std::string& ElementIDAttr,
                                   Array<std::string>& ChildElementAsColName,
                                   Array<std::string>& ElementAsRowValue,
                                   const std::string& sGraphType, Recordset& Rst,
                                   const std::string& DivCode, const std::string& IndusCode);

 private:
  // A business method's writes, recorded as one (document/method_writes.h).
  friend class document::MethodWrites;

  // The document the writers work on. Raises while there is none: before the
  // first LoadXml, and after a LoadXml that failed.
  xml::Document& LoadedDocument();

  bool lblnLoaded = false;
  // True while a business method writes through the builder.
  bool lblnMethodReports = false;
  std::unique_ptr<xml::Document> lobjXmlDoc;
  // The file as the host named it, which reasons name.
  std::string lstrFileName;
  // The same file made absolute when it was loaded: the save goes there,
  // whatever the working directory has become since.
  std::string lstrSavePath;
};

}  // namespace qvr

#endif  // QVR_CXML_H_
