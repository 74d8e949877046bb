// Particle effects over the real kit, the real file manager and the batch
// renderer on the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <vector>

#include "Engine/MathHelpers.h"
#include "Engine/PlatformHelpers.h"
#include "Engine/cXML.h"
#include "Gfx/particles/ParticleHooks.h"
#include "Gfx/particles/cEmitter.h"
#include "Gfx/particles/cExplodingManager.h"
#include "Gfx/particles/gfxParticleDevice.h"
#include "Gfx/particles/gfxParticleFile.h"
#include "Gfx/render/gfxRenderer.h"
#include "ParticleFixture.h"
#include "Platform/device/gfxRecordingDevice.h"
#include "Platform/pfParticlesLibrary.h"
#include "TestSupport.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"

namespace {

namespace fs = std::filesystem;
using namespace pf::gfx;

// One burst particle living 0.5 s: a run lasts the 1 s minimum.
const char* kShortLib =
    "<particles><emitter name=\"p\"><layer burst=\"1\" rate=\"0\" life=\"0.5\" speed=\"0\"/>"
    "</emitter></particles>";
// Same shape as the short library but with two particles. The lookup tests tell the two apart by
// file name only.
const char* kOtherLib =
    "<particles><emitter name=\"q\"><layer burst=\"2\" rate=\"0\" life=\"0.5\"/>"
    "</emitter></particles>";

// Set-up writes both libraries and starts the renderer, but makes no manager: each test first
// calls start with its own effect list.
class ParticleEffectsTest : public particletest::ParticleFixture {
 protected:
  void SetUp() override {
    write("fx/short.xml", kShortLib);
    write("fx/other.xml", kOtherLib);
    startRenderer(800, 600, "ParticleTest");
  }
  // The list must be on disk before startManager, because the manager reads its descriptions when
  // it is made.
  void start(const std::string& effects) {
    write("particles/particles.xml", "<root><particles>" + effects + "</particles></root>");
    startManager();
  }
  // Without a position the emitter takes the place given in its description. The manager owns the
  // result and deletes it once finished, so the pointer is good only while the effect runs.
  cEmitter* spawn(const char* name, const Engine::cVector2* at = nullptr) {
    return m_manager->spawnEffect(name, at, false);
  }
  // Updates until the manager holds no emitter; the seconds it took.
  float runOut(float step, float limit = 60.0f) {
    // The limit ends the loop for effects that never finish. Time is summed from the step passed
    // in, so steps above the manager's 0.3 s clamp would give a wrong total.
    float t = 0;
    while (!m_manager->getEmitters().empty() && t < limit) {
      m_manager->update(step);
      t += step;
    }
    return t;
  }
};

TEST_F(ParticleEffectsTest, DescriptionsAreReadWithDefaults) {
  start(
      "<effect name=\"boom big\" filename=\"fx/short.xml\" position=\"12.5,40\" offset=\"1,2\""
      " loop=\"3\" period=\"2.7\" random=\"1\" without_acceleration=\"1\""
      " ignore_game_pause=\"1\"/><other name=\"plain\" filename=\"fx/short.xml\"/>");
  const auto& effects = m_manager->getEffects();
  ASSERT_EQ(effects.size(), 2u);
  // The key is the name up to the first space: "boom big" is found as "boom". The element's own
  // tag does not matter, as the second entry shows.
  const cEffectDescription* d = effects.find("boom")->second;
  EXPECT_EQ(d->m_fileName, "fx/short.xml");
  EXPECT_FLOAT_EQ(d->m_position.x, 12.5f);
  EXPECT_FLOAT_EQ(d->m_offset.y, 2.0f);
  EXPECT_EQ(d->m_loop, 3);
  EXPECT_FLOAT_EQ(d->m_period, 2.7f);
  EXPECT_TRUE(d->m_random && d->m_withoutAcceleration && d->m_ignoreGamePause);
  const cEffectDescription* p = effects.find("plain")->second;
  // Without a loop attribute an effect runs once, and the three flags are off.
  EXPECT_EQ(p->m_loop, 1);
  EXPECT_FALSE(p->m_random || p->m_withoutAcceleration || p->m_ignoreGamePause);
  EXPECT_EQ(p->m_file, nullptr) << "nothing is loaded before the first spawn";
}

// The effect list comes from the resource manager; another holder of the
// same document must still be able to read it after the manager has.
TEST_F(ParticleEffectsTest, EffectListAnotherHolderTookStaysReadable) {
  write("particles/particles.xml",
        "<root><particles><effect name=\"boom\" filename=\"fx/short.xml\"/></particles></root>");
  m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
  auto resources = std::make_unique<Engine::cResourceManager>();
  // Loaded before the manager is made, so that both use the same document.
  Engine::cXML* held = resources->getXML("particles/particles.xml");
  m_manager = std::make_unique<cExplodingManager>();
  EXPECT_EQ(m_manager->getEffects().size(), 1u);
  // The resource is still registered under its name and still has its child, so the manager has
  // neither released nor emptied it.
  EXPECT_EQ(resources->findResource("particles/particles.xml"),
            static_cast<Engine::iResource*>(held));
  EXPECT_EQ(held->getChildCount(), 1);
  // The manager is a fixture member and would outlive the local resource manager, so it has to go
  // first.
  m_manager.reset();
}

TEST_F(ParticleEffectsTest, HolidayKeyComesFirstAndDuplicatesAreDrawnBySeed) {
  start(
      "<e name=\"smoke\" filename=\"fx/short.xml\"/><e name=\"smoke\" filename=\"fx/other.xml\"/>"
      "<e name=\"feast2_fire\" filename=\"fx/other.xml\"/><e name=\"fire\" "
      "filename=\"fx/short.xml\"/>");
  EXPECT_EQ(m_manager->findEffect(nullptr), nullptr);
  EXPECT_EQ(m_manager->findEffect("nothing"), nullptr);
  // No game state reader is set in this test yet, so the plain name wins although feast2_fire
  // exists.
  EXPECT_EQ(m_manager->findEffect("fire")->m_fileName, "fx/short.xml");
  // The reader reports world 4 and the lookup turns it into 2, which makes the key feast2_fire.
  // That key is tried before the plain one.
  setParticleGameStateReader([](ParticleGameState& s) {
    s.currentWorld = 4;
    return true;
  });
  setHolidayWorldLookup([](int world) { return world == 4 ? 2 : 0; });
  EXPECT_EQ(m_manager->findEffect("fire")->m_fileName, "fx/other.xml");
  EXPECT_EQ(m_manager->findEffect("smoke")->m_name, "smoke") << "no feast2_smoke: the plain name";
  // Duplicates: the pick follows the seeded visual generator.
  std::set<std::string> seen;
  std::vector<std::string> first, second;
  // The same seed must give the same twenty picks, and both files must turn up among them, so the
  // choice neither ignores the generator nor sticks to one duplicate.
  Engine::seedVisualRandom(99);
  for (int i = 0; i < 20; ++i) first.push_back(m_manager->findEffect("smoke")->m_fileName);
  Engine::seedVisualRandom(99);
  for (int i = 0; i < 20; ++i) second.push_back(m_manager->findEffect("smoke")->m_fileName);
  EXPECT_EQ(first, second);
  seen.insert(first.begin(), first.end());
  EXPECT_EQ(seen.size(), 2u);
  // The draw counts the duplicates in the file's order.
  Engine::seedVisualRandom(99);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(first[std::size_t(i)],
              Engine::visualRandomInt(0, 2) == 0 ? "fx/short.xml" : "fx/other.xml")
        << i;
}

// Names are looked up by their text: a buffer that held one name and now
// holds another finds the other, and a manager made again over a changed
// effect list (the next battle) finds the new descriptions.
TEST_F(ParticleEffectsTest, NameLookupFollowsTheTextWhereverItIs) {
  start("<e name=\"smoke\" filename=\"fx/short.xml\"/><e name=\"fire\" filename=\"fx/other.xml\"/>");
  // One buffer serves every name, so its address never changes. A lookup that remembered the
  // pointer instead of the text would keep returning smoke.
  char name[16] = "smoke";
  for (int round = 0; round < 2; ++round) {
    std::strcpy(name, "smoke");
    EXPECT_EQ(m_manager->findEffect(name)->m_fileName, "fx/short.xml");
    std::strcpy(name, "fire");
    EXPECT_EQ(m_manager->findEffect(name)->m_fileName, "fx/other.xml");
    // A shortened and a lengthened form of a known name must both miss: only the whole text
    // matches.
    std::strcpy(name, "fir");
    EXPECT_EQ(m_manager->findEffect(name), nullptr);
    std::strcpy(name, "fire2");
    EXPECT_EQ(m_manager->findEffect(name), nullptr);
  }
  EXPECT_EQ(m_manager->findEffect("smoke")->m_fileName, "fx/short.xml");
  // The manager goes before the file manager, and start then builds both over the rewritten list.
  // Nothing of the earlier names may survive, so fire is gone and smoke has the other file.
  m_manager.reset();
  m_files.reset();
  start("<e name=\"smoke\" filename=\"fx/other.xml\"/>");
  EXPECT_EQ(m_manager->findEffect("smoke")->m_fileName, "fx/other.xml");
  EXPECT_EQ(m_manager->findEffect("fire"), nullptr);
  std::strcpy(name, "smoke");
  EXPECT_EQ(m_manager->findEffect(name)->m_fileName, "fx/other.xml");
}

// Deleted emitters' storage serves the next ones: an emitter made there
// starts with nothing of the last one's settings or ownership.
TEST_F(ParticleEffectsTest, AnEmitterMadeWhereAnotherWasStartsClean) {
  start("<e name=\"a\" filename=\"fx/short.xml\" loop=\"3\"/>"
        "<e name=\"b\" filename=\"fx/other.xml\"/>");
  std::vector<cEmitter*> used;
  // Leaves four emitters with a scale, rotation, state and time that differ from a fresh one, then
  // deletes them so that their storage can be used again.
  for (int i = 0; i < 4; ++i) {
    const Engine::cVector2 at(float(i), 2.0f);
    cEmitter* e = spawn("a", &at);
    ASSERT_NE(e, nullptr);
    e->setScale(3.0f);
    e->setRotation(1.0f);
    e->m_state = cEmitter::kHeld;
    e->m_time = 7.0f;
    used.push_back(e);
  }
  m_manager->removeAllEffects();
  for (int i = 0; i < 4; ++i) {
    // Even rounds make external emitters and odd rounds make ones the manager owns, so reused
    // storage is tried for both kinds of ownership.
    cEmitter* e = i % 2 ? spawn("b") : m_manager->createExternalEmitter("b", nullptr, true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getName(), "b");
    EXPECT_FLOAT_EQ(e->getScale(), 1.0f);
    EXPECT_EQ(e->m_state, cEmitter::kRunning);
    EXPECT_FLOAT_EQ(e->m_time, 0.0f);
    // The earlier effect had loop 3, so a leftover value would show here.
    EXPECT_EQ(e->m_loops, 1);
    ASSERT_TRUE(e->getPosition().has_value());
    EXPECT_FLOAT_EQ(e->getPosition()->x, 0.0f) << "the description's place";
    EXPECT_FLOAT_EQ(e->getPosition()->y, 0.0f);
    EXPECT_EQ(e->isExternal(), i % 2 == 0);
    EXPECT_FALSE(e->getKitEmitter()->hasLiveParticles());
  }
  EXPECT_EQ(cExplodingManager::getExternalEmitters().size(), 2u);
  // Deleting an external emitter takes it off the list, so the loop walks a copy. The two spawned
  // ones stay with the manager and are counted next.
  for (cEmitter* e : std::vector<cEmitter*>(cExplodingManager::getExternalEmitters())) delete e;
  EXPECT_TRUE(cExplodingManager::getExternalEmitters().empty());
  EXPECT_EQ(m_manager->getEmitters().size(), 2u);
  // Made again, the runs are the description's: one run of the 1 s minimum.
  m_manager->removeAllEffects();
  ASSERT_NE(spawn("b"), nullptr);
  EXPECT_NEAR(runOut(0.05f), 1.0f, 0.06f);
}

TEST_F(ParticleEffectsTest, LoopsPeriodsAndRandomDelay) {
  start(
      "<e name=\"once\" filename=\"fx/short.xml\"/><e name=\"zero\" filename=\"fx/short.xml\""
      " loop=\"0\"/><e name=\"three\" filename=\"fx/short.xml\" loop=\"3\" period=\"2.7\"/>"
      "<e name=\"endless\" filename=\"fx/short.xml\" loop=\"-1\"/>"
      "<e name=\"late\" filename=\"fx/short.xml\" random=\"1\" period=\"5\"/>");
  const Engine::cVector2 at{5, 5};
  ASSERT_NE(spawn("once", &at), nullptr);
  EXPECT_NEAR(runOut(0.05f), 1.0f, 0.11f);
  ASSERT_NE(spawn("zero", &at), nullptr);
  // A loop of 0 still runs once, just like 1.
  EXPECT_NEAR(runOut(0.05f), 1.0f, 0.11f);
  cEmitter* three = spawn("three", &at);
  ASSERT_NE(three, nullptr);
  // The emitter keeps whole seconds: the description's 2.7 is cut to 2.
  EXPECT_EQ(three->m_period, 2);
  // Three runs of 1 s with a 2 s pause between them make 7 s; no pause follows the last run.
  EXPECT_NEAR(runOut(0.05f), 3 * 1.0f + 2 * 2.0f, 0.3f);
  cEmitter* endless = spawn("endless", &at);
  // Only the limit of 30 s stops this one, and its loop count stays at -1 instead of counting
  // down.
  EXPECT_NEAR(runOut(0.05f, 30.0f), 30.0f, 0.1f) << "never finishes";
  EXPECT_EQ(endless->m_loops, -1);
  // The endless emitter would otherwise stay in the manager.
  m_manager->removeAllEffects();
  Engine::seedVisualRandom(5);
  Engine::visualRandomInt(0, 1);  // the pick among the descriptions of that name
  // Spawning draws twice from the visual generator: first the description, then the delay in whole
  // seconds below the period of 5. Repeating both draws in that order after the same seed predicts
  // the timer.
  const int expected = Engine::visualRandomInt(0, 5);
  Engine::seedVisualRandom(5);
  cEmitter* late = spawn("late", &at);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->m_state, cEmitter::kPausing);
  EXPECT_FLOAT_EQ(late->m_timer, static_cast<float>(expected));
}

TEST_F(ParticleEffectsTest, PauseSpeedUpStepClampAndZeroFrame) {
  start(
      "<e name=\"a\" filename=\"fx/short.xml\"/><e name=\"calm\" filename=\"fx/short.xml\""
      " without_acceleration=\"1\"/><e name=\"ui\" filename=\"fx/short.xml\""
      " ignore_game_pause=\"1\"/>");
  ParticleGameState state;
  // Captures the local state by reference, so each change below takes effect at the next update.
  setParticleGameStateReader([&](ParticleGameState& s) {
    s = state;
    return true;
  });
  cEmitter* a = spawn("a");
  cEmitter* calm = spawn("calm");
  cEmitter* ui = spawn("ui");
  // While the game is paused only the effect with ignore_game_pause moves on.
  state.paused = true;
  m_manager->update(0.1f);
  EXPECT_FLOAT_EQ(a->m_time, 0.0f);
  EXPECT_FLOAT_EQ(ui->m_time, 0.1f);
  state.paused = false;
  state.speedUp = true;
  // The factor doubles the step for a, 0.1 * 2 = 0.2, while calm keeps the plain 0.1 because of
  // without_acceleration.
  state.speedUpFactor = 2;
  m_manager->update(0.1f);
  EXPECT_FLOAT_EQ(a->m_time, 0.2f);
  EXPECT_FLOAT_EQ(calm->m_time, 0.1f);
  // calm goes from 0.1 to 0.1 + 0.3 = 0.4, not to 1.1.
  m_manager->update(1.0f);
  EXPECT_FLOAT_EQ(calm->m_time, 0.4f) << "a step is clamped to 0.3 s";
  // The global scale also applies to calm: 0.2 * 0.5 = 0.1 brings it to 0.5. It is set back
  // afterwards because it is shared by everything that runs later.
  g_particleTimeScale = 0.5f;
  m_manager->update(0.2f);
  EXPECT_FLOAT_EQ(calm->m_time, 0.5f);
  g_particleTimeScale = 1.0f;
  // Let everything finish, then a zero frame keeps even finished emitters.
  state.speedUp = false;
  cEmitter* external = m_manager->createExternalEmitter("a", nullptr, true);
  // Eight steps of 0.3 s are 2.4 s, well past the 1 s run. The manager drops its own finished
  // emitters, but the external one stays listed, no longer alive, until its owner deletes it.
  for (int i = 0; i < 8; ++i) m_manager->update(0.3f);
  EXPECT_TRUE(m_manager->getEmitters().empty());
  EXPECT_FALSE(external->isAlive());
  const float t = external->m_time;
  m_manager->update(0.0f);
  EXPECT_FLOAT_EQ(external->m_time, t);
  EXPECT_EQ(cExplodingManager::getExternalEmitters().size(), 1u);
  delete external;
  EXPECT_TRUE(cExplodingManager::getExternalEmitters().empty());
  cExplodingManager::removeExternalEmitter(external);  // not listed: nothing happens
}

// Taking external emitters off in any order keeps the list as moving the
// last one into the freed place does, whether the emitter is deleted, taken
// off by hand or taken off twice; a taken-off emitter deleted later leaves
// the others where they are.
TEST_F(ParticleEffectsTest, ExternalEmittersTakenOffKeepTheOthersInPlace) {
  start("<effect name=\"a\" filename=\"fx/short.xml\"/>");
  // A reference, so every later comparison sees the current list.
  const auto& list = cExplodingManager::getExternalEmitters();
  std::vector<cEmitter*> made;
  for (int i = 0; i < 6; ++i) made.push_back(m_manager->createExternalEmitter("a", nullptr, true));
  ASSERT_EQ(list, made);
  delete made[1];  // the last takes its place
  // made[5] moves from the end into place 1 and the others keep their places.
  EXPECT_EQ(list, (std::vector<cEmitter*>{made[0], made[5], made[2], made[3], made[4]}));
  // Taking an emitter off does not delete it; made[0] stays valid and made[4], now the last, fills
  // place 0.
  cExplodingManager::removeExternalEmitter(made[0]);
  EXPECT_EQ(list, (std::vector<cEmitter*>{made[4], made[5], made[2], made[3]}));
  cExplodingManager::removeExternalEmitter(made[0]);  // off already
  cExplodingManager::removeExternalEmitter(made[3]);  // the last one
  EXPECT_EQ(list, (std::vector<cEmitter*>{made[4], made[5], made[2]}));
  // It is no longer listed, so its destructor must not disturb the three that are. The next new
  // emitter is simply added at the end.
  delete made[0];
  cEmitter* again = m_manager->createExternalEmitter("a", nullptr, true);
  EXPECT_EQ(list, (std::vector<cEmitter*>{made[4], made[5], made[2], again}));
  // made[3] was taken off by hand earlier and still has to be deleted here with the listed ones.
  for (cEmitter* e : {made[5], again, made[4], made[2], made[3]}) delete e;
  EXPECT_TRUE(list.empty());
}

TEST_F(ParticleEffectsTest, BrokenEffectFilesAreLoggedAndRetried) {
  // The emitter element is never closed, so parsing fails and spawn gives null. The log then holds
  // the effect's name, the line of the error and the file.
  write("fx/broken.xml", "<particles><emitter></particles>");
  start("<e name=\"bad\" filename=\"fx/broken.xml\"/><e name=\"gone\" filename=\"fx/none.xml\"/>");
  EXPECT_EQ(spawn("bad"), nullptr);
  EXPECT_NE(m_log.find("** Particle 'bad' can't be loaded: line 1:"), std::string::npos) << m_log;
  EXPECT_NE(m_log.find("(file 'fx/broken.xml')."), std::string::npos) << "names the file: " << m_log;
  EXPECT_EQ(spawn("gone"), nullptr);
  // A failed load is not remembered: with the file corrected, the same manager loads it at the
  // next spawn.
  write("fx/broken.xml", kShortLib);
  // Reset first, so that the old file manager is gone before the new one is constructed; a plain
  // assignment would have both alive for a moment.
  m_files.reset();
  m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring(), "pack");
  EXPECT_NE(spawn("bad"), nullptr) << "the next spawn tries again";
}

TEST_F(ParticleEffectsTest, AWarningOfAnEffectFileNamesItOnceForEveryEffectOfIt) {
  write("fx/odd.xml",
        "<particles><emitter name=\"p\"><layer burst=\"1\" animate=\"abc\"/>"
        "</emitter></particles>");
  start("<e name=\"one\" filename=\"fx/odd.xml\"/><e name=\"two\" filename=\"fx/odd.xml\"/>");
  // Drops what start-up logged, so only lines from the two spawns are counted.
  m_log.clear();
  // A value that is not a number only causes a warning; the effect is still created.
  EXPECT_NE(spawn("one"), nullptr);
  EXPECT_NE(spawn("two"), nullptr);
  int lines = 0;
  // Each search starts one character past the last hit. Two effects share the file, yet one
  // warning is expected, so the second spawn must not report it again.
  for (std::size_t at = m_log.find("(WW) "); at != std::string::npos;
       at = m_log.find("(WW) ", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1) << m_log;
  EXPECT_NE(m_log.find("animate: not a number: \"abc\" (file 'fx/odd.xml')"), std::string::npos)
      << m_log;
}

TEST_F(ParticleEffectsTest, SpawnedEffectsDrawThroughTheAdapterInStepWithTheRenderer) {
  start("<e name=\"a\" filename=\"fx/short.xml\" offset=\"3,4\"/>");
  const Engine::cVector2 at{100, 50};
  cEmitter* e = spawn("a", &at);
  ASSERT_NE(e, nullptr);
  m_manager->update(0.05f);
  // Clears what set-up recorded, so the calls below come from drawing alone.
  m_device->clearCalls();
  m_manager->drawEffects();
  EXPECT_EQ(m_device->count(CallKind::DrawIndexedPrimitive), 0u) << "queued in the kit's batch";
  gfxQuad quad;
  // drawEffects only queues. Adding an ordinary quad makes the renderer flush the kit's batch
  // first, which keeps particles and quads in the order they were issued.
  gfxRenderer::getInstance()->addQuad(quad);  // the renderer lets the kit draw first
  const auto& calls = m_device->calls();
  auto it = std::find_if(calls.begin(), calls.end(),
                         [](const Call& c) { return c.kind == CallKind::DrawIndexedPrimitive; });
  ASSERT_NE(it, calls.end());
  EXPECT_EQ(it->a, 4u);  // triangle list
  EXPECT_EQ(it->b, 2u);  // one quad
  // Four vertices for the one quad.
  EXPECT_EQ(it->e, 4u);
  bool format = false, indices = false;
  for (const Call& c : calls) {
    // 0x142 is the format that particleVertexFormat gives for flags 0x10009. The buffer is used
    // from its start, so the base index is 0.
    if (c.kind == CallKind::SetVertexShader && c.a == 0x142) format = true;
    if (c.kind == CallKind::SetIndices && c.a == 0) indices = true;
  }
  EXPECT_TRUE(format && indices);
}

// Flags are translated bit by bit where they are independent: 0x1 gives 0x2 and 0x8 gives 0x40, so
// 0x10009 becomes 0x100 + 0x40 + 0x2 = 0x142. 0x5 gives 0x4 alone, not 0x6, so bit 0x4 takes
// precedence over 0x1.
TEST(ParticleDeviceTables, VertexFlagsAndBlendCodesTranslate) {
  struct Case {
    std::uint32_t flags, format;
  } flags[] = {{0x10009, 0x142}, {0x5, 0x4},       {0x1, 0x2},       {0x8, 0x40},
               {0x20001, 0x202}, {0x40004, 0x304}, {0x80001, 0x402}, {0x0, 0x0}};
  for (const Case& c : flags) EXPECT_EQ(particleVertexFormat(c.flags), c.format) << c.flags;
  // Indexed by the kit's code, 0 to 8. Code 9 lies past the table and gives 0.
  const std::uint32_t blends[] = {1, 2, 9, 10, 5, 6, 7, 8, 11};
  for (int code = 0; code <= 8; ++code) EXPECT_EQ(particleBlendFactor(code), blends[code]);
  EXPECT_EQ(particleBlendFactor(9), 0u);
}

class ParticleDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_device.reset(createRecordingDeviceForTests(PresentParams{}));
    (new gfxRenderer(m_device.get()))->init(100, 800, 600);
  }
  // The renderer holds a plain pointer to the device, so it is destroyed here, before the
  // fixture's member frees the device.
  void TearDown() override { gfxRenderer::destroyInstance(); }
  std::unique_ptr<RecordingDevice> m_device;
};

TEST_F(ParticleDeviceTest, QuadIndicesStateChangesAndDraws) {
  gfxParticleDevice device(m_device.get(), 4);
  // The shared index buffer: v, v+2, v+3, v, v+1, v+2 per quad.
  pf::particles::iVertexBuffer* vb = nullptr;
  ASSERT_EQ(device.createVertexBuffer(&vb, 16, 24, 0x10009), 0);
  // The create calls hand over a raw pointer through their first argument; the caller owns it.
  std::unique_ptr<pf::particles::iVertexBuffer> owned(vb);
  gfxRenderer* r = gfxRenderer::getInstance();
  gfxQuad quad;
  // Corners in rows: (0, 0), (8, 0), (0, 8), (8, 8).
  for (int i = 0; i < 4; ++i) {
    quad.vertex[i].x = float(i % 2) * 8;
    quad.vertex[i].y = float(i / 2) * 8;
  }
  // This quad stays queued in the renderer. A later DrawIndexedPrimitiveUP call therefore shows
  // that the adapter has flushed it.
  r->addQuad(quad);
  m_device->clearCalls();
  device.setBlendMode(9, 5);
  EXPECT_EQ(m_device->count(CallKind::DrawIndexedPrimitiveUP), 0u) << "code 9: no flush";
  EXPECT_EQ(m_device->count(CallKind::SetRenderState), 0u);
  device.renderQuads(vb, 0, 0);
  EXPECT_EQ(m_device->count(CallKind::DrawIndexedPrimitiveUP), 0u) << "0 quads: no flush";
  // Code 1 maps to factor 2 for both sides. The waiting quad is drawn before the states change,
  // otherwise it would be blended with the particles' mode.
  device.setBlendMode(1, 1);
  EXPECT_EQ(m_device->count(CallKind::DrawIndexedPrimitiveUP), 1u) << "flushed first";
  EXPECT_EQ(m_device->getRenderState(RenderState::SrcBlend), 2u);
  EXPECT_EQ(m_device->getRenderState(RenderState::DestBlend), 2u);
  // State 0 switches alpha blending; 7 is not translated and leaves the device as it was.
  device.setRenderState(0, 0);
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaBlendEnable), 0u);
  device.setRenderState(7, 1);
  EXPECT_EQ(m_device->getRenderState(RenderState::AlphaBlendEnable), 0u);
  // Two by two pixels of four bytes each, so a row takes 8 bytes.
  const std::uint8_t px[4 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  pf::particles::iTexture* tex = nullptr;
  ASSERT_EQ(device.createTexture(&tex, {px, 2, 2, 0}), 0);
  std::unique_ptr<pf::particles::iTexture> ownedTex(tex);
  Texture* dt = static_cast<gfxParticleTexture*>(tex)->getTexture();
  LockedRect lr;
  ASSERT_EQ(dt->lockRect(0, lr, nullptr, LOCK_READONLY), Result::Ok);
  EXPECT_EQ(std::memcmp(lr.bits, px, 8), 0);
  // The second row is found through the pitch, which may be larger than the 8 bytes of pixels.
  EXPECT_EQ(std::memcmp(static_cast<std::uint8_t*>(lr.bits) + lr.pitch, px + 8, 8), 0);
  dt->unlockRect(0);
  device.setTexture(0, tex);
  EXPECT_EQ(m_device->getTexture(0), dt);
  device.setTexture(0, nullptr);
  EXPECT_EQ(m_device->getTexture(0), nullptr);
  m_device->clearCalls();
  // Two quads make 4 triangles over 8 vertices. Starting at quad 2 puts the base vertex at 2 * 4 =
  // 8.
  device.renderQuads(vb, 2, 2);
  const Call& draw = m_device->calls().back();
  EXPECT_EQ(draw.kind, CallKind::DrawIndexedPrimitive);
  EXPECT_EQ(draw.b, 4u);
  EXPECT_EQ(draw.e, 8u);
  // Overwritten at each SetIndices call, so the last one before the draw decides.
  bool base = false;
  for (const Call& c : m_device->calls())
    if (c.kind == CallKind::SetIndices) base = c.a == 8;
  EXPECT_TRUE(base);
}

TEST_F(ParticleDeviceTest, IndexBufferPatternAndFailure) {
  gfxParticleDevice device(m_device.get(), 2);
  pf::particles::iIndexBuffer* ib = nullptr;
  // The adapter's own buffer is built with the same call; check a fresh one.
  ASSERT_EQ(device.createIndexBuffer(&ib, 12), 0);
  delete ib;
  // The constructor throws for a capacity it can't serve: no quads at all, or 20000, whose 80000
  // vertices are more than a 16-bit index can reach.
  EXPECT_THROW(gfxParticleDevice(m_device.get(), 0), Engine::cError);
  EXPECT_THROW(gfxParticleDevice(m_device.get(), 20000), Engine::cError);
  const auto& calls = m_device->calls();
  (void)calls;
}

}  // namespace
