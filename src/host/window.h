// The window host: the display in an SDL2 window, presented at the VGA's
// 70 frames a second, integer-scaled and corrected to the 4:3 screen of the
// monitor; keys from the window into the keyboard buffer; the real clock.
#pragma once

#include <cstdint>
#include <string>

#include "host/host.h"
#include "render/render.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

inline constexpr std::uint64_t vgaFrameRateHz = 70;

class WindowHost final : public Host {
public:
    WindowHost(const pc::VgaAdapter& display, pc::KeyBuffer& keyboard);
    ~WindowHost() override;

    // Opens the window; on failure says why.
    bool open(std::string& error);

    std::uint64_t nowUs() override;
    void sleepUntilUs(std::uint64_t deadlineUs) override;
    void waitForKey() override;
    void shutdown(int exitCode) override;

private:
    void pumpEvents();
    void presentIfDue();
    void present();
    void toggleFullscreen();
    // Blocks in the event queue until an event, the next frame or the deadline.
    void waitUntil(std::uint64_t deadlineUs);

    const pc::VgaAdapter& display_;
    pc::KeyBuffer& keyboard_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* screen_ = nullptr;    // the display at its own resolution
    SDL_Texture* enlarged_ = nullptr;  // the display scaled up by whole numbers
    int screenWidth_ = 0, screenHeight_ = 0;
    int enlargedWidth_ = 0, enlargedHeight_ = 0;
    std::uint64_t startTicks_ = 0;
    std::uint64_t nextFrameUs_ = 0;
    std::uint64_t frameNumber_ = 0;
    bool fullscreen_ = false;
};

// The key a window key press types: PC scan code and character code; false
// for keys that type nothing (modifiers alone, unknown keys).
bool pcKeyOfSdlKey(int sdlScancode, int sdlKeycode, std::uint16_t sdlModifiers, pc::KeyCode& key);

}  // namespace host
