#include "Widgets/XmlDocument.h"

#include "Engine/iFileManager.h"
#include "Engine/iResourceManager.h"

void releaseXml(Engine::iXML*& document) {
  if (!document) return;
  // The handle gives the reference back and deletes the document only when
  // it held the last one; its destructor takes it out of the manager.
  Engine::cResourceHandle<Engine::cXML> handle;
  handle.adopt(document->asXml());
  document = nullptr;
}

XmlHandle adoptXml(Engine::iXML* document) {
  XmlHandle handle;
  if (document) handle.adopt(document->asXml());
  return handle;
}

Engine::iXML* openLayout(const char* path) {
  Engine::iFileManager* files = Engine::iFileManager::getInstance();
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!path || !files || !resources || !files->fileExists(path)) return nullptr;
  return resources->getXML(path);
}
