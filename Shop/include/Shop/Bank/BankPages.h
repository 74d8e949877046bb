// The names of the bank's three pages: the element types of the pages in
// "bank/bank.xml" and the names under which the bank finds them.
#pragma once

inline constexpr const char* kBuyPageName = "buy_page";
inline constexpr const char* kConversionPageName = "conversion_page";
inline constexpr const char* kFreePageName = "free_page";
