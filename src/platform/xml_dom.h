#ifndef QVR_PLATFORM_XML_DOM_H_
#define QVR_PLATFORM_XML_DOM_H_

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml_name.h"
#include "qvr/error.h"

// libxml2's own types, named here only so that a handle can point at them;
// nothing outside src/platform/xml_* includes libxml2.
struct _xmlDoc;
struct _xmlNode;

// The XML document object the report documents live in: load a file, walk
// and extend the tree, save it back.
//
// What a host's file holds is kept as it is, with one exception made at load:
// text nodes made only of white space are dropped at every depth (they are
// the indentation between elements), except inside an xsl:text element and
// under xml:space="preserve". So positions among a node's children count
// elements, comments and processing instructions.
namespace qvr::xml {

class Document;

// The longest text, attribute value and name a document accepts: a saved
// document holding a longer one would not load again under libxml2's
// default limits (which our own loader and a host's renderer use). An
// attribute value is read within one 10,000,000-byte window together with
// the markup around it, so it gets a margin below that.
constexpr std::size_t kMaxTextBytes = 10'000'000;
constexpr std::size_t kMaxAttributeValueBytes = 9'000'000;
constexpr std::size_t kMaxNameBytes = 50'000;
// A name holding any character outside ASCII is capped far lower. libxml2
// 2.9.14, reading a file, scans a name within a window that holds at least
// 250 bytes from where the name starts; when a later character of the name
// starts exactly where the window ends, the refill hands its first byte back
// as a character of its own and the name is misread, so the file does not
// load. That can only happen to a character starting 250 or more bytes into
// the name, and does not matter for ASCII characters, which are one byte.
constexpr std::size_t kMaxNonAsciiNameBytes = 250;
static_assert(name_grammar::kMaxSimpleNameBytes <= kMaxNonAsciiNameBytes);

// The longest name a document accepts: kMaxNonAsciiNameBytes when `name`
// holds a byte outside ASCII, kMaxNameBytes otherwise. Only what a document
// writes is capped so; a stylesheet may still select a longer name.
std::size_t MaxNameBytes(std::string_view name);

enum class NodeKind { kElement, kText, kCData, kComment, kProcessingInstruction, kOther };

// A handle on a node of a Document. It owns nothing: it is cheap to copy and
// stays valid as long as the document does and the node is not replaced by
// SetText on one of its ancestors. A default handle is null.
class Node {
 public:
  Node() = default;

  explicit operator bool() const { return node_ != nullptr; }
  bool operator==(const Node& other) const { return node_ == other.node_; }

  NodeKind Kind() const;
  bool IsElement() const { return Kind() == NodeKind::kElement; }

  // The name a DOM shows: an element's or attribute's name with its prefix
  // ("xsl:for-each"), a processing instruction's target, "#text",
  // "#cdata-section", "#comment".
  std::string Name() const;
  // An element's name without its prefix, and the URI of the namespace it is
  // in ("" when it is in none). A name written with an undeclared prefix is
  // in no namespace, and its local name is the whole name.
  std::string LocalName() const;
  std::string NamespaceUri() const;

  // Children of every kind, in document order. A node that is not an element
  // has none.
  std::vector<Node> Children() const;
  // The children that are elements, in document order.
  std::vector<Node> ChildElements() const;
  // The first child that is an element, and the next sibling that is one;
  // null when there is none. A walk with them builds no list.
  Node FirstChildElement() const;
  Node NextSiblingElement() const;
  // The parent element; null for the root element and for a new element that
  // has not been appended yet.
  Node Parent() const;

  // Attributes in document order; namespace declarations are not attributes.
  int AttributeCount() const;
  bool HasAttributes() const;
  // The name and value of attribute `index` (0 = the first); raises
  // subscript out of range when there is no such attribute.
  std::string AttributeName(int index) const;
  std::string AttributeValue(int index) const;
  // The same as Name and AttributeValue, without a copy where the document
  // holds the text in one piece, and copied into `scratch` otherwise: for
  // lookups that compare many nodes. The view lasts until the node or
  // `scratch` changes.
  std::string_view NameView(std::string& scratch) const;
  std::string_view AttributeValueView(int index, std::string& scratch) const;
  // The value of the attribute named `name`, if the element has one.
  std::optional<std::string> Attribute(std::string_view name) const;
  // An existing attribute keeps its place and takes the new value; a new one
  // comes last. The value is stored literally ("&amp;" stays eight
  // characters). Raises invalid XML name for a bad name and invalid argument
  // for a value that is not valid XML text (qvr::IsValidXmlText) or is
  // longer than kMaxAttributeValueBytes; both count as refusals of the
  // document. Raises overflow, "out of memory while writing ...", when
  // libxml2 cannot allocate the attribute whole; the attribute is then gone.
  void SetAttribute(std::string_view name, std::string_view value);
  // The same with a name known to be valid, which is not checked again.
  void SetKnownAttribute(xml::Name name, std::string_view value);

  // The text of all text descendants, in document order.
  std::string Text() const;
  // Replaces an element's children by one text node holding `text`
  // literally; the empty text leaves no child. Raises invalid argument for a
  // text that is not valid XML text (qvr::IsValidXmlText) or is longer than
  // kMaxTextBytes, and counts it as a refusal of the document. Raises
  // overflow ("out of memory while writing ...") when libxml2 cannot
  // allocate the text node whole; the element is then left without text.
  void SetText(std::string_view text);

  // Appends `child` as this element's last child. `child` must be an element
  // made by CreateElement of the same document and not appended yet; anything
  // else raises invalid argument.
  void AppendChild(Node child);

 private:
  friend class Document;
  Node(Document* owner, _xmlNode* node) : owner_(owner), node_(node) {}
  Node Wrap(_xmlNode* node) const { return Node(owner_, node); }
  _xmlNode* ElementOrRaise() const;

  Document* owner_ = nullptr;
  _xmlNode* node_ = nullptr;
};

class Document {
 public:
  // A document without a root element.
  Document();
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  // Reads and parses a file synchronously, without loading any DTD, without
  // expanding external entities and without network access. Raises a file
  // error when the file cannot be read or is not well-formed XML, and
  // OutOfMemory ("out of memory while loading" and the file) when memory
  // runs out.
  static std::unique_ptr<Document> Load(const std::string& path);

  // The root element; null when the document has none.
  Node Root();

  // A new element, not yet in the tree: append it with Node::AppendChild. A
  // prefixed name ("xsl:for-each") is kept literally, so it is bound to the
  // namespace its prefix has where the saved file declares it. Raises
  // invalid XML name when `name` is not valid (IsValidName), and counts it as a
  // refusal. Raises overflow ("out of memory while writing ...") when
  // libxml2 cannot allocate the element whole.
  Node CreateElement(std::string_view name);
  // The same with a name known to be valid, which is not checked again.
  Node CreateKnownElement(Name name);
  // Frees `element`, made by CreateElement and not appended, with what was
  // appended into it: a writer that fails to fill a new element keeps
  // nothing of it until the document goes. Handles on them become invalid.
  // Raises invalid argument for any other node.
  void Discard(Node element);
  // `name` as a known element name, checked once here as CreateElement
  // checks it (and raising, a refusal, as it does), for a writer that
  // creates many elements of a name from outside. The Name points into
  // `name`.
  Name CheckedName(const std::string& name);
  Name CheckedName(std::string&& name) = delete;  // the Name would outlive it

  // Refuses a name that a caller is about to write into a text or an
  // attribute value (an XPath step, say) by a rule of its own: raises invalid
  // XML name ("<reason>: <the name, quoted and shortened>") and counts it as
  // a refusal, so a recording caller takes its writes back as for a name the
  // document refused itself.
  [[noreturn]] void RefuseName(std::string_view reason, std::string_view name);

  // Recording, so that what a caller wrote can be taken back as a whole:
  // from StartRecording on, the document notes, for each element of its
  // tree that receives new children, the child it ended with before them,
  // and the first write that failed: a text or name it refused, or one a
  // caller noted with RecordFailure. Its notes grow with the
  // elements written to, not with the elements appended: a table of tens
  // of thousands of rows written into one section is one note. Recordings
  // do not nest: starting one while one runs raises invalid argument (a
  // document serves one call at a time). Only appends are recorded: a caller that records writes by
  // appending.
  void StartRecording();
  // The error of the first failed write since StartRecording; none when
  // there was none.
  const std::optional<Error>& RecordedFailure() const { return recorded_failure_; }
  // Notes `failure` as a failed write of the recording, unless one was
  // noted before: a write cut short by memory that ran out, whose caller
  // may not look at the writer's result.
  void RecordFailure(const Error& failure) noexcept;
  // Removes the elements appended since StartRecording, newest first, and
  // stops recording: the tree is as it was when recording started.
  void UndoRecorded() noexcept;
  // Stops recording and keeps what was written.
  void StopRecording() noexcept;

  // The encoding the document declares ("" when it declares none, which
  // means UTF-8).
  std::string Encoding() const;

  // Writes the document to `path` in its declared encoding, without added
  // indentation, streaming it to the file. The file is replaced in one step
  // (see ReplacementFile), so a failed or killed save leaves the old file
  // whole. Raises a file error for a document without a root element, for an
  // element or attribute name the declared encoding cannot carry (a
  // character it lacks is written as a reference, fine in a text but not in
  // a name), for a file the process may not write, and when the file cannot
  // be written; the error's description names the file `named_as` (the name
  // the caller was given for `path`) and holds libxml2's own messages.
  // Memory that runs out raises OutOfMemory, "out of memory while saving"
  // and the file.
  void Save(const std::string& path, const std::string& named_as) const;
  void Save(const std::string& path) const { Save(path, path); }

 private:
  friend class Node;
  explicit Document(_xmlDoc* doc);

  // The checks every text and name passes before it is written; a failure
  // raises and is a refusal.
  void RequireText(std::string_view text, std::size_t max_bytes);
  void RequireName(std::string_view name, const char* what);
  [[noreturn]] void Refuse(ErrorKind kind, std::string description);
  // Raises overflow, "out of memory while writing <what>", and notes it as
  // a failed write: libxml2 handed back no node, or one without its name or
  // text (its constructors do not say when an allocation inside them
  // failed). The caller frees what it got first.
  [[noreturn]] void RaiseOutOfMemory(const char* what);
  // Makes room for the note RecordAppend may take, before an element is
  // linked into the tree: the note then cannot fail once it is in, so no
  // element is ever in the tree unrecorded.
  void ReserveRecord();
  // Notes an element just appended under `parent`, while recording.
  void RecordAppend(_xmlNode* parent, _xmlNode* child) noexcept;
  // What marks an element appended during the current recording.
  void* RecordingMark() const;

  _xmlDoc* doc_;
  // Holds the elements created and not appended yet, as its children, so
  // that they are freed with the document; it is no part of the tree.
  _xmlNode* unplaced_;
  // Atomic so that a second thread starting a recording sees the first one
  // (detection of that misuse is best effort: nothing else here is shared).
  std::atomic<bool> recording_ = false;
  // Counts the recordings, so that each marks the elements it appends with
  // a mark of its own (see RecordAppend).
  std::size_t recordings_ = 0;
  // An element of the tree that received children while recording, and
  // its last child before them (null when it had none).
  struct WrittenTo {
    _xmlNode* parent;
    _xmlNode* last_before;
  };
  // In the order they were first written to.
  std::vector<WrittenTo> recorded_;
  std::optional<Error> recorded_failure_;
};

// True when `name` is a valid qualified XML name: one name, or a prefix and
// a local name joined by one colon ("xsl:for-each"), neither part starting
// with a digit, "-" or "." (or any other character that cannot start a name).
bool IsValidName(std::string_view name);

// qvr::IsValidXmlText for the library's own checks, inside a call that
// prepared its thread already.
bool IsXmlText(std::string_view text);

}  // namespace qvr::xml

#endif  // QVR_PLATFORM_XML_DOM_H_
