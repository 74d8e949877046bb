// cComics: the comic pages shown before the player's very first battle. The
// pages of "comics/comics.xml" appear one at a time over a background; a
// page turns after its time or on a press outside the skip button, the skip
// button ends them, and the screen answers kComicsFinished after the last
// page. Each page may name a sound event, started when the page shows.
//
// The application makes a new cComics at every entry into the comics mode and
// deletes it when it leaves the mode.
#pragma once

#include <string>
#include <vector>

#include "App/cModeScreen.h"

class guiImage;
class guiManager;

namespace Engine {
class iXML;
}

class cComics : public cModeScreen {
 public:
  static constexpr const char* kLayout = "comics/comics.xml";
  static constexpr int kSkipButtonId = 1;
  // Page i has widget id kFirstPageId + i.
  static constexpr int kFirstPageId = 2;
  // Seconds a page stays when the layout gives no usable time.
  static constexpr float kDefaultFrameDuration = 5.0f;

  cComics();
  ~cComics() override;

  void beginLoading() override;
  bool loadStep() override;
  int update(float dt) override;
  void draw() override;
  void onPause(bool paused) override { m_paused = paused; }

  int getCurrentFrame() const { return m_currentFrame; }
  int getFrameCount() const { return m_frameCount; }
  bool isFinished() const { return m_finished; }

 private:
  void loadLayout(Engine::iXML* root);
  void turnPage();

  guiImage* m_background = nullptr;
  int m_currentFrame = kFirstPageId;
  int m_frameCount = 0;
  float m_frameDuration = kDefaultFrameDuration;
  float m_elapsed = 0.0f;
  bool m_finished = false;
  bool m_soundStarted = false;
  bool m_paused = false;
  // The first button was down (and not taken by a widget) at the end of the
  // previous update. Starts down: a press held from the screen before turns
  // no page until it is released.
  bool m_wasDown = true;
  guiManager* m_gui = nullptr;
  std::vector<std::string> m_frameSounds;
};
