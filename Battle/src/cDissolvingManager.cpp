/*
 * Shows images that fade out where they were placed, up to a set number at once. add() looks up
 * the name, building its sprite and fade speed from the XML on first use, and appends a light
 * record; update() lowers the alpha of the records and drops those that reach zero; draw() renders
 * the rest. The records hold plain pointers to sprites the cache owns, so the cache must outlive
 * them.
 */
#include "Battle/cDissolvingManager.h"

#include <cmath>

#include "Engine/PlatformHelpers.h"
#include "Engine/TextUtils.h"
#include "Engine/ValueParsing.h"
#include "Engine/cXML.h"
#include "Gfx/sprite/gfxSprite.h"
#include "Widgets/XmlDocument.h"

namespace {
constexpr const char* kConfigPath = "game/dissolvings.xml";
}

cDissolvingManager::cDissolvingManager() {
  m_config = adoptXml(openLayout(kConfigPath));
  if (!m_config) {
    Engine::debugPrint("(EE) file '%s' not found", kConfigPath);
    return;
  }
  unsigned maxCount = m_maxCount;
  Engine::parseUIntW(maxCount, m_config->getAttribute("max_count"));
  m_maxCount = maxCount;
}

cDissolvingManager::~cDissolvingManager() {
  m_fadings.clear();
  m_cache.clear();
}

const cDissolvingManager::Cached* cDissolvingManager::findOrBuild(const std::string& name) {
  auto found = m_cache.find(name);
  if (found != m_cache.end()) return &found->second;
  Engine::iXML* node = nullptr;
  // Unknown names are not remembered: the next add looks again.
  if (!m_config || !m_config->getChild(name, node) || !node) return nullptr;
  float timeout = 0.0f;
  const std::wstring text = node->getAttribute("timeout");
  const Engine::eNumberText read = Engine::readNumberW(timeout, text);
  // A zero or missing time would make the fade speed infinite (or NaN).
  if (!(timeout > 0.0f) || !std::isfinite(timeout)) {
    Engine::debugPrint("(WW) dissolving '%s': no usable timeout, fading in %g s", name.c_str(),
                       static_cast<double>(kDefaultTimeout));
    timeout = kDefaultTimeout;
  } else if (read == Engine::eNumberText::kTextAfter) {
    Engine::debugPrint("(WW) dissolving '%s': timeout '%s' has text after its number; %g s is used",
                       name.c_str(), Engine::logExcerpt(text).c_str(),
                       static_cast<double>(timeout));
  }
  Cached entry;
  entry.sprite = std::make_unique<gfxSprite>(node);
  // Alpha lost per second: a timeout of 2 gives 0.5, so an update of 0.1 s takes off 0.05.
  entry.fadeSpeed = 1.0f / timeout;
  return &m_cache.emplace(name, std::move(entry)).first->second;
}

void cDissolvingManager::add(const Engine::cVector2* position, float rotation,
                             const std::string& name) {
  // At the limit the request is dropped before the lookup, so no sprite is built for it.
  if (m_fadings.size() >= m_maxCount) return;
  const Cached* cached = findOrBuild(name);
  if (!cached) return;
  Fading fading;
  // The sprite sits behind a unique_ptr, so this pointer holds even if the cache moves its
  // entries.
  fading.sprite = cached->sprite.get();
  fading.fadeSpeed = cached->fadeSpeed;
  if (position) fading.position = *position;
  fading.rotation = rotation;
  m_fadings.push_back(fading);
}

void cDissolvingManager::update(float dt) {
  std::size_t i = 0;
  while (i < m_fadings.size()) {
    Fading& fading = m_fadings[i];
    fading.alpha -= fading.fadeSpeed * dt;
    if (fading.alpha <= 0.0f) {
      // The last image takes the gap and is faded in this same pass.
      fading = m_fadings.back();
      // When the spent image is itself the last one, it is copied onto itself and then removed.
      m_fadings.pop_back();
    } else {
      ++i;
    }
  }
}

void cDissolvingManager::draw() {
  for (const Fading& fading : m_fadings) {
    // Images of one name share the sprite: its alpha is set before each draw.
    fading.sprite->setAlpha(fading.alpha);
    fading.sprite->drawTransformed(fading.position, fading.rotation, 1.0f, 0.0f);
  }
}

// The cache is kept, so names already built need no second reading of their XML element.
void cDissolvingManager::clear() { m_fadings.clear(); }
