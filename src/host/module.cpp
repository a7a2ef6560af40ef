/*
 * Finds files in the running program's own folder through Linux's /proc, and loads shared objects
 * at run time, handing back one named entry point from each.
 */
#include "host/module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace host {

std::string besideProgram(const char* fileName) {
    char executable[PATH_MAX];
    // readlink adds no terminating zero, so the returned length alone bounds the path.
    const ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length <= 0) return {};
    std::string path(executable, static_cast<std::size_t>(length));
    path.resize(path.rfind('/') + 1);
    return path + fileName;
}

void* openModule(const std::string& path, const char* entryName, std::string& error) {
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* why = dlerror();
        error = why ? why : "cannot load " + path;
        return nullptr;
    }
    void* entry = dlsym(module, entryName);
    if (!entry) error = path + " has no " + entryName;
    return entry;
}

}  // namespace host
