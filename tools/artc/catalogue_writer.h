// The catalogue's C++: each screen's records as constant string views, a
// record that recurs within a screen stored once and referred to again.
#pragma once

#include <string>
#include <vector>

namespace artc {

struct CompiledScreen {
    std::string sourceName;
    std::vector<std::string> records;
};

std::string catalogueSource(const std::vector<CompiledScreen>& screens);

}  // namespace artc
