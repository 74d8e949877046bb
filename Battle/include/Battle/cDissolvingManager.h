// cDissolvingManager: the images that units leave on the battlefield and that
// fade out where they were put (the wreck of a destroyed unit, the tracks of
// a moving one).
//
// The battle owns one: it advances it in every unpaused simulation step,
// draws it right after the world (before constructions and units) and clears
// it when a mission starts. Units add images by name; each name is an element
// of "game/dissolvings.xml" holding the sprite layout and "timeout", the
// seconds in which the image fades from opaque to invisible. The sprite of a
// name is built once and shared by every image of that name. At most
// "max_count" images fade at once; further adds are dropped silently, as are
// names the configuration does not know.
//
// Removing a faded image moves the last image into its place, so the drawing
// order changes when an image goes. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"

namespace Engine {
class cXML;
}
class gfxSprite;

class cDissolvingManager {
 public:
  // Images fading at once when the configuration does not say.
  static constexpr std::uint32_t kDefaultMaxCount = 10;
  // Fade time of a name whose "timeout" is missing, zero or negative.
  static constexpr float kDefaultTimeout = 1.0f;

  // Reads "game/dissolvings.xml"; without it ("(EE) " in the log) every add
  // is dropped.
  cDissolvingManager();
  virtual ~cDissolvingManager();
  cDissolvingManager(const cDissolvingManager&) = delete;
  cDissolvingManager& operator=(const cDissolvingManager&) = delete;

  // Starts an opaque image of that name at the battlefield position, turned
  // by the unit's drawing angle (radians, as gfxSprite::drawTransformed takes
  // it).
  void add(const Engine::cVector2* position, float rotation, const std::string& name);
  // Fades every image by dt seconds and drops those that are gone.
  void update(float dt);
  void draw();
  // Drops every image; the sprites of the names stay built.
  void clear();

  struct Fading {
    float alpha = 1.0f;
    gfxSprite* sprite = nullptr;  // owned by the cache
    float fadeSpeed = 1.0f;       // alpha lost per second
    Engine::cVector2 position{0.0f, 0.0f};
    float rotation = 0.0f;
  };
  const std::vector<Fading>& getFadings() const { return m_fadings; }
  std::uint32_t getMaxCount() const { return m_maxCount; }
  // Names whose sprite has been built.
  std::size_t getCachedCount() const { return m_cache.size(); }

 private:
  struct Cached {
    std::unique_ptr<gfxSprite> sprite;
    float fadeSpeed = 1.0f;
  };
  // The cache entry of the name, built on first use; null for a name the
  // configuration does not have.
  const Cached* findOrBuild(const std::string& name);

  Engine::cResourceHandle<Engine::cXML> m_config;
  std::uint32_t m_maxCount = kDefaultMaxCount;
  std::map<std::string, Cached> m_cache;
  std::vector<Fading> m_fadings;
};
