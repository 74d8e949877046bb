// cProgressBar: the game's one loading display, a full-screen layout of
// background pictures, a tip line, a logo, and a fill growing to the right
// under its frame. The application makes it on the first frame and owns it
// until shut-down; resource loaders borrow it (iLoadingProgress) and the
// resource updater draws it while every resource is reloaded.
//
// The layout ("progressbar/progressbar.xml") is read at the first show(true)
// and never again; while it could not be read, a later show(true) tries
// again, and drawing, progress and reloads skip the parts that do not exist.
#pragma once

#include <string>
#include <vector>

#include "App/iLoadingProgress.h"
#include "Engine/cRect.h"

class gfxSprite;
class guiManager;

class cProgressBar : public iLoadingProgress {
 public:
  static constexpr const char* kLayout = "progressbar/progressbar.xml";
  // Widget ids in the bar's manager.
  static constexpr int kBackgroundId = 0;
  static constexpr int kTipId = 1;

  cProgressBar();
  cProgressBar(const cProgressBar&) = delete;
  cProgressBar& operator=(const cProgressBar&) = delete;
  ~cProgressBar() override;

  // Showing reads the layout when it was not read yet. Either way the next
  // draw first clears the whole frame to opaque black.
  void show(bool visible) override;
  // Picks a tip at random (the generator moves even while hidden) and shows
  // it when the bar is visible.
  void showRandomTip() override;
  // Share 0..1 of the work done; the fill shows that share of its picture.
  // Ignored while hidden. The first call after the layout was read always
  // sets the fill (so a bar started at 0 shows empty, not full).
  void setProgress(float fraction) override;
  void setTipText(const std::wstring& text);
  // The textures again, after the graphics device lost them.
  void reloadResources() override;
  void draw() override;

  bool isVisible() const { return m_visible; }
  bool isLoaded() const { return m_loaded; }
  int getLastPercent() const { return m_lastPercent; }
  const std::vector<std::wstring>& getTips() const { return m_tips; }
  // Null until the layout was read.
  gfxSprite* getFill() const { return m_progress; }
  guiManager* getGui() const { return m_gui; }

 private:
  void loadLayout();

  bool m_visible = true;
  bool m_loaded = false;
  bool m_clearPending = false;
  int m_lastPercent = 0;
  // The fill was cut to a progress since the layout was read.
  bool m_fillApplied = false;
  guiManager* m_gui = nullptr;
  gfxSprite* m_progress = nullptr;
  gfxSprite* m_frame = nullptr;
  gfxSprite* m_logo = nullptr;
  // The fill's whole picture, taken when the layout is read.
  cRect m_progressRect;
  std::vector<std::wstring> m_tips;
};
