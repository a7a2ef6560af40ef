// The window device on SDL2, built as the module presentation-window.so:
// the only file that knows SDL. Shows the host's picture integer-scaled and
// corrected to the 4:3 screen of the monitor; keys as a US keyboard types
// them; Alt+Enter switches to full screen and back.
#include <SDL.h>
#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "host/keys.h"
#include "host/window_device.h"

// Last: with X, it brings Xlib's macros (KeyPress, None, ...).
#include <SDL_syswm.h>

namespace host {
namespace {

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

// The key a window key press types: PC scan code and character code; false
// for keys that type nothing (modifiers alone, unknown keys).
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

// Drivers that show nothing anyone can see (evdev is the dummy with the
// console's input devices): only when SDL_VIDEODRIVER asks for them.
bool invisibleDriver(const char* name) {
    return std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0 ||
           std::strcmp(name, "evdev") == 0;
}

// Whether a Wayland client could find a compositor at all; without this the
// Wayland library prints its own complaint before failing.
bool waylandConceivable() {
    const char* socket = SDL_getenv("WAYLAND_SOCKET");
    const char* display = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtimeDirectory = SDL_getenv("XDG_RUNTIME_DIR");
    return (socket && *socket) || (display && display[0] == '/') || (runtimeDirectory && *runtimeDirectory);
}

// A render node of a graphics card; without one GL is drawn on the CPU.
bool graphicsCardPresent() {
    DIR* devices = opendir("/dev/dri");
    if (!devices) return false;
    bool found = false;
    while (const dirent* entry = readdir(devices))
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) found = true;
    closedir(devices);
    return found;
}

// A GL renderer that Mesa rasterises on the CPU (no graphics card: a virtual
// X server, a remote display): dozens of threads and 100 MB for a picture
// SDL's software renderer draws at a fraction of the cost.
bool drawsWithSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned glRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(glRenderer));
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                    std::strstr(name, "Software Rasterizer"));
}

// An X server that no window manager runs on: nobody answers SDL's request
// for full screen, so the window covers the screen by itself.
bool xWithoutWindowManager(SDL_Window* window) {
#ifdef WINDOW_HAS_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                          &type, &format, &count, &after, &data);
    const bool found = status == Success && data && count == 1;
    if (data) XFree(data);
    return !found;
#else
    (void)window;
    return false;
#endif
}

// Lives until the process ends and closes only when the host says so: at
// exit the X connection may be gone, and SDL would wait on it for ever.
class SdlWindowDevice final : public WindowDevice {
public:

    bool open(int width, int height, std::string& error) override;
    void show(const std::uint32_t* pixels, int width, int height) override;
    bool nextInput(int timeoutMs, WindowInput& input) override;
    void close() override;

private:
    bool startVideo(std::string& error);
    // Takes one event; true when it is something the host wants.
    bool translate(const SDL_Event& event, WindowInput& input);
    void toggleFullscreen();
    void redraw();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* screen_ = nullptr;    // the picture at its own resolution
    SDL_Texture* enlarged_ = nullptr;  // the picture scaled up by whole numbers
    int screenWidth_ = 0, screenHeight_ = 0;
    int enlargedWidth_ = 0, enlargedHeight_ = 0;
    int windowedWidth_ = 0, windowedHeight_ = 0, windowedX_ = 0, windowedY_ = 0;
    bool fullscreen_ = false;
    bool byHand_ = false;  // full screen as a window that covers the screen
    bool videoStarted_ = false;
};

bool SdlWindowDevice::startVideo(std::string& error) {
    // The program has its own break handling; a terminal's Ctrl-C still
    // arrives, as the window's quit event.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
        error = std::string("cannot start the video driver '") + asked + "': " + SDL_GetError();
        return false;
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* name = SDL_GetVideoDriver(i);
        if (!name || invisibleDriver(name)) continue;
        if (std::strcmp(name, "wayland") == 0 && !waylandConceivable()) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, name);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (display && *display) error = std::string("cannot reach the display ") + display;
    else if (wayland && *wayland) error = std::string("cannot reach the Wayland display ") + wayland;
    else error = "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
}

bool SdlWindowDevice::open(int width, int height, std::string& error) {
    if (!startVideo(error)) {
        SDL_Quit();
        return false;
    }
    videoStarted_ = true;
    (void)width;  // the window follows the monitor's 4:3 screen, not the dots of a line
    // Twice the scan lines where the desktop has room for it, at 4:3.
    int scale = 2;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        while (scale > 1 && (height * scale > usable.h || height * scale * 4 / 3 > usable.w)) --scale;
    }
    windowedHeight_ = height * scale;
    windowedWidth_ = windowedHeight_ * 4 / 3;
    window_ = SDL_CreateWindow("presentation", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedWidth_,
                               windowedHeight_, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    // SDL's own software renderer, straight into the window, where GL would
    // be drawn on the CPU: the same picture for a fifth of the CPU.
    const char* askedRenderer = SDL_getenv("SDL_RENDER_DRIVER");
    const bool rendererAsked = askedRenderer && *askedRenderer;
    const auto createSoftwareRenderer = [this] {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    };
    if (!rendererAsked && !graphicsCardPresent()) renderer_ = createSoftwareRenderer();
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
        if (renderer_ && !rendererAsked && drawsWithSoftwareGl(renderer_)) {
            SDL_DestroyRenderer(renderer_);
            renderer_ = createSoftwareRenderer();
        }
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        close();
        return false;
    }
    return true;
}

void SdlWindowDevice::show(const std::uint32_t* pixels, int width, int height) {
    if (!renderer_) return;
    if (!screen_ || width != screenWidth_ || height != screenHeight_) {
        if (screen_) SDL_DestroyTexture(screen_);
        screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!screen_) return;
        SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
        screenWidth_ = width;
        screenHeight_ = height;
    }
    SDL_UpdateTexture(screen_, nullptr, pixels, width * static_cast<int>(sizeof(std::uint32_t)));
    redraw();
}

void SdlWindowDevice::redraw() {
    if (!renderer_ || !screen_) return;
    const int w = screenWidth_, h = screenHeight_;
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

// The window's own size and place are put back by hand: SDL keeps the full
// screen's size when leaving it where no window manager answers.
void SdlWindowDevice::toggleFullscreen() {
    fullscreen_ = !fullscreen_;
    if (fullscreen_) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    }
    SDL_Rect screen{0, 0, 0, 0};
    if (fullscreen_ && xWithoutWindowManager(window_) &&
        SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        byHand_ = true;
    } else if (fullscreen_) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        if (!byHand_) SDL_SetWindowFullscreen(window_, 0);
        byHand_ = false;
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
    redraw();
}

bool SdlWindowDevice::translate(const SDL_Event& event, WindowInput& input) {
    input = WindowInput{};
    switch (event.type) {
        case SDL_QUIT: input.kind = WindowInput::Kind::closed; return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                input.kind = WindowInput::Kind::closed;
                return true;
            }
            redraw();  // uncovered, resized, shown again: the same picture, laid out anew
            return false;
        case SDL_MOUSEBUTTONDOWN: input.kind = WindowInput::Kind::click; return true;
        case SDL_KEYDOWN: break;
        default: return false;
    }
    const SDL_Keysym& keysym = event.key.keysym;
    const bool alt = (keysym.mod & KMOD_ALT) != 0, ctrl = (keysym.mod & KMOD_CTRL) != 0;
    if (alt && (keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER)) {
        if (!event.key.repeat) toggleFullscreen();
        return false;
    }
    if (keysym.scancode == SDL_SCANCODE_PAUSE || (ctrl && keysym.scancode == SDL_SCANCODE_C)) {
        input.kind = WindowInput::Kind::breakKey;
        return true;
    }
    pc::KeyCode key;
    if (!pcKeyOfSdlKey(keysym.scancode, keysym.sym, keysym.mod, key)) return false;
    input.kind = WindowInput::Kind::key;
    input.key = key;
    input.repeat = event.key.repeat != 0;
    return true;
}

bool SdlWindowDevice::nextInput(int timeoutMs, WindowInput& input) {
    if (!videoStarted_) return false;
    const Uint64 deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(timeoutMs, 0));
    for (;;) {
        SDL_Event event;
        bool got = false;
        if (timeoutMs < 0) {
            got = SDL_WaitEvent(&event) != 0;
        } else {
            const Uint64 now = SDL_GetTicks64();
            const int left = now >= deadline ? 0 : static_cast<int>(deadline - now);
            got = left == 0 ? SDL_PollEvent(&event) != 0 : SDL_WaitEventTimeout(&event, left) != 0;
        }
        if (!got) {
            if (timeoutMs < 0) continue;
            return false;
        }
        if (translate(event, input)) return true;
        if (timeoutMs >= 0 && SDL_GetTicks64() >= deadline) return false;
    }
}

void SdlWindowDevice::close() {
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    if (screen_) SDL_DestroyTexture(screen_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    enlarged_ = screen_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoStarted_) SDL_Quit();
    videoStarted_ = false;
}

}  // namespace
}  // namespace host

extern "C" __attribute__((visibility("default"))) host::WindowDevice* presentationCreateWindowDevice() {
    return new host::SdlWindowDevice();
}
