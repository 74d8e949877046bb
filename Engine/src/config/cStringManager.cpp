/*
 * Looks up texts in a table that the constructor fills from an XML file if the file manager finds
 * it. A text without an entry comes back unchanged; in dump mode it is also remembered, marked
 * with seven exclamation marks and entered in the table. The destructor turns the remembered texts
 * into an XML document for a translator to fill in.
 */
#include "config/cStringManager.h"

#include <memory>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/cError.h"
#include "Engine/iConstants.h"
#include "Engine/iFileManager.h"
#include "config/ConfigTable.h"

namespace Engine {

namespace {

const char* kStringsFile = "sys/strings.xml";
const char* kDumpFile = "strdubp.xml";

// Texts are escaped so that the dump reads back as the texts that were met.
std::wstring escaped(const std::wstring& text) {
  std::string out;
  escapeXml(out, wideToUtf8(text));
  return utf8StringToWide(out);
}

}  // namespace

cStringManager::cStringManager() {
  if (iConstants* constants = iConstants::getInstance())
    constants->getBool("game", "DumpStrings", &m_dumpStrings, false);
  iFileManager* files = iFileManager::getInstance();
  if (!files || !files->fileExists(kStringsFile)) return;
  config::loadTranslations(kStringsFile, m_translations);
}

cStringManager::~cStringManager() {
  // Only the flag's value at this moment counts: texts gathered earlier are not written if dumping
  // has been switched off since.
  if (!m_dumpStrings) return;
  // An exception leaving a destructor would end the program, so both handlers only log.
  try {
    const std::u16string units = wideToUtf16(buildDump());
    std::string bytes;
    bytes.reserve(units.size() * 2);
    // Low byte first whatever the host's byte order: 0x0041 becomes 41 00.
    for (char16_t u : units) {
      bytes += static_cast<char>(u & 0xFF);
      bytes += static_cast<char>(u >> 8);
    }
    if (iFileManager* files = iFileManager::getInstance()) {
      std::unique_ptr<iFile> f(files->openWrite(kDumpFile, true));
      f->write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
  } catch (const cError& error) {
    debugPrint("(EE) '%s' not written: %s", kDumpFile, error.what());
  } catch (...) {
    debugPrint("(EE) '%s' not written.", kDumpFile);
  }
}

const std::wstring& cStringManager::translate(const std::wstring& text) {
  if (text.empty()) return text;
  auto it = m_translations.find(text);
  if (it != m_translations.end()) return it->second;
  // An untranslated answer is a reference to m_answer, overwritten by the next miss, and a caller
  // may pass that same reference back in.
  if (&text != &m_answer) m_answer = text;
  if (m_dumpStrings) {
    // The copy is needed because text may be m_answer itself, which is about to get the mark.
    const std::wstring plain = m_answer;
    m_missingTexts.insert(plain);
    m_answer = L"!!!!!!!" + plain;
    m_translations[plain] = m_answer;  // later calls find the marked text
  }
  return m_answer;
}

// The set yields each text once and in sorted order; the translation starts out equal to the text.
std::wstring cStringManager::buildDump() const {
  std::wstring doc = L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Strings>";
  for (const std::wstring& t : m_missingTexts) {
    const std::wstring e = escaped(t);
    doc += L"<s>\n<text>" + e + L"</text>\n<translation>" + e + L"</translation>\n</s>";
  }
  return doc + L"</Strings>";
}

}  // namespace Engine
