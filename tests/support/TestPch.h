// Precompiled for every test executable: the test framework and the standard
// headers nearly every test includes. Nothing of the game goes here, so a
// change to the game never rebuilds the precompiled header.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
