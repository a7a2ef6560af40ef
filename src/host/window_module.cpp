/*
 * Finds the module file beside the program, gets its factory function by name and wraps the device
 * that returns in a unique_ptr.
 */
#include "host/window_module.h"

#include <unistd.h>

#include "host/module.h"

namespace host {

std::unique_ptr<WindowDevice> openWindowModule(std::string& error) {
    const std::string path = besideProgram(windowModuleFileName);
    // F_OK tests existence alone; a file that is there but fails to load is reported below with
    // its reason.
    if (path.empty() || access(path.c_str(), F_OK) != 0) {
        error = std::string("the window host is not built in (no ") + windowModuleFileName +
                " beside the program); try --headless";
        return nullptr;
    }
    std::string why;
    const auto create = reinterpret_cast<WindowDeviceFactory>(openModule(path, windowModuleEntryName, why));
    if (!create) {
        error = "cannot load the window host: " + why;
        return nullptr;
    }
    return std::unique_ptr<WindowDevice>(create());
}

}  // namespace host
