/*
 * Fetches one translated text from an XML file: the named child's "string" attribute, run through
 * the string manager when there is one.
 */
#include "Widgets/LocalizedText.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/iResourceManager.h"
#include "Engine/iStringManager.h"
#include "Engine/iXML.h"
#include "Widgets/XmlDocument.h"

std::wstring loadLocalizedText(const std::string& elementName, const std::string& file) {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  // Without a resource manager the handle stays empty, and the test below fails before getChild is
  // reached: a warning and an empty text.
  const XmlHandle document = adoptXml(resources ? resources->getXML(file) : nullptr);
  Engine::iXML* element = nullptr;
  std::wstring text;
  const bool found = document && document->getChild(elementName, element) && element;
  if (found) {
    text = element->getAttribute("string");
    if (Engine::iStringManager* strings = Engine::iStringManager::getInstance())
      text = strings->translate(text);
  }
  if (!found)
    Engine::debugPrint("(WW) can't find text message %s / %s ", elementName.c_str(), file.c_str());
  return text;
}
