// The web host: the display on a page's canvas, presented on the browser's
// animation frames; keys from the page into the keyboard buffer; the
// browser's clock. The show's blocking waits yield to the browser.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/host.h"
#include "pc/keyboard.h"
#include "pc/vga.h"

namespace host {

class WebHost final : public Host {
public:
    WebHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard);

    std::uint64_t nowUs() override;
    void sleepUntilUs(std::uint64_t deadlineUs) override;
    void waitForKey() override;
    void keyWait() override;
    void shutdown(int exitCode) override;
    // Asks the page for an animation frame, once until it comes.
    void displayChanged() override;

    // Draws the display on the page's canvas when it or its blink phase
    // changed since the last time; `always` draws it regardless. Whether the
    // page should go on presenting at every animation frame: only while the
    // picture can change by itself (a cursor or blinking text shown); a
    // still display asks for no frames, so the browser runs none while keys
    // come (frames it runs under input held the show's timers back).
    bool present(bool always);

private:
    // Moves the page's key presses into the keyboard buffer.
    void takeKeys();

    const pc::VgaAdapter& display_;
    pc::KeyBuffer& keyboard_;
    double startMs_ = 0;
    std::uint32_t presentedChangeCount_ = 0;
    std::uint64_t presentedBlinkCycle_ = 0;
    bool presented_ = false;
    bool ended_ = false;
    bool frameAsked_ = false;
    // Whether blinking text is shown, worked out once per display change.
    std::uint32_t blinkScannedChangeCount_ = 0;
    bool blinkScanned_ = false;
    bool blinking_ = false;
};

// Whether the page asked for the trace of service calls (on standard output).
bool webTraceRequested();
// One plain line on the page in place of the show.
void showWebPageLine(std::string_view text);
// The end of the show: the page keeps the display and offers to watch again.
[[noreturn]] void endWebShow(int exitCode);

}  // namespace host
