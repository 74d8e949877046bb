// The one-instance rule of engine services and game managers.
//
// A class T that derives from cSingleton<T> may exist once at a time: the
// constructor throws the text "Object already exist." when an instance is
// registered already, and the destructor clears the global pointer so the
// service can be created again (test fixtures do).
#pragma once

namespace Engine {

template <class T>
class cSingleton {
 public:
  // The registered instance, or null.
  static T* getInstance() { return static_cast<T*>(s_instance); }
  static bool exists() { return s_instance != nullptr; }

 protected:
  cSingleton() {
    if (s_instance) throw "Object already exist.";
    s_instance = this;
  }
  ~cSingleton() {
    if (s_instance == this) s_instance = nullptr;
  }
  cSingleton(const cSingleton&) = delete;
  cSingleton& operator=(const cSingleton&) = delete;

 private:
  // Kept as the base: the derived object is not built yet when it registers.
  static inline cSingleton* s_instance = nullptr;
};

}  // namespace Engine
