#include "stream_check.h"

#include <cstdio>
#include <optional>

#include "record_rules.h"
#include "screen.h"
#include "source.h"

namespace artc {
namespace {

constexpr int checkedScreenRows[] = {25, 43, 50};

enum class Kind { glyph, sgr, clear, move, right, up, left, save, restore, other };

struct Token {
    Kind kind = Kind::other;
    std::string text;
    std::vector<int> parameters;
};

bool sgrParameterAllowed(int p) { return p == 0 || p == 1 || (p >= 30 && p <= 37) || (p >= 40 && p <= 47); }

// Decimal parameters separated by ";"; none may be empty.
std::optional<std::vector<int>> parseParameters(const std::string& text) {
    std::vector<int> values;
    if (text.empty()) return values;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part.empty() || part.size() > 4) return std::nullopt;
        for (const char c : part)
            if (c < '0' || c > '9') return std::nullopt;
        values.push_back(std::stoi(part));
        if (end == std::string::npos) return values;
        start = end + 1;
    }
}

Kind classify(const std::string& parameterText, char final, std::vector<int>& parameters) {
    const auto parsed = parseParameters(parameterText);
    if (!parsed) return Kind::other;
    parameters = *parsed;
    const std::size_t n = parameters.size();
    switch (final) {
        case 'm':
            if (n == 0) return Kind::other;
            for (const int p : parameters)
                if (!sgrParameterAllowed(p)) return Kind::other;
            return Kind::sgr;
        case 'J': return n == 1 && parameters[0] == 2 ? Kind::clear : Kind::other;
        case 'H':
            return n == 2 && parameters[1] == 1 && parameters[0] >= 2 && parameters[0] <= lastAbsoluteMoveRow ? Kind::move
                                                                                                      : Kind::other;
        case 'C': return n == 1 && parameters[0] >= 1 && parameters[0] <= 79 ? Kind::right : Kind::other;
        case 'A': return n == 0 ? Kind::up : Kind::other;
        case 'D': return n == 1 && parameters[0] == 255 ? Kind::left : Kind::other;
        case 's': return n == 0 ? Kind::save : Kind::other;
        case 'u': return n == 0 ? Kind::restore : Kind::other;
        default: return Kind::other;
    }
}

class Checker {
public:
    explicit Checker(const std::string& stream) : stream_(stream), canvas_(0) {}

    StreamReport run() {
        bool endsWithLineEnd = true;
        records_ = splitRecords(stream_, endsWithLineEnd);
        if (records_.empty()) {
            violate(0, "the stream holds no record");
            return std::move(report_);
        }
        if (!endsWithLineEnd) violate(static_cast<int>(records_.size()), "no line end after the last record");
        lastWrite_.assign(static_cast<std::size_t>(canvasRows * screenColumns), -1);
        enteredByMove_.assign(canvasRows + 2, false);
        enteredByWrap_.assign(canvasRows + 2, false);
        rowHasGlyph_.assign(canvasRows + 2, false);
        for (const std::string& record : records_) tokens_.push_back(tokenize(record, &record - records_.data()));
        for (std::size_t i = 0; i < records_.size(); ++i) playRecord(static_cast<int>(i));
        finalChecks();
        takeRecordFigures();
        return std::move(report_);
    }

private:
    void violate(int record, std::string rule) { report_.violations.push_back({record, std::move(rule)}); }

    std::vector<Token> tokenize(const std::string& record, long index) {
        const int number = static_cast<int>(index) + 1;
        std::vector<Token> tokens;
        std::size_t i = 0;
        while (i < record.size()) {
            const auto b = static_cast<unsigned char>(record[i]);
            Token token;
            if (b == 0x1B) {
                if (i + 1 >= record.size() || (record[i + 1] == '[' && i + 2 >= record.size())) {
                    violate(number, "escape sequence " + printable(record.substr(i)) + " divided between records");
                    break;
                }
                if (record[i + 1] != '[') {
                    violate(number, "sequence " + printable(record.substr(i, 2)) + " is not one the art uses");
                    i += 2;
                    continue;
                }
                std::size_t j = i + 2;
                while (j < record.size() && !(record[j] >= 0x40 && record[j] <= 0x7E)) ++j;
                if (j >= record.size()) {
                    violate(number, "escape sequence " + printable(record.substr(i)) + " divided between records");
                    break;
                }
                token.text = record.substr(i, j - i + 1);
                token.kind = classify(record.substr(i + 2, j - i - 2), record[j], token.parameters);
                if (token.kind == Kind::other)
                    violate(number, "sequence " + printable(token.text) + " is not one the art uses");
                i = j + 1;
            } else if (b < 0x20) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", b);
                violate(number, std::string("control byte ") + hex + " in a record");
                ++i;
                continue;
            } else {
                token.kind = Kind::glyph;
                token.text = record.substr(i, 1);
                ++i;
            }
            tokens.push_back(token);
        }
        return tokens;
    }

    int row() const { return canvas_.cursorRow(); }
    int column() const { return canvas_.cursorColumn(); }
    void note() { maxRow_ = std::max(maxRow_, row()); }

    void playRecord(int i) {
        const int number = i + 1;
        const std::vector<Token>& tokens = tokens_[static_cast<std::size_t>(i)];
        const bool lastRecord = i + 1 == static_cast<int>(records_.size());
        StreamFigures& f = report_.figures;
        if (static_cast<int>(records_[static_cast<std::size_t>(i)].size()) > maxRecordBytes)
            violate(number, "record of " + std::to_string(records_[static_cast<std::size_t>(i)].size()) +
                                " bytes: at most 75");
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
                    if (maxRow_ > smallestScreenRows)
                        violate(number, "absolute move " + printable(t.text) + " after the first scroll");
                    else if (target < rowBefore || target > rowBefore + 1 || (target == rowBefore && columnBefore != 1))
                        violate(number, "absolute move " + printable(t.text) + " from row " + std::to_string(rowBefore) +
                                            ", column " + std::to_string(columnBefore) +
                                            ": moves go down one row at a time");
                    enteredByMove_[static_cast<std::size_t>(target)] = true;
                    break;
                }
                case Kind::right: ++f.cursorRights; break;
                case Kind::up: {
                    ++f.cursorUps;
                    const bool boundary = lastToken && !lastRecord;
                    const bool column80 = k == 0 && tokens.size() > 1 && tokens[1].kind == Kind::right &&
                                          tokens[1].parameters[0] == 79;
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
        canvas_.write("\r\n");
        note();
    }

    void glyph(int number, const Token& t, int rowBefore, int columnBefore) {
        StreamFigures& f = report_.figures;
        if (!firstGlyphSeen_) {
            firstGlyphSeen_ = true;
            if (!sgrZeroSeen_) violate(number, "the first glyph does not follow an SGR list beginning with 0");
        }
        if (rowBefore >= 2 && rowBefore <= lastAbsoluteMoveRow && !rowHasGlyph_[static_cast<std::size_t>(rowBefore)] &&
            !enteredByMove_[static_cast<std::size_t>(rowBefore)] && !enteredByWrap_[static_cast<std::size_t>(rowBefore)])
            violate(number, "row " + std::to_string(rowBefore) + " is entered without an absolute move");
        rowHasGlyph_[static_cast<std::size_t>(rowBefore)] = true;
        lastWrite_[static_cast<std::size_t>((rowBefore - 1) * screenColumns + columnBefore - 1)] = number - 1;
        if (columnBefore == screenColumns) {
            ++f.glyphsInColumn80;
            enteredByWrap_[static_cast<std::size_t>(rowBefore + 1)] = true;
        }
        (void)t;
    }

    void boundaryAfter(int i, int upRow, int upColumn) {
        const int number = i + 1;
        const std::vector<Token>& tokens = tokens_[static_cast<std::size_t>(i)];
        const std::vector<Token>& next = tokens_[static_cast<std::size_t>(i + 1)];
        StreamFigures& f = report_.figures;
        const Kind ending = tokens.empty() ? Kind::other : tokens.back().kind;
        const std::string where = "row " + std::to_string(row()) + ", column " + std::to_string(column());
        if (ending == Kind::save) {
            ++f.savedCursorBoundaries;
            if (row() < firstSavedCursorRow || row() > lastSavedCursorRow) violate(number, "saved-cursor boundary on " + where + ": only rows 7 to 24");
            if (next.empty() || next.front().kind != Kind::restore)
                violate(number + 1, "must begin ESC[u after a record ending ESC[s");
        } else if (ending == Kind::up) {
            ++f.cursorUpBoundaries;
            if (upRow < firstCursorUpRow)
                violate(number, "cursor-up boundary on row " + std::to_string(upRow) + ": only rows 25 and below");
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
            ++f.rowEndBoundaries;
            rowEnds_.push_back({i, row(), column()});
        }
    }

    void finalChecks() {
        StreamFigures& f = report_.figures;
        const int last = static_cast<int>(records_.size());
        f.endRow = row();
        f.endColumn = column();
        for (int r = 1; r < canvasRows; ++r)
            for (int c = 1; c <= screenColumns; ++c)
                if (!isBlank(canvas_.at(r, c))) {
                    if (f.firstArtRow == 0) f.firstArtRow = r;
                    f.lastArtRow = r;
                    if (f.firstColumn == 0 || c < f.firstColumn) f.firstColumn = c;
                    f.lastColumn = std::max(f.lastColumn, c);
                }
        if (f.endColumn != 1 || f.endRow != f.lastArtRow + 1)
            violate(last, "the stream ends on row " + std::to_string(f.endRow) + ", column " +
                              std::to_string(f.endColumn) + "; the end row must be row " +
                              std::to_string(f.lastArtRow + 1) + ", column 1, below the last art row");
        for (const RowEnd& cut : rowEnds_)
            for (int c = cut.column; c <= screenColumns; ++c)
                if (lastWrite_[static_cast<std::size_t>((cut.row - 1) * screenColumns + c - 1)] > cut.record) {
                    violate(cut.record + 1, "row-end boundary at row " + std::to_string(cut.row) + ", column " +
                                                std::to_string(cut.column) + ", but the rest of the row is drawn later");
                    break;
                }
        // The same picture on every screen height; only the rows scrolled off differ.
        for (const int rows : checkedScreenRows) {
            Screen screen(rows);
            for (const std::string& record : records_) {
                screen.write(record);
                screen.write("\r\n");
            }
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
        f.shortestRecord = static_cast<int>(records_.front().size());
        for (const std::string& record : records_) {
            const int size = static_cast<int>(record.size());
            f.recordBytes += size;
            f.shortestRecord = std::min(f.shortestRecord, size);
            f.longestRecord = std::max(f.longestRecord, size);
            if (size == maxRecordBytes) ++f.fullRecords;
        }
        f.bytesWritten = f.recordBytes + 2 * f.records;
    }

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
