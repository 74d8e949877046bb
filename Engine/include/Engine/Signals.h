// Engine signals: typed callbacks through which services report results.
//
// A slot binds an object, one of its member functions and an extra int value;
// calling the slot calls the member function with the signal's arguments
// followed by the extra value. Two slots are equal when object, function and
// value are equal. cSignal, cSignal2 and cSignal3 hold a set of slots without
// duplicates; emitting calls every slot connected when the emission began,
// once each, and a slot may disconnect itself or others while it runs.
// cSingleListenerSignal holds at most one slot. The signal owns its slots.
#pragma once

#include <algorithm>
#include <set>
#include <vector>

#include "Engine/EngineErrors.h"

namespace Engine {

template <class... Args>
class iSlotOf {
 public:
  virtual ~iSlotOf() = default;
  virtual void call(Args... args) = 0;
  virtual bool equals(const iSlotOf& other) const = 0;
};

template <class T, class... Args>
class cSlotOf : public iSlotOf<Args...> {
 public:
  using Method = void (T::*)(Args..., int);
  cSlotOf(T* object, Method method, int value)
      : m_object(object), m_method(method), m_value(value) {}
  void call(Args... args) override { (m_object->*m_method)(args..., m_value); }
  bool equals(const iSlotOf<Args...>& other) const override {
    const auto* o = dynamic_cast<const cSlotOf*>(&other);
    return o && o->m_object == m_object && o->m_method == m_method && o->m_value == m_value;
  }

 private:
  T* m_object;
  Method m_method;
  int m_value;
};

template <class A>
using iSlot = iSlotOf<A>;
template <class A, class B>
using iSlot2 = iSlotOf<A, B>;
template <class A, class B, class C>
using iSlot3 = iSlotOf<A, B, C>;
template <class T, class A>
using cSlot = cSlotOf<T, A>;
template <class T, class A, class B>
using cSlot2 = cSlotOf<T, A, B>;
template <class T, class A, class B, class C>
using cSlot3 = cSlotOf<T, A, B, C>;

template <class... Args>
class cSignalOf {
 public:
  using Slot = iSlotOf<Args...>;
  cSignalOf() = default;
  cSignalOf(const cSignalOf&) = delete;
  cSignalOf& operator=(const cSignalOf&) = delete;
  ~cSignalOf() {
    for (Slot* s : m_slots) delete s;
    for (Slot* s : m_retired) delete s;
  }

  // Adds the slot unless an equal one is connected.
  template <class T>
  void connect(T* object, void (T::*_mf)(Args..., int), int value = 0) {
    ENGINE_ASSERT(_mf != 0);
    if (!_mf) return;
    cSlotOf<T, Args...> probe(object, _mf, value);
    if (find(probe)) return;
    m_slots.insert(new cSlotOf<T, Args...>(object, _mf, value));
  }

  template <class T>
  void disconnect(T* object, void (T::*_mf)(Args..., int), int value = 0) {
    ENGINE_ASSERT(_mf != 0);
    cSlotOf<T, Args...> probe(object, _mf, value);
    Slot* found = find(probe);
    if (!found) return;
    m_slots.erase(found);
    // A slot disconnected during an emission may still be running.
    if (m_emitting) {
      m_retired.push_back(found);
    } else {
      delete found;
    }
  }

  void emit(Args... args) {
    const std::vector<Slot*> snapshot(m_slots.begin(), m_slots.end());
    ++m_emitting;
    for (Slot* s : snapshot) {
      if (m_slots.count(s)) s->call(args...);
    }
    if (--m_emitting == 0) {
      for (Slot* s : m_retired) delete s;
      m_retired.clear();
    }
  }

  std::size_t getSlotCount() const { return m_slots.size(); }

 private:
  Slot* find(const Slot& probe) const {
    for (Slot* s : m_slots) {
      if (s->equals(probe)) return s;
    }
    return nullptr;
  }

  std::set<Slot*> m_slots;
  std::vector<Slot*> m_retired;
  int m_emitting = 0;
};

template <class A>
using cSignal = cSignalOf<A>;
template <class A, class B>
using cSignal2 = cSignalOf<A, B>;
template <class A, class B, class C>
using cSignal3 = cSignalOf<A, B, C>;

// A signal with at most one listener. Connecting while one is set is a
// programming error: it is reported and the first listener stays.
template <class A>
class cSingleListenerSignal {
 public:
  cSingleListenerSignal() = default;
  cSingleListenerSignal(const cSingleListenerSignal&) = delete;
  cSingleListenerSignal& operator=(const cSingleListenerSignal&) = delete;
  ~cSingleListenerSignal() { delete m_listener; }

  template <class T>
  void connect(T* object, void (T::*_mf)(A, int), int value = 0) {
    ENGINE_ASSERT(m_listener == 0);
    if (m_listener || !_mf) return;
    m_listener = new cSlotOf<T, A>(object, _mf, value);
  }
  void disconnect() {
    delete m_listener;
    m_listener = nullptr;
  }
  void emit(A value) {
    if (m_listener) m_listener->call(value);
  }
  bool isConnected() const { return m_listener != nullptr; }

 private:
  iSlotOf<A>* m_listener = nullptr;
};

}  // namespace Engine
