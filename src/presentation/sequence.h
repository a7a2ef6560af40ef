// The presentation: five screens, fades between them, the credits.
#pragma once

#include <string_view>

void hideCursor();
void showCursor();

// Writes the text at the cursor through screenOut; "|NN" (01..15) sets the
// colour and is not shown. Ends the line.
void writePiped(std::string_view text);

inline constexpr std::string_view creditGroupLine = "|15\xDA\xC4|07\xC4|08\xC4 |09ANSi|01: |03VaLMoRiX";
inline constexpr std::string_view creditCoderLine = "|15\xDA\xC4|07\xC4|08\xC4 |09Coding|01: |03ZoRBiT";

// The whole show, from startServices to exitProgram; it does not return.
[[noreturn]] void runPresentation();
