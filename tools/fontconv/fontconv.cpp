// Builds the renderer's code page 437 glyph tables from the PC's own fonts as
// TrueType outlines (Debian's fonts-pc). Every pixel of those fonts is a
// square of the same size, so FreeType, unhinted and monochrome at the size
// where one such square is one pixel, gives back the exact bitmaps. Each
// character is looked up by its Unicode code point; a font that lacks one, or
// whose pixels do not fall on the grid, is an error, never a guess.
//
// usage: fontconv OUTPUT.cpp --table NAME WIDTH HEIGHT FONT.ttf [--table ...]
//
// A table keeps the eight dots of a row in a byte (bit 7 leftmost). A 9-dot
// font's ninth column must be what the adapter makes of it: a copy of the
// eighth in the line-drawing range 0xC0-0xDF, dark everywhere else.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/cp437.h"

namespace {

constexpr bool extendsIntoNinthColumn(int character) { return character >= 0xC0 && character <= 0xDF; }

// The blank cells, the solid and half blocks and the shades are drawn from
// their shape, so that they tile exactly at every height whatever a font has.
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
    int width = 0;
    int height = 0;
    std::string fontPath;
    std::vector<std::uint8_t> rows;  // 256 * height
};

// The dots of one glyph, row by row, placed in its cell; false with `error` set.
bool renderGlyph(FT_Face face, const Table& table, int character, std::uint32_t codePoint, int ascender,
                 std::vector<std::vector<bool>>& dots, std::string& error) {
    char where[64];
    std::snprintf(where, sizeof where, "character %02X (U+%04X)", character, static_cast<unsigned>(codePoint));
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0) {
        error = table.fontPath + " has no glyph for " + where;
        return false;
    }
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_NO_HINTING) != 0) {
        error = "FreeType cannot render " + std::string(where) + " of " + table.fontPath;
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (slot->advance.x != FT_Pos{table.width} * 64 || bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
        error = table.fontPath + ": " + where + " is not " + std::to_string(table.width) + " dots wide";
        return false;
    }
    dots.assign(static_cast<std::size_t>(table.height), std::vector<bool>(static_cast<std::size_t>(table.width)));
    const int top = ascender - slot->bitmap_top, left = slot->bitmap_left;
    for (int r = 0; r < static_cast<int>(bitmap.rows); ++r) {
        const unsigned char* line = bitmap.buffer + r * bitmap.pitch;
        for (int c = 0; c < static_cast<int>(bitmap.width); ++c) {
            if (!((line[c / 8] >> (7 - c % 8)) & 1)) continue;
            const int row = top + r, column = left + c;
            // A dot above or below the cell is no part of it: the adapter
            // shows only the cell's lines (the 9x14 font's "Y" has one).
            if (row < 0 || row >= table.height) continue;
            if (column < 0 || column >= table.width) {
                error = table.fontPath + ": " + where + " is wider than its " + std::to_string(table.width) + "-dot cell";
                return false;
            }
            dots[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = true;
        }
    }
    return true;
}

bool convertTable(FT_Library library, Table& table, std::string& error) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, table.fontPath.c_str(), 0, &face) != 0) {
        error = "cannot read the font " + table.fontPath + " (install fonts-pc)";
        return false;
    }
    // The font's line height is its cell; the size that makes it `height`
    // pixels puts every one of its square pixels on one pixel.
    const long scaled = long{face->units_per_EM} * table.height;
    bool ok = face->height > 0 && scaled % face->height == 0 &&
              FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(scaled / face->height)) == 0;
    if (!ok) error = table.fontPath + " is not a " + std::to_string(table.height) + "-line pixel font";
    const int ascender = ok ? static_cast<int>(face->size->metrics.ascender >> 6) : 0;
    table.rows.assign(256 * std::size_t(table.height), 0);
    std::vector<std::vector<bool>> dots;
    for (int c = 0; ok && c < 256; ++c) {
        std::uint8_t* rows = &table.rows[std::size_t(c) * table.height];
        if (drawShape(c, table.height, rows)) continue;
        ok = renderGlyph(face, table, c, host::cp437ToUnicode[static_cast<std::size_t>(c)], ascender, dots, error);
        for (int r = 0; ok && r < table.height; ++r) {
            const std::vector<bool>& line = dots[static_cast<std::size_t>(r)];
            for (int d = 0; d < 8; ++d) rows[r] = static_cast<std::uint8_t>(rows[r] | (line[d] ? 0x80 >> d : 0));
            if (table.width == 9 && line[8] != (extendsIntoNinthColumn(c) && line[7])) {
                char note[96];
                std::snprintf(note, sizeof note, ": the ninth column of character %02X is not the adapter's", c);
                error = table.fontPath + note;
                ok = false;
            }
        }
    }
    FT_Done_Face(face);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: fontconv OUTPUT.cpp --table NAME WIDTH HEIGHT FONT.ttf [--table ...]\n");
        return 2;
    }
    std::vector<Table> tables;
    for (int i = 2; i < argc; i += 5) {
        if (std::strcmp(argv[i], "--table") != 0 || i + 4 >= argc) {
            std::fprintf(stderr, "fontconv: expected --table NAME WIDTH HEIGHT FONT.ttf at '%s'\n", argv[i]);
            return 2;
        }
        Table table;
        table.name = argv[i + 1];
        table.width = std::atoi(argv[i + 2]);
        table.height = std::atoi(argv[i + 3]);
        table.fontPath = argv[i + 4];
        if ((table.width != 8 && table.width != 9) || table.height < 1 || table.height > 32) {
            std::fprintf(stderr, "fontconv: a cell of %s x %s dots is not a text font's\n", argv[i + 2], argv[i + 3]);
            return 2;
        }
        tables.push_back(std::move(table));
    }

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "fontconv: FreeType does not start\n");
        return 1;
    }
    for (Table& table : tables) {
        std::string error;
        if (!convertTable(library, table, error)) {
            std::fprintf(stderr, "fontconv: %s\n", error.c_str());
            FT_Done_FreeType(library);
            return 1;
        }
    }
    FT_Done_FreeType(library);

    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::fprintf(stderr, "fontconv: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(out, "// Generated by fontconv from:");
    for (const Table& table : tables) std::fprintf(out, " %s", table.fontPath.c_str());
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
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "fontconv: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
