#include "host/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace host {

std::unique_ptr<WindowDevice> openWindowModule(std::string& error) {
    char executable[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0) {
        error = "cannot find where the program lives, so not the window module either";
        return nullptr;
    }
    std::string path(executable, static_cast<std::size_t>(length));
    path.resize(path.rfind('/') + 1);
    path += windowModuleFileName;
    if (access(path.c_str(), F_OK) != 0) {
        error = std::string("the window host is not built in (no ") + windowModuleFileName +
                " beside the program); try --headless";
        return nullptr;
    }
    // Never closed: SDL keeps threads and handlers of its own until the process ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        error = std::string("cannot load the window host: ") + dlerror();
        return nullptr;
    }
    const auto create = reinterpret_cast<WindowDeviceFactory>(dlsym(module, windowModuleEntryName));
    if (!create) {
        error = std::string("the window module has no ") + windowModuleEntryName;
        return nullptr;
    }
    return std::unique_ptr<WindowDevice>(create());
}

}  // namespace host
