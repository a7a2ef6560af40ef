// The modules beside the program (presentation-window.so,
// presentation-video.so): each opened only by a run that needs it, so the
// others never load the libraries it links.
#pragma once

#include <string>

namespace host {

// The path of a file in the program's own folder; empty when that folder
// cannot be found.
std::string besideProgram(const char* fileName);

// Opens a module for good (its code may run until the process ends) and
// returns its entry point; null, and why, when it cannot be loaded or lacks
// the entry.
void* openModule(const std::string& path, const char* entryName, std::string& error);

}  // namespace host
