// Builds the code page 437 glyph tables of the renderer from console fonts
// with Unicode tables (PSF1 or PSF2, gzipped or not). Each code page 437
// character is looked up by its Unicode code point in the fonts given, in
// order; the blocks, half blocks and shades are drawn from their shape, and
// a glyph none of the fonts has is resampled from another table's glyph.
//
// usage: fontconv OUTPUT.cpp --table NAME HEIGHT FONT... [--table NAME HEIGHT FONT...]
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "host/cp437.h"

namespace {

// Code points fonts often carry instead of the code page 437 table's own.
std::uint32_t alternateCodePoint(std::uint32_t codePoint) {
    switch (codePoint) {
        case 0x25BA: return 0x25B6;  // pointer for triangle
        case 0x25C4: return 0x25C0;
        case 0x00DF: return 0x03B2;  // sharp s for beta
        case 0x00B5: return 0x03BC;  // micro for mu
        case 0x03A9: return 0x2126;  // omega for ohm
        case 0x03B5: return 0x2208;  // epsilon for element-of
        case 0x03C6: return 0x03D5;
        case 0x2219: return 0x00B7;
        case 0x00A0: return 0x0020;
        default: return 0;
    }
}

struct ConsoleFont {
    std::string path;
    int height = 0;
    std::vector<std::uint8_t> glyphs;            // height bytes per glyph
    std::map<std::uint32_t, int> glyphOfCodePoint;
};

bool readWhole(const std::string& path, std::vector<std::uint8_t>& data) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return false;
    std::uint8_t chunk[65536];
    int got = 0;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + got);
    const bool ok = got == 0;
    gzclose(file);
    return ok;
}

std::uint32_t little32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// Decodes one UTF-8 sequence at `at`; false at a malformed byte.
bool nextUtf8(const std::vector<std::uint8_t>& data, std::size_t& at, std::size_t end, std::uint32_t& codePoint) {
    const std::uint8_t lead = data[at];
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || at + extra >= end) return false;
    codePoint = extra == 0 ? lead : (lead & (0x3F >> extra));
    for (int i = 1; i <= extra; ++i) codePoint = (codePoint << 6) | (data[at + i] & 0x3F);
    at += extra + 1;
    return true;
}

bool loadFont(const std::string& path, ConsoleFont& font, std::string& error) {
    std::vector<std::uint8_t> data;
    if (!readWhole(path, data)) {
        error = "cannot read " + path;
        return false;
    }
    font.path = path;
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
        const int mode = data[2];
        font.height = data[3];
        const int count = (mode & 1) ? 512 : 256;
        const std::size_t tableAt = 4 + std::size_t(count) * font.height;
        if (!(mode & 2) || data.size() < tableAt) {
            error = path + " has no Unicode table";
            return false;
        }
        font.glyphs.assign(data.begin() + 4, data.begin() + tableAt);
        int glyph = 0;
        bool inSequence = false;
        for (std::size_t at = tableAt; at + 1 < data.size() && glyph < count; at += 2) {
            const std::uint32_t value = data[at] | (data[at + 1] << 8);
            if (value == 0xFFFF) {
                ++glyph;
                inSequence = false;
            } else if (value == 0xFFFE) {
                inSequence = true;  // combining sequences stand for no single code point
            } else if (!inSequence) {
                font.glyphOfCodePoint.emplace(value, glyph);
            }
        }
        return true;
    }
    if (data.size() >= 32 && little32(data.data()) == 0x864AB572u) {
        const std::uint32_t headerBytes = little32(&data[8]), flags = little32(&data[12]);
        const std::uint32_t count = little32(&data[16]), glyphBytes = little32(&data[20]);
        const std::uint32_t height = little32(&data[24]), width = little32(&data[28]);
        const std::size_t tableAt = headerBytes + std::size_t(count) * glyphBytes;
        if (width != 8 || glyphBytes != height || !(flags & 1) || data.size() < tableAt) {
            error = path + " is not an 8-dot font with a Unicode table";
            return false;
        }
        font.height = static_cast<int>(height);
        font.glyphs.assign(data.begin() + headerBytes, data.begin() + tableAt);
        std::uint32_t glyph = 0;
        bool inSequence = false;
        for (std::size_t at = tableAt; at < data.size() && glyph < count;) {
            if (data[at] == 0xFF) {
                ++glyph;
                inSequence = false;
                ++at;
            } else if (data[at] == 0xFE) {
                inSequence = true;
                ++at;
            } else {
                std::uint32_t codePoint = 0;
                if (!nextUtf8(data, at, data.size(), codePoint)) {
                    error = path + ": bad UTF-8 in the Unicode table";
                    return false;
                }
                if (!inSequence) font.glyphOfCodePoint.emplace(codePoint, static_cast<int>(glyph));
            }
        }
        return true;
    }
    error = path + " is not a PSF font";
    return false;
}

// The block elements and shades are exact patterns at any height.
bool drawShape(int character, int height, std::uint8_t* rows) {
    for (int r = 0; r < height; ++r) {
        std::uint8_t bits = 0;
        switch (character) {
            case 0x00: case 0x20: case 0xFF: bits = 0; break;
            case 0xB0: bits = (r & 1) ? 0x88 : 0x22; break;  // light shade: a quarter lit
            case 0xB1: bits = (r & 1) ? 0xAA : 0x55; break;  // medium shade: a checkerboard
            case 0xB2: bits = (r & 1) ? 0x77 : 0xDD; break;  // dark shade: light shade inverted
            case 0xDB: bits = 0xFF; break;
            case 0xDC: bits = r >= height / 2 ? 0xFF : 0; break;
            case 0xDD: bits = 0xF0; break;
            case 0xDE: bits = 0x0F; break;
            case 0xDF: bits = r < height / 2 ? 0xFF : 0; break;
            default: return false;
        }
        rows[r] = bits;
    }
    return true;
}

struct Table {
    std::string name;
    int height = 0;
    std::vector<ConsoleFont> fonts;
    std::vector<std::uint8_t> rows;      // 256 * height
    std::vector<bool> fromFont;          // per character
};

const std::uint8_t* findInFonts(const Table& table, int character) {
    // Code 0 is looked up as the fonts' own glyph for U+0000, not as the space it shows as.
    const std::uint32_t unicode = character == 0 ? 0 : host::cp437ToUnicode[static_cast<std::size_t>(character)];
    const std::uint32_t wanted[2] = {unicode, alternateCodePoint(unicode)};
    for (std::uint32_t codePoint : wanted) {
        if (codePoint == 0 && character != 0) continue;
        for (const ConsoleFont& font : table.fonts) {
            const auto found = font.glyphOfCodePoint.find(codePoint);
            if (found != font.glyphOfCodePoint.end()) return &font.glyphs[std::size_t(found->second) * font.height];
        }
    }
    return nullptr;
}

// Each target row takes the union of the source rows it covers, so thin
// strokes survive a reduction.
void resample(const std::uint8_t* source, int sourceHeight, std::uint8_t* target, int targetHeight) {
    for (int r = 0; r < targetHeight; ++r) {
        const int from = r * sourceHeight / targetHeight;
        int to = (r + 1) * sourceHeight / targetHeight;
        if (to <= from) to = from + 1;
        std::uint8_t bits = 0;
        for (int s = from; s < to; ++s) bits |= source[s];
        target[r] = bits;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: fontconv OUTPUT.cpp --table NAME HEIGHT FONT... [--table ...]\n");
        return 2;
    }
    std::vector<Table> tables;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--table") == 0) {
            if (i + 2 >= argc) {
                std::fprintf(stderr, "fontconv: --table needs a name and a height\n");
                return 2;
            }
            Table table;
            table.name = argv[i + 1];
            table.height = std::atoi(argv[i + 2]);
            if (table.height < 1 || table.height > 32) {
                std::fprintf(stderr, "fontconv: bad height %s\n", argv[i + 2]);
                return 2;
            }
            tables.push_back(std::move(table));
            i += 2;
            continue;
        }
        if (tables.empty()) {
            std::fprintf(stderr, "fontconv: a font before the first --table\n");
            return 2;
        }
        ConsoleFont font;
        std::string error;
        if (!loadFont(argv[i], font, error)) {
            std::fprintf(stderr, "fontconv: %s\n", error.c_str());
            return 1;
        }
        if (font.height != tables.back().height) {
            std::fprintf(stderr, "fontconv: %s is %d lines high, the table %d\n", argv[i], font.height,
                         tables.back().height);
            return 1;
        }
        tables.back().fonts.push_back(std::move(font));
    }
    for (Table& table : tables) {
        table.rows.assign(256 * std::size_t(table.height), 0);
        table.fromFont.assign(256, false);
        for (int c = 0; c < 256; ++c) {
            std::uint8_t* rows = &table.rows[std::size_t(c) * table.height];
            // The block elements and shades are drawn whatever the font has, so that
            // half blocks are exact halves at every height (some fonts give 7 of 16 lines).
            if (drawShape(c, table.height, rows)) {
                table.fromFont[c] = true;
            } else if (const std::uint8_t* glyph = findInFonts(table, c)) {
                std::memcpy(rows, glyph, std::size_t(table.height));
                table.fromFont[c] = true;
            }
        }
    }
    std::string drawn;
    for (Table& table : tables) {
        for (int c = 0; c < 256; ++c) {
            if (table.fromFont[c]) continue;
            std::uint8_t* rows = &table.rows[std::size_t(c) * table.height];
            bool found = false;
            for (const Table& other : tables) {
                if (&other == &table || !other.fromFont[c]) continue;
                resample(&other.rows[std::size_t(c) * other.height], other.height, rows, table.height);
                found = true;
                break;
            }
            char note[64];
            std::snprintf(note, sizeof note, " %s:%02X%s", table.name.c_str(), c, found ? "" : "(blank)");
            drawn += note;
        }
    }
    if (!drawn.empty()) std::fprintf(stderr, "fontconv: glyphs resampled or left blank:%s\n", drawn.c_str());

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "fontconv: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by fontconv from:");
    for (const Table& table : tables)
        for (const ConsoleFont& font : table.fonts) std::fprintf(out, " %s", font.path.c_str());
    std::fprintf(out, "\n#include \"render/font.h\"\n\nnamespace render {\n");
    for (const Table& table : tables) {
        std::fprintf(out, "\nconst std::uint8_t %s[256 * %d] = {\n", table.name.c_str(), table.height);
        for (int c = 0; c < 256; ++c) {
            std::fprintf(out, "   ");
            for (int r = 0; r < table.height; ++r) std::fprintf(out, " 0x%02X,", table.rows[std::size_t(c) * table.height + r]);
            std::fprintf(out, "  // %02X\n", c);
        }
        std::fprintf(out, "};\n");
    }
    std::fprintf(out, "\n}  // namespace render\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
