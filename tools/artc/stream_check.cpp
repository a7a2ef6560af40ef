/*
 * Replays a record stream and collects every breach of the art rules it detects as a violation
 * instead of stopping at the first. Each record is cut into tokens by the console's own parser;
 * the tokens are then played on a growing canvas, each checked against the cursor position before
 * it is written. The join between two records is judged after the last token and before the line
 * end. When all records are played, the canvas is compared with fresh screens of several heights
 * that received the same bytes.
 */
#include "stream_check.h"

#include <cstdio>
#include <string_view>

#include "pc/console_parser.h"

#include "record_rules.h"
#include "screen.h"
#include "source.h"

namespace artc {
namespace {

constexpr int checkedScreenRows[] = {25, 43, 50};

// The sequence kinds stand for the exact forms that classify accepts; a complete sequence in
// another form is other.
enum class Kind { glyph, sgr, clear, move, right, up, left, save, restore, other };

// text holds the raw bytes, which are what gets played on the canvas. classify guarantees at least
// one parameter for sgr, move, right and left, so code that has tested the kind may read
// parameters[0].
struct Token {
    Kind kind = Kind::other;
    std::string text;
    std::vector<int> parameters;
};

// Reset, bold, and the eight foreground and eight background colours. Blink (5) and the bright
// colours from 90 up are refused.
bool sgrParameterAllowed(int p) { return p == 0 || p == 1 || (p >= 30 && p <= 37) || (p >= 40 && p <= 47); }

// Each parameter written out, one to four digits: "ESC[;1m" or
// "ESC[12345C" are forms the console reads but the art does not use. The
// console's parser has already found the sequence, so only digits and ";"
// lie between "ESC[" and the final.
bool writtenInFull(const std::string& text) {
    // Drops "ESC[" in front and the final byte behind: "ESC[1;37m" has 7 bytes and leaves the 4 of
    // "1;37". The text must be at least 3 bytes long, or the length would wrap.
    const std::string_view list(text.data() + 2, text.size() - 3);
    if (list.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find(';', start);
        const std::size_t digits = (end == std::string_view::npos ? list.size() : end) - start;
        // A trailing ";" fails here too: in "1;" the second pass starts at the end of the list and
        // finds no digits.
        if (digits == 0 || digits > 4) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

Kind classify(const pc::ControlSequence& sequence, const std::string& text, std::vector<int>& parameters) {
    if (!sequence.plain() || !writtenInFull(text)) return Kind::other;
    parameters.assign(sequence.parameters, sequence.parameters + sequence.count);
    const std::size_t n = parameters.size();
    switch (sequence.final) {
        case 'm':
            if (n == 0) return Kind::other;
            for (const int p : parameters)
                if (!sgrParameterAllowed(p)) return Kind::other;
            return Kind::sgr;
        case 'J': return n == 1 && parameters[0] == 2 ? Kind::clear : Kind::other;
        case 'H':
            // Moves go to column 1 and never to row 1, so ESC[1;1H is refused.
            return n == 2 && parameters[1] == 1 && parameters[0] >= 2 && parameters[0] <= lastAbsoluteMoveRow ? Kind::move
                                                                                                      : Kind::other;
        case 'C': return n == 1 && parameters[0] >= 1 && parameters[0] <= 79 ? Kind::right : Kind::other;
        case 'A': return n == 0 ? Kind::up : Kind::other;
        // 255 is more than any column number, so the same sequence serves from every column.
        case 'D': return n == 1 && parameters[0] == 255 ? Kind::left : Kind::other;
        case 's': return n == 0 ? Kind::save : Kind::other;
        case 'u': return n == 0 ? Kind::restore : Kind::other;
        default: return Kind::other;
    }
}

// A record's tokens as the console's parser finds them, fed one byte at a
// time so that every token knows its own bytes.
class Tokenizer {
public:
    // Both references are kept, so the record and the violation list must outlive the tokenizer.
    // number is the 1-based record number used in reports.
    Tokenizer(const std::string& record, std::vector<Violation>& violations, int number)
        : record_(record), violations_(violations), number_(number) {}

    // parseConsole calls back into glyphs, perform, dropSequence and the control byte methods,
    // which read at_ and sequenceStart_ to find their bytes. The parser is new for each record, so
    // a sequence cannot continue from one record into the next. The tokens are moved out, so call
    // this once.
    std::vector<Token> run() {
        pc::ConsoleParser parser;
        for (at_ = 0; at_ < record_.size(); ++at_) {
            const bool starts = parser.state == pc::ParserState::ground && record_[at_] == 0x1B;
            if (starts) sequenceStart_ = at_;
            pc::parseConsole(parser, *this, reinterpret_cast<const std::uint8_t*>(&record_[at_]), 1);
        }
        // The unfinished bytes are reported but become no token.
        if (parser.state != pc::ParserState::ground)
            violate("escape sequence " + printable(record_.substr(sequenceStart_)) + " divided between records");
        return std::move(tokens_);
    }

    // What the parser hands on.
    void glyphs(const std::uint8_t* bytes, std::size_t) {
        // Bytes arrive one at a time, so looking at the first is enough. A control byte is
        // reported and leaves no token.
        if (*bytes < 0x20) controlByte(*bytes);
        else tokens_.push_back(Token{Kind::glyph, record_.substr(at_, 1), {}});
    }
    void carriageReturn() { controlByte(0x0D); }
    void lineFeed() { controlByte(0x0A); }
    // Called while at_ is on the final byte, hence the + 1. A sequence of kind other is reported
    // but still becomes a token, so that its effect on the cursor is played as well.
    void perform(const pc::ControlSequence& sequence) {
        Token token;
        token.text = record_.substr(sequenceStart_, at_ + 1 - sequenceStart_);
        token.kind = classify(sequence, token.text, token.parameters);
        if (token.kind == Kind::other) violate("sequence " + printable(token.text) + " is not one the art uses");
        tokens_.push_back(std::move(token));
    }
    void dropSequence() {
        // An ESC that drops the sequence before it starts one of its own.
        const bool newEscape = record_[at_] == 0x1B && at_ > sequenceStart_;
        const std::size_t end = newEscape ? at_ : at_ + 1;
        violate("sequence " + printable(record_.substr(sequenceStart_, end - sequenceStart_)) + " is not one the art uses");
        // run() notes a start only when the parser is at ground, which it was not when this ESC
        // came. With a sequence at 10 and a new ESC at 13, bytes 10 to 12 are reported and the
        // start becomes 13.
        if (newEscape) sequenceStart_ = at_;
    }

private:
    void violate(std::string rule) { violations_.push_back({number_, std::move(rule)}); }
    void controlByte(std::uint8_t b) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", b);
        violate(std::string("control byte ") + hex + " in a record");
    }

    const std::string& record_;
    std::vector<Violation>& violations_;
    int number_;
    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    std::size_t sequenceStart_ = 0;
};

// Checks one stream once: run() moves the report out at the end. Record indexes are 0-based inside
// and become 1-based in violations, where 0 means the whole stream.
class Checker {
public:
    explicit Checker(const std::string& stream) : stream_(stream), canvas_(0) {}

    StreamReport run() {
        bool endsWithLineEnd = true;
        records_ = splitRecords(stream_, endsWithLineEnd);
        // The later steps take the first record for granted, so an empty stream ends here.
        if (records_.empty()) {
            violate(0, "the stream holds no record");
            return std::move(report_);
        }
        if (!endsWithLineEnd) violate(static_cast<int>(records_.size()), "no line end after the last record");
        lastWrite_.assign(static_cast<std::size_t>(canvasRows * screenColumns), -1);
        // Indexed by 1-based row. A wrap also marks the row below the current one, so the index
        // can run to canvasRows + 1.
        enteredByMove_.assign(canvasRows + 2, false);
        enteredByWrap_.assign(canvasRows + 2, false);
        rowHasGlyph_.assign(canvasRows + 2, false);
        // All records are tokenized before the first is played, because a boundary is judged by
        // the tokens on both sides. The index comes from the element's address, so record must be
        // a reference into records_.
        for (const std::string& record : records_) tokens_.push_back(tokenize(record, &record - records_.data()));
        for (std::size_t i = 0; i < records_.size(); ++i) playRecord(static_cast<int>(i));
        finalChecks();
        takeRecordFigures();
        return std::move(report_);
    }

private:
    void violate(int record, std::string rule) { report_.violations.push_back({record, std::move(rule)}); }

    std::vector<Token> tokenize(const std::string& record, long index) {
        return Tokenizer(record, report_.violations, static_cast<int>(index) + 1).run();
    }

    int row() const { return canvas_.cursorRow(); }
    int column() const { return canvas_.cursorColumn(); }
    // The lowest row reached so far; it tells whether the smallest screen would have scrolled by
    // now.
    void note() { maxRow_ = std::max(maxRow_, row()); }

    // Each token is checked first and written afterwards, since the rules speak of the cursor
    // before it. The boundary check has to come before the CR LF, which takes the cursor away from
    // the place of the cut.
    void playRecord(int i) {
        const int number = i + 1;
        const std::vector<Token>& tokens = tokens_[static_cast<std::size_t>(i)];
        const bool lastRecord = i + 1 == static_cast<int>(records_.size());
        StreamFigures& f = report_.figures;
        if (static_cast<int>(records_[static_cast<std::size_t>(i)].size()) > maxRecordBytes)
            violate(number, "record of " + std::to_string(records_[static_cast<std::size_t>(i)].size()) +
                                " bytes: at most 75");
        // The erase fills the screen with the current background, so black has to be set before
        // it.
        if (i == 0 && !(tokens.size() >= 2 && tokens[0].text == "\x1B[40m" && tokens[1].kind == Kind::clear))
            violate(number, "the first record must begin ESC[40mESC[2J");

        int cellRow = 0, cellColumn = 0;  // before a closing ESC[A
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            const Token& t = tokens[k];
            const int rowBefore = row(), columnBefore = column();
            const bool lastToken = k + 1 == tokens.size();
            switch (t.kind) {
                case Kind::glyph: glyph(number, t, rowBefore, columnBefore); break;
                case Kind::sgr:
                    ++f.sgr;
                    // Just the first parameter counts: "ESC[0;1m" sets the flag, "ESC[1;0m" does
                    // not.
                    if (t.parameters[0] == 0) sgrZeroSeen_ = true;
                    for (const int p : t.parameters) f.sgrValues.insert(p);
                    break;
                case Kind::clear:
                    ++f.clears;
                    if (!(i == 0 && k == 1)) violate(number, "ESC[2J only at the start of the first record");
                    break;
                case Kind::move: {
                    ++f.absoluteMoves;
                    const int target = t.parameters[0];
                    f.moveRows.push_back(target);
                    // Once a screen has scrolled, an absolute row means different picture rows on
                    // different heights: with the picture at row 27, screen row 10 is picture row
                    // 12 on 25 rows but still row 10 on 50. Before that, a move from row 4 may go
                    // to row 5, or to row 4 if the cursor is in column 1.
                    if (maxRow_ > smallestScreenRows)
                        violate(number, "absolute move " + printable(t.text) + " after the first scroll");
                    else if (target < rowBefore || target > rowBefore + 1 || (target == rowBefore && columnBefore != 1))
                        violate(number, "absolute move " + printable(t.text) + " from row " + std::to_string(rowBefore) +
                                            ", column " + std::to_string(columnBefore) +
                                            ": moves go down one row at a time");
                    // Set even after a violation, so that the row's first glyph does not report
                    // the same row again.
                    enteredByMove_[static_cast<std::size_t>(target)] = true;
                    break;
                }
                case Kind::right: ++f.cursorRights; break;
                case Kind::up: {
                    ++f.cursorUps;
                    // The CR LF after the record brings the cursor back down to the row it left.
                    const bool boundary = lastToken && !lastRecord;
                    // After the previous line end the cursor is in column 1, one row too low; one
                    // up and 79 right put it on column 80.
                    const bool column80 = k == 0 && tokens.size() > 1 && tokens[1].kind == Kind::right &&
                                          tokens[1].parameters[0] == 79;
                    // A last row drawn through column 80 has already wrapped to column 1 below.
                    // Going up first keeps the final CR LF from leaving an empty row.
                    const bool closing = lastRecord && k + 1 < tokens.size() && tokens[k + 1].text == "\x1B[0m" &&
                                         columnBefore == 1;
                    if (!boundary && !column80 && !closing)
                        violate(number, "ESC[A only ends a record, begins the column-80 stitch or closes the last row");
                    cellRow = rowBefore;
                    cellColumn = columnBefore;
                    break;
                }
                case Kind::left:
                    ++f.cursorLefts;
                    if (!(lastRecord && lastToken && k > 0 && tokens[k - 1].text == "\x1B[0m"))
                        violate(number, "ESC[255D only at the very end of the last record, after ESC[0m");
                    break;
                case Kind::save:
                    ++f.saves;
                    // The last record has no successor that could restore the cursor.
                    if (!lastToken || lastRecord) violate(number, "ESC[s only as the last sequence of a record");
                    break;
                case Kind::restore: {
                    ++f.restores;
                    const std::vector<Token>* before = i > 0 ? &tokens_[static_cast<std::size_t>(i - 1)] : nullptr;
                    if (k != 0 || !before || before->empty() || before->back().kind != Kind::save)
                        violate(number, "ESC[u only begins a record that follows one ending ESC[s");
                    break;
                }
                case Kind::other: break;
            }
            canvas_.write(t.text);
            note();
        }
        if (!lastRecord) boundaryAfter(i, cellRow, cellColumn);
        else {
            const std::string& record = records_[static_cast<std::size_t>(i)];
            const auto endsWith = [&record](const std::string& tail) {
                return record.size() >= tail.size() && record.compare(record.size() - tail.size(), tail.size(), tail) == 0;
            };
            if (!endsWith("\x1B[0m") && !endsWith("\x1B[0m\x1B[255D"))
                violate(number, "the last record must end ESC[0m (or ESC[0mESC[255D)");
        }
        // splitRecords removed the line ends, so the one the device receives after each record is
        // played here, after the last record too.
        canvas_.write("\r\n");
        note();
    }

    // Runs before the glyph is written, so rowBefore and columnBefore name the cell it will fill.
    void glyph(int number, const Token& t, int rowBefore, int columnBefore) {
        StreamFigures& f = report_.figures;
        if (!firstGlyphSeen_) {
            firstGlyphSeen_ = true;
            if (!sgrZeroSeen_) violate(number, "the first glyph does not follow an SGR list beginning with 0");
        }
        // Asks how the row was reached at its first glyph; rowHasGlyph_ then silences the others.
        // Row 1 is exempt because drawing starts there.
        if (rowBefore >= 2 && rowBefore <= lastAbsoluteMoveRow && !rowHasGlyph_[static_cast<std::size_t>(rowBefore)] &&
            !enteredByMove_[static_cast<std::size_t>(rowBefore)] && !enteredByWrap_[static_cast<std::size_t>(rowBefore)])
            violate(number, "row " + std::to_string(rowBefore) + " is entered without an absolute move");
        rowHasGlyph_[static_cast<std::size_t>(rowBefore)] = true;
        // Row 2, column 1 is cell (2 - 1) * 80 + 1 - 1 = 80. The newest record overwrites older
        // ones, which the row-end check in finalChecks relies on.
        lastWrite_[static_cast<std::size_t>((rowBefore - 1) * screenColumns + columnBefore - 1)] = number - 1;
        // A glyph in column 80 carries the cursor to the next row, which then needs no absolute
        // move.
        if (columnBefore == screenColumns) {
            ++f.glyphsInColumn80;
            enteredByWrap_[static_cast<std::size_t>(rowBefore + 1)] = true;
        }
        (void)t;
    }

    // Sorts the join into one of four kinds, trying saved cursor, cursor-up and column 80 in turn
    // and taking row end for the rest. Must not be called for the last record, as it reads the
    // tokens of the next. upRow and upColumn matter just when the record ends in ESC[A.
    void boundaryAfter(int i, int upRow, int upColumn) {
        const int number = i + 1;
        const std::vector<Token>& tokens = tokens_[static_cast<std::size_t>(i)];
        const std::vector<Token>& next = tokens_[static_cast<std::size_t>(i + 1)];
        StreamFigures& f = report_.figures;
        const Kind ending = tokens.empty() ? Kind::other : tokens.back().kind;
        const std::string where = "row " + std::to_string(row()) + ", column " + std::to_string(column());
        if (ending == Kind::save) {
            ++f.savedCursorBoundaries;
            // A line end on row 25 would scroll a 25-row screen, and the saved position would then
            // lie on another picture row.
            if (row() < firstSavedCursorRow || row() > lastSavedCursorRow) violate(number, "saved-cursor boundary on " + where + ": only rows 7 to 24");
            if (next.empty() || next.front().kind != Kind::restore)
                violate(number + 1, "must begin ESC[u after a record ending ESC[s");
        } else if (ending == Kind::up) {
            ++f.cursorUpBoundaries;
            if (upRow < firstCursorUpRow)
                violate(number, "cursor-up boundary on row " + std::to_string(upRow) + ": only rows 25 and below");
            // A cut before column 30 of row 40 goes up to row 39, and CR LF returns to row 40,
            // column 1; the next record must then open with ESC[29C. In column 1 there is nothing
            // to make up.
            if (upColumn == 1) {
                ++f.cursorUpAtColumnOne;
            } else if (next.empty() || next.front().kind != Kind::right || next.front().parameters[0] != upColumn - 1) {
                violate(number + 1, "must begin ESC[" + std::to_string(upColumn - 1) +
                                        "C to return to column " + std::to_string(upColumn));
            }
        } else if (next.size() >= 2 && next[0].kind == Kind::up && next[1].kind == Kind::right &&
                   next[1].parameters[0] == 79) {
            ++f.column80Boundaries;
            const bool columnEmpty =
                lastWrite_[static_cast<std::size_t>((row() - 1) * screenColumns + screenColumns - 1)] < 0;
            if (column() != screenColumns || !columnEmpty || row() < firstColumn80CutRow)
                violate(number, "column-80 boundary at " + where +
                                    ": the cut must fall just before an empty column 80, on row 7 or below");
        } else {
            // Whether the rest of the row stays undrawn depends on later records, so the place is
            // stored for finalChecks.
            ++f.rowEndBoundaries;
            rowEnds_.push_back({i, row(), column()});
        }
    }

    // Needs all records played: the end position is the cursor after the last CR LF, and
    // lastWrite_ must be complete.
    void finalChecks() {
        StreamFigures& f = report_.figures;
        const int last = static_cast<int>(records_.size());
        f.endRow = row();
        f.endColumn = column();
        // Rows come in rising order, so the last hit is the lowest art row; columns start again on
        // each row and need a minimum and a maximum. Zero means not found yet.
        for (int r = 1; r < canvasRows; ++r)
            for (int c = 1; c <= screenColumns; ++c)
                if (!isBlank(canvas_.at(r, c))) {
                    if (f.firstArtRow == 0) f.firstArtRow = r;
                    f.lastArtRow = r;
                    if (f.firstColumn == 0 || c < f.firstColumn) f.firstColumn = c;
                    f.lastColumn = std::max(f.lastColumn, c);
                }
        // Art ending on row 30 must leave the cursor on row 31, column 1. With no art at all the
        // expected row is 1.
        if (f.endColumn != 1 || f.endRow != f.lastArtRow + 1)
            violate(last, "the stream ends on row " + std::to_string(f.endRow) + ", column " +
                              std::to_string(f.endColumn) + "; the end row must be row " +
                              std::to_string(f.lastArtRow + 1) + ", column 1, below the last art row");
        // If record index 4 ends at row 10, column 60, a glyph that index 6 puts in column 70
        // breaks the rule and is reported for record 5. Cells drawn by index 4 itself, or earlier,
        // are fine.
        for (const RowEnd& cut : rowEnds_)
            for (int c = cut.column; c <= screenColumns; ++c)
                if (lastWrite_[static_cast<std::size_t>((cut.row - 1) * screenColumns + c - 1)] > cut.record) {
                    violate(cut.record + 1, "row-end boundary at row " + std::to_string(cut.row) + ", column " +
                                                std::to_string(cut.column) + ", but the rest of the row is drawn later");
                    break;
                }
        // The same picture on every screen height; only the rows scrolled off differ.
        for (const int rows : checkedScreenRows) {
            // Gets the records' raw bytes, not the tokens, just as the device would.
            Screen screen(rows);
            for (const std::string& record : records_) {
                screen.write(record);
                screen.write("\r\n");
            }
            // With end row 60 on 25 rows, 35 rows have scrolled off and screen row 1 shows picture
            // row 36. One differing row is reported per height, then the next height is tried.
            const int scrolled = rowsScrolled(f.endRow, rows);
            for (int r = 1; r <= rows && r + scrolled < canvasRows; ++r) {
                bool same = true;
                for (int c = 1; c <= screenColumns && same; ++c)
                    same = normalised(screen.at(r, c)).character == normalised(canvas_.at(r + scrolled, c)).character &&
                           normalised(screen.at(r, c)).attribute == normalised(canvas_.at(r + scrolled, c)).attribute;
                if (!same) {
                    violate(0, "on a " + std::to_string(rows) + "-row screen picture row " +
                                   std::to_string(r + scrolled) + " comes out differently");
                    break;
                }
            }
        }
    }

    void takeRecordFigures() {
        StreamFigures& f = report_.figures;
        f.records = static_cast<int>(records_.size());
        f.distinctRecords = static_cast<int>(std::set<std::string>(records_.begin(), records_.end()).size());
        // Starts from a real size, because the default of 0 would win every std::min. run() has
        // made sure there is a record.
        f.shortestRecord = static_cast<int>(records_.front().size());
        for (const std::string& record : records_) {
            const int size = static_cast<int>(record.size());
            f.recordBytes += size;
            f.shortestRecord = std::min(f.shortestRecord, size);
            f.longestRecord = std::max(f.longestRecord, size);
            if (size == maxRecordBytes) ++f.fullRecords;
        }
        // Adds CR LF for each record: three records of 75 bytes make 225 + 6 = 231.
        f.bytesWritten = f.recordBytes + 2 * f.records;
    }

    // row and column give the cursor before the line end, which is the first cell the record left
    // undrawn.
    struct RowEnd {
        int record, row, column;
    };

    const std::string& stream_;
    Screen canvas_;
    StreamReport report_;
    std::vector<std::string> records_;
    std::vector<std::vector<Token>> tokens_;
    std::vector<int> lastWrite_;  // per cell: the record (0-based) that last drew it, -1 for none
    std::vector<bool> enteredByMove_, enteredByWrap_, rowHasGlyph_;
    std::vector<RowEnd> rowEnds_;
    int maxRow_ = 1;
    bool sgrZeroSeen_ = false;
    bool firstGlyphSeen_ = false;
};

}  // namespace

// Splits at CR LF pairs; a lone CR or LF stays in its record, where the tokenizer reports it.
// Empty records are kept, so "a\r\n\r\nb" gives "a", "" and "b" with endsWithLineEnd false. An
// empty stream gives no records and true.
std::vector<std::string> splitRecords(const std::string& stream, bool& endsWithLineEnd) {
    std::vector<std::string> records;
    std::size_t start = 0;
    while (start < stream.size()) {
        const std::size_t end = stream.find("\r\n", start);
        if (end == std::string::npos) {
            records.push_back(stream.substr(start));
            endsWithLineEnd = false;
            return records;
        }
        records.push_back(stream.substr(start, end - start));
        start = end + 2;
    }
    endsWithLineEnd = true;
    return records;
}

StreamReport checkStream(const std::string& stream) { return Checker(stream).run(); }

}  // namespace artc
