// cTutorialHand: the animated hand of the tutorial's drag lessons, which
// shows again and again how to drag something: press at the source (the
// pointer's frames forward), move to the target at a fixed speed a frame,
// let go there (the frames backward), wait, and start again at the source.
// Any press of the player hides it until one timeout after the last frame
// with the button down. Without a "pointer" picture the hand runs unseen,
// its press and release passing at once.
//
// Configuration, from the lesson's element of "help/tutorial.xml": "speed"
// (screen pixels a frame), "timeout" (seconds) and the child "pointer" (a
// frame animation: sprite, "fps", "mode", "frames").
#pragma once

#include <memory>

#include "Engine/cVector2.h"

class cCountDown;
class gfxAnimation2;

namespace Engine {
class iXML;
}

class cTutorialHand {
 public:
  // Phases of one showing.
  enum Phase : int { kPress = 0, kMove = 1, kRelease = 2, kWait = 3, kRestart = 4 };
  // Frame modes: forward once (press), backward once (release).
  static constexpr unsigned kModePress = 1;
  static constexpr unsigned kModeRelease = 3;

  // node: the lesson's element (may be null: every default).
  cTutorialHand(Engine::iXML* node, float defaultSpeed);
  ~cTutorialHand();
  cTutorialHand(const cTutorialHand&) = delete;
  cTutorialHand& operator=(const cTutorialHand&) = delete;

  // The pointer starts playing in its own mode.
  void start();
  // Phase kPress: true (and phase kMove) once the press has played.
  bool pressed();
  // Phase kMove: one step towards the target (screen); on arrival the
  // pointer stands on it, plays the release, and the phase is kRelease.
  bool moveTowards(const Engine::cVector2& target);
  // Phases kRelease and kWait: the release ends, then the timeout runs.
  void release(float dt);
  // Phase kRestart: back to the source, pressing again, shown.
  void restartAt(const Engine::cVector2& source);
  // The pointer's animation.
  void update(float dt);
  // The player pressed: hidden, waiting one timeout from now.
  void hide();
  void drawPointer() const;

  int m_phase = kPress;
  bool m_visible = true;
  float m_speed;
  Engine::cVector2 m_position{0.0f, 0.0f};
  std::unique_ptr<gfxAnimation2> m_pointer;
  std::unique_ptr<cCountDown> m_timeout;

 private:
  bool pointerPlaying() const;
};
