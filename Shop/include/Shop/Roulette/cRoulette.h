// cRoulette: the prize wheel of the chest roulette. The wheel is cut into
// equal sectors; a chest (one of the chest supplies) puts its prizes on
// distinct random sectors and sets how many arrows spin. A spin takes one
// chest of that kind (and saves); the arrows start at random speeds, slow
// down and stop, and every arrow that stops on a prize wins it (once).
//
// Randomness (start angles, placements, speeds) comes from the engine's
// seedable generator, so a seeded spin ends the same way. Geometry, arrows
// and the spin button come from the "roulette" element of the view's layout;
// chests and prize sprites from "shop_extended/roulette/chests_and_prizes.xml".
// Created, fed and drawn by cRouletteView.
#pragma once

#include <string>
#include <vector>

#include "Engine/cResourceHandle.h"
#include "Engine/cVector2.h"

class cPrize;
class gfxSprite;
class guiManager;

namespace Engine {
class cXML;
class iXML;
}  // namespace Engine

struct cRouletteArrow {
  gfxSprite* m_sprite = nullptr;  // owned
  float m_angle = 0.0f;           // degrees; grows without limit while spinning
  float m_speed = 0.0f;           // degrees per second; 0 at rest
  unsigned m_minSpeed = 0;
  unsigned m_maxSpeed = 0;
  float m_slowCoof = 0.0f;  // degrees per second per second
  bool m_clockwise = true;
};

struct cRouletteSector {
  cPrize* m_prize = nullptr;  // owned; null when empty
  unsigned m_index = 0;
  Engine::cVector2 m_position;  // the prize's offset from the wheel's anchor
  float m_angle = 0.0f;         // the sector's centre, degrees
};

class cRoulette {
 public:
  // The spin button's widget id.
  static constexpr int kSpinButtonId = 1;
  static constexpr const char* kChestsFile = "shop_extended/roulette/chests_and_prizes.xml";

  cRoulette();
  cRoulette(const cRoulette&) = delete;
  cRoulette& operator=(const cRoulette&) = delete;
  ~cRoulette();

  // Sectors, spin button and arrows from the "roulette" element. Once.
  void load(Engine::iXML* node);
  // Ends a spin without award, clears the wheel and lays out the chest's
  // prizes and arrows (an unknown chest leaves the wheel empty).
  void selectChest(const std::string& chestName);
  // The spin button and the spin.
  void update(float elapsed);
  void draw();
  // Ends a spin at once without award and clears the wheel.
  void reset();
  // Runs the arrows of a running spin to where they stop and awards what
  // they stop on; the wheel keeps its remaining prizes.
  void settle();
  // Starts a spin when a chest of the selected kind is there to take; false
  // (and nothing spent) otherwise.
  bool startSpin();
  cPrize* createPrize(Engine::iXML* node);

  bool isSpinning() const { return m_spinning; }
  const std::vector<cRouletteSector*>& getSectors() const { return m_sectors; }
  const std::vector<cRouletteArrow*>& getArrows() const { return m_arrows; }
  const std::vector<cRouletteArrow*>& getActiveArrows() const { return m_activeArrows; }
  const std::string& getChestName() const { return m_chestName; }
  guiManager* getGui() const { return m_gui; }
  // The sector an angle (degrees) points at.
  unsigned sectorAt(float angle) const;

 private:
  // One step of the spin; false once no arrow moved (the spin has ended).
  bool stepArrows(float elapsed);
  void finishSpin();
  void clearPrizes();

  gfxSprite* m_image = nullptr;
  guiManager* m_gui = nullptr;
  std::vector<cRouletteArrow*> m_activeArrows;
  std::vector<cRouletteArrow*> m_arrows;
  std::vector<cRouletteSector*> m_sectors;
  bool m_spinning = false;
  float m_distanceToSectors = 100.0f;
  unsigned m_sectorsCount = 12;
  Engine::cResourceHandle<Engine::cXML> m_xml;
  Engine::iXML* m_node = nullptr;
  std::string m_chestName;
};
