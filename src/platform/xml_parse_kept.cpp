#include "platform/xml_parse_kept.h"

#include <libxml/SAX2.h>
#include <libxml/dict.h>
#include <libxml/entities.h>
#include <libxml/valid.h>

#include <cstring>

namespace qvr::xml {

namespace {

xmlParserCtxt* Parser(void* context) { return static_cast<xmlParserCtxt*>(context); }

const xmlChar* Find(const xmlChar* from, const xmlChar* end, char wanted) {
  return static_cast<const xmlChar*>(std::memchr(from, wanted, end - from));
}

// ---- Start tags ------------------------------------------------------------

// True when a node libxml2 made of a name read as `prefix:local_name` in
// namespace `uri` is named as read: in that namespace under that prefix
// (unless `in_scope` is false), or, where no declaration binds the prefix, by
// the whole name, which libxml2 puts together in its dictionary (before 2.13
// it names the node by its local name alone where that allocation fails).
bool KeepsName(const xmlChar* name, const xmlNs* ns, const xmlChar* local_name,
               const xmlChar* prefix, const xmlChar* uri, bool in_scope) {
  if (uri != nullptr) {
    return !in_scope ||
           (ns != nullptr && xmlStrEqual(ns->href, uri) && xmlStrEqual(ns->prefix, prefix));
  }
  return prefix == nullptr || xmlStrQEqual(prefix, local_name, name);
}

// True when `declared`, the namespace declarations libxml2 made for an
// element, are the `count` the parser read, two pointers each in
// `namespaces` (prefix, URI).
bool KeepsDeclarations(const xmlNs* declared, int count, const xmlChar** namespaces) {
  for (int i = 0; i < count; ++i, declared = declared->next) {
    if (declared == nullptr || !xmlStrEqual(declared->prefix, namespaces[2 * i]) ||
        !xmlStrEqual(declared->href, namespaces[2 * i + 1])) {
      return false;
    }
  }
  return declared == nullptr;
}

// The entity reference among `node` and its next siblings; null when there
// is none.
const xmlNode* NextReference(const xmlNode* node) {
  while (node != nullptr && node->type != XML_ENTITY_REF_NODE) node = node->next;
  return node;
}

// True when `attribute` holds, in order, the entity references of the value
// the parser read, [value, end), which comes with each of them as "&name;"
// and each ampersand as "&#38;". libxml2 splits such a value into texts and
// references, and before 2.13 cuts it short at a reference it cannot make,
// or makes the reference without its name.
bool KeepsReferences(const xmlAttr* attribute, const xmlChar* value, const xmlChar* end) {
  const xmlNode* reference = NextReference(attribute->children);
  for (const xmlChar* at = value; (at = Find(at, end, '&')) != nullptr;) {
    const xmlChar* name = at + 1;
    at = Find(name, end, ';');
    if (at == nullptr) break;
    if (*name == '#') continue;
    const int length = static_cast<int>(at - name);
    if (reference == nullptr || xmlStrncmp(reference->name, name, length) != 0 ||
        reference->name[length] != 0) {
      return false;
    }
    reference = NextReference(reference->next);
  }
  return reference == nullptr;
}

// True when `element`, just made by libxml2, holds the start tag the parser
// read: its name, its namespace declarations, and the name and references of
// each of the `parsed` attributes that stand in the file (`attributes`: five
// pointers each, local name, prefix, URI, value, value end), which libxml2
// makes first, in that order, before any default of a document type. The
// namespaces of names are compared where `in_scope` says libxml2 builds the
// element among those the parser has in scope.
bool KeepsStartTag(const xmlNode* element, const xmlChar* local_name, const xmlChar* prefix,
                   const xmlChar* uri, int namespace_count, const xmlChar** namespaces, int parsed,
                   const xmlChar** attributes, bool in_scope) {
  if (!KeepsName(element->name, element->ns, local_name, prefix, uri, in_scope) ||
      (in_scope && !KeepsDeclarations(element->nsDef, namespace_count, namespaces))) {
    return false;
  }
  const xmlAttr* attribute = element->properties;
  for (int i = 0; i < parsed; ++i, attribute = attribute->next) {
    if (attribute == nullptr) return false;
    const xmlChar** read = attributes + 5 * i;
    if (!KeepsName(attribute->name, attribute->ns, read[0], read[1], read[2], in_scope) ||
        !KeepsReferences(attribute, read[3], read[4])) {
      return false;
    }
  }
  return true;
}

// ---- Nodes appended one by one -----------------------------------------------

// Where libxml2 appends a comment, a processing instruction or a declaration
// the parser reads: to the internal subset while the parser reads it (it
// reads no external one, as no DTD is loaded), else to the element it reads,
// else to the document.
xmlNode* AppendingTo(const xmlParserCtxt* parser) {
  if (parser->inSubset != 0) return reinterpret_cast<xmlNode*>(parser->myDoc->intSubset);
  return parser->node != nullptr ? parser->node : reinterpret_cast<xmlNode*>(parser->myDoc);
}

// Runs `append`, libxml2's handler of what the parser read into `into`;
// true when it appended a node of `type` that `kept` finds whole.
template <typename Append, typename Kept>
bool AppendsKept(const xmlNode* into, xmlElementType type, Append append, Kept kept) {
  const xmlNode* last = into != nullptr ? into->last : nullptr;
  append();
  const xmlNode* made = into != nullptr ? into->last : nullptr;
  return made != last && made->type == type && kept(made);
}

// True when `text` ends with the `length` bytes at `end_read`.
bool EndsWith(const xmlChar* text, const xmlChar* end_read, int length) {
  if (text == nullptr) return false;
  const std::size_t kept = std::strlen(reinterpret_cast<const char*>(text));
  const auto read = static_cast<std::size_t>(length);
  return kept >= read && std::memcmp(text + kept - read, end_read, read) == 0;
}

// ---- The internal subset -----------------------------------------------------

// The declaration `find(local name, prefix)` gives for the qualified `name`,
// which libxml2 files under the local name and the prefix before the first
// colon, putting that prefix into the parser's dictionary: where it is not
// there, no declaration uses it. Null when there is none.
template <typename Find>
auto FindDeclaration(const xmlParserCtxt* parser, const xmlChar* name, Find find) {
  int prefix_length = 0;
  const xmlChar* local_name = xmlSplitQName3(name, &prefix_length);
  if (local_name == nullptr) return find(name, nullptr);
  const xmlChar* prefix = xmlDictExists(parser->dict, name, prefix_length);
  return prefix != nullptr ? find(local_name, prefix) : nullptr;
}

// True when the content models `kept` and `read` are the same: libxml2 keeps
// a copy of the one the parser read. A sequence or a choice chains its
// further members through c2, which is walked rather than recursed into.
bool SameContent(const xmlElementContent* kept, const xmlElementContent* read) {
  for (; kept != nullptr && read != nullptr; kept = kept->c2, read = read->c2) {
    if (kept->type != read->type || kept->ocur != read->ocur ||
        !xmlStrEqual(kept->name, read->name) || !xmlStrEqual(kept->prefix, read->prefix) ||
        !SameContent(kept->c1, read->c1)) {
      return false;
    }
  }
  return kept == read;
}

// True when the default of an attribute declaration is kept: libxml2 drops
// one that is no value of the attribute's type, and marks the declaration
// invalid.
bool KeepsDefault(const xmlAttribute* declaration, const xmlChar* read,
                  const xmlParserCtxt* parser) {
  return xmlStrEqual(declaration->defaultValue, read) ||
         (declaration->defaultValue == nullptr && parser->vctxt.valid == 0);
}

// True when each value of an enumerated type has its name: the parser
// copies each as it reads it, and before libxml2 2.13 does not check the
// copy.
bool NamesEachValue(const xmlEnumeration* values) {
  for (; values != nullptr; values = values->next) {
    if (values->name == nullptr) return false;
  }
  return true;
}

// ---- The end -------------------------------------------------------------------

// Whether the file declares its encoding, as the parser holds it: with the
// parser, or, for one converted from, with the input before libxml2 2.12,
// whose later releases leave that field empty (and from 2.14 deprecated).
bool DeclaresEncoding(const xmlParserCtxt* parser) {
#if LIBXML_VERSION < 21400
  if (parser->input != nullptr && parser->input->encoding != nullptr) return true;
#endif
  return parser->encoding != nullptr;
}

}  // namespace

// libxml2 calls these from its C code, with the parser as the context.
struct KeptCheck::Handlers {
  static KeptCheck& Of(void* context) {
    return *static_cast<KeptCheck*>(Parser(context)->_private);
  }

  // Notes that libxml2 left out part of what the parser read, and stops the
  // parse.
  static void Lost(void* context) {
    Of(context).lost_ = true;
    xmlStopParser(Parser(context));
  }

  // Before 2.13 libxml2 reads an entity's content with a parser of its own,
  // which shares these handlers, and builds it apart from the namespaces in
  // scope where it is referenced: an element there names no namespace it
  // read, whatever memory did.
  static void StartElement(void* context, const xmlChar* local_name, const xmlChar* prefix,
                           const xmlChar* uri, int namespace_count, const xmlChar** namespaces,
                           int attribute_count, int defaulted_count, const xmlChar** attributes) {
    xmlParserCtxt* parser = Parser(context);
    const xmlNode* parent = parser->node;
    xmlSAX2StartElementNs(context, local_name, prefix, uri, namespace_count, namespaces,
                          attribute_count, defaulted_count, attributes);
    const xmlNode* element = parser->node;
    // Where libxml2 made no element, it said why.
    if (element == nullptr || element == parent) return;
    if (!KeepsStartTag(element, local_name, prefix, uri, namespace_count, namespaces,
                       attribute_count - defaulted_count, attributes,
                       /*in_scope=*/parser == Of(context).parser_)) {
      Lost(context);
    }
  }

  static void Comment(void* context, const xmlChar* value) {
    if (!AppendsKept(
            AppendingTo(Parser(context)), XML_COMMENT_NODE, [&] { xmlSAX2Comment(context, value); },
            [&](const xmlNode* made) { return xmlStrEqual(made->content, value); })) {
      Lost(context);
    }
  }

  static void ProcessingInstruction(void* context, const xmlChar* target, const xmlChar* data) {
    if (!AppendsKept(
            AppendingTo(Parser(context)), XML_PI_NODE,
            [&] { xmlSAX2ProcessingInstruction(context, target, data); },
            [&](const xmlNode* made) {
              return xmlStrEqual(made->name, target) && xmlStrEqual(made->content, data);
            })) {
      Lost(context);
    }
  }

  static void Reference(void* context, const xmlChar* name) {
    if (!AppendsKept(
            Parser(context)->node, XML_ENTITY_REF_NODE, [&] { xmlSAX2Reference(context, name); },
            [&](const xmlNode* made) { return xmlStrEqual(made->name, name); })) {
      Lost(context);
    }
  }

  // libxml2 appends a CDATA section to one right before it: the element's
  // last child must end with the section read.
  static void CDataBlock(void* context, const xmlChar* value, int length) {
    xmlSAX2CDataBlock(context, value, length);
    const xmlNode* element = Parser(context)->node;
    const xmlNode* last = element != nullptr ? element->last : nullptr;
    if (last == nullptr || last->type != XML_CDATA_SECTION_NODE ||
        !EndsWith(last->content, value, length)) {
      Lost(context);
    }
  }

  static void InternalSubset(void* context, const xmlChar* name, const xmlChar* external_id,
                             const xmlChar* system_id) {
    xmlSAX2InternalSubset(context, name, external_id, system_id);
    const xmlDoc* document = Parser(context)->myDoc;
    const xmlDtd* subset = document != nullptr ? document->intSubset : nullptr;
    if (subset == nullptr || !xmlStrEqual(subset->name, name) ||
        !xmlStrEqual(subset->ExternalID, external_id) ||
        !xmlStrEqual(subset->SystemID, system_id)) {
      Lost(context);
    }
  }

  // libxml2 keeps the first declaration of a name and ignores the later
  // ones: only a name declared for the first time comes with a new
  // declaration.

  // Runs `declare`, libxml2's handler of an entity declaration the parser
  // read, and checks the entity it declared.
  template <typename Declare>
  static void DeclareEntity(void* context, const xmlChar* name, int type, const xmlChar* public_id,
                            const xmlChar* system_id, const xmlChar* content, Declare declare) {
    xmlParserCtxt* parser = Parser(context);
    const bool parameter =
        type == XML_INTERNAL_PARAMETER_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY;
    // A predefined entity counts as declared.
    if ((parameter ? xmlGetParameterEntity(parser->myDoc, name)
                   : xmlGetDocEntity(parser->myDoc, name)) != nullptr) {
      return declare();
    }
    if (!AppendsKept(AppendingTo(parser), XML_ENTITY_DECL, declare, [&](const xmlNode* made) {
          const auto* entity = reinterpret_cast<const xmlEntity*>(made);
          return xmlStrEqual(entity->name, name) && entity->etype == type &&
                 xmlStrEqual(entity->ExternalID, public_id) &&
                 xmlStrEqual(entity->SystemID, system_id) && xmlStrEqual(entity->content, content);
        })) {
      Lost(context);
    }
  }

  static void EntityDecl(void* context, const xmlChar* name, int type, const xmlChar* public_id,
                         const xmlChar* system_id, xmlChar* content) {
    DeclareEntity(context, name, type, public_id, system_id, content,
                  [&] { xmlSAX2EntityDecl(context, name, type, public_id, system_id, content); });
  }

  // libxml2 keeps the notation's name as the entity's content.
  static void UnparsedEntityDecl(void* context, const xmlChar* name, const xmlChar* public_id,
                                 const xmlChar* system_id, const xmlChar* notation) {
    DeclareEntity(
        context, name, XML_EXTERNAL_GENERAL_UNPARSED_ENTITY, public_id, system_id, notation,
        [&] { xmlSAX2UnparsedEntityDecl(context, name, public_id, system_id, notation); });
  }

  // libxml2 files a notation apart from the other declarations.
  static void NotationDecl(void* context, const xmlChar* name, const xmlChar* public_id,
                           const xmlChar* system_id) {
    xmlDtd* subset = Parser(context)->myDoc->intSubset;
    if (xmlGetDtdNotationDesc(subset, name) != nullptr) {
      return xmlSAX2NotationDecl(context, name, public_id, system_id);
    }
    xmlSAX2NotationDecl(context, name, public_id, system_id);
    const xmlNotation* notation = xmlGetDtdNotationDesc(subset, name);
    if (notation == nullptr || !xmlStrEqual(notation->name, name) ||
        !xmlStrEqual(notation->PublicID, public_id) ||
        !xmlStrEqual(notation->SystemID, system_id)) {
      Lost(context);
    }
  }

  static void ElementDecl(void* context, const xmlChar* name, int type,
                          xmlElementContent* content) {
    xmlParserCtxt* parser = Parser(context);
    auto declare = [&] { xmlSAX2ElementDecl(context, name, type, content); };
    xmlDtd* subset = parser->myDoc->intSubset;
    // An attribute declared before its element files the element as
    // undefined yet.
    const xmlElement* before =
        FindDeclaration(parser, name, [subset](const xmlChar* local_name, const xmlChar* prefix) {
          return xmlGetDtdQElementDesc(subset, local_name, prefix);
        });
    if (before != nullptr && before->etype != XML_ELEMENT_TYPE_UNDEFINED) return declare();
    if (!AppendsKept(AppendingTo(parser), XML_ELEMENT_DECL, declare, [&](const xmlNode* made) {
          const auto* element = reinterpret_cast<const xmlElement*>(made);
          return xmlStrQEqual(element->prefix, element->name, name) && element->etype == type &&
                 SameContent(element->content, content);
        })) {
      Lost(context);
    }
  }

  static void AttributeDecl(void* context, const xmlChar* element, const xmlChar* name, int type,
                            int presence, const xmlChar* default_value, xmlEnumeration* values) {
    xmlParserCtxt* parser = Parser(context);
    auto declare = [&] {
      xmlSAX2AttributeDecl(context, element, name, type, presence, default_value, values);
    };
    xmlDtd* subset = parser->myDoc->intSubset;
    if (FindDeclaration(parser, name, [&](const xmlChar* local_name, const xmlChar* prefix) {
          return xmlGetDtdQAttrDesc(subset, element, local_name, prefix);
        }) != nullptr) {
      return declare();
    }
    if (!AppendsKept(AppendingTo(parser), XML_ATTRIBUTE_DECL, declare, [&](const xmlNode* made) {
          const auto* attribute = reinterpret_cast<const xmlAttribute*>(made);
          return xmlStrEqual(attribute->elem, element) &&
                 xmlStrQEqual(attribute->prefix, attribute->name, name) &&
                 attribute->atype == type && attribute->def == presence &&
                 attribute->tree == values && NamesEachValue(values) &&
                 KeepsDefault(attribute, default_value, parser);
        })) {
      Lost(context);
    }
  }

  // The document takes the declared encoding at the end, which the next
  // save writes. A file libxml2 refused (an encoding it does not know)
  // fails for what it is.
  static void EndDocument(void* context) {
    xmlParserCtxt* parser = Parser(context);
    const bool declares_encoding = DeclaresEncoding(parser);
    xmlSAX2EndDocument(context);
    if (declares_encoding && parser->wellFormed && parser->myDoc != nullptr &&
        parser->myDoc->encoding == nullptr) {
      Lost(context);
    }
  }
};

KeptCheck::KeptCheck(xmlParserCtxt* parser) : parser_(parser) {
  parser->_private = this;
  xmlSAXHandler* handlers = parser->sax;
  handlers->startElementNs = Handlers::StartElement;
  handlers->comment = Handlers::Comment;
  handlers->processingInstruction = Handlers::ProcessingInstruction;
  handlers->reference = Handlers::Reference;
  handlers->cdataBlock = Handlers::CDataBlock;
  handlers->internalSubset = Handlers::InternalSubset;
  handlers->entityDecl = Handlers::EntityDecl;
  handlers->unparsedEntityDecl = Handlers::UnparsedEntityDecl;
  handlers->notationDecl = Handlers::NotationDecl;
  handlers->elementDecl = Handlers::ElementDecl;
  handlers->attributeDecl = Handlers::AttributeDecl;
  handlers->endDocument = Handlers::EndDocument;
}

bool LostAsEmptyNamespace(const xmlDoc* doc) {
  return xmlDictExists(doc->dict, reinterpret_cast<const xmlChar*>(""), 0) == nullptr;
}

}  // namespace qvr::xml
