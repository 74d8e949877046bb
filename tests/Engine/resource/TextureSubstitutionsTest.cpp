/*
 * Checks that repeated calls return the same substitution table and that a name with no
 * substitution stays unchanged.
 */
#include <gtest/gtest.h>

#include "Engine/cTextureSubstitutions.h"

namespace {

TEST(TextureSubstitutions, OneTableBuiltOnFirstUse) {
  cTextureSubstitutions* table = getTextureSubstitutions();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(getTextureSubstitutions(), table);
  std::string name = "no_such_texture";
  table->substituteTexture(name);
  EXPECT_EQ(name, "no_such_texture");
}

}  // namespace
