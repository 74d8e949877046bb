/*
 * Builds particle effects from the children of a layout's "particles" element and draws or
 * restarts them together. A map owns the effects, keyed by the child's id or else by the emitter's
 * name; load empties it before filling it, and the destructor deletes what is left.
 */
#include "Widgets/cBackground.h"

#include "Engine/TextUtils.h"
#include "Engine/iXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gui/union/cParticleEffect.h"

namespace {

// The key made from a taken one and a number: the number's digits written over
// the key's first characters.
std::string keyWithNumber(const std::string& key, std::size_t number) {
  // With key "smoke" and number 3 this gives "3moke"; a key no longer than the digits is replaced
  // whole, so "ab" and 12 give "12".
  const std::string digits = std::to_string(number);
  if (digits.size() >= key.size()) return digits;
  return digits + key.substr(digits.size());
}

}  // namespace

cBackground::~cBackground() { clear(); }

std::string cBackground::freeKey(const std::string& key) const {
  if (m_effects.count(key) == 0) return key;
  // Distinct numbers give distinct keys, so one of these size + 1 is free.
  for (std::size_t n = m_effects.size();; ++n) {
    const std::string candidate = keyWithNumber(key, n);
    if (m_effects.count(candidate) == 0) return candidate;
  }
}

void cBackground::load(Engine::iXML* node, const Engine::cVector2* offset, bool force) {
  // Cleared before the checks, so a null node or one without "particles" leaves no effects.
  clear();
  Engine::iXML* particles = nullptr;
  if (!node || !node->getChild("particles", particles)) return;
  const int count = particles->getChildCount();
  for (int i = 0; i < count; ++i) {
    Engine::iXML* child = nullptr;
    if (!particles->getChildAt(i, child, nullptr) || !child) continue;
    auto* effect = new cParticleEffect(0, child, offset, force);
    if (!effect->getEmitter()) {
      delete effect;
      continue;
    }
    std::string key = Engine::wideToUtf8(child->getAttribute("id"));
    if (key.empty()) key = effect->getEmitter()->getName();
    // freeKey keeps a repeated id from overwriting, and so leaking, the earlier effect.
    m_effects[freeKey(key)] = effect;
  }
}

void cBackground::draw() {
  for (auto& [key, effect] : m_effects) effect->draw();
}

void cBackground::restart() {
  for (auto& [key, effect] : m_effects)
    if (cEmitter* emitter = effect->getEmitter()) emitter->restart();
}

void cBackground::clear() {
  for (auto& [key, effect] : m_effects) delete effect;
  m_effects.clear();
}

cEmitter* cBackground::getEmitter(const std::string& key) const {
  auto it = m_effects.find(key);
  return it != m_effects.end() ? it->second->getEmitter() : nullptr;
}
