/*
 * Replaces %d and %i with the given integers in order and %% with one percent sign.
 */
#include "Widgets/TextFormat.h"

std::string substituteIntegers(const std::string& text,
                               std::initializer_list<std::int64_t> values) {
  std::string out;
  out.reserve(text.size() + 24 * values.size());
  auto next = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char after = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '%' && after == '%') {
      out += '%';
      ++i;
    } else if (c == '%' && (after == 'd' || after == 'i') && next != values.end()) {
      out += std::to_string(*next++);
      ++i;
    } else {
      // Marks left over when the values run out stay as written: "%d/%d" with {5} gives "5/%d".
      out += c;
    }
  }
  return out;
}
