#include <string>
#include <string_view>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/xml_dom.h"
#include "qvr/cxml.h"
#include "qvr/error.h"
#include "support/captured_diagnostics.h"
#include "support/fixtures.h"
#include "support/loaded_builder.h"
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
      // Not qualified names: the parts around one colon must each start as
      // a name does.
      ":a", "a:", "a::b", "a:b:c", "a:1", "a:-b", "a:.b", "甲:1",
  };
  const std::string too_long(name_grammar::kMaxSimpleNameBytes + 1, 'n');
  for (std::string_view name : not_simple) {
    SCOPED_TRACE(std::string(name));
    EXPECT_FALSE(name_grammar::IsSimpleName(name));
  }
  EXPECT_FALSE(name_grammar::IsSimpleName(too_long));
  static_assert(Name("xsl:apply-templates").view() == "xsl:apply-templates");
  static_assert(name_grammar::IsSimpleName("甲:乙"));
}

struct NameShape {
  std::string name;
  bool accepted;
};

// Element and attribute names as libxml2's namespace-aware reader reads them
// back: one name, or two joined by one colon, each starting as a name does.
// Anything else is refused, whatever libxml2 would make of it: a file with
// "A:B:1" does not load at all, and "A:1" comes back with a namespace error.
const NameShape kNameShapes[] = {
    {"A:B:1", false},
    {"A:B:-X", false},
    {"ONEOFREPORT:D:2::", false},
    {"A:B:C", false},
    {"A::B", false},
    {":A", false},
    {"A:", false},
    {":", false},
    {"1A", false},
    {"-A", false},
    {".A", false},
    {"A:1", false},
    {"A:-X", false},
    {"A:.X", false},
    {"A:\u00B7X", false},  // a middle dot, a name character that cannot start one
    {"A:\u0300X", false},  // a combining accent
    {"A:\u0660", false},   // an Arabic-Indic digit
    {"A", true},
    {"XSL:FOR-EACH", true},
    {"_:_", true},
    {"A.1-B:C.2-D", true},
    {"\u00C9:\u00C9", true},
    {"甲:乙", true},
    {"Z项目", true},
};

// The name of the last child element of the root, or of the root's last
// attribute, as libxml2's own file reader reads the file; "" when the file
// does not load.
std::string NameAsLibxmlReadsIt(const std::string& path, bool attribute) {
  xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR |
                                                       XML_PARSE_NOWARNING);
  if (doc == nullptr) return "";
  const xmlNode* root = xmlDocGetRootElement(doc);
  const xmlNs* ns = nullptr;
  const xmlChar* local = nullptr;
  if (attribute) {
    for (const xmlAttr* a = root->properties; a != nullptr; a = a->next) {
      ns = a->ns;
      local = a->name;
    }
  } else {
    for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      ns = child->ns;
      local = child->name;
    }
  }
  std::string name;
  if (ns != nullptr && ns->prefix != nullptr) {
    name = std::string(reinterpret_cast<const char*>(ns->prefix)) + ":";
  }
  if (local != nullptr) name += reinterpret_cast<const char*>(local);
  xmlFreeDoc(doc);
  return name;
}

// Every shape through a writer, the save and both readers: a refused name
// fails the writer with its reason and leaves the document as it was; an
// accepted one is saved and read back, by LoadXml and by libxml2, as written.
TEST(XmlNameTest, ElementNamesAreAcceptedOnlyAsTheyReadBack) {
  for (const NameShape& shape : kNameShapes) {
    SCOPED_TRACE(shape.name);
    test_support::LoadedBuilder data("<ANALYSEREPORT><HEAD/></ANALYSEREPORT>");
    test_support::CapturedDiagnostics diagnostics;
    EXPECT_EQ(data.builder().StrToXml("ANALYSEREPORT", "", shape.name, "值"), shape.accepted);
    const std::string markup = data.SavedMarkup();
    CXml reloaded;
    EXPECT_TRUE(reloaded.LoadXml(data.path()));
    if (shape.accepted) {
      EXPECT_TRUE(diagnostics.messages().empty());
      EXPECT_EQ(NameAsLibxmlReadsIt(data.path(), false), shape.name);
    } else {
      EXPECT_EQ(diagnostics.messages(),
                std::vector<std::string>{"StrToXml: Invalid element name: \"" + shape.name +
                                         "\" (invalid XML name)"});
      EXPECT_EQ(markup, "<ANALYSEREPORT><HEAD/></ANALYSEREPORT>");
    }
  }
}

// The attribute writer takes the same names; a host's name reaches it only
// through the DOM.
TEST(XmlNameTest, AttributeNamesAreAcceptedOnlyAsTheyReadBack) {
  test_support::ScratchDirectory scratch;
  const std::string path = scratch.File("attributes.xml");
  for (const NameShape& shape : kNameShapes) {
    SCOPED_TRACE(shape.name);
    test_support::WriteFileBytes(path, "<R first=\"1\"/>");
    std::unique_ptr<Document> doc = Document::Load(path);
    EXPECT_EQ(test_support::RaisedKind([&] { doc->Root().SetAttribute(shape.name, "v"); }),
              shape.accepted ? std::nullopt : std::optional(ErrorKind::kInvalidXmlName));
    doc->Save(path);
    std::unique_ptr<Document> reloaded = Document::Load(path);
    EXPECT_EQ(reloaded->Root().AttributeCount(), shape.accepted ? 2 : 1);
    EXPECT_EQ(NameAsLibxmlReadsIt(path, true), shape.accepted ? shape.name : "first");
  }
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
