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
// reports for itself.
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

  // Report-form writers.
  bool TableToXmlForReportForm(const std::string& ParentTagID, const std::string& ParentTagIDAttr,
                               const std::string& ElementID, const std::string& ElementIDAttr,
                               const Array<std::string>& ChildElementAsColName,
                               const Array<std::string>& ElementAsRowValue,
                               const std::string& sCalc, Recordset& Rst);
  bool AnalysePartForReportFormToXsl(const std::string& ParentTagID,
                                     const Array<std::string>& ElementTableColName,
                                     const std::string& CalCol);

  // Graph writers.
  bool GraphDataToXml(const std::string& ParentTagID, const std::string& ParentTagIDAttr,
                      const std::string& ElementID, const std::string& ElementIDAttr,
                      const Array<std::string>& ChildElementAsColName,
                      const Array<std::string>& ElementAsRowValue, const std::string& sGraphType,
                      Recordset& Rst, const std::string& DivCode, const std::string& IndusCode);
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
