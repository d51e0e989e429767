#include "platform/xml_dom.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include "qvr/error.h"
#include "support/fixtures.h"
#include "support/xslt_render.h"
#include "support/raised_kind.h"

namespace qvr::xml {
namespace {

using test_support::ReadFileBytes;
using test_support::ScratchDirectory;
using test_support::WriteFileBytes;

using test_support::RaisedKind;

std::vector<std::string> Names(const std::vector<Node>& nodes) {
  std::vector<std::string> names;
  for (const Node& node : nodes) names.push_back(node.Name());
  return names;
}

std::vector<std::string> AttributeNames(const Node& element) {
  std::vector<std::string> names;
  for (int i = 0; i < element.AttributeCount(); ++i) names.push_back(element.AttributeName(i));
  return names;
}

class XmlDomTest : public ::testing::Test {
 protected:
  // Writes `xml` to a file of the scratch directory and loads it.
  std::unique_ptr<Document> LoadText(const std::string& xml, const std::string& name = "doc.xml") {
    WriteFileBytes(dir_.File(name), xml);
    return Document::Load(dir_.File(name));
  }

  ScratchDirectory dir_;
};

TEST_F(XmlDomTest, LoadDropsIndentationButKeepsMeaningfulWhiteSpace) {
  auto doc = LoadText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<root>\n"
      "  <!-- note -->\n"
      "  <a>\n"
      "    <b>  leading blanks stay</b>\n"
      "  </a>\n"
      "  <?host instruction?>\n"
      "  <c xml:space=\"preserve\">  <d>  </d>  <e xml:space=\"default\">  <f/>  </e></c>\n"
      "  <xsl:text xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">  </xsl:text>\n"
      "  <t:text xmlns:t=\"http://www.w3.org/1999/XSL/Transform\">\n</t:text>\n"
      "</root>\n");
  Node root = doc->Root();
  // Comments and processing instructions count in positions; indentation does not.
  EXPECT_EQ(Names(root.Children()),
            (std::vector<std::string>{"#comment", "a", "host", "c", "xsl:text", "t:text"}));
  const std::vector<Node> children = root.Children();
  EXPECT_EQ(Names(children[1].Children()), (std::vector<std::string>{"b"}));
  EXPECT_EQ(children[1].Children()[0].Text(), "  leading blanks stay");
  // Preserved white space, inherited until xml:space="default".
  const std::vector<Node> preserved = children[3].Children();
  EXPECT_EQ(Names(preserved), (std::vector<std::string>{"#text", "d", "#text", "e"}));
  EXPECT_EQ(preserved[1].Text(), "  ");
  EXPECT_EQ(Names(preserved[3].Children()), (std::vector<std::string>{"f"}));
  // xsl:text keeps its white space whatever prefix names the XSLT namespace.
  EXPECT_EQ(children[4].Text(), "  ");
  EXPECT_EQ(children[5].Text(), "\n");
}

TEST_F(XmlDomTest, AttributesKeepDocumentOrderWithoutNamespaceDeclarations) {
  auto doc = LoadText("<r><a xmlns:p=\"urn:p\" second=\"2\" p:first=\"1\" third=\"&amp;3\"/></r>");
  Node a = doc->Root().ChildElements()[0];
  EXPECT_EQ(AttributeNames(a), (std::vector<std::string>{"second", "p:first", "third"}));
  EXPECT_EQ(a.AttributeValue(0), "2");
  EXPECT_EQ(a.AttributeValue(2), "&3");
  EXPECT_EQ(a.Attribute("p:first"), "1");
  EXPECT_EQ(a.Attribute("missing"), std::nullopt);
  EXPECT_EQ(RaisedKind([&] { a.AttributeValue(3); }), ErrorKind::kSubscriptOutOfRange);
  EXPECT_EQ(RaisedKind([&] { a.AttributeName(-1); }), ErrorKind::kSubscriptOutOfRange);

  // An existing attribute keeps its place; a new one comes last.
  a.SetAttribute("p:first", "one");
  a.SetAttribute("fourth", "4");
  EXPECT_EQ(AttributeNames(a), (std::vector<std::string>{"second", "p:first", "third", "fourth"}));
  EXPECT_EQ(a.AttributeValue(1), "one");
}

// The views lookups compare read what Name and AttributeValue read, whether
// the document holds the text in one piece or not (an entity reference in a
// value, a prefixed name), and the walk over child elements passes over
// other nodes. A value with entity references reads as libxml2 reads it:
// an entity inside an entity, and the predefined ones, included.
TEST_F(XmlDomTest, ViewsAndElementWalkReadWhatTheCopiesRead) {
  auto doc = LoadText(
      "<!DOCTYPE r [<!ENTITY e \"ent\"><!ENTITY n \"[&e;&amp;&#62;]\">]>"
      "<r xmlns:p=\"urn:p\">text<!--c--><a v=\"  x&amp;y \" w=\"\"/>more<?pi?>"
      "<p:b v=\"1&e;2&n;&lt;3\"/><c/></r>");
  std::vector<std::string> names;
  std::string scratch;
  for (Node child = doc->Root().FirstChildElement(); child; child = child.NextSiblingElement()) {
    names.emplace_back(child.NameView(scratch));
    EXPECT_EQ(child.NameView(scratch), child.Name());
    EXPECT_EQ(child.HasAttributes(), child.AttributeCount() > 0);
    for (int i = 0; i < child.AttributeCount(); ++i) {
      EXPECT_EQ(child.AttributeValueView(i, scratch), child.AttributeValue(i));
    }
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "p:b", "c"}));
  EXPECT_EQ(doc->Root().ChildElements()[1].AttributeValueView(0, scratch), "1ent2[ent&>]<3");
  EXPECT_FALSE(doc->Root().ChildElements()[2].FirstChildElement());
}

TEST_F(XmlDomTest, LoadFailsForWhatIsNotAWellFormedFile) {
  std::filesystem::create_directory(dir_.File("folder"));
  struct Case {
    const char* label;
    std::optional<std::string> content;  // nullopt: no such file
    std::string name;
  };
  const std::vector<Case> cases = {
      {"missing file", std::nullopt, "missing.xml"},
      {"directory", std::nullopt, "folder"},
      {"empty file", "", "empty.xml"},
      {"unclosed element", "<a><b></a>", "unclosed.xml"},
      {"text only", "just text", "text.xml"},
      {"two roots", "<a/><b/>", "two.xml"},
      {"undeclared entity", "<a>&nbsp;</a>", "entity.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.content) WriteFileBytes(dir_.File(c.name), *c.content);
    EXPECT_EQ(RaisedKind([&] { Document::Load(dir_.File(c.name)); }), ErrorKind::kFileError);
  }
}

// A load compares what libxml2 makes with what its parser read, and fails
// for memory where they differ. Where libxml2 makes other than it read by
// design, the file loads as it did: the first of repeated declarations kept,
// an attribute default that is no value of its type dropped, an empty
// prefixed namespace refused, an entity's content read apart from the
// namespaces around its reference.
TEST_F(XmlDomTest, LoadTakesWhatLibxmlLeavesOutByDesign) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"repeated declarations",
       "<!DOCTYPE r [<!ELEMENT r ANY><!ELEMENT r EMPTY><!ATTLIST r a CDATA '1'>"
       "<!ATTLIST r a CDATA '2'><!ENTITY e '1'><!ENTITY e '2'><!ENTITY % p '1'>"
       "<!ENTITY % p '2'><!NOTATION n SYSTEM 'a'><!NOTATION n SYSTEM 'b'>]><r>&e;</r>"},
      {"redeclared predefined entities",
       "<!DOCTYPE r [<!ENTITY lt '&#38;#60;'><!ENTITY amp 'x'>]><r>&lt;&amp;</r>"},
      {"default that is no value of its type", "<!DOCTYPE r [<!ATTLIST r a NMTOKEN 'x y'>]><r/>"},
      {"empty prefixed namespace", "<r xmlns:p=''><p:a/></r>"},
      {"entity content among namespaces",
       "<!DOCTYPE r [<!ENTITY e '<b>粗</b><q:b q:x=\"1\">体</q:b>'>]>"
       "<r xmlns='urn:r' xmlns:q='urn:q'><a>&e;</a></r>"},
  };
  for (const auto& [label, xml] : cases) {
    SCOPED_TRACE(label);
    EXPECT_NO_THROW(LoadText(xml));
  }
}

// A file that gives no size ahead (a pipe) is read whole, however often the
// room it is read into grows.
TEST_F(XmlDomTest, LoadReadsAFileOfNoKnownSizeWhole) {
  constexpr int kElements = 20000;  // about 300 kB
  std::string xml = "<r>";
  for (int i = 0; i < kElements; ++i) xml += "<e>" + std::to_string(i) + "</e>";
  xml += "</r>";
  const std::string path = dir_.File("pipe.xml");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::thread writer([&] { WriteFileBytes(path, xml); });
  std::unique_ptr<Document> doc;
  EXPECT_NO_THROW(doc = Document::Load(path));
  writer.join();
  ASSERT_TRUE(doc);
  const std::vector<Node> elements = doc->Root().ChildElements();
  ASSERT_EQ(elements.size(), static_cast<std::size_t>(kElements));
  for (int i = 0; i < kElements; ++i) ASSERT_EQ(elements[i].Text(), std::to_string(i));
}

TEST_F(XmlDomTest, LoadReadsNoExternalEntityOrDtd) {
  WriteFileBytes(dir_.File("secret.txt"), "SECRET");
  auto doc = LoadText(
      "<!DOCTYPE r SYSTEM \"absent.dtd\" [<!ENTITY ext SYSTEM \"secret.txt\">]>"
      "<r><a>before</a>&ext;<b>after</b></r>");
  EXPECT_EQ(doc->Root().Text().find("SECRET"), std::string::npos);
  EXPECT_EQ(doc->Root().ChildElements().size(), 2u);
}

TEST_F(XmlDomTest, CreateElementAcceptsOnlyValidNames) {
  Document doc;
  for (const char* name : {"REPORTCONTENT", "指标名称", "值1", "xsl:for-each", "_a", "a-b.c"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(doc.CreateElement(name).Name(), name);
  }
  const std::vector<std::string> invalid = {
      "", "1a", "a b", " a", "a ", "值 1", "a\tb", "<a>", "a&b", "a\xff", std::string("a\0b", 3)};
  for (const std::string& name : invalid) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RaisedKind([&] { doc.CreateElement(name); }), ErrorKind::kInvalidXmlName);
  }
}

TEST_F(XmlDomTest, TextsAndAttributeValuesSurviveSaveAndReloadExactly) {
  const std::string text = "  首行缩进\r\nCR LF & <tag> &amp; \"双引号\" 'single'\ttab ◆，。\n한";
  for (const char* encoding : {"UTF-8", "GB2312", "GBK"}) {
    SCOPED_TRACE(encoding);
    const std::string path = dir_.File(std::string("texts-") + encoding + ".xml");
    WriteFileBytes(path, std::string("<?xml version=\"1.0\" encoding=\"") + encoding + "\"?><r/>");
    auto doc = Document::Load(path);
    Node element = doc->CreateElement("T");
    element.SetText(text);
    element.SetAttribute("v", text);
    doc->Root().AppendChild(element);
    doc->Save(path);

    auto reloaded = Document::Load(path);
    EXPECT_EQ(reloaded->Encoding(), encoding);
    Node saved = reloaded->Root().ChildElements().at(0);
    EXPECT_EQ(saved.Text(), text);
    EXPECT_EQ(saved.Attribute("v"), text);
  }
}

TEST_F(XmlDomTest, SetTextReplacesChildrenAndStoresTextLiterally) {
  auto doc = LoadText("<r><a>old<b/>text</a></r>");
  Node a = doc->Root().ChildElements()[0];
  a.SetText("&lt;kept&gt;");
  ASSERT_EQ(a.Children().size(), 1u);
  EXPECT_EQ(a.Children()[0].Kind(), NodeKind::kText);
  EXPECT_EQ(a.Text(), "&lt;kept&gt;");
  a.SetText("");
  EXPECT_TRUE(a.Children().empty());
}

TEST_F(XmlDomTest, TextsXmlCannotCarryAreRefused) {
  auto doc = LoadText("<r><a k=\"v\">kept</a></r>");
  Node a = doc->Root().ChildElements()[0];
  const std::vector<std::string> refused = {
      "bell\x07",           // a control character
      std::string("a\0b", 3),
      "\xff",               // not UTF-8
      "\xc0\x80",           // an over-long form
      "\xed\xa0\x80",       // a surrogate
      "\xef\xbf\xbe",       // U+FFFE
  };
  for (const std::string& text : refused) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(RaisedKind([&] { a.SetText(text); }), ErrorKind::kInvalidArgument);
    EXPECT_EQ(RaisedKind([&] { a.SetAttribute("k", text); }), ErrorKind::kInvalidArgument);
  }
  EXPECT_EQ(a.Text(), "kept");
  EXPECT_EQ(a.Attribute("k"), "v");
}

TEST_F(XmlDomTest, TextsAndNamesOverTheLoaderLimitsAreRefused) {
  auto doc = LoadText("<r/>");
  Node element = doc->CreateElement("a");
  EXPECT_EQ(RaisedKind([&] { element.SetText(std::string(kMaxTextBytes + 1, 'x')); }),
            ErrorKind::kInvalidArgument);
  EXPECT_EQ(
      RaisedKind([&] { element.SetAttribute("v", std::string(kMaxAttributeValueBytes + 1, 'x')); }),
      ErrorKind::kInvalidArgument);
  EXPECT_EQ(RaisedKind([&] { doc->CreateElement(std::string(kMaxNameBytes + 1, 'n')); }),
            ErrorKind::kInvalidXmlName);
  EXPECT_EQ(RaisedKind([&] { element.SetAttribute(std::string(kMaxNameBytes + 1, 'n'), ""); }),
            ErrorKind::kInvalidXmlName);
  // At the limits the document saves and loads again, also with long names
  // beyond its first 10,000,000 bytes.
  element.SetText(std::string(kMaxTextBytes, 'x'));
  element.SetAttribute(std::string(kMaxNameBytes, 'n'), std::string(kMaxAttributeValueBytes, 'v'));
  doc->Root().AppendChild(element);
  Node named = doc->CreateElement(std::string(kMaxNameBytes, 'e'));
  named.SetAttribute(std::string(kMaxNameBytes, 'n'), std::string(kMaxAttributeValueBytes, 'v'));
  doc->Root().AppendChild(named);
  doc->Save(dir_.File("doc.xml"));
  EXPECT_EQ(Document::Load(dir_.File("doc.xml"))->Root().ChildElements().size(), 2u);
}

// libxml2 reads a file in chunks of 4,000 bytes and misreads a name when a
// character outside ASCII starts where a chunk ends, 250 bytes or more into
// the name. Each accepted name is saved 4,000 times, each copy one byte
// further into its chunk than the one before, as element and attribute
// name, and must read back through libxml2's own file reader and through
// ours. Names over the cap are refused.
TEST_F(XmlDomTest, NamesReadBackAtEveryPlaceInAFileChunk) {
  const auto repeat = [](std::string_view unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
  };
  const std::string han = "中";      // 3 bytes
  const std::string accented = "é";  // 2 bytes
  struct NameCase {
    std::string name;
    bool accepted;
  };
  const std::vector<NameCase> cases = {
      {"Z" + repeat(han, 83), true},   // 250 bytes, the cap
      {"Z" + repeat(han, 84), false},  // a character starts at byte 250
      {repeat(accented, 125), true},   // 250 bytes
      {repeat(accented, 126), false},
      {repeat("a", 247) + han, true},  // ends at the cap
      {repeat("a", 250) + han, false},
      {repeat("a", 600), true},        // ASCII only: not capped
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name.size());
    auto doc = LoadText("<r/>");
    if (!c.accepted) {
      EXPECT_EQ(RaisedKind([&] { doc->CreateElement(c.name); }), ErrorKind::kInvalidXmlName);
      EXPECT_EQ(RaisedKind([&] { doc->Root().SetAttribute(c.name, ""); }),
                ErrorKind::kInvalidXmlName);
      continue;
    }
    // One copy, <NAME NAME="">x..</NAME>, takes 3 * size + 9 + padding
    // bytes; an odd length not divisible by 5 is coprime to 4,000, so the
    // copies start at every offset of a chunk.
    std::size_t padding = 1;
    while ((3 * c.name.size() + 9 + padding) % 2 == 0 ||
           (3 * c.name.size() + 9 + padding) % 5 == 0) {
      ++padding;
    }
    for (int i = 0; i < 4000; ++i) {
      Node element = doc->CreateElement(c.name);
      element.SetAttribute(c.name, "");
      element.SetText(std::string(padding, 'x'));
      doc->Root().AppendChild(element);
    }
    const std::string path = dir_.File("names.xml");
    doc->Save(path);
    xmlDoc* read = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR);
    EXPECT_NE(read, nullptr);
    xmlFreeDoc(read);
    EXPECT_EQ(Document::Load(path)->Root().ChildElements().size(), 4000u);
  }
}

// What is appended while recording comes out again on UndoRecorded, also
// elements built inside a new element before it went in; the first refusal
// is kept for the caller.
TEST_F(XmlDomTest, RecordedAppendsAreUndoneAndTheFirstRefusalKept) {
  auto doc = LoadText("<r><a/></r>");
  Node a = doc->Root().ChildElements()[0];
  doc->StartRecording();
  Node row = doc->CreateElement("row");
  row.AppendChild(doc->CreateElement("cell"));
  a.AppendChild(row);
  row.AppendChild(doc->CreateElement("late"));
  doc->Root().AppendChild(doc->CreateElement("b"));
  EXPECT_FALSE(doc->RecordedFailure());
  EXPECT_THROW(doc->CreateElement("bad name"), Error);
  EXPECT_THROW(a.SetText("\x01"), Error);
  ASSERT_TRUE(doc->RecordedFailure());
  EXPECT_EQ(doc->RecordedFailure()->kind(), ErrorKind::kInvalidXmlName);
  doc->UndoRecorded();
  EXPECT_FALSE(doc->RecordedFailure());
  doc->Save(dir_.File("doc.xml"));
  EXPECT_EQ(ReadFileBytes(dir_.File("doc.xml")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><a/></r>\n");

  // Kept when recording stops without an undo; a refusal outside a
  // recording is not kept.
  doc->StartRecording();
  doc->Root().AppendChild(doc->CreateElement("kept"));
  doc->StopRecording();
  EXPECT_THROW(doc->CreateElement("1bad"), Error);
  EXPECT_FALSE(doc->RecordedFailure());
  EXPECT_EQ(Names(doc->Root().ChildElements()), (std::vector<std::string>{"a", "kept"}));
}

TEST_F(XmlDomTest, AppendChildTakesOnlyNewElementsOfTheSameDocument) {
  auto doc = LoadText("<r><!--c--></r>");
  Document other;
  Node root = doc->Root();
  Node outer = doc->CreateElement("outer");
  Node inner = doc->CreateElement("inner");
  EXPECT_FALSE(outer.Parent());
  outer.AppendChild(inner);
  EXPECT_EQ(RaisedKind([&] { inner.AppendChild(outer); }), ErrorKind::kInvalidArgument);
  EXPECT_EQ(RaisedKind([&] { outer.AppendChild(outer); }), ErrorKind::kInvalidArgument);
  root.AppendChild(outer);
  EXPECT_EQ(outer.Parent(), root);
  EXPECT_EQ(RaisedKind([&] { root.AppendChild(inner); }), ErrorKind::kInvalidArgument);
  EXPECT_EQ(RaisedKind([&] { root.AppendChild(other.CreateElement("x")); }),
            ErrorKind::kInvalidArgument);
  EXPECT_EQ(RaisedKind([&] { root.Children()[0].AppendChild(doc->CreateElement("y")); }),
            ErrorKind::kInvalidArgument);
  EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"#comment", "outer"}));
}

TEST_F(XmlDomTest, SaveKeepsDeclaredEncodingAndAddsNoIndentation) {
  const std::string path = dir_.CopyFixture("report_data_gb2312.xml");
  const std::string original = ReadFileBytes(path);
  auto doc = Document::Load(path);
  EXPECT_EQ(doc->Encoding(), "GB2312");
  doc->Root().AppendChild(doc->CreateElement("REPORTCONTENT"));
  doc->Save(path);

  const std::string saved = ReadFileBytes(path);
  EXPECT_EQ(saved.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ANALYSEREPORT><REPORTHEAD>", 0),
            0u)
      << saved;
  // The company's name is written with the very bytes the host's file used.
  const auto between = [](const std::string& text) {
    const std::size_t start = text.find("<ANALYSECOMPANY>");
    return text.substr(start, text.find("</ANALYSECOMPANY>") - start);
  };
  EXPECT_EQ(between(saved), between(original));
  EXPECT_NE(saved.find("<REPORTCONTENT/></ANALYSEREPORT>\n"), std::string::npos);
  EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2);
}

TEST_F(XmlDomTest, FailedSaveLeavesTheOldFileWhole) {
  const std::string path = dir_.CopyFixture("report_data_gb2312.xml");
  const std::string original = ReadFileBytes(path);
  {
    // GB2312 has no hangul: the name could only be written as a reference,
    // which no parser reads back as a name.
    auto doc = Document::Load(path);
    doc->Root().AppendChild(doc->CreateElement("한"));
    EXPECT_EQ(RaisedKind([&] { doc->Save(path); }), ErrorKind::kFileError);
  }
  EXPECT_EQ(RaisedKind([&] { Document().Save(path); }), ErrorKind::kFileError);
  EXPECT_EQ(ReadFileBytes(path), original);
  // No temporary file is left behind either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()),
            1);
  auto doc = Document::Load(path);
  EXPECT_EQ(RaisedKind([&] { doc->Save(dir_.File("no/such/folder/doc.xml")); }),
            ErrorKind::kFileError);
}

TEST_F(XmlDomTest, SaveKeepsPermissionsAndSymbolicLinks) {
  const std::string path = dir_.CopyFixture("report_data.xml");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const std::string link = dir_.File("link.xml");
  std::filesystem::create_symlink(path, link);

  auto doc = Document::Load(link);
  doc->Root().AppendChild(doc->CreateElement("ADDED"));
  doc->Save(link);

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  struct stat status;
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_NE(ReadFileBytes(path).find("<ADDED/>"), std::string::npos);
}

TEST_F(XmlDomTest, CreatedXslElementsActAsXsltInTheSavedStylesheet) {
  const std::string style = dir_.CopyFixture("report_style.xsl");
  auto doc = Document::Load(style);
  // The body: template, html element, its second child.
  Node body = doc->Root().ChildElements()[0].ChildElements()[0].ChildElements()[1];
  ASSERT_EQ(body.Name(), "body");
  Node loop = doc->CreateElement("xsl:for-each");
  loop.SetAttribute("select", "ANALYSEREPORT/*[1]/*");
  Node span = doc->CreateElement("span");
  Node name = doc->CreateElement("xsl:value-of");
  name.SetAttribute("select", "name()");
  span.AppendChild(name);
  loop.AppendChild(span);
  body.AppendChild(loop);
  doc->Save(style);

  const std::string html = test_support::RenderHtml(test_support::FixturePath("report_data.xml"), style);
  EXPECT_TRUE(test_support::ContainsInOrder(
      html, {"<span>ANALYSECOMPANY</span>", "<span>ANALYSETEMPLATEID</span></body>"}));
}

}  // namespace
}  // namespace qvr::xml
