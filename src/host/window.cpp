/*
 * Runs the show in a window from one loop: pumpOnce takes input, presents a due picture, then
 * blocks until more input, the deadline or the next picture. The sleeps, the key wait and the
 * final wait repeat it and differ in what ends them. PresentSchedule remembers the change count
 * and blink phase last shown and from them decides whether and when to draw. Times are in
 * microseconds since open, and frame numbers are derived from them.
 */
#include "host/window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace host {
namespace {

// Both conversions round down, so frame 1 starts at 14285, where frameAtUs still gives 0; it gives
// 1 from 14286 on.
constexpr std::uint64_t frameStartUs(std::uint64_t frame) { return frame * 1000000u / vgaFrameRateHz; }
constexpr std::uint64_t frameAtUs(std::uint64_t us) { return us * vgaFrameRateHz / 1000000u; }

// The card's counters: the cursor changes every 8 frames, blinking text every 16.
constexpr std::uint64_t cursorPhaseFrames = 8;
constexpr std::uint64_t textPhaseFrames = 16;

// Strictly after `frame`: with step 8, frame 7 gives 8 and frame 8 gives 16.
std::uint64_t nextMultiple(std::uint64_t frame, std::uint64_t step) { return (frame / step + 1) * step; }

}  // namespace

// The steady clock's starting point is arbitrary, so only differences mean anything; WindowHost
// subtracts startNs_.
std::uint64_t monotonicNs() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

bool cursorShown(const pc::VgaAdapter& vga) {
    if (!pc::showsText(vga)) return false;
    const render::DisplayGeometry geometry = render::displayGeometry(vga);
    // Counts the text rows that fit whole in the picture: 50 rows of 16 lines in a height of 400
    // give 25. A cursor below them is not shown and must not cause redraws.
    const int rowsShown = std::min(geometry.rows * geometry.layout.cellHeight, geometry.height) /
                          geometry.layout.cellHeight;
    int first = 0, last = 0;
    return vga.grid.cursorRow < rowsShown &&
           render::cursorScanLines(vga.cursorStart, vga.cursorEnd, geometry.layout.cellHeight, first, last);
}

bool PresentSchedule::blinkingTextShown(const pc::VgaAdapter& vga) {
    // The flag is needed beside the count, because a change count of 0 can be a real one before
    // the first scan.
    if (blinkScanned_ && blinkScannedChangeCount_ == vga.changeCount) return blinking_;
    blinking_ = false;
    if (pc::showsText(vga)) {
        const int cells = vga.grid.rows * vga.grid.columns;
        for (int i = 0; i < cells && !blinking_; ++i) {
            // A blank blinks unseen, and so does a glyph in its own background colour.
            const pc::Cell cell = pc::textView(vga).cells[i];
            const bool blank = cell.character == 0x00 || cell.character == 0x20 || cell.character == 0xFF;
            // Bit 7 is blink, bits 0 to 3 the foreground, bits 4 to 6 the background. 0x87 counts
            // as blinking, while 0x91 has colour 1 on colour 1 and does not.
            blinking_ = (cell.attribute & 0x80) && !blank && (cell.attribute & 0x0F) != ((cell.attribute >> 4) & 0x07);
        }
    }
    blinkScanned_ = true;
    blinkScannedChangeCount_ = vga.changeCount;
    return blinking_;
}

render::BlinkPhase PresentSchedule::phaseAt(const pc::VgaAdapter& vga, std::uint64_t frame) {
    const render::BlinkPhase phase = render::blinkPhaseOfFrame(frame);
    return render::BlinkPhase{cursorShown(vga) ? phase.cursorOn : true,
                              blinkingTextShown(vga) ? phase.textOn : true};
}

bool PresentSchedule::due(const pc::VgaAdapter& vga, std::uint64_t frame) {
    // Tested first, as shownPhase_ holds no real picture's phase until one has been shown.
    if (displayChangedSinceShown(vga)) return true;
    const render::BlinkPhase phase = phaseAt(vga, frame);
    return phase.cursorOn != shownPhase_.cursorOn || phase.textOn != shownPhase_.textOn;
}

// Must get the same frame number and display state the picture was drawn from, or `due` compares
// against something that was not shown.
void PresentSchedule::shown(const pc::VgaAdapter& vga, std::uint64_t frame) {
    shownPhase_ = phaseAt(vga, frame);
    shownChangeCount_ = vga.changeCount;
    anyShown_ = true;
}

std::uint64_t PresentSchedule::nextChangeFrame(const pc::VgaAdapter& vga, std::uint64_t frame) {
    // noFrame is the largest value, so any real frame wins the minimum. At frame 20 the cursor
    // turns at 24 and the text at 32, giving 24.
    std::uint64_t next = noFrame;
    if (cursorShown(vga)) next = std::min(next, nextMultiple(frame, cursorPhaseFrames));
    if (blinkingTextShown(vga)) next = std::min(next, nextMultiple(frame, textPhaseFrames));
    return next;
}

WindowHost::WindowHost(const pc::VgaAdapter& vga, pc::KeyBuffer& keyboard, WindowDevice& device,
                       std::uint64_t (*clockNs)())
    : vga_(vga), keyboard_(keyboard), device_(device), clockNs_(clockNs) {}

// The window closes in shutdown; at process exit it is left to the system.
WindowHost::~WindowHost() = default;

bool WindowHost::open(std::string& error) {
    // The one frame the window is drawn from, taken before the show starts.
    frame_ = std::make_unique<render::Frame>();
    const render::DisplayGeometry geometry = render::displayGeometry(vga_);
    if (!device_.open(geometry.width, geometry.height, error)) return false;
    open_ = true;
    // The clock's zero has to be set before the first present, which gets its frame number through
    // nowUs.
    startNs_ = clockNs_();
    presentIfDue();
    return true;
}

std::uint64_t WindowHost::nowUs() { return (clockNs_() - startNs_) / 1000u; }

void WindowHost::presentIfDue() {
    const std::uint64_t frame = frameAtUs(nowUs());
    // Allows one picture per frame here. A change within a frame already shown stays due, as its
    // change count still differs, and is drawn in a later frame.
    if (frame == lastPresentFrame_ || !schedule_.due(vga_, frame)) return;
    present(frame);
}

void WindowHost::showNow() {
    const std::uint64_t frame = frameAtUs(nowUs());
    if (schedule_.due(vga_, frame)) present(frame);
}

void WindowHost::present(std::uint64_t frame) {
    render::renderFrame(vga_, schedule_.phaseAt(vga_, frame), *frame_);
    device_.show(frame_->pixels.data(), frame_->width, frame_->height);
    schedule_.shown(vga_, frame);
    lastPresentFrame_ = frame;
    ++presentCount_;
}

std::uint64_t WindowHost::nextPresentUs() {
    // A changed display is shown at the next frame; a still one only when
    // its cursor or blinking text turns.
    if (schedule_.displayChangedSinceShown(vga_))
        return lastPresentFrame_ == noFrame ? 0 : frameStartUs(lastPresentFrame_ + 1);
    const std::uint64_t frame = frameAtUs(nowUs());
    const std::uint64_t next = schedule_.nextChangeFrame(vga_, frame);
    return next == noFrame ? noFrame : frameStartUs(next);
}

// True ends the wait. Keys and the break only go into the keyboard buffer, where pumpOnce looks
// for them; in the final wait they end it instead and are not stored.
bool WindowHost::take(const WindowInput& input, Wanted wanted) {
    switch (input.kind) {
        case WindowInput::Kind::none: return false;
        case WindowInput::Kind::key:
            // A held key's repeats do not count, so a key still down when the show ends does not
            // close the window.
            if (wanted == Wanted::anyInput) return !input.repeat;
            pc::pushKey(keyboard_, input.key);
            return false;
        case WindowInput::Kind::breakKey:
            if (wanted == Wanted::anyInput) return true;
            keyboard_.breakPending = true;
            return false;
        case WindowInput::Kind::click: return wanted == Wanted::anyInput;
        case WindowInput::Kind::closed:
            if (wanted == Wanted::anyInput) return true;
            // The system's break signal: the program ends at once, restoring nothing.
            device_.close();
            open_ = false;
            // _Exit runs no destructors or exit handlers and need not flush streams, so buffered
            // output is written out first.
            std::fflush(nullptr);
            std::_Exit(255);
    }
    return false;
}

bool WindowHost::pumpOnce(std::uint64_t deadlineUs, Wanted wanted) {
    WindowInput input;
    while (device_.nextInput(0, input))
        if (take(input, wanted)) return true;
    // Checked after the waiting input is drained, and also finds keys buffered before this call.
    if (wanted == Wanted::key && (pc::keyAvailable(keyboard_) || keyboard_.breakPending)) return true;
    presentIfDue();
    const std::uint64_t now = nowUs();
    // Comes after presenting, so a due picture is shown even when the deadline has already passed.
    if (deadlineUs != noFrame && now >= deadlineUs) return true;
    const std::uint64_t wakeUs = std::min(deadlineUs, nextPresentUs());
    int timeoutMs = -1;
    // Rounded up to whole milliseconds: 1500 microseconds wait 2 ms. Rounding down would turn the
    // last part of a wait into a busy loop.
    if (wakeUs != noFrame) timeoutMs = wakeUs <= now ? 0 : static_cast<int>((wakeUs - now + 999) / 1000);
    // A timeout returns false, and the caller's next pass presents or finds the deadline reached.
    return device_.nextInput(timeoutMs, input) && take(input, wanted);
}

void WindowHost::sleepUntilUs(std::uint64_t deadlineUs) {
    while (!pumpOnce(deadlineUs, Wanted::time)) {
    }
}

void WindowHost::waitForKey() {
    while (!pumpOnce(noFrame, Wanted::key)) {
    }
}

void WindowHost::shutdown(int exitCode) {
    // Covers a second call and a window that failed to open.
    if (!open_) return;
    // After the break key the program ends as in a terminal: once "^C" is
    // on the screen, at once, without waiting for the next frame's time.
    if (exitCode == breakExitCode) {
        showNow();
        device_.close();
        open_ = false;
        return;
    }
    while (!pumpOnce(noFrame, Wanted::anyInput)) {
    }
    device_.close();
    open_ = false;
}

}  // namespace host
