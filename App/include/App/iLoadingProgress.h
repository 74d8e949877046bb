// iLoadingProgress: what a resource loader tells the loading progress bar
// while it precaches a screen, and what the resource updater asks of it while
// it reloads every resource. The application owns the one bar (made on the
// first frame, before any loader); loaders and the updater only borrow it.
#pragma once

class iLoadingProgress {
 public:
  virtual ~iLoadingProgress() = default;
  // Marks the bar shown (one resource per frame) or hidden (all at once).
  virtual void show(bool shown) = 0;
  virtual void showRandomTip() = 0;
  // Share of the group loaded, 0..1.
  virtual void setProgress(float progress) = 0;
  // The bar's own pictures again, after the graphics device lost them.
  virtual void reloadResources() {}
  // Draws the bar (the resource updater does, while it reloads everything).
  virtual void draw() {}
};
