/*
 * Loads the perk lists of the worlds once, at construction, and then answers lookups by world
 * number and perk name. load() fills m_worlds, find() does the two-step search, and the getters
 * turn its result into an icon or a number. The icons belong to this object: callers get plain
 * pointers, which they must not delete and which end with it.
 */
#include "Progress/cPerks.h"

#include "Engine/PlatformHelpers.h"
#include "Engine/ValueParsing.h"
#include "Engine/cResourceHandle.h"
#include "Engine/cXML.h"
#include "Engine/iResourceManager.h"
#include "Gfx/sprite/gfxAnimation2.h"

namespace {
constexpr const char* kPerksFile = "common/perks.xml";

// Works on the addresses of the pointers, so the perk's own fields are reset and not copies. A new
// icon field must join this list or it will leak.
void deleteIcons(PerkInfo& perk) {
  for (gfxAnimation2** icon : {&perk.iconGame, &perk.iconHero, &perk.iconShop, &perk.iconRank,
                               &perk.iconRankMedium, &perk.iconRankBig}) {
    delete *icon;
    *icon = nullptr;
  }
}
}  // namespace

cPerks::cPerks() {
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  if (!resources) return;
  // The document stays with the resource manager for the next reader.
  Engine::cResourceHandle<Engine::cXML, Engine::ResourceRelease::KeepRegistered> doc;
  doc.adopt(resources->getXML(kPerksFile));
  load(doc.get());
}

cPerks::~cPerks() {
  for (auto& [number, perks] : m_worlds)
    for (auto& [name, perk] : perks) deleteIcons(perk);
}

void cPerks::load(Engine::iXML* document) {
  Engine::iXML* worlds = nullptr;
  if (!document || !document->getChild("worlds", worlds) || !worlds) return;
  for (int w = 0; w < worlds->getChildCount(); ++w) {
    Engine::iXML* world = nullptr;
    if (!worlds->getChildAt(w, world, nullptr) || !world) continue;
    unsigned number = 0;
    Engine::parseUIntW(number, world->getAttribute("world_number"));
    if (m_worlds.count(number)) continue;  // the first list of a world wins
    // Creates the entry even if the world turns out to have no perks, so a later list with the
    // same number is still skipped.
    PerkMap& perks = m_worlds[number];
    for (int p = 0; p < world->getChildCount(); ++p) {
      Engine::iXML* element = nullptr;
      if (!world->getChildAt(p, element, nullptr) || !element) continue;
      std::string name;
      Engine::parseStringW(name, element->getAttribute("name"));
      // Checked before the icons are allocated: emplace() would refuse the duplicate and leave the
      // new icons without an owner.
      if (perks.count(name)) {
        Engine::debugPrint("(WW) Perk '%s' already loaded", name.c_str());
        continue;
      }
      PerkInfo perk;
      perk.iconGame = new gfxAnimation2(element, "icon_game");
      perk.iconHero = new gfxAnimation2(element, "icon_hero");
      perk.iconShop = new gfxAnimation2(element, "icon_shop");
      perk.iconRank = new gfxAnimation2(element, "icon_rank");
      perk.iconRankMedium = new gfxAnimation2(element, "icon_rank_medium");
      perk.iconRankBig = new gfxAnimation2(element, "icon_rank_big");
      Engine::parseUIntW(perk.chance, element->getAttribute("chanse"));
      Engine::parseUIntW(perk.value, element->getAttribute("value"));
      Engine::parseUIntW(perk.price, element->getAttribute("price"));
      // The map's copy holds the same icon pointers and is the one ~cPerks() cleans up, so the
      // local perk must not delete them.
      perks.emplace(name, perk);
    }
  }
}

// An unknown world gives the shared m_noPerks, so callers can search the result without a check
// and no entry is added.
const cPerks::PerkMap& cPerks::findWorld(const unsigned& worldNumber) const {
  auto it = m_worlds.find(worldNumber);
  return it == m_worlds.end() ? m_noPerks : it->second;
}

const PerkInfo* cPerks::find(const char* name, const unsigned& worldNumber) const {
  // Must come before the lookup: making a std::string from null is undefined.
  if (!name) return nullptr;
  const PerkMap& perks = findWorld(worldNumber);
  auto it = perks.find(name);
  return it == perks.end() ? nullptr : &it->second;
}

gfxAnimation2* cPerks::getGameIcon(const char* name, const unsigned& worldNumber) const {
  const PerkInfo* perk = find(name, worldNumber);
  return perk ? perk->iconGame : nullptr;
}

gfxAnimation2* cPerks::getHeroIcon(const char* name, const unsigned& worldNumber) const {
  const PerkInfo* perk = find(name, worldNumber);
  return perk ? perk->iconHero : nullptr;
}

gfxAnimation2* cPerks::getShopIcon(const char* name, const unsigned& worldNumber) const {
  const PerkInfo* perk = find(name, worldNumber);
  return perk ? perk->iconShop : nullptr;
}

gfxAnimation2* cPerks::getRankIcon(const char* name, const unsigned& worldNumber, int size) const {
  const PerkInfo* perk = find(name, worldNumber);
  if (!perk) return nullptr;
  // An unlisted size gives null, the same answer as an unknown perk, but is logged.
  switch (size) {
    case 0:
      return perk->iconRank;
    case 1:
      return perk->iconRankMedium;
    case 2:
      return perk->iconRankBig;
    default:
      Engine::debugPrint("(WW) cPerks: rank icon size %d is not 0, 1 or 2", size);
      return nullptr;
  }
}

// An unknown perk gives 0 too, so callers cannot tell it from a perk whose chance is 0.
std::uint32_t cPerks::getChance(const char* name, const unsigned& worldNumber) const {
  const PerkInfo* perk = find(name, worldNumber);
  return perk ? perk->chance : 0;
}

std::uint32_t cPerks::getValue(const char* name, const unsigned& worldNumber) const {
  const PerkInfo* perk = find(name, worldNumber);
  return perk ? perk->value : 0;
}

std::uint32_t cPerks::getPrice(const char* name, const unsigned& worldNumber) const {
  const PerkInfo* perk = find(name, worldNumber);
  return perk ? perk->price : 0;
}
