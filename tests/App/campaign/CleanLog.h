// What a normal session may write to the log: no error line at all, and a
// warning only where the list below allows it and says why the game writes
// it on purpose. The clean-log session and the scripted playthrough check
// their logs against this one list, so that between them every screen a
// player reaches is held to it.
#pragma once

#include <string>
#include <vector>

namespace clean_log {

// Warnings a normal run writes on purpose, each with the reason it is right.
inline const char* const kExpectedWarnings[] = {
    // The shop's layout holds the supplies column, whose page the shop's
    // supplies code builds on its own; the column factory makes pages of the
    // other kinds only and says so for this one.
    "Unknown page type of column (type = supplies)",
};

inline bool isProblem(const std::string& line) {
  return line.find("(EE") != std::string::npos || line.find("[EE]") != std::string::npos ||
         line.find("(WW") != std::string::npos;
}

inline bool isExpectedWarning(const std::string& line) {
  if (line.find("(WW") == std::string::npos) return false;
  for (const char* allowed : kExpectedWarnings)
    if (line.find(allowed) != std::string::npos) return true;
  return false;
}

// Every error line, and every warning line the list does not allow.
inline std::vector<std::string> unexplainedProblems(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const std::string& line : log)
    if (isProblem(line) && !isExpectedWarning(line)) out.push_back(line);
  return out;
}

}  // namespace clean_log
