// Numbers put into texts that come from data (layouts, translations). Such a
// text is never handed to a printf-style function: this routine replaces its
// placeholders itself and shows everything else as written, so a layout can
// neither read nor write memory through its text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

// Each "%d" or "%i", from the left, becomes the next value in decimal (with a
// leading minus sign when negative); "%%" becomes "%". Placeholders beyond the
// values, and every other "%", stay as written.
std::string substituteIntegers(const std::string& text, std::initializer_list<std::int64_t> values);
