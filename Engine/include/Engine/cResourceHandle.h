// Engine::cResourceHandle: one reference to a resource borrowed from the
// resource manager, given back when the handle lets go of it.
//
// A getter of the resource manager hands out a pointer that already carries a
// reference for the caller: `adopt` takes that reference over. `share` takes
// a reference of the handle's own (for a pointer someone else holds). Copying
// a handle adds a reference; moving hands it on. Both take the new reference
// before giving the old one back, so re-setting the same resource keeps it.
//
// How the reference goes back is the holder's choice, fixed by the second
// template argument:
//  - ResourceRelease::DeleteLast (the default): the holder that gives back the
//    last reference deletes the resource, whose destructor takes its name out
//    of the manager (sprites, fonts, buttons, readers done with a document).
//  - ResourceRelease::KeepRegistered: the reference is only given back; an
//    unused resource stays registered for the next taker until the manager
//    purges it (the control state, sprite quads and their shaders).
// "Last" means the count is 1 when the reference is given back. XML documents
// never lower their count (a shared document must stay readable for everyone
// who took it), so a document is deleted only when nobody else took it. A
// resource whose count is already 0 or below holds nothing to give back and is
// left alone.
//
// The resource manager must outlive every handle: it deletes what is still
// registered when it goes.
#pragma once

#include <utility>

#include "Engine/cResource.h"

namespace Engine {

enum class ResourceRelease {
  DeleteLast,      // the last holder deletes the resource
  KeepRegistered,  // the manager keeps an unused resource for the next taker
};

template <class T, ResourceRelease kRelease = ResourceRelease::DeleteLast>
class cResourceHandle {
 public:
  cResourceHandle() = default;
  cResourceHandle(const cResourceHandle& other) : m_resource(other.m_resource) {
    if (m_resource) base(m_resource)->addRef();
  }
  cResourceHandle(cResourceHandle&& other) noexcept
      : m_resource(std::exchange(other.m_resource, nullptr)) {}
  cResourceHandle& operator=(const cResourceHandle& other) {
    share(other.m_resource);
    return *this;
  }
  cResourceHandle& operator=(cResourceHandle&& other) noexcept {
    if (this != &other) adopt(std::exchange(other.m_resource, nullptr));
    return *this;
  }
  ~cResourceHandle() { reset(); }

  // Takes over the reference `resource` carries (null: none) and gives the
  // old one back.
  void adopt(T* resource) {
    T* old = std::exchange(m_resource, resource);
    giveBack(old);
  }
  // Takes a reference of its own to `resource` (null: none) and gives the old
  // one back.
  void share(T* resource) {
    if (resource) base(resource)->addRef();
    adopt(resource);
  }
  // Gives the reference back; the handle is empty afterwards.
  void reset() { giveBack(std::exchange(m_resource, nullptr)); }

  T* get() const { return m_resource; }
  T* operator->() const { return m_resource; }
  explicit operator bool() const { return m_resource != nullptr; }

 private:
  static cResource* base(T* resource) { return resource; }

  static void giveBack(T* resource) {
    if (!resource) return;
    cResource* counted = base(resource);
    const int count = counted->getRefCount();
    if (count <= 0) return;
    counted->release();
    if (kRelease == ResourceRelease::DeleteLast && count == 1) delete resource;
  }

  T* m_resource = nullptr;
};

}  // namespace Engine
