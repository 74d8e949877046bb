// Controls and their states: loading from XML, the subtree moves, hit tests,
// frames, and the quads they build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/EngineErrors.h"
#include "Engine/cXML.h"
#include "TestSupport.h"
#include "file/cFileManager.h"
#include "resource/cResourceManager.h"
#include "ui/ViewRegistry.h"
#include "ui/cControl.h"
#include "ui/cScavenger.h"

namespace {

using Engine::cControl;
using Engine::cVector2;

// The caller must keep the pointer while the node is read. In load(node(text).get()) the temporary
// lives until the whole statement ends, which is long enough.
std::unique_ptr<Engine::cXML> node(const std::string& text) {
  return std::make_unique<Engine::cXML>(text.data(), text.size());
}

// Controls are deleted by the scavenger only.
class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Failed engine checks are collected instead of printed, so a test can count them. The sink
    // captures this fixture and therefore has to be removed in TearDown.
    Engine::setAssertSink([this](const char* e, const char*, int) { m_asserts.push_back(e); });
  }
  void TearDown() override {
    // Only roots are discarded here, since children go with their parent. Controls may hold
    // textures, so they are freed before the resource manager, and that goes before the file
    // manager.
    for (cControl* c : m_roots) Engine::cScavenger::discard(c);
    Engine::cScavenger::freeDiscarded();
    m_resources.reset();
    m_files.reset();
    Engine::setAssertSink({});
  }
  cControl* make(cControl* parent = nullptr) {
    auto* c = new cControl(parent);
    // A child is not listed, or it would be discarded a second time besides its parent.
    if (!parent) m_roots.push_back(c);
    return c;
  }
  cControl* load(const std::string& xml) {
    cControl* c = make();
    c->load(node(xml).get());
    return c;
  }
  // A file and resource manager over a data folder holding these files.
  void startResources(const std::vector<std::pair<std::string, std::string>>& files) {
    ::setenv("XDG_DATA_HOME", (m_root.path() / "xdg").c_str(), 1);
    test::writeFile(m_root.path() / "data/sys/constants.xml",
                    "<c><game app_directory=\"Game\"/></c>");
    for (const auto& [name, bytes] : files) test::writeFile(m_root.path() / "data" / name, bytes);
    // The file manager is built first and the resource manager on top of it; TearDown takes them
    // down in the opposite order.
    m_files = std::make_unique<Engine::cFileManager>(m_root.path().wstring() + L"/", "pack");
    m_resources = std::make_unique<Engine::cResourceManager>();
  }
  // The tolerance absorbs float rounding, for instance from the sine and cosine of rotated
  // controls.
  static void expectCorner(const Engine::SpriteQuad::Corner& c, float x, float y) {
    EXPECT_NEAR(c.x, x, 1e-3f);
    EXPECT_NEAR(c.y, y, 1e-3f);
  }

  std::vector<cControl*> m_roots;
  std::vector<std::string> m_asserts;
  test::TempDir m_root;
  std::unique_ptr<Engine::cFileManager> m_files;
  std::unique_ptr<Engine::cResourceManager> m_resources;
};

TEST_F(ControlTest, LoadReadsSettingsAndFixesTheGrid) {
  cControl* a = load(
      "<c tile=\"32,32\" RenderType=\"1\" color=\"80FF0000\" yaw=\"90\" deep=\"3\""
      " frames_count=\"10\" anim_columns=\"3\" anim_rows=\"3\" size=\"64,32\"/>");
  // A tile with two nonzero sides adds the bit 0x200 to the given type 1. With tile 0,32 further
  // down the type stays 1.
  EXPECT_EQ(a->getRenderType(), 0x201u);
  EXPECT_FLOAT_EQ(a->getColor().r, 1.0f);
  // No alpha attribute is given, so it comes from the top byte of the colour: 0x80 is 128 of 255.
  EXPECT_NEAR(a->getAlpha(), 128.0f / 255.0f, 1e-6f);
  // The attribute is in degrees and the getter answers in radians, so 90 becomes half of pi.
  EXPECT_FLOAT_EQ(a->getYaw(), 1.5707964f);
  EXPECT_FLOAT_EQ(a->getDeep(), 3.0f);
  // Ten frames do not fit a grid of 3 by 3, so the count is cut to 9.
  EXPECT_EQ(a->getAnimFramesCount(), 9u);
  EXPECT_FLOAT_EQ(a->getSize().x, 64.0f);

  // The alpha is read after the colour; a colour without alpha keeps it.
  cControl* b = load("<c alpha=\"1\" color=\"80FF0000\" tile=\"0,32\" RenderType=\"1\"/>");
  // The explicit alpha of 1 overrides the 80 in the colour.
  EXPECT_FLOAT_EQ(b->getAlpha(), 1.0f);
  EXPECT_EQ(b->getRenderType(), 1u);
  // Loads the same control again. Six colour digits carry no alpha, so the earlier value of 1 must
  // survive.
  b->load(node("<c color=\"00FF00\"/>").get());
  EXPECT_FLOAT_EQ(b->getAlpha(), 1.0f);
  EXPECT_FLOAT_EQ(b->getColor().g, 1.0f);
  EXPECT_FLOAT_EQ(b->getYaw(), 0.0f);
  EXPECT_FLOAT_EQ(b->getDeep(), 0.0f);

  // Zero columns would divide and index by zero later.
  cControl* c = load("<c anim_columns=\"0\" anim_rows=\"2\" frames_count=\"0\"/>");
  EXPECT_EQ(c->getAnimColumns(), 1u);
  EXPECT_EQ(c->getAnimFramesCount(), 1u);
  // There is no value to check; building the quad just has to get through with the corrected grid.
  c->getQuad();
}

TEST_F(ControlTest, AnimXmlCountPastTheFramesIsClamped) {
  const std::string frames =
      "<f frame_offset=\"1,2\" rect=\"0,0,16,16\"/><f rect=\"16,0,32,16\"/>"
      "<f rect=\"32,0,48,16\"/><f rect=\"48,0,64,16\"/>";
  // Both files list four frames, but the second claims five.
  startResources({{"four.xml", "<a frame_size=\"16,16\" count=\"4\">" + frames + "</a>"},
                  {"five.xml", "<a frame_size=\"16,16\" count=\"5\">" + frames + "</a>"}});
  cControl* ok = load("<c AnimXML=\"four.xml\" anim_columns=\"7\"/>");
  EXPECT_TRUE(m_asserts.empty());
  ASSERT_EQ(ok->getFrameList().size(), 4u);
  EXPECT_EQ(ok->getAnimFramesCount(), 4u);
  // With a frame list the grid does not apply, so the 7 columns asked for are replaced by 1.
  EXPECT_EQ(ok->getAnimColumns(), 1u);
  EXPECT_FLOAT_EQ(ok->getFrameList()[0].offset.y, 2.0f);
  EXPECT_FLOAT_EQ(ok->getFrameList()[3].rect.left, 48.0f);

  cControl* bad = load("<c AnimXML=\"five.xml\"/>");
  // The wrong count is reported once and loading carries on with the four frames really present.
  ASSERT_EQ(m_asserts.size(), 1u);
  EXPECT_EQ(bad->getFrameList().size(), 4u);
  EXPECT_EQ(bad->getAnimFramesCount(), 4u);
  // The last frame is reachable and drawn from the list.
  bad->setAnimTime(0.99f);
  // 0.99 times 4 frames is 3.96, which is cut down to frame 3, the last one.
  EXPECT_EQ(bad->getFrame(), 3u);
  const auto& q = bad->getQuad();
  EXPECT_FLOAT_EQ(q.tu0, 48.0f);  // no texture: pixels over a size of 1
}

// A frame list read by a control is given back, not deleted: another holder
// of the same document keeps reading it, and two controls share it.
TEST_F(ControlTest, AnimXmlAnotherHolderTookStaysReadable) {
  startResources({{"two.xml",
                   "<a frame_size=\"16,16\" count=\"2\"><f rect=\"0,0,16,16\"/>"
                   "<f rect=\"16,0,32,16\"/></a>"}});
  // Taken before the controls load, so this holder shares the document with both of them.
  Engine::cXML* held = m_resources->getXML("two.xml");
  cControl* first = load("<c AnimXML=\"two.xml\"/>");
  // The capital letter is deliberate: the name must lead to the same file whatever its case.
  cControl* second = load("<c AnimXML=\"Two.xml\"/>");
  EXPECT_EQ(first->getFrameList().size(), 2u);
  EXPECT_EQ(second->getFrameList().size(), 2u);
  // The manager must still know the document under its name and as the same object. Had a control
  // deleted it, the child count below would read freed memory.
  EXPECT_EQ(m_resources->findResource("two.xml"), static_cast<Engine::iResource*>(held));
  EXPECT_EQ(held->getChildCount(), 2);
}

TEST_F(ControlTest, QuadCornersCoordinatesAndColour) {
  cControl* c = load("<c Visible=\"1\" position=\"100,100\" size=\"64,32\" alpha=\"0.5\"/>");
  const Engine::SpriteQuad& q = c->getQuad();
  // The position is the centre, so the left edge is 100 - 32 = 68 and the top is 100 - 16 = 84.
  // Corners run top left, top right, bottom left, bottom right.
  expectCorner(q.corners[0], 68, 84);
  expectCorner(q.corners[1], 132, 84);
  expectCorner(q.corners[2], 68, 116);
  expectCorner(q.corners[3], 132, 116);
  EXPECT_FLOAT_EQ(q.tu0, 0.0f);
  EXPECT_FLOAT_EQ(q.tv1, 1.0f);
  // Alpha 0.5 is 127.5 of 255 and is rounded up to 0x80 in the top byte.
  EXPECT_EQ(q.corners[0].color, 0x80FFFFFFu);
  // getQuad() rebuilds on demand and clears the dirty mark.
  EXPECT_FALSE(c->isGeometryDirty());

  c->setInverseX(true);
  EXPECT_TRUE(c->isGeometryDirty());
  // Mirroring swaps the texture coordinates.
  EXPECT_FLOAT_EQ(c->getQuad().tu0, 1.0f);
  EXPECT_FLOAT_EQ(c->getQuad().tu1, 0.0f);
  c->setInverseX(true);  // equal value: nothing to rebuild
  EXPECT_FALSE(c->isGeometryDirty());

  cControl* r = load("<c size=\"64,32\" angle=\"90\"/>");
  // The control is centred on 0,0, so its first corner starts at -32,-16. With y pointing down, 90
  // degrees turn it counterclockwise on the screen to -16,32.
  expectCorner(r->getQuad().corners[0], -16, 32);

  cControl* grid =
      load("<c size=\"64,32\" frames_count=\"8\" anim_columns=\"4\" anim_rows=\"2\"/>");
  // Frame 5 in a grid of 4 columns is column 1 of row 1, counted from 0. That gives u from 1/4 to
  // 2/4 and v from 1/2 to 1.
  grid->setFrame(5);
  EXPECT_FLOAT_EQ(grid->getQuad().tu0, 0.25f);
  EXPECT_FLOAT_EQ(grid->getQuad().tu1, 0.5f);
  EXPECT_FLOAT_EQ(grid->getQuad().tv0, 0.5f);
  EXPECT_FLOAT_EQ(grid->getQuad().tv1, 1.0f);

  cControl* tiled = load("<c size=\"64,32\" tile=\"16,16\"/>");
  // Tiling repeats the texture by size over tile: 64 / 16 = 4 across and 32 / 16 = 2 down.
  EXPECT_FLOAT_EQ(tiled->getQuad().tu1, 4.0f);
  EXPECT_FLOAT_EQ(tiled->getQuad().tv1, 2.0f);
}

TEST_F(ControlTest, AnimationTimeFramesAndCrossFade) {
  struct Row {
    const char* xml;
    float time, wrapped;
    unsigned frame;
  };
  // Looping keeps the fraction, so 2.5 becomes 0.5 and -0.25 becomes 0.75. Without looping the
  // time stops at 1.0, where 1.0 times 4 would be frame 4, yet the last frame, 3, must stay.
  const Row rows[] = {
      {"<c frames_count=\"4\" anim_columns=\"4\"/>", 0.99f, 0.99f, 3},
      {"<c frames_count=\"4\" anim_columns=\"4\"/>", 0.25f, 0.25f, 1},
      {"<c frames_count=\"4\" anim_columns=\"4\"/>", 2.5f, 0.5f, 2},
      {"<c frames_count=\"4\" anim_columns=\"4\" anim_loop=\"0\"/>", 2.5f, 1.0f, 3},
      {"<c frames_count=\"4\" anim_columns=\"4\"/>", -0.25f, 0.75f, 3},
  };
  for (const Row& row : rows) {
    cControl* c = load(row.xml);
    c->setAnimTime(row.time);
    // The quad is built first, so the checks see the time and frame as the rebuild leaves them.
    c->getQuad();
    EXPECT_NEAR(c->getAnimTime(), row.wrapped, 1e-5f) << row.xml << " " << row.time;
    EXPECT_EQ(c->getFrame(), row.frame) << row.xml << " " << row.time;
  }
  cControl* c = load("<c frames_count=\"4\" anim_columns=\"4\"/>");
  c->setFrame(2);
  // Setting a frame also sets the time: 2 of 4 frames is 0.5.
  EXPECT_FLOAT_EQ(c->getAnimTime(), 0.5f);

  cControl* fade =
      load("<c Visible=\"1\" frames_count=\"4\" anim_columns=\"4\" DoubleAnimRender=\"1\"/>");
  // 0.3 times 4 is 1.2, so the first quad shows frame 1 at u 0.25 and the second shows frame 2 at
  // u 0.5. The first stays opaque while the second is blended over it; 0.4 of 255 is 102.
  fade->setAnimTime(0.3f);
  EXPECT_FLOAT_EQ(fade->getQuad().tu0, 0.25f);
  EXPECT_EQ(fade->getQuad().corners[0].color >> 24, 255u);
  EXPECT_FLOAT_EQ(fade->getQuad2().tu0, 0.5f);
  EXPECT_EQ(fade->getQuad2().corners[0].color >> 24, 102u);  // weight 0.4
  fade->setAnimTime(0.95f);
  fade->getQuad();                              // rebuilds both quads
  // 0.95 times 4 is 3.8, so the current frame is 3 and the next would be 4, past the end.
  EXPECT_FLOAT_EQ(fade->getQuad2().tu0, 0.0f);  // wraps to frame 0
}

TEST_F(ControlTest, SubtreeMovesHitTestsAndControllers) {
  cControl* parent = make();
  cControl* child = make(parent);
  cControl* grandchild = make(child);
  child->setPosition(cVector2(5, 5));
  // Set after the child has moved. Set before, it would have been carried along by 5,5 as well.
  grandchild->setPosition(cVector2(7, 1));
  parent->setPosition(cVector2(10, 0));
  // Positions are absolute, and a move passes its difference down the subtree: the parent went 10
  // to the right, so 5 becomes 15 and 7 becomes 17.
  EXPECT_FLOAT_EQ(child->getPosition().x, 15.0f);
  EXPECT_FLOAT_EQ(grandchild->getPosition().x, 17.0f);
  EXPECT_FLOAT_EQ(grandchild->getPosition().y, 1.0f);
  parent->setDeep(5);
  EXPECT_FLOAT_EQ(grandchild->getDeep(), 5.0f);

  cControl* box = load("<c size=\"100,50\" angle=\"90\"/>");
  // After the quarter turn the box reaches 25 to each side and 50 up and down, so 0,40 is inside
  // and 40,0 is not.
  EXPECT_TRUE(box->containsPoint(cVector2(0, 40)));
  EXPECT_FALSE(box->containsPoint(cVector2(40, 0)));
  box->setAngle(0.0f);
  EXPECT_TRUE(box->containsPoint(cVector2(50, 25)));  // the edge is inside

  int once = 0, always = 0;
  // A controller that returns true is done and gets removed, so this one runs once in two rounds.
  // The next returns false and stays.
  box->addController([&](cControl*) { return ++once > 0; });
  box->addController([&](cControl*) { return ++always < 0; });
  // A null controller must do no harm when the list is run.
  box->addController(nullptr);
  box->runControllers();
  box->runControllers();
  EXPECT_EQ(once, 1);
  EXPECT_EQ(always, 2);
}

TEST_F(ControlTest, DeletingAControlHidesItsSubtreeWhileItIsWhole) {
  // A control that notes each onHide and whether it was still drawn then.
  struct Watched : cControl {
    // The log is only borrowed and has to outlive the control, which writes to it while it is
    // being deleted.
    Watched(cControl* parent, std::vector<std::string>* log, std::string name)
        : cControl(parent), m_log(log), m_name(std::move(name)) {}
    void onHide() override {
      // The draw set is asked before the base handler runs, so the note tells the state on entry.
      m_log->push_back(m_name + (Engine::isInDrawSet(this) ? " drawn" : " not drawn"));
      cControl::onHide();
    }
    std::vector<std::string>* m_log;
    std::string m_name;
  };
  std::vector<std::string> log;
  auto* parent = new cControl(nullptr);  // freed below, not by the fixture
  auto* child = new Watched(parent, &log, "child");
  auto* grandchild = new Watched(child, &log, "grandchild");
  parent->show();
  child->show();
  grandchild->show();
  ASSERT_TRUE(Engine::isInDrawSet(grandchild));
  // Showing the controls must not have called onHide, or the first entries checked below would be
  // wrong.
  ASSERT_TRUE(log.empty());

  Engine::cScavenger::discard(parent);
  // The log is read only after this call, when the subtree is gone. The strings stay valid because
  // they belong to the test.
  Engine::cScavenger::freeDiscarded();
  // Each heard it while it was still drawn, the deepest first (repeats of the
  // views' flag propagation may follow).
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "grandchild drawn");
  EXPECT_EQ(log[1], "child drawn");
  EXPECT_TRUE(m_asserts.empty());
}

TEST_F(ControlTest, MaskOverlapIsPixelAccurate) {
  cControl* a = load("<c position=\"0,0\" size=\"4,4\"/>");
  cControl* b = load("<c position=\"3,0\" size=\"4,4\"/>");
  cControl* far = load("<c position=\"30,0\" size=\"4,4\"/>");
  // The one-unit overlap column is a's third column and b's first.
  cControl::Mask none(4, std::vector<bool>(4, false));
  cControl::Mask third = none, first = none;
  // The outer index of a mask is the column and the inner one the row, so this fills a whole
  // column.
  third[2] = std::vector<bool>(4, true);
  first[0] = std::vector<bool>(4, true);
  EXPECT_TRUE(cControl::overlapsWithMasks(*a, *b, &third, &first));
  // The first column of a lies outside the overlap, so nothing solid meets although the boxes do.
  EXPECT_FALSE(cControl::overlapsWithMasks(*a, *b, &first, &first));
  // These are the masks that matched above, but the boxes are apart.
  EXPECT_FALSE(cControl::overlapsWithMasks(*a, *far, &third, &first));
  // Without masks the answer is true even for controls 30 units apart, so here it says nothing
  // about overlap.
  EXPECT_TRUE(cControl::overlapsWithMasks(*a, *far, nullptr, nullptr));
}

TEST_F(ControlTest, PictureOfAnAtlasSubTextureKeepsItsPlace) {
  // The first file names the atlas and its map, and the map gives the place of the icon. The icon
  // does not exist as a file of its own.
  startResources({{"atlases.xml",
                   "<atlases><atlas><Path>ui/sheet.png</Path><Map>ui/sheet.xml</Map></atlas>"
                   "</atlases>"},
                  {"ui/sheet.xml",
                   "<map><sub><Name>ui/icon.png</Name><Pos>128 0</Pos><Size>64 64</Size></sub>"
                   "</map>"}});
  cControl* c = load("<c Picture=\"ui/icon.png\"/>");
  ASSERT_NE(c->getTexture(), nullptr);
  // Index 0 is the first atlas in the list; -1, checked below, stands for no atlas.
  EXPECT_EQ(c->getSubTexture().atlasIndex, 0);
  EXPECT_FLOAT_EQ(c->getSubTexture().pos.x, 128.0f);
  EXPECT_FLOAT_EQ(c->getSubTexture().size.y, 64.0f);
  // A later node without a picture drops the texture and the record.
  c->load(node("<c/>").get());
  EXPECT_EQ(c->getTexture(), nullptr);
  EXPECT_EQ(c->getSubTexture().atlasIndex, -1);
}

}  // namespace
