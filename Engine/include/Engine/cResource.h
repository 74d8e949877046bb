// Engine::cResource: the name and reference count every resource shares.
//
// A resource starts with one reference. Destroying a resource unregisters it
// from the resource manager while one exists, so no name keeps pointing at a
// destroyed resource.
#pragma once

#include <string>

#include "Engine/iResource.h"

namespace Engine {

class cXML;

class cResource : public iResource {
 public:
  explicit cResource(const std::string& name) : m_name(name) {}
  ~cResource() override;
  cResource(const cResource&) = delete;
  cResource& operator=(const cResource&) = delete;

  void unload() override {}
  void load() override {}
  iResource* addRef() override {
    ++m_refCount;
    return this;
  }
  // True once the count has fallen below 1; the holder may then destroy it
  // (the resource manager reports a release nobody held a reference for).
  bool release() override { return --m_refCount < 1; }
  bool isUsed() override { return m_refCount > 0; }
  const std::string& getName() override { return m_name; }
  int getRefCount() const { return m_refCount; }

 protected:
  int m_refCount = 1;
  std::string m_name;
};

// What resources and XML documents need of the resource manager. The manager
// fills these in when it is created and clears them when it is destroyed;
// empty hooks mean there is no manager.
struct ResourceManagerHooks {
  // Forget the resource's registered name (called from ~cResource).
  void (*unregisterResource)(iResource* resource) = nullptr;
  // Forget a name without touching its resource (before a file is rewritten).
  void (*dropResource)(const std::string& name) = nullptr;
  // The shared document of that name, loaded on first use; the manager owns it.
  cXML* (*getXML)(const std::string& name) = nullptr;
};
ResourceManagerHooks& resourceManagerHooks();

}  // namespace Engine
