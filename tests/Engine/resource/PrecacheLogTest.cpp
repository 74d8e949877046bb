// Group operations: precaching, purging, deleteIfUnused, the resource log,
// the loaded-textures report and reloading.
#include <gtest/gtest.h>

#include <regex>

#include "Engine/cXML.h"
#include "ResourceFixture.h"

using namespace restest;
using Engine::iResource;

// Runs the manager's group operations and watches their effect through findResource(), reference
// counts and the captured debug and assertion lines. Resources are registered by taking them with
// a getter, which counts a reference, or by precaching an XML list, which leaves the count at 0.
// Textures are deleted once nothing holds them, while XML documents never count down and so behave
// differently in several tests. The resource log is compared byte for byte, the texture report by
// pattern where sizes may vary.
class PrecacheLogTest : public ResourceFixture {};

TEST_F(PrecacheLogTest, PrecacheLoadsTheRangeAndLeavesResourcesUnused) {
  start();
  const char list[] =
      "<list>"
      "<a Path=\"First.png\" Type=\"0\"/>"
      "<b Path=\"Second.PNG\" Type=\"0\"/>"
      "<c Path=\"third.xml\" Type=\"1\"/>"
      "<d Path=\"fourth.ogg\" Type=\"9\"/>"
      "</list>";
  // sizeof counts the terminating zero of the array, which is not part of the XML text.
  Engine::cXML node(list, sizeof list - 1);
  // Children are counted from 0, so a start of 1 skips First.png.
  res().precache(&node, 1, 1000);  // an end past the children is fine

  EXPECT_EQ(res().findResource("first.png"), nullptr);
  iResource* second = res().findResource("second.png");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->isUsed());
  ASSERT_NE(res().findResource("third.xml"), nullptr);
  EXPECT_EQ(res().findResource("fourth.ogg"), nullptr);  // kind 9 loads nothing

  // Taken again it is used once; an unused one is deleted by the purge, the
  // document never (its count does not go down).
  res().precache(&node, 0, 1);
  EXPECT_EQ(asResource(res().getTexture("first.png")), res().findResource("first.png"));
  EXPECT_EQ(refCount(res().findResource("first.png")), 1);
  res().deleteUnused();
  EXPECT_EQ(res().findResource("second.png"), nullptr);
  EXPECT_NE(res().findResource("first.png"), nullptr);
  EXPECT_NE(res().findResource("third.xml"), nullptr);
  // deleteUnused() has removed second.png, so it is loaded again to give purgeUnused() something
  // to delete.
  res().precache(&node, 1, 2);
  res().purgeUnused();
  EXPECT_EQ(res().findResource("second.png"), nullptr);
  // Neither purge writes the line that deleteIfUnused() writes when it deletes.
  EXPECT_FALSE(logged("RES_MGR"));
}

TEST_F(PrecacheLogTest, DeleteIfUnusedGivesBackOneReference) {
  start();
  iResource* texture = asResource(res().getTexture("held.png"));
  // The second take brings the count to 2. The first deleteIfUnused() lowers it to 1 and deletes
  // nothing, the next one reaches 0 and deletes.
  res().getTexture("held.png");
  res().deleteIfUnused("HELD.png");
  EXPECT_EQ(res().findResource("held.png"), texture);
  EXPECT_EQ(refCount(texture), 1);
  EXPECT_FALSE(logged("RES_MGR"));
  res().deleteIfUnused("held.png");
  EXPECT_EQ(res().findResource("held.png"), nullptr);
  EXPECT_TRUE(logged("RES_MGR: deleting not used resource "));

  // A document goes at the first call, however many hold it.
  res().getXML("doc.xml");
  res().getXML("doc.xml");
  res().deleteIfUnused("doc.xml");
  EXPECT_EQ(res().findResource("doc.xml"), nullptr);
  res().deleteIfUnused("never.png");
  EXPECT_TRUE(m_asserts.empty());
}

TEST_F(PrecacheLogTest, GivingBackMoreThanWasTakenIsReportedNotACrash) {
  start();
  const char list[] = "<l><a Path=\"p.png\" Type=\"0\"/></l>";
  Engine::cXML node(list, sizeof list - 1);
  res().precache(&node, 0, 1);  // registered, count 0
  // The count is already 0, so there is no reference to give back: one assertion is reported and
  // the resource is deleted all the same.
  res().deleteIfUnused("p.png");
  EXPECT_EQ(m_asserts.size(), 1u);
  EXPECT_EQ(res().findResource("p.png"), nullptr);
}

// Gives each character as its low byte followed by a zero byte, which is UTF-16 little-endian
// without a byte order mark. This is right for ASCII only, where the high byte is zero.
std::string utf16(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

TEST_F(PrecacheLogTest, ResourceLogHasExactBytes) {
  start();
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ResourceLog>\n";
  // A log that cannot be opened gives an empty string, so the comparison fails instead of a null
  // pointer being used.
  auto readBack = [&](const std::string& name) {
    std::unique_ptr<Engine::iFile> file(m_files->openRead(name));
    std::string bytes(file ? file->getSize() : 0, '\0');
    if (file) bytes.resize(file->read(bytes.data(), std::uint32_t(bytes.size())));
    return bytes;
  };
  res().writeResourceLog("logs/empty.xml");
  EXPECT_EQ(readBack("logs/empty.xml"), utf16(head + "</ResourceLog>"));

  // The document is taken first but logged second: entries are ordered by name, and the names are
  // the lower-cased ones.
  res().getXML("B.xml");
  res().getTexture("a.png");
  res().writeResourceLog("logs/res.xml");
  EXPECT_EQ(readBack("logs/res.xml"),
            utf16(head + "<Tag Path=\"a.png\" Type=\"0\" />\n<Tag Path=\"b.xml\" Type=\"1\" />\n" +
                  "</ResourceLog>"));

  EXPECT_ANY_THROW(res().writeResourceLog("../outside.xml"));
}

TEST_F(PrecacheLogTest, LoadedTexturesReportListsTexturesOnly) {
  start();
  res().getTexture("a.png");
  res().getXML("b.xml");
  // Drops the lines written while loading, so that the count of three below covers the report
  // alone.
  m_debug.clear();
  Engine::dumpLoadedTextures();
  ASSERT_EQ(m_debug.size(), 3u);
  EXPECT_EQ(m_debug[0], "(II) -----------------Loaded textures: ----------------");
  EXPECT_TRUE(
      std::regex_match(m_debug[1], std::regex(R"(\(II\) a\.png \[\d+x\d+\] \d+kb using=1)")))
      << m_debug[1];
  EXPECT_TRUE(std::regex_match(m_debug[2], std::regex(R"(\(II\) --------- \d+Kb ---- \d+ Mb -+)")))
      << m_debug[2];
}

namespace {
// countReload() has no test object to write to, so the count is global and the test has to set it
// to 0 before using it.
int g_reloads = 0;
void countReload() { ++g_reloads; }
}  // namespace

TEST_F(PrecacheLogTest, ReloadAllHandsOverToTheCallbackOnlyWithGraphicResources) {
  start();
  g_reloads = 0;
  res().setReloadCallback(&countReload);
  res().getXML("only.xml");
  res().getSound("only.ogg");
  // A document and a sound are registered, but neither is a graphic resource, so the callback is
  // not called.
  res().reloadAll();
  EXPECT_EQ(g_reloads, 0);
  res().getTexture("t.png");
  // Unloading leaves the texture in the graphic set, so the reloadAll() after it still calls the
  // callback.
  res().unloadAll();
  res().reloadAll();
  EXPECT_EQ(g_reloads, 1);
  res().setReloadCallback(nullptr);
  res().reloadAll();  // reloads the set itself
  res().reloadTextures();
  res().purgeSoundResources();  // sounds are never in the graphic set
  EXPECT_NE(res().findResource("only.ogg"), nullptr);
  EXPECT_EQ(g_reloads, 1);
}
