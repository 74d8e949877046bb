// The link through which the interceptors reach their control towers.
#include "Enemies/InterceptorTowersLink.h"

namespace {
InterceptorTowersLink s_interceptorTowers;
}  // namespace

InterceptorTowersLink& interceptorTowersLink() { return s_interceptorTowers; }
