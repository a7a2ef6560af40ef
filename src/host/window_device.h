// What the window host needs of a window, free of any windowing library's
// types: a picture to show and what the user does. The SDL2 window is built
// as a module of its own that the program opens only for --window, so that
// headless and terminal runs never load SDL2 and the libraries it pulls in.
#pragma once

#include <cstdint>
#include <string>

#include "pc/keyboard.h"

namespace host {

struct WindowInput {
    enum class Kind : std::uint8_t {
        none,
        key,       // a key that types `key`
        breakKey,  // Pause/Break, Ctrl+C
        click,     // a mouse button pressed in the window
        closed,    // the window was closed or the program asked to quit
    };
    Kind kind = Kind::none;
    pc::KeyCode key{};
    bool repeat = false;  // the key held down, typing again
};

class WindowDevice {
public:
    virtual ~WindowDevice() = default;

    // Opens a window for a picture of width x height dots; on failure says
    // why in a few words, and nothing is left open.
    virtual bool open(int width, int height, std::string& error) = 0;
    // Shows a picture of 0x00RRGGBB dots, `width` a scan line. The window
    // keeps it and shows it again by itself when uncovered, resized or
    // switched to full screen and back.
    virtual void show(const std::uint32_t* pixels, int width, int height) = 0;
    // Waits up to `timeoutMs` (negative: until something happens) for the
    // user; false when the time ran out first.
    virtual bool nextInput(int timeoutMs, WindowInput& input) = 0;
    virtual void close() = 0;
};

// The module's one entry point: a new window device, owned by the caller.
using WindowDeviceFactory = WindowDevice* (*)();
inline constexpr const char* windowModuleFileName = "presentation-window.so";
inline constexpr const char* windowModuleEntryName = "presentationCreateWindowDevice";

}  // namespace host
