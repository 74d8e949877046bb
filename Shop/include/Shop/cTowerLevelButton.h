// cTowerLevelButton: one level of a tower type's upgrade tree on the shop's
// upgrade page. It shows the level's picture (its grey picture while the
// level is locked), the level's shop icon, a selection frame, an arrow
// towards the next levels, one rank star per sub-level bought and an
// optional union of particle widgets; it carries the level's title and
// descriptions for the information page, plays a particle effect and a
// sound of the same name when a sub-level is bought or the level unlocked,
// and fades in and out with its page (5 units of alpha a second) except the
// tree's first button, which never fades.
//
// The level's state is the node's reached sub-level: -1 locked, 0 to
// sub_levels buyable, sub_levels + 1 bought out. The button writes its own
// id into the node, so a page finds a node's button.
//
// Owns the grey picture, the frame, the arrow and the particle union; the
// node and the perk icons are borrowed.
#pragma once

#include <cstdint>
#include <string>

#include "Engine/cVector2.h"
#include "Gui/widgets/guiButton.h"

class cNode;
class gfxAnimation2;
class gfxSprite;
class guiUnion;

class cTowerLevelButton : public guiButton {
 public:
  enum FadeState : std::int32_t { kIdle = 0, kFadingIn = 1, kFadingOut = 2 };
  static constexpr float kFadeSpeed = 5.0f;
  static constexpr int kDescriptionSlots = 4;

  // The button part from the towers element's child named iconName.
  cTowerLevelButton(std::int32_t id, cNode* node, Engine::iXML* towers, const char* iconName,
                    bool first);
  ~cTowerLevelButton() override;

  void draw() override;
  // Advances the glow twice and, while a fade runs, the fade.
  std::int32_t update(float elapsed) override;
  void onShow() override;
  void onHide() override;
  // Always true: a press is reported like a release.
  bool setPressed(bool down) override;

  // The page's shared settings: "selection", "rank_delta", "particles".
  virtual void loadPageSettings(Engine::iXML* page);
  virtual void setSelected(bool selected) { m_selected = selected; }
  // Unlock effect and sound, then reached 0.
  virtual void unlock();
  // Stores the node's reached sub-level; with animate and a value above 0
  // the star effect and sound play where the new star is drawn.
  virtual void setReached(int value, bool animate);
  virtual cNode* getNode() { return m_node; }
  virtual const std::wstring& getTitle() { return m_title; }
  // Slot 0 for -1, the slot of that number for 0 to 3, slot 3 beyond.
  virtual const std::wstring& getDescription(const int& reached);
  // Where rank star `index` is drawn: star 1 at the base, one star width
  // apart.
  virtual void getStarPosition(int index, Engine::cVector2* out);

  void setInstant(bool instant) { m_instant = instant; }
  bool isFirst() const { return m_first; }
  bool isSelected() const { return m_selected; }
  bool isShown() const { return m_shown; }
  float getAlpha() const { return m_alpha; }
  std::int32_t getFadeState() const { return m_fadeState; }
  gfxSprite* getGrayedImage() const { return m_grayed; }
  gfxAnimation2* getShopIcon() const { return m_shopIcon; }
  gfxAnimation2* getRankIcon() const { return m_rankIcon; }
  const std::string& getStarsEffect() const { return m_starsEffect; }
  const std::string& getIconsEffect() const { return m_iconsEffect; }

 private:
  // The button picture's position plus the origin, resolved with the
  // picture's anchor against the whole screen.
  Engine::cVector2 screenPoint(const Engine::cVector2& at);
  void playEffect(const std::string& name, const Engine::cVector2& at);
  void applyAlpha();
  int reached() const;

  cNode* m_node;
  bool m_first;
  bool m_selected = false;
  bool m_shown = false;
  bool m_instant = false;
  std::int32_t m_fadeState = kIdle;
  float m_alpha = 1.0f;
  Engine::cVector2 m_rankDelta;
  std::wstring m_title;
  std::wstring m_descriptions[kDescriptionSlots];
  gfxSprite* m_grayed = nullptr;
  gfxSprite* m_selection = nullptr;
  gfxAnimation2* m_arrow = nullptr;
  std::string m_starsEffect;
  std::string m_iconsEffect;
  gfxAnimation2* m_shopIcon = nullptr;
  gfxAnimation2* m_rankIcon = nullptr;
  guiUnion* m_particles = nullptr;
};
