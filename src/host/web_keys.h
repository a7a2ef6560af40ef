// Key presses of a web page, named by the key's place on the keyboard
// (KeyboardEvent.code), to the PC's key codes as a US keyboard types them.
#pragma once

#include <string_view>

#include "host/keys.h"

namespace host {

// False for keys that type nothing (modifiers alone, the numeric keypad's
// digits, keys a US keyboard lacks).
bool pcKeyOfKeyboardCode(std::string_view code, KeyModifiers modifiers, pc::KeyCode& key);

// Pause/Break, and Ctrl with C: the break key.
bool isBreakKeyboardCode(std::string_view code, KeyModifiers modifiers);

}  // namespace host
