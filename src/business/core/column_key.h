#ifndef QVR_BUSINESS_CORE_COLUMN_KEY_H_
#define QVR_BUSINESS_CORE_COLUMN_KEY_H_

#include <string>

namespace qvr {

// The column key (cell element name) for a key built from host text such as
// a period ("Z" & period & "其他应收款"). Every character that may not stand
// at its place in an element name is replaced by "_", so the data side can
// create the cell element and the presentation side's select stays a valid
// XPath. Both sides call this with the same text and get the same key.
//
// The characters kept are those that every XML processor accepts in a name
// without a namespace prefix: ASCII letters, digits, "_", "-", ".", Latin-1
// letters, Cyrillic, kana, hangul, the CJK ideographs of the first Unicode
// block and a few extenders. ":" is replaced (it would read as a prefix), and
// so are full-width letters, digits and punctuation, which the older name
// rules that XPath engines still apply refuse. A key made of kept characters
// only comes back byte for byte.
std::string ColumnKey(const std::string& key);

}  // namespace qvr

#endif  // QVR_BUSINESS_CORE_COLUMN_KEY_H_
