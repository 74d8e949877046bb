// cWaveTrails: shows where the coming wave will go. Along each path of the
// wave it draws a row of dim sprites and runs a bright, fading head along the
// row, one path after the other; the next path's head starts shortly before
// the current one reaches its end. After the last path the trails stay dark
// until the next wave hands its paths.
//
// Styles come from "game/wave_trails.xml": "air_sprite", "not_active_air",
// "ground_sprite", "not_active_ground" (a path with satellites is a ground
// path). Distances are in curve samples; the file gives world units, scaled
// by 1.9230769 on reading. A style without a positive "trail_speed" or
// "sprite_step" is refused, and with fewer than four styles the trails never
// start. Paths are borrowed from the world; the camera must outlive the trails.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class cPanZoom;
class cPath;
class gfxSprite;

class cWaveTrails {
 public:
  struct sTrailStyle {
    float trailSpeed = 0.0f;
    float minAlpha = 100.0f;
    float distanceToMinAlpha = 50.0f;
    float trailTime = 5.0f;
    bool forwardAlpha = true;
    float deltaFromStart = 0.0f;
    float deltaFromEnd = 0.0f;
    float spriteStep = 60.0f;
    float deltaToNextTrail = 30.0f;
    std::shared_ptr<gfxSprite> sprite;
  };
  enum Style { kActiveAir, kPassiveAir, kActiveGround, kPassiveGround, kStyleCount };

  // Draws through the camera when one is given (world to screen).
  explicit cWaveTrails(const cPanZoom* camera = nullptr);
  ~cWaveTrails();

  void setPaths(const std::vector<cPath*>& paths);
  void update(float dt);
  void draw();
  void drawTrail(const cPath* path, float time);

  bool isActive() const { return m_active; }
  int getPathIndex() const { return m_pathIndex; }
  float getTime() const { return m_time; }
  float getNextTime() const { return m_nextTime; }
  const std::vector<sTrailStyle>& getStyles() const { return m_styles; }

 private:
  const sTrailStyle& activeStyle(const cPath* path) const;
  const sTrailStyle& passiveStyle(const cPath* path) const;
  void drawSprite(const sTrailStyle& style, const cPath* path, float s, std::uint32_t color);

  std::vector<cPath*> m_paths;
  std::vector<sTrailStyle> m_styles;
  float m_time = 0.0f;
  float m_nextTime = -1.0f;
  bool m_active = false;
  int m_pathIndex = 0;
  const cPanZoom* m_camera = nullptr;
};
