// The prizes a chest puts on the roulette wheel: stars, or one repair
// supply. Each shows as a sprite on its sector; the wheel calls award once
// when an arrow stops on it and then deletes it.
#pragma once

class gfxSprite;

class cPrize {
 public:
  cPrize() = default;
  cPrize(const cPrize&) = delete;
  cPrize& operator=(const cPrize&) = delete;
  virtual ~cPrize();

  // The sprite at (x, y) turned by angle (radians), through its anchor.
  virtual void draw(float x, float y, float angle);
  // Gives the prize to the player and saves the game.
  virtual void award() = 0;
  // Takes the sprite (owned); a different one replaces and deletes the old.
  void setSprite(gfxSprite* sprite);
  gfxSprite* getSprite() const { return m_sprite; }

 protected:
  gfxSprite* m_sprite = nullptr;
};

// "star_count" stars.
class cPrizeStars : public cPrize {
 public:
  explicit cPrizeStars(unsigned starCount) : m_starCount(starCount) {}
  void award() override;
  unsigned getStarCount() const { return m_starCount; }

 private:
  unsigned m_starCount = 0;
};

// One "auto_repair" supply.
class cPrizeRepair : public cPrize {
 public:
  void award() override;
};
