// cSplash: the game's first screen. It shows the pictures of
// "splash/splash.xml" one after another, centred, each fading in, staying
// and fading out, and paces the staged creation of the game's long-lived
// objects one stage per frame while a picture is fully shown. A click fades
// the current picture out fast and makes every object left at once. It
// answers kSplashFinished once no picture is left and every object exists.
//
// The application owns the splash and deletes it when it leaves the mode.
#pragma once

#include "App/cModeScreen.h"
#include "Engine/cResourceHandle.h"

class gfxSprite;

namespace Engine {
class cXML;
}

class cSplash : public cModeScreen {
 public:
  static constexpr const char* kLayout = "splash/splash.xml";

  cSplash();
  ~cSplash() override;

  void beginLoading() override;
  void unloadResources() override;
  bool loadStep() override;
  int update(float dt) override;
  void draw() override;

  // Fading in, fully shown, fading out, no picture left.
  enum Phase : int { kFadeIn = 0, kShown = 1, kFadeOut = 2, kDone = 3 };

 private:
  void showNextPicture();
  // Runs the staged creation to its end.
  void finishCreation();

  Engine::cResourceHandle<Engine::cXML> m_xml;
  int m_pictureIndex = 0;
  int m_phase = kFadeIn;
  bool m_finished = false;
  // Seconds the current picture has been fully shown.
  float m_shownTime = 0.0f;
  // Alpha per second.
  float m_fadeSpeed = 0.5f;
  float m_speedNormal = 0.5f;
  float m_speedHigh = 3.0f;
  // Least seconds a picture stays fully shown.
  float m_timeout = 3.0f;
  bool m_creationDone = false;
  gfxSprite* m_picture = nullptr;
};
