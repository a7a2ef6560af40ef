// artc reports every problem with its input as one line: file, place, message.
#pragma once

#include <stdexcept>
#include <string>

namespace artc {

struct ArtError : std::runtime_error {
    ArtError(std::string placeText, const std::string& message)
        : std::runtime_error(message), place(std::move(placeText)) {}
    std::string place;  // "line 3, column 7", "row 12", "offset 4096", …
};

}  // namespace artc
