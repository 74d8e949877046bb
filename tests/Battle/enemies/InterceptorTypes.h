// Interceptor definitions for the tests: one control-tower type with fast,
// sure flight numbers, written as the "game/interceptors.xml" element of a
// tower node.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace interceptortest {

// One control-tower type with fast, sure flight numbers; `changes` replaces
// or adds attributes of its "interceptor" element ("name=value;name=value"),
// `towerExtra` adds attributes to the type's own element.
inline std::string controlTowerType(const std::string& name, const std::string& changes = "",
                                    const std::string& towerExtra = "") {
  std::vector<std::pair<std::string, std::string>> attributes = {
      {"rect", "0,0,32,24"},
      {"reload_time", "2 2 2"},
      {"patrolling_radius", "0,70"},
      {"rotation_speed_deg", "60"},
      {"acceleration_patrolling_speed", "30"},
      {"rotation_to_target_speed_deg", "120 120 120"},
      {"acceleration_to_target_speed_deg", "60 60 60"},
      {"battle_speed_deg", "90"},
      {"acceleration_to_battle_speed_deg", "30"},
      {"battle_distance", "50"},
      {"health", "100 150 200"},
      {"falling_speed", "180 180 180"},
      {"acceleration_falling_speed", "90 90 90"},
      {"scale_max", "1"},
      {"scale_min", "0.5"},
      {"self_radius", "10"}};
  std::size_t at = 0;
  while (at < changes.size()) {
    std::size_t end = changes.find(';', at);
    if (end == std::string::npos) end = changes.size();
    const std::string item = changes.substr(at, end - at);
    const std::size_t eq = item.find('=');
    bool replaced = false;
    for (auto& attribute : attributes)
      if (attribute.first == item.substr(0, eq)) {
        attribute.second = item.substr(eq + 1);
        replaced = true;
      }
    if (!replaced) attributes.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    at = end + 1;
  }
  std::string text = "<" + name + " " + towerExtra + "><interceptor";
  for (const auto& attribute : attributes)
    text += " " + attribute.first + "=\"" + attribute.second + "\"";
  return text + "/></" + name + ">";
}

}  // namespace interceptortest
