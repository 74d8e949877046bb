// cPageTower: the tower page of the shop's towers column. It owns one upgrade
// sub-page per tower type (one active) and shows, for the level selected on
// the active one, its title and description, the price of its next
// sub-level on the buy button, the kinds of enemy it can hit and the rank
// that buying earns. A press of the buy button buys that sub-level with
// stars. It also runs tutorial step 5, which points the player at the buy
// button once the player's stars pay for the selected sub-level; a player
// whose stars fall short is told instead (once) how stars are earned, at the
// shop's stars balance, and the step waits until a sub-level is affordable.
// A press of the buy button that the stars do not pay for is answered beside
// the button, in words: the price and the stars the player has
// ("info_shortfall", its "%d"s filled in that order), for a few seconds.
//
// Not a widget: its widgets live in its own manager. Owns the sub-pages, the
// manager with its widgets and the hit-kind icons.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/cVector2.h"
#include "Shop/cShopPage.h"

class cNode;
class cPageTowerSub;
class cPriceButton;
class cTowerStars;
class gfxSprite;
class guiManager;
class guiObject;
class guiText;

namespace Engine {
class iXML;
}

class cPageTower : public cShopPage {
 public:
  static constexpr std::int32_t kBuyButtonId = 1;
  static constexpr int kTutorialType = 5;
  static constexpr unsigned kBuyTip = 4;
  // "Win missions to earn stars...": the lesson's word to a player whose
  // stars do not pay for the selected sub-level.
  static constexpr unsigned kStarsTip = 11;
  // How long the words beside the buy button stay after a press the stars
  // do not pay for.
  static constexpr float kShortfallSeconds = 4.0f;
  // Kinds of enemy with an icon.
  static constexpr int kTargetKinds = 4;
  // The achievement of a world's tower trees is this plus the world's place
  // in the campaign (0 for the first world); only the first three worlds
  // have one (the next id counts the three together).
  static constexpr int kTreesAchievementBase = 15;

  struct TargetIcon {
    std::unique_ptr<gfxSprite> sprite;
    bool shown = false;
    Engine::cVector2 layoutPosition;
  };

  // Builds everything from the element's "page_towers"; without it the page
  // stays empty.
  cPageTower(Engine::iXML* world, const Engine::cVector2* offset);
  ~cPageTower() override;

  void reservedHook() override {}
  void draw() override;
  // True when a press of the buy button bought nothing (the buy-failed flag
  // is then set).
  bool update(float elapsed) override;

  // Activates that sub-page (an index past the last deactivates all).
  void selectTower(int index, bool instant);
  // 100 x the complete trees / the sub-pages, truncated.
  int getCompletionPercent();

  bool hasBuyFailed() const { return m_buyFailed; }
  int getSelected() const { return m_selected; }
  const std::vector<cPageTowerSub*>& getSubPages() const { return m_subPages; }
  cPageTowerSub* getActiveSubPage() const;
  guiManager* getManager() const { return m_manager.get(); }
  cPriceButton* getBuyButton() const { return m_buyButton; }
  guiText* getTitle() const { return m_title; }
  guiText* getDescription() const { return m_description; }
  guiText* getUnavailable() const { return m_unavailable; }
  // The words beside the buy button after a press the stars do not pay for;
  // null without "info_shortfall" in the layout.
  guiText* getShortfall() const { return m_shortfall; }
  cTowerStars* getStars() const { return m_stars; }
  const TargetIcon& getTargetIcon(int kind) const { return m_targetIcons[kind]; }

 private:
  static void onBuyTowerPressed(guiObject* sender);
  static void onBuyTowerReleased(guiObject* sender);
  static void onBuyTowerUnhovered(guiObject* sender);
  void refreshSelection();
  void updateTargetIcons(cNode* node, int reached);
  void runTutorial(std::int32_t clicked);
  // The buy button is shown, enabled, and its price is within the stars.
  bool canBuySelected(int stars) const;
  // The hints beside the buy button and the stars balance, the shop's and
  // this page's controls kept clear.
  void showBuyHint();
  void showStarsHint();
  // Says beside the buy button that the price is above the stars, when it is.
  void showShortfall();
  void hideShortfall();

  bool m_buyFailed = false;
  // The stars hint was asked for in this opening of the shop.
  bool m_starsHintAsked = false;
  // Drawn at least once: its widgets stand where the player sees them.
  bool m_drawn = false;
  int m_selected = 0;
  guiText* m_title = nullptr;
  guiText* m_description = nullptr;
  guiText* m_unavailable = nullptr;
  guiText* m_shortfall = nullptr;
  // The layout's text of m_shortfall, before the numbers are put in.
  std::string m_shortfallPattern;
  float m_shortfallLeft = 0.0f;
  cTowerStars* m_stars = nullptr;
  cPriceButton* m_buyButton = nullptr;
  std::unique_ptr<guiManager> m_manager;
  std::vector<cPageTowerSub*> m_subPages;
  Engine::cVector2 m_starsHome;
  TargetIcon m_targetIcons[kTargetKinds];
};
