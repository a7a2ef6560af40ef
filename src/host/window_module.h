// Opens the window module, presentation-window.so beside the program, only
// when a window is asked for.
#pragma once

#include <memory>
#include <string>

#include "host/window_device.h"

namespace host {

// The module's window device; null, and why in a few words, when the module
// is missing or cannot be loaded (SDL2 not installed).
std::unique_ptr<WindowDevice> openWindowModule(std::string& error);

}  // namespace host
