// cWaveInfoEffect: the number of a starting wave in large digit pictures in
// the middle of the screen ("game/digits.xml"): it zooms up along a quarter
// sine wave to "scale_factor" over "scale_time", fades in, stays for
// "flat_time" once the zoom has passed 1 and fades out.
//
// States: 0 idle, 1 appearing, 2 flat, 3 fading. A time of 0 or less in the
// file ends its phase at once. A digit without a sprite is skipped. The alpha
// (getAlpha) may pass 1 while appearing; the digits are drawn with it cut to
// 0..1.
#pragma once

#include <memory>
#include <string>
#include <vector>

class gfxSprite;

class cWaveInfoEffect {
 public:
  static constexpr const char* kLayoutPath = "game/digits.xml";
  static constexpr int kMaxDigits = 10;

  enum State { kIdle = 0, kAppearing = 1, kFlat = 2, kFading = 3 };

  cWaveInfoEffect();
  virtual ~cWaveInfoEffect();
  cWaveInfoEffect(const cWaveInfoEffect&) = delete;
  cWaveInfoEffect& operator=(const cWaveInfoEffect&) = delete;

  // Starts (or restarts) the effect with the number.
  void show(int number);
  void update(float dt);
  void draw();

  int getState() const { return m_state; }
  float getAlpha() const { return m_alpha; }
  float getScale() const { return m_scale; }
  const std::string& getNumberText() const { return m_numberText; }
  gfxSprite* getDigit(int slot) const;
  int getScreenWidth() const { return m_screenWidth; }

 private:
  void takeScreenSize();

  int m_state = kIdle;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  float m_alpha = 0.0f;
  float m_scale = 0.0f;
  float m_angle = 0.0f;
  float m_flatElapsed = 0.0f;
  float m_scaleFactor = 2.0f;
  float m_scaleTime = 1.0f;
  float m_alphaTimeUp = 1.0f;
  float m_alphaTimeDown = 1.0f;
  float m_flatTime = 1.0f;
  std::string m_numberText;
  std::vector<std::unique_ptr<gfxSprite>> m_digits;
};
