#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "host/keys.h"

namespace host {
namespace {

// The frame the window shows; kept out of the host object, which may live on a stack.
render::Frame windowFrame;

constexpr std::uint64_t frameUs(std::uint64_t frame) { return frame * 1000000u / vgaFrameRateHz; }

// Keys with no character code: the BIOS gives 0 and the scan code.
std::uint8_t scanOfSpecialKey(int sdlScancode) {
    switch (sdlScancode) {
        case SDL_SCANCODE_UP: return scan::up;
        case SDL_SCANCODE_DOWN: return scan::down;
        case SDL_SCANCODE_LEFT: return scan::left;
        case SDL_SCANCODE_RIGHT: return scan::right;
        case SDL_SCANCODE_HOME: return scan::home;
        case SDL_SCANCODE_END: return scan::end;
        case SDL_SCANCODE_PAGEUP: return scan::pgup;
        case SDL_SCANCODE_PAGEDOWN: return scan::pgdn;
        case SDL_SCANCODE_INSERT: return scan::ins;
        case SDL_SCANCODE_DELETE: return scan::del;
        case SDL_SCANCODE_F11: return scan::f11;
        case SDL_SCANCODE_F12: return scan::f12;
        default:
            if (sdlScancode >= SDL_SCANCODE_F1 && sdlScancode <= SDL_SCANCODE_F10)
                return static_cast<std::uint8_t>(scan::f1 + (sdlScancode - SDL_SCANCODE_F1));
            return 0;
    }
}

}  // namespace

bool pcKeyOfSdlKey(int sdlScancode, int sdlKeycode, std::uint16_t sdlModifiers, pc::KeyCode& key) {
    key = pc::KeyCode{};
    if (const std::uint8_t special = scanOfSpecialKey(sdlScancode)) {
        key.scan = special;
        return true;
    }
    std::uint8_t character = 0;
    switch (sdlScancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: character = 13; break;
        case SDL_SCANCODE_ESCAPE: character = 27; break;
        case SDL_SCANCODE_BACKSPACE: character = 8; break;
        case SDL_SCANCODE_TAB: character = 9; break;
        case SDL_SCANCODE_SPACE: character = ' '; break;
        default:
            // The layout's own character for the key, where it is plain ASCII.
            if (sdlKeycode > 0x20 && sdlKeycode < 0x7F) character = static_cast<std::uint8_t>(sdlKeycode);
            break;
    }
    if (character == 0) return false;
    KeyModifiers modifiers;
    modifiers.shift = (sdlModifiers & KMOD_SHIFT) != 0;
    modifiers.capsLock = (sdlModifiers & KMOD_CAPS) != 0;
    modifiers.ctrl = (sdlModifiers & KMOD_CTRL) != 0;
    modifiers.alt = (sdlModifiers & KMOD_ALT) != 0;
    key = usKeyOfCharacter(character, modifiers);
    return true;
}

WindowHost::WindowHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard)
    : display_(display), keyboard_(keyboard) {}

WindowHost::~WindowHost() { shutdown(0); }

bool WindowHost::open(std::string& error) {
    // The program has its own break handling; a terminal's Ctrl-C still
    // arrives, as the window's quit event.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    const render::DisplayGeometry geometry = render::displayGeometry(display_);
    // Twice the scan lines where the desktop has room for it, at 4:3.
    int scale = 2;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        while (scale > 1 && (geometry.height * scale > usable.h || geometry.height * scale * 4 / 3 > usable.w))
            --scale;
    }
    const int height = geometry.height * scale;
    window_ = SDL_CreateWindow("presentation", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, height * 4 / 3,
                               height, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_Quit();
        return false;
    }
    startTicks_ = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    nextFrameUs_ = 0;
    present();
    return true;
}

std::uint64_t WindowHost::nowUs() {
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint64_t>(now.count()) - startTicks_;
}

void WindowHost::sleepUntilUs(std::uint64_t deadlineUs) {
    for (;;) {
        pumpEvents();
        presentIfDue();
        if (nowUs() >= deadlineUs) return;
        waitUntil(std::min(deadlineUs, nextFrameUs_));
    }
}

void WindowHost::waitForKey() {
    for (;;) {
        pumpEvents();
        if (pc::keyAvailable(keyboard_) || keyboard_.breakPending) return;
        presentIfDue();
        waitUntil(nextFrameUs_);
    }
}

void WindowHost::waitUntil(std::uint64_t deadlineUs) {
    const std::uint64_t now = nowUs();
    if (now >= deadlineUs) return;
    const auto ms = static_cast<int>((deadlineUs - now + 999) / 1000);
    SDL_WaitEventTimeout(nullptr, ms);
}

void WindowHost::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            // The system's break signal: the program ends at once, restoring nothing.
            shutdown(255);
            std::fflush(nullptr);
            std::_Exit(255);
        }
        if (event.type == SDL_WINDOWEVENT) {
            nextFrameUs_ = 0;  // shown again at once after an expose or a resize
            continue;
        }
        if (event.type != SDL_KEYDOWN) continue;
        const SDL_Keysym& keysym = event.key.keysym;
        const bool alt = (keysym.mod & KMOD_ALT) != 0, ctrl = (keysym.mod & KMOD_CTRL) != 0;
        if (alt && (keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
            if (!event.key.repeat) toggleFullscreen();
            continue;
        }
        if (keysym.scancode == SDL_SCANCODE_PAUSE || (ctrl && keysym.scancode == SDL_SCANCODE_C)) {
            keyboard_.breakPending = true;
            continue;
        }
        pc::KeyCode key;
        if (pcKeyOfSdlKey(keysym.scancode, keysym.sym, keysym.mod, key)) pc::pushKey(keyboard_, key);
    }
}

void WindowHost::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    nextFrameUs_ = 0;
}

void WindowHost::presentIfDue() {
    const std::uint64_t now = nowUs();
    if (now < nextFrameUs_) return;
    frameNumber_ = now * vgaFrameRateHz / 1000000u;
    nextFrameUs_ = frameUs(frameNumber_ + 1);
    present();
}

void WindowHost::present() {
    if (!renderer_) return;
    render::renderFrame(display_, render::blinkPhaseOfFrame(frameNumber_), windowFrame);
    const int w = windowFrame.width, h = windowFrame.height;
    if (!screen_ || w != screenWidth_ || h != screenHeight_) {
        if (screen_) SDL_DestroyTexture(screen_);
        screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!screen_) return;
        SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
        screenWidth_ = w;
        screenHeight_ = h;
    }
    SDL_UpdateTexture(screen_, nullptr, windowFrame.pixels.data(), w * static_cast<int>(sizeof(render::Pixel)));

    // The monitor shows every mode on a 4:3 screen: scan lines scaled by a
    // whole number where the window allows it, the width following the aspect.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    int lineScale = 1;
    while (h * (lineScale + 1) <= outH && h * (lineScale + 1) * 4 / 3 <= outW) ++lineScale;
    int dstH = h * lineScale;
    if (dstH > outH || dstH * 4 / 3 > outW) dstH = std::min(outH, outW * 3 / 4);  // a window smaller than the screen
    const int dstW = dstH * 4 / 3;
    const SDL_Rect dst{(outW - dstW) / 2, (outH - dstH) / 2, dstW, dstH};

    // Dots are enlarged whole, then the width is brought to the aspect smoothly,
    // so the characters stay sharp.
    const int enlargeX = std::max(1, (dstW + w - 1) / w), enlargeY = std::max(1, dstH / h);
    if (!enlarged_ || enlargedWidth_ != w * enlargeX || enlargedHeight_ != h * enlargeY) {
        if (enlarged_) SDL_DestroyTexture(enlarged_);
        enlarged_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w * enlargeX,
                                      h * enlargeY);
        if (enlarged_) SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
        enlargedWidth_ = w * enlargeX;
        enlargedHeight_ = h * enlargeY;
    }
    SDL_Texture* shown = screen_;
    if (enlarged_ && SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
        const SDL_Rect whole{0, 0, enlargedWidth_, enlargedHeight_};
        SDL_RenderCopy(renderer_, screen_, nullptr, &whole);
        SDL_SetRenderTarget(renderer_, nullptr);
        shown = enlarged_;
    }
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, shown, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

void WindowHost::shutdown(int exitCode) {
    (void)exitCode;
    if (!window_) return;
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    if (screen_) SDL_DestroyTexture(screen_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    enlarged_ = screen_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    SDL_Quit();
}

}  // namespace host
