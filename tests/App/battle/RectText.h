// A screen rectangle as the battle tests print it in their failures:
// "[left,top - right,bottom]", whole pixels.
#pragma once

#include <string>

#include "Engine/cRect.h"

namespace battle_tests {

inline std::string rectText(const cRect& r) {
  return "[" + std::to_string(int(r.left)) + "," + std::to_string(int(r.top)) + " - " +
         std::to_string(int(r.right)) + "," + std::to_string(int(r.bottom)) + "]";
}

}  // namespace battle_tests
