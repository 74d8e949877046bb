// Whether this build runs under AddressSanitizer. Storage kept for reuse
// (free lists of ended objects) is given back at once under it, so that a
// use after delete is still caught.
#pragma once

namespace pf {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace pf
