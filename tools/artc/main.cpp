// artc: the art toolchain. ANSI art sources in, the catalogue's records out.
//
//   artc compile [--end-at-column-1] SRC… -o DIR   catalogue.cpp and screenN.stream into DIR
//   artc lint [--end-at-column-1] FILE…            check record streams (or sources' records) against the rules
//   artc lint --trace TRACE                        the same for what a headless run sent to CON
//   artc stats [--end-at-column-1] FILE            the figures of one record stream (or a source's records)
//   artc render [--rows N] [--deferred-wrap] [--font 8x16|8x8] FILE -o OUT.bin|OUT.png
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "art_error.h"
#include "catalogue_writer.h"
#include "encoder.h"
#include "files.h"
#include "record_rules.h"
#include "screen.h"
#include "source.h"
#include "stream_check.h"
#include "render/png.h"
#include "render/render.h"

namespace {

using namespace artc;

// Printed to stderr after a usage error and to stdout for --help.
constexpr const char* usage =
    "usage: artc compile [--end-at-column-1] SRC... -o DIR\n"
    "       artc lint [--end-at-column-1] FILE...\n"
    "       artc lint --trace TRACE   (the screens a headless run wrote to CON)\n"
    "       artc stats [--end-at-column-1] FILE\n"
    "       artc render [--rows N] [--deferred-wrap] [--font 8x16|8x8] FILE -o OUT.bin|OUT.png\n"
    "lint and stats take record streams, or sources (files with a SAUCE\n"
    "record), which they compile first as compile does.\n"
    "--end-at-column-1 applies to the source after it: its last record ends\n"
    "ESC[0m ESC[255D, so the final line end starts from column 1.\n"
    "render writes the cells (.bin) or the picture as a VGA shows it in the\n"
    "default palette (.png, 9-dot boxes, the 8x16 font unless --font 8x8).\n"
    "Every input is a regular file of at most 1 MiB (a trace: 64 MiB).\n";

// Returns 2, which sets a bad command line apart from failed work or a failed check, both of which
// end with 1.
int usageError(const std::string& message) {
    std::fprintf(stderr, "artc: %s\n%s", message.c_str(), usage);
    return 2;
}

void fail(const std::string& file, const ArtError& error) {
    if (error.place.empty()) std::fprintf(stderr, "%s: %s\n", file.c_str(), error.what());
    else std::fprintf(stderr, "%s: %s: %s\n", file.c_str(), error.place.c_str(), error.what());
}

// The one path from a source to its records: interpretSource gives the picture and encodePicture
// cuts it. compile, lint and stats all go through here, so they agree on the records of a source.
std::vector<std::string> compileSource(const Source& source, bool endAtColumnOne) {
    return encodePicture(interpretSource(source), EncodeOptions{endAtColumnOne});
}

// What lint and stats check: a record stream as it is, or a source (a file
// with a SAUCE record) as the records compile makes of it.
struct CheckedStream {
    std::string bytes;
    bool fromSource = false;
};

CheckedStream streamOf(const std::string& file, bool endAtColumnOne) {
    std::string bytes = readFile(file);
    const Source source = splitSource(bytes);
    // Only the presence of a SAUCE record decides. Without one the file's bytes are passed on
    // unchanged and endAtColumnOne has no effect.
    if (!source.sauce.present) return {std::move(bytes), false};
    return {recordStream(compileSource(source, endAtColumnOne)), true};
}

// Why `bytes` is no record stream at all, or "" when it is one: records of
// bytes a record can carry, each followed by CR LF.
std::string notARecordStream(const std::string& bytes) {
    if (bytes.empty()) return "empty file";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // CR LF is stepped over as a pair. A CR or LF on its own, including a CR as the very last
        // byte, goes on to recordCanCarry, which refuses both because they are below 0x20.
        if (bytes.compare(i, 2, "\r\n") == 0) {
            ++i;
            continue;
        }
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!recordCanCarry(b)) {
            char text[96];
            std::snprintf(text, sizeof text, "byte 0x%02X at offset %zu cannot be carried in a record", b, i);
            return text;
        }
    }
    // The length is tested first: for a single byte, size() - 2 would wrap round and compare would
    // throw out_of_range.
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        return "no line end after the last record";
    return "";
}

// Compiles all sources in memory before it touches the disk, so a faulty source leaves the output
// directory as it was. The order of the sources on the command line fixes the screen numbers.
int compile(const std::vector<std::string>& args) {
    std::vector<std::string> sources;
    std::vector<bool> endAtColumnOne;
    std::string outputDirectory;
    bool nextEndsAtColumnOne = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A final -o with no value fails this test and ends in the unknown option branch below.
        if (args[i] == "-o" && i + 1 < args.size()) {
            outputDirectory = args[++i];
        } else if (args[i] == "--end-at-column-1") {
            nextEndsAtColumnOne = true;
        } else if (!args[i].empty() && args[i][0] == '-') {
            return usageError("unknown option " + args[i]);
        } else {
            // The two vectors stay in step, one entry per source, and the flag is used up by the
            // source that follows it: "--end-at-column-1 A B" gives true for A and false for B.
            sources.push_back(args[i]);
            endAtColumnOne.push_back(nextEndsAtColumnOne);
            nextEndsAtColumnOne = false;
        }
    }
    if (sources.empty() || outputDirectory.empty()) return usageError("compile needs sources and -o DIR");

    std::vector<CompiledScreen> screens;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        try {
            // The catalogue gets the bare file name, so it does not depend on the directory the
            // source was given with.
            screens.push_back({std::filesystem::path(sources[i]).filename().string(),
                               compileSource(splitSource(readFile(sources[i])), endAtColumnOne[i])});
        } catch (const ArtError& error) {
            fail(sources[i], error);
            return 1;
        }
    }
    const std::filesystem::path directory(outputDirectory);
    std::error_code fsError;
    // An existing directory has to be tested for first, because create_directories returns false
    // when it creates nothing, which would look like a failure here.
    if (!std::filesystem::is_directory(directory, fsError) &&
        !std::filesystem::create_directories(directory, fsError)) {
        // A separate error code, so that asking whether the path exists does not overwrite the
        // reason held in fsError.
        std::error_code ignored;
        fail(outputDirectory, ArtError("", std::filesystem::exists(directory, ignored)
                                               ? "is not a directory"
                                               : "cannot be created: " + fsError.message()));
        return 1;
    }
    // All or nothing: a full disk part-way leaves the old outputs as they were.
    std::vector<std::pair<std::string, std::string>> outputs;
    // Screens are numbered from 1: the first source becomes screen1.stream.
    for (std::size_t i = 0; i < screens.size(); ++i)
        outputs.emplace_back((directory / ("screen" + std::to_string(i + 1) + ".stream")).string(),
                             recordStream(screens[i].records));
    // Added last, and writeOutputs renames in list order, so a new catalogue appears only after
    // the streams that belong to it.
    outputs.emplace_back((directory / "catalogue.cpp").string(), catalogueSource(screens));
    // writeOutputs keeps the path it is working on here, which is the name fail needs.
    std::string output;
    try {
        writeOutputs(outputs, output);
    } catch (const ArtError& error) {
        fail(output, error);
        return 1;
    }
    return 0;
}

// The trace's "con BYTES" lines between "openStream CON" and "closeStream
// CON", one stream per screen, with the escapes \xHH undone. Throws
// ArtError for a bad escape or a screen no stream could be.
std::vector<std::string> screensOfTrace(const std::string& trace) {
    // Gives -1 for anything but a hex digit; the escape check below relies on that.
    auto hexDigit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::vector<std::string> screens;
    bool open = false;
    std::size_t start = 0;
    // A last line without a newline sets start to one past the trace's size, which ends the loop.
    // The line number is kept only for error messages.
    for (int lineNumber = 1; start < trace.size(); ++lineNumber) {
        std::size_t end = trace.find('\n', start);
        if (end == std::string::npos) end = trace.size();
        const std::string line = trace.substr(start, end - start);
        start = end + 1;
        // The first word is dropped whatever it is, so "12 openStream CON" is matched by what
        // follows the space. Lines without a space are skipped.
        const std::size_t event = line.find(' ');
        if (event == std::string::npos) continue;
        const std::string rest = line.substr(event + 1);
        if (rest == "openStream CON") {
            // Each opening starts a new screen, even if nothing is written to it, so the screen
            // numbers reported by lint count openings.
            screens.emplace_back();
            open = true;
        } else if (rest == "closeStream CON") {
            open = false;
        } else if (open && rest.rfind("con ", 0) == 0) {
            const std::string bytes = rest.substr(4);
            std::string& screen = screens.back();
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] != '\\') {
                    screen += bytes[i];
                    continue;
                }
                // An escape takes four characters, so i + 3 must still lie inside the line. For
                // \x1B, high is 1 and low is 11, giving 1 * 16 + 11 = 27; i then moves on by 3 and
                // the loop adds the fourth step. A backslash that starts anything else is an
                // error, so a literal backslash must be escaped in the trace too.
                const int high = i + 3 < bytes.size() && bytes[i + 1] == 'x' ? hexDigit(bytes[i + 2]) : -1;
                const int low = high >= 0 ? hexDigit(bytes[i + 3]) : -1;
                if (low < 0)
                    throw ArtError("line " + std::to_string(lineNumber),
                                   "bad escape " + printable(std::string_view(bytes).substr(i, 4)) +
                                       " (a trace writes \\xHH)");
                screen += static_cast<char>(high * 16 + low);
                i += 3;
            }
            // Tested after each line rather than each byte, so a screen outgrows the limit by no
            // more than one line's bytes before it is refused.
            if (screen.size() > maxInputBytes)
                throw ArtError("line " + std::to_string(lineNumber),
                               "screen " + std::to_string(screens.size()) + " is larger than " +
                                   sizeText(maxInputBytes) + ", the most artc checks");
        }
    }
    return screens;
}

// Returns true when there are no violations. The lines go to stdout because they are the result of
// lint, not an error of the tool. Record 0 marks a violation that is reported against the stream
// as a whole.
bool reportViolations(const std::string& name, const std::string& stream) {
    bool clean = true;
    for (const Violation& v : checkStream(stream).violations) {
        clean = false;
        if (v.record == 0) std::printf("%s: stream: %s\n", name.c_str(), v.rule.c_str());
        else std::printf("%s: record %d: %s\n", name.c_str(), v.record, v.rule.c_str());
    }
    return clean;
}

int lint(const std::vector<std::string>& args) {
    // Trace mode needs exactly these two arguments. Any other use of --trace reaches the option
    // branch below and gets its own usage message.
    if (args.size() == 2 && args[0] == "--trace") {
        std::vector<std::string> screens;
        try {
            screens = screensOfTrace(readFile(args[1], maxTraceBytes));
        } catch (const ArtError& error) {
            fail(args[1], error);
            return 1;
        }
        // Treated as a failure, since lint would otherwise report success without having checked
        // anything.
        if (screens.empty()) {
            std::fprintf(stderr, "%s: no screen was written to CON\n", args[1].c_str());
            return 1;
        }
        bool clean = true;
        // The call stands to the left of && so that it runs for each screen; the other way round,
        // the first bad screen would silence the later ones.
        for (std::size_t i = 0; i < screens.size(); ++i)
            clean = reportViolations(args[1] + ": screen " + std::to_string(i + 1), screens[i]) && clean;
        return clean ? 0 : 1;
    }
    std::vector<std::string> files;
    std::vector<bool> endAtColumnOne;
    bool nextEndsAtColumnOne = false;
    for (const std::string& arg : args) {
        if (arg == "--end-at-column-1") {
            nextEndsAtColumnOne = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return usageError(arg == "--trace" ? "--trace takes one trace and nothing else" : "unknown option " + arg);
        } else {
            files.push_back(arg);
            endAtColumnOne.push_back(nextEndsAtColumnOne);
            nextEndsAtColumnOne = false;
        }
    }
    if (files.empty()) return usageError("lint needs a record stream");
    bool clean = true;
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            // As with the screens, the check comes before && so that it is not skipped after an
            // earlier violation.
            clean = reportViolations(files[i], streamOf(files[i], endAtColumnOne[i]).bytes) && clean;
        } catch (const ArtError& error) {
            fail(files[i], error);
            // An unreadable file or faulty source fails the run, but the files after it are still
            // checked.
            clean = false;
        }
    }
    return clean ? 0 : 1;
}

// Joins runs of consecutive rows: 2, 3, 4, 7 becomes "2-4,7". In each round j stops at the last
// row of the run that begins at i, and the next run starts at j + 1. Rows must come in ascending
// order for a run to be found.
std::string rowList(const std::vector<int>& rows) {
    std::string text;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        if (!text.empty()) text += ",";
        text += std::to_string(rows[i]);
        if (j > i) text += "-" + std::to_string(rows[j]);
        i = j + 1;
    }
    return text;
}

int stats(const std::vector<std::string>& args) {
    // The flag counts only as the first argument. Placed after the file it is a second argument,
    // and the size test below refuses it.
    const bool endAtColumnOne = !args.empty() && args[0] == "--end-at-column-1";
    const std::vector<std::string> files(args.begin() + (endAtColumnOne ? 1 : 0), args.end());
    if (files.size() != 1 || files[0].empty() || files[0][0] == '-')
        return usageError("stats takes one record stream or source");
    CheckedStream stream;
    try {
        stream = streamOf(files[0], endAtColumnOne);
        // A compiled source needs no such test, as recordStream has just built its bytes. A plain
        // file may be anything, and figures worked out from, say, a text file would mean nothing.
        if (!stream.fromSource) {
            const std::string reason = notARecordStream(stream.bytes);
            if (!reason.empty())
                throw ArtError("", "not a record stream (" + reason + ") nor a source with a SAUCE record");
        }
    } catch (const ArtError& error) {
        fail(files[0], error);
        return 1;
    }
    // Only the figures are used. Violations found on the way are neither printed nor reflected in
    // the exit status; that is left to lint.
    const StreamFigures f = checkStream(stream.bytes).figures;
    if (stream.fromSource) std::printf("source: the figures of the records compile makes of it\n");
    std::string values;
    for (const int v : f.sgrValues) {
        if (!values.empty()) values += ' ';
        values += std::to_string(v);
    }
    std::printf("records: %d\n", f.records);
    std::printf("distinct records: %d\n", f.distinctRecords);
    std::printf("record bytes: %d\n", f.recordBytes);
    std::printf("bytes written: %d\n", f.bytesWritten);
    std::printf("shortest record: %d\n", f.shortestRecord);
    std::printf("longest record: %d\n", f.longestRecord);
    std::printf("records of 75 bytes: %d\n", f.fullRecords);
    // All arguments but the row list are ints, so two of them swapped would still match the format
    // and print wrong figures unnoticed. Keep their order the same as that of the sequences named
    // in the text.
    std::printf("sequences: SGR %d, ESC[2J %d, ESC[r;1H %d (rows %s), ESC[nC %d, ESC[A %d, ESC[nD %d, "
                "ESC[s %d, ESC[u %d\n",
                f.sgr, f.clears, f.absoluteMoves, rowList(f.moveRows).c_str(), f.cursorRights, f.cursorUps,
                f.cursorLefts, f.saves, f.restores);
    std::printf("boundaries: row end %d, saved cursor %d, cursor up %d (%d at column 1), column 80 %d\n",
                f.rowEndBoundaries, f.savedCursorBoundaries, f.cursorUpBoundaries, f.cursorUpAtColumnOne,
                f.column80Boundaries);
    std::printf("glyphs in column 80: %d\n", f.glyphsInColumn80);
    std::printf("SGR values: %s\n", values.c_str());
    std::printf("art rows: %d to %d, columns %d to %d\n", f.firstArtRow, f.lastArtRow, f.firstColumn,
                f.lastColumn);
    std::printf("end row: %d\n", f.endRow);
    std::printf("rows scrolled: %d on 50 rows, %d on 43 rows\n", rowsScrolled(f.endRow, 50),
                rowsScrolled(f.endRow, 43));
    return 0;
}

// Settles the options, the output's kind and its extension before reading the input. The picture
// is then drawn on a Screen and leaves either as pixels or as raw cells.
int renderPicture(const std::vector<std::string>& args) {
    // 0 means that --rows was not given: Screen then provides its canvas that never scrolls, and
    // the height is taken from the rows used.
    int rows = 0;
    bool deferredWrap = false;
    bool font8x8 = false;
    std::string input, output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--rows" && i + 1 < args.size()) {
            try {
                rows = std::stoi(args[++i]);
            } catch (...) {
                // stoi throws both for text and for a number too big for int; -1 sends either to
                // the range check below, which holds the one message.
                rows = -1;
            }
            if (rows < 1 || rows >= canvasRows) return usageError("--rows takes a number of rows from 1 to 999");
        } else if (args[i] == "--deferred-wrap") {
            deferredWrap = true;
        } else if (args[i] == "--font" && i + 1 < args.size()) {
            const std::string& font = args[++i];
            if (font != "8x16" && font != "8x8") return usageError("--font takes 8x16 or 8x8");
            font8x8 = font == "8x8";
        } else if (args[i] == "-o" && i + 1 < args.size()) {
            output = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            return usageError("unknown option " + args[i]);
        } else if (input.empty()) {
            input = args[i];
        } else {
            return usageError("render takes one file");
        }
    }
    if (input.empty() || output.empty()) return usageError("render needs a file and -o OUT.bin");
    try {
        // Refuses a bad target before any rendering is done. writeOutput repeats the check when it
        // comes to write.
        checkOutputTarget(output);
    } catch (const ArtError& error) {
        fail(output, error);
        return 1;
    }
    const std::string extension = std::filesystem::path(output).extension().string();
    // The comparison is exact, so an extension in capitals such as ".PNG" is refused.
    if (extension != ".bin" && extension != ".png")
        return usageError("-o " + output + ": the output is OUT.bin (cells) or OUT.png (a picture)");
    try {
        const Source source = splitSource(readFile(input));
        // Called for the ArtError it may throw; the picture it returns is dropped, and the cells
        // come from the Screen below.
        interpretSource(source);  // rejects what the console would ignore
        Screen screen(rows, deferredWrap);
        screen.write(source.text);
        // With --rows the height is as asked, even if the picture is shorter. Without it the
        // height is the rows used, but at least 1, so that an empty source does not give an image
        // of no height.
        const int shownRows = rows > 0 ? rows : std::max(screen.console().usedRows, 1);
        // The inner try reports failures to render or write under the output's name, while those
        // of reading and interpreting fall to the outer one and name the input.
        try {
            if (extension == ".png") {
                const render::CellLayout layout = render::vgaCellLayout(font8x8);
                // For example, cells 9 pixels wide and 16 high make 25 rows into 80 * 9 = 720 by
                // 25 * 16 = 400 pixels.
                const int width = screenColumns * layout.cellWidth, height = shownRows * layout.cellHeight;
                std::vector<render::Pixel> pixels(static_cast<std::size_t>(width) * height);
                render::renderCells(screen.grid(), 0, shownRows, layout, render::textColours(pc::defaultPalette()),
                                    render::BlinkPhase{}, pixels.data(), width);
                // Capturing by reference is sound because writeOutput runs the function before it
                // returns, while the pixels still exist.
                writeOutput(output, [&](const std::string& partial) {
                    return render::writePng(partial, pixels.data(), width, height, width);
                });
                return 0;
            }
            std::string cells;
            // Two bytes a cell, character then attribute, row after row with no header: 25 rows
            // give 25 * 80 * 2 = 4000 bytes.
            for (int r = 1; r <= shownRows; ++r)
                for (int c = 1; c <= screenColumns; ++c) {
                    cells += static_cast<char>(screen.at(r, c).character);
                    cells += static_cast<char>(screen.at(r, c).attribute);
                }
            writeOutput(output, cells);
        } catch (const ArtError& error) {
            fail(output, error);
            return 1;
        }
    } catch (const ArtError& error) {
        fail(input, error);
        return 1;
    }
    return 0;
}

int run(const std::string& command, const std::vector<std::string>& args) {
    if (command == "compile") return compile(args);
    if (command == "lint") return lint(args);
    if (command == "stats") return stats(args);
    if (command == "render") return renderPicture(args);
    if (command == "--help" || command == "-h") {
        std::fputs(usage, stdout);
        return 0;
    }
    return usageError("unknown command " + command);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usageError("no command");
    int status = 1;
    try {
        // The test of argc above keeps argv + 2 from passing argv + argc; for a command without
        // arguments the two are equal and the vector is empty.
        status = run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
    } catch (const std::exception& error) {
        // Every input's faults are ArtErrors; this is for running out of memory and the like.
        std::fprintf(stderr, "artc: %s\n", error.what());
        return 1;
    }
    // The report of lint and stats is their result: a failure to write it is no success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "artc: the standard output cannot be written: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}
