// cArray<T, N>: exactly N values of one element type (int, unsigned or float)
// read from one XML attribute, as balance data gives one value per level or
// per unit type. Every index is taken modulo N, so callers index by a level
// or a unit type without range checks.
//
// Reading: each value is followed by exactly one separator character of any
// kind (white space after it is skipped). A value the text does not supply,
// or cannot supply (end of text, not a number, out of the type's range),
// keeps what the array held before, and so does every value after it; a
// failed read never writes 0. Values beyond N are ignored.
#pragma once

#include <cstddef>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

// x truncated toward zero, saturated at the int range (NaN gives 0): a
// coefficient from a damaged file must not make the conversion undefined.
inline int truncateToInt(float x) {
  if (!(x == x)) return 0;
  if (x >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (x <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(x);
}

template <class T, unsigned N>
class cArray {
  static_assert(N > 0, "a value array holds at least one value");

 public:
  cArray() : m_values(N, T()) {}
  virtual ~cArray() = default;
  cArray(const cArray&) = default;
  cArray& operator=(const cArray&) = default;

  void fill(const T& value) { m_values.assign(N, value); }
  T& operator[](unsigned index) { return m_values[index % N]; }
  const T& operator[](unsigned index) const { return m_values[index % N]; }
  static constexpr unsigned size() { return N; }

  cArray& parse(const std::wstring& text) {
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    for (unsigned i = 0; i < N; ++i) {
      T value{};
      if (!(in >> value)) break;
      m_values[i] = value;
      in.get();  // the separator, whatever it is
    }
    return *this;
  }

  // Each element becomes (float)element * factor, truncated toward zero.
  cArray& operator*=(float factor) requires std::is_same_v<T, int> {
    for (T& v : m_values) v = truncateToInt(static_cast<float>(v) * factor);
    return *this;
  }

 private:
  std::vector<T> m_values;
};
