// cBackground: a named collection of particle effects that decorate a screen
// (the main menu's, the mission map's), read from the children of a
// "particles" element. Each effect is a particle-effect widget owned by the
// collection, kept under its "id" (else its effect's name) and drawn in
// ascending key order. A repeated key gets a new one: the count of effects
// held, written over the key's first characters ("fire" with 12 held becomes
// "12re"); when that key is taken too, the next counts are tried, so every
// effect keeps an owner. The particle manager advances the emitters.
#pragma once

#include <map>
#include <string>

#include "Engine/cVector2.h"

class cEmitter;
class cParticleEffect;

namespace Engine {
class iXML;
}

class cBackground {
 public:
  cBackground() = default;
  cBackground(const cBackground&) = delete;
  cBackground& operator=(const cBackground&) = delete;
  virtual ~cBackground();

  // Replaces the held effects with those under node's "particles" element,
  // each moved by offset; force makes the particle manager create them even
  // when it would refuse for speed.
  virtual void load(Engine::iXML* node, const Engine::cVector2* offset, bool force);
  virtual void draw();
  // Nothing: the particle manager advances the emitters.
  virtual void update(float elapsed) {}
  // Every effect starts again from its beginning.
  virtual void restart();
  virtual void clear();

  // The emitter held under that key, or null.
  cEmitter* getEmitter(const std::string& key) const;
  const std::map<std::string, cParticleEffect*>& getEffects() const { return m_effects; }

 private:
  std::string freeKey(const std::string& key) const;

  std::map<std::string, cParticleEffect*> m_effects;
};
