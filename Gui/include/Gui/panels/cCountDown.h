// cCountDown: a countdown the owner drives with its frame time. It starts
// expired (remaining 0); restart sets the remaining time to the period. It
// advances only through update, so it stands still while its owner does.
#pragma once

class cCountDown {
 public:
  // Seconds.
  explicit cCountDown(float period) : m_period(period) {}
  virtual ~cCountDown() = default;

  // Changes the period only; the running countdown keeps its remaining time.
  void setPeriod(float seconds) { m_period = seconds; }
  void restart() { m_remaining = m_period; }
  // Counts down while time remains (the last step may leave it below 0);
  // true once the remaining time is 0 or less.
  bool update(float elapsed);
  bool isExpired() const { return m_remaining <= 0.0f; }

  float getPeriod() const { return m_period; }
  float getRemaining() const { return m_remaining; }

 private:
  float m_period;
  float m_remaining = 0.0f;
};
