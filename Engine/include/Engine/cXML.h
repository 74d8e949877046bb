// Engine::cXML: an XML document and, at the same time, its element nodes.
//
// A document is the node of its document element. Text is read through expat
// (UTF-8, UTF-16 with a byte-order mark, ISO-8859-1, US-ASCII); a buffer whose
// first byte is '>' is the compact byte form instead. While text is parsed the
// attribute "copy" ("file|path" or "path") fills an element from another one
// and "remove" drops copied children of that name. Text that fails to parse
// keeps the nodes read before the error; the message goes to
// Engine::getErrorText().
//
// A node owns its children. Documents from the resource manager are shared;
// a reader that builds one itself deletes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/DocumentRead.h"
#include "Engine/EngineErrors.h"
#include "Engine/cResource.h"
#include "Engine/iFile.h"
#include "Engine/iXML.h"

struct XML_ParserStruct;

namespace Engine {

// Limits that keep hostile or broken files from exhausting the stack or memory.
constexpr std::size_t kMaxXmlDepth = 256;             // nested elements
constexpr std::size_t kMaxXmlCopiedNodes = 1u << 17;  // nodes copied while parsing one document

class cXML : public iXML, public cResource {
 public:
  // An empty element node carrying the parser handle of its creator.
  explicit cXML(XML_ParserStruct* parser);
  // Reads the named file (through the file manager where one exists). Never
  // throws: a missing file leaves the document empty; a broken one keeps what
  // was read before the error (see loadFailed), with "(EE) XML error: ..." in
  // the debug output.
  explicit cXML(const std::string& fileName);
  // Parses XML text in memory (never the compact form). The shared error text
  // is not emptied first; a parse error is stored there.
  cXML(const char* text, std::size_t length);
  // Reads from an open file, which the caller keeps and closes; throws
  // the engine error with the error text when loading fails.
  cXML(iFile* file, const std::string& name);
  ~cXML() override;
  cXML(const cXML&) = delete;
  // Deep copy of the source's attributes and children (the node's own text is
  // kept; copied nodes get no text). The node is marked copied.
  cXML& operator=(const cXML& source);

  // Loading -----------------------------------------------------------------
  // The whole content of a file: empty is an empty document, '>' first is the
  // compact form, anything else XML text. Empties the shared error text first.
  bool loadFromBuffer(const void* data, std::size_t size, std::string& error);
  // The whole of an open file through loadFromBuffer; a null file fails with
  // "file object is null". (The resource's own load() does nothing.)
  bool load(iFile* file, std::string& error);
  using cResource::load;
  // XML text; on failure `error` gets "<message> line <n> char <n>" and the
  // nodes built before the error stay.
  bool parseText(const char* text, std::size_t length, std::string& error);
  // One node record of the compact form (after the '>' marker when `root`);
  // returns the bytes consumed, or 0 when the record runs past the data.
  std::size_t parseCompact(const unsigned char* data, std::size_t size, bool root);

  // True when the file named at construction was found but did not load
  // whole: its content is what was read before the error.
  bool loadFailed() const { return m_load_failed; }

  // Changing and writing ------------------------------------------------------
  // A new empty child after the existing children of that name.
  cXML* addChild(const std::string& name);
  void clearChildren();
  void setAttribute(const char* name, const std::wstring& value);
  void setAttribute(const std::string& name, const std::wstring& value);
  // Writes the node as an XML text document named "root" (attributes and
  // children only, never text). Attribute values are escaped, so the file
  // reads back as written. False when the file cannot be opened or not all
  // of the text was written; throws what the file layer throws.
  bool saveToFile(const std::string& path);
  // Writes the node in the compact form.
  bool saveBinary(const std::string& path);
  // The XML text of this node and its subtree at the given level (level 0
  // adds the declaration).
  void writeNode(std::string& out, int level, const std::string& name) const;
  // One compact node record (with the '>' marker when root).
  bool writeCompact(std::string& out, bool root) const;

  // iXML ----------------------------------------------------------------------
  bool release() override { return true; }
  cXML* asXml() override { return this; }
  void getChildrenByName(const std::string& name, const XmlAttributes& filter,
                         XmlNodeList& list) override;
  int countChildrenByName(const std::string& name, XmlNodeList& list) override;
  bool getChild(const std::string& name, iXML*& out) override;
  bool getChildAt(int index, iXML*& out, std::string* name) override;
  bool getChildBool(const std::string& name, bool& out) override;
  bool getChildColor(const std::string& name, DXColor& out) override;
  bool getChildVector2(const std::string& name, cVector2& out) override;
  bool getChildLongLong(const std::string& name, long long& out) override;
  bool getChildDouble(const std::string& name, double& out) override;
  bool getChildFloat(const std::string& name, float& out) override;
  bool getChildULong(const std::string& name, unsigned long& out) override;
  bool getChildLong(const std::string& name, long& out) override;
  bool getChildInt(const std::string& name, int& out) override;
  bool getChildWString(const std::string& name, std::wstring& out) override;
  bool getChildString(const std::string& name, std::string& out) override;
  int collectDescendants(const std::string& name, XmlNodeList& list) override;
  XmlChildren::const_iterator childrenBegin() override { return m_children.begin(); }
  std::string getString() override;
  std::wstring getWString() override;
  float getFloat() override;
  double getDouble() override;
  int getInt() override;
  unsigned getUInt() override;
  long getLong() override;
  unsigned long getULong() override;
  long long getLongLong() override;
  cVector2 getVector2() override;
  DXColor getColor() override;
  bool getBool() override;
  XmlAttributes::const_iterator getAttributeAt(int index) override;
  const std::wstring& getAttribute(const char* name) override;
  const std::wstring& getAttributeByString(const std::string& name) override;
  std::string_view getAttributeUtf8(const char* name) override;
  XmlAttributes::const_iterator attributesBegin() override { return attributeMap().begin(); }
  int getChildCount() override { return int(m_children.size()); }
  int countChildren(const std::string& name) override { return int(m_children.count(name)); }
  const XmlAttributes& getAttributes() override { return attributeMap(); }
  int getAttributeCount() override { return int(attributeTotal()); }
  int getChildCount2() override { return getChildCount(); }
  void dump() override;

  // iResource -------------------------------------------------------------------
  int getType() override { return kResourceXml; }

 private:
  struct Sibling {
    std::string name;
    int run = 0;
  };

  static void onStartElement(void* userData, const char* name, const char** attributes);
  static void onEndElement(void* userData, const char* name);
  static void onCharacterData(void* userData, const char* text, int length);
  void startElement(const char* name, const char** attributes);
  void applyCopy(cXML* node, const std::string& reference);
  void abortParse(const char* reason);
  void clearContent();
  std::size_t parseCompactRecord(const unsigned char* data, std::size_t size, std::size_t depth);
  void dumpNode(int level) const;
  // Number of nodes below `node` and how many levels they span.
  static void measureTree(const cXML& node, std::size_t depth, std::size_t& count,
                          std::size_t& height);
  cXML* childNode(XmlChildren::const_iterator it) const;

  // Attributes come in two forms. As the parser gives them they are packed
  // into one allocation (m_packed, laid out in cXML.cpp), their values kept
  // in UTF-8 and converted to wide text only when read as wide text. Setting
  // or merging an attribute moves them to m_attrs, one record each, whose
  // value is kept in the form it was given, the other form made on demand.
  struct Attribute {
    std::string name;
    mutable std::string utf8;
    mutable std::wstring wide;
    mutable bool hasUtf8 = false;
    mutable bool hasWide = false;
  };
  static constexpr std::size_t kNoAttribute = static_cast<std::size_t>(-1);
  std::size_t attributeTotal() const;
  std::string_view attributeName(std::size_t i) const;
  std::string_view attributeUtf8(std::size_t i) const;
  const std::wstring& attributeWide(std::size_t i) const;
  // Index of the attribute of that name (attributes are in name order), or
  // kNoAttribute.
  std::size_t attributeIndex(std::string_view name) const;
  // Gives the node and its subtree the name of the file they came from.
  void markDocument(const std::string* document);
  // Records this node's file as the one this thread read last.
  void noteRead() const;
  // Packs the (name, value) pairs at the given indexes of `attributes`
  // (indexes in name order). `lengths` holds the byte length of each entry
  // of `attributes` at the same index: the names' on entry, the values' are
  // filled in here.
  void packAttributes(const char** attributes, const std::vector<std::uint32_t>& order,
                      std::vector<std::uint32_t>& lengths);
  void unpackAttributes();
  Attribute& attributeSlot(std::string_view name);
  // The attributes as a wide map, built on first use and kept in step.
  const XmlAttributes& attributeMap();
  void clearAttributes();

  std::unique_ptr<std::uint32_t[]> m_packed;
  mutable std::unique_ptr<std::wstring[]> m_packedWide;
  std::vector<Attribute> m_attrs;  // sorted by name, byte by byte
  XmlAttributes m_attributeMap;
  bool m_attributeMapBuilt = false;
  XmlChildren m_children;
  // The element's character data in UTF-8 (wide text from the compact form
  // is stored so that it converts back exactly).
  std::string m_text;
  XML_ParserStruct* m_parser = nullptr;
  bool m_copied = false;
  bool m_load_failed = false;
  // The name of the file the node was read from (an interned name that
  // outlives the node); null for a document made in memory.
  const std::string* m_document = nullptr;
  // Parse state, present only while this document is being parsed.
  struct ParseState {
    std::vector<cXML*> m_element_stack;
    std::vector<Sibling> m_sibling_stack;
    std::size_t m_copied_nodes = 0;  // nodes added by copies so far
    // Scratch of the element handler.
    std::vector<std::uint32_t> m_attribute_order;
    std::vector<std::uint32_t> m_attribute_lengths;
    const char* m_abort_reason = nullptr;
  };
  ParseState* m_parse = nullptr;
  // getChildAt walks forward from the last index asked for.
  int m_cursor_index = -1;
  XmlChildren::const_iterator m_cursor;
};

}  // namespace Engine
