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
#include <mutex>
#include <set>
#include <string_view>

#include "Engine/EngineErrors.h"
#include "Engine/FileSeam.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/iFileManager.h"

// Names, values and text from the parser go straight into std::string and are compared with
// strcmp, which needs one-byte characters.
static_assert(sizeof(XML_Char) == 1, "the XML reader expects expat's UTF-8 interface");

namespace Engine {

namespace {

// Returned by reference when an attribute is not found, so it has to outlive every call.
const std::wstring g_emptyText;

// Names of the documents whose loading is under way, lower-cased.
std::vector<std::string> g_loading;

// The name gets the same slash and case treatment as the entries of g_loading, so two spellings of
// one path still match.
bool isLoading(const std::string& name) {
  return std::find(g_loading.begin(), g_loading.end(), asciiLower(forwardSlashes(name))) !=
         g_loading.end();
}

// Marks nest like a stack, because a copy from another file loads that file while the outer one is
// still being parsed. The destructor removes the last entry, so marks must end in the reverse
// order of their creation.
struct LoadingMark {
  explicit LoadingMark(const std::string& name) {
    g_loading.push_back(asciiLower(forwardSlashes(name)));
  }
  ~LoadingMark() { g_loading.pop_back(); }
};

// The names of the documents read from files, each kept once for the run,
// so that a node can point at its document's name for as long as the
// program lasts, whatever becomes of the document.
const std::string* internedDocumentName(const std::string& name) {
  static std::mutex guard;
  static std::set<std::string> names;
  std::lock_guard<std::mutex> lock(guard);
  // insert yields the existing entry when the name is already there, and set elements do not move,
  // so equal names share one lasting pointer. That is why documents can be compared by pointer
  // elsewhere.
  return &*names.insert(forwardSlashes(name)).first;
}

// The document whose values this thread read last (see documentBeingRead).
thread_local const std::string* t_documentRead = nullptr;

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
      // A parser turns a literal tab or line break inside an attribute value into a space, so
      // these three are written as character references to survive a reload.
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
    // These are the characters XML 1.0 allows; tab, line feed and carriage return were handled
    // above, so the range can start at 0x20. Anything else, such as U+0001 or a lone surrogate, is
    // written as U+FFFD because a parser would reject the file.
    const bool representable =
        (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE) || (c >= 0x10000 && c <= 0x10FFFF);
    const wchar_t ch = representable ? wc : wchar_t(0xFFFD);
    wideCharsToUtf8(out, &ch, 1);
  }
}

// Wide text as UTF-8 that textToWide turns back into exactly the same text:
// every value up to U+10FFFF, lone surrogates and U+0000 included, gets its
// own bytes (the compact form's text keeps what it held).
void appendWideExact(std::string& out, const std::wstring& text) {
  for (wchar_t wc : text) appendCodePointUtf8(out, char32_t(std::uint32_t(wc)));
}

// The element text (the parser's UTF-8 or appendWideExact's bytes) as wide
// text. A sequence cut short at the end gives U+FFFD.
std::wstring textToWide(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned lead = s[i];
    if (lead < 0x80) {
      out += wchar_t(lead);
      ++i;
      continue;
    }
    // The lead byte tells how many bytes follow: 0xE2 gives 2. A stray continuation byte (0x80 to
    // 0xBF) gives 0 and becomes one U+FFFD, as does each byte of a sequence cut short, since only
    // one byte is consumed at a time.
    const std::size_t trail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (trail == 0 || n - i - 1 < trail) {
      out += wchar_t(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For E2 82 AC trail is 2, the mask 0x0F and
    // c starts as 2; the next bytes make it 0x82 and then 0x20AC. Surrogate values are let through
    // so that appendWideExact's output comes back unchanged.
    std::uint32_t c = lead & (0x3Fu >> trail);
    for (std::size_t k = 1; k <= trail; ++k) c = (c << 6) | (s[i + k] & 0x3Fu);
    out += wchar_t(c > 0x10FFFF ? 0xFFFD : c);
    i += trail + 1;
  }
  return out;
}

}  // namespace

cXML::cXML(XML_ParserStruct* parser) : cResource(std::string()), m_parser(parser) {}

cXML::cXML(const std::string& fileName) : cResource(fileName) {
  std::vector<unsigned char> bytes;
  if (!fileSeam::readWholeFile(fileName, bytes)) {
    // A file the file manager does not have was said missing there.
    iFileManager* files = iFileManager::getInstance();
    if (!files || files->fileExists(fileName))
      debugPrint("(EE) Cannot open file. Filename: %s", fileName.c_str());
    return;
  }
  // From here to the end of the constructor a copy rule naming this file is refused by applyCopy,
  // which stops documents that copy from each other from loading each other forever.
  LoadingMark mark(fileName);
  std::string& error = getErrorText();
  if (!loadFromBuffer(bytes.data(), bytes.size(), error)) {
    m_load_failed = true;
    error += ", filename: " + fileName;
    debugPrint("(EE) XML error: %s.", error.c_str());
  } else {
    // A document read whole starts a reading of its own: whatever was read
    // before is done with.
    t_documentRead = nullptr;
  }
  // Runs after a failed parse too, because the nodes built so far remain. It comes last since
  // operator= gives copied nodes the name of the document they came from, and this replaces it
  // throughout the tree.
  markDocument(internedDocumentName(fileName));
}

// Takes XML text only, as it skips the compact check in loadFromBuffer. The result of the parse is
// not passed on; a failure shows in getErrorText().
cXML::cXML(const char* text, std::size_t length) : cResource(std::string()) {
  parseText(text, length, getErrorText());
}

cXML::cXML(iFile* file, const std::string& name) : cResource(name) {
  if (!load(file, getErrorText())) {
    clearContent();  // no destructor runs for a constructor that throws
    throw cError(getErrorText());
  }
  if (!name.empty()) markDocument(internedDocumentName(name));
  t_documentRead = nullptr;
}

// Nodes store the bare pointer, so document must outlive the whole subtree; the constructors pass
// interned names for that reason.
void cXML::markDocument(const std::string* document) {
  m_document = document;
  for (auto& child : m_children) static_cast<cXML*>(child.second)->markDocument(document);
}

const std::string* documentBeingRead() { return t_documentRead; }

void forgetDocumentRead() { t_documentRead = nullptr; }

void noteDocumentRead(const std::string& file) {
  t_documentRead = file.empty() ? nullptr : internedDocumentName(file);
}

// Notes fileName as the document being read and puts the previous note back on destruction, so
// readings can nest. The note is per thread, so an object must be destroyed on the thread that
// created it.
ReadingFile::ReadingFile(const std::string& fileName) : m_before(t_documentRead) {
  t_documentRead = internedDocumentName(fileName);
}

ReadingFile::~ReadingFile() { t_documentRead = m_before; }

// A node without a document leaves the previous note standing instead of clearing it.
void cXML::noteRead() const {
  if (m_document) t_documentRead = m_document;
}

cXML::~cXML() {
  // A document that goes is no longer being read.
  if (m_document && t_documentRead == m_document) t_documentRead = nullptr;
  clearChildren();
}

// The map stores iXML pointers, but each insertion in this code puts in a cXML, and the cast
// relies on that.
cXML* cXML::childNode(XmlChildren::const_iterator it) const {
  return static_cast<cXML*>(it->second);
}

void cXML::clearContent() {
  clearChildren();
  clearAttributes();
  m_text.clear();
  m_copied = false;
}

// Attributes live in either m_packed or m_attrs, with m_packedWide and m_attributeMap derived from
// them. All are dropped together so that no cache describes values that are gone.
void cXML::clearAttributes() {
  m_packed.reset();
  m_packedWide.reset();
  m_attrs.clear();
  m_attributeMap.clear();
  m_attributeMapBuilt = false;
}

// Makes a deep copy of attributes, children and document pointer; m_text is not among the copied
// parts. The wide-text cache and the attribute map are left out as well, since they are rebuilt on
// demand.
cXML& cXML::operator=(const cXML& source) {
  if (this == &source) return *this;
  // Everything is taken from the source before this node's children go: the
  // source may lie inside them, or this node inside the source.
  std::unique_ptr<std::uint32_t[]> packed;
  if (source.m_packed) {
    // The second word holds the array's own length, and references inside it are offsets rather
    // than pointers, so one memcpy gives a valid copy.
    const std::uint32_t words = source.m_packed[1];
    packed.reset(new std::uint32_t[words]);
    std::memcpy(packed.get(), source.m_packed.get(), words * sizeof(std::uint32_t));
  }
  std::vector<Attribute> attributes = source.m_attrs;
  std::vector<std::pair<std::string, cXML*>> copies;
  copies.reserve(source.m_children.size());
  for (auto it = source.m_children.begin(); it != source.m_children.end(); ++it) {
    // The recursion fills a detached node, so copying an element into its own descendant reads the
    // old tree to the end and cannot meet its own output.
    auto* copy = new cXML(m_parser);
    *copy = *source.childNode(it);
    copies.emplace_back(it->first, copy);
  }
  clearChildren();
  clearAttributes();
  m_packed = std::move(packed);
  m_attrs = std::move(attributes);
  // Tells startElement that elements found inside this node may merge into the copied children or
  // remove them.
  m_copied = true;
  m_document = source.m_document;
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
  // Shrinks the buffer to what was really read, so a short read does not hand zero padding to the
  // parser.
  if (!bytes.empty()) bytes.resize(file->read(bytes.data(), std::uint32_t(bytes.size())));
  return loadFromBuffer(bytes.data(), bytes.size(), error);
}

bool cXML::loadFromBuffer(const void* data, std::size_t size, std::string& error) {
  // Callers may pass getErrorText() itself as error, so the clearing has to happen before a
  // message is written.
  getErrorText().clear();
  // Empty input counts as a valid empty document, not as an error.
  if (size == 0) return true;
  const auto* bytes = static_cast<const unsigned char*>(data);
  // XML text cannot start with '>', so that byte marks the compact form. Damaged compact data is
  // thrown away entirely, whereas parseText keeps the nodes it built before an error.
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
  // The handlers are static, so expat hands them this document as user data; they reach the
  // current parse through m_parse.
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, &cXML::onStartElement, &cXML::onEndElement);
  XML_SetCharacterDataHandler(parser, &cXML::onCharacterData);
  m_parser = parser;
  ParseState state;
  // The state lives in this stack frame, so m_parse must be put back before returning or it would
  // point at a dead object.
  ParseState* outer = m_parse;
  m_parse = &state;

  bool ok = true;
  std::size_t done = 0;
  do {
    // XML_Parse takes an int length, so long input goes in pieces of at most 1073741823 bytes:
    // 2500000000 bytes make two full pieces and one of 352516354. Only the final piece sets last,
    // which lets expat report a document that ends too early.
    const std::size_t piece = std::min<std::size_t>(length - done, INT_MAX / 2);
    const bool last = done + piece == length;
    if (XML_Parse(parser, text + done, int(piece), last) != XML_STATUS_OK) {
      ok = false;
      break;
    }
    done += piece;
  } while (done < length);

  if (!ok) {
    // After abortParse expat itself only knows that it was stopped, so the recorded reason takes
    // precedence. Message and position must be fetched before the parser is freed.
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

// The first reason wins. XML_FALSE makes the stop final, but expat may still deliver a few
// callbacks afterwards, which is why each handler checks m_abort_reason before it touches the
// state.
void cXML::abortParse(const char* reason) {
  if (m_parse->m_abort_reason) return;
  m_parse->m_abort_reason = reason;
  XML_StopParser(m_parser, XML_FALSE);
}

void cXML::onStartElement(void* userData, const char* name, const char** attributes) {
  static_cast<cXML*>(userData)->startElement(name, attributes);
}

// startElement pushes one entry on both stacks for each element, skipped ones included, so one pop
// from each restores the parent's state.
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
  // Expat may deliver one run of text in several calls, so the text is appended. Text inside a
  // skipped element has a null target and is dropped.
  if (target) target->m_text.append(text, std::size_t(length));
}

// Finds or creates the node for an opening tag, applies its copy rule, then lays the tag's own
// attributes on top. The order matters: a copy replaces the node's attributes and children, so
// values written in the tag must come later to override it.
void cXML::startElement(const char* elementName, const char** attributes) {
  ParseState& state = *m_parse;
  if (state.m_abort_reason) return;
  if (state.m_element_stack.size() >= kMaxXmlDepth) return abortParse("elements nested too deeply");
  const std::string_view name(elementName);

  cXML* parent = nullptr;
  cXML* node = nullptr;
  if (state.m_element_stack.empty()) {
    // The outermost element becomes the document object itself. Its name is not stored, which is
    // why copy paths start below it.
    node = this;
  } else {
    parent = state.m_element_stack.back();
    if (!parent) {
      // Everything inside a skipped element is skipped as well, but still needs its entries so
      // that the closing tags stay balanced.
      state.m_element_stack.push_back(nullptr);
      state.m_sibling_stack.emplace_back();
      return;
    }
  }

  // The element's own attributes (all but the two rules), as indexes of
  // their (name, value) pairs in name order.
  const char* copyReference = nullptr;
  bool remove = false;
  // Both vectors belong to the parse state, so their memory is reused from one element to the
  // next. lengths runs parallel to attributes: the name at index 2 * i and its value at 2 * i + 1
  // have their lengths at the same indexes.
  std::vector<std::uint32_t>& order = state.m_attribute_order;
  std::vector<std::uint32_t>& lengths = state.m_attribute_lengths;
  order.clear();
  lengths.clear();
  for (std::uint32_t i = 0; attributes[2 * i]; ++i) {
    const std::string_view attributeName(attributes[2 * i]);
    lengths.push_back(std::uint32_t(attributeName.size()));
    lengths.push_back(0);  // the value's, measured when it is kept
    if (attributeName == "copy") {
      copyReference = attributes[2 * i + 1];
    } else if (attributeName == "remove") {
      // Presence alone counts; the value is not looked at, so remove="0" removes too. Outside a
      // copied parent the rule has no effect beyond being left out of the attributes.
      remove = true;
    } else {
      order.push_back(2 * i);
    }
  }
  // strcmp orders by unsigned bytes, as std::string_view comparison does, so the result suits the
  // binary search in attributeIndex.
  const auto byName = [attributes](std::uint32_t x, std::uint32_t y) {
    return std::strcmp(attributes[x], attributes[y]) < 0;
  };
  if (!std::is_sorted(order.begin(), order.end(), byName))
    std::sort(order.begin(), order.end(), byName);

  if (parent) {
    // run counts neighbouring children of one name and picks the copied child to merge into. With
    // two copied children "a", the tags a, a, a merge into the first and the second and then add a
    // third. Another name in between resets the count, so in a, b, a both a tags merge into the
    // first.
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
          // One remove tag takes out all children of that name, not just the candidate. The
          // pointers are collected first because erasing the entries loses them, and the cursor is
          // reset because it may refer to an erased entry.
          auto range = parent->m_children.equal_range(name);
          std::vector<iXML*> doomed;
          for (auto r = range.first; r != range.second; ++r) doomed.push_back(r->second);
          parent->m_children.erase(range.first, range.second);
          parent->m_cursor_index = -1;
          for (iXML* d : doomed) delete static_cast<cXML*>(d);
        }
        // The removing tag does not count as a sibling, so the next tag of that name starts from
        // run 1 again. This must come before emplace_back, which may move the stack's elements and
        // leave the sibling reference dangling.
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
      // After the children of that name: at the end when no later name has
      // been seen, as in most documents (the hint is checked, not trusted).
      parent->m_children.emplace_hint(parent->m_children.end(), name, node);
      // The new entry may shift the position of later ones, so a remembered index would no longer
      // match its iterator.
      parent->m_cursor_index = -1;
    }
  }

  if (copyReference) {
    // The node is already in the tree here, so an aborted copy leaves nothing to free.
    applyCopy(node, copyReference);
    if (state.m_abort_reason) return;
  }

  // The values are kept as the parser gives them; a fresh node takes them
  // in one go (a name appears once per element), a merged one one by one.
  if (node->attributeTotal() == 0 && !node->m_attributeMapBuilt) {
    if (!order.empty()) node->packAttributes(attributes, order, lengths);
  } else {
    node->unpackAttributes();
    for (std::uint32_t index : order) {
      Attribute& slot = node->attributeSlot(attributes[index]);
      slot.utf8.assign(attributes[index + 1]);
      slot.hasUtf8 = true;
      // Marks the old wide text as stale; attributeWide converts the new UTF-8 value when it is
      // next asked for.
      slot.hasWide = false;
      if (node->m_attributeMapBuilt)
        node->m_attributeMap[slot.name] = node->attributeWide(node->attributeIndex(slot.name));
    }
  }

  // Pushed only after the copy, so that during applyCopy the stack size is the number of elements
  // enclosing this one.
  state.m_element_stack.push_back(node);
  state.m_sibling_stack.emplace_back();
}

// Adds up the descendants of node, not counting node itself, and finds how many levels lie below
// it. A node with one child that has two children gives count 3 and height 2.
void cXML::measureTree(const cXML& node, std::size_t depth, std::size_t& count,
                       std::size_t& height) {
  for (const auto& entry : node.m_children) {
    ++count;
    height = std::max(height, depth + 1);
    measureTree(*static_cast<const cXML*>(entry.second), depth + 1, count, height);
  }
}

// A reference reads "file|path": "units.xml|orc/weapon" takes the weapon child of orc from
// units.xml, and without a bar the path is looked up in this document. If the source cannot be
// found, the node simply stays as it was.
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
    // Without a getXML hook the file is loaded just for this copy. The unique_ptr frees it at the
    // end of the function, after the deep copy has been taken.
    privateSource = std::make_unique<cXML>(file);
    source = privateSource.get();
  }
  if (!source) return;

  std::size_t start = 0;
  // Both kinds of slash separate names, and empty pieces are skipped, so "/a//b" means a, then b.
  // An empty path selects the root. Each step takes the first child of that name.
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
  // The new node is already among its parent's children, so a path may lead to the node itself;
  // there is nothing to copy then.
  if (source == node) return;

  auto* from = static_cast<cXML*>(source);
  std::size_t count = 0;
  std::size_t height = 0;
  // The size is checked before copying because copies of copies multiply: an element that doubles
  // the previous one at each of 30 steps would reach 2^30 nodes from a few lines of text. The
  // count adds up over the whole parse.
  measureTree(*from, 0, count, height);
  if (m_parse->m_element_stack.size() + height > kMaxXmlDepth) {
    return abortParse("elements nested too deeply");
  }
  m_parse->m_copied_nodes += count;
  if (m_parse->m_copied_nodes > kMaxXmlCopiedNodes) return abortParse("document too large");
  *node = *from;
}

// Returns the number of bytes used, including the leading '>' of a root, or 0 on failure. Bytes
// after the record are not looked at.
std::size_t cXML::parseCompact(const unsigned char* data, std::size_t size, bool root) {
  std::size_t offset = 0;
  if (root) {
    if (size < 1 || data[0] != '>') return 0;
    offset = 1;
  }
  const std::size_t used = parseCompactRecord(data + offset, size - offset, 0);
  return used ? used + offset : 0;
}

// Reads what writeCompact writes: attribute count, name and value pairs, child count, a name and a
// nested record for each child, then the text. The two must change together. Returning 0 leaves a
// partly filled node, which loadFromBuffer clears.
std::size_t cXML::parseCompactRecord(const unsigned char* data, std::size_t size,
                                     std::size_t depth) {
  if (depth > kMaxXmlDepth) return 0;
  std::size_t pos = 0;
  auto readCount = [&](std::uint32_t& n) {
    if (size - pos < 4) return false;
    // Counts are stored low byte first and put together byte by byte, so neither the machine's
    // byte order nor the alignment of data matters.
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
    if (attributeIndex(name) != kNoAttribute) continue;  // a repeated name keeps its first value
    Attribute& slot = attributeSlot(name);
    // Only the wide form is stored; attributeUtf8 makes the other one when it is first needed.
    slot.wide = std::move(value);
    slot.hasWide = true;
  }

  std::uint32_t childCount;
  if (!readCount(childCount) || childCount > (size - pos) / 16) return 0;
  for (std::uint32_t i = 0; i < childCount; ++i) {
    std::string name;
    std::size_t used = readStringFromBuffer(data + pos, size - pos, name);
    if (!used) return 0;
    pos += used;
    auto* child = new cXML(static_cast<XML_ParserStruct*>(nullptr));
    // The child joins the tree before its record is read, so a failure deeper down leaves it owned
    // by its parent and it is freed with the rest.
    m_children.emplace(std::move(name), child);
    used = child->parseCompactRecord(data + pos, size - pos, depth + 1);
    if (!used) return 0;
    pos += used;
  }
  m_cursor_index = -1;

  std::wstring text;
  const std::size_t used = readWStringFromBuffer(data + pos, size - pos, text);
  if (!used) return 0;
  m_text.clear();
  appendWideExact(m_text, text);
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
  // The children are moved out first, so this node is already empty and its cursor reset while the
  // destructors run.
  XmlChildren children;
  children.swap(m_children);
  m_cursor_index = -1;
  for (auto& entry : children) delete static_cast<cXML*>(entry.second);
}

// A null name is treated as the empty name.
void cXML::setAttribute(const char* name, const std::wstring& value) {
  setAttribute(std::string(name ? name : ""), value);
}
void cXML::setAttribute(const std::string& name, const std::wstring& value) {
  unpackAttributes();
  Attribute& slot = attributeSlot(name);
  slot.wide = value;
  slot.hasWide = true;
  // The UTF-8 form is now out of date and is made again on demand. A map that was already built is
  // updated in place, since attributeMap does not rebuild it.
  slot.hasUtf8 = false;
  if (m_attributeMapBuilt) m_attributeMap[name] = value;
}

// For nested levels the caller has already written the indent, "<" and the name; only level 0
// writes its own opening. Attributes and children are written, the latter in the order of
// m_children, which sorts by name.
void cXML::writeNode(std::string& out, int level, const std::string& name) const {
  if (level == 0) {
    out += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    out += name;
  }
  for (std::size_t i = 0; i < attributeTotal(); ++i) {
    out += ' ';
    out += attributeName(i);
    out += "=\"";
    appendEscapedAttribute(out, attributeWide(i));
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

// The counterpart of parseCompactRecord, including element text. Only the outermost call writes
// the '>' that loadFromBuffer recognises; nested records follow their name directly.
bool cXML::writeCompact(std::string& out, bool root) const {
  if (root) out += '>';
  appendUInt32(out, std::uint32_t(attributeTotal()));
  for (std::size_t i = 0; i < attributeTotal(); ++i) {
    appendStringRecord(out, std::string(attributeName(i)));
    appendWStringRecord(out, attributeWide(i));
  }
  appendUInt32(out, std::uint32_t(m_children.size()));
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    appendStringRecord(out, it->first);
    childNode(it)->writeCompact(out, false);
  }
  appendWStringRecord(out, textToWide(m_text));
  return true;
}

bool cXML::saveToFile(const std::string& path) {
  if (resourceManagerHooks().dropResource) resourceManagerHooks().dropResource(path);
  std::string text;
  writeNode(text, 0, "root");
  // A short write (a full disk) is a failure too: the file does not hold the document.
  const std::optional<std::size_t> written = fileSeam::writeWholeFile(path, text.data(), text.size());
  if (resourceManagerHooks().dropResource) resourceManagerHooks().dropResource(path);
  return written && *written == text.size();
}

bool cXML::saveBinary(const std::string& path) {
  std::string bytes;
  const bool result = writeCompact(bytes, true);
  if (!fileSeam::writeWholeFile(path, bytes.data(), bytes.size())) return false;
  return result;
}

void cXML::dump() {
  debugPrint("(II) Total tags=%d  attributes=%d", getChildCount(), getAttributeCount());
  debugPrint("(II) <?xml version='1.0' encoding='utf-8'?><root");
  dumpNode(0);
  debugPrint("(II) </root>");
  debugPrint("(II) - End of xml dump -------------");
}

// Prints attributes and children depth first, in the order writeNode uses. Values are printed
// without escaping, so the output is for reading only.
void cXML::dumpNode(int level) const {
  for (std::size_t i = 0; i < attributeTotal(); ++i) {
    debugPrint("(II) %s='%s'", std::string(attributeName(i)).c_str(),
               std::string(attributeUtf8(i)).c_str());
  }
  debugPrint("(II) >");
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    debugPrint("(II) <%s ", it->first.c_str());
    childNode(it)->dumpNode(level + 1);
    debugPrint("(II) </%s>", it->first.c_str());
  }
}

// Reading ---------------------------------------------------------------------------

void cXML::getChildrenByName(const std::string& name, const XmlAttributes& filter,
                             XmlNodeList& list) {
  noteRead();
  auto range = m_children.equal_range(name);
  for (auto it = range.first; it != range.second; ++it) {
    const cXML* child = childNode(it);
    bool match = true;
    // A child must match every pair of the filter, so an empty filter accepts all children of that
    // name. Matches are added to list without clearing it.
    for (const auto& [key, value] : filter) {
      const std::size_t found = child->attributeIndex(key);
      if (found == kNoAttribute || child->attributeWide(found) != value) {
        match = false;
        break;
      }
    }
    if (match) list.push_back(it->second);
  }
}

// Returns how many children this call added, while list may also hold earlier entries.
int cXML::countChildrenByName(const std::string& name, XmlNodeList& list) {
  noteRead();
  auto range = m_children.equal_range(name);
  int count = 0;
  for (auto it = range.first; it != range.second; ++it, ++count) list.push_back(it->second);
  return count;
}

bool cXML::getChild(const std::string& name, iXML*& out) {
  noteRead();
  // Of several children with the same name lower_bound finds the first. When there is none, out
  // keeps its value.
  auto it = m_children.lower_bound(name);
  if (it == m_children.end() || it->first != name) return false;
  out = it->second;
  return true;
}

// Remembers the last position so that a loop over rising indexes moves one step per call: asking
// for 5 after 3 advances by 2, while asking for 2 starts again from the beginning. Code that
// changes m_children must set m_cursor_index to -1, or the cursor may be invalid.
bool cXML::getChildAt(int index, iXML*& out, std::string* name) {
  noteRead();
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
// Shared by the typed getters below. When there is no such child, out is left untouched, so
// callers can preset a default.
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

// Lists this node's matching children first, then searches below every child, whatever its name.
// The result is the size of the whole list, so entries from before the call are counted as well.
int cXML::collectDescendants(const std::string& name, XmlNodeList& list) {
  countChildrenByName(name, list);
  for (auto it = m_children.begin(); it != m_children.end(); ++it) {
    childNode(it)->collectDescendants(name, list);
  }
  return int(list.size());
}

// The text is read in UTF-8: the conversions look at ASCII characters only,
// so they read it as they would read the wide text.
std::string cXML::getString() {
  noteRead();
  // As the wide text converted back: up to its first U+0000.
  return m_text.substr(0, m_text.find('\0'));
}

std::wstring cXML::getWString() {
  noteRead();
  return textToWide(m_text);
}

// The numeric getters share one pattern: they note the document as read, then give the parse
// helper a zeroed variable and the UTF-8 text, with no wide conversion.
float cXML::getFloat() {
  noteRead();
  float v = 0;
  return parseFloat(v, m_text);
}
double cXML::getDouble() {
  noteRead();
  double v = 0;
  return parseDouble(v, m_text);
}
int cXML::getInt() {
  noteRead();
  int v = 0;
  return parseInt(v, m_text);
}
unsigned cXML::getUInt() {
  noteRead();
  unsigned v = 0;
  return parseUInt(v, m_text);
}
long cXML::getLong() {
  noteRead();
  long v = 0;
  return parseLong(v, m_text);
}
unsigned long cXML::getULong() {
  noteRead();
  unsigned long v = 0;
  return parseULong(v, m_text);
}
long long cXML::getLongLong() {
  noteRead();
  long long v = 0;
  return parseLongLong(v, m_text);
}
cVector2 cXML::getVector2() {
  noteRead();
  cVector2 v;
  return parseVector2(v, m_text);
}
DXColor cXML::getColor() {
  noteRead();
  DXColor c;
  unsigned value;
  // value is not initialised, so it may be used only when the helper reports success; otherwise
  // the default-constructed colour is returned.
  if (readHexColorValue(m_text, value)) c.setARGB(value);
  return c;
}
bool cXML::getBool() {
  noteRead();
  bool v = false;
  return parseBool(v, m_text);
}

// Positions follow the iteration order of the map, and an index out of range gives its end
// iterator, which must not be dereferenced.
XmlAttributes::const_iterator cXML::getAttributeAt(int index) {
  const XmlAttributes& map = attributeMap();
  if (index < 0 || std::size_t(index) >= map.size()) return map.end();
  return std::next(map.begin(), index);
}

// An absent attribute and an empty one look the same to the caller. The reference points into this
// node, or to g_emptyText, so it must not be kept across a change of the attributes.
const std::wstring& cXML::getAttribute(const char* name) {
  const std::size_t i = attributeIndex(name ? std::string_view(name) : std::string_view());
  return i == kNoAttribute ? g_emptyText : attributeWide(i);
}

const std::wstring& cXML::getAttributeByString(const std::string& name) {
  const std::size_t i = attributeIndex(name);
  return i == kNoAttribute ? g_emptyText : attributeWide(i);
}

// The view refers to the node's own storage and is valid only until the attributes change.
std::string_view cXML::getAttributeUtf8(const char* name) {
  const std::size_t i = attributeIndex(name ? std::string_view(name) : std::string_view());
  return i == kNoAttribute ? std::string_view() : attributeUtf8(i);
}

// Attribute storage ---------------------------------------------------------------
//
// The packed form, one array of 32-bit words: [0] the attribute count n,
// [1] the array's length in words, then four words per attribute in name
// order (name offset, name length, value offset, value length; offsets count
// bytes from the start of the text), then the text: every name and value in
// UTF-8, each followed by a zero byte.

namespace {
constexpr std::size_t kPackedHeader = 2;
// Up to this many attributes a lookup scans them instead of halving.
constexpr std::size_t kLinearAttributeSearch = 16;
}  // namespace

// Only one form holds attributes at a time: while m_packed is set, m_attrs is empty.
std::size_t cXML::attributeTotal() const { return m_packed ? m_packed[0] : m_attrs.size(); }

std::string_view cXML::attributeName(std::size_t i) const {
  if (!m_packed) return m_attrs[i].name;
  // Each reference takes four words after the header, and the text follows the last one. With 2
  // attributes, the second reference starts at word 6 and the text at word 10.
  const std::uint32_t* ref = &m_packed[kPackedHeader + 4 * i];
  const char* text = reinterpret_cast<const char*>(&m_packed[kPackedHeader + 4 * m_packed[0]]);
  return {text + ref[0], ref[1]};
}

std::string_view cXML::attributeUtf8(std::size_t i) const {
  if (m_packed) {
    const std::uint32_t* ref = &m_packed[kPackedHeader + 4 * i];
    const char* text = reinterpret_cast<const char*>(&m_packed[kPackedHeader + 4 * m_packed[0]]);
    return {text + ref[2], ref[3]};
  }
  const Attribute& a = m_attrs[i];
  // Conversion waits for the first request and its result is kept, so reading changes the slot
  // even through a const node.
  if (!a.hasUtf8) {
    a.utf8.clear();
    wideCharsToUtf8(a.utf8, a.wide.data(), a.wide.size());
    a.hasUtf8 = true;
  }
  return a.utf8;
}

const std::wstring& cXML::attributeWide(std::size_t i) const {
  if (m_packed) {
    // One string per attribute, allocated at the first wide read. The array does not grow
    // afterwards, so references returned for other attributes stay valid.
    if (!m_packedWide) m_packedWide.reset(new std::wstring[m_packed[0]]);
    std::wstring& wide = m_packedWide[i];
    const std::string_view utf8 = attributeUtf8(i);
    // A text that converts to nothing is converted again: that is cheap.
    if (wide.empty() && !utf8.empty()) {
      // Pure ASCII maps one byte to one wide character, so it can be copied without decoding.
      if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; }))
        wide.assign(utf8.begin(), utf8.end());
      else
        utf8CharsToWide(wide, utf8.data(), utf8.size());
    }
    return wide;
  }
  const Attribute& a = m_attrs[i];
  // A slot must have at least one of its two forms marked as present; here that leaves utf8 as the
  // source.
  if (!a.hasWide) {
    a.wide.clear();
    utf8CharsToWide(a.wide, a.utf8.data(), a.utf8.size());
    a.hasWide = true;
  }
  return a.wide;
}

std::size_t cXML::attributeIndex(std::string_view name) const {
  // The attribute getters record the document being read through this call, even when the name is
  // not found.
  noteRead();
  if (m_packed && m_packed[0] <= kLinearAttributeSearch) {
    // Few attributes: a scan that compares lengths first beats halving.
    const char* text = reinterpret_cast<const char*>(&m_packed[kPackedHeader + 4 * m_packed[0]]);
    for (std::size_t i = 0; i < m_packed[0]; ++i) {
      const std::uint32_t* ref = &m_packed[kPackedHeader + 4 * i];
      if (ref[1] == name.size() && std::memcmp(text + ref[0], name.data(), name.size()) == 0)
        return i;
    }
    return kNoAttribute;
  }
  // Finds the first name not less than the one wanted, which needs the attributes in name order;
  // 20 attributes take at most 5 steps. The final comparison tells a hit from the place where the
  // name would belong.
  std::size_t lo = 0, hi = attributeTotal();
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (attributeName(mid) < name)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < attributeTotal() && attributeName(lo) == name ? lo : kNoAttribute;
}

// Builds the packed array in a single allocation. order holds the indexes of the names, already
// sorted, and each value sits one further on. lengths arrives with the name lengths filled in, and
// the value lengths are measured here.
void cXML::packAttributes(const char** attributes, const std::vector<std::uint32_t>& order,
                          std::vector<std::uint32_t>& lengths) {
  const std::size_t n = order.size();
  std::size_t textBytes = 0;
  for (std::size_t i = 0; i < n; ++i) {
    lengths[order[i] + 1] = std::uint32_t(std::strlen(attributes[order[i] + 1]));
    textBytes += lengths[order[i]] + lengths[order[i] + 1] + 2;
  }
  // The text size is rounded up to whole words. For id="42" the text takes 2 + 2 + 2 zero bytes =
  // 6 bytes, so the array has 2 + 4 + 2 = 8 words.
  const std::size_t words = kPackedHeader + 4 * n + (textBytes + 3) / 4;
  m_packed.reset(new std::uint32_t[words]);
  m_packedWide.reset();
  m_packed[0] = std::uint32_t(n);
  m_packed[1] = std::uint32_t(words);
  char* text = reinterpret_cast<char*>(&m_packed[kPackedHeader + 4 * n]);
  std::uint32_t at = 0;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t* ref = &m_packed[kPackedHeader + 4 * i];
    for (int part = 0; part < 2; ++part) {
      const std::uint32_t length = lengths[order[i] + std::uint32_t(part)];
      ref[2 * part] = at;
      ref[2 * part + 1] = length;
      // Copies the terminating zero too. In the id="42" example the name lies at offset 0 and the
      // value at offset 3.
      std::memcpy(text + at, attributes[order[i] + std::uint32_t(part)], length + 1);
      at += length + 1;
    }
  }
}

// Switches to the editable form. The packed order is kept, so m_attrs starts out sorted, and the
// names and values are copied before m_packed is released because the views point into it.
void cXML::unpackAttributes() {
  if (!m_packed) return;
  std::vector<Attribute> attributes(m_packed[0]);
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    attributes[i].name = attributeName(i);
    attributes[i].utf8 = attributeUtf8(i);
    attributes[i].hasUtf8 = true;
    // Wide text that was already converted is moved over. An empty string cannot be told from one
    // not yet converted, so it is left to be converted on demand.
    if (m_packedWide && !m_packedWide[i].empty()) {
      attributes[i].wide = std::move(m_packedWide[i]);
      attributes[i].hasWide = true;
    }
  }
  m_packed.reset();
  m_packedWide.reset();
  m_attrs = std::move(attributes);
}

// Finds the attribute or inserts it where it keeps m_attrs sorted, as attributeIndex requires. The
// caller must then store a value and set its flag, and must not hold the reference across another
// insertion.
cXML::Attribute& cXML::attributeSlot(std::string_view name) {
  unpackAttributes();
  auto it = std::lower_bound(m_attrs.begin(), m_attrs.end(), name,
                             [](const Attribute& a, std::string_view n) { return a.name < n; });
  if (it == m_attrs.end() || it->name != name) {
    it = m_attrs.emplace(it);
    it->name.assign(name);
  }
  return *it;
}

// Built at the first request and then reused. From then on setAttribute and startElement write
// their changes into it as well, and clearAttributes discards it.
const XmlAttributes& cXML::attributeMap() {
  if (!m_attributeMapBuilt) {
    m_attributeMap.clear();
    m_attributeMap.reserve(attributeTotal());
    for (std::size_t i = 0; i < attributeTotal(); ++i)
      m_attributeMap.emplace(std::string(attributeName(i)), attributeWide(i));
    m_attributeMapBuilt = true;
  }
  return m_attributeMap;
}

}  // namespace Engine
