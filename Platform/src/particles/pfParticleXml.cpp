// Particle libraries are read with expat, the engine's XML parser, into a
// small element tree. Beyond the XML rules the reader refuses entity
// declarations (a library has no use for them, and expanding them would let a
// small file grow without bound) and nesting deeper than kMaxDepth (the tree
// is freed recursively).
#include "particles/pfParticleXml.h"

#include <expat.h>

#include "Platform/pfParticles.h"

namespace pf::particles {

namespace {

static_assert(sizeof(XML_Char) == 1, "the particle reader expects expat's UTF-8 interface");

constexpr std::size_t kMaxDepth = 64;

class Parser {
 public:
  Parser() : m_parser(XML_ParserCreate(nullptr)) {
    if (!m_parser) throw Error("the XML parser cannot be created");
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &Parser::onStart, &Parser::onEnd);
    XML_SetEntityDeclHandler(m_parser, &Parser::onEntityDecl);
  }
  ~Parser() { XML_ParserFree(m_parser); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  std::unique_ptr<XmlElement> document(const std::string& text) {
    // The library loader caps files far below INT_MAX bytes.
    if (text.size() > 0x7FFFFFFF) throw Error("the particle library file is too large");
    if (XML_Parse(m_parser, text.data(), static_cast<int>(text.size()), XML_TRUE) != XML_STATUS_OK)
      fail();
    return std::move(m_root);
  }

 private:
  static Parser& self(void* data) { return *static_cast<Parser*>(data); }
  int line() const { return static_cast<int>(XML_GetCurrentLineNumber(m_parser)); }

  // Stops the parse; document() then reports `why`.
  void stop(const std::string& why) {
    if (m_stopReason.empty()) m_stopReason = why;
    XML_StopParser(m_parser, XML_FALSE);
  }

  [[noreturn]] void fail() const {
    std::string what = m_stopReason;
    if (what.empty()) {
      switch (XML_GetErrorCode(m_parser)) {
        case XML_ERROR_NO_ELEMENTS:
          what = "the document has no element";
          break;
        case XML_ERROR_TAG_MISMATCH:
          what = "end tag does not match <" +
                 (m_open.empty() ? std::string() : m_open.back()->name) + ">";
          break;
        case XML_ERROR_UNDEFINED_ENTITY:
          what = "unknown entity";
          break;
        case XML_ERROR_DUPLICATE_ATTRIBUTE:
          what = "an attribute is given twice";
          break;
        case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
          what = "text after the document element";
          break;
        case XML_ERROR_UNCLOSED_TOKEN:
        case XML_ERROR_PARTIAL_CHAR:
          what = "unterminated markup at the end of the file";
          break;
        default:
          what = XML_ErrorString(XML_GetErrorCode(m_parser));
          break;
      }
    }
    throw Error("line " + std::to_string(line()) + ": " + what);
  }

  static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    Parser& p = self(data);
    if (p.m_open.size() >= kMaxDepth) return p.stop("elements nested too deeply");
    auto e = std::make_unique<XmlElement>();
    e->name = name;
    e->line = p.line();
    for (const XML_Char** a = attributes; a[0] && a[1]; a += 2)
      e->attributes.emplace_back(a[0], a[1]);
    XmlElement* raw = e.get();
    if (p.m_open.empty())
      p.m_root = std::move(e);
    else
      p.m_open.back()->children.push_back(std::move(e));
    p.m_open.push_back(raw);
  }
  static void XMLCALL onEnd(void* data, const XML_Char*) {
    Parser& p = self(data);
    if (!p.m_open.empty()) p.m_open.pop_back();
  }
  static void XMLCALL onEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int,
                                   const XML_Char*, const XML_Char*, const XML_Char*,
                                   const XML_Char*) {
    self(data).stop("entity declarations are not allowed");
  }

  XML_Parser m_parser;
  std::unique_ptr<XmlElement> m_root;
  std::vector<XmlElement*> m_open;  // the elements not yet closed, outermost first
  std::string m_stopReason;
};

}  // namespace

const std::string* XmlElement::find(const std::string& attribute) const {
  for (const auto& a : attributes)
    if (a.first == attribute) return &a.second;
  return nullptr;
}

std::unique_ptr<XmlElement> parseXml(const std::string& text) { return Parser().document(text); }

}  // namespace pf::particles
