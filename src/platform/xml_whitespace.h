#ifndef QVR_PLATFORM_XML_WHITESPACE_H_
#define QVR_PLATFORM_XML_WHITESPACE_H_

#include "platform/xml_libxml.h"

namespace qvr::xml {

// Drops the text nodes made only of blanks, tabs, carriage returns and line
// feeds under `element` at every depth: they are the indentation of a host's
// file, and positions among children must count elements only. Text inside
// xsl:text and under xml:space="preserve" (until an xml:space="default")
// means what it says and is kept.
void RemoveIndentation(xmlNode* element);

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_WHITESPACE_H_
