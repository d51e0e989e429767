#include "qvr/cxml.h"

#include "document/cxml_trap.h"
#include "platform/xml_dom.h"
#include "qvr/error.h"

namespace qvr {

CXml::CXml() = default;

// Releasing the document discards what was not saved.
CXml::~CXml() = default;

bool CXml::LoadXml(const std::string& FileName) {
  // The previous document goes first, saved or not. A file that does not load
  // leaves no document, so that every writer refuses and SaveXml cannot
  // overwrite the host's file with an empty one.
  lobjXmlDoc.reset();
  return document::RunTrapped("LoadXml", lblnMethodReports, [&] {
    lobjXmlDoc = xml::Document::Load(FileName);
    lstrFileName = FileName;
    lblnLoaded = true;
  });
}

bool CXml::SaveXml() {
  return document::RunTrapped("SaveXml", lblnMethodReports,
                              [&] { LoadedDocument().Save(lstrFileName); });
}

xml::Document& CXml::LoadedDocument() {
  if (!lblnLoaded || lobjXmlDoc == nullptr) {
    throw Error(ErrorKind::kFileError, "No document is loaded");
  }
  return *lobjXmlDoc;
}

}  // namespace qvr
