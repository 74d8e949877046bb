// How loading works: the whole file is read into memory first (so packs and
// loose files behave alike) and handed to loadFromBuffer. XML text is parsed
// by expat in one call; the element handler keeps a stack of the nodes that
// receive content (null for a skipped element) and, per open element, the
// name and run length of its latest children, which is how an element inside
// a copied parent finds the copied child it merges into.
//
// Guards beyond the format's own rules: nesting deeper than kMaxXmlDepth, or
// copies adding more than kMaxXmlCopiedNodes nodes, stop the parse with an
// error (the elements of the text itself are bounded by its size); a copy
// that refers to a document still being loaded copies nothing; copying an
// enclosing element copies a snapshot of it.
#include "Engine/cXML.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>

#include "Engine/EngineErrors.h"
#include "Engine/FileSeam.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"

static_assert(sizeof(XML_Char) == 1, "the XML reader expects expat's UTF-8 interface");

namespace Engine {

namespace {

const std::wstring g_emptyText;

// Names of the documents whose loading is under way, lower-cased.
std::vector<std::string> g_loading;

bool isLoading(const std::string& name) {
  return std::find(g_loading.begin(), g_loading.end(), asciiLower(forwardSlashes(name))) !=
         g_loading.end();
}

struct LoadingMark {
  explicit LoadingMark(const std::string& name) {
    g_loading.push_back(asciiLower(forwardSlashes(name)));
  }
  ~LoadingMark() { g_loading.pop_back(); }
};

void appendEscapedAttribute(std::string& out, const std::wstring& value) {
  for (wchar_t wc : value) {
    const std::uint32_t c = std::uint32_t(wc);
    switch (c) {
      case '<':
        out += "&lt;";
        continue;
      case '&':
        out += "&amp;";
        continue;
      case '"':
        out += "&quot;";
        continue;
      case '\t':
        out += "&#9;";
        continue;
      case '\n':
        out += "&#10;";
        continue;
      case '\r':
        out += "&#13;";
        continue;
      default:
        break;
    }
    const bool representable =
        (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE) || (c >= 0x10000 && c <= 0x10FFFF);
    const wchar_t ch = representable ? wc : wchar_t(0xFFFD);
    wideCharsToUtf8(out, &ch, 1);
  }
}

}  // namespace

cXML::cXML(XML_ParserStruct* parser) : cResource(std::string()), m_parser(parser) {}

cXML::cXML(const std::string& fileName) : cResource(fileName) {
  std::vector<unsigned char> bytes;
  if (!fileSeam::readWholeFile(fileName, bytes)) {
    debugPrintString(("Cannot open file. Filename: " + fileName).c_str());
    return;
  }
  LoadingMark mark(fileName);
  std::string& error = getErrorText();
  if (!loadFromBuffer(bytes.data(), bytes.size(), error)) {
    m_load_failed = true;
    error += ", filename: " + fileName;
    debugPrint("(EE) XML error: %s.", error.c_str());
  }
}

cXML::cXML(const char* text, std::size_t length) : cResource(std::string()) {
  parseText(text, length, getErrorText());
}

cXML::cXML(iFile* file, const std::string& name) : cResource(name) {
  if (!load(file, getErrorText())) {
    clearContent();  // no destructor runs for a constructor that throws
    throw cError(getErrorText());
  }
}

cXML::~cXML() { clearChildren(); }

cXML* cXML::childNode(XmlChildren::const_iterator it) const {
  return static_cast<cXML*>(it->second);
}

void cXML::clearContent() {
  clearChildren();
  m_attributes.clear();
  m_text.clear();
  m_copied = false;
}

cXML& cXML::operator=(const cXML& source) {
  if (this == &source) return *this;
  // Everything is taken from the source before this node's children go: the
  // source may lie inside them, or this node inside the source.
  XmlAttributes attributes = source.m_attributes;
  std::vector<std::pair<std::string, cXML*>> copies;
  copies.reserve(source.m_children.size());
  for (auto it = source.m_children.begin(); it != source.m_children.end(); ++it) {
    auto* copy = new cXML(m_parser);
    *copy = *source.childNode(it);
    copies.emplace_back(it->first, copy);
  }
  clearChildren();
  m_attributes = std::move(attributes);
  m_copied = true;
  for (auto& [name, node] : copies) m_children.emplace(name, node);
  return *this;
}

// Loading ---------------------------------------------------------------------

bool cXML::load(iFile* file, std::string& error) {
  getErrorText().clear();
  if (!file) {
    error = "file object is null";
    return false;
  }
  std::vector<unsigned char> bytes(file->getSize());
  if (!bytes.empty()) bytes.resize(file->read(bytes.data(), std::uint32_t(bytes.size())));
  return loadFromBuffer(bytes.data(), bytes.size(), error);
}

bool cXML::loadFromBuffer(const void* data, std::size_t size, std::string& error) {
  getErrorText().clear();
  if (size == 0) return true;
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (bytes[0] == '>') {
    if (parseCompact(bytes, size, true) == 0) {
      clearContent();
      error = "compact XML data is truncated or damaged";
      return false;
    }
    return true;
  }
  return parseText(static_cast<const char*>(data), size, error);
}

bool cXML::parseText(const char* text, std::size_t length, std::string& error) {
  if (length == 0) return true;
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) {
    error = "out of memory";
    return false;
  }
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, &cXML::onStartElement, &cXML::onEndElement);
  XML_SetCharacterDataHandler(parser, &cXML::onCharacterData);
  m_parser = parser;
  ParseState state;
  ParseState* outer = m_parse;
  m_parse = &state;

  bool ok = true;
  std::size_t done = 0;
  do {
    const std::size_t piece = std::min<std::size_t>(length - done, INT_MAX / 2);
    const bool last = done + piece == length;
    if (XML_Parse(parser, text + done, int(piece), last) != XML_STATUS_OK) {
      ok = false;
      break;
    }
    done += piece;
  } while (done < length);

  if (!ok) {
    error = state.m_abort_reason ? state.m_abort_reason : XML_ErrorString(XML_GetErrorCode(parser));
    error += " line " + std::to_string(XML_GetCurrentLineNumber(parser)) + " char " +
             std::to_string(XML_GetCurrentColumnNumber(parser));
  }
  XML_ParserFree(parser);
  m_parser = nullptr;
  m_parse = outer;
  // On failure the nodes built before the error stay: a file cut short still
  // gives what it held.
  return ok;
}

void cXML::abortParse(const char* reason) {
  if (m_parse->m_abort_reason) return;
  m_parse->m_abort_reason = reason;
  XML_StopParser(m_parser, XML_FALSE);
}

void cXML::onStartElement(void* userData, const char* name, const char** attributes) {
  static_cast<cXML*>(userData)->startElement(name, attributes);
}

void cXML::onEndElement(void* userData, const char*) {
  ParseState& state = *static_cast<cXML*>(userData)->m_parse;
  if (state.m_abort_reason) return;
  if (!state.m_element_stack.empty()) state.m_element_stack.pop_back();
  if (!state.m_sibling_stack.empty()) state.m_sibling_stack.pop_back();
}

void cXML::onCharacterData(void* userData, const char* text, int length) {
  auto* doc = static_cast<cXML*>(userData);
  const ParseState& state = *doc->m_parse;
  if (state.m_abort_reason) return;
  cXML* target = state.m_element_stack.empty() ? doc : state.m_element_stack.back();
  if (target) utf8CharsToWide(target->m_text, text, std::size_t(length));
}

void cXML::startElement(const char* elementName, const char** attributes) {
  ParseState& state = *m_parse;
  if (state.m_abort_reason) return;
  if (state.m_element_stack.size() >= kMaxXmlDepth) return abortParse("elements nested too deeply");
  const std::string_view name(elementName);

  cXML* parent = nullptr;
  cXML* node = nullptr;
  if (state.m_element_stack.empty()) {
    node = this;
  } else {
    parent = state.m_element_stack.back();
    if (!parent) {
      state.m_element_stack.push_back(nullptr);
      state.m_sibling_stack.emplace_back();
      return;
    }
  }

  const char* copyReference = nullptr;
  bool remove = false;
  int attributeCount = 0;
  for (const char** a = attributes; a[0]; a += 2) {
    ++attributeCount;
    if (std::strcmp(a[0], "copy") == 0) {
      copyReference = a[1];
    } else if (std::strcmp(a[0], "remove") == 0) {
      remove = true;
    }
  }

  if (parent) {
    Sibling& sibling = state.m_sibling_stack.back();
    if (sibling.name == name) {
      ++sibling.run;
    } else {
      sibling.name = name;
      sibling.run = 1;
    }
    cXML* candidate = nullptr;
    if (parent->m_copied) {
      auto it = parent->m_children.lower_bound(name);
      for (int i = 0; i < sibling.run - 1 && it != parent->m_children.end() && it->first == name;
           ++i)
        ++it;
      if (it != parent->m_children.end() && it->first == name) candidate = childNode(it);
      if (remove) {
        if (candidate) {
          auto range = parent->m_children.equal_range(name);
          std::vector<iXML*> doomed;
          for (auto r = range.first; r != range.second; ++r) doomed.push_back(r->second);
          parent->m_children.erase(range.first, range.second);
          parent->m_cursor_index = -1;
          for (iXML* d : doomed) delete static_cast<cXML*>(d);
        }
        --sibling.run;
        state.m_element_stack.push_back(nullptr);
        state.m_sibling_stack.emplace_back();
        return;
      }
    }
    if (candidate) {
      node = candidate;
    } else {
      node = new cXML(m_parser);
      parent->m_children.emplace(name, node);
      parent->m_cursor_index = -1;
    }
  }

  if (copyReference) {
    applyCopy(node, copyReference);
    if (state.m_abort_reason) return;
  }

  if (node->m_attributes.empty()) node->m_attributes.reserve(std::size_t(attributeCount));
  for (const char** a = attributes; a[0]; a += 2) {
    if (std::strcmp(a[0], "copy") == 0 || std::strcmp(a[0], "remove") == 0) continue;
    std::wstring& value = node->m_attributes[a[0]];
    value.clear();
    utf8CharsToWide(value, a[1], std::strlen(a[1]));
  }

  state.m_element_stack.push_back(node);
  state.m_sibling_stack.emplace_back();
}

void cXML::measureTree(const cXML& node, std::size_t depth, std::size_t& count,
                       std::size_t& height) {
  for (const auto& entry : node.m_children) {
    ++count;
    height = std::max(height, depth + 1);
    measureTree(*static_cast<const cXML*>(entry.second), depth + 1, count, height);
  }
}

void cXML::applyCopy(cXML* node, const std::string& reference) {
  const std::size_t bar = reference.find('|');
  const std::string file = bar == std::string::npos ? std::string() : reference.substr(0, bar);
  const std::string path = bar == std::string::npos ? reference : reference.substr(bar + 1);

  iXML* source = nullptr;
  std::unique_ptr<cXML> privateSource;
  if (file.empty()) {
    source = this;
  } else if (isLoading(file)) {
    debugPrint("(WW) XML copy from '%s' refers back to a document being loaded.", file.c_str());
    return;
  } else if (resourceManagerHooks().getXML) {
    source = resourceManagerHooks().getXML(file);
  } else {
    privateSource = std::make_unique<cXML>(file);
    source = privateSource.get();
  }
  if (!source) return;

  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t stop = path.find_first_of("/\\", start);
    if (stop == std::string::npos) stop = path.size();
    if (stop > start) {
      iXML* next = nullptr;
      if (!source->getChild(path.substr(start, stop - start), next)) return;
      source = next;
    }
    start = stop + 1;
  }
  if (source == node) return;

  auto* from = static_cast<cXML*>(source);
  std::size_t count = 0;
  std::size_t height = 0;
  measureTree(*from, 0, count, height);
  if (m_parse->m_element_stack.size() + height > kMaxXmlDepth) {
    return abortParse("elements nested too deeply");
  }
  m_parse->m_copied_nodes += count;
  if (m_parse->m_copied_nodes > kMaxXmlCopiedNodes) return abortParse("document too large");
  *node = *from;
}

std::size_t cXML::parseCompact(const unsigned char* data, std::size_t size, bool root) {
  std::size_t offset = 0;
  if (root) {
    if (size < 1 || data[0] != '>') return 0;
    offset = 1;
  }
  const std::size_t used = parseCompactRecord(data + offset, size - offset, 0);
  return used ? used + offset : 0;
}

std::size_t cXML::parseCompactRecord(const unsigned char* data, std::size_t size,
                                     std::size_t depth) {
  if (depth > kMaxXmlDepth) return 0;
  std::size_t pos = 0;
  auto readCount = [&](std::uint32_t& n) {
    if (size - pos < 4) return false;
    n = std::uint32_t(data[pos]) | (std::uint32_t(data[pos + 1]) << 8) |
        (std::uint32_t(data[pos + 2]) << 16) | (std::uint32_t(data[pos + 3]) << 24);
    pos += 4;
    return true;
  };

  std::uint32_t attributeCount;
  // Each attribute takes at least 8 bytes, each child at least 16 (its name
  // count and the three counts of an empty record).
  if (!readCount(attributeCount) || attributeCount > (size - pos) / 8) return 0;
  for (std::uint32_t i = 0; i < attributeCount; ++i) {
    std::string name;
    std::wstring value;
    std::size_t used = readStringFromBuffer(data + pos, size - pos, name);
    if (!used) return 0;
    pos += used;
    used = readWStringFromBuffer(data + pos, size - pos, value);
    if (!used) return 0;
    pos += used;
    m_attributes.emplace(std::move(name), std::move(value));
  }

  std::uint32_t childCount;
  if (!readCount(childCount) || childCount > (size - pos) / 16) return 0;
  for (std::uint32_t i = 0; i < childCount; ++i) {
    std::string name;
    std::size_t used = readStringFromBuffer(data + pos, size - pos, name);
    if (!used) return 0;
    pos += used;
    auto* child = new cXML(static_cast<XML_ParserStruct*>(nullptr));
    m_children.emplace(std::move(name), child);
    used = child->parseCompactRecord(data + pos, size - pos, depth + 1);
    if (!used) return 0;
    pos += used;
  }
  m_cursor_index = -1;

  const std::size_t used = readWStringFromBuffer(data + pos, size - pos, m_text);
  if (!used) return 0;
  return pos + used;
}

// Changing and writing ------------------------------------------------------------

cXML* cXML::addChild(const std::string& name) {
  auto* child = new cXML(m_parser);
  m_children.emplace(name, child);
  m_cursor_index = -1;
  return child;
}

void cXML::clearChildren() {
  XmlChildren children;
  children.swap(m_children);
  m_cursor_index = -1;
  for (auto& entry : children) delete static_cast<cXML*>(entry.second);
}

void cXML::setAttribute(const char* name, const std::wstring& value) { m_attributes[name] = value; }
void cXML::setAttribute(const std::string& name, const std::wstring& value) {
  m_attributes[name] = value;
}

void cXML::writeNode(std::string& out, int level, const std::string& name) const {
  if (level == 0) {
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    out += name;
  }
  for (const auto& [attribute, value] : m_attributes) {
    out += ' ';
    out += attribute;
    out += "=\"";
    appendEscapedAttribute(out, value);
    out += '"';
  }
  if (m_children.empty()) {
    out += "/>\n";
    return;
  }
  out += ">\n";
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    out.append(std::size_t(level + 1) * 4, ' ');
    out += '<';
    out += it->first;
    childNode(it)->writeNode(out, level + 1, it->first);
  }
  out.append(std::size_t(level) * 4, ' ');
  out += "</";
  out += name;
  out += ">\n";
}

bool cXML::writeCompact(std::string& out, bool root) const {
  if (root) out += '>';
  appendUInt32(out, std::uint32_t(m_attributes.size()));
  for (const auto& [name, value] : m_attributes) {
    appendStringRecord(out, name);
    appendWStringRecord(out, value);
  }
  appendUInt32(out, std::uint32_t(m_children.size()));
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    appendStringRecord(out, it->first);
    childNode(it)->writeCompact(out, false);
  }
  appendWStringRecord(out, m_text);
  return true;
}

bool cXML::saveToFile(const std::string& path) {
  if (resourceManagerHooks().dropResource) resourceManagerHooks().dropResource(path);
  std::string text;
  writeNode(text, 0, "root");
  if (!fileSeam::writeWholeFile(path, text.data(), text.size())) return false;
  if (resourceManagerHooks().dropResource) resourceManagerHooks().dropResource(path);
  return true;
}

bool cXML::saveBinary(const std::string& path) {
  std::string bytes;
  const bool result = writeCompact(bytes, true);
  if (!fileSeam::writeWholeFile(path, bytes.data(), bytes.size())) return false;
  return result;
}

void cXML::dump() {
  debugPrint("Total tags=%d  attributes=%d", getChildCount(), getAttributeCount());
  debugPrint("<?xml version='1.0' encoding='utf-8'?><root");
  dumpNode(0);
  debugPrint("</root>");
  debugPrint("- End of xml dump -------------");
}

void cXML::dumpNode(int level) const {
  for (const auto& [name, value] : m_attributes) {
    debugPrint("%s='%s'", name.c_str(), wideToUtf8(value).c_str());
  }
  debugPrint(">");
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    debugPrint("<%s ", it->first.c_str());
    childNode(it)->dumpNode(level + 1);
    debugPrint("</%s>", it->first.c_str());
  }
}

// Reading ---------------------------------------------------------------------------

void cXML::getChildrenByName(const std::string& name, const XmlAttributes& filter,
                             XmlNodeList& list) {
  auto range = m_children.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) {
    const XmlAttributes& attributes = childNode(it)->m_attributes;
    bool match = true;
    for (const auto& [key, value] : filter) {
      auto found = attributes.find(key);
      if (found == attributes.end() || found->second != value) {
        match = false;
        break;
      }
    }
    if (match) list.push_back(it->second);
  }
}

int cXML::countChildrenByName(const std::string& name, XmlNodeList& list) {
  auto range = m_children.equal_range(name);
  int count = 0;
  for (auto it = range.first; it != range.second; ++it, ++count) list.push_back(it->second);
  return count;
}

bool cXML::getChild(const std::string& name, iXML*& out) {
  auto it = m_children.lower_bound(name);
  if (it == m_children.end() || it->first != name) return false;
  out = it->second;
  return true;
}

bool cXML::getChildAt(int index, iXML*& out, std::string* name) {
  if (index < 0 || std::size_t(index) >= m_children.size()) return false;
  if (m_cursor_index < 0 || index < m_cursor_index) {
    m_cursor = m_children.begin();
    m_cursor_index = 0;
  }
  m_cursor = std::next(m_cursor, index - m_cursor_index);
  m_cursor_index = index;
  out = m_cursor->second;
  if (name) *name = m_cursor->first;
  return true;
}

namespace {
template <class T, class Read>
bool readChild(cXML& self, const std::string& name, T& out, Read read) {
  iXML* child = nullptr;
  if (!self.getChild(name, child)) return false;
  out = read(child);
  return true;
}
}  // namespace

bool cXML::getChildBool(const std::string& n, bool& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getBool(); });
}
bool cXML::getChildColor(const std::string& n, DXColor& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getColor(); });
}
bool cXML::getChildVector2(const std::string& n, cVector2& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getVector2(); });
}
bool cXML::getChildLongLong(const std::string& n, long long& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getLongLong(); });
}
bool cXML::getChildDouble(const std::string& n, double& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getDouble(); });
}
bool cXML::getChildFloat(const std::string& n, float& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getFloat(); });
}
bool cXML::getChildULong(const std::string& n, unsigned long& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getULong(); });
}
bool cXML::getChildLong(const std::string& n, long& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getLong(); });
}
bool cXML::getChildInt(const std::string& n, int& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getInt(); });
}
bool cXML::getChildWString(const std::string& n, std::wstring& out) {
  return readChild(*this, n, out, [](iXML* c) { return c->getWString(); });
}
bool cXML::getChildString(const std::string& n, std::string& out) {
  return readChild(*this, n, out, [](iXML* c) { return wideToUtf8(c->getWString()); });
}

int cXML::collectDescendants(const std::string& name, XmlNodeList& list) {
  countChildrenByName(name, list);
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    childNode(it)->collectDescendants(name, list);
  }
  return int(list.size());
}

std::string cXML::getString() { return wideToUtf8(m_text); }

float cXML::getFloat() {
  float v = 0;
  return parseFloatW(v, m_text);
}
double cXML::getDouble() {
  double v = 0;
  return parseDoubleW(v, m_text);
}
int cXML::getInt() {
  int v = 0;
  return parseIntW(v, m_text);
}
unsigned cXML::getUInt() {
  unsigned v = 0;
  return parseUIntW(v, m_text);
}
long cXML::getLong() {
  long v = 0;
  return parseLongW(v, m_text);
}
unsigned long cXML::getULong() {
  unsigned long v = 0;
  return parseULongW(v, m_text);
}
long long cXML::getLongLong() {
  long long v = 0;
  return parseLongLongW(v, m_text);
}
cVector2 cXML::getVector2() {
  cVector2 v;
  return parseVector2W(v, m_text);
}
DXColor cXML::getColor() {
  DXColor c;
  unsigned value;
  if (readHexColorValue(m_text, value)) c.setARGB(value);
  return c;
}
bool cXML::getBool() {
  bool v = false;
  return parseBoolW(v, m_text);
}

XmlAttributes::const_iterator cXML::getAttributeAt(int index) {
  if (index < 0 || std::size_t(index) >= m_attributes.size()) return m_attributes.end();
  return std::next(m_attributes.begin(), index);
}

const std::wstring& cXML::getAttribute(const char* name) {
  auto it = m_attributes.find(name ? std::string_view(name) : std::string_view());
  return it == m_attributes.end() ? g_emptyText : it->second;
}

const std::wstring& cXML::getAttributeByString(const std::string& name) {
  auto it = m_attributes.find(name);
  return it == m_attributes.end() ? g_emptyText : it->second;
}

}  // namespace Engine
