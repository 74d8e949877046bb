// The handle holders keep borrowed resources in: counts, who deletes, and
// documents shared between readers.
#include <gtest/gtest.h>

#include "Engine/cResourceHandle.h"
#include "Engine/cTexture.h"
#include "Engine/cXML.h"
#include "ResourceFixture.h"

using namespace restest;
using Engine::cResourceHandle;
using Engine::cTexture;
using Engine::ResourceRelease;

class ResourceHandleTest : public ResourceFixture {};

TEST_F(ResourceHandleTest, CopiesCountAndTheLastDeletingHolderUnregisters) {
  start();
  cResourceHandle<cTexture> first;
  first.adopt(res().getTexture("ui/a.png"));
  cTexture* texture = first.get();
  cResourceHandle<cTexture> copy = first;
  EXPECT_EQ(texture->getRefCount(), 2);
  cResourceHandle<cTexture> moved = std::move(copy);
  EXPECT_EQ(texture->getRefCount(), 2);
  EXPECT_FALSE(copy);

  // Taking the same resource again keeps one reference per holder.
  first.adopt(res().getTexture("ui/a.png"));
  first.share(texture);
  first = first;
  moved = first;
  EXPECT_EQ(texture->getRefCount(), 2);

  first.reset();
  EXPECT_EQ(res().findResource("ui/a.png"), asResource(texture));
  EXPECT_EQ(texture->getRefCount(), 1);
  moved.reset();  // the last holder: deleted, the name is free again
  EXPECT_EQ(res().findResource("ui/a.png"), nullptr);
}

TEST_F(ResourceHandleTest, KeepingHolderLeavesAnUnusedResourceForTheNextTaker) {
  start();
  cTexture* texture = nullptr;
  {
    cResourceHandle<cTexture, ResourceRelease::KeepRegistered> held;
    held.adopt(res().getTexture("ui/a.png"));
    texture = held.get();
  }
  EXPECT_EQ(res().findResource("ui/a.png"), asResource(texture));
  EXPECT_EQ(texture->getRefCount(), 0);
  EXPECT_EQ(res().getTexture("ui/a.png"), texture);
  EXPECT_EQ(texture->getRefCount(), 1);
  texture->release();
}

TEST_F(ResourceHandleTest, ResourceWithNoReferenceLeftIsNotGivenBackAgain) {
  start();
  cResourceHandle<cTexture> held;
  held.adopt(res().getTexture("ui/a.png"));
  cTexture* texture = held.get();
  texture->release();  // someone gave back the handle's reference for it
  held.reset();
  EXPECT_EQ(res().findResource("ui/a.png"), asResource(texture));
  EXPECT_EQ(texture->getRefCount(), 0);
}

// Documents never count down, so only a reader nobody shared the document
// with may delete it; a shared one stays readable for the others.
TEST_F(ResourceHandleTest, DocumentIsDeletedOnlyWhenNobodyElseTookIt) {
  writeFile(data() / "shared.xml", "<r><a v=\"1\"/></r>");
  writeFile(data() / "alone.xml", "<r/>");
  start();
  Engine::cXML* other = res().getXML("shared.xml");  // another holder
  {
    cResourceHandle<Engine::cXML> reader;
    reader.adopt(res().getXML("Shared.XML"));
    EXPECT_EQ(reader.get(), other);
  }
  EXPECT_EQ(res().findResource("shared.xml"), static_cast<Engine::iResource*>(other));
  EXPECT_EQ(other->getChildCount(), 1);

  {
    cResourceHandle<Engine::cXML> reader;
    reader.adopt(res().getXML("alone.xml"));
  }
  EXPECT_EQ(res().findResource("alone.xml"), nullptr);
}
