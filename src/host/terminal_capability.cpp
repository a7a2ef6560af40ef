#include "host/terminal_capability.h"

// Last: the terminfo header defines macros (`columns`, `lines`) that no
// other header may meet.
#include <term.h>

#include <cstring>

namespace host {

bool terminalAddressesCursor(const char* term) {
    if (term == nullptr || *term == '\0') return true;
    if (std::strcmp(term, "dumb") == 0) return false;
    int error = 0;
    TERMINAL* const before = cur_term;
    if (setupterm(term, -1, &error) != 0) return true;
    const char* const cursorAddress = tigetstr("cup");
    const bool addresses = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
    del_curterm(set_curterm(before));
    return addresses;
}

}  // namespace host
