// Small helpers of the tournament manager's two source files.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

// The engine's online check (the platform's when no engine runs).
bool tournamentOnline();

// Fills placeholders of a template read from data: each (placeholder,
// value) pair, in order, replaces the first occurrence of its placeholder
// in the template's own text (never inside a value put in before), so a
// friend's name cannot bring placeholders of its own. A placeholder that is
// missing is skipped.
std::wstring fillPlaceholders(
    const std::wstring& text,
    std::initializer_list<std::pair<const wchar_t*, std::wstring>> values);
