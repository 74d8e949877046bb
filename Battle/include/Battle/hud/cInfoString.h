// cInfoString: a short announcement (a word or a two-digit number) in large
// dot-matrix letters from "game/infostring.xml". Each letter is a grid of
// dots read from a byte mask (byte 0 = lit), each lit dot is one small
// sprite. The text flies in from the right edge at 900 px/s, rests centred
// for one second, flies out to the left and wobbles along a sine wave all the
// while. Its owner calls update and draw every frame.
//
// The mask file is raw bytes: rows of symbol-height, each row holding the
// columns of every symbol side by side in the order of "symbols". Its size is
// bounded (kMaxMaskBytes); a larger layout loads no mask.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class iXML;
}
class cInfoString;
class gfxSprite;

// One letter of the current text: where its columns start in the mask.
class cMySymbol {
 public:
  cMySymbol() = default;
  cMySymbol(const cInfoString* owner, int column) : m_owner(owner), m_column(column) {}
  virtual ~cMySymbol() = default;
  cMySymbol(const cMySymbol&) = default;
  cMySymbol& operator=(const cMySymbol&) = default;

  // Draws the lit dots of one of the symbol's columns with its top at (x, y).
  void drawColumn(int column, float x, float y) const;
  int getColumn() const { return m_column; }

 private:
  const cInfoString* m_owner = nullptr;
  int m_column = 0;
};

class cInfoString {
 public:
  static constexpr const char* kLayoutPath = "game/infostring.xml";
  // Largest mask the layout may ask for (a few hundred symbols of 64 x 64).
  static constexpr std::size_t kMaxMaskBytes = 1u << 20;
  // Flying speed in pixels per second, and the rest in the middle.
  static constexpr float kSpeed = 900.0f;
  static constexpr float kPauseTime = 1.0f;

  enum State { kFlyingIn = 0, kPausing = 1, kFlyingOut = 2 };

  cInfoString();
  virtual ~cInfoString();
  cInfoString(const cInfoString&) = delete;
  cInfoString& operator=(const cInfoString&) = delete;

  // Formats (printf-style, a format written in the code) into at most 1023
  // characters and starts the announcement; characters that are not among
  // the font's symbols are dropped.
  void setText(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // At least two digits: 7 shows "07".
  void setNumber(int number);
  void update(float dt);
  void draw();

  bool isVisible() const { return m_visible; }
  int getState() const { return m_state; }
  float getX() const { return m_x; }
  float getY() const { return m_y; }
  const std::vector<cMySymbol>& getText() const { return m_text; }
  int getSymbolWidth() const { return m_symbolWidth; }
  int getSymbolHeight() const { return m_symbolHeight; }
  float getDotsDelta() const { return m_dotsDelta; }
  // Whether the dot at (column, row) of the whole mask is lit.
  bool isLit(int maskColumn, int row) const;
  gfxSprite* getDot() const { return m_dot.get(); }

 private:
  void loadFont(Engine::iXML* font);

  bool m_visible = false;
  int m_state = kFlyingIn;
  std::unique_ptr<gfxSprite> m_dot;
  std::vector<std::uint8_t> m_mask;
  int m_symbolWidth = 0;
  int m_symbolHeight = 0;
  int m_rowStride = 0;
  float m_amplitude = 0.0f;
  float m_dotsDelta = 0.0f;
  std::string m_symbols;
  float m_x = 0.0f;
  float m_y = 0.0f;
  float m_phase = 0.0f;
  float m_pauseTimer = 0.0f;
  std::vector<cMySymbol> m_text;
};
