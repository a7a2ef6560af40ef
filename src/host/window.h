// The window host: the display in a window, presented at most at the VGA's
// 70 frames a second and only when the picture changes; keys from the window
// into the keyboard buffer; the real clock. The window itself is a
// WindowDevice (the SDL2 module), so this host knows no windowing library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/window_device.h"
#include "render/render.h"

namespace host {

inline constexpr std::uint64_t vgaFrameRateHz = 70;
inline constexpr std::uint64_t noFrame = UINT64_MAX;
inline constexpr int breakExitCode = 255;

// When the window needs a new picture: the display changed, or the cursor or
// blinking text on it changed phase. A still display asks for nothing.
class PresentSchedule {
public:
    // The blink phase the picture of this frame is drawn with; a phase that
    // nothing on the display shows is held at "on".
    render::BlinkPhase phaseAt(const pc::VgaAdapter& vga, std::uint64_t frame);
    // The picture of this frame differs from the one shown.
    bool due(const pc::VgaAdapter& vga, std::uint64_t frame);
    void shown(const pc::VgaAdapter& vga, std::uint64_t frame);
    bool displayChangedSinceShown(const pc::VgaAdapter& vga) const {
        return !anyShown_ || vga.changeCount != shownChangeCount_;
    }
    // The first frame after `frame` at which the still display looks
    // different (the cursor's or the blink's next phase), or noFrame.
    std::uint64_t nextChangeFrame(const pc::VgaAdapter& vga, std::uint64_t frame);

private:
    bool blinkingTextShown(const pc::VgaAdapter& vga);

    bool anyShown_ = false;
    std::uint32_t shownChangeCount_ = 0;
    render::BlinkPhase shownPhase_{};
    // Whether any shown cell blinks, worked out once per display change.
    bool blinkScanned_ = false;
    std::uint32_t blinkScannedChangeCount_ = 0;
    bool blinking_ = false;
};

// The cursor is on the screen: a text mode, a shape that shows lines, a
// cursor row within the display.
bool cursorShown(const pc::VgaAdapter& vga);

// Nanoseconds of the monotonic clock.
std::uint64_t monotonicNs();

class WindowHost final : public Host {
public:
    // `clockNs` is the monotonic clock; tests pass one of their own.
    WindowHost(const pc::VgaAdapter& vga, pc::KeyBuffer& keyboard, WindowDevice& device,
               std::uint64_t (*clockNs)() = monotonicNs);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window and the frame it is drawn from; on failure says why.
    bool open(std::string& error);

    std::uint64_t nowUs() override;
    void sleepUntilUs(std::uint64_t deadlineUs) override;
    void waitForKey() override;
    // The show is over: the window keeps the last picture, cursor blinking,
    // until a key, a click or its close, then closes. After the break key
    // (exit code 255) it shows "^C" and closes at once.
    void shutdown(int exitCode) override;

    // What the window shows, for tests.
    std::uint64_t presentCount() const { return presentCount_; }

private:
    // What ends a wait: the deadline; a key or the break in the keyboard
    // buffer; any key press, click or close (the window's own, at the end).
    enum class Wanted : std::uint8_t { time, key, anyInput };
    // Takes what the user did, presents what is due, then waits for the user
    // until `deadlineUs` (noFrame: none) or the next picture; true once what
    // was wanted came.
    bool pumpOnce(std::uint64_t deadlineUs, Wanted wanted);
    bool take(const WindowInput& input, Wanted wanted);
    void presentIfDue();
    // The display now, even within the frame of the last picture.
    void showNow();
    void present(std::uint64_t frame);
    std::uint64_t nextPresentUs();

    const pc::VgaAdapter& vga_;
    pc::KeyBuffer& keyboard_;
    WindowDevice& device_;
    std::uint64_t (*clockNs_)();
    std::unique_ptr<render::Frame> frame_;
    PresentSchedule schedule_{};
    std::uint64_t startNs_ = 0;
    std::uint64_t lastPresentFrame_ = noFrame;
    std::uint64_t presentCount_ = 0;
    bool open_ = false;
};

}  // namespace host
