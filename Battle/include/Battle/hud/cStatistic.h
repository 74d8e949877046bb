// cStatistic: the battle's counter panel (money, lives, wave) from
// "game/statistic.xml", and the carrier of four battle counters of the game
// state in the mid-mission save.
//
// The panel owns its widget manager, which owns the three widgets. Without the
// layout file there are no widgets and every operation skips them; the save
// stream works all the same. Money counts towards a new value over the
// layout's "speed"; lives jump.
#pragma once

#include "Progress/iSerializable.h"

class cAnimatedText;
class cSaveReader;
class cWaveInfo;
class guiManager;

class cStatistic : public iSerializable {
 public:
  static constexpr const char* kLayoutPath = "game/statistic.xml";
  // Bytes of the save stream: money, spent money, lives, killed enemies.
  static constexpr unsigned kStreamSize = 16;
  // Gui id of the optional plate behind the counters (layout child "backdrop").
  static constexpr int kBackdropId = 4;
  // Gui id of the optional picture of the lives pocket (layout child
  // "lives_backdrop"), shown and hidden with the lives counter.
  static constexpr int kLivesBackdropId = 5;

  cStatistic();
  virtual ~cStatistic();
  cStatistic(const cStatistic&) = delete;
  cStatistic& operator=(const cStatistic&) = delete;

  // Writes the four values as 32-bit little-endian integers.
  void save(Engine::iFile* file) override;
  // Reads all 16 bytes first; a short stream changes nothing. A negative
  // money value is stored as 0.
  void restore(Engine::iFile* file) override;
  // Whether the reader holds a whole stream whose values a battle can reach:
  // money, money spent, lives and enemies destroyed none below 0 (nothing is
  // applied). Lives may pass the mission's start: the bank sells lives.
  static bool check(cSaveReader& reader);

  // Shows money and lives at once (a running count stops) and the lives as
  // the bare number.
  void refresh();
  void update(float dt);
  void draw();
  // The lives counter's visibility (with its pocket's picture); nothing in a
  // tournament battle.
  void setShown(bool shown);
  void setWave(int current, int total);
  void onResourcesReloaded() {}

  guiManager* getGui() const { return m_gui; }
  cAnimatedText* getMoneyText() const { return m_moneyText; }
  cAnimatedText* getLivesText() const { return m_livesText; }
  cWaveInfo* getWaveInfo() const { return m_waveInfo; }

 private:
  guiManager* m_gui = nullptr;
  // Owned by m_gui.
  cAnimatedText* m_moneyText = nullptr;
  cAnimatedText* m_livesText = nullptr;
  cWaveInfo* m_waveInfo = nullptr;
};
