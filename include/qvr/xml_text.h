#ifndef QVR_XML_TEXT_H_
#define QVR_XML_TEXT_H_

#include <string_view>

namespace qvr {

// True when `text` is well-formed UTF-8 made only of characters an XML 1.0
// document can carry: tab, line feed, carriage return, U+0020 to U+D7FF,
// U+E000 to U+FFFD and U+10000 to U+10FFFF. Lone continuation bytes,
// truncated sequences, overlong forms, surrogates and code points above
// U+10FFFF are refused, as are the other control characters (NUL included)
// and U+FFFE and U+FFFF.
//
// The document writers refuse a text that fails this check; a host can run
// it on the texts it loads to say which one is at fault before a report is
// written.
bool IsValidXmlText(std::string_view text);

}  // namespace qvr

#endif  // QVR_XML_TEXT_H_
