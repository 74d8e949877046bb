// Large XML files that Debian packages install, read by our reader and by
// xmllint: both must find the same elements and the same attribute values.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "Engine/EngineErrors.h"
#include "Engine/TextUtils.h"
#include "Engine/cXML.h"

using namespace Engine;

namespace {

// The shell's lookup ends with status 0 only if the program is found. Its output is thrown away so
// that it does not mix with the test log.
bool haveXmllint() { return std::system("command -v xmllint >/dev/null 2>&1") == 0; }

// Collects everything the command prints. The exit status is not looked at, so a command that
// cannot start or fails shows up as empty or short output, and callers have to guard against that.
std::string run(const std::string& command) {
  std::string out;
  // pclose is the deleter, so the pipe is closed and the child process waited for on every return.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, got);
  return out;
}

// Counts every element, the document element included. The trailing line break is cut off so that
// the result compares equal to std::to_string of a number.
std::string countOf(const std::string& file) {
  std::string n = run("xmllint --xpath 'count(//*)' '" + file + "' 2>/dev/null");
  while (!n.empty() && (n.back() == '\n' || n.back() == ' ')) n.pop_back();
  return n;
}

std::string unescape(std::string s) {
  std::string out;
  unescapeXml(out, s);
  return out;
}

// Values of `xmllint --xpath <expr>/@attr`, one per line as  attr="value".
std::vector<std::string> xmllintAttributes(const std::string& file, const std::string& expr,
                                           const std::string& attribute) {
  const std::string text =
      run("xmllint --xpath \"" + expr + "/@" + attribute + "\" '" + file + "' 2>/dev/null");
  std::vector<std::string> values;
  // The leading space keeps the search from matching a longer attribute name that merely ends in
  // this one.
  const std::string open = " " + attribute + "=\"";
  std::size_t pos = 0;
  while ((pos = text.find(open, pos)) != std::string::npos) {
    const std::size_t start = pos + open.size();
    // A value ends at a quote followed by a line break, so a quote alone does not cut it short.
    const std::size_t end = text.find("\"\n", start);
    if (end == std::string::npos) break;
    values.push_back(unescape(text.substr(start, end - start)));
    pos = end;
  }
  return values;
}

// Splits the output at line breaks and decodes each piece. Empty lines are kept as empty strings,
// but a final line break adds no entry: "a", break, "b", break gives two. A value that itself
// contains a line break would come out as two.
std::vector<std::string> xmllintLines(const std::string& file, const std::string& expr) {
  const std::string text = run("xmllint --xpath \"" + expr + "\" '" + file + "' 2>/dev/null");
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(unescape(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

int countElements(iXML* node) {
  int count = 1;
  auto it = node->childrenBegin();
  for (int i = 0; i < node->getChildCount(); ++i, ++it) count += countElements(it->second);
  return count;
}

std::vector<iXML*> childrenNamed(iXML* node, const std::string& name) {
  XmlNodeList list;
  node->countChildrenByName(name, list);
  return list;
}

std::vector<std::string> attributeValues(const std::vector<iXML*>& nodes, const char* name) {
  std::vector<std::string> values;
  for (iXML* n : nodes) {
    // Nodes without the attribute are left out, as an XPath attribute step yields nothing for
    // them. An attribute that is present but empty stays in the list; getAttribute alone could not
    // tell the two apart.
    if (n->getAttributes().count(name)) values.push_back(wideToUtf8(n->getAttribute(name)));
  }
  return values;
}

void requireFile(const std::string& path) {
  // GTEST_SKIP returns from this function only, so each test must check IsSkipped() after the call
  // and return itself.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is not installed here";
  if (!haveXmllint()) GTEST_SKIP() << "xmllint is not installed here";
}

}  // namespace

TEST(XmlRealWorld, FreedesktopMimeDatabase) {
  const std::string file = "/usr/share/mime/packages/freedesktop.org.xml";
  requireFile(file);
  if (IsSkipped()) return;
  cXML doc{file};
  ASSERT_EQ(getErrorText(), "");
  EXPECT_EQ(std::to_string(countElements(&doc)), countOf(file));

  const auto types = childrenNamed(&doc, "mime-type");
  // local-name() matches the element whatever its namespace, since a plain name in XPath matches
  // only elements in no namespace.
  const auto expectedTypes = xmllintAttributes(file, "//*[local-name()='mime-type']", "type");
  // Without this, a failed xmllint call and a reader that finds nothing would both give empty
  // lists and compare equal.
  ASSERT_GT(expectedTypes.size(), 100u);
  EXPECT_EQ(attributeValues(types, "type"), expectedTypes);

  std::vector<iXML*> globs;
  std::vector<std::string> comments;
  for (iXML* type : types) {
    const auto g = childrenNamed(type, "glob");
    globs.insert(globs.end(), g.begin(), g.end());
    for (iXML* c : childrenNamed(type, "comment")) {
      // Skips the translated comments, matching the not(@xml:lang) condition in the expression
      // below.
      if (!c->getAttributes().count("xml:lang")) comments.push_back(wideToUtf8(c->getWString()));
    }
  }
  EXPECT_EQ(attributeValues(globs, "pattern"),
            xmllintAttributes(file, "//*[local-name()='glob']", "pattern"));
  EXPECT_EQ(
      comments,
      xmllintLines(
          file, "//*[local-name()='mime-type']/*[local-name()='comment'][not(@xml:lang)]/text()"));
}

TEST(XmlRealWorld, IsoLanguageCodes) {
  const std::string file = "/usr/share/xml/iso-codes/iso_639-3.xml";
  requireFile(file);
  if (IsSkipped()) return;
  cXML doc{file};
  ASSERT_EQ(getErrorText(), "");
  EXPECT_EQ(std::to_string(countElements(&doc)), countOf(file));
  const auto entries = childrenNamed(&doc, "iso_639_3_entry");
  // An entry may lack one of these attributes; it is then missing from both lists, and the rest
  // still line up in order.
  for (const char* attribute : {"id", "name", "part1_code", "status"}) {
    EXPECT_EQ(attributeValues(entries, attribute), xmllintAttributes(file, "/*/*", attribute))
        << attribute;
  }
}
