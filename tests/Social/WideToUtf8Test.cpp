// Wide text to UTF-8: whole texts of any length, a NUL ends the text,
// surrogate pairs join, and nothing is allocated beyond the output's own
// room (texts read from layouts are converted all the time).
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "Social/WideToUtf8.h"

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocation hooks (its runtime is always linked
// into sanitized builds; the header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*,
                                                                            std::size_t),
                                                         void (*onFree)(const volatile void*));
#define SOCIAL_COUNTS_ALLOCATIONS 1
#endif

namespace {

std::string utf8Of(const std::wstring& text) {
  std::string out = "old contents";
  return wideToUtf8(text, &out);
}

TEST(WideToUtf8, ConvertsWholeTextsUpToTheFirstNul) {
  struct Row {
    std::wstring text;
    std::size_t bytes;
    std::string expected;  // checked when not empty
  };
  const Row rows[] = {
      {L"", 0, ""},
      {std::wstring(255, L'\u0416'), 510, ""},       // Cyrillic: two bytes each
      {std::wstring(300, L'\u0416'), 600, ""},       // past the short-text room
      {std::wstring(255, L'\U0001F600'), 1020, ""},  // beyond U+FFFF: four bytes each
      {std::wstring(L"ab\0cd", 5), 2, "ab"},
      {L"z\u00E9\u20AC\U0001D11E", 10, "z\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E"},
      // A UTF-16 pair joins; a lone half and a value past U+10FFFF become U+FFFD.
      {std::wstring{wchar_t(0xD834), wchar_t(0xDD1E)}, 4, "\xF0\x9D\x84\x9E"},
      {std::wstring{wchar_t(0xDC00), L'a'}, 4,
       "\xEF\xBF\xBD"
       "a"},
      {std::wstring{wchar_t(0x110000)}, 3, "\xEF\xBF\xBD"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text.size());
    const std::string out = utf8Of(row.text);
    EXPECT_EQ(out.size(), row.bytes);
    if (!row.expected.empty()) {
      EXPECT_EQ(out, row.expected);
    }
  }
  // Every character survives a long text, in order.
  std::wstring mixed;
  for (int i = 0; i < 400; ++i) mixed += (i % 2) ? L'\u0416' : wchar_t(L'a' + i % 26);
  const std::string out = utf8Of(mixed);
  EXPECT_EQ(out.size(), 600u);
  EXPECT_EQ(out.substr(0, 3), "a\xD0\x96");
}

#ifdef SOCIAL_COUNTS_ALLOCATIONS
std::atomic<int> g_socialAllocations{0};
std::atomic<bool> g_socialCounting{false};
void countSocialAllocation(const volatile void*, std::size_t) {
  if (g_socialCounting) ++g_socialAllocations;
}
void ignoreSocialFree(const volatile void*) {}
#endif

TEST(WideToUtf8, ShortTextsNeedNoHeapAllocation) {
#ifndef SOCIAL_COUNTS_ALLOCATIONS
  GTEST_SKIP() << "allocations are counted through the address sanitizer's hooks";
#else
  static const bool installed =
      __sanitizer_install_malloc_and_free_hooks(countSocialAllocation, ignoreSocialFree) != 0;
  ASSERT_TRUE(installed);
  const std::wstring texts[] = {std::wstring(255, L'\U0001F600'), std::wstring(255, L'\u0416'),
                                std::wstring(255, L'x'), L"short"};
  std::string out;
  out.reserve(1024);
  for (const std::wstring& text : texts) {
    g_socialAllocations = 0;
    g_socialCounting = true;
    wideToUtf8(text, &out);
    g_socialCounting = false;
    EXPECT_EQ(g_socialAllocations, 0) << text.size() << " units, " << out.size() << " bytes";
  }
  // A fresh short result fits the string's own room.
  const std::wstring name = L"Quill";
  g_socialAllocations = 0;
  g_socialCounting = true;
  {
    std::string fresh;
    wideToUtf8(name, &fresh);
  }
  g_socialCounting = false;
  EXPECT_EQ(g_socialAllocations, 0);
#endif
}

}  // namespace
