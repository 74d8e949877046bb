// A controllable millisecond clock: sleeping advances it, and tests move it by
// hand to stand for work done during a frame.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/pfSystem.h"

namespace test {

class FakeClock {
 public:
  explicit FakeClock(std::int64_t startMs = 1'700'000'000'000) : m_now(startMs) {
    pf::setClock([this] { return m_now; });
    pf::setSleeper([this](std::uint32_t ms) {
      m_sleeps.push_back(ms);
      m_now += ms;
    });
    pf::setYielder([this] { ++m_yields; });
  }
  ~FakeClock() {
    pf::setClock({});
    pf::setSleeper({});
    pf::setYielder({});
  }
  void advance(std::int64_t ms) { m_now += ms; }
  void set(std::int64_t ms) { m_now = ms; }
  std::int64_t now() const { return m_now; }
  const std::vector<std::uint32_t>& sleeps() const { return m_sleeps; }
  int yields() const { return m_yields; }

 private:
  std::int64_t m_now;
  std::vector<std::uint32_t> m_sleeps;
  int m_yields = 0;
};

}  // namespace test
