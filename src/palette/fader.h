// Captures the 256 palette registers and fades them to and from black.
#pragma once

#include <array>
#include <cstdint>

// 256 entries of (red, green, blue), 0..63 each, in register order.
using DacPalette = std::array<std::uint8_t, 768>;

extern DacPalette savedPalette;

inline constexpr int fadeSteps = 26;
inline constexpr std::uint16_t fadeStepDelayMs = 50;

void readPalette(DacPalette& destination);
// 26 scaled writes, one after the other.
void fadeImmediate(DacPalette source, bool toBlack);
// The same 26 writes, each followed by a 50 ms wait.
void fadeTimed(DacPalette source, bool toBlack);
// Step `step` (0..25) of a fade: each component times k/25, rounded to nearest.
void scalePalette(const DacPalette& source, int step, bool toBlack, DacPalette& scaled);
