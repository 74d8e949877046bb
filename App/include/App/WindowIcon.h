// The program's own window icon, embedded in the executable as resource 101.
#pragma once

#include "Platform/pfWindow.h"

namespace App {

constexpr int kWindowIconId = 101;

// The icon's images (256 down to 16 pixels), drawn once on first use.
const pf::Icon& windowIcon();

}  // namespace App
