// The one way to reach an engine service or a process-wide manager.
//
// A class T that derives from cSingleton<T> may exist once at a time: its
// constructor registers the object as the process-wide instance (throwing the
// engine error "Object already exist." when one is registered already), its
// destructor clears the registration, and `T::getInstance()` returns it, or
// null while none exists. Whoever creates a service deletes it (`delete
// T::getInstance()`); the engine does so for its own services from one table
// (see cEngine), test fixtures for the few they need. Callers hold no copy of
// the pointer across frames: a service can be deleted and created again, and
// the new one may be made at the old one's address. What must tell whether
// the instance is still the one it took something from keeps
// `T::getInstanceSerial()` instead, which no later instance repeats.
//
// An interface registers itself (iFileManager : cSingleton<iFileManager>);
// callers reach the implementation through it, so a test can stand a fake in
// its place.
#pragma once

#include "Engine/cError.h"

namespace Engine {

template <class T>
class cSingleton {
 public:
  // The registered instance, or null.
  static T* getInstance() { return static_cast<T*>(s_instance); }
  static bool exists() { return s_instance != nullptr; }
  // The number of the registered instance, or 0 while none exists. Each
  // object that registers gets a new one (1, 2, ...), wherever it lives.
  static unsigned long long getInstanceSerial() { return s_instance ? s_serial : 0; }

 protected:
  cSingleton() {
    if (s_instance) throw cError("Object already exist.");
    s_instance = this;
    ++s_serial;
  }
  ~cSingleton() {
    if (s_instance == this) s_instance = nullptr;
  }
  cSingleton(const cSingleton&) = delete;
  cSingleton& operator=(const cSingleton&) = delete;

 private:
  // Kept as the base: the derived object is not built yet when it registers.
  static inline cSingleton* s_instance = nullptr;
  // The registered instance's number; the last one's after it goes.
  static inline unsigned long long s_serial = 0;
};

}  // namespace Engine
