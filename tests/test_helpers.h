// Small helpers the tests share: reading a file whole, a temporary folder
// that goes away with the test, the terminate guard that keeps a test alive
// through the program's end, and a palette from its trace hex.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh folder under the test's temporary directory, removed with
// everything in it when the object goes: a test run leaves nothing behind,
// and runs side by side never share a folder.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix) {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a folder like " << pattern;
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Thrown by the terminate handler so a test survives the program's end.
struct ProgramEnded {
    int exitCode;
};

inline void throwOnTerminate(int exitCode) { throw ProgramEnded{exitCode}; }

// 768 palette bytes from their hex form, two digits each, as the trace writes them.
inline std::array<std::uint8_t, 768> paletteOfHex(const std::string& hex) {
    std::array<std::uint8_t, 768> p{};
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    return p;
}
