// The gift list of a server message: which elements credit what, and that a
// huge amount saturates instead of wrapping into a loss.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Menus/GiftMessages.h"

namespace {

struct GiftListCase {
  const char* list;
  std::vector<gift::Gift> expected;
};

class GiftList : public ::testing::TestWithParam<GiftListCase> {};

TEST_P(GiftList, YieldsTheElementsThatGiveSomethingInOrder) {
  EXPECT_EQ(gift::parseGiftList(GetParam().list), GetParam().expected) << GetParam().list;
}

INSTANTIATE_TEST_SUITE_P(
    Elements, GiftList,
    ::testing::Values(GiftListCase{"100M;5S", {{'M', 100}, {'S', 5}}},
                      GiftListCase{"5S;", {{'S', 5}}}, GiftListCase{";5S", {{'S', 5}}},
                      GiftListCase{"5S;;10M", {{'S', 5}, {'M', 10}}}, GiftListCase{"0M", {}},
                      GiftListCase{"-5S", {}}, GiftListCase{"10X", {}}, GiftListCase{"M", {}},
                      GiftListCase{"5M ", {}}, GiftListCase{"", {}},
                      GiftListCase{" 7M", {{'M', 7}}}, GiftListCase{"+3S", {{'S', 3}}},
                      GiftListCase{"12abcM", {{'M', 12}}},
                      GiftListCase{"99999999999M", {{'M', INT_MAX}}},
                      GiftListCase{"-99999999999M;1S", {{'S', 1}}}));

}  // namespace
