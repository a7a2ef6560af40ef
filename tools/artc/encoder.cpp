#include "encoder.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "art_error.h"

namespace artc {
namespace {

constexpr int unreachable = std::numeric_limits<int>::max() / 4;

const std::string esc = "\x1B[";
const std::string saveCursor = esc + "s";
const std::string restoreCursor = esc + "u";
const std::string cursorUp = esc + "A";
const std::string backToColumn80 = esc + "A" + esc + "79C";

std::string cursorRight(int columns) { return esc + std::to_string(columns) + "C"; }
std::string absoluteMove(int row) { return esc + std::to_string(row) + ";1H"; }

// ANSI colour order and PC colour order map onto each other by the same table.
int ansiColour(int pcColour) { return pc::ansiToPcColour[pcColour & 7]; }

// The console's colour state as far as the stream has fixed it.
struct Colour {
    bool known = false;  // before the first SGR only the black background is known
    int foreground = 7;  // 0-7
    int background = 0;
    bool bold = false;
};

// The fewest parameters from the current state: bold is carried, "0" is
// used only to drop it (or to fix an unknown state).
std::string sgrFor(Colour& colour, std::uint8_t attribute) {
    const int foreground = attribute & 7;
    const bool bold = (attribute & 8) != 0;
    const int background = (attribute >> 4) & 7;
    std::string parameters;
    auto add = [&parameters](int p) {
        if (!parameters.empty()) parameters += ';';
        parameters += std::to_string(p);
    };
    if (!colour.known || (colour.bold && !bold)) {
        add(0);
        colour = Colour{true, 7, 0, false};
    }
    if (bold && !colour.bold) add(1);
    if (foreground != colour.foreground) add(30 + ansiColour(foreground));
    if (background != colour.background) add(40 + ansiColour(background));
    colour.foreground = foreground;
    colour.background = background;
    colour.bold = bold;
    return parameters.empty() ? std::string() : esc + parameters + "m";
}

// One piece of the stream that is never divided: a move, a blank run, or a
// glyph with the colour it needs. The cursor positions are picture rows and
// columns, 1-based.
struct Unit {
    std::string bytes;
    bool isMove = false;
    bool writesColumn80 = false;
    int rowBefore = 0, columnBefore = 0;
    int rowAfter = 0, columnAfter = 0;
};

struct Cut {
    std::string trailer, leader;
};

class Encoder {
public:
    Encoder(const Picture& picture, const EncodeOptions& options) : picture_(picture), options_(options) {}

    std::vector<std::string> run() {
        if (picture_.rows == 0) throw ArtError("row 1", "the picture holds no art");
        refuseGlyphsNoRecordCarries();
        record_ = esc + "40m" + esc + "2J";
        int row = 1;
        while (row <= picture_.rows) {
            if (picture_.rowBlank(row)) {
                ++row;
                continue;
            }
            row = placeArtRow(row);
        }
        finish();
        return records_;
    }

private:
    // The console draws every byte but ESC, CR and LF as a glyph; a record
    // holds no control byte, so those glyphs cannot be written by one.
    void refuseGlyphsNoRecordCarries() const {
        for (int row = 1; row <= picture_.rows; ++row)
            for (int column = 1; column <= screenColumns; ++column) {
                const std::uint8_t character = picture_.at(row, column).character;
                if (recordCanCarry(character)) continue;
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", character);
                throw ArtError("row " + std::to_string(row) + ", column " + std::to_string(column),
                               std::string("byte ") + hex + " cannot be carried in a record");
            }
    }

    // Enters art row `row` and writes it, with every following row that the
    // wrap after column 80 runs into; returns the next row to look at.
    int placeArtRow(int row) {
        std::vector<Unit> units;
        if (row <= lastAbsoluteMoveRow) {
            addMoves(units, row);
        } else {
            if (row_ <= lastAbsoluteMoveRow) {
                // Blank rows down to row 25 still get their moves; below it
                // each row is reached by a line end.
                std::vector<Unit> moves;
                addMoves(moves, lastAbsoluteMoveRow);
                if (!moves.empty()) placeGroup(moves, false, row);
            }
            while (row_ < row) lineEnd();
        }
        int next = row;
        for (;;) {
            addRowUnits(units, next);
            ++next;
            const bool wrapped = !units.empty() && units.back().writesColumn80;
            if (!wrapped || next > picture_.rows || picture_.rowBlank(next)) break;
        }
        placeGroup(units, next > picture_.rows, row);
        return next;
    }

    void addMoves(std::vector<Unit>& units, int toRow) {
        if (row_ == toRow && rowEntered_) return;
        int from = rowEntered_ ? row_ + 1 : row_;
        for (int r = from; r <= toRow; ++r) {
            Unit move;
            move.bytes = absoluteMove(r);
            move.isMove = true;
            move.rowBefore = r == from ? row_ : r - 1;
            move.columnBefore = r == from ? column_ : 1;
            move.rowAfter = r;
            move.columnAfter = 1;
            units.push_back(move);
        }
    }

    // The cursor position a unit appended now would start from.
    void startOf(const std::vector<Unit>& units, int& row, int& column) const {
        if (units.empty()) {
            row = row_;
            column = column_;
        } else {
            row = units.back().rowAfter;
            column = units.back().columnAfter;
        }
    }

    void addRowUnits(std::vector<Unit>& units, int row) {
        int lastArt = 0;
        for (int c = 1; c <= screenColumns; ++c)
            if (!isBlank(picture_.at(row, c))) lastArt = c;
        int cursorRow = 0, cursorColumn = 0;
        startOf(units, cursorRow, cursorColumn);
        int column = 1;
        while (column <= lastArt) {
            Unit unit;
            unit.rowBefore = cursorRow;
            unit.columnBefore = cursorColumn;
            const pc::Cell cell = picture_.at(row, column);
            if (isBlank(cell)) {
                int run = 0;
                while (isBlank(picture_.at(row, column + run))) ++run;
                // A short run is cheaper as spaces, which need a known black background.
                unit.bytes = plannedColour_.known && plannedColour_.background == 0 && run <= 3
                                 ? std::string(static_cast<std::size_t>(run), ' ')
                                 : cursorRight(run);
                column += run;
                unit.rowAfter = row;
                unit.columnAfter = column;
            } else {
                unit.bytes = sgrFor(plannedColour_, cell.attribute) + static_cast<char>(cell.character);
                unit.writesColumn80 = column == screenColumns;
                ++column;
                unit.rowAfter = unit.writesColumn80 ? row + 1 : row;
                unit.columnAfter = unit.writesColumn80 ? 1 : column;
            }
            cursorRow = unit.rowAfter;
            cursorColumn = unit.columnAfter;
            units.push_back(unit);
        }
    }

    std::string closing(bool wrapped) const {
        std::string bytes = wrapped ? cursorUp : std::string();
        bytes += esc + "0m";
        if (options_.endAtColumnOne) bytes += esc + "255D";
        return bytes;
    }

    // Where a record may be cut right before `next`, with the cursor at
    // (row, column): the cheapest stitch, or none above row 7.
    bool midRowCut(int row, int column, const Unit& next, int roomLeft, Cut& cut) const {
        std::vector<Cut> choices;
        if (row >= firstSavedCursorRow && row <= lastSavedCursorRow) choices.push_back({saveCursor, restoreCursor});
        if (row >= firstCursorUpRow)
            choices.push_back({cursorUp, column > 1 ? cursorRight(column - 1) : std::string()});
        if (row >= firstColumn80CutRow && column == screenColumns && next.writesColumn80)
            choices.push_back({std::string(), backToColumn80});
        bool found = false;
        for (const Cut& choice : choices) {
            if (static_cast<int>(choice.trailer.size()) > roomLeft) continue;
            const auto cost = choice.trailer.size() + choice.leader.size();
            if (!found || cost < cut.trailer.size() + cut.leader.size() ||
                (cost == cut.trailer.size() + cut.leader.size() && choice.trailer.size() < cut.trailer.size())) {
                cut = choice;
                found = true;
            }
        }
        return found;
    }

    // Bytes needed after unit i before the record can be cut validly.
    std::vector<int> reserves(const std::vector<Unit>& units, int endBytes) const {
        std::vector<int> need(units.size(), unreachable);
        for (std::size_t k = units.size(); k-- > 0;) {
            if (k + 1 == units.size()) {
                need[k] = endBytes;
                continue;
            }
            const Unit& next = units[k + 1];
            int cutBytes = unreachable;
            if (next.isMove) {
                if (!firstRecordMoves(next)) cutBytes = 0;  // a row end
            } else {
                Cut cut;
                if (midRowCut(next.rowBefore, next.columnBefore, next, maxRecordBytes, cut))
                    cutBytes = static_cast<int>(cut.trailer.size());
            }
            const int carryOn = static_cast<int>(next.bytes.size()) + need[k + 1];
            need[k] = std::min(cutBytes, carryOn);
        }
        return need;
    }

    // The first record moves down to the first art row without a cut.
    bool firstRecordMoves(const Unit&) const { return records_.empty() && !artStarted_; }

    void placeGroup(const std::vector<Unit>& units, bool last, int artRow) {
        int endBytes = 0;
        if (last) endBytes = static_cast<int>(closing(units.back().writesColumn80).size());
        int total = endBytes;
        for (const Unit& unit : units) total += static_cast<int>(unit.bytes.size());
        const bool rowEndCutHere = units.front().isMove && !firstRecordMoves(units.front()) && !record_.empty();
        if (firstRecordMoves(units.front()) && artRow < firstSavedCursorRow &&
            static_cast<int>(record_.size()) + total > maxRecordBytes)
            throw ArtError("row " + std::to_string(artRow),
                           "the row does not fit into the first record with the clear and the moves before it (" +
                               std::to_string(record_.size() + static_cast<std::size_t>(total)) +
                               " bytes, at most 75), and above row 7 a record may only be cut at a row's end");
        if (static_cast<int>(record_.size()) + total > maxRecordBytes && rowEndCutHere && total <= maxRecordBytes) {
            lineEnd();  // the whole group fits into a record of its own
        }
        const std::vector<int> need = reserves(units, endBytes);
        for (std::size_t k = 0; k < units.size(); ++k) {
            const Unit& unit = units[k];
            const int size = static_cast<int>(unit.bytes.size());
            if (static_cast<int>(record_.size()) + size + need[k] > maxRecordBytes) cutBefore(unit);
            if (static_cast<int>(record_.size()) + size + need[k] > maxRecordBytes)
                throw ArtError("row " + std::to_string(unit.rowBefore), "the picture cannot be cut into records here");
            append(unit);
        }
        if (last) {
            record_ += closing(units.back().writesColumn80);
            records_.push_back(record_);
            record_.clear();
        }
    }

    void cutBefore(const Unit& unit) {
        if (unit.isMove) {
            if (firstRecordMoves(unit))
                throw ArtError("row " + std::to_string(unit.rowAfter),
                               "the first record cannot hold the clear and the moves down to the first art row");

            lineEnd();
            return;
        }
        Cut cut;
        const int room = maxRecordBytes - static_cast<int>(record_.size());
        if (!midRowCut(unit.rowBefore, unit.columnBefore, unit, room, cut)) {
            if (unit.rowBefore < firstSavedCursorRow)
                throw ArtError("row " + std::to_string(unit.rowBefore),
                               "the row does not fit into one record with what precedes it, and above row 7 a "
                               "record may only be cut at a row's end");
            throw ArtError("row " + std::to_string(unit.rowBefore), "no stitch fits into the record here");
        }
        record_ += cut.trailer;
        records_.push_back(record_);
        record_ = cut.leader;
    }

    void append(const Unit& unit) {
        record_ += unit.bytes;
        if (!unit.isMove) artStarted_ = true;
        rowEntered_ = unit.isMove || unit.writesColumn80 || (rowEntered_ && unit.rowAfter == row_);
        row_ = unit.rowAfter;
        column_ = unit.columnAfter;
    }

    // A row end: the record ends and its line end takes the cursor down.
    void lineEnd() {
        records_.push_back(record_);
        record_.clear();
        ++row_;
        column_ = 1;
        rowEntered_ = false;
    }

    void finish() {
        if (!record_.empty()) records_.push_back(record_);
    }

    const Picture& picture_;
    EncodeOptions options_;
    std::vector<std::string> records_;
    std::string record_;
    Colour plannedColour_;  // the colour state where the units planned so far leave it
    int row_ = 1, column_ = 1;
    bool rowEntered_ = true;  // row 1 is entered by the clear
    bool artStarted_ = false;
};

}  // namespace

std::vector<std::string> encodePicture(const Picture& picture, const EncodeOptions& options) {
    return Encoder(picture, options).run();
}

std::string recordStream(const std::vector<std::string>& records) {
    std::string stream;
    for (const std::string& record : records) stream += record + "\r\n";
    return stream;
}

}  // namespace artc
