// cPerks: the read-only catalogue of perks from "common/perks.xml", one list
// per world number. A perk is named by a tower level's "icon_name" and holds
// that level's six pictures (battle panel, hero slot, shop, and the rank
// badge in three sizes) and three numbers. The catalogue owns every picture;
// lookups lend them until the catalogue goes, and one picture serves every
// caller, so a caller sets the frame or colour it needs right before drawing.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Engine/cSingleton.h"

class gfxAnimation2;
namespace Engine {
class iXML;
}

// One perk's pictures and numbers.
struct PerkInfo {
  gfxAnimation2* iconGame = nullptr;
  gfxAnimation2* iconHero = nullptr;
  gfxAnimation2* iconShop = nullptr;
  gfxAnimation2* iconRank = nullptr;
  gfxAnimation2* iconRankMedium = nullptr;
  gfxAnimation2* iconRankBig = nullptr;
  std::uint32_t chance = 0;
  std::uint32_t value = 0;
  std::uint32_t price = 0;
};

class cPerks : public Engine::cSingleton<cPerks> {
 public:
  using PerkMap = std::map<std::string, PerkInfo>;

  // Loads "common/perks.xml" through the resource manager.
  cPerks();
  virtual ~cPerks();

  // Fills the catalogue from a document; null loads nothing.
  void load(Engine::iXML* document);

  gfxAnimation2* getGameIcon(const char* name, const unsigned& worldNumber) const;
  gfxAnimation2* getHeroIcon(const char* name, const unsigned& worldNumber) const;
  gfxAnimation2* getShopIcon(const char* name, const unsigned& worldNumber) const;
  // size 0 small, 1 medium, 2 big; any other size gives null.
  gfxAnimation2* getRankIcon(const char* name, const unsigned& worldNumber, int size) const;
  std::uint32_t getChance(const char* name, const unsigned& worldNumber) const;
  std::uint32_t getValue(const char* name, const unsigned& worldNumber) const;
  std::uint32_t getPrice(const char* name, const unsigned& worldNumber) const;

  const PerkMap& findWorld(const unsigned& worldNumber) const;

 private:
  const PerkInfo* find(const char* name, const unsigned& worldNumber) const;

  std::map<unsigned, PerkMap> m_worlds;
  PerkMap m_noPerks;
};
