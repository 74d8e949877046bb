// The particle kit: loading libraries, simulation, transforms and batching.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "KitFakes.h"

namespace {

using namespace kittest;

// Runs the particle kit against the capturing device and compares the vertices, the call log and
// the warnings with worked-out values. A Kit loads one library text; a test then makes emitters
// from it, advances them with prepare or run, queues their quads with renderAll and sends them to
// the device with flush. Nothing can be relied on to be in the capture before that flush, as quads
// wait in a batch. Emitters are declared after their Kit, so they are destroyed before the file
// and library they came from.
struct Kit {
  std::unique_ptr<Library> lib;
  CaptureDevice device;
  std::unique_ptr<File> file;
  std::vector<std::string> warnings;

  explicit Kit(const std::string& text, Options options = {}, bool withDevice = true) {
    lib.reset(createLibrary(kInterfaceVersion, kOptionColorTexVertices));
    lib->setOptions(options);
    // Set before loading, since faults in the file are reported while it loads. The sink holds
    // this, so the Kit must stay where it was built.
    lib->setLogSink([this](const std::string& w) { warnings.push_back(w); });
    lib->initialise(withDevice ? &device : nullptr, nullptr);
    TextReader reader(text);
    file.reset(lib->loadFile(reader));
    file->createTextures();
  }
  // Members would otherwise go in reverse order, the device before the library. Letting go of the
  // file and then the library here keeps the device and the warnings list alive until both are
  // done.
  ~Kit() {
    file.reset();
    lib.reset();
  }
  std::unique_ptr<Emitter> emitter(const char* name) {
    return std::unique_ptr<Emitter>(file->createEmitter(name));
  }
};

// Runs an emitter at a fixed point for `seconds` in steps of `step`.
void run(Emitter& e, float seconds, float step = 0.02f, float x = 0, float y = 0) {
  // Each call starts its clock at step again, whatever ran before. The small tolerance keeps
  // rounding from dropping the last step, so 0.04 seconds in steps of 0.02 makes two calls.
  for (float t = step; t <= seconds + 1e-4f; t += step) e.prepare(t, step, x, y, 0, true);
}

TEST(ParticleKit, RefusesAnotherInterfaceVersionOrOption) {
  EXPECT_THROW(createLibrary(kInterfaceVersion + 1, kOptionColorTexVertices), Error);
  EXPECT_THROW(createLibrary(kInterfaceVersion, 1), Error);
  std::unique_ptr<Library> lib(createLibrary(kInterfaceVersion, kOptionColorTexVertices));
  EXPECT_EQ(lib->getQuadCapacity(), 2048);
}

TEST(ParticleKit, InitialiseMakesTheVertexBufferOrThrowsTheDeviceError) {
  std::unique_ptr<Library> lib(createLibrary(kInterfaceVersion, kOptionColorTexVertices));
  CaptureDevice device;
  lib->initialise(&device, nullptr);
  EXPECT_EQ(device.vertexFlags, 0x10009u);
  ASSERT_NE(device.buffer, nullptr);
  // Room for 2048 quads of four 24-byte vertices, 196608 bytes.
  EXPECT_EQ(device.buffer->bytes.size(), 2048u * 4 * 24);
  CaptureDevice failing;
  failing.failBuffers = true;
  std::unique_ptr<Library> other(createLibrary(kInterfaceVersion, kOptionColorTexVertices));
  try {
    other->initialise(&failing, nullptr);
    FAIL() << "no exception";
  } catch (const DeviceError& e) {
    // The exception carries the device's own result, the -2 that the fake returns.
    EXPECT_EQ(e.code(), -2);
  }
}

// Life, speed, size and spin all vary here, so a different seed has many places to show.
const char* kSpray =
    "<emitter name=\"spray\" duration=\"1\">"
    "<layer rate=\"200\" life=\"0.5\" life_var=\"0.3\" speed=\"100\" speed_var=\"50\""
    " spread=\"90\" size=\"8\" size_var=\"0.5\" spin=\"90\" spin_var=\"45\" gravity=\"0,100\"/>"
    "</emitter>";

std::vector<Vertex> simulate(std::uint32_t seed) {
  Options o;
  o.seed = seed;
  Kit kit(library(kSpray), o);
  auto e = kit.emitter("spray");
  run(*e, 0.4f, 0.016f, 50, 60);
  e->renderAll();
  kit.lib->flush();
  return kit.device.drawn;
}

TEST(ParticleKit, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
  const auto a = simulate(7), b = simulate(7), c = simulate(8);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  // Compares bit for bit, not within a tolerance; Vertex is six 4-byte fields without padding, so
  // no stray bytes take part.
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)));
  // The sizes are compared first, so memcmp runs only when both arrays have the same length.
  EXPECT_TRUE(a.size() != c.size() || std::memcmp(a.data(), c.data(), a.size() * sizeof(Vertex)));
}

TEST(ParticleKit, HeadlessLifetimeIsExactlyDurationPlusLife) {
  Options o;
  o.headless = true;
  Kit kit(library("<emitter name=\"e\" duration=\"0.5\"><layer rate=\"100\" life=\"1\""
                  " life_var=\"0.9\"/></emitter>"),
          o, false);
  auto e = kit.emitter("e");
  float t = 0;
  // Advances the shared t up to end, so successive calls carry on along one timeline, unlike run.
  auto stepTo = [&](float end) {
    while (t < end - 1e-4f) {
      t += 0.01f;
      e->prepare(t, 0.01f, 0, 0, 0, true);
    }
  };
  stepTo(0.3f);
  EXPECT_TRUE(e->hasLiveParticles());
  // The last particles leave at 0.5 and live for 1, so all are gone at 1.5: some remain at 1.45
  // and none at 1.55. The life_var of 0.9 must have no effect when headless.
  stepTo(1.45f);
  EXPECT_TRUE(e->hasLiveParticles());
  stepTo(1.55f);
  EXPECT_FALSE(e->hasLiveParticles());
  // Headless draws nothing but still counts.
  e->restart();
  run(*e, 0.1f);
  e->renderAll();
  kit.lib->flush();
  EXPECT_GT(kit.lib->getStats().quadsQueued, 0u);
  EXPECT_EQ(kit.lib->getStats().quadsDrawn, 0u);
}

TEST(ParticleKit, TransformMovesParticlesAlreadyEmitted) {
  Kit kit(
      library("<emitter name=\"e\"><layer burst=\"1\" rate=\"0\" speed=\"0\" size=\"4\""
              " life=\"5\"/></emitter>"));
  auto e = kit.emitter("e");
  e->setOffset(2, 3, 0);
  e->prepare(0.02f, 0.02f, 10, 20, 0, true);
  e->renderAll();
  kit.lib->flush();
  ASSERT_EQ(kit.device.drawn.size(), 4u);
  // The offset is added to the place given to prepare: 10 + 2 and 20 + 3.
  EXPECT_NEAR(kit.device.centre(0).first, 12, 1e-4);
  EXPECT_NEAR(kit.device.centre(0).second, 23, 1e-4);
  // Quarter turn, then a translation: the same particle lands elsewhere.
  const float m[12] = {0, -1, 0, 100, 1, 0, 0, 50, 0, 0, 1, 0};
  // Three rows of four, the last column being the translation. The particle at (12, 23) goes to x
  // = -23 + 100 = 77 and y = 12 + 50 = 62.
  e->setTransform(m);
  e->renderAll();
  kit.lib->flush();
  // drawn keeps growing, so the second drawing of the same particle is quad 1.
  ASSERT_EQ(kit.device.drawn.size(), 8u);
  EXPECT_NEAR(kit.device.centre(1).first, 100 - 23, 1e-3);
  EXPECT_NEAR(kit.device.centre(1).second, 50 + 12, 1e-3);
  // Corners run around the quad: top-left, top-right, bottom-right, bottom-left.
  const Vertex* v = &kit.device.drawn[0];
  EXPECT_LT(v[0].x, v[1].x);
  // y grows downwards, so the top corner has the smaller value.
  EXPECT_LT(v[1].y, v[2].y);
  EXPECT_GT(v[2].x, v[3].x);
}

// A new emitter's first step emits where it was placed; later steps sweep the
// emission point from the previous place to the new one.
TEST(ParticleKit, FirstStepEmitsAtTheFirstPlaceNotTheOrigin) {
  Kit kit(
      library("<emitter name=\"e\"><layer rate=\"1000\" speed=\"0\" size=\"2\""
              " life=\"5\"/></emitter>"));
  auto e = kit.emitter("e");
  e->prepare(0.1f, 0.1f, 200, 100, 0, true);
  e->renderAll();
  kit.lib->flush();
  ASSERT_GT(kit.device.drawn.size(), 4u);
  // About 100 particles come out in this one step. Had the step swept from the origin, they would
  // lie along the line from (0, 0) to (200, 100).
  for (std::size_t q = 0; q < kit.device.drawn.size() / 4; ++q) {
    EXPECT_NEAR(kit.device.centre(q).first, 200, 1e-3) << "particle " << q;
    EXPECT_NEAR(kit.device.centre(q).second, 100, 1e-3) << "particle " << q;
  }
}

TEST(ParticleKit, CurvesShapeParticlesOverTheirLifeAndEmissionOverTime) {
  Options o;
  o.headless = true;
  Kit kit(
      library("<emitter name=\"e\" duration=\"1\">"
              "<layer burst=\"1\" rate=\"0\" speed=\"0\" life=\"1\" size=\"0:10 1:30\""
              " alpha=\"0:1 1:0\" color=\"0:FF0000 1:0000FF\"/></emitter>"
              "<emitter name=\"ramp\" duration=\"1\"><layer rate=\"0:0 1:400\" life=\"5\"/>"
              "</emitter>"));
  auto e = kit.emitter("e");
  kit.lib->initialise(&kit.device, nullptr);  // draw, but keep the headless lives
  // The Kit's own call ran without a device, so the textures are asked for again now that there is
  // one.
  kit.file->createTextures();
  e->prepare(0.01f, 0.01f, 0, 0, 0, true);
  run(*e, 0.5f, 0.01f);  // now about half-way through its life
  e->renderAll();
  kit.lib->flush();
  ASSERT_EQ(kit.device.drawn.size(), 4u);
  const Vertex* v = kit.device.drawn.data();
  // Half-way along each curve: size 10 to 30 gives 20, and alpha and red falling from 255 and blue
  // rising to it all give about 127.
  EXPECT_NEAR(v[1].x - v[0].x, 20.0f, 0.8f);
  const std::uint32_t c = v[0].color;
  EXPECT_NEAR(int(c >> 24), 127, 6);
  EXPECT_NEAR(int((c >> 16) & 0xFF), 127, 6);
  EXPECT_NEAR(int(c & 0xFF), 127, 6);

  auto ramp = kit.emitter("ramp");
  // The rate climbs by 400 per second, reaching 200 at 0.5, so 0.5 * 0.5 * 200 = 50 particles. By
  // 1.0 it is 0.5 * 1 * 400 = 200, which leaves 150 for the second half. The second run passes t
  // from 0.02 again, so the emitter has to add up the steps and not go by t. With a life of 5 none
  // die, and the live count equals the number emitted.
  run(*ramp, 0.5f);
  const std::uint32_t firstHalf = ramp->liveParticleCount();
  run(*ramp, 0.5f);
  const std::uint32_t secondHalf = ramp->liveParticleCount() - firstHalf;
  EXPECT_NEAR(firstHalf, 50, 3);
  EXPECT_NEAR(secondHalf, 150, 3);
}

TEST(ParticleKit, DirectionAndRestart) {
  Kit kit(
      library("<emitter name=\"e\"><layer burst=\"1\" rate=\"0\" speed=\"100\""
              " spread=\"0\" direction=\"0\" life=\"5\"/></emitter>"));
  auto e = kit.emitter("e");
  e->setDirection(3.14159265f / 2);  // plus a quarter turn: downwards
  run(*e, 1.0f);
  e->renderAll();
  kit.lib->flush();
  EXPECT_NEAR(kit.device.centre(0).first, 0, 0.1);
  // Of the 50 steps the first only emits; the other 49 move the particle 100 * 0.02 = 2 each,
  // which makes 98.
  EXPECT_NEAR(kit.device.centre(0).second, 98, 0.5) << "emitted at the end of the first step";
  e->restart();
  EXPECT_FALSE(e->hasLiveParticles());
  run(*e, 0.1f);
  EXPECT_EQ(e->liveParticleCount(), 1u) << "a restart fires the burst again";
  e->prepare(2.0f, 0.5f, 0, 0, 0, false);
  // The particle is about 0.6 old after this step, well inside its life of 5, and the burst does
  // not fire a second time.
  EXPECT_EQ(e->liveParticleCount(), 1u);
}

// Ended emitters' storage and layer lists go to the next emitters: one made
// after a busy emitter of another shape ended (more layers, fewer, particles
// live, bursts fired, fractions carried) starts and runs exactly as one made
// after an emitter that never ran.
const char* kShapes =
    "<emitter name=\"three\"><layer burst=\"5\" rate=\"37\" life=\"5\" speed=\"40\"/>"
    "<layer burst=\"3\" rate=\"11\" life=\"5\" blend=\"additive\"/>"
    "<layer burst=\"2\" rate=\"7\" life=\"5\" spread=\"90\"/></emitter>"
    "<emitter name=\"one\"><layer burst=\"4\" rate=\"23\" life=\"5\" speed=\"60\""
    " spread=\"45\"/></emitter>";

std::vector<Vertex> afterAnother(bool busyFirst) {
  Options o;
  o.seed = 5;
  Kit kit(library(kShapes), o);
  std::vector<Vertex> out;
  // three -> one (fewer layers), then one -> three (more layers).
  for (const char* next : {"one", "three"}) {
    // Made in both variants, so the same number of emitters comes before e and only whether this
    // one ran differs. It always has the other shape, so its layer count never fits the next one.
    auto first = kit.emitter(next[0] == 'o' ? "three" : "one");
    if (busyFirst) {
      // Direction, offset, place and step all differ from what e uses below, so anything left over
      // would move the quads.
      first->setDirection(1.0f);
      first->setOffset(9.0f, 9.0f, 0.0f);
      run(*first, 0.37f, 0.013f, 70, 80);
      EXPECT_TRUE(first->hasLiveParticles());
    }
    // Must end before e is made, or its storage could not pass to e.
    first.reset();
    auto e = kit.emitter(next);
    EXPECT_FALSE(e->hasLiveParticles());
    run(*e, 0.25f, 0.02f, 10, 20);
    e->renderAll();
    kit.lib->flush();
    out.insert(out.end(), kit.device.drawn.begin(), kit.device.drawn.end());
    // out already has these vertices; without the clear, the next pass would append them again.
    kit.device.drawn.clear();
  }
  return out;
}

TEST(ParticleKit, AnEmitterMadeFromAnEndedOneCarriesNothingOfIt) {
  const auto reused = afterAnother(true), fresh = afterAnother(false);
  ASSERT_FALSE(fresh.empty());
  ASSERT_EQ(reused.size(), fresh.size());
  EXPECT_EQ(0, std::memcmp(reused.data(), fresh.data(), fresh.size() * sizeof(Vertex)));
}

TEST(ParticleKit, RenderPartSharesTheLimitAmongLayers) {
  Kit kit(
      library("<emitter name=\"e\"><layer burst=\"30\" rate=\"0\" life=\"5\"/>"
              "<layer burst=\"10\" rate=\"0\" life=\"5\" blend=\"additive\"/></emitter>"));
  auto e = kit.emitter("e");
  run(*e, 0.04f);
  ASSERT_EQ(e->liveParticleCount(), 40u);
  e->renderPart(0, 1);
  kit.lib->flush();
  EXPECT_TRUE(kit.device.drawn.empty());
  // 8 of the 40 live particles are allowed, split by share: 30 * 8 / 40 = 6 and 10 * 8 / 40 = 2.
  // The whole log is compared, so the call with a limit of 0 must not have set any state either.
  e->renderPart(8, 1);
  kit.lib->flush();
  EXPECT_EQ(kit.device.log, (std::vector<std::string>{"state 0=1", "blend 4,5", "quads 6",
                                                      "state 0=1", "blend 4,1", "quads 2"}));
}

TEST(ParticleKit, BatchFlushesWhenFullAndOnBlendChange) {
  Kit kit(
      library("<emitter name=\"e\"><layer max=\"3000\" burst=\"3000\" rate=\"0\""
              " life=\"5\"/></emitter>"));
  auto e = kit.emitter("e");
  run(*e, 0.02f);
  e->renderAll();
  // 3000 quads do not fit in a batch of 2048. The full batch is drawn during renderAll, and the
  // other 952 wait for the flush.
  EXPECT_EQ(kit.device.log.back(), "quads 2048");
  kit.lib->flush();
  EXPECT_EQ(kit.device.log.back(), "quads 952");
  kit.lib->flush();
  EXPECT_EQ(kit.device.log.back(), "quads 952") << "an empty flush draws nothing";
}

// Picks the draw calls out of the log, in order, leaving out the state and blend lines.
std::vector<std::string> drawnQuads(const CaptureDevice& device) {
  std::vector<std::string> out;
  for (const std::string& line : device.log)
    if (line.rfind("quads ", 0) == 0) out.push_back(line);
  return out;
}

// A group sorts the quads of several emitters by picture where that changes
// no pixel: three emitters of a normal and an additive layer each, apart,
// make two batches, not six, and nothing is drawn before the group ends. On
// one spot, each emitter's quads cover the ones before, so the order stays.
TEST(ParticleKit, GroupMergesPicturesOnlyWhereTheyDoNotOverlap) {
  struct Row {
    float spacing;
    std::vector<std::string> grouped;
  };
  // With 100 between emitters, quads of size 8 cannot touch, so the normal ones merge into 3 * 2 =
  // 6 and the additive ones into 3 * 3 = 9. At spacing 0 the order has to stay as queued.
  const Row rows[] = {
      {100.0f, {"quads 6", "quads 9"}},
      {0.0f, {"quads 2", "quads 3", "quads 2", "quads 3", "quads 2", "quads 3"}},
  };
  for (const Row& row : rows) {
    Kit kit(
        library("<emitter name=\"e\"><layer burst=\"2\" rate=\"0\" life=\"5\" speed=\"0\""
                " size=\"8\"/><layer burst=\"3\" rate=\"0\" life=\"5\" speed=\"0\" size=\"8\""
                " blend=\"additive\"/></emitter>"));
    std::vector<std::unique_ptr<Emitter>> emitters;
    for (int i = 0; i < 3; ++i) {
      emitters.push_back(kit.emitter("e"));
      run(*emitters.back(), 0.02f, 0.02f, row.spacing * float(i), 0.0f);
    }
    for (auto& e : emitters) e->renderAll();
    kit.lib->flush();
    // Outside a group every change of blend ends a batch, so both spacings give six.
    EXPECT_EQ(drawnQuads(kit.device), (std::vector<std::string>{"quads 2", "quads 3", "quads 2",
                                                                "quads 3", "quads 2", "quads 3"}));
    kit.device.log.clear();
    kit.lib->beginGroup();
    for (auto& e : emitters) e->renderAll();
    // The area is far from every emitter, so it must not let anything out.
    kit.lib->flushUnder(Area{1000.0f, 1000.0f, 1010.0f, 1010.0f});
    EXPECT_TRUE(drawnQuads(kit.device).empty()) << "held until the group ends";
    kit.lib->endGroup();
    // endGroup draws all batches but the last, which waits like an ordinary one in case more quads
    // join it; hence the flush that follows.
    EXPECT_EQ(drawnQuads(kit.device).size(), row.grouped.size() - 1) << "the last stays queued";
    kit.lib->flush();
    EXPECT_EQ(drawnQuads(kit.device), row.grouped) << "spacing " << row.spacing;
  }
}

// In a group, something drawn over an area lets out the held batches up to
// the last one under it; the later ones stay held. Normal quads at x 0 and
// 200 share a batch, the additive ones at x 100 follow it.
TEST(ParticleKit, FlushUnderDrawsTheHeldBatchesUnderTheArea) {
  struct Row {
    float x;
    std::vector<std::string> now;  // drawn by flushUnder
  };
  // At x 200 the quad was queued last but sits in the first batch, so that batch goes out whole
  // and the additive one stays. At x 100 the additive batch is hit, and the normal one before it
  // must go first to keep the order.
  const Row rows[] = {
      {500.0f, {}},
      {0.0f, {"quads 2"}},
      {200.0f, {"quads 2"}},
      {100.0f, {"quads 2", "quads 1"}},
  };
  for (const Row& row : rows) {
    Kit kit(
        library("<emitter name=\"n\"><layer burst=\"1\" rate=\"0\" life=\"5\" speed=\"0\""
                " size=\"8\"/></emitter><emitter name=\"a\"><layer burst=\"1\" rate=\"0\""
                " life=\"5\" speed=\"0\" size=\"8\" blend=\"additive\"/></emitter>"));
    auto n1 = kit.emitter("n"), a = kit.emitter("a"), n2 = kit.emitter("n");
    run(*n1, 0.02f, 0.02f, 0.0f, 0.0f);
    run(*a, 0.02f, 0.02f, 100.0f, 0.0f);
    run(*n2, 0.02f, 0.02f, 200.0f, 0.0f);
    kit.lib->beginGroup();
    n1->renderAll();
    a->renderAll();
    n2->renderAll();
    kit.lib->flushUnder(Area{row.x - 2.0f, -2.0f, row.x + 2.0f, 2.0f});
    EXPECT_EQ(drawnQuads(kit.device), row.now) << "at x " << row.x;
    kit.lib->endGroup();
    kit.lib->flush();
    // The log was not cleared, so this covers both what flushUnder drew and what came at the end.
    EXPECT_EQ(drawnQuads(kit.device), (std::vector<std::string>{"quads 2", "quads 1"}))
        << "the rest at the end, at x " << row.x;
    EXPECT_EQ(kit.device.drawn.size(), 3u * 4u) << "every quad once, at x " << row.x;
  }
}

// A text that must be refused, with a piece of the message expected in the exception.
struct BadFile {
  std::string text;
  const char* fault;
};

TEST(ParticleKit, UnusableFilesThrowWithTheirFault) {
  // The elements are never closed, so the depth limit has to stop the load before the end of the
  // text is reached.
  std::string deep = "<particles>";
  for (int i = 0; i < 100; ++i) deep += "<a>";
  const BadFile cases[] = {
      {"", "no element"},
      {"<particles><emitter name=\"a\"></particles>", "does not match"},
      {"<effects/>", "<particles>"},
      {"<particles version=\"2\"><emitter name=\"a\"/></particles>", "version"},
      {"<particles>\n<emitter duration=\"1\"/></particles>", "line 2: an emitter has no name"},
      {"<particles><emitter name=\"a\"/><emitter name=\"a\"/></particles>", "twice"},
      {"<particles></particles>", "no emitter"},
      {"<particles><emitter name=\"a\" x=\"1></particles>", "not well-formed"},
      {"<particles><emitter name=\"a\" x=\"1", "unterminated"},
      {"<particles><emitter name=\"a&bogus;\"/></particles>", "entity"},
      {"<particles><emitter name=\"a\" b=\"1\" b=\"2\"/></particles>", "twice"},
      // Declared entities would let a small file expand without bound.
      {"<!DOCTYPE p [<!ENTITY x \"xx\">]><particles><emitter name=\"&x;\"/></particles>",
       "entity declarations"},
      {deep, "nested too deeply"},
  };
  for (const BadFile& c : cases) {
    std::unique_ptr<Library> lib(createLibrary(kInterfaceVersion, kOptionColorTexVertices));
    TextReader reader(c.text);
    try {
      // A load that wrongly succeeds is deleted and noted as a failure, and the loop goes on to
      // the other cases.
      delete lib->loadFile(reader);
      ADD_FAILURE() << "loaded: " << c.text;
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

TEST(ParticleKit, RepairableFaultsAreLoggedAndDefaultsKept) {
  // Each attribute here has a fault of its own, such as size keys that run backwards in time, from
  // 1 to 0. Loading must still succeed, or the Kit could not be built.
  Kit kit(
      library("<emitter name=\"e\" colour=\"1\"><layer rate=\"lots\" speed=\"fast\""
              " blend=\"screen\" size=\"1:5 0:3\" color=\"0:FFZZ00\" atlas=\"a.pba\"/>"
              "<sparkle/></emitter>"));
  // Joins the warnings so that each fault can be looked for without depending on their order or
  // number.
  const std::string all = [&] {
    std::string s;
    for (const auto& w : kit.warnings) s += w + "\n";
    return s;
  }();
  for (const char* fault :
       {"colour", "rate", "speed", "screen", "size", "color", "atlas", "<sparkle>"})
    EXPECT_NE(all.find(fault), std::string::npos) << fault << " not reported in\n" << all;
  for (const auto& w : kit.warnings) EXPECT_EQ(w.rfind("(WW) ", 0), 0u) << w;
  auto e = kit.emitter("e");
  ASSERT_NE(e, nullptr);
  run(*e, 0.5f);
  EXPECT_GT(e->liveParticleCount(), 0u) << "the default rate still emits";
  EXPECT_EQ(kit.file->getEmitterCount(), 1);
  EXPECT_STREQ(kit.file->getEmitterName(0), "e");
  // Index 1 is one past the only emitter; a bad index and an unknown name both give null and do
  // not throw.
  EXPECT_EQ(kit.file->getEmitterName(1), nullptr);
  EXPECT_EQ(kit.file->createEmitter("other"), nullptr);
}

}  // namespace
