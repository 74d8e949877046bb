// The window icon built into the executable: every embedded size decodes to
// a square picture of that size, opaque at the emblem's centre and clear in
// the corners.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "App/WindowIcon.h"

namespace {

TEST(WindowIcon, EverySizeDecodesToTheEmblem) {
  const pf::Icon& icon = App::windowIcon();
  std::set<int> sizes;
  for (const pf::IconImage& image : icon.images) {
    SCOPED_TRACE(image.size);
    sizes.insert(image.size);
    ASSERT_NE(image.rgba, nullptr);
    const auto alphaAt = [&](int x, int y) {
      return image.rgba[(std::size_t(y) * image.size + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(image.size / 2, image.size / 2), 255);
    EXPECT_EQ(alphaAt(0, image.size - 1), 0);
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 64, 128, 256}));
  EXPECT_EQ(&App::windowIcon(), &icon);  // decoded once
}

}  // namespace
