// The registry: names, kinds, sharing, dropping and destruction.
#include <gtest/gtest.h>

#include "Engine/cError.h"
#include "Engine/cXML.h"
#include "ResourceFixture.h"
#include "config/cConstants.h"

using namespace restest;
using Engine::iResource;

// Checks how the manager maps names to shared resources and how an entry ends. The tests take
// resources through the typed getters, then compare pointers, reference counts and registered
// names. The getters lower-case a name before they look, while findResource() takes it exactly as
// written, so it shows under which spelling something is registered. The later tests end entries
// in several ways: a drop by name, a file moved over the name, the end of the manager, and a
// configuration reader that is done with its document.
class ResourceManagerTest : public ResourceFixture {};

TEST_F(ResourceManagerTest, NamesAreLowerCasedAndSharedButBackslashesStayDistinct) {
  start();
  iResource* a = asResource(res().getTexture("UI/Button2.PNG"));
  iResource* b = asResource(res().getTexture("ui/button2.png"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(refCount(a), 2);
  EXPECT_EQ(res().getResourceName(a), "ui/button2.png");

  // Only letter case is folded. The backslash stays, so this spelling gets an entry and a resource
  // of its own.
  iResource* back = asResource(res().getTexture("ui\\button2.png"));
  EXPECT_NE(back, a);
  EXPECT_EQ(res().getResourceName(back), "ui\\button2.png");
  EXPECT_EQ(res().findResource("UI/Button2.PNG"), nullptr);  // exact lookup
  EXPECT_EQ(res().findResource("ui/button2.png"), a);
}

TEST_F(ResourceManagerTest, AnotherKindUnderAKnownNameThrowsAndChangesNothing) {
  start();
  iResource* texture = asResource(res().getTexture("a.png"));
  // Caught by hand because EXPECT_THROW would check the type of the exception but not its text.
  // FAIL() covers the case that nothing is thrown.
  try {
    res().getFont("A.PNG");
    FAIL() << "no exception";
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "Wrong resource type.");
  }
  // The refused getFont() must not leave a reference behind: the count is still the 1 from
  // getTexture().
  EXPECT_EQ(refCount(texture), 1);
  EXPECT_EQ(res().findResource("a.png"), texture);

  // A resource the manager never made.
  struct Stray : Engine::cResource {
    Stray() : cResource("stray") {}
    // A valid kind, so the refusal below comes from the missing registration and not from the
    // type.
    int getType() override { return Engine::kResourceFont; }
  } stray;
  try {
    res().getResourceName(&stray);
    FAIL() << "no exception";
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "Unknown resource.");
  }
}

// A web address is registered lower-cased, but the texture keeps the address
// as written: the path part of an address is case-sensitive on most servers.
TEST_F(ResourceManagerTest, WebAddressesBecomeWebTexturesThatKeepTheirOriginalCase) {
  // Copied before start(), so that the substitution for web.png is on disk when the manager is
  // made.
  copyFixtureData();
  start();
  const std::string address = "HTTPS://Example.COM/Path/Pic.PNG?Id=AbC";
  iResource* web = asResource(res().getTexture(address));
  EXPECT_TRUE(isWebTexture(web));
  EXPECT_EQ(web->getType(), Engine::kResourceTexture);
  EXPECT_EQ(web->getName(), address);
  EXPECT_EQ(res().getResourceName(web), "https://example.com/path/pic.png?id=abc");
  // Path and query are folded for the lookup too, so an address that differs only in case finds
  // the first texture, which keeps the spelling it was made with.
  EXPECT_EQ(asResource(res().getTexture("https://example.com/PATH/pic.png?id=abc")), web);

  // Beginning with "http" is not enough to be a web address; this is an ordinary file name.
  EXPECT_FALSE(isWebTexture(asResource(res().getTexture("http.png"))));

  // A substitution that names a web address hands over the address as written.
  iResource* substituted = asResource(res().getTexture("web.png"));
  EXPECT_TRUE(isWebTexture(substituted));
  EXPECT_EQ(substituted->getName(), "HTTP://Example.COM/Pic.PNG");
  EXPECT_EQ(res().getResourceName(substituted), "http://example.com/pic.png");
}

TEST_F(ResourceManagerTest, MissingFilesGiveEmptyResourcesOfTheirKind) {
  start();
  Engine::cXML* doc = res().getXML("missing/Doc.XML");
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->getChildCount(), 0);
  // The empty document is registered like one that was found, so the other spelling shares it
  // instead of making a second.
  EXPECT_EQ(res().getXML("missing/doc.xml"), doc);

  // The getters return unrelated handle types. The from... helpers bring them all to iResource*,
  // so one loop can check them.
  const struct {
    iResource* resource;
    int kind;
  } made[] = {
      {asResource(res().getTexture("no.png")), Engine::kResourceTexture},
      {Engine::resourceFactory::fromFont(res().getFont("no.fnt")), Engine::kResourceFont},
      {Engine::resourceFactory::fromShader(res().getShader("no.vsh")), Engine::kResourceShader},
      {Engine::resourceFactory::fromSound(res().getSound("no.ogg")), Engine::kResourceSound},
      {Engine::resourceFactory::fromMesh(res().getMesh("no.mesh")), Engine::kResourceMesh},
      {Engine::resourceFactory::fromAnimation(res().getAnimation("no.anim")),
       Engine::kResourceAnimation},
  };
  for (const auto& row : made) {
    ASSERT_NE(row.resource, nullptr);
    EXPECT_EQ(row.resource->getType(), row.kind);
  }
  EXPECT_TRUE(logged("(WW) "));
}

TEST_F(ResourceManagerTest, ExtensionsChooseTheKind) {
  // Kind 8 stands for an extension that is not known. The table is exact: "PNG" gives 8 although
  // "png" gives 0, and "jpeg" is unknown although "jpg" is not.
  const struct {
    const char* extension;
    int kind;
  } rows[] = {{"dds", 0},  {"jng", 0},  {"png", 0}, {"jpg", 0}, {"tga", 0}, {"bmp", 0},
              {"pvr", 0},  {"xml", 1},  {"fnt", 2}, {"vsh", 3}, {"ogg", 4}, {"wav", 4},
              {"mesh", 5}, {"anim", 6}, {"", 8},    {"txt", 8}, {"PNG", 8}, {"jpeg", 8}};
  for (const auto& row : rows)
    EXPECT_EQ(Engine::getKindForExtension(row.extension), row.kind) << row.extension;

  start();
  // A name of kind 8, with or without an extension, registers nothing at all.
  res().getByExtension("notes/readme.txt");
  res().getByExtension("noext");
  std::set<std::string> names;
  res().getResourceNames(names);
  EXPECT_TRUE(names.empty());

  // The kind table does not know "OGG", so this loads a sound only because the name is lower-cased
  // before its extension is looked up.
  res().getByExtension("Sfx/Shot.OGG");
  iResource* sound = res().findResource("sfx/shot.ogg");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->getType(), Engine::kResourceSound);
  EXPECT_EQ(refCount(sound), 1);  // the reference is kept
}

TEST_F(ResourceManagerTest, DroppedNamesGetANewResourceAndTheOldOneLeavesItAlone) {
  start();
  iResource* first = asResource(res().getTexture("d.png"));
  res().dropResource("D.PNG");
  EXPECT_EQ(res().findResource("d.png"), nullptr);
  iResource* second = asResource(res().getTexture("d.png"));
  // The drop removed the name but not the object. The first texture is still allocated, so the two
  // pointers cannot be equal by chance.
  EXPECT_NE(first, second);

  // The old texture had the same name as the new one, so its destruction must not remove the entry
  // by name alone.
  delete first;  // its holder is done with it
  EXPECT_EQ(res().findResource("d.png"), second);
  EXPECT_EQ(res().getResourceName(second), "d.png");
  res().unregisterResource(first);  // unknown now: ignored
}

TEST_F(ResourceManagerTest, MovingAUserFileDropsTheTargetName) {
  start();
  // The temporary pointer destroys the file object at the end of this statement, so the file is no
  // longer held open when it is moved.
  std::unique_ptr<Engine::iFile>(m_files->openWrite("save/new.xml"))->write("<a/>", 4);
  Engine::cXML* old = res().getXML("save/slot.xml");
  m_files->moveFile("save/new.xml", "save/slot.xml");
  EXPECT_EQ(res().findResource("save/slot.xml"), nullptr);
  // The move only took the name away from the old document. Its holder still owns it and deletes
  // it here.
  delete old;
}

TEST_F(ResourceManagerTest, DestroyingTheManagerDeletesWhatIsHeldAndClearsTheHooks) {
  start();
  // Taken twice and never given back: the manager deletes what is registered at its end, whatever
  // the count says.
  res().getTexture("held.png");
  res().getTexture("held.png");
  res().getXML("doc.xml");
  res().getSound("s.wav");
  m_resources.reset();  // the leak check sees anything left behind
  EXPECT_EQ(Engine::iResourceManager::getInstance(), nullptr);
  // The hooks outlive the manager, so they have to be null once it is gone; a pointer left in them
  // would lead to a manager that no longer exists.
  EXPECT_EQ(Engine::resourceManagerHooks().unregisterResource, nullptr);
  EXPECT_EQ(Engine::resourceManagerHooks().getXML, nullptr);

  m_resources = std::make_unique<Engine::cResourceManager>();  // a second life
  try {
    // A manager can follow one that was destroyed, but a second one beside a living one throws
    // from its constructor.
    Engine::cResourceManager again;
    FAIL() << "no exception";
  } catch (const Engine::cError& error) {
    EXPECT_STREQ(error.what(), "Object already exist.");
  }
}

// The configuration services read their documents through the manager and
// delete them when done, so nothing of them stays registered.
TEST_F(ResourceManagerTest, ConstantsReadThroughTheManagerLeaveNothingRegistered) {
  writeFile(data() / "sys" / "constants.xml",
            "<c><game app_directory=\"Game\"/><Time MinFps=\"20\"/></c>");
  start();
  Engine::cConstants constants("sys/constants.xml");
  // Starts at 0, so the 20 checked below has to come from the document.
  unsigned minFps = 0;
  constants.getUInt("Time", "MinFps", &minFps, 0);
  EXPECT_EQ(minFps, 20u);
  EXPECT_EQ(res().findResource("sys/constants.xml"), nullptr);
}

// A document someone else holds is only given back by the readers: deleting
// it would leave the other holder reading freed memory.
TEST_F(ResourceManagerTest, ConfigurationReadersLeaveADocumentAnotherHolderTookReadable) {
  writeFile(data() / "sys" / "constants.xml",
            "<c><game app_directory=\"Game\"/><Time MinFps=\"20\"/></c>");
  start();
  // Taken before the constants are read, so the reader gets this same document and is not its only
  // holder.
  Engine::cXML* held = res().getXML("sys/constants.xml");
  Engine::cConstants constants("sys/constants.xml");
  unsigned minFps = 0;
  constants.getUInt("Time", "MinFps", &minFps, 0);
  EXPECT_EQ(minFps, 20u);
  EXPECT_EQ(res().findResource("sys/constants.xml"), static_cast<Engine::iResource*>(held));
  // Both children, game and Time, can still be counted, so the document was neither deleted nor
  // emptied.
  EXPECT_EQ(held->getChildCount(), 2);
}
