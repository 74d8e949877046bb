// cGameSoundManager: the game's named sound events. Game code asks for an
// event ("mission_completed", "sell_tower", "wave_start_aircraft", ...), never
// a file; the manager picks one of the event's variants, keeps the event's
// time-out and its limit of sounds playing at once, and plays through the
// engine's sound manager. The events come from "sounds/soundmanager.xml".
//
// It lives with the game widgets, the lowest folder that plays events, so
// that dialogs, menus and the battle all reach the same one. The application
// makes it in its staged start-up, updates it every frame and deletes it at
// shut-down.
#pragma once

#include <list>
#include <map>
#include <string>
#include <vector>

#include "Engine/cResourceHandle.h"
#include "Engine/cSingleton.h"
#include "Engine/cSoundResource.h"

namespace Engine {
class cSound;
class iXML;
}  // namespace Engine

// One sound event of the table.
class cGameSound {
 public:
  cGameSound(float timeout, unsigned maxCount, bool random)
      : m_timeout(timeout), m_maxCount(maxCount), m_random(random) {}
  ~cGameSound();
  cGameSound(const cGameSound&) = delete;
  cGameSound& operator=(const cGameSound&) = delete;

  // Takes over the caller's reference.
  void addVariant(Engine::cSoundResource* variant);
  Engine::cSound* play(bool loop);
  void update(float dt);
  // Stops and deletes the tracked instance; false when it is not this event's.
  bool kill(Engine::cSound* sound);

  std::size_t getVariantCount() const { return m_variants.size(); }
  std::size_t getPlayingCount() const { return m_playing.size(); }

 private:
  float m_timeout;
  float m_remaining = 0.0f;
  unsigned m_maxCount;  // 0: fire and forget, nothing tracked
  bool m_random;
  std::size_t m_nextVariant = 0;
  // The resource manager keeps the variants while a fire-and-forget sound may
  // still be playing one.
  std::vector<
      Engine::cResourceHandle<Engine::cSoundResource, Engine::ResourceRelease::KeepRegistered>>
      m_variants;
  std::list<Engine::cSound*> m_playing;
};

class cGameSoundManager : public Engine::cSingleton<cGameSoundManager> {
 public:
  // Loads "sounds/soundmanager.xml" through the resource manager; a missing
  // file or one without "sounds" gives an empty table.
  cGameSoundManager();
  ~cGameSoundManager();

  // Starts decoding the table's sound files on the helper threads
  // (Engine::prefetchSoundData), so that a manager made later finds them
  // decoded. Nothing happens without the file or an audio device.
  static void decodeAhead();

  // Plays the event. The instance is returned only for an event with a limit
  // ("max_count" above 0) when one was started; it stays the manager's, the
  // caller may hold it to stop it with killSound. Null for an unknown event,
  // one without variants, or a play refused by the time-out or the limit.
  Engine::cSound* play(const char* name, bool loop);
  void killSound(Engine::cSound* sound);
  bool hasSound(const char* name) const;
  // Runs the time-outs and forgets the tracked sounds that have ended.
  void update(float dt);

 private:
  void load(Engine::iXML* sounds);
  // The files of every element of the table that are not loaded yet.
  static std::vector<std::string> unloadedFiles(Engine::iXML* sounds);
  void addVariant(cGameSound& event, Engine::iXML* element);
  // The files of a sound element and its variants that are not loaded yet.
  static void collectFileNames(Engine::iXML* element, std::vector<std::string>& files);

  std::map<std::string, cGameSound*> m_sounds;
};
