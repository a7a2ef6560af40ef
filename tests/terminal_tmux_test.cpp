// The whole show in a real terminal (tmux): at every key wait the pane shows
// what the headless run shows at the same wait, glyph for glyph and colour
// for colour; at the end the terminal is as it was. Skipped without tmux.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/cp437.h"
#include "pc/vga.h"
#include "test_helpers.h"

namespace {

// Gives the command's standard output whole. A pipe that cannot be opened gives an empty string,
// and the exit status is dropped, so callers judge by the text alone.
std::string run(const std::string& command) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

bool tmuxInstalled() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// Lies outside both ranges the parser produces, 24-bit colours up to 0xFFFFFF and indexed ones
// from 0x1000000, so the terminal's own colour is never mistaken for a set one.
constexpr std::uint32_t defaultColour = 0xFFFFFFFFu;

struct PaneCell {
    char32_t character = U' ';
    std::uint32_t foreground = defaultColour;
    std::uint32_t background = defaultColour;
    bool blink = false;
};

// capture-pane -e: text with SGR sequences, the pen carried from line to line.
std::vector<std::vector<PaneCell>> parseCapture(const std::string& text) {
    std::vector<std::vector<PaneCell>> rows(1);
    PaneCell pen;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            rows.emplace_back();
            ++i;
        } else if (b == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < text.size() && !(text[end] >= 0x40 && text[end] <= 0x7e)) ++end;
            // Only sequences ending in 'm' change the pen; others are stepped over whole, up to
            // their final byte between 0x40 and 0x7E.
            if (end < text.size() && text[end] == 'm') {
                std::vector<int> p;
                std::stringstream params(text.substr(i + 2, end - i - 2));
                for (std::string item; std::getline(params, item, ';');) p.push_back(item.empty() ? 0 : std::stoi(item));
                // A bare ESC [ m has no parameters and means a reset, the same as 0.
                if (p.empty()) p.push_back(0);
                for (std::size_t k = 0; k < p.size(); ++k) {
                    const int v = p[k];
                    if (v == 0) pen = PaneCell{};
                    else if (v == 5) pen.blink = true;
                    else if (v == 25) pen.blink = false;
                    else if (v == 39) pen.foreground = defaultColour;
                    else if (v == 49) pen.background = defaultColour;
                    else if ((v == 38 || v == 48) && k + 1 < p.size()) {
                        std::uint32_t colour = defaultColour;
                        // For "38;2;170;85;0" the colour is 0xAA5500. Moving k past the operands
                        // matters: read as codes of their own, that last 0 would reset the pen.
                        if (p[k + 1] == 2 && k + 4 < p.size()) {
                            colour = (std::uint32_t(p[k + 2]) << 16) | (std::uint32_t(p[k + 3]) << 8) | std::uint32_t(p[k + 4]);
                            k += 4;
                        } else if (p[k + 1] == 5 && k + 2 < p.size()) {
                            // The added bit keeps an indexed colour from ever equalling a
                            // snapshot's 24-bit one, so a cell drawn from the terminal's palette
                            // counts as a difference.
                            colour = 0x1000000u | std::uint32_t(p[k + 2]);
                            k += 2;
                        }
                        (v == 38 ? pen.foreground : pen.background) = colour;
                    }
                }
            }
            i = end + 1;
        } else {
            // Decodes UTF-8: the lead byte gives the number of continuation bytes, and each of
            // those adds six bits. E2 96 88 goes from 0x02 to 0x96 to 0x2588, the full block.
            char32_t c = b;
            int extra = 0;
            if (b >= 0xF0) c = b & 0x07, extra = 3;
            else if (b >= 0xE0) c = b & 0x0F, extra = 2;
            else if (b >= 0xC0) c = b & 0x1F, extra = 1;
            for (int k = 1; k <= extra && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
            i += 1 + extra;
            PaneCell cell = pen;
            cell.character = c;
            rows.back().push_back(cell);
        }
    }
    return rows;
}

struct Snapshot {
    int rows = 0, columns = 0, cursorRow = 0;
    std::vector<std::uint8_t> cells;  // character, attribute
    std::array<std::uint8_t, pc::dacBytes> dac{};

    // Goes from the text colour, 0 to 15, through its DAC register to three bytes, scaled to 8
    // bits and packed as 0xRRGGBB, the form PaneCell holds for 24-bit colours.
    std::uint32_t colour(int textColour) const {
        const std::uint8_t* rgb = dac.data() + 3 * pc::textColourRegister[textColour];
        return (std::uint32_t(pc::dacTo8Bit(rgb[0])) << 16) | (std::uint32_t(pc::dacTo8Bit(rgb[1])) << 8) |
               pc::dacTo8Bit(rgb[2]);
    }
};

// The 4 counts the two quotes, the colon and the space around the key, so the pattern must match
// the JSON's spacing exactly. A missing key gives -1, and so does a file that could not be read;
// runWholeShow catches that by asking for more than 0 rows.
int jsonNumber(const std::string& json, const std::string& key) {
    const auto at = json.find("\"" + key + "\": ");
    return at == std::string::npos ? -1 : std::stoi(json.substr(at + key.size() + 4));
}

Snapshot loadSnapshot(const std::string& base) {
    Snapshot s;
    const std::string json = readFile(base + ".json");
    s.rows = jsonNumber(json, "rows");
    s.columns = jsonNumber(json, "columns");
    // The file counts the cursor's row from 1, while the row arithmetic here counts from 0.
    s.cursorRow = jsonNumber(json, "cursorRow") - 1;
    const std::string bin = readFile(base + ".bin");
    s.cells.assign(bin.begin(), bin.end());
    // The pattern is 8 characters long, so the two hex digits of byte i start at dac + 8 + 2 * i.
    // Without it the palette stays all zero, which is black.
    const auto dac = json.find("\"dac\": \"");
    for (int i = 0; i < pc::dacBytes && dac != std::string::npos; ++i)
        s.dac[i] = static_cast<std::uint8_t>(std::stoi(json.substr(dac + 8 + 2 * i, 2), nullptr, 16));
    return s;
}

// Snapshot row `row` holds only black blanks up to `column`.
bool leadingBlanks(const Snapshot& snap, int row, int column) {
    for (int c = 0; c <= column; ++c) {
        // Two bytes a cell, row by row. Codes 0x00, 0x20 and 0xFF all show as blanks, and
        // attribute bits 4 to 6 are the background, bit 7 being blink.
        const std::size_t at = 2 * static_cast<std::size_t>(row * snap.columns + c);
        const std::uint8_t code = snap.cells[at], attribute = snap.cells[at + 1];
        if (!(code == 0x00 || code == 0x20 || code == 0xFF) || snap.colour((attribute >> 4) & 7) != 0) return false;
    }
    return true;
}

// Empty when pane rows [0, count) show snapshot rows [top, top + count) as
// they are seen, else where they first differ. trimmedRows: the rows printed
// into the normal screen at the end.
std::string difference(const std::vector<std::vector<PaneCell>>& pane, const Snapshot& snap, int top, int count,
                       bool trimmedRows = false) {
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < snap.columns; ++column) {
            const std::size_t at = 2 * static_cast<std::size_t>((top + row) * snap.columns + column);
            if (at + 1 >= snap.cells.size()) return "snapshot too short";
            const std::uint8_t code = snap.cells[at], attribute = snap.cells[at + 1];
            const bool written = row < int(pane.size()) && column < int(pane[row].size());
            // A cell the capture lacks is compared as a space in default colours. That never
            // equals a snapshot colour, so outside the trimmedRows allowances it counts as a
            // difference.
            const PaneCell got = written ? pane[row][column] : PaneCell{};
            const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
            // The rows printed into the normal screen at the end stop at their last
            // glyph: the black blanks after it are the terminal's own.
            if (!written && trimmedRows && blank && snap.colour((attribute >> 4) & 7) == 0) continue;
            // A full block that does not blink is a blank in its colour: no seams.
            const bool solid = code == 0xDB && !(attribute & 0x80);
            // A steady 0xDB with attribute 0x1F must appear as a space on the background of colour
            // 15; a blinking one must appear as the block glyph itself.
            bool ok = got.character == (solid ? U' ' : host::cp437ToUnicode[code]);
            // A blank shows no foreground, so whichever one the pen happened to hold is accepted.
            if (!blank && !solid) ok = ok && got.foreground == snap.colour(attribute & 15);
            // Printed above the prompt, the cells keep their black background;
            // the blanks before a row's first glyph are the terminal's own.
            std::uint32_t background = snap.colour(solid ? attribute & 15 : (attribute >> 4) & 7);
            // A blinking full block is left out, since its glyph covers the cell's background.
            if (code != 0xDB || solid) ok = ok && (got.background == background ||
                                                   (trimmedRows && background == 0 && got.background == defaultColour &&
                                                    leadingBlanks(snap, top + row, column)));
            if (!ok) {
                char text[160];
                std::snprintf(text, sizeof text,
                              "row %d column %d: U+%04X fg %06X bg %06X, wanted code %02X attribute %02X", row,
                              column, unsigned(got.character), got.foreground, got.background, code, attribute);
                return text;
            }
        }
    }
    return {};
}

class TmuxPane {
public:
    TmuxPane(int columns, int rows, const std::string& command) {
        static int count = 0;
        // Process id and counter make the name unique, so every pane has a tmux server of its own
        // and kill-server in the destructor cannot end another one.
        socket_ = "presentation-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
        config_ = testing::TempDir() + "/" + socket_ + ".conf";
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // tmux reads it. The status line must be off because it would take one of the pane's rows.
        std::ofstream(config_) << "set -g status off\nset -g remain-on-exit on\n";
        tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
             " -e COLORTERM=truecolor \"" + command + "\"");
    }
    ~TmuxPane() {
        tmux("kill-server");
        std::remove(config_.c_str());
    }
    std::string tmux(const std::string& arguments) const {
        return run("tmux -L " + socket_ + " -f " + config_ + " " + arguments + " 2>/dev/null");
    }
    // -e keeps the colour sequences and -N the trailing spaces; without those, coloured blanks at
    // a row's end would be missing from the comparison.
    std::vector<std::vector<PaneCell>> capture() const { return parseCapture(tmux("capture-pane -p -e -N")); }

private:
    std::string socket_;
    std::string config_;
};

// Polls the pane until it shows the snapshot (somewhere around its cursor
// when the pane is smaller); returns the last difference when it never does.
std::string awaitSnapshot(const TmuxPane& pane, const Snapshot& snap, int paneRows) {
    const int count = paneRows < snap.rows ? paneRows : snap.rows;
    std::string last = "nothing captured";
    // The sleeps alone add up to 25 seconds, so a slow transition has time to finish before the
    // wait counts as failed.
    for (int attempt = 0; attempt < 250; ++attempt) {
        const auto cells = pane.capture();
        for (int top = 0; top + count <= snap.rows; ++top) {
            // Only windows that contain the cursor's row count. With 24 of 50 rows and the cursor
            // in row 30, top runs from 7 to 26.
            if (snap.cursorRow < top || snap.cursorRow >= top + count) continue;
            const std::string d = difference(cells, snap, top, count);
            if (d.empty()) return {};
            // Of several windows only the lowest supplies the message, so a failure is always
            // reported against the same rows.
            if (top == snap.rows - count || snap.rows <= paneRows) last = d;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return last;
}

void runWholeShow(int paneColumns, int paneRows) {
    // Returns from this function only, which is enough because the tests do nothing after calling
    // it.
    if (!tmuxInstalled()) GTEST_SKIP() << "tmux is not installed";
    const TemporaryFolder folder("tmux-" + std::to_string(paneRows));
    const std::string& dir = folder.path();
    // The headless run ends before the pane starts, so every expected snapshot is on disk by the
    // first comparison.
    ASSERT_EQ(std::system((std::string(PRESENTATION_BINARY) + " --headless --snapshots " + dir + "/snap >/dev/null").c_str()), 0);

    // The last sleep keeps the script alive while the pane is examined, and the word "after" marks
    // where later output lands.
    const std::string script = "stty -g > " + dir + "/before; " PRESENTATION_BINARY "; echo $? > " + dir +
                               "/rc; stty -g > " + dir + "/after; printf after; sleep 60";
    TmuxPane pane(paneColumns, paneRows, "sh -c '" + script + "'");
    // A key goes out only once the pane shows the snapshot of this wait, so none is typed ahead
    // into a transition.
    for (int wait = 1; wait <= 5; ++wait) {
        const Snapshot snap = loadSnapshot(dir + "/snap/wait-" + std::to_string(wait));
        ASSERT_GT(snap.rows, 0) << "no headless snapshot of wait " << wait;
        const std::string d = awaitSnapshot(pane, snap, paneRows);
        ASSERT_EQ(d, "") << "key wait " << wait;
        pane.tmux("send-keys Space");
    }
    std::string rc;
    for (int attempt = 0; attempt < 200 && rc.empty(); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        rc = readFile(dir + "/rc");
    }
    EXPECT_EQ(rc, "0\n");
    // The script still has to save the second stty state and print its word after writing rc; the
    // pause gives it time for both.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(readFile(dir + "/before"), readFile(dir + "/after"));
    EXPECT_EQ(pane.tmux("display -p '#{cursor_flag} #{alternate_on}'"), "1 0\n") << "cursor shown, normal screen";

    // The credits stay above the prompt, and what follows is in the terminal's own colours.
    const Snapshot end = loadSnapshot(dir + "/snap/end");
    const auto cells = pane.capture();
    EXPECT_EQ(difference(cells, end, 0, 2, true), "");
    ASSERT_GE(cells.size(), 3u);
    // The credits take rows 0 and 1, so row 2 must hold the five letters of "after", whose first
    // cell is checked below.
    ASSERT_GE(cells[2].size(), 5u);
    EXPECT_EQ(cells[2][0].character, U'a');
    EXPECT_EQ(cells[2][0].foreground, defaultColour);
    EXPECT_EQ(cells[2][0].background, defaultColour);
    std::system(("rm -rf " + dir).c_str());
}

TEST(TerminalInTmux, WholeShowAt80x50MatchesTheHeadlessRun) { runWholeShow(80, 50); }

TEST(TerminalInTmux, WholeShowAt80x24KeepsTheCursorRowsInView) { runWholeShow(80, 24); }

}  // namespace
