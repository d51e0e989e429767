// What LoadXml takes for a document, with every libxml2 release: never a
// file cut short, a second document or text after the root, or an element
// with an attribute written twice, also where the file names a prefix that
// no declaration binds (libxml2 2.12 and 2.14 stop looking for the rest
// once they have said so); and every file the suite and the sample host
// load, in each encoding the loader reads, loads as before.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "libxml_releases/release_documents.h"
#include "qvr/cxml.h"
#include "qvr/diagnostics.h"

namespace qvr {
namespace {

using test_support::ScratchFolder;

// LoadXml of a file holding `bytes`: "" when it returned true, else the
// reason the sink got. Each file is new and removed after the load: ext4
// flushes a file rewritten in place to disk first, a hundred times slower.
std::string LoadOf(const ScratchFolder& folder, const std::string& bytes) {
  const std::string file = folder.File("loaded.xml");
  std::ofstream(file, std::ios::binary) << bytes;
  std::string reason;
  const DiagnosticsSink previous =
      SetDiagnosticsSink([&](const std::string& message) { reason += message; });
  CXml builder;
  const bool loaded = builder.LoadXml(file);
  SetDiagnosticsSink(previous);
  std::remove(file.c_str());
  if (loaded) return "";
  return reason.empty() ? "false without a reason" : reason;
}

// True when `reason` is a load's refusal of a file that is not XML.
bool RefusedAsNotWellFormed(const std::string& reason) {
  return reason.find("Not a well-formed XML document: ") != std::string::npos &&
         reason.find("(file error)") != std::string::npos;
}

// `text` (UTF-8) in the encoding `encoding` names to iconv.
std::string Encoded(const std::string& text, const char* encoding) {
  iconv_t converter = iconv_open(encoding, "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error(encoding);
  std::string in = text;
  std::string out(4 * text.size() + 4, '\0');
  char* in_at = in.data();
  char* out_at = out.data();
  std::size_t in_left = in.size();
  std::size_t out_left = out.size();
  const std::size_t converted = iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  if (converted == static_cast<std::size_t>(-1)) throw std::runtime_error(encoding);
  out.resize(out.size() - out_left);
  return out;
}

// A document in one of the encodings the loader reads: `root` and what
// follows it (UTF-8), with the declaration or byte order mark it needs.
struct Encoding {
  const char* name;
  std::string (*document)(const std::string& root);
};

const Encoding kEncodings[] = {
    {"UTF-8", [](const std::string& root) { return root; }},
    {"GB2312",
     [](const std::string& root) {
       return Encoded("<?xml version=\"1.0\" encoding=\"GB2312\"?>" + root, "GB2312");
     }},
    {"UTF-16LE",
     [](const std::string& root) { return std::string("\xff\xfe") + Encoded(root, "UTF-16LE"); }},
    {"UTF-16BE",
     [](const std::string& root) { return std::string("\xfe\xff") + Encoded(root, "UTF-16BE"); }},
};

// A report section with `note` between its two paragraphs. Nothing follows
// the root, so that every cut leaves an element open.
std::string Report(const std::string& note) {
  return "<ANALYSEREPORT><REPORTCONTENT id=\"A1\"><ONEOFREPORT>第一段</ONEOFREPORT>" + note +
         "<ONEOFREPORT>第二段</ONEOFREPORT></REPORTCONTENT></ANALYSEREPORT>";
}

// The namespace errors libxml2 reports without failing the load, and none.
const struct {
  const char* error;
  std::string root;
} kReports[] = {
    {"none", Report("<NOTE>注</NOTE>")},
    {"unbound element prefix", Report("<x:NOTE>注</x:NOTE>")},
    {"unbound attribute prefix", Report("<NOTE y:n=\"1\">注</NOTE>")},
    {"empty namespace name", Report("<NOTE xmlns:p=\"\">注</NOTE>")},
};

// A file cut short at any byte (a copy that stopped, a disk that filled) is
// refused, in every encoding, also after a namespace error.
TEST(WellFormedLoadTest, EveryCutOfAReportIsRefused) {
  ScratchFolder folder;
  for (const Encoding& encoding : kEncodings) {
    for (const auto& report : kReports) {
      const std::string whole = encoding.document(report.root);
      ASSERT_EQ(LoadOf(folder, whole), "") << encoding.name << ", " << report.error;
      std::vector<std::string> wrong;
      for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const std::string reason = LoadOf(folder, whole.substr(0, cut));
        if (!RefusedAsNotWellFormed(reason)) {
          wrong.push_back("cut at byte " + std::to_string(cut) + " of " +
                          std::to_string(whole.size()) + ": " +
                          (reason.empty() ? "loaded" : reason));
        }
      }
      EXPECT_EQ(wrong, std::vector<std::string>())
          << encoding.name << ", namespace error: " << report.error;
    }
  }
}

// What may follow the root: white space, comments and processing
// instructions; anything else is a second document or a fault. A NUL byte
// too, which libxml2 before 2.12 took for the end of the input.
TEST(WellFormedLoadTest, OnlyCommentsInstructionsAndSpaceFollowTheRoot) {
  const char* const kRoots[] = {"<REPORT/>", "<x:REPORT/>", "<REPORT y:n=\"1\">x</REPORT>"};
  const struct {
    std::string after;
    bool loads;
  } kCases[] = {
      {"", true},
      {"\n \t\r\n", true},
      {"<!-- 注 -->\n<?host step=\"2\"?>\n", true},
      {"<REPORT/>", false},
      {"\n<x:REPORT/>", false},
      {"<!-- 注 --><REPORT/>", false},
      {"<?xml version=\"1.0\"?><REPORT/>", false},
      {"文字", false},
      {"\ntext\n", false},
      {"</REPORT>", false},
      {"<", false},
      {"&amp;", false},
      {"<![CDATA[x]]>", false},
      {std::string(1, '\0'), false},
      {std::string("\n\0\n", 3), false},
  };
  ScratchFolder folder;
  for (const Encoding& encoding : kEncodings) {
    for (const char* root : kRoots) {
      for (const auto& after : kCases) {
        const std::string reason = LoadOf(folder, encoding.document(root + after.after));
        if (after.loads) {
          EXPECT_EQ(reason, "") << encoding.name << ": " << root << after.after;
        } else {
          EXPECT_TRUE(RefusedAsNotWellFormed(reason))
              << encoding.name << ": " << root << after.after << ": "
              << (reason.empty() ? "loaded" : reason);
        }
      }
      // A NUL byte after the encoded document: in UTF-16 half a character.
      const std::string reason = LoadOf(folder, encoding.document(root) + '\0');
      EXPECT_TRUE(RefusedAsNotWellFormed(reason))
          << encoding.name << ": " << root
          << " and a NUL byte: " << (reason.empty() ? "loaded" : reason);
    }
  }
}

// An attribute is one name, prefix and local name as written, however its
// prefix is bound; names that differ in the prefix alone are two (libxml2
// may call that a namespace error, which leaves the load true). The reason
// names the attribute, whether libxml2 or the library found it.
TEST(WellFormedLoadTest, AnAttributeWrittenTwiceIsRefused) {
  std::string many;
  for (int i = 0; i < 40; ++i) many += " n" + std::to_string(i) + "=\"\"";
  const struct {
    const char* what;
    std::string root;
    const char* repeated;  // null where the document loads
  } kCases[] = {
      {"unprefixed", "<P amount=\"1\" amount=\"2\"/>", "amount"},
      {"unbound prefix", "<P y:amount=\"1\" y:amount=\"2\"/>", "y:amount"},
      {"unbound prefix, third", "<elem a:n=\"\" b:n=\"\" b:n=\"\"/>", "b:n"},
      {"bound prefix", "<P xmlns:y=\"urn:y\" y:amount=\"1\" y:amount=\"2\"/>", "y:amount"},
      {"bound to one name, third",
       "<doc xmlns:a=\"urn:a\" xmlns:b=\"urn:a\"><elem a:n=\"\" b:n=\"\" b:n=\"\"/></doc>", "b:n"},
      {"in a child", "<R><S><P t=\"\" y:amount=\"1\" u=\"\" y:amount=\"2\">x</P></S></R>",
       "y:amount"},
      {"among many", "<P y:n=\"1\"" + many + " y:n=\"2\"/>", "y:n"},
      {"in an entity", "<!DOCTYPE R [<!ENTITY e \"<P y:n='1' y:n='2'/>\">]><R>&e;</R>", "y:n"},
      {"other prefix", "<P a:n=\"1\" b:n=\"2\" n=\"3\"/>", nullptr},
      {"many", "<P y:n=\"1\"" + many + "/>", nullptr},
      {"an entity used twice", "<!DOCTYPE R [<!ENTITY e \"<P y:n='1' n='2'/>\">]><R>&e;&e;</R>",
       nullptr},
      {"and a default", "<!DOCTYPE P [<!ATTLIST P y:n CDATA 'd'>]><P y:n=\"1\"/>", nullptr},
  };
  ScratchFolder folder;
  for (const auto& c : kCases) {
    const std::string reason = LoadOf(folder, c.root);
    if (c.repeated == nullptr) {
      EXPECT_EQ(reason, "") << c.what << ": " << c.root;
    } else {
      EXPECT_TRUE(RefusedAsNotWellFormed(reason) && reason.find(c.repeated) != std::string::npos)
          << c.what << ": " << c.root << ": " << (reason.empty() ? "loaded" : reason);
    }
  }
}

// The content of the file `path`.
std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The documents the suite and the sample host load.
TEST(WellFormedLoadTest, FixturesAndTemplatesLoad) {
  ScratchFolder folder;
  for (const char* path :
       {QVR_FIXTURES_DIR "/report_data.xml", QVR_FIXTURES_DIR "/report_data_gb2312.xml",
        QVR_FIXTURES_DIR "/report_style.xsl", QVR_SAMPLE_DIR "/report_template.xml",
        QVR_SAMPLE_DIR "/report_template.xsl"}) {
    EXPECT_EQ(LoadOf(folder, FileBytes(path)), "") << path;
  }
}

// A report of many pages in every encoding, larger than libxml2 reads or
// converts at once, with a namespace error at its start: it loads whole,
// and neither cut short nor followed by a second one, nor by text far
// after the root (beyond what libxml2 has read when the root ends).
TEST(WellFormedLoadTest, ALargeReportLoadsOnlyWhole) {
  std::string paragraphs;
  for (int i = 0; i < 2000; ++i) {
    paragraphs +=
        "<ONEOFREPORT n=\"" + std::to_string(i) + "\">营业收入增长了 12.5%</ONEOFREPORT>\n";
  }
  const std::string report = Report("<x:NOTE>注</x:NOTE>" + paragraphs);
  const std::string spaces(100000, ' ');
  ScratchFolder folder;
  for (const Encoding& encoding : kEncodings) {
    const std::string whole = encoding.document(report);
    EXPECT_EQ(LoadOf(folder, whole), "") << encoding.name;
    EXPECT_EQ(LoadOf(folder, encoding.document(report + spaces)), "") << encoding.name;
    const std::string wrong[] = {
        whole.substr(0, whole.size() - 2),
        whole + whole,
        encoding.document(report + spaces + "x"),
    };
    for (const std::string& bytes : wrong) {
      EXPECT_TRUE(RefusedAsNotWellFormed(LoadOf(folder, bytes)))
          << encoding.name << ", " << bytes.size() << " bytes";
    }
  }
}

}  // namespace
}  // namespace qvr
