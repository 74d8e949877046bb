// sMissionLevel: a mission's level as its world file and mask give it, every
// value kept as read (positions without the field offset), so that a writer
// can put the same level back into the same files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Battle/cWave.h"
#include "Engine/cVector2.h"

struct sMissionLevel {
  struct sPath {
    int id = 0;
    int satelliteOf = -1;  // satellites only
    std::vector<Engine::cVector2> points;
  };
  struct sBridge {
    Engine::cVector2 position;  // the picture's "position"
    Engine::cVector2 enter;
    Engine::cVector2 exit;
  };
  struct sCrossroad {
    Engine::cVector2 position;
    float radius = 0.0f;
  };
  struct sObject {
    unsigned id = 0;
    Engine::cVector2 position;
  };

  int moneyStart = 0;
  int lives = 0;
  int moneyFinish[5] = {0, 0, 0, 0, 0};
  bool hasBackground = false;
  Engine::cVector2 boxExplodingPos;
  Engine::cVector2 towerPlaceOnBox;
  std::string maskName;
  std::vector<std::uint8_t> mask;  // rows x columns when the mask file fitted, else empty
  std::vector<sPath> paths;        // as in the file, dropped ones included
  std::vector<sPath> satellites;
  std::vector<sBridge> bridges;
  std::vector<sCrossroad> crossroads;
  std::vector<Engine::cVector2> towerPlaces;
  std::vector<sObject> objects;
  std::vector<std::vector<cWave::sEnemyGroup>> waves;  // the kept waves
};
