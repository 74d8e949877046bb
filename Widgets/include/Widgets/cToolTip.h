// cToolTip: the game's hints. Holds the tips of "common/tooltip.xml" (tip n
// is the n-th child of "tips"), queues show requests first in, first out,
// shows one tip at a time in its balloon (a cToolTipBack), and closes it when
// the player clicks or presses a key once "required_timeout" seconds have
// passed (a tip its owner holds stays until the owner lets it go, and lies
// under every dialog: it is not drawn while one is up). A closed tip counts
// as seen in the profile (game-state counter "is_tip_%d_shown"); an unforced
// request for a seen tip is refused. A tip hidden by a window resize,
// hideCurrentTip or withdrawTip is not seen.
//
// The application makes the one instance in the last stage of its staged
// creation, runs update before the current screen and draw after it every
// frame, and deletes it at shut-down; cToolTip::getInstance() is null
// before. While it exists, the game state has it reload the seen flags when
// it loads or creates a profile (setProfileLoadedHandler).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Engine/cRect.h"
#include "Engine/cSingleton.h"
#include "Engine/cVector2.h"

class cCountDown;
class cToolTipBack;
class guiManager;
class guiObject;

struct ToolTipInfo {
  bool shown = false;
  std::wstring text;  // as written; the balloon's text object may translate it
  float width = 0.0f;
  Engine::cVector2 position{0.0f, 0.0f};  // the point of showAtTipPosition
  Engine::cVector2 delta{0.0f, 0.0f};
};

// What a tip names and what the player must still see around it, in the
// screen's coordinates: the balloon goes beside the target and over none of
// the keepClear rectangles (cToolTipBack::placeAround).
struct ToolTipTarget {
  cRect target;
  std::vector<cRect> keepClear;

  // A rectangle to keep clear; one without area is left out.
  void keep(const cRect& rect);
  // The widget's picture as the screen shows it now; nothing when hidden.
  void keep(guiObject* widget);
  // Every shown widget of the manager.
  void keepShown(guiManager* manager);
  // Where the widget's picture lies on the screen (its current picture at
  // its position plus origin, anchored; a price button's tag with it); no
  // area without a picture or while hidden.
  static cRect screenRectOf(guiObject* widget);
  // As screenRectOf, with the widget laid out at that origin and whether or
  // not it is shown: where it will stand.
  static cRect screenRectAt(guiObject* widget, const Engine::cVector2& origin);
};

struct ToolTipRequest {
  // Placement kinds.
  static constexpr std::uint8_t kAboveOrBelow = 0;
  static constexpr std::uint8_t kBeside = 1;
  static constexpr std::uint8_t kAround = 2;
  int tip = 0;
  Engine::cVector2 point{0.0f, 0.0f};
  std::uint8_t kind = kAboveOrBelow;
  bool modal = false;
  // kAround: the target and what stays clear.
  ToolTipTarget around;
  // Above 0: on screen it stays that long, then closes (showFor).
  float keepSeconds = 0.0f;
};

class cToolTip : public Engine::cSingleton<cToolTip> {
 public:
  // Id of the balloon in the tooltip's widget manager.
  static constexpr std::int32_t kBalloonId = 1;

  // Reads "common/tooltip.xml" through the resource manager (none: no
  // balloon and no tips) and the seen flags from the game state.
  cToolTip();
  virtual ~cToolTip();

  // Queues the tip for the point when it exists, is not seen or force is
  // set, and is not waiting already.
  void show(const unsigned& tip, const Engine::cVector2& point, bool modal, bool force);
  // As show, the balloon beside what the tip names and clear of what the
  // player needs to see (the target's middle stands for the point).
  void show(const unsigned& tip, const ToolTipTarget& around, bool modal, bool force);
  // show at the tip's own "position".
  void showAtTipPosition(const unsigned& tip, bool modal, bool force);
  // Queues the tip beside the point when it exists and is not waiting; seen
  // or not.
  void showBeside(const unsigned& tip, const Engine::cVector2& point, bool modal);
  // An answer to what the player just did, placed as show with a target:
  // queued seen or not, it stays for that many seconds whatever the player
  // clicks or types, then closes by itself (seen). Asked while that tip is
  // on screen already, it stays there at least that long from now; while
  // it waits, nothing more.
  void showFor(const unsigned& tip, const ToolTipTarget& around, float seconds);
  bool isQueued(const unsigned& tip) const;
  // Drops the first waiting request for the tip; when that tip is also on
  // screen now, it closes (seen) at the next update.
  void cancelTip(const unsigned& tip);
  // Takes the tip away whether it waits or shows: every waiting request for
  // it is dropped, and on screen it closes (seen) at the next update. For
  // an owner whose pictures the tip pointed at have gone.
  void closeTip(unsigned tip);
  // Drops every waiting request; the tip on screen stays.
  void clearQueue();
  // Removes the tip on screen at once, not seen.
  void hideCurrentTip();
  // A tip its owner keeps on screen (a lesson that stops the battle says why
  // for as long as it does): the player's clicks and keys do not close it.
  // releaseTip lets it go: a waiting request for it is dropped, and on
  // screen it closes (seen) at the next update.
  void holdTip(unsigned tip);
  void releaseTip(unsigned tip);
  // The owner takes the tip back for now, unseen: no longer held, every
  // waiting request for it dropped, and off the screen at once. It may be
  // asked for again later.
  void withdrawTip(unsigned tip);
  bool isHeld(unsigned tip) const { return m_heldTips.count(int(tip)) != 0; }
  // Whether a dialog is up over the screen; a held tip is not drawn while
  // it says so and shows again once it does not. The application sets it
  // once; none set: nothing covers the tips.
  using CoverTest = bool (*)();
  static void setCoverTest(CoverTest test) { s_coverTest = test; }
  // The tip is on screen and drawn (not covered by a dialog).
  bool isTipDrawn(unsigned tip) const;
  // The tip's seen flag; false for a number past the tips.
  bool isTipShown(unsigned tip) const;
  void reloadShownFlags();

  // Once per frame. True while a modal tip is on screen: the frame then
  // belongs to the tip and the screen below takes no input. A modal tip
  // waiting at the front goes on screen only while the pointer is up.
  bool update(float dt);
  // Once per frame, after the screen. A window resize removes the tip and
  // every waiting request (nothing is marked seen).
  void draw();
  virtual void refreshResources() {}

  // A tip is up (drawn unless a dialog covers a held one).
  bool isShowing() const { return m_showing; }
  std::size_t getTipCount() const { return m_tips.size(); }
  const std::vector<ToolTipInfo>& getTips() const { return m_tips; }
  // The balloon, or null when "common/tooltip.xml" could not be had.
  cToolTipBack* getBalloon() const;
  float getTimeRemaining() const;
  // Seconds the tip on screen still stays whatever the player does (showFor);
  // 0 for any other tip.
  float getKeptSeconds() const { return m_showing ? m_keepLeft : 0.0f; }

 private:
  bool inRange(unsigned tip) const { return tip < m_tips.size(); }
  void showNextRequest();
  // True when the player reacted in this frame (click, key, pointer edge).
  bool noteEvent(float dt);
  void closeCurrentTip();
  // The tip on screen is held and a dialog is up over it.
  bool isCurrentCovered() const;

  bool m_showing = false;
  bool m_modal = false;
  bool m_pointerWasDown = false;
  bool m_closeRequested = false;
  bool m_lastKeyFlag = false;
  // What is left of the tip on screen's showFor time.
  float m_keepLeft = 0.0f;
  std::set<int> m_heldTips;
  std::unique_ptr<guiManager> m_gui;
  std::vector<ToolTipInfo> m_tips;
  std::deque<ToolTipRequest> m_queue;
  std::unique_ptr<cCountDown> m_timeout;
  static CoverTest s_coverTest;
};
