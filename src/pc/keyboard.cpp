/*
 * Keeps waiting keys in a fixed ring, first in, first out.
 */
#include "pc/keyboard.h"

namespace pc {

bool pushKey(KeyBuffer& buffer, KeyCode key) {
    if (buffer.count == keyBufferCapacity) return false;
    // With head 4095 and count 1, the key wraps to slot 0.
    buffer.keys[(buffer.head + buffer.count) % keyBufferCapacity] = key;
    ++buffer.count;
    return true;
}

bool popKey(KeyBuffer& buffer, KeyCode& key) {
    if (buffer.count == 0) return false;
    key = buffer.keys[buffer.head];
    buffer.head = (buffer.head + 1) % keyBufferCapacity;
    --buffer.count;
    return true;
}

// Leaves breakPending as it was.
void discardKeys(KeyBuffer& buffer) {
    buffer.head = 0;
    buffer.count = 0;
}

}  // namespace pc
