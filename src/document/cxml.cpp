#include "qvr/cxml.h"

#include <utility>

#include "document/cxml_trap.h"
#include "platform/xml_dom.h"
#include "platform/xml_file.h"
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
  return document::RunTrapped("LoadXml", *this, [&] {
    // Whatever allocates comes before the load, so that memory running out
    // after it cannot fail a load whose reason would lack what libxml2 said.
    std::string save_path = xml::AbsolutePath(FileName);
    std::string file_name = FileName;
    std::unique_ptr<xml::Document> loaded = xml::Document::Load(FileName);
    lstrSavePath = std::move(save_path);
    lobjXmlDoc = std::move(loaded);
    lstrFileName = std::move(file_name);
    lblnLoaded = true;
  });
}

bool CXml::SaveXml() {
  return document::RunTrapped("SaveXml", *this,
                              [&] { LoadedDocument().Save(lstrSavePath, lstrFileName); });
}

xml::Document& CXml::LoadedDocument() {
  if (!lblnLoaded || lobjXmlDoc == nullptr) {
    throw Error(ErrorKind::kFileError, "No document is loaded");
  }
  return *lobjXmlDoc;
}

}  // namespace qvr
