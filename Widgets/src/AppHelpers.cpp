#include "Widgets/AppHelpers.h"

#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"

namespace {

bool g_backRequested = false;

}  // namespace

void setBackRequested(bool requested) { g_backRequested = requested; }

bool isBackRequested() { return g_backRequested; }

bool takeBackRequest() {
  const bool requested = g_backRequested;
  g_backRequested = false;
  return requested;
}

void releaseXml(Engine::iXML*& document) {
  if (!document) return;
  if (auto* counted = dynamic_cast<Engine::cXML*>(document)) {
    // The handle gives the reference back and deletes the document only when
    // it held the last one; its destructor takes it out of the manager.
    Engine::cResourceHandle<Engine::cXML> handle;
    handle.adopt(counted);
  } else {
    delete document;
  }
  document = nullptr;
}
