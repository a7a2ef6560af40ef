// The terminal frames, read back through a terminal emulator (libvterm):
// whatever the display goes through, the terminal must end up showing it,
// and it must cost few bytes.
#include <gtest/gtest.h>
#include <vterm.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "host/cp437.h"
#include "host/terminal_capability.h"
#include "host/terminal_frame.h"
#include "palette/fader.h"
#include "render/render.h"
#include "pc/console.h"
#include "pc/vga.h"
#include "platform/services.h"
#include "presentation/command_line.h"
#include "presentation/sequence.h"
#include "screens/screen_stream.h"
#include "terminal_expect.h"
#include "test_helpers.h"

using namespace platform;

namespace {

using host::ColourDepth;
using host::TerminalFrame;

// A libvterm terminal that the frames are written into, with what libvterm reports through
// callbacks kept in public fields for the tests to read.
class VirtualTerminal {
public:
    VirtualTerminal(int rows, int columns) : vt_(vterm_new(rows, columns)) {
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        // libvterm keeps no second screen unless asked, and a request for the alternate screen
        // would then change nothing.
        vterm_screen_enable_altscreen(screen_, 1);
        // libvterm takes plain C function pointers, so the lambdas capture nothing and find their
        // object through the user pointer given at registration.
        callbacks_.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* self = static_cast<VirtualTerminal*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = value->boolean != 0;
            if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = value->number;
            if (prop == VTERM_PROP_ALTSCREEN) self->alternateScreen = value->boolean != 0;
            return 1;
        };
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        // The palette entries set with OSC 4, which libvterm leaves to us.
        fallbacks_.osc = [](const char* command, std::size_t length, void* user) {
            auto* self = static_cast<VirtualTerminal*>(user);
            unsigned index = 0, r = 0, g = 0, b = 0;
            // The string comes with a length and no terminating null, which sscanf needs, hence
            // the copy. "4;1;rgb:ab/cd/ef" fills all four values and sets entry 1 to 0xABCDEF;
            // anything else, or an index above 15, counts as another string.
            const std::string text(command, length);
            if (std::sscanf(text.c_str(), "4;%u;rgb:%2x/%2x/%2x", &index, &r, &g, &b) == 4 && index < 16)
                self->palette[index] = (r << 16) | (g << 8) | b;
            else
                ++self->otherStrings;
            return 1;
        };
        vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks_, this);
        // libvterm needs a reset before its first input. It comes after the callbacks are
        // registered, so properties set by the reset reach the fields too.
        vterm_screen_reset(screen_, 1);
    }
    ~VirtualTerminal() { vterm_free(vt_); }
    // Not copyable: libvterm holds pointers to this object and to its callback tables, and a copy
    // would free the same terminal twice.
    VirtualTerminal(const VirtualTerminal&) = delete;
    VirtualTerminal& operator=(const VirtualTerminal&) = delete;

    void write(std::span<const std::uint8_t> bytes) {
        vterm_input_write(vt_, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void resize(int rows, int columns) { vterm_set_size(vt_, rows, columns); }
    // A cell never written, or erased since, has 0 as its first character, which the tests tell
    // apart from a written space.
    VTermScreenCell cell(int row, int column) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, column}, &c);
        return c;
    }
    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }

    bool cursorVisible = true;
    int cursorShape = 0;
    bool alternateScreen = false;
    // Entries stay 0 until a sequence sets them.
    std::uint32_t palette[16] = {};  // as set with OSC 4, 0xRRGGBB
    int otherStrings = 0;            // OSC strings other than a palette entry

private:
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    VTermParserCallbacks fallbacks_{};
};

using terminal_expect::blankGlyph;
using terminal_expect::colourValue;
using terminal_expect::expectedColour;

// The terminal shows the display rows from `top` on: glyphs, the colours that
// are seen (not the foreground of a blank) and the cursor. A full block that
// does not blink shows as a blank in its colour, so no seam runs through it.
void expectShows(const VirtualTerminal& term, const pc::VgaAdapter& vga, int top, int rows, int columns,
                 ColourDepth depth, const std::string& when) {
    // Stops after five wrong cells, since one misplaced row or scroll would otherwise report
    // thousands.
    int mismatches = 0;
    for (int row = 0; row < rows && mismatches < 5; ++row) {
        for (int column = 0; column < columns && mismatches < 5; ++column) {
            pc::Cell want = pc::textView(vga).at(top + row, column);
            // Bits 4 to 6 of the attribute are the background and bit 7 is blinking: 0x9E is
            // colour 14 on 1, blinking.
            int wantBackground = (want.attribute >> 4) & 7;
            // A steady full block is expected as a blank on its foreground colour: 0xDB with
            // attribute 0x1E becomes a blank on 14, not on 1.
            if (want.character == 0xDB && !(want.attribute & 0x80)) {
                wantBackground = want.attribute & 15;
                want = pc::Cell{0x20, 0x00};
            }
            const VTermScreenCell got = term.cell(row, column);
            const char32_t wantChar = host::cp437ToUnicode[want.character];
            // An empty cell looks the same as a space, so both are accepted where the display has
            // a blank.
            const char32_t gotChar = got.chars[0] == 0 ? U' ' : got.chars[0];
            bool ok = gotChar == wantChar;
            // Foreground and blinking cannot be seen on a blank, so the frame is free to leave
            // them at whatever costs least.
            if (!blankGlyph(want.character))
                ok = ok && colourValue(got.fg) == expectedColour(vga, want.attribute & 15, depth) &&
                     (got.attrs.blink != 0) == ((want.attribute & 0x80) != 0);
            if (want.character != 0xDB || (want.attribute & 0x80))
                ok = ok && colourValue(got.bg) == expectedColour(vga, wantBackground, depth);
            if (!ok) {
                ++mismatches;
                ADD_FAILURE() << when << ": cell " << row << "," << column << " shows U+" << std::hex
                              << static_cast<unsigned>(gotChar) << " fg " << colourValue(got.fg) << " bg "
                              << colourValue(got.bg) << ", wanted code " << unsigned(want.character)
                              << " attribute " << unsigned(want.attribute);
            }
        }
    }
    // The display's cursor row is turned into a terminal row. A cursor outside the part in view
    // must be hidden even when the display shows it, and its position is then not checked.
    const int cursorRow = vga.grid.cursorRow - top;
    const bool shown = !pc::cursorHidden(vga) && cursorRow >= 0 && cursorRow < rows && vga.grid.cursorColumn < columns;
    EXPECT_EQ(term.cursorVisible, shown) << when;
    if (shown) {
        EXPECT_EQ(term.cursor().row, cursorRow) << when;
        EXPECT_EQ(term.cursor().col, vga.grid.cursorColumn) << when;
    }
}

// A display in mode 3 with 25 or 50 rows, apart from the global machine, so each test starts from
// a fresh one.
struct Display {
    pc::VgaAdapter vga{};
    explicit Display(bool rows50 = false) { pc::setVideoMode(vga, 3, rows50); }
    void draw(std::string_view bytes) {
        // Every call starts a new console, while the cursor position lives in the grid and carries
        // over from call to call.
        pc::AnsiConsole console;
        pc::consoleWrite(console, vga.memory, vga.grid, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    void fadeTo(int step) {  // step of 26 toward black, as the fader scales
        // Scales from the default palette and not from the DAC's present values, so steps do not
        // build on each other. A value of 42 becomes 21 at step 13 and 0 at step 26.
        const auto& full = pc::defaultPalette();
        for (int i = 0; i < pc::dacBytes; ++i)
            vga.dac[i] = static_cast<std::uint8_t>(full[i] * (26 - step) / 26);
    }
};

// Each frame holds only what changed since the one before, so every frame rendered has to reach
// the emulator, in order, or the two fall out of step. The bytes are returned for the tests that
// measure them.
std::span<const std::uint8_t> show(TerminalFrame& frame, VirtualTerminal& term, const pc::VgaAdapter& vga) {
    const auto bytes = frame.render(vga);
    term.write(bytes);
    return bytes;
}

TEST(TerminalFrame, TerminalFollowsTheDisplayThroughEveryKindOfChange) {
    for (const ColourDepth depth : {ColourDepth::trueColour, ColourDepth::palette256}) {
        const std::string mode = depth == ColourDepth::trueColour ? "24-bit: " : "256 colours: ";
        Display display;
        pc::VgaAdapter& vga = display.vga;
        VirtualTerminal term(50, 80);
        TerminalFrame frame(depth, true);
        frame.resize(50, 80);

        // Every code in every attribute, blinking ones included.
        for (int i = 0; i < 80 * 25; ++i) pc::screenCells(vga)[i] = pc::Cell{std::uint8_t(i), std::uint8_t(i * 7 / 3)};
        // Bit 5 of the VGA's cursor start register switches the cursor off, so 0x20 hides it. The
        // smaller values further down are scan lines: 6 starts low and gives an underline, 0
        // starts at the top and gives a block.
        vga.cursorStart = 0x20;
        show(frame, term, vga);
        expectShows(term, vga, 0, 25, 80, depth, mode + "all codes");
        EXPECT_TRUE(show(frame, term, vga).empty()) << mode << "an unchanged frame costs nothing";

        // Takes the steps 1, 6, 11, 16, 21 and 26, the last of them fully black.
        for (int step = 1; step <= 26; step += 5) {
            display.fadeTo(step);
            show(frame, term, vga);
            expectShows(term, vga, 0, 25, 80, depth, mode + "fade step " + std::to_string(step));
        }

        // The cursor: shown where the display has it, hidden again.
        vga.cursorStart = 6;
        pc::placeCursor(vga.grid, 12, 40);
        show(frame, term, vga);
        expectShows(term, vga, 0, 25, 80, depth, mode + "cursor shown");
        EXPECT_EQ(term.cursorShape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
        vga.cursorStart = 0;
        show(frame, term, vga);
        EXPECT_EQ(term.cursorShape, VTERM_PROP_CURSORSHAPE_BLOCK);
        vga.cursorStart = 0x20;
        show(frame, term, vga);
        expectShows(term, vga, 0, 25, 80, depth, mode + "cursor hidden");

        // Random damage, palette changes and scrolls.
        std::mt19937 random(7);
        for (int round = 0; round < 40; ++round) {
            const int changes = static_cast<int>(random() % 60);
            for (int k = 0; k < changes; ++k)
                pc::screenCells(vga)[random() % 2000] = pc::Cell{std::uint8_t(random()), std::uint8_t(random())};
            // The three divisors make the changes meet in some rounds: round 10 scrolls and moves
            // the cursor, round 31 scrolls and changes the DAC, both on top of the random cells.
            if (round % 7 == 3) pc::scrollUp(vga.memory, vga.grid, pc::Cell{0x20, 0x07});
            // One component of one DAC register, in the DAC's six-bit range of 0 to 63.
            if (round % 5 == 1) vga.dac[random() % pc::dacBytes] = std::uint8_t(random() % 64);
            if (round % 4 == 2) {
                vga.cursorStart = static_cast<std::uint8_t>(random() % 2 ? 0x20 : 6);
                pc::placeCursor(vga.grid, int(random() % 25), int(random() % 80));
            }
            show(frame, term, vga);
            expectShows(term, vga, 0, 25, 80, depth, mode + "round " + std::to_string(round));
        }

        // 50 rows, then back to 25: the rows below are cleared.
        pc::setVideoMode(vga, 3, true);
        // A mark in the last corner of the 50 rows; it has to be gone once the display is back at
        // 25.
        pc::cellAt(vga, 49, 79) = pc::Cell{'Z', 0x1E};
        show(frame, term, vga);
        expectShows(term, vga, 0, 50, 80, depth, mode + "50 rows");
        pc::setVideoMode(vga, 3, false);
        show(frame, term, vga);
        expectShows(term, vga, 0, 25, 80, depth, mode + "25 rows again");
        EXPECT_EQ(term.cell(49, 79).chars[0], 0u) << mode << "the rows below the display are cleared";
    }
}

TEST(TerminalFrame, SmallTerminalShowsTheRowsAroundTheCursorAndFollowsResizes) {
    Display display(true);
    pc::VgaAdapter& vga = display.vga;
    // Letters change with the row and colours with the column, so a view shifted by a few cells
    // cannot pass for the right one. Attributes run from 1 to 15 and so avoid black on black.
    for (int row = 0; row < 50; ++row)
        for (int column = 0; column < 80; ++column)
            pc::cellAt(vga, row, column) = pc::Cell{std::uint8_t('A' + row % 26), std::uint8_t(1 + column % 15)};
    VirtualTerminal term(24, 60);
    TerminalFrame frame(ColourDepth::trueColour, true);
    frame.resize(24, 60);
    vga.cursorStart = 6;

    pc::placeCursor(vga.grid, 49, 0);  // a picture scrolling at the bottom
    show(frame, term, vga);
    // The bottom row 49 is the last of 24 rows in view, so the view starts at 49 - 24 + 1 = 26.
    EXPECT_EQ(frame.viewTop(), 26);
    expectShows(term, vga, 26, 24, 60, ColourDepth::trueColour, "cursor on the bottom row");

    // Rows 26 to 49 are in view, and 30 is among them.
    pc::placeCursor(vga.grid, 30, 5);  // still in view: the view stays put
    show(frame, term, vga);
    EXPECT_EQ(frame.viewTop(), 26);
    expectShows(term, vga, 26, 24, 60, ColourDepth::trueColour, "cursor moved within the view");

    pc::placeCursor(vga.grid, 3, 5);  // above the view: it follows
    show(frame, term, vga);
    // Moving up, the view goes just far enough for the cursor's row to become its first.
    EXPECT_EQ(frame.viewTop(), 3);
    expectShows(term, vga, 3, 24, 60, ColourDepth::trueColour, "cursor above the view");

    // The emulator and the frame do not know of each other; both must be given the new size before
    // the next frame.
    term.resize(50, 100);
    frame.resize(50, 100);
    show(frame, term, vga);
    // All 50 rows fit now, so the view starts at the top wherever the cursor is.
    EXPECT_EQ(frame.viewTop(), 0);
    expectShows(term, vga, 0, 50, 80, ColourDepth::trueColour, "resized to fit");
    for (int row = 0; row < 50; ++row) EXPECT_EQ(term.cell(row, 90).chars[0], 0u) << "right of the display stays blank";
}

// The art as the console draws it: the bottom of each screen after it scrolled.
std::vector<pc::VgaAdapter> artFrames() {
    std::vector<pc::VgaAdapter> frames;
    // Starts at index 1 and leaves out screen 0, so the first frame returned is the second screen.
    for (std::size_t screen = 1; screen < artScreenCount; ++screen) {
        Display display(true);
        std::string stream;
        for (const ArtRecord& record : artScreens[screen]) {
            stream += record;
            // Every record ends its line, so a picture of more rows than the display scrolls and
            // its bottom is what remains.
            stream += "\r\n";
        }
        display.draw(stream);
        display.vga.cursorStart = 0x20;
        frames.push_back(display.vga);
    }
    return frames;
}

TEST(TerminalFrame, FramesCostFewBytes) {
    for (const ColourDepth depth : {ColourDepth::trueColour, ColourDepth::palette256}) {
        // For the messages only: counting from one, the first of artFrames is screen 2.
        int screen = 2;
        for (pc::VgaAdapter& vga : artFrames()) {
            VirtualTerminal term(50, 80);
            TerminalFrame frame(depth, true);
            frame.resize(50, 80);
            const std::size_t full = show(frame, term, vga).size();
            // Solid cells carry their colour as the background too (no seams): 26 KiB, not 24.
            EXPECT_LE(full, 26u * 1024) << "full frame of screen " << screen;
            expectShows(term, vga, 0, 50, 80, depth, "screen " + std::to_string(screen));
            // The frame is rendered a second time from the same display; not even the
            // synchronized-output marks may be sent.
            EXPECT_EQ(show(frame, term, vga).size(), 0u) << "unchanged frame";

            // Switches between two shades so that the glyph differs whatever was there, and the
            // line below flips all four foreground bits, for example 0x1E to 0x11. The cell is
            // thus certain to need sending.
            pc::cellAt(vga, 20, 30).character = pc::cellAt(vga, 20, 30).character == 0xB0 ? 0xB1 : 0xB0;
            pc::cellAt(vga, 20, 30).attribute = static_cast<std::uint8_t>(pc::cellAt(vga, 20, 30).attribute ^ 0x0F);
            const std::size_t one = show(frame, term, vga).size();
            EXPECT_LE(one, 64u) << "one changed cell of screen " << screen;
            expectShows(term, vga, 0, 50, 80, depth, "one cell changed");
            ++screen;
        }
    }
}

TEST(TerminalFrame, ScrollingPictureScrollsTheTerminalAndStaysRight) {
    // A picture taller than the screen, drawn record by record with a frame
    // after each, on a terminal of the display's size, a smaller and a larger one.
    for (const int terminalRows : {50, 24, 60}) {
        Display display(true);
        VirtualTerminal term(terminalRows, 80);
        TerminalFrame frame(ColourDepth::trueColour, true);
        frame.resize(terminalRows, 80);
        display.vga.cursorStart = 0x20;
        // One console serves all records here, so its state runs on from one to the next as in a
        // single stream.
        pc::AnsiConsole console;
        std::string all;
        int frames = 0;
        for (int row = 0; row < 120; ++row) {
            std::string record = "\x1b[" + std::to_string(31 + row % 7) + "m";
            // The pattern moves along by one column per row with a period of three, so
            // neighbouring rows differ and a scroll by the wrong number of rows shows. With up to
            // 8 characters of label a record is at most 78 columns wide and does not wrap.
            for (int column = 0; column < 70; ++column) record += static_cast<char>(column % 3 == row % 3 ? 0xDB : 0xB1);
            record += " row " + std::to_string(row) + "\r\n";
            pc::consoleWrite(console, display.vga.memory, display.vga.grid, reinterpret_cast<const std::uint8_t*>(record.data()), record.size());
            const auto bytes = show(frame, term, display.vga);
            all.append(bytes.begin(), bytes.end());
            ++frames;
            // A terminal larger than the display shows only its 50 rows; a smaller one is filled
            // completely.
            const int rows = terminalRows < 50 ? terminalRows : 50;
            expectShows(term, display.vga, frame.viewTop(), rows, 80, ColourDepth::trueColour,
                        std::to_string(terminalRows) + " rows, after picture row " + std::to_string(row));
            // Later frames build on this one, so after a first mismatch they would only repeat it.
            if (HasFailure()) return;
        }
        // Written row by row, each frame is about one new row, not a whole screen.
        EXPECT_LT(all.size() / frames, 1500u) << terminalRows << " rows";
    }
}

TEST(TerminalFrame, RestoreLeavesTheDisplayAboveThePromptWithTheCursorShown) {
    Display display;
    pc::VgaAdapter& vga = display.vga;
    // Two rows are drawn and the cursor ends on the third, which tells the restore how many rows
    // to print.
    display.draw("\x1b[1;37;44mTOP ROW\x1b[0m\r\n\x1b[31m\xdb\xdc red\r\n");
    vga.cursorStart = 0x20;
    VirtualTerminal term(25, 80);
    // Seven bytes: five characters, CR and LF. They leave the main screen's cursor on row 1, where
    // the display's rows are expected later.
    term.write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("$ run\r\n"), 7));

    std::vector<std::uint8_t> bytes(TerminalFrame::maxFrameBytes);
    host::ByteWriter takeOver(bytes.data(), bytes.size());
    host::renderTakeOver(takeOver);
    term.write({takeOver.data(), takeOver.length()});
    EXPECT_TRUE(term.alternateScreen);
    TerminalFrame frame(ColourDepth::trueColour, true);
    frame.resize(25, 80);
    show(frame, term, vga);
    EXPECT_FALSE(term.cursorVisible);

    host::ByteWriter restore(bytes.data(), bytes.size());
    // Handed to the restore as finished bytes. The value is unlike any colour drawn here, so the
    // check on entry 1 can only pass by this sequence.
    const std::string paletteReset = "\x1b]4;1;rgb:ab/cd/ef\x1b\\";
    host::renderRestore(vga, ColourDepth::trueColour, 80,
                        {reinterpret_cast<const std::uint8_t*>(paletteReset.data()), paletteReset.size()}, restore);
    term.write({restore.data(), restore.length()});
    EXPECT_EQ(term.palette[1], 0xABCDEFu) << "the palette given back";
    EXPECT_FALSE(term.alternateScreen);
    EXPECT_TRUE(term.cursorVisible);
    // Leaving the alternate screen brings back the main one with its first line untouched.
    EXPECT_EQ(term.cell(0, 0).chars[0], U'$') << "what was there before stays";
    // The display's two rows above its cursor, in their colours, below it.
    for (int column = 0; column < 7; ++column) {
        EXPECT_EQ(term.cell(1, column).chars[0], host::cp437ToUnicode[pc::cellAt(vga, 0, column).character]);
        EXPECT_EQ(colourValue(term.cell(1, column).bg), 0x0000AAu);
    }
    // Drawn as 0xDB in red; expected as a space on red, by the same rule as in expectShows.
    EXPECT_EQ(term.cell(2, 0).chars[0], U' ') << "the full block as a blank in its colour";
    EXPECT_EQ(colourValue(term.cell(2, 0).bg), 0xAA0000u);
    // The cells written keep their black background, readable on a light
    // terminal; past the row's last glyph the terminal's own stays.
    for (const int column : {1, 3, 5}) {
        // The row is a full block, a half block, a space and "red" in columns 0 to 5, so column 5
        // holds its last glyph.
        EXPECT_EQ(colourValue(term.cell(2, column).fg), 0xAA0000u) << column;
        EXPECT_EQ(colourValue(term.cell(2, column).bg), 0x000000u) << column;
    }
    // 0xFFFFFFFF stands for the terminal's default colour, as opposed to a black that was written.
    EXPECT_EQ(colourValue(term.cell(2, 6).bg), 0xFFFFFFFFu);
    // One line of prompt and two of display fill rows 0 to 2, so the next output starts on row 3.
    EXPECT_EQ(term.cursor().row, 3);
    EXPECT_EQ(term.cursor().col, 0);
    // Colours are reset: what comes next is in the terminal's own.
    term.write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("x"), 1));
    EXPECT_EQ(colourValue(term.cell(3, 0).fg), 0xFFFFFFFFu);
    EXPECT_EQ(colourValue(term.cell(3, 0).bg), 0xFFFFFFFFu);
}

TEST(TerminalFrame, NearestOfThe256Colours) {
    EXPECT_EQ(host::nearestPalette256(0, 0, 0), 16);
    EXPECT_EQ(host::nearestPalette256(255, 255, 255), 231);
    // Index 248 is the grey 168, two away in each channel; the cube's closest level is 175, five
    // away.
    EXPECT_EQ(host::nearestPalette256(170, 170, 170), 248);  // grey ramp beats the cube
    // In the cube an index is 16 + 36r + 6g + b, with levels 0, 95, 135, 175, 215 and 255. 63 is
    // thus 95, 95, 255, and 124 in the next check is 175, 0, 0.
    EXPECT_EQ(host::nearestPalette256(85, 85, 255), 63);
    EXPECT_EQ(host::nearestPalette256(170, 0, 0), 124);
    EXPECT_EQ(host::colourDepthFromColorterm("truecolor"), ColourDepth::trueColour);
    EXPECT_EQ(host::colourDepthFromColorterm("24bit"), ColourDepth::trueColour);
    // No COLORTERM, or a value other than the two known ones, falls back to 256 colours.
    EXPECT_EQ(host::colourDepthFromColorterm(nullptr), ColourDepth::palette256);
    EXPECT_EQ(host::colourDepthFromColorterm("yes"), ColourDepth::palette256);
}

// What the environment says decides the colours and the screen.
TEST(TerminalFrame, TraitsFromTerminfoAndTheEnvironment) {
    struct Case {
        const char* name;
        // In order: the values of TERM, COLORTERM, TMUX and STY, then whether the terminal around
        // tmux takes 24-bit colour, as 1 for yes, 0 for no and -1 for not known.
        host::TerminalEnvironment environment;
        ColourDepth depth;
        host::ScreenUse screen;
    };
    using host::ScreenUse;
    // The rows also fix which source wins. COLORTERM raises a 256-colour entry to 24 bits, but
    // tmux's own answer of 0 outranks it, and inside GNU screen it is ignored. With both TMUX and
    // STY set the terminal is treated as tmux and keeps the alternate screen.
    const Case cases[] = {
        {"xterm-256color", {"xterm-256color", nullptr, nullptr, nullptr, -1}, ColourDepth::palette256, ScreenUse::alternate},
        {"xterm-256color, COLORTERM", {"xterm-256color", "truecolor", nullptr, nullptr, -1}, ColourDepth::trueColour,
         ScreenUse::alternate},
        {"xterm-direct", {"xterm-direct", nullptr, nullptr, nullptr, -1}, ColourDepth::trueColour, ScreenUse::alternate},
        {"an 8-colour entry", {"xterm", nullptr, nullptr, nullptr, -1}, ColourDepth::ansi8, ScreenUse::alternate},
        {"88 colours", {"rxvt-unicode", nullptr, nullptr, nullptr, -1}, ColourDepth::ansi16, ScreenUse::alternate},
        {"no alternate screen", {"vt100", nullptr, nullptr, nullptr, -1}, ColourDepth::ansi8, ScreenUse::main},
        {"GNU screen", {"screen", "truecolor", nullptr, "1234.pts-0", -1}, ColourDepth::ansi8, ScreenUse::main},
        {"GNU screen, 256 colours", {"screen-256color", nullptr, nullptr, "1234.pts-0", -1}, ColourDepth::palette256,
         ScreenUse::main},
        {"tmux on a 24-bit terminal", {"tmux-256color", nullptr, "/tmp/tmux-0/default,1,0", nullptr, 1},
         ColourDepth::trueColour, ScreenUse::alternate},
        {"tmux on a 256-colour terminal", {"tmux-256color", "truecolor", "/tmp/tmux-0/default,1,0", nullptr, 0},
         ColourDepth::palette256, ScreenUse::alternate},
        {"tmux that does not say", {"screen-256color", "truecolor", "/tmp/tmux-0/default,1,0", "1.x", -1},
         ColourDepth::trueColour, ScreenUse::alternate},
        {"a name terminfo does not know", {"no-such-terminal", nullptr, nullptr, nullptr, -1}, ColourDepth::palette256,
         ScreenUse::alternate},
    };
    for (const Case& c : cases) {
        const host::TerminalTraits traits = host::terminalTraits(c.environment);
        EXPECT_EQ(traits.depth, c.depth) << c.name;
        EXPECT_EQ(traits.screen, c.screen) << c.name;
    }
}

// OKLab's lightness, hue (degrees) and chroma of a colour.
struct Look {
    // Lightness runs from 0 for black to about 1 for white. The hue means little when the chroma
    // is close to 0, so callers look at the chroma first.
    float lightness = 0, hue = 0, chroma = 0;
};
Look lookOf(std::uint32_t rgb) {
    // Undoes the sRGB transfer curve; OKLab is defined on linear light.
    const auto linear = [](std::uint32_t c) {
        const float v = float(c) / 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    const float r = linear((rgb >> 16) & 255), g = linear((rgb >> 8) & 255), b = linear(rgb & 255);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    // The weights of each of these two rows add up to 0, so equal cone responses, as any grey
    // gives, come out with a chroma of about 0. White has a lightness of about 1.
    const float a = 1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s;
    const float bb = 0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s;
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s, std::atan2(bb, a) * 57.29578f,
            std::sqrt(a * a + bb * bb)};
}

// Each VGA colour at full strength is the ANSI colour of its usual hue, and
// a fade through the 256 colours keeps its hue (a colour turned grey near
// black never comes back; brown keeps a hue down to 60% of its strength)
// and never gets lighter on its way down.
TEST(TerminalFrame, CoarseColoursKeepTheHueOfAFade) {
    const auto& full = pc::defaultPalette();
    const auto rgbOf = [](int r, int g, int b) {
        return (std::uint32_t(pc::dacTo8Bit(std::uint8_t(r))) << 16) |
               (std::uint32_t(pc::dacTo8Bit(std::uint8_t(g))) << 8) | pc::dacTo8Bit(std::uint8_t(b));
    };
    constexpr float grey = 0.03f;  // chroma below which a colour has no hue to keep
    for (int colour = 1; colour < 16; ++colour) {
        // A text colour reaches the DAC through its register number, which need not equal the
        // colour number, and each register takes three bytes.
        const int reg = pc::textColourRegister[colour];
        const std::uint32_t rgb = rgbOf(full[3 * reg], full[3 * reg + 1], full[3 * reg + 2]);
        EXPECT_EQ(host::nearestAnsi(rgb, 16), host::ansiOfVga(colour)) << "VGA colour " << colour;
        const Look want = lookOf(rgb);
        // Above the highest lightness there is, so the first step always passes.
        float lastLightness = 2;
        bool turnedGrey = false;
        for (int step = 0; step < fadeSteps; ++step) {
            // Integer scaling from full strength down to 0 at step 25; a component of 42 is 42 *
            // 15 / 25 = 25 at step 10.
            const std::uint32_t at = rgbOf(full[3 * reg] * (25 - step) / 25, full[3 * reg + 1] * (25 - step) / 25,
                                           full[3 * reg + 2] * (25 - step) / 25);
            const std::uint32_t chosen = host::palette256Rgb(
                host::nearestPalette256(std::uint8_t(at >> 16), std::uint8_t(at >> 8), std::uint8_t(at)));
            const Look got = lookOf(chosen);
            const std::string where = "VGA colour " + std::to_string(colour) + " at step " + std::to_string(step);
            // The coarse palette cannot follow a fade exactly, so a rise of 0.03 is tolerated. A
            // larger one would be seen as a flicker.
            EXPECT_LE(got.lightness, lastLightness + 0.03f) << where << " lighter";
            lastLightness = got.lightness;
            // The greys have no hue to follow; for them only the lightness is checked.
            if (want.chroma < grey) continue;
            if (got.chroma < grey) {
                // Colour 6, brown, may turn grey from step 10 on, at 15/25 or 60% of its strength;
                // the others hold out to step 14, at 11/25 or 44%.
                EXPECT_GE(step, colour == 6 ? 10 : 14) << where << ": grey already";
                turnedGrey = true;
                continue;
            }
            EXPECT_FALSE(turnedGrey) << where << ": its hue came back after grey";
            // Hues lie on a circle: 170 and -170 differ by 340 here, which the next line turns
            // into the true 20 degrees.
            float off = std::fabs(got.hue - want.hue);
            if (off > 180) off = 360 - off;
            EXPECT_LE(off, 35.0f) << where;
        }
    }
}

// Without an alternate screen: the show clears the screen at start and, at
// the end, clears it again and prints the display's rows once, at the top.
// An 8-colour terminal gets nothing but 8-colour codes.
TEST(TerminalFrame, OnTheMainScreenTheEndIsPrintedOnceAtTheTop) {
    Display display;
    pc::VgaAdapter& vga = display.vga;
    VirtualTerminal term(25, 80);
    term.write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>("$ run\r\nold text\r\n"), 19));
    std::vector<std::uint8_t> bytes(TerminalFrame::maxFrameBytes);
    host::ByteWriter takeOver(bytes.data(), bytes.size());
    host::renderTakeOver(takeOver, host::ScreenUse::main);
    term.write({takeOver.data(), takeOver.length()});
    EXPECT_FALSE(term.alternateScreen);
    EXPECT_EQ(term.cell(0, 0).chars[0], 0u) << "cleared at start";

    TerminalFrame frame(ColourDepth::ansi8);
    frame.resize(25, 80);
    std::string all;
    // Every art screen is sent through the same frame first, so the check on the codes covers real
    // pictures, and the end has something of the show to clear away.
    for (const pc::VgaAdapter& art : artFrames()) {
        vga = art;
        const auto frameBytes = show(frame, term, vga);
        all.append(frameBytes.begin(), frameBytes.end());
    }
    // vga refers to this same object, so the mode set and the drawing below start from an empty
    // adapter.
    display.vga = pc::VgaAdapter{};
    pc::setVideoMode(vga, 3, false);
    display.draw("\x1b[1;37m\xda\xc4\x1b[0;37m\xc4\x1b[1;30m\xc4 \x1b[1;34mANSi\r\n\x1b[0;36mline two\r\n");
    const auto last = show(frame, term, vga);
    all.append(last.begin(), last.end());
    // Every SGR parameter is one an 8-colour terminal knows.
    for (std::size_t at = all.find("\x1b["); at != std::string::npos; at = all.find("\x1b[", at + 2)) {
        const std::size_t end = all.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || all[end] != 'm') continue;
        const std::string parameters = all.substr(at + 2, end - at - 2);
        for (std::size_t p = 0; p <= parameters.size();) {
            const std::size_t next = std::min(parameters.find(';', p), parameters.size());
            const int value = next > p ? std::stoi(parameters.substr(p, next - p)) : 0;
            // Besides 38 and 48 this shuts out 90 to 97 and 100 to 107, the bright colours, which
            // an 8-colour terminal does not know.
            EXPECT_TRUE(value <= 1 || value == 5 || value == 22 || value == 25 || (value >= 30 && value <= 37) ||
                        value == 39 || (value >= 40 && value <= 47) || value == 49)
                << "an 8-colour terminal got SGR " << parameters;
            p = next + 1;
        }
    }

    host::ByteWriter restore(bytes.data(), bytes.size());
    // The empty braces are the palette to give back: none was set in this depth.
    host::renderRestore(vga, ColourDepth::ansi8, 80, {}, restore, host::ScreenUse::main);
    const std::string restoreBytes(restore.data(), restore.data() + restore.length());
    EXPECT_EQ(restoreBytes.find("1049"), std::string::npos);
    term.write({restore.data(), restore.length()});
    EXPECT_EQ(term.cell(0, 0).chars[0], host::cp437ToUnicode[0xDA]) << "the credits from the top";
    // With eight colours the bright white becomes index 7, and its brightness has to come from the
    // bold attribute.
    EXPECT_EQ(colourValue(term.cell(0, 0).fg), 7u) << "white as bold light grey";
    // Index 0 means black was written; an untouched cell would give 0xFFFFFFFF.
    EXPECT_EQ(colourValue(term.cell(0, 0).bg), 0u) << "on its own black";
    EXPECT_EQ(term.cell(1, 0).chars[0], U'l');
    EXPECT_EQ(colourValue(term.cell(1, 0).fg), 6u);
    // Both the character and the background must be untouched: a cell erased while a colour was
    // set would still show that colour.
    for (int row = 2; row < 25; ++row)
        for (int column = 0; column < 80; ++column)
            ASSERT_TRUE(term.cell(row, column).chars[0] == 0 && colourValue(term.cell(row, column).bg) == 0xFFFFFFFFu)
                << "nothing of the show below the credits: row " << row << " column " << column;
    // Two rows of credits from the top leave the cursor on row 2, ready for the prompt.
    EXPECT_EQ(term.cursor().row, 2);
    EXPECT_EQ(term.cursor().col, 0);
    EXPECT_TRUE(term.cursorVisible);
}

// Mode 7 as a monochrome monitor shows it: greys only, attribute 1 underlined,
// 0x70 reversed, 0x00 hidden; through the terminal's palette as well.
TEST(TerminalFrame, ModeSevenInTheGreysOfAMonochromeMonitor) {
    for (const ColourDepth depth : {ColourDepth::trueColour, ColourDepth::terminalPalette}) {
        pc::VgaAdapter vga{};
        pc::setVideoMode(vga, 7, false);
        vga.cursorStart = 0x20;
        // The first five are the cases with a meaning of their own. 0x1E and 0x45 carry colour
        // bits that a monochrome adapter ignores; of them only the intensity bit 3 in 0x1E has an
        // effect.
        const std::uint8_t attributes[] = {0x07, 0x0F, 0x01, 0x70, 0x00, 0x1E, 0x45};
        for (int i = 0; i < 7; ++i) pc::cellAt(vga, 0, i) = pc::Cell{'A', attributes[i]};
        VirtualTerminal term(25, 80);
        TerminalFrame frame(depth, true);
        frame.resize(25, 80);
        show(frame, term, vga);
        // With the terminal's palette a cell holds an index, so the colour is what the sequences
        // stored under that index; in 24-bit the cell holds the colour itself.
        const auto shown = [&](std::uint32_t value) -> std::uint32_t {
            return depth == ColourDepth::terminalPalette ? term.palette[value] : value;
        };
        const std::uint32_t dark = 0x000000, normal = 0xAAAAAA, intense = 0xFFFFFF;
        struct Want {
            std::uint32_t foreground, background;
            bool underline;
        };
        // In the order of the attributes above. Only 0x01 is underlined: 0x45 has its lowest bit
        // set as well, but underlining takes the low three bits to be exactly 1.
        const Want wants[] = {{normal, dark, false},   {intense, dark, false}, {normal, dark, true},
                              {dark, normal, false},   {dark, dark, false},    {intense, dark, false},
                              {normal, dark, false}};
        for (int i = 0; i < 7; ++i) {
            const VTermScreenCell cell = term.cell(0, i);
            const std::string what = std::string(depth == ColourDepth::trueColour ? "24-bit" : "palette") +
                                     ", attribute " + std::to_string(attributes[i]);
            EXPECT_EQ(shown(colourValue(cell.fg)), wants[i].foreground) << what;
            EXPECT_EQ(shown(colourValue(cell.bg)), wants[i].background) << what;
            EXPECT_EQ(cell.attrs.underline != 0, wants[i].underline) << what;
        }
    }
}

// The whole show on a host that sends a frame at every change of the
// display into a terminal larger than the display, and looks at every frame.

class FramePerChangeHost final : public host::Host {
public:
    // Keeps references only, so the terminal and the frame must outlive the host.
    FramePerChangeHost(VirtualTerminal& term, TerminalFrame& frame, int rows, int columns)
        : term_(term), frame_(frame), rows_(rows), columns_(columns) {}
    std::uint64_t nowUs() override { return nowUs_; }
    // Time is a number that jumps to each deadline, so the show's waits take no real time. A
    // deadline already past leaves the clock alone, and it never runs backwards.
    void sleepUntilUs(std::uint64_t deadlineUs) override {
        if (deadlineUs > nowUs_) nowUs_ = deadlineUs;
    }
    // Puts a space into the keyboard buffer at once, so every wait of the show ends without anyone
    // typing.
    void waitForKey() override { pc::pushKey(machine.keyboard, pc::KeyCode{' ', 0x39}); }
    void displayChanged() override {
        term_.write(frame_.render(machine.vga));
        ++frames;
        // Only the first stray cell is kept; it may well stay on the screen in later frames.
        if (firstStray.empty()) firstStray = strayCell();
    }

    int frames = 0;
    std::string firstStray;  // the first cell outside the display that is not the terminal's own

private:
    std::string strayCell() const {
        for (int row = 0; row < rows_; ++row) {
            for (int column = 0; column < columns_; ++column) {
                // A cell is inside the display only if both row and column are, judged by the
                // grid's size at this moment, since the show may change the mode.
                if (row < machine.vga.grid.rows && column < machine.vga.grid.columns) continue;
                const VTermScreenCell cell = term_.cell(row, column);
                // Black is not enough: the background must be the terminal's default, or the area
                // beside the display would stand out on a light terminal.
                if (colourValue(cell.bg) == 0xFFFFFFFFu && (cell.chars[0] == 0 || cell.chars[0] == ' ')) continue;
                return "frame " + std::to_string(frames) + ": cell " + std::to_string(row) + "," +
                       std::to_string(column) + " has background " + std::to_string(colourValue(cell.bg)) +
                       " and U+" + std::to_string(cell.chars[0]);
            }
        }
        return {};
    }

    VirtualTerminal& term_;
    TerminalFrame& frame_;
    int rows_, columns_;
    std::uint64_t nowUs_ = 0;
};

TEST(TerminalFrame, NothingOutsideTheDisplayIsColouredInAnyFrameOfTheShow) {
    struct Size {
        int rows, columns;
    };
    for (const ColourDepth depth : {ColourDepth::trueColour, ColourDepth::terminalPalette}) {
        // 120 columns leave a wide margin. 81 leave a single column, where an erase or a wrap at
        // the display's right edge would show first.
        for (const Size size : {Size{50, 120}, Size{50, 81}}) {
            const std::string what = std::to_string(size.columns) + "x" + std::to_string(size.rows) +
                                     (depth == ColourDepth::trueColour ? ", 24-bit" : ", terminal palette");
            VirtualTerminal term(size.rows, size.columns);
            TerminalFrame frame(depth, true);
            frame.resize(size.rows, size.columns);
            FramePerChangeHost showHost(term, frame, size.rows, size.columns);
            // The machine is global and still holds the previous run's state, so it is set up
            // again for each size and depth before the host is bound.
            prepareMachine(machine, pc::AdapterKind::vga, 3);
            bindHost(showHost);
            // The end of the program arrives as a ProgramEnded exception, which unwinds to the
            // catch below instead of ending the test process.
            setTerminateHandler(throwOnTerminate);
            // Stays -1 if the show returns without ending the program, and the check for 0 then
            // fails.
            int exitCode = -1;
            try {
                runPresentation();
            } catch (const ProgramEnded& ended) {
                exitCode = ended.exitCode;
            }
            // Handler and host are taken back before showHost goes out of scope, so nothing global
            // still points to it.
            setTerminateHandler(nullptr);
            unbindHost();
            EXPECT_EQ(exitCode, 0) << what;
            // Guards against passing for nothing: with no frames sent there could be no stray cell
            // either.
            EXPECT_GT(showHost.frames, 500) << what;
            EXPECT_EQ(showHost.firstStray, "") << what;
        }
    }
}

// A frame of OSC 4 sequences and nothing else (in the synchronized-output
// brackets); how many, -1 when it holds anything else.
int paletteSequencesOnly(std::span<const std::uint8_t> bytes) {
    std::string text(bytes.begin(), bytes.end());
    const std::string begin = "\x1b[?2026h", end = "\x1b[?2026l";
    if (text.empty()) return 0;
    // The length is tested as well, so that the begin and end marks cannot share bytes in a short
    // text.
    if (text.rfind(begin, 0) != 0 || text.size() < begin.size() + end.size() ||
        text.compare(text.size() - end.size(), end.size(), end) != 0)
        return -1;
    text = text.substr(begin.size(), text.size() - begin.size() - end.size());
    int count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        unsigned index = 0, r = 0, g = 0, b = 0;
        int length = 0;
        // %n is not counted in the result and is stored only when everything before it matched.
        // Four values with length still 0 therefore mean a sequence without its terminator.
        if (std::sscanf(text.c_str() + at, "\x1b]4;%u;rgb:%2x/%2x/%2x\x1b\\%n", &index, &r, &g, &b, &length) != 4 ||
            length == 0)
            return -1;
        // The next sequence must start right where this one ended, so any byte in between gives
        // -1.
        at += static_cast<std::size_t>(length);
    }
    return count;
}

TEST(TerminalFrame, WithTheTerminalsPaletteAFadeSetsSixteenEntriesAndNoCell) {
    pc::VgaAdapter vga = artFrames()[0];
    VirtualTerminal term(50, 80);
    TerminalFrame frame(ColourDepth::terminalPalette, true);
    frame.resize(50, 80);
    const auto expectPaletteIsTheDacs = [&](const std::string& when) {
        // Every VGA colour is looked up under its ANSI index, since the two orders differ and
        // cells refer to the palette by the latter.
        const std::array<render::Pixel, 16> rgb = render::textColours(vga.dac);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(term.palette[host::ansiOfVga(i)], rgb[i]) << when << ", VGA colour " << i;
    };
    const std::size_t full = show(frame, term, vga).size();
    expectShows(term, vga, 0, 50, 80, ColourDepth::terminalPalette, "drawn in the 16 colours");
    expectPaletteIsTheDacs("drawn");
    EXPECT_LE(full, 20u * 1024) << "cells in the 16 indexed colours cost less than in 24-bit";

    // Every step scales this copy of the full palette; scaling the DAC's own values would add up
    // rounding and could not fade up again from black.
    DacPalette source{};
    std::copy(vga.dac.begin(), vga.dac.end(), source.begin());
    std::size_t fadeBytes = 0;
    for (const bool toBlack : {true, false}) {
        for (int step = 0; step < fadeSteps; ++step) {
            DacPalette scaled{};
            scalePalette(source, step, toBlack, scaled);
            std::copy(scaled.begin(), scaled.end(), vga.dac.begin());
            const auto bytes = show(frame, term, vga);
            const std::string when = std::string(toBlack ? "down" : "up") + ", step " + std::to_string(step);
            // Step 0 may equal what is already shown and cost nothing. Later steps must send at
            // least one entry, and a frame that touches a cell gives -1 and fails at any step.
            EXPECT_GE(paletteSequencesOnly(bytes), step == 0 ? 0 : 1) << when << ": " << std::string(bytes.begin(), bytes.end());
            // Sixteen entries take 20 or 21 bytes each, 326 together, and the two frame marks add
            // 16: 342 bytes when all of them change.
            EXPECT_LE(bytes.size(), 600u) << when;
            fadeBytes += bytes.size();
            expectPaletteIsTheDacs(when);
        }
    }
    expectShows(term, vga, 0, 50, 80, ColourDepth::terminalPalette, "faded down and up");
    EXPECT_EQ(term.otherStrings, 0);
    // Goes into the test report for comparison between runs; nothing is checked against it.
    RecordProperty("fade_bytes", static_cast<int>(fadeBytes));

    // Laid out afresh (a stop, a resize): the palette is set again with the cells.
    frame.invalidate();
    // Spoils the emulator's palette, so the check passes only if the redraw really sends all the
    // entries again.
    for (std::uint32_t& entry : term.palette) entry = 0x123456;
    show(frame, term, vga);
    expectPaletteIsTheDacs("after a redraw");
}

TEST(TerminalFrame, TheWriterSaysWhenItRunsOutAndAFrameAlwaysFits) {
    // A byte to spare beyond the writer's 4: GCC 12 at -O3 does not see that
    // put() stops at the capacity, and warns of a write past the array.
    std::uint8_t small[5];
    host::ByteWriter writer(small, 4);
    writer.put("abcd");
    EXPECT_FALSE(writer.overflowed());
    // The fifth byte does not fit: it is dropped and the flag set, while the length stays at 4.
    writer.put('e');
    EXPECT_TRUE(writer.overflowed());
    EXPECT_EQ(writer.length(), 4u);

    // Every cell different from its neighbours in colour, blink and glyph, the
    // palette at three-digit values: a dearest frame, well inside the room.
    Display display(true);
    // Values from 40 to 62 in the DAC's six bits become more than 160 in eight, so each colour
    // component takes three decimal digits in a 24-bit code.
    for (int i = 0; i < pc::dacBytes; ++i) display.vga.dac[i] = static_cast<std::uint8_t>(40 + i % 23);
    std::mt19937 random(3);
    for (int i = 0; i < 80 * 50; ++i)
        pc::screenCells(display.vga)[i] = pc::Cell{static_cast<std::uint8_t>(0xB0 + random() % 3), static_cast<std::uint8_t>(random())};
    for (const ColourDepth depth : {ColourDepth::trueColour, ColourDepth::palette256, ColourDepth::terminalPalette}) {
        TerminalFrame frame(depth, true);
        frame.resize(50, 80);
        // The bound is the per-cell maximum times the 4000 cells; ranOut confirms that the frame
        // was not cut short to meet it.
        EXPECT_LE(frame.render(display.vga).size(), 80u * 50 * TerminalFrame::maxCellBytes);
        EXPECT_FALSE(frame.ranOut());
    }
}

}  // namespace
