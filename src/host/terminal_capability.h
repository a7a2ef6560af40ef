// What the terminal named by TERM can do, from the terminfo database.
#pragma once

namespace host {

// It can address the cursor: it is not "dumb", nor one whose terminfo entry
// lacks cursor addressing. A name terminfo does not know is given the
// benefit of the doubt.
bool terminalAddressesCursor(const char* term);

}  // namespace host
