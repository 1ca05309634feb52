/*
 * Writes CSV fields and lines with RFC 4180 quoting, and reads CSV text record by record in one
 * forward pass over a string_view. ReadCsvRecords counts physical lines so that each error and
 * each record can name where it starts. It copies at most keptFields fields per record and hands
 * each finished record to the handler. The handler may move the fields away, because the vector is
 * cleared before the next record begins. ParseCsv is ReadCsvRecords with no field limit,
 * collecting every record into a vector.
 */
#include "base/Csv.h"

#include <utility>

namespace nomenta {

std::string CsvField(std::string_view text) {
    // Only a comma, quote, CR or LF forces quoting: abc stays abc, while a"b becomes "a""b" with
    // the inner quote doubled and the whole field enclosed.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += ',';
        line += CsvField(fields[i]);
    }
    line += "\r\n";
    return line;
}

bool ReadCsvRecords(std::string_view text, std::size_t keptFields, const TCsvRecordHandler& onRecord,
                    std::string& error) {
    std::size_t line = 1;
    std::size_t i = 0;
    std::vector<std::string> fields;
    std::string field;
    // An empty text yields no record at all; a line break after the last record is consumed with
    // it, so it adds no empty record.
    while (i < text.size()) {
        // Taken before the fields are read, so the handler gets the line the record starts on even
        // when quoted fields span line breaks.
        const std::size_t recordLine = line;
        fields.clear();
        std::size_t fieldCount = 0;
        bool recordEnded = false;
        while (!recordEnded) {
            // A field beyond those kept is read over but not copied: one line of commas
            // must not cost a string a field.
            const bool kept = fieldCount < keptFields;
            field.clear();
            if (i < text.size() && text[i] == '"') {
                const std::size_t openedOn = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = "line " + std::to_string(openedOn) + ": a quoted field is not closed";
                        return false;
                    }
                    if (text[i] == '"') {
                        // Two quotes in a row stand for one quote in the field; a lone quote
                        // closes the field.
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            if (kept)
                                field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // A line break inside quotes belongs to the field but still advances the
                    // count, so later errors name the right line.
                    if (text[i] == '\n')
                        ++line;
                    if (kept)
                        field += text[i];
                    ++i;
                }
                // After a closing quote only a comma, a line break or the end of the text may
                // follow; "a"b fails here.
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    error = "line " + std::to_string(line) + ": text after a closing quote";
                    return false;
                }
            } else {
                const std::size_t start = i;
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"') {
                        error = "line " + std::to_string(line) + ": a quote inside an unquoted field";
                        return false;
                    }
                    ++i;
                }
                if (kept)
                    field.assign(text.substr(start, i - start));
            }
            // Every field, kept or not, is counted, so the handler learns the record's full width
            // even when keptFields is smaller.
            if (kept)
                fields.push_back(field);
            ++fieldCount;
            // The end of the text ends the record without a line break; after a trailing comma the
            // loop runs once more and adds an empty last field.
            if (i >= text.size()) {
                recordEnded = true;
            } else if (text[i] == ',') {
                ++i;
            } else {
                if (text[i] == '\r') {
                    ++i;
                    // A CR must be followed by an LF, except at the very end of the text, where a
                    // lone CR still ends the record.
                    if (i < text.size() && text[i] != '\n') {
                        error = "line " + std::to_string(line) + ": a carriage return without a line feed";
                        return false;
                    }
                }
                if (i < text.size())
                    ++i; // the line feed
                ++line;
                recordEnded = true;
            }
        }
        if (!onRecord(recordLine, fields, fieldCount, error))
            return false;
    }
    return true;
}

bool ParseCsv(std::string_view text, std::vector<TCsvRecord>& records, std::string& error) {
    records.clear();
    return ReadCsvRecords(
        text, static_cast<std::size_t>(-1),
        [&records](std::size_t line, std::vector<std::string>& fields, std::size_t, std::string&) {
            records.push_back({line, std::move(fields)});
            return true;
        },
        error);
}

} // namespace nomenta
