/*
 * Tests a composite that builds its children from XML and passes clicks on them, by child name, to
 * an attached command handler. The recording handler writes into a record held by the test, so
 * commands, updates and deletions can still be read once the handler itself is gone. Input is
 * driven frame by frame, because a click takes one update with the button down and another after
 * its release. The ownership tests follow a handler as it is replaced, moved between composites
 * and deleted along with its owner.
 */
#include <gtest/gtest.h>

#include "Gui/union/cCommandHandler.h"
#include "Gui/widgets/guiManager.h"
#include "UnionTestSupport.h"

namespace uniontest {
namespace {

struct HandlerRecord {
  std::vector<std::string> commands;
  int updates = 0;
  int deleted = 0;
};

class RecordingHandler : public cCommandHandler {
 public:
  explicit RecordingHandler(HandlerRecord* record) : m_record(record) {}
  ~RecordingHandler() override { ++m_record->deleted; }
  void update(float) override { ++m_record->updates; }
  void execute(const std::string& command) override { m_record->commands.push_back(command); }

  // Not owned, and written to even from the destructor, so the record has to live longer than the
  // handler.
  HandlerRecord* m_record;
};

class ConfigurableUnionTest : public UnionTest {
 protected:
  // Press and release at the point: two frames; the result of the second.
  std::int32_t click(guiObject& u, float x, float y) {
    m_input->press(x, y);
    frame([&] { return u.update(0.016f); });
    m_input->release();
    return frame([&] { return u.update(0.016f); });
  }
};

TEST_F(ConfigurableUnionTest, ClickCallsHandlerWithChildNameAndReportsOwnId) {
  auto xml = loadFixture("clicks.xml");
  HandlerRecord record;
  cConfigurableGuiUnion u(7, new RecordingHandler(&record), new ProbeFactory());
  u.load(xml.get());
  ASSERT_EQ(u.getChildNames().size(), 2u);

  // The 7 is the union's own id: the caller learns which union was clicked, while the child is
  // named only to the handler.
  EXPECT_EQ(click(u, 20.0f, 15.0f), 7);
  EXPECT_EQ(record.commands, std::vector<std::string>{"btn_buy"});
  EXPECT_EQ(record.updates, 2);

  // A frame without a click: 0, but the handler is still updated.
  EXPECT_EQ(frame([&] { return u.update(0.016f); }), 0);
  EXPECT_EQ(record.commands.size(), 1u);
  EXPECT_EQ(record.updates, 3);

  EXPECT_EQ(click(u, 110.0f, 15.0f), 7);
  EXPECT_EQ(record.commands.back(), "btn_info");

  // Hidden: no click reaches the handler, which is still updated every frame.
  u.show(false);
  // Five at this point: two frames for each of the two clicks, plus the idle frame.
  const int updates = record.updates;
  EXPECT_EQ(click(u, 20.0f, 15.0f), 0);
  EXPECT_EQ(record.commands.size(), 2u);
  EXPECT_EQ(record.updates, updates + 2);
}

TEST_F(ConfigurableUnionTest, NestedInAUnionTheClickStillReachesTheHandler) {
  // The outer union builds the inner composite by type name with the default
  // factory; the handler is attached afterwards as screens do.
  auto xml = parseXml(
      "<u hotspot='0,0' size='300,300'>"
      "<configurable_union tag='item' hotspot='0,0' size='100,100' position='50,50'>"
      "<union tag='box' hotspot='0,0' size='10,10'/></configurable_union></u>");
  guiUnion outer(1);
  outer.load(xml.get());
  auto* item = dynamic_cast<cConfigurableGuiUnion*>(outer.getChild("item"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getChildId("box"), 1);
  HandlerRecord record;
  auto* handler = new RecordingHandler(&record);
  handler->setOwner(item, false);  // attached from the handler's side
  EXPECT_EQ(item->getCommandHandler(), handler);
  EXPECT_EQ(handler->getOwner(), item);
  // One frame of the outer union has to reach the handler through the inner composite.
  frame([&] { return outer.update(0.016f); });
  EXPECT_EQ(record.updates, 1);
}

TEST_F(ConfigurableUnionTest, HandlerOwnershipAndReplacement) {
  HandlerRecord first, second;
  int factoriesDeleted = 0;
  auto* u = new cConfigurableGuiUnion(3, nullptr, new ProbeFactory(&factoriesDeleted));
  auto* h1 = new RecordingHandler(&first);
  u->setCommandHandler(h1);
  EXPECT_EQ(h1->getOwner(), u);
  u->setCommandHandler(h1);  // the same one again: nothing deleted
  EXPECT_EQ(first.deleted, 0);
  // Replacing a handler deletes the old one at once, and so does setting null below.
  u->setCommandHandler(new RecordingHandler(&second));
  EXPECT_EQ(first.deleted, 1);
  u->setCommandHandler(nullptr);
  EXPECT_EQ(second.deleted, 1);
  EXPECT_EQ(u->getCommandHandler(), nullptr);

  HandlerRecord third;
  u->setCommandHandler(new RecordingHandler(&third));
  // The handler still attached and the factory passed to the constructor both go with the
  // composite.
  delete u;
  EXPECT_EQ(third.deleted, 1);
  EXPECT_EQ(factoriesDeleted, 1);
}

TEST_F(ConfigurableUnionTest, MovingAHandlerToAnotherCompositeLeavesOneOwner) {
  HandlerRecord record;
  auto* a = new cConfigurableGuiUnion(1, nullptr, nullptr);
  auto* b = new cConfigurableGuiUnion(2, nullptr, nullptr);
  auto* handler = new RecordingHandler(&record);
  a->setCommandHandler(handler);
  // A move: b taking the handler must also clear a's pointer, or both composites would delete it.
  b->setCommandHandler(handler);
  EXPECT_EQ(a->getCommandHandler(), nullptr);
  EXPECT_EQ(b->getCommandHandler(), handler);
  EXPECT_EQ(handler->getOwner(), b);
  handler->setOwner(a, false);
  EXPECT_EQ(a->getCommandHandler(), handler);
  EXPECT_EQ(b->getCommandHandler(), nullptr);
  // Here a owns the handler again and b holds none, so the two deletions together bring the count
  // to exactly 1.
  delete a;
  delete b;
  EXPECT_EQ(record.deleted, 1);
}

TEST_F(ConfigurableUnionTest, DerivedFactoryBuildsItsTypeOnlyWhenTheBaseGivesNone) {
  auto xml = parseXml("<u><probe_a/><union/><zzz/></u>");
  cConfigurableGuiUnion withProbes(1, nullptr, new ProbeFactory());
  withProbes.load(xml.get());
  // The probe factory supplies probe_a, the base supplies union, and neither knows zzz: three
  // elements give two children.
  EXPECT_NE(dynamic_cast<ProbeWidget*>(withProbes.getChild("probe_a")), nullptr);
  EXPECT_NE(dynamic_cast<guiUnion*>(withProbes.getChild("union")), nullptr);
  EXPECT_EQ(withProbes.getChildNames().size(), 2u);

  cConfigurableGuiUnion plain(1, nullptr, nullptr);
  plain.load(xml.get());
  EXPECT_EQ(plain.getChildNames().size(), 1u);
  // The skipped probe_a uses up no id, so the second element still gets id 1.
  EXPECT_EQ(plain.getChildId("union"), 1);
}

}  // namespace
}  // namespace uniontest
