#include "particles/pfParticleXml.h"

#include "Platform/pfParticles.h"

namespace pf::particles {

namespace {

constexpr int kMaxDepth = 64;

class Parser {
 public:
  explicit Parser(const std::string& text) : m_text(text) {}

  std::unique_ptr<XmlElement> document() {
    skipMisc();
    if (!startsWith("<")) fail("the document has no element");
    auto root = element(0);
    skipMisc();
    if (m_pos < m_text.size()) fail("text after the document element");
    return root;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw Error("line " + std::to_string(m_line) + ": " + what);
  }
  bool startsWith(const char* s) const {
    return m_text.compare(m_pos, std::char_traits<char>::length(s), s) == 0;
  }
  void advance(std::size_t n) {
    for (std::size_t i = 0; i < n && m_pos < m_text.size(); ++i)
      if (m_text[m_pos++] == '\n') ++m_line;
  }
  void skipSpace() {
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                     m_text[m_pos] == '\r' || m_text[m_pos] == '\n'))
      advance(1);
  }
  void skipPast(const char* end, const char* what) {
    const std::size_t at = m_text.find(end, m_pos);
    if (at == std::string::npos) fail(std::string("unterminated ") + what);
    advance(at - m_pos + std::char_traits<char>::length(end));
  }
  // Declaration, processing instructions, comments, a doctype and blanks.
  void skipMisc() {
    for (;;) {
      skipSpace();
      if (startsWith("<?"))
        skipPast("?>", "declaration");
      else if (startsWith("<!--"))
        skipPast("-->", "comment");
      else if (startsWith("<!"))
        skipPast(">", "declaration");
      else
        return;
    }
  }
  static bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
  }
  std::string name() {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && nameChar(m_text[m_pos])) ++m_pos;
    if (m_pos == start) fail("a name was expected");
    return m_text.substr(start, m_pos - start);
  }
  std::string unescape(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      const std::size_t semi = raw.find(';', i);
      if (semi == std::string::npos) fail("unterminated entity");
      const std::string entity = raw.substr(i + 1, semi - i - 1);
      if (entity == "amp")
        out += '&';
      else if (entity == "lt")
        out += '<';
      else if (entity == "gt")
        out += '>';
      else if (entity == "quot")
        out += '"';
      else if (entity == "apos")
        out += '\'';
      else
        fail("unknown entity &" + entity + ";");
      i = semi;
    }
    return out;
  }
  std::unique_ptr<XmlElement> element(int depth) {
    if (depth > kMaxDepth) fail("elements nested too deeply");
    auto e = std::make_unique<XmlElement>();
    e->line = m_line;
    advance(1);  // '<'
    e->name = name();
    for (;;) {
      skipSpace();
      if (m_pos >= m_text.size()) fail("unterminated element <" + e->name + ">");
      if (startsWith("/>")) {
        advance(2);
        return e;
      }
      if (startsWith(">")) {
        advance(1);
        break;
      }
      std::string attribute = name();
      skipSpace();
      if (!startsWith("=")) fail("'=' expected after " + attribute);
      advance(1);
      skipSpace();
      if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
        fail("quoted value expected for " + attribute);
      const char quote = m_text[m_pos];
      advance(1);
      const std::size_t end = m_text.find(quote, m_pos);
      if (end == std::string::npos) fail("unterminated value of " + attribute);
      std::string raw = m_text.substr(m_pos, end - m_pos);
      if (raw.find('<') != std::string::npos) fail("'<' in the value of " + attribute);
      advance(end - m_pos + 1);
      if (e->find(attribute)) fail("attribute " + attribute + " given twice");
      e->attributes.emplace_back(std::move(attribute), unescape(raw));
    }
    // Content: children, comments and text (skipped) up to the end tag.
    for (;;) {
      if (m_pos >= m_text.size()) fail("element <" + e->name + "> is not closed");
      if (startsWith("</")) {
        advance(2);
        if (name() != e->name) fail("end tag does not match <" + e->name + ">");
        skipSpace();
        if (!startsWith(">")) fail("'>' expected");
        advance(1);
        return e;
      }
      if (startsWith("<!--"))
        skipPast("-->", "comment");
      else if (startsWith("<![CDATA["))
        skipPast("]]>", "CDATA section");
      else if (startsWith("<?"))
        skipPast("?>", "processing instruction");
      else if (startsWith("<"))
        e->children.push_back(element(depth + 1));
      else
        advance(1);
    }
  }

  const std::string& m_text;
  std::size_t m_pos = 0;
  int m_line = 1;
};

}  // namespace

const std::string* XmlElement::find(const std::string& attribute) const {
  for (const auto& a : attributes)
    if (a.first == attribute) return &a.second;
  return nullptr;
}

std::unique_ptr<XmlElement> parseXml(const std::string& text) { return Parser(text).document(); }

}  // namespace pf::particles
