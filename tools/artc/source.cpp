/*
 * Turns the bytes of an ANSI art file into a picture in two steps. splitSource cuts the SAUCE
 * record, its comment block and an EOF byte off the end and keeps the rest as text;
 * interpretSource then feeds that text to a growing canvas byte by byte and captures what was
 * drawn. Both stop at the first problem by throwing ArtError with its place, given as a byte
 * offset while splitting and mainly as a line and column, or a row, while drawing.
 */
#include "source.h"

#include <cstdio>

#include "art_error.h"

namespace artc {
namespace {

constexpr std::size_t sauceBytes = 128;
constexpr std::size_t commentLineBytes = 64;
constexpr char eofByte = 0x1A;
constexpr char escByte = 0x1B;

// Strips the padding from a fixed-width field: "ABC" followed by spaces and NULs gives "ABC", and
// a field of padding alone gives an empty string. Spaces inside the text stay.
std::string field(const std::string& bytes, std::size_t at, std::size_t length) {
    std::string text = bytes.substr(at, length);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// Low byte first: 0x50 0x00 gives 80. The casts keep bytes from 0x80 up from turning negative
// where char is signed. The caller must make sure that at + 1 lies within the string.
int littleEndian16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::string offsetPlace(std::size_t offset) { return "offset " + std::to_string(offset); }

}  // namespace

std::string placeOf(const std::string& text, std::size_t offset) {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

std::string printable(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        // Without the cast a signed char of 0x9B would reach snprintf as a negative int and print
        // as FFFFFF9B.
        const auto b = static_cast<unsigned char>(c);
        if (b == 0x1B) {
            text += "ESC";
        } else if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            text += hex;
        } else {
            text += c;
        }
    }
    return text;
}

Source splitSource(const std::string& bytes) {
    Source source;
    std::size_t textEnd = bytes.size();

    // A SAUCE record is the file's last 128 bytes; "SAUCE00" nearer the end
    // than that is one cut short.
    const std::size_t tailStart = bytes.size() > sauceBytes ? bytes.size() - sauceBytes : 0;
    const std::size_t tagAt = bytes.rfind("SAUCE", std::string::npos);
    if (tagAt != std::string::npos && tagAt > tailStart && bytes.compare(tagAt, 7, "SAUCE00") == 0) {
        throw ArtError(offsetPlace(tagAt), "truncated SAUCE record (" + std::to_string(bytes.size() - tagAt) +
                                                " of 128 bytes)");
    }
    // The size test keeps every fixed offset below, up to tailStart + 105, inside the file.
    if (bytes.size() >= sauceBytes && bytes.compare(tailStart, 5, "SAUCE") == 0) {
        if (bytes.compare(tailStart + 5, 2, "00") != 0)
            throw ArtError(offsetPlace(tailStart), "SAUCE record of an unknown version");
        Sauce& sauce = source.sauce;
        sauce.present = true;
        sauce.title = field(bytes, tailStart + 7, 35);
        sauce.author = field(bytes, tailStart + 42, 20);
        sauce.group = field(bytes, tailStart + 62, 20);
        sauce.date = field(bytes, tailStart + 82, 8);
        const int dataType = static_cast<unsigned char>(bytes[tailStart + 94]);
        const int fileType = static_cast<unsigned char>(bytes[tailStart + 95]);
        sauce.width = littleEndian16(bytes, tailStart + 96);
        const int commentLines = static_cast<unsigned char>(bytes[tailStart + 104]);
        const int flags = static_cast<unsigned char>(bytes[tailStart + 105]);
        // Data type 0 passes with whatever file type; data type 1 needs file type 0 or 1.
        if (dataType != 0 && !(dataType == 1 && (fileType == 0 || fileType == 1)))
            throw ArtError(offsetPlace(tailStart + 94), "not ANSI art: SAUCE data type " + std::to_string(dataType) +
                                                            ", file type " + std::to_string(fileType));
        if (sauce.width > screenColumns)
            throw ArtError(offsetPlace(tailStart + 96), "picture " + std::to_string(sauce.width) +
                                                            " columns wide: wider than 80 columns");
        if (dataType == 1 && (flags & 1))
            throw ArtError(offsetPlace(tailStart + 105),
                           "iCE colours (bright backgrounds) cannot be drawn by the console");
        textEnd = tailStart;
        if (commentLines > 0) {
            const std::size_t blockBytes = 5 + commentLineBytes * static_cast<std::size_t>(commentLines);
            // The size test comes first because textEnd - blockBytes is unsigned and would wrap.
            // Three comment lines need 5 + 3 * 64 = 197 bytes before the record.
            if (blockBytes > textEnd || bytes.compare(textEnd - blockBytes, 5, "COMNT") != 0)
                throw ArtError(offsetPlace(tailStart + 104), "truncated SAUCE comment block (" +
                                                                 std::to_string(commentLines) + " lines announced)");
            textEnd -= blockBytes;
        }
    }
    // Done after the record and comments are cut, as the EOF byte stands before them. One such
    // byte is removed, also from a file without a record.
    if (textEnd > 0 && bytes[textEnd - 1] == eofByte) --textEnd;
    source.text = bytes.substr(0, textEnd);

    return source;
}

Picture interpretSource(const Source& source) {
    Screen canvas(0);
    const std::string& text = source.text;
    std::size_t sequenceStart = 0, previousStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == escByte) {
            previousStart = sequenceStart;
            sequenceStart = i;
        }
        // Comparing the counter around a single byte pins an ignored sequence to the byte that
        // ended it.
        const int ignoredBefore = canvas.console().ignoredSequences;
        canvas.write(std::string_view(&text[i], 1));
        if (canvas.console().ignoredSequences != ignoredBefore) {
            // Show the sequence up to its final byte (or the byte that broke it).
            std::size_t start = sequenceStart, end = i + 1;
            // With ESC at 7 and a new ESC at 10, sequenceStart is already 10, so bytes 7 to 9 are
            // shown from previousStart.
            if (text[i] == escByte) start = previousStart, end = i;  // a new ESC cut the previous one short
            throw ArtError(placeOf(text, start),
                           "sequence " + printable(std::string_view(text).substr(start, end - start)) +
                               " is one the console would ignore");
        }
        if (canvas.console().usedRows >= canvasRows)
            throw ArtError(placeOf(text, i), "picture taller than " + std::to_string(canvasRows - 1) + " rows");
    }
    if (canvas.console().parser.state != pc::ParserState::ground)
        throw ArtError(placeOf(text, sequenceStart), "unfinished escape sequence at the end of the picture");
    Picture picture = captureArt(canvas);
    if (picture.rows == 0) throw ArtError("", "no art: every cell is blank");
    // An erase in a background colour reaches the canvas's last row without the cursor going there.
    if (picture.rows >= canvasRows)
        throw ArtError("row " + std::to_string(picture.rows), "picture taller than " + std::to_string(canvasRows - 1) + " rows");
    // Tested on the finished picture, so a blinking cell that was drawn over later does no harm.
    for (int row = 1; row <= picture.rows; ++row)
        for (int column = 1; column <= screenColumns; ++column)
            if (picture.at(row, column).attribute & 0x80)
                throw ArtError("row " + std::to_string(row) + ", column " + std::to_string(column),
                               "blinking cell: the art's colours have no blink");
    return picture;
}

}  // namespace artc
