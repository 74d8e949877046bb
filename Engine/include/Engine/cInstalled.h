// A process-wide object that the engine installs and removes itself (the
// in-app purchase store, the achievements and report systems). Unlike an
// engine service it may be replaced: installing deletes the object installed
// before. Installing null removes and deletes the current one.
#pragma once

namespace Engine {

template <class T>
class cInstalled {
 public:
  // The installed object, or null.
  static T* getInstance() { return s_instance; }
  static void install(T* object) {
    T* previous = s_instance;
    s_instance = nullptr;
    delete previous;
    s_instance = object;
  }

 private:
  static inline T* s_instance = nullptr;
};

}  // namespace Engine
