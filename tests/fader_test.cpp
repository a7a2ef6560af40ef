// The palette fader: its arithmetic and the writes and waits it makes.
#include <gtest/gtest.h>

#include <cmath>

#include "palette/fader.h"
#include "test_support.h"

using namespace platform;

namespace {

// All bytes of the palette get the same value, so the tests can look at the first one for the
// result.
DacPalette filled(std::uint8_t value) {
    DacPalette p;
    p.fill(value);
    return p;
}

TEST(FaderArithmetic, IntegerFormulaMatchesRoundedFloatingPoint) {
    DacPalette source;
    // Runs through all steps, both directions and all 256 byte values. The way halves are rounded
    // can't matter: c * step / 25 is never exactly a half, because 25 is odd.
    for (int step = 0; step < fadeSteps; ++step) {
        for (bool toBlack : {false, true}) {
            for (int c = 0; c < 256; ++c) {
                source.fill(static_cast<std::uint8_t>(c));
                DacPalette scaled;
                scalePalette(source, step, toBlack, scaled);
                const double factor = toBlack ? 1.0 - step / 25.0 : step / 25.0;
                ASSERT_EQ(scaled[0], static_cast<int>(std::lround(c * factor))) << c << " step " << step;
            }
        }
    }
}

TEST(FaderArithmetic, KnownRampsAndThresholds) {
    // Each entry is 63 * step / 25 rounded to the nearest: step 1 gives 2.52, so 3, and step 2
    // gives 5.04, so 5. Fading down reads the same ramp backwards.
    const int ramp63[26] = {0, 3, 5, 8, 10, 13, 15, 18, 20, 23, 25, 28, 30,
                            33, 35, 38, 40, 43, 45, 48, 50, 53, 55, 58, 60, 63};
    DacPalette scaled;
    for (int step = 0; step < fadeSteps; ++step) {
        scalePalette(filled(63), step, false, scaled);
        EXPECT_EQ(scaled[0], ramp63[step]) << "up, step " << step;
        scalePalette(filled(63), step, true, scaled);
        EXPECT_EQ(scaled[0], ramp63[25 - step]) << "down, step " << step;
        scalePalette(filled(1), step, true, scaled);
        // A one survives while its share rounds up: at step 12 it is 13 / 25 = 0.52, at step 13
        // only 0.48.
        EXPECT_EQ(scaled[0], step <= 12 ? 1 : 0) << "ones down, step " << step;
    }
    scalePalette(filled(13), 1, false, scaled);
    EXPECT_EQ(scaled[0], 1);
    scalePalette(filled(12), 1, false, scaled);
    EXPECT_EQ(scaled[0], 0);
}

TEST(Fader, TimedFadeAlternatesWritesAndWaitsAndEndsOnTheSource) {
    ServicesFixture services;
    startServices();
    readPalette(savedPalette);
    // A copy of its own, so that a fade writing into its source would be noticed.
    const DacPalette captured = savedPalette;
    const std::uint64_t start = nowUs();
    fadeImmediate(savedPalette, true);
    EXPECT_EQ(nowUs(), start) << "an immediate fade waits for nothing";
    for (std::uint8_t b : machine.vga.dac) ASSERT_EQ(b, 0);
    fadeTimed(savedPalette, false);
    // There is a wait after each of the 26 steps, the last included: 26 times 50 ms is 1.3
    // seconds. The clock must show exactly that, with no time added by the writes.
    EXPECT_EQ(nowUs() - start, 26u * 50'000u);
    EXPECT_EQ(machine.vga.dac, captured) << "a fade up ends exactly on the palette read";
    EXPECT_EQ(savedPalette, captured) << "the source is never written";

    std::vector<std::string> writes, order;
    for (const std::string& e : services.events()) {
        const std::string name = e.substr(0, e.find(' '));
        // 14 is the length of "writeDacBlock" and the space after it, which leaves the bytes in
        // hex.
        if (name == "writeDacBlock") writes.push_back(e.substr(14));
        if (name == "writeDacBlock" || name == "delayMs") order.push_back(name == "delayMs" ? e : name);
    }
    ASSERT_EQ(writes.size(), 52u);
    // The immediate fade comes first as 26 writes in a row; the timed one then follows with a wait
    // after each write.
    std::vector<std::string> expectedOrder(26, "writeDacBlock");
    for (int i = 0; i < 26; ++i) {
        expectedOrder.push_back("writeDacBlock");
        expectedOrder.push_back("delayMs 50");
    }
    EXPECT_EQ(order, expectedOrder);
    for (int step = 0; step < 26; ++step) {
        DacPalette down, up;
        scalePalette(captured, step, true, down);
        scalePalette(captured, step, false, up);
        EXPECT_EQ(paletteOfHex(writes[step]), down) << "immediate step " << step;
        EXPECT_EQ(paletteOfHex(writes[26 + step]), up) << "timed step " << step;
    }
}

TEST(Fader, AllZeroSourceStaysBlackBothWays) {
    ServicesFixture services;
    startServices();
    // Starts from a palette that is not black, so the zeros below must come from the fade's
    // writes.
    machine.vga.dac.fill(9);
    fadeImmediate(filled(0), false);
    for (std::uint8_t b : machine.vga.dac) ASSERT_EQ(b, 0);
    fadeImmediate(filled(0), true);
    for (std::uint8_t b : machine.vga.dac) ASSERT_EQ(b, 0);
}

}  // namespace
