/*
 * Fades all 256 palette entries in fadeSteps writes, scaling each step afresh from the unchanged
 * source so rounding errors never add up.
 */
#include "palette/fader.h"

#include "platform/services.h"

using namespace platform;

DacPalette savedPalette{};

namespace {

void fade(const DacPalette& source, bool toBlack, bool timed) {
    DacPalette scaled;
    for (int step = 0; step < fadeSteps; ++step) {
        scalePalette(source, step, toBlack, scaled);
        writeDacBlock(0, 256, scaled.data());
        if (timed) delayMs(fadeStepDelayMs);
    }
}

}  // namespace

void scalePalette(const DacPalette& source, int step, bool toBlack, DacPalette& scaled) {
    // Fading to black, k runs from 25 (source unchanged) down to 0 (all zero); otherwise it rises.
    // A component of 63 at k = 13 gives (1638 + 25) / 50 = 33.
    const int k = toBlack ? (fadeSteps - 1) - step : step;
    // c·k/25 rounded to nearest; it never lies on a half, so no tie rule is needed.
    for (std::size_t i = 0; i < source.size(); ++i)
        scaled[i] = static_cast<std::uint8_t>((2 * source[i] * k + 25) / 50);
}

void readPalette(DacPalette& destination) { readDacBlock(0, 256, destination.data()); }

void fadeImmediate(DacPalette source, bool toBlack) { fade(source, toBlack, false); }

void fadeTimed(DacPalette source, bool toBlack) { fade(source, toBlack, true); }
