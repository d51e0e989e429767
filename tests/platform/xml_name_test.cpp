#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/xml_dom.h"
#include "qvr/error.h"
#include "support/raised_kind.h"

namespace qvr::xml {
namespace {

// The builder's constant names are taken without a check on every write, so
// the grammar they are held to when compiled must accept no name the document
// itself would refuse.
TEST(XmlNameTest, ConstantNamesAreNamesTheDocumentAccepts) {
  const std::string_view simple[] = {
      "TR", "xsl:for-each", "_a", "a-b.c", "Z项目", "决算数", "Z计算列1",
      "\xE4\xB8\x80",  // U+4E00, the first ideograph taken
      "\xE9\xBE\xA5",  // U+9FA5, the last
  };
  for (std::string_view name : simple) {
    SCOPED_TRACE(std::string(name));
    EXPECT_TRUE(name_grammar::IsSimpleName(name));
    EXPECT_TRUE(IsValidName(name));
  }
  // Not simple, though some are valid names: such a name from outside goes
  // through the document's full check instead.
  const std::string_view not_simple[] = {
      "", "1a", "-a", ".a", "a b", "值 1", "a&b", "<a>", "한", "é",
      "\xE4\xB7\xBF",  // U+4DFF, just before the ideographs
      "\xE9\xBE\xA6",  // U+9FA6, just after them
      "\xE4\xB8",      // an ideograph cut short
      "a\xff",         std::string_view("a\0b", 3),
  };
  const std::string too_long(name_grammar::kMaxSimpleNameBytes + 1, 'n');
  for (std::string_view name : not_simple) {
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(name_grammar::IsSimpleName(name));
  }
  EXPECT_FALSE(name_grammar::IsSimpleName(too_long));
  static_assert(Name("xsl:apply-templates").view() == "xsl:apply-templates");
}

// A name from outside is checked once, by the rules every name is checked
// by, and the element made from it carries it.
TEST(XmlNameTest, CheckedNamesAreRefusedOrTakenAsCreateElementDoes) {
  Document doc;
  const std::string good = "值1";
  EXPECT_EQ(doc.CreateKnownElement(doc.CheckedName(good)).Name(), good);
  for (const std::string& bad : {std::string(), std::string("1a"), std::string("a b"),
                                 std::string("a\0b", 3)}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(test_support::RaisedKind([&] { doc.CheckedName(bad); }),
              ErrorKind::kInvalidXmlName);
  }
}

}  // namespace
}  // namespace qvr::xml
