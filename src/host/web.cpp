#include "host/web.h"

#include <emscripten.h>
#include <unistd.h>

#include <limits>

#include "host/web_keys.h"
#include "render/render.h"

// The page's side of the host lives in web/index.html as Module.page; these
// are the only calls into it.
EM_JS(double, webNowMs, (), { return performance.now(); });
EM_ASYNC_JS(void, webWait, (double timeoutMs, int wakeOnKey), { await Module.page.wait(timeoutMs, wakeOnKey); });
// The next key press as its KeyboardEvent.code in `code`, and its modifiers
// (1 Shift, 2 Ctrl, 4 Alt, 8 Caps Lock); -1 when none is waiting.
EM_JS(int, webTakeKey, (char* code, int capacity), {
    const key = Module.page.takeKey();
    if (!key) return -1;
    stringToUTF8(key.code, code, capacity);
    return key.modifiers;
});
EM_JS(void, webDraw, (const void* rgba, int width, int height, int cursorOn),
      { Module.page.draw(HEAPU8.buffer, rgba, width, height, cursorOn); });
EM_JS(void, webSlept, (double startedMs, double deadlineMs, double wokeMs),
      { Module.page.slept(startedMs, deadlineMs, wokeMs); });
EM_JS(void, webKeyWait, (int blocking), { Module.page.keyWait(blocking); });
EM_JS(void, webEnded, (int exitCode), { Module.page.ended(exitCode); });
EM_JS(void, webShowLine, (const char* text, int length), { Module.page.fail(UTF8ToString(text, length)); });
EM_JS(int, webTraceWanted, (), { return Module.page.trace ? 1 : 0; });
EM_JS(void, webWantFrame, (), { Module.page.wantFrame(); });

namespace host {
namespace {

// The frame the canvas shows, turned into the canvas's RGBA bytes in place.
render::Frame webFrame;
// The host the page's animation frames present.
WebHost* presentingHost = nullptr;

constexpr int keyCodeCapacity = 32;

}  // namespace

WebHost::WebHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard)
    : display_(display), keyboard_(keyboard), startMs_(webNowMs()) {
    presentingHost = this;
}

std::uint64_t WebHost::nowUs() {
    const double elapsedMs = webNowMs() - startMs_;
    return elapsedMs <= 0 ? 0 : static_cast<std::uint64_t>(elapsedMs * 1000.0);
}

void WebHost::sleepUntilUs(std::uint64_t deadlineUs) {
    const double startedMs = webNowMs();
    for (;;) {
        takeKeys();
        const std::uint64_t now = nowUs();
        if (now >= deadlineUs) break;
        webWait(static_cast<double>(deadlineUs - now) / 1000.0, 0);
    }
    webSlept(startedMs, startMs_ + static_cast<double>(deadlineUs) / 1000.0, webNowMs());
}

void WebHost::waitForKey() {
    for (;;) {
        takeKeys();
        if (pc::keyAvailable(keyboard_) || keyboard_.breakPending) return;
        webKeyWait(1);  // blocked, as the page sees it (again after a key that typed nothing)
        webWait(std::numeric_limits<double>::infinity(), 1);
    }
}

void WebHost::keyWait() {
    present(true);  // the canvas shows at once what the wait shows
    webKeyWait(0);
}

void WebHost::takeKeys() {
    char code[keyCodeCapacity];
    for (int modifierBits; (modifierBits = webTakeKey(code, keyCodeCapacity)) >= 0;) {
        KeyModifiers modifiers;
        modifiers.shift = (modifierBits & 1) != 0;
        modifiers.ctrl = (modifierBits & 2) != 0;
        modifiers.alt = (modifierBits & 4) != 0;
        modifiers.capsLock = (modifierBits & 8) != 0;
        if (isBreakKeyboardCode(code, modifiers)) {
            keyboard_.breakPending = true;
            continue;
        }
        pc::KeyCode key;
        if (pcKeyOfKeyboardCode(code, modifiers, key)) pc::pushKey(keyboard_, key);
    }
}

void WebHost::displayChanged() {
    if (frameAsked_) return;
    frameAsked_ = true;
    webWantFrame();
}

bool WebHost::present(bool always) {
    frameAsked_ = false;
    // The cursor's lines shown (bit 5 of its start hides it), or blinking text.
    bool changesByItself = pc::isTextMode(display_.videoMode) && (display_.cursorStart & 0x20) == 0;
    if (!changesByItself && display_.modeSet) {
        if (!blinkScanned_ || blinkScannedChangeCount_ != display_.changeCount) {
            blinking_ = false;
            const int cells = display_.grid.rows * display_.grid.columns;
            for (int i = 0; i < cells && !blinking_; ++i) blinking_ = (pc::textView(display_).cells[i].attribute & 0x80) != 0;
            blinkScanned_ = true;
            blinkScannedChangeCount_ = display_.changeCount;
        }
        changesByItself = blinking_;
    }
    // The card's frame count on the browser's clock gives the blink phase.
    const std::uint64_t frame = nowUs() * render::framesPerSecond / 1000000u;
    const std::uint64_t blinkCycle = frame / 8;
    if (!always && presented_ && presentedChangeCount_ == display_.changeCount &&
        presentedBlinkCycle_ == blinkCycle)
        return changesByItself;
    const render::BlinkPhase phase = render::blinkPhaseOfFrame(frame);
    render::renderFrame(display_, phase, webFrame);
    // 0x00RRGGBB to the bytes R, G, B, 255 of a little-endian word.
    const int count = webFrame.width * webFrame.height;
    for (int i = 0; i < count; ++i) {
        const render::Pixel p = webFrame.pixels[i];
        webFrame.pixels[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
    // A picture that cannot change by itself looks the same in either phase: "on".
    webDraw(webFrame.pixels.data(), webFrame.width, webFrame.height, phase.cursorOn || !changesByItself ? 1 : 0);
    presented_ = true;
    presentedChangeCount_ = display_.changeCount;
    presentedBlinkCycle_ = blinkCycle;
    return changesByItself;
}

void WebHost::shutdown(int exitCode) {
    if (ended_) return;
    ended_ = true;
    present(true);
    webEnded(exitCode);
}

bool webTraceRequested() { return webTraceWanted() != 0; }

void showWebPageLine(std::string_view text) { webShowLine(text.data(), static_cast<int>(text.size())); }

void endWebShow(int exitCode) {
    (void)exitCode;
    // The runtime stays: the page goes on presenting the display (the
    // cursor blinks) while the program waits here for good.
    for (;;) webWait(std::numeric_limits<double>::infinity(), 0);
}

}  // namespace host

// Called by the page on every animation frame.
// 1 while it wants the next one too.
extern "C" EMSCRIPTEN_KEEPALIVE int webPresent() {
    return host::presentingHost && host::presentingHost->present(false) ? 1 : 0;
}

// The top of the heap, for the page's check that the show allocates nothing.
extern "C" EMSCRIPTEN_KEEPALIVE unsigned webHeapTop() { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(sbrk(0))); }
