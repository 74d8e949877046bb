/*
 * Opens XML layouts by path and wraps documents in a handle, which stays empty for a null
 * document.
 */
#include "Widgets/XmlDocument.h"

#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"

XmlHandle adoptXml(Engine::iXML* document) {
  XmlHandle handle;
  if (document) handle.adopt(document->asXml());
  return handle;
}

Engine::iXML* openLayout(const char* path) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  // An absent file gives null here, before getXML is called.
  if (!path || !files || !resources || !files->fileExists(path)) return nullptr;
  return resources->getXML(path);
}
