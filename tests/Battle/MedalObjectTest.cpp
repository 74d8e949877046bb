// A medal of the mission-over screen over the real particle manager and the
// batch renderer on the recording device: what it draws, in which order and
// where its effects stand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../Gfx/particles/ParticleFixture.h"
#include "Battle/cMedalObject.h"
#include "Engine/cXML.h"
#include "Gfx/particles/cEmitter.h"
#include "Gui/widgets/guiImage.h"

namespace {

// One recorded draw: the renderer's quads come from memory (their centre is
// read back), the particle kit draws from its own vertex buffer.
struct MedalDraw {
  bool fromMemory = false;
  float x = 0.0f, y = 0.0f;
  std::size_t vertices = 0;
  // Kit draws: the centre of each particle quad, read from its vertex buffer.
  std::vector<std::pair<float, float>> particles;
};

class MedalObjectTest : public particletest::ParticleFixture {
 protected:
  void SetUp() override {
    startRenderer(1024, 768, "MedalObjectTest");
    // One motionless particle that lives long: it marks where the effect is.
    const char* still =
        "<particles><emitter name='e' duration='1' loop='1'>"
        "<layer burst='1' rate='0' speed='0' life='30' size='4'/></emitter></particles>";
    write("fx/glint.xml", still);
    write("fx/ray.xml", still);
    write("particles/particles.xml",
          "<root><particles><e name='glint' filename='fx/glint.xml'/>"
          "<e name='ray' filename='fx/ray.xml'/></particles></root>");
    startManager();
  }
  static std::unique_ptr<Engine::cXML> layout(const std::string& body) {
    const std::string text = "<layout>" + body + "</layout>";
    return std::make_unique<Engine::cXML>(text.data(), text.size());
  }
  // Draws the medal alone in one frame; one entry per recorded draw.
  std::vector<MedalDraw> drawFrame(cMedalObject& medal) {
    m_manager->update(0.05f);
    m_device->clearCalls();
    gfxRenderer::getInstance()->beginFrame();
    medal.draw();
    m_manager->flushParticles();  // the kit's last queued quads
    gfxRenderer::getInstance()->endFrame();
    std::vector<MedalDraw> out;
    pf::gfx::VertexBuffer* stream = nullptr;
    std::uint32_t stride = 0, base = 0;
    for (const pf::gfx::Call& call : m_device->calls()) {
      MedalDraw d;
      if (call.kind == pf::gfx::CallKind::SetStreamSource) {
        stream = static_cast<pf::gfx::VertexBuffer*>(const_cast<void*>(call.object));
        stride = call.b;
      }
      if (call.kind == pf::gfx::CallKind::SetIndices) base = call.a;
      if (call.kind == pf::gfx::CallKind::DrawIndexedPrimitive) {
        d.vertices = call.e;
        void* bytes = nullptr;
        if (stream && stride >= 8 && stream->lock(0, 0, &bytes, 0) == pf::gfx::Result::Ok) {
          for (std::uint32_t q = 0; q + 4 <= call.e; q += 4) {
            float sx = 0.0f, sy = 0.0f;
            for (std::uint32_t v = 0; v < 4; ++v) {
              float xy[2];
              std::memcpy(xy, static_cast<const char*>(bytes) + (base + q + v) * stride, sizeof xy);
              sx += xy[0] * 0.25f;
              sy += xy[1] * 0.25f;
            }
            d.particles.emplace_back(sx, sy);
          }
          stream->unlock();
        }
        out.push_back(d);
        continue;
      }
      if (call.kind != pf::gfx::CallKind::DrawIndexedPrimitiveUP || call.e == 0 ||
          call.vertices.empty())
        continue;
      const std::size_t stride = call.vertices.size() / call.e;
      d.fromMemory = true;
      d.vertices = call.e;
      float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
      for (std::size_t v = 0; v < call.e; ++v) {
        float xy[2];
        std::memcpy(xy, call.vertices.data() + v * stride, sizeof xy);
        minX = std::min(minX, xy[0]);
        maxX = std::max(maxX, xy[0]);
        minY = std::min(minY, xy[1]);
        maxY = std::max(maxY, xy[1]);
      }
      d.x = (minX + maxX) * 0.5f;
      d.y = (minY + maxY) * 0.5f;
      out.push_back(d);
    }
    return out;
  }
};

TEST_F(MedalObjectTest, DrawsThePictureThenEachEffectAtItsOffsetInLayoutOrder) {
  // The picture is centred on the screen (anchor 4); the effects keep their
  // offsets from it, the one without "delta" at the picture itself.
  auto doc = layout(
      "<medal rect='0,0,40,40' hotspot='20,20' anchor='4' position='100,-50' color='FFFFD700'>"
      "<particles><a name='glint' delta='30,0'/><b name='no_such'/><c name='ray'/></particles>"
      "</medal>");
  cMedalObject medal(doc.get(), "medal");
  ASSERT_NE(medal.getPicture(), nullptr);
  ASSERT_EQ(medal.getEffects().size(), 2u);  // the unknown effect is left out
  EXPECT_EQ(medal.getEffects()[0].first->getName(), "glint");
  EXPECT_EQ(medal.getEffects()[1].first->getName(), "ray");
  EXPECT_FLOAT_EQ(medal.getEffects()[1].second.x, 0.0f);

  EXPECT_TRUE(drawFrame(medal).empty());  // hidden: nothing at all
  medal.setVisible(true);
  const std::vector<MedalDraw> draws = drawFrame(medal);
  ASSERT_GE(draws.size(), 2u);
  ASSERT_TRUE(draws[0].fromMemory);  // the picture first
  EXPECT_EQ(draws[0].vertices, 4u);
  EXPECT_FLOAT_EQ(draws[0].x, 612.0f);
  EXPECT_FLOAT_EQ(draws[0].y, 334.0f);
  // Then the kit draws the two effects' particles: one quad each.
  // One kit draw per effect, in layout order, one particle each.
  ASSERT_EQ(draws.size(), 3u);
  for (std::size_t i = 1; i < draws.size(); ++i) {
    EXPECT_FALSE(draws[i].fromMemory) << i;
    EXPECT_EQ(draws[i].particles.size(), 1u) << i;
  }
}

TEST_F(MedalObjectTest, EachEffectStandsAtThePicturePlusItsOffset) {
  struct Row {
    const char* particle;
    float x, y;
  } rows[] = {{"<a name='glint' delta='30,-8'/>", 642.0f, 326.0f},
              {"<a name='glint'/>", 612.0f, 334.0f}};
  for (const Row& row : rows) {
    auto doc = layout(std::string("<medal rect='0,0,40,40' hotspot='20,20' anchor='4' "
                                  "position='100,-50'><particles>") +
                      row.particle + "</particles></medal>");
    cMedalObject medal(doc.get(), "medal");
    medal.setVisible(true);
    const std::vector<MedalDraw> draws = drawFrame(medal);
    ASSERT_EQ(draws.size(), 2u) << row.particle;
    ASSERT_EQ(draws[1].particles.size(), 1u) << row.particle;
    EXPECT_NEAR(draws[1].particles[0].first, row.x, 0.5f) << row.particle;
    EXPECT_NEAR(draws[1].particles[0].second, row.y, 0.5f) << row.particle;
  }
}

TEST_F(MedalObjectTest, HiddenEffectsRunOnAndAMissingElementGivesAnEmptyMedal) {
  auto doc = layout("<medal rect='0,0,40,40'><particles><a name='glint'/></particles></medal>");
  {
    cMedalObject medal(doc.get(), "medal");
    ASSERT_EQ(medal.getEffects().size(), 1u);
    cEmitter* glint = medal.getEffects()[0].first;
    // The manager advances it while the medal is hidden.
    for (int i = 0; i < 3; ++i) m_manager->update(0.1f);
    EXPECT_GT(glint->m_time, 0.0f);
    EXPECT_EQ(m_manager->getExternalEmitters().size(), 1u);
  }
  EXPECT_TRUE(m_manager->getExternalEmitters().empty());  // deleted with the medal

  cMedalObject empty(doc.get(), "second_medal");
  empty.setVisible(true);
  EXPECT_EQ(empty.getPicture(), nullptr);
  EXPECT_TRUE(drawFrame(empty).empty());
}

}  // namespace
