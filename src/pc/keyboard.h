// The BIOS keyboard buffer: key codes in the order they were pressed, and
// the flag the break key sets.
#pragma once

#include <cstdint>

namespace pc {

struct KeyCode {
    std::uint8_t character = 0;  // 0 for keys without a character code
    std::uint8_t scan = 0;
};

// Larger than the PC's 15 keys: a paste into the terminal must not drop keys.
inline constexpr int keyBufferCapacity = 4096;

struct KeyBuffer {
    KeyCode keys[keyBufferCapacity] = {};
    int head = 0;
    int count = 0;
    bool breakPending = false;
};

bool pushKey(KeyBuffer& buffer, KeyCode key);  // false when the buffer is full
bool popKey(KeyBuffer& buffer, KeyCode& key);
inline bool keyAvailable(const KeyBuffer& buffer) { return buffer.count > 0; }
void discardKeys(KeyBuffer& buffer);

}  // namespace pc
