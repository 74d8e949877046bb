// The vocabulary of GUI layout XML: the element names by which composites
// and widget factories create children. Screens pass the same names to
// guiUnion::checkChildType.
#pragma once

inline constexpr const char* kWidgetImage = "image";
inline constexpr const char* kWidgetImageBackground = "_image_background";
inline constexpr const char* kWidgetTiledImage = "tiled_image";
inline constexpr const char* kWidgetButton = "button";
inline constexpr const char* kWidgetButtonEx = "button_ex";
inline constexpr const char* kWidgetText = "text";
inline constexpr const char* kWidgetUnion = "union";
inline constexpr const char* kWidgetConfigurableUnion = "configurable_union";
inline constexpr const char* kWidgetList = "list";
inline constexpr const char* kWidgetTextUrgent = "text_urgent";
inline constexpr const char* kWidgetParticleEffect = "particle_effect";
