// The window host against a scripted window on a clock of its own: what it
// presents while the display is still, blinks or changes, what it does with
// the user's keys, and how it keeps the last picture at the end.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/window.h"
#include "pc/machine.h"

namespace {

// Runs host::WindowHost without a real display or real time. The host reads this shared clock
// through fakeClockNs, and ScriptedWindow moves it forward whenever the host waits for input, so
// seconds of waiting pass at once and give exact times. The fixture resets the clock and prepares
// a text screen; a test then opens the host, scripts the user's input, makes the host wait, sleep
// or shut down, and inspects the recorded pictures and the keyboard. Script times are absolute on
// this clock, while host.nowUs() counts from the host's own start.
std::uint64_t fakeNowNs = 0;
std::uint64_t fakeClockNs() { return fakeNowNs; }
std::uint64_t fakeNowUs() { return fakeNowNs / 1000u; }

// Thrown when the host waits without a timeout and the script has nothing left, so that the test
// fails instead of hanging.
struct WouldBlockForever {};

struct ScriptedInput {
    std::uint64_t atUs;
    host::WindowInput input;
};

host::WindowInput keyInput(std::uint8_t character, bool repeat = false) {
    host::WindowInput input;
    input.kind = host::WindowInput::Kind::key;
    input.key = pc::KeyCode{character, 0x1E};
    input.repeat = repeat;
    return input;
}
host::WindowInput inputOfKind(host::WindowInput::Kind kind) {
    host::WindowInput input;
    input.kind = kind;
    return input;
}

// A window that takes the time its waits ask for on the fake clock and hands
// out its script when the clock reaches each entry.
class ScriptedWindow final : public host::WindowDevice {
public:
    bool open(int width, int height, std::string& error) override {
        if (refuseOpen) {
            error = "no display";
            return false;
        }
        opened = width > 0 && height > 0;
        return true;
    }
    void show(const std::uint32_t* pixels, int width, int height) override {
        // The pixels are copied as raw bytes, so a recorded picture outlives the host's buffer and
        // two pictures compare with ==.
        const std::string picture(reinterpret_cast<const char*>(pixels),
                                  static_cast<std::size_t>(width * height) * sizeof(std::uint32_t));
        // Only neighbours are compared: a blink going A, B, A counts no repeat.
        if (!pictures.empty() && pictures.back() == picture) ++repeatedPictures;
        pictures.push_back(picture);
        showTimesUs.push_back(fakeNowUs());
    }
    bool nextInput(int timeoutMs, host::WindowInput& input) override {
        // An entry whose time has already passed is handed out too, one for each call and without
        // moving the clock.
        if (next < script.size() && script[next].atUs <= fakeNowUs()) {
            input = script[next++].input;
            return true;
        }
        // A timeout of 0 is a poll, so no time passes; a negative one waits for the next entry
        // however far away it is.
        if (timeoutMs == 0) return false;
        const std::uint64_t nextAtUs = next < script.size() ? script[next].atUs : UINT64_MAX;
        if (timeoutMs < 0 && nextAtUs == UINT64_MAX) throw WouldBlockForever{};
        if (timeoutMs < 0) ++waitsWithoutTimeout;
        // The wait ends at the timeout or the next entry, whichever comes first. At 5'000'000 us
        // with a timeout of 14 ms it ends at 5'014'000, or at 5'003'000 if an entry is due then.
        const std::uint64_t untilUs =
            timeoutMs < 0 ? nextAtUs : std::min(nextAtUs, fakeNowUs() + static_cast<std::uint64_t>(timeoutMs) * 1000u);
        fakeNowNs = untilUs * 1000u;
        // Polling once more at the new time either delivers the entry now due or reports the
        // timeout; with 0 it cannot recurse again.
        return nextInput(0, input);
    }
    void close() override { closed = true; }

    std::vector<ScriptedInput> script;
    std::size_t next = 0;
    std::vector<std::string> pictures;
    std::vector<std::uint64_t> showTimesUs;
    int repeatedPictures = 0;
    int waitsWithoutTimeout = 0;
    bool refuseOpen = false;
    bool opened = false;
    bool closed = false;
};

class WindowHostTest : public testing::Test {
protected:
    WindowHostTest() {
        fakeNowNs = 5'000'000'000u;  // any start: the host counts from its own
        pc::setVideoMode(machine_->vga, 3, false);
        for (int column = 0; column < 10; ++column) pc::cellAt(machine_->vga, 3, column) = pc::Cell{'x', 0x07};
    }
    pc::VgaAdapter& vga() { return machine_->vga; }
    pc::KeyBuffer& keyboard() { return machine_->keyboard; }
    // Bit 5 of the VGA cursor start register turns the cursor off.
    void hideCursor() { vga().cursorStart = 0x20; }
    // Attribute 0x87 is the 0x07 of the other cells with bit 7, the blink bit, set.
    void makeCellBlink() { pc::cellAt(vga(), 3, 0) = pc::Cell{'x', 0x87}; }
    host::WindowHost& openHost() {
        host_ = std::make_unique<host::WindowHost>(vga(), keyboard(), window_, fakeClockNs);
        std::string error;
        EXPECT_TRUE(host_->open(error)) << error;
        return *host_;
    }

    std::unique_ptr<pc::Machine> machine_ = std::make_unique<pc::Machine>();
    ScriptedWindow window_;
    // Declared last and so destroyed first, before the machine and the window it was given.
    std::unique_ptr<host::WindowHost> host_;
};

TEST_F(WindowHostTest, AStillDisplayIsShownOnceAndTheWaitSleepsUntilTheUser) {
    hideCursor();
    window_.script.push_back({10'000'000, keyInput('a')});
    host::WindowHost& host = openHost();
    ASSERT_EQ(window_.pictures.size(), 1u);
    host.waitForKey();
    EXPECT_EQ(window_.pictures.size(), 1u) << "nothing changed in ten seconds, nothing to present";
    // With no cursor and no blinking cell no later frame can differ, so the host has to pass a
    // negative timeout at least once.
    EXPECT_GE(window_.waitsWithoutTimeout, 1) << "the wait needs no timer";
    pc::KeyCode key;
    ASSERT_TRUE(pc::popKey(keyboard(), key));
    EXPECT_EQ(key.character, 'a');
}

TEST_F(WindowHostTest, TheCursorAndBlinkingTextArePresentedAtEachOfTheirPhases) {
    struct Case {
        const char* what;
        bool cursor;
        bool blinkingCell;
        int framesAPhase;  // 0: nothing turns
    };
    const Case cases[] = {
        {"cursor", true, false, 8},
        {"blinking text", false, true, 16},
        {"both", true, true, 8},
        {"neither", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh machine drops the cursor setting and blinking cell of the round before. The host
        // was reset at the end of that round, so none is left using the old one.
        machine_ = std::make_unique<pc::Machine>();
        pc::setVideoMode(vga(), 3, false);
        window_ = ScriptedWindow{};
        if (!c.cursor) hideCursor();
        if (c.blinkingCell) makeCellBlink();
        host::WindowHost& host = openHost();
        const std::uint64_t startUs = fakeNowUs();
        window_.script.push_back({startUs + 10'000'000, keyInput(' ')});  // 700 frames
        host.waitForKey();
        // The picture from opening plus one for each turn: 700 / 8 gives 88 in all, 700 / 16 gives
        // 44, and a still display gives 1. With both, the slower turns fall on the faster ones and
        // add none.
        const std::size_t expected = 1 + (c.framesAPhase ? 700 / static_cast<std::size_t>(c.framesAPhase) : 0);
        EXPECT_NEAR(static_cast<double>(window_.pictures.size()), static_cast<double>(expected), 1.0);
        EXPECT_EQ(window_.repeatedPictures, 0) << "every picture presented differs from the one before";
        host_.reset();
    }
}

TEST_F(WindowHostTest, AChangingDisplayIsPresentedAtMostOnceAFrameAndEndsCurrent) {
    hideCursor();
    host::WindowHost& host = openHost();
    const std::uint64_t startUs = host.nowUs();
    for (int write = 0; write < 200; ++write) {  // a change every half millisecond for 100 ms
        ++pc::cellAt(vga(), 0, write % 80).character;
        // The cell is written directly, so the change has to be counted by hand for the host to
        // notice it.
        ++vga().changeCount;
        host.sleepUntilUs(host.nowUs() + 500);
    }
    // Longer than one frame, about 14.3 ms, so a change still held back by the frame limit gets
    // its turn.
    host.sleepUntilUs(host.nowUs() + 20'000);
    const std::uint64_t framesUs = host.nowUs() - startUs;
    // If 120 ms have passed at 70 frames a second, that is 8 whole frames: at most 10 pictures
    // here and at least 7 below.
    EXPECT_LE(window_.pictures.size(), 2 + framesUs * host::vgaFrameRateHz / 1'000'000);
    EXPECT_GE(window_.pictures.size(), framesUs * host::vgaFrameRateHz / 1'000'000 - 1);
    const std::uint64_t openedAtUs = fakeNowUs() - host.nowUs();  // the host's frames count from there
    // Integer division numbers the frames: 14'285 us after opening is still frame 0, 14'286 us is
    // frame 1.
    const auto frameOf = [&](std::uint64_t us) { return (us - openedAtUs) * host::vgaFrameRateHz / 1'000'000; };
    for (std::size_t i = 1; i < window_.showTimesUs.size(); ++i)
        EXPECT_LT(frameOf(window_.showTimesUs[i - 1]), frameOf(window_.showTimesUs[i])) << "two in one frame";
    // The last picture is the display as it ended.
    render::Frame frame;
    // Any phase would do here, since the cursor is hidden and no cell blinks.
    render::renderFrame(vga(), render::blinkPhaseOfFrame(0), frame);
    EXPECT_EQ(window_.pictures.back(),
              std::string(reinterpret_cast<const char*>(frame.pixels.data()),
                          static_cast<std::size_t>(frame.width * frame.height) * sizeof(std::uint32_t)));
}

TEST_F(WindowHostTest, KeysAndTheBreakKeyReachTheKeyboardWhileTheShowSleeps) {
    window_.script = {{20'000, keyInput('q')}, {30'000, inputOfKind(host::WindowInput::Kind::breakKey)},
                      {40'000, inputOfKind(host::WindowInput::Kind::click)}};
    host::WindowHost& host = openHost();
    const std::uint64_t deadlineUs = host.nowUs() + 50'000;
    // The script was written relative to the start; it is moved onto the fake clock here, before
    // the host first waits on it. The deadline stays in the host's own time.
    for (auto& scripted : window_.script) scripted.atUs += fakeNowUs();
    host.sleepUntilUs(deadlineUs);
    EXPECT_GE(host.nowUs(), deadlineUs) << "a key does not cut a sleep short";
    pc::KeyCode key;
    ASSERT_TRUE(pc::popKey(keyboard(), key));
    EXPECT_EQ(key.character, 'q');
    EXPECT_FALSE(pc::keyAvailable(keyboard())) << "a click is no key";
    // The break key arrives as this flag and not as a buffered key, which is why the buffer is
    // empty after 'q'.
    EXPECT_TRUE(keyboard().breakPending);
}

TEST_F(WindowHostTest, AtTheEndTheLastPictureStaysWithItsCursorBlinkingUntilTheUserActs) {
    // Each of these has to end the wait by itself, so each gets its own round.
    const host::WindowInput::Kind endings[] = {host::WindowInput::Kind::key, host::WindowInput::Kind::click,
                                               host::WindowInput::Kind::breakKey, host::WindowInput::Kind::closed};
    for (const auto ending : endings) {
        SCOPED_TRACE(static_cast<int>(ending));
        window_ = ScriptedWindow{};
        host::WindowHost& host = openHost();
        pc::pushKey(keyboard(), pc::KeyCode{'z', 0x2C});  // typed ahead: not the user's answer to the end
        const std::uint64_t endUs = fakeNowUs();
        // The repeat comes two seconds before the real ending, so a host that took it for an
        // answer would fail the exact time check below.
        window_.script = {{endUs + 1'000'000, keyInput(' ', true)},  // a key held down from the show
                          {endUs + 3'000'000, ending == host::WindowInput::Kind::key ? keyInput('x')
                                                                                     : inputOfKind(ending)}};
        host.shutdown(0);
        EXPECT_EQ(fakeNowUs(), endUs + 3'000'000) << "the window stays until the user acts";
        EXPECT_TRUE(window_.closed);
        // Three seconds are 210 frames, and 210 / 8 gives 26 turns after the first picture, so
        // about 27.
        EXPECT_NEAR(static_cast<double>(window_.pictures.size()), 1 + 3 * 70 / 8, 2.0) << "the cursor blinks";
        host_.reset();
    }
}

// After the break key the program ends as in a terminal: "^C", drawn just
// now (within the frame of the last picture), is shown, and the window closes.
TEST_F(WindowHostTest, AfterTheBreakKeyTheWindowShowsTheLastPictureAndClosesAtOnce) {
    host::WindowHost& host = openHost();
    ASSERT_EQ(window_.pictures.size(), 1u);
    const std::uint64_t endUs = fakeNowUs();
    pc::cellAt(vga(), 4, 0) = pc::Cell{'^', 0x07};
    pc::cellAt(vga(), 4, 1) = pc::Cell{'C', 0x07};
    ++vga().changeCount;
    // A host that waited for the user would move the clock five seconds on to this entry, and the
    // time check below would fail.
    window_.script = {{endUs + 5'000'000, keyInput('x')}};
    host.shutdown(host::breakExitCode);
    EXPECT_EQ(fakeNowUs(), endUs) << "the window waits for nobody";
    EXPECT_TRUE(window_.closed);
    // Asserted because the next check indexes the second picture.
    ASSERT_EQ(window_.pictures.size(), 2u) << "the picture with ^C is shown before the window closes";
    EXPECT_NE(window_.pictures[1], window_.pictures[0]);
}

TEST_F(WindowHostTest, AWindowThatCannotOpenSaysWhy) {
    window_.refuseOpen = true;
    // Built directly, because openHost expects opening to succeed.
    host::WindowHost host(vga(), keyboard(), window_, fakeClockNs);
    std::string error;
    EXPECT_FALSE(host.open(error));
    EXPECT_EQ(error, "no display");
    EXPECT_TRUE(window_.pictures.empty());
    // The script is empty, so an endless wait for the user here would throw WouldBlockForever and
    // fail the test.
    host.shutdown(0);  // nothing to linger over
}

}  // namespace
