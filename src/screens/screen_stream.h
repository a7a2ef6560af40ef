// An art screen: records of CP437 characters and complete escape sequences,
// each written to the console device followed by CR LF.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/services.h"

using ArtRecord = std::string_view;
using ArtScreen = std::span<const ArtRecord>;

inline constexpr std::size_t artScreenCount = 5;
// The five screens, in drawing order (index 0 is screen 1).
extern const ArtScreen artScreens[artScreenCount];

// The art's own stream on the console device, opened anew for every screen.
extern platform::TextStream conOut;

void drawScreen(ArtScreen screen);
