// The wave-entry markers over a real level: a 1024 x 768 field with a path
// entering from the left (1), one from the top (3) and one starting in the
// field's middle (4), waves of recorded units, the real camera, and a marker
// configuration for the catalogue's world (number 7) with 30-unit markers.
#pragma once

#include <memory>
#include <string>

#include "Battle/cPanZoom.h"
#include "Battle/cWorld.h"
#include "Battle/hud/cEntryPointMarkerExt.h"
#include "Battle/hud/cMainWaveMarker.h"
#include "Battle/hud/cTypeMarker.h"
#include "Engine/cXML.h"
#include "HudFixture.h"

namespace hudtest {

inline std::string markerKinds(const std::string& sizes) {
  std::string out;
  const char* names[] = {"a_infantry", "b_tank", "c_aircraft", "d_motorcycle"};
  const char* pictures[] = {"infantry", "tank", "aircraft", "motorcycle"};
  for (int i = 0; i < 4; ++i)
    out += std::string("<") + names[i] + " texture=\"hud/marker_" + pictures[i] +
           ".png\" rect=\"0,0,48,48\" sprite_size=\"30,30\" hotspot=\"24,24\" position=\"100,50\" " +
           sizes + "/>";
  return out + "<pointer texture=\"hud/pointer.png\" rect=\"0,0,40,32\" hotspot=\"20,16\"/>";
}

inline std::string markerConfig(const std::string& worldAttributes,
                                const std::string& sizes =
                                    "big_size=\"30,30\" small_size=\"20,20\" warning_delta=\"5\"") {
  return "<m><worlds><world world_number=\"7\" " + worldAttributes + ">" + markerKinds(sizes) +
         "</world></worlds></m>";
}

class MarkersFixture : public HudFixture {
 protected:
  void start(const std::string& waves, const std::string& config) {
    copyHudData({});
    writeData("game/worlds.xml", battletest::catalogue());
    writeData("game/w1.xml",
              "<w><mission><background><background rect=\"0,0,1024,768\"/><pathes>"
              "<path id=\"1\"><p point=\"0,300\"/><p point=\"100,300\"/><p point=\"200,300\"/><p point=\"300,300\"/></path>"
              "<path id=\"3\"><p point=\"512,0\"/><p point=\"512,100\"/><p point=\"512,200\"/><p point=\"512,300\"/></path>"
              "<path id=\"4\"><p point=\"512,384\"/><p point=\"600,384\"/><p point=\"700,384\"/><p point=\"800,384\"/></path>"
              "<path id=\"5\"><p point=\"900,120\"/><p point=\"950,120\"/><p point=\"1000,120\"/><p point=\"1020,120\"/></path>"
              "</pathes></background><waves>" +
                  waves + "</waves></mission></w>");
    writeData("game/main_wave_marker.xml", config);
    ASSERT_TRUE(startBattle());
    m_world = loadLevel();
    m_camera = std::make_unique<cPanZoom>(m_world.get(), 2.0f, 1.0f);
    m_camera->resetView();
  }
  void TearDown() override {
    m_markers.reset();
    m_camera.reset();
    m_world.reset();
    HudFixture::TearDown();
  }
  // Steps the world and the markers by `seconds` in steps of 1/60 s.
  void run(float seconds) {
    const int steps = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < steps; ++i) {
      ++m_spawner->step;
      m_world->update(1.0f / 60.0f);
      if (m_markers) m_markers->update(1.0f / 60.0f);
    }
  }

  std::unique_ptr<cWorld> m_world;
  std::unique_ptr<cPanZoom> m_camera;
  std::unique_ptr<cMainWaveMarker> m_markers;
};

}  // namespace hudtest
