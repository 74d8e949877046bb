// iLoadingProgress: what a resource loader tells the loading progress bar
// while it precaches a screen. The application owns the one bar (made on the
// first frame, before any loader); loaders only borrow it.
#pragma once

class iLoadingProgress {
 public:
  virtual ~iLoadingProgress() = default;
  // Marks the bar shown (one resource per frame) or hidden (all at once).
  virtual void show(bool shown) = 0;
  virtual void showRandomTip() = 0;
  // Share of the group loaded, 0..1.
  virtual void setProgress(float progress) = 0;
};
