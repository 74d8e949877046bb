// cCollectHeroTowers: the banners shown over the battle between a won
// mission and the mission-over screen ("game/collect_hero_towers.xml"). The
// queued banners fade in together over "time_up", stay for "timeout" and
// fade out over "time_down"; a press of the pointer jumps to the fade-out.
//
// States: 0 hidden, 1 fading in, 2 shown, 3 fading out. The battle writes
// m_nextState when it starts the sequence and reads it when it is over.
// A time of 0 or less ends its phase at once.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

class guiManager;

class cCollectHeroTowers {
 public:
  static constexpr const char* kLayoutPath = "game/collect_hero_towers.xml";
  static constexpr int kMissionOverBanner = 1;
  static constexpr int kManagementBanner = 3;

  enum State { kHidden = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3 };

  cCollectHeroTowers();
  virtual ~cCollectHeroTowers();
  cCollectHeroTowers(const cCollectHeroTowers&) = delete;
  cCollectHeroTowers& operator=(const cCollectHeroTowers&) = delete;

  // Hidden with an empty queue; unless quiet, the mission-over banner starts.
  void reset(bool quiet);
  // Hidden with an empty queue, at once.
  void stop();
  void showQueuedBanners();
  void update(float dt);
  void draw();

  int getState() const { return m_state; }
  float getTimer() const { return m_timer; }
  guiManager* getGui() const { return m_gui.get(); }
  std::size_t getQueueSize() const { return m_queue.size(); }

  int m_nextState = 0;

 private:
  int m_state = kHidden;
  std::deque<int> m_queue;
  float m_timer = 0.0f;
  float m_timeUp = 1.0f;
  float m_timeDown = 1.0f;
  float m_timeout = 1.0f;
  std::unique_ptr<guiManager> m_gui;
};
