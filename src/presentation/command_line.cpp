/*
 * Turns the program's arguments into a CommandLine and sets up the emulated machine the show
 * starts from. parseCommandLine walks the arguments once, checking each value as it meets it
 * through the small parsers above it, and checks combinations of options only after the walk, so
 * most options may come in any order. The first problem found stops it and comes back as a
 * one-line message; an empty string means success. prepareMachine is a separate, later step, which
 * takes the adapter and start mode that the parse accepted.
 */
#include "presentation/command_line.h"

#include "screens/screen_stream.h"

#include <cstring>
#include <vector>
#include <string_view>

const char* const versionText = "presentation 1.0\n";

// Kept by hand beside parseCommandLine: a change there to an option, a format name or a limit such
// as the scale of 4 has to be written here as well.
const char* const usageText =
    "usage: presentation [--headless [options] | --record FILE [options] | --window]\n"
    "\n"
    "Shows five ANSI art screens with palette fades and the credits.\n"
    "\n"
    "Any key goes on to the next screen. An arrow or function key goes on two\n"
    "screens, as on the PC, where such a key gives two codes. Ctrl-C at a key\n"
    "wait ends the show. It is made for 80x50 (a terminal of 80 columns and 50\n"
    "rows); on a smaller terminal the rows around the cursor are shown.\n"
    "\n"
    "  --headless          run on a virtual clock with no display\n"
    "  --window            show the display in a window\n"
    "  --record FILE       run headless and record the show: FILE.webm (VP9),\n"
    "                      .mp4 (H.264), .mkv (lossless FFV1), .gif, or .cast\n"
    "                      (an asciicast of the terminal frames)\n"
    "  --format NAME       the format where FILE has no such ending: webm mp4\n"
    "                      mkv gif cast; FILE - is standard output\n"
    "  --hold SECONDS      show time each key wait lasts in a recording (4);\n"
    "                      a key in --keys can carry its own: space@7.5\n"
    "  --scale N           recorded video enlarged N times (1 to 4); a GIF is\n"
    "                      4:3 in square pixels, --scale 1 one to one\n"
    "  --until-wait N      end the recording after the hold of key wait N\n"
    "  --keys \"TOKENS\"     headless key presses, space-separated: a character,\n"
    "                      space enter esc tab backspace f1..f12 up down left\n"
    "                      right home end pgup pgdn ins del, break, or a+b for\n"
    "                      keys pressed together; later waits get space\n"
    "  --trace FILE        write one line per service call to FILE\n"
    "  --snapshots DIR     write the display at every key wait and at the end\n"
    "  --adapter vga|ega   the display adapter (ega: 43 rows with the 8x8 font)\n"
    "  --start-mode HEX    the video mode at start (3, 7, 1, 13, 103 for 50 rows)\n"
    "  --fail-open CON     the console device cannot be opened\n"
    "  --fail-write N      the Nth write to the console device fails\n"
    "  --fail-close CON    the console device cannot be closed\n"
    "  --help, --version\n";

namespace {

// Reads one to four hex digits of either case, so a result is at most 0xFFFF and fits the 16-bit
// start mode. The output is overwritten even when a later character makes the parse fail, so
// callers use it only on true.
bool parseHex(std::string_view text, unsigned& value) {
    // The prefix goes only when something follows it: "0x103" becomes "103", while a bare "0x"
    // stays whole and fails on its x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    if (text.empty() || text.size() > 4) return false;
    value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return true;
}

// The BIOS modes of a VGA: text, the colour text modes with the 8x8 font
// flag 0x100 (the monochrome monitor's 350 lines hold no 50 rows), graphics.
bool knownVideoMode(unsigned mode) {
    // The low byte is the mode and everything above it must be exactly 0 or 0x100: 0x103 splits
    // into 3 and 0x100 and passes, 0x107 fails because mode 7 has no flagged form, and 0x203 fails
    // on its flag.
    const unsigned number = mode & 0xFF, flag = mode & ~0xFFu;
    const bool colourText = number <= 3;
    const bool graphics = (number >= 4 && number <= 6) || (number >= 0x0D && number <= 0x13);
    if (flag == 0x100) return colourText;
    return flag == 0 && (colourText || number == 7 || graphics);
}

// Accepts decimal digits only, with no sign or spaces, and refuses zero, since the options that
// use it count from 1.
bool parseCount(std::string_view text, int& value) {
    // Nine digits give at most 999999999, which fits a 32-bit int, so the multiplication below
    // cannot overflow.
    if (text.empty() || text.size() > 9) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value > 0;
}

// Seconds with an optional fraction ("4", "7.5"), up to an hour, in microseconds.
bool parseSeconds(std::string_view text, std::uint64_t& us) {
    // scale is the worth in microseconds of the last fraction digit read. For "7.5" whole is 7,
    // scale drops to 100000, fraction becomes 500000 and the result is 7500000.
    std::uint64_t whole = 0, fraction = 0, scale = 1000000;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Checked at every digit, so a very long number is refused long before it could overflow.
        if (whole > 3600) return false;
    }
    const bool digitsBefore = i > 0;
    bool digitsAfter = false;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digitsAfter = true;
            // After six fraction digits scale is 1 and further digits are read but dropped, being
            // finer than a microsecond.
            if (scale > 1) {
                scale /= 10;
                fraction += static_cast<std::uint64_t>(text[i] - '0') * scale;
            }
        }
    }
    // The whole text must be used up and hold at least one digit: "4." and ".5" pass, "." and "4s"
    // do not.
    if (i != text.size() || !(digitsBefore || digitsAfter)) return false;
    us = whole * 1000000 + fraction;
    // The check on whole alone lets 3600 through with a fraction, so "3600.5" is caught here.
    return us <= 3600000000u;
}

// Takes the holds ("space@7.5") off the key tokens; -1 where a key has none.
bool splitHolds(std::string_view script, std::string& keys, std::vector<std::int64_t>& holdsUs, std::string& bad) {
    keys.clear();
    holdsUs.clear();
    std::size_t at = 0;
    for (std::string_view token = host::nextKeyToken(script, at); !token.empty();
         token = host::nextKeyToken(script, at)) {
        std::int64_t holdUs = -1;
        // "@" alone, or first, is the at key itself.
        const std::size_t mark = token.rfind('@');
        // The last @ is the divider, so "@@2" is the at key held for two seconds. A token with its
        // only @ in front, such as "@5", is passed on whole as a key name.
        if (mark != std::string_view::npos && mark > 0) {
            std::uint64_t us = 0;
            if (!parseSeconds(token.substr(mark + 1), us)) {
                bad = std::string(token);
                return false;
            }
            holdUs = static_cast<std::int64_t>(us);
            token = token.substr(0, mark);
        }
        holdsUs.push_back(holdUs);
        keys.append(token);
        // The space keeps neighbouring keys apart when host::parseKeyScript reads the rebuilt
        // list.
        keys.push_back(' ');
    }
    return true;
}

}  // namespace

// On an error commandLine is left partly filled, so the caller must check the message before using
// it. The three flags remember what kinds of option were seen, for the checks after the loop.
std::string parseCommandLine(int argc, const char* const* argv, CommandLine& commandLine) {
    commandLine = CommandLine{};
    bool headlessOnly = false;
    bool recordOnly = false;
    bool formatGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Steps i past the argument it takes, so the loop doesn't read it again as an option.
        // Whatever follows is taken, even text beginning with "--".
        const auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--help" || arg == "-h") {
            commandLine.help = true;
        } else if (arg == "--version") {
            commandLine.version = true;
        } else if (arg == "--headless" || arg == "--window") {
            const HostKind wanted = arg == "--headless" ? HostKind::headless : HostKind::window;
            if (commandLine.host == HostKind::record) return "--record excludes --headless and --window";
            // Repeating the same host option is accepted; only a different one is refused.
            if (commandLine.host != HostKind::terminal && commandLine.host != wanted)
                return "--headless and --window exclude each other";
            commandLine.host = wanted;
        } else if (arg == "--record") {
            if (!value(v) || v.empty()) return "--record needs a file name";
            if (commandLine.host == HostKind::record) return "--record is given twice";
            if (commandLine.host != HostKind::terminal) return "--record excludes --headless and --window";
            commandLine.record.path = std::string(v);
            commandLine.host = HostKind::record;
        } else if (arg == "--format") {
            if (!value(v) || !host::recordFormatOfName(v, commandLine.record.format))
                return "--format needs webm, mp4, mkv, gif or cast";
            formatGiven = true;
        } else if (arg == "--hold") {
            if (!value(v) || !parseSeconds(v, commandLine.record.holdUs))
                return "--hold needs seconds of show time (4, 7.5), at most 3600";
            recordOnly = true;
        } else if (arg == "--scale") {
            if (!value(v) || !parseCount(v, commandLine.record.scale) || commandLine.record.scale > 4)
                return "--scale needs a whole number from 1 to 4";
            // Set from the scale on every --scale, so an explicit "--scale 1" switches the 4:3
            // shape off and a later "--scale 2" switches it back on.
            commandLine.record.gifFourThree = commandLine.record.scale != 1;  // a GIF one to one
            recordOnly = true;
        } else if (arg == "--until-wait") {
            if (!value(v) || !parseCount(v, commandLine.record.lastWait))
                return "--until-wait needs a key wait number from 1";
            recordOnly = true;
        } else if (arg == "--keys") {
            if (!value(v)) return "--keys needs a list of keys";
            std::string bad, keys;
            if (!splitHolds(v, keys, commandLine.record.keyHoldsUs, bad))
                return "bad hold in '" + bad + "' in --keys (a key, @ and seconds: space@7.5)";
            if (!host::parseKeyScript(keys, commandLine.headless.keyPresses, bad))
                return "unknown key '" + bad + "' in --keys";
            // A hold of 0 counts as given, as in "space@0"; only -1 means none. One real hold is
            // enough to make the whole command line need --record.
            for (const std::int64_t hold : commandLine.record.keyHoldsUs)
                if (hold >= 0) recordOnly = true;
            headlessOnly = true;
        } else if (arg == "--trace") {
            if (!value(v) || v.empty()) return "--trace needs a file name";
            commandLine.tracePath = std::string(v);
            headlessOnly = true;
        } else if (arg == "--snapshots") {
            if (!value(v) || v.empty()) return "--snapshots needs a directory";
            commandLine.headless.snapshotDirectory = std::string(v);
            headlessOnly = true;
        } else if (arg == "--adapter") {
            if (!value(v)) return "--adapter needs vga or ega";
            if (v == "vga") commandLine.adapter = pc::AdapterKind::vga;
            else if (v == "ega") commandLine.adapter = pc::AdapterKind::ega;
            else return "unknown adapter '" + std::string(v) + "' (vga or ega)";
        } else if (arg == "--start-mode") {
            unsigned mode = 0;
            if (!value(v) || !parseHex(v, mode) || !knownVideoMode(mode))
                return "--start-mode needs a video mode in hex: text 0 1 2 3 7, 100 to 103 for text "
                       "with the 8x8 font (103: 50 rows), graphics 4 5 6 D E F 10 11 12 13";
            // The cast loses nothing, because parseHex stops at four digits.
            commandLine.startMode = static_cast<std::uint16_t>(mode);
        } else if (arg == "--fail-open" || arg == "--fail-close") {
            if (!value(v) || v != "CON") return std::string(arg) + " takes the device name CON";
            (arg == "--fail-open" ? commandLine.headless.failOpen : commandLine.headless.failClose) = true;
            headlessOnly = true;
        } else if (arg == "--fail-write") {
            if (!value(v) || !parseCount(v, commandLine.headless.failWrite))
                return "--fail-write needs a write number from 1";
            headlessOnly = true;
        } else {
            return "unknown option '" + std::string(arg) + "' (see --help)";
        }
    }
    const bool virtualClock = commandLine.host == HostKind::headless || commandLine.host == HostKind::record;
    // Help and version skip the combination checks below, but an error met in the loop has already
    // returned, so "--help --bogus" still reports the unknown option.
    if (commandLine.help || commandLine.version) return {};
    // An explicit --format wins, as the file name's ending is then not looked at. Otherwise this
    // call also stores the format, which the --scale check further down relies on.
    if (commandLine.host == HostKind::record && !formatGiven &&
        !host::recordFormatOfPath(commandLine.record.path, commandLine.record.format))
        return "cannot record '" + commandLine.record.path +
               "': the name must end .webm, .mp4, .mkv, .gif or .cast, or --format must name one";
    if (formatGiven && commandLine.host != HostKind::record) return "--format needs --record";
    if (commandLine.record.lastWait > static_cast<int>(artScreenCount))
        return "--until-wait " + std::to_string(commandLine.record.lastWait) + ": the show has " +
               std::to_string(artScreenCount) + " key waits";
    // Left until the host is final, so that "--keys a --headless" works as well as the other
    // order. A recording counts too, as it runs on the virtual clock.
    if (headlessOnly && !virtualClock)
        return "--keys, --trace, --snapshots and the fault switches need --headless or --record";
    if (recordOnly && commandLine.host != HostKind::record)
        return "--hold, --scale, --until-wait and key holds need --record";
    if (commandLine.record.scale != 1 && commandLine.record.format == host::RecordFormat::cast)
        return "--scale is for videos; a .cast has cells, not pixels";
    return {};
}

// Assigns over the existing machine, so references to its parts stay valid while all earlier state
// is dropped. The adapter kind is set before the mode, since the reset has just put it back to its
// default.
void prepareMachine(pc::Machine& machine, pc::AdapterKind adapter, std::uint16_t startMode) {
    machine = pc::Machine{};
    machine.vga.kind = adapter;
    // Undoes the packing of the start mode: 0x103 becomes mode 3 with the 8x8 font.
    pc::setVideoMode(machine.vga, static_cast<std::uint8_t>(startMode & 0xFF), (startMode & 0x100) != 0);
    // A graphics mode has no character cells to hold a prompt, so the work ends here.
    if (!pc::isTextMode(machine.vga.videoMode)) return;
    pc::TextGrid& grid = machine.vga.grid;
    const char* prompt = "C:\\>";
    // Only the character is written; the cell keeps the attribute it had after the mode set.
    for (int i = 0; prompt[i]; ++i) pc::cellAt(machine.vga, 0, i).character = static_cast<std::uint8_t>(prompt[i]);
    pc::placeCursor(grid, 1, 0);
}
