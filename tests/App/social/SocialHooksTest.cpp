// What the running game asks of the social side: a finished resource reload
// tells the social network (nothing to tell in the standard game, which
// makes no social network), and shut-down deletes the operation registry
// when one was made.
#include <gtest/gtest.h>

#include <algorithm>

#include "AppState.h"
#include "Engine/iResourceManager.h"
#include "GameDriver.h"
#include "Social/cFacebookComponent.h"
#include "Social/cFacebookLoginOperation.h"
#include "Social/cOperationRegistry.h"
#include "Social/cSurvivalFBDelegate.h"

namespace {

constexpr const char* kRefreshTrace = "(II) cFacebookComponentImpl_Dummy::refreshInfo";

int refreshesLogged(const test::GameDriver& game) {
  return int(std::count(game.log().begin(), game.log().end(), std::string(kRefreshTrace)));
}

TEST(SocialHooks, FinishedResourceReloadRefreshesTheSocialNetworkOnce) {
  test::GameDriver game;
  ASSERT_TRUE(game.skipSplash());
  Engine::iResourceManager* resources = Engine::iResourceManager::getInstance();
  ASSERT_NE(resources, nullptr);
  // The reload runs one resource per frame.
  const int frames = 10000;
  auto reloading = [] { return App::state().resourceUpdater != nullptr; };

  // The standard game makes no social network: the reload runs through
  // cleanly and there is nothing to refresh.
  EXPECT_EQ(cFacebookComponent::getLoginState(), 0);
  resources->reloadAll();
  ASSERT_TRUE(reloading());
  EXPECT_TRUE(game.stepUntil([&] { return !reloading(); }, frames));
  game.step(2);
  EXPECT_EQ(game.appState(), 1);
  EXPECT_EQ(refreshesLogged(game), 0);

  cFacebookComponent* social = createFacebookComponent(new cSurvivalFBDelegate());
  ASSERT_NE(social, nullptr);
  resources->reloadAll();
  game.step();
  EXPECT_EQ(refreshesLogged(game), 0) << "only once every resource is back";
  EXPECT_TRUE(game.stepUntil([&] { return refreshesLogged(game) == 1; }, frames));
  game.step(30);
  EXPECT_EQ(refreshesLogged(game), 1) << "once per reload";
  delete social;
}

TEST(SocialHooks, ShutDownDeletesTheOperationRegistry) {
  {
    test::GameDriver game;
    ASSERT_TRUE(game.skipSplash());
    // An owner that came and went: the registry it made stays until shut-down.
    { cFacebookLoginOperation login; }
    EXPECT_NE(cOperationRegistry::getInstance(), nullptr);
  }
  EXPECT_EQ(cOperationRegistry::getInstance(), nullptr);
  {
    test::GameDriver game;  // and without one, shut-down runs as before
    ASSERT_TRUE(game.skipSplash());
  }
  EXPECT_EQ(cOperationRegistry::getInstance(), nullptr);
}

}  // namespace
