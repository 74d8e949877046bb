// The first mission made for lesson tests: money for every tower and the
// waves a test asks for.
#pragma once

#include <string>

#include "TestSupport.h"

namespace lessons_world {

// The bundled first mission with 3000 money and `waves` as its waves.
inline std::string firstMissionWith(const std::string& waves) {
  std::string world = test::bundledFile("game/world_1.xml");
  const std::size_t money = world.find("money_start=\"250\"");
  if (money != std::string::npos) world.replace(money, 17, "money_start=\"3000\"");
  return test::withFirstMissionWaves(world, waves);
}

// Two short waves: two soldiers, then a light tank.
inline std::string twoShortWaves() {
  return firstMissionWith(
      "\n<wave><enemies><group enemy_id=\"soldier\" order=\"0\" path_id=\"1\" "
      "start_time=\"1\" count=\"2\" delta_time=\"2\"/></enemies></wave>\n"
      "<wave><enemies><group enemy_id=\"tank_light\" order=\"0\" path_id=\"1\" "
      "start_time=\"1\" count=\"1\" delta_time=\"1\"/></enemies></wave>\n");
}

}  // namespace lessons_world
