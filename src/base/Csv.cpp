#include "base/Csv.h"

namespace nomenta {

std::string CsvField(std::string_view text) {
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

bool ParseCsv(std::string_view text, std::vector<TCsvRecord>& records, std::string& error) {
    records.clear();
    std::size_t line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        TCsvRecord record;
        record.Line = line;
        std::string field;
        bool recordEnded = false;
        while (!recordEnded) {
            if (i < text.size() && text[i] == '"') {
                const std::size_t openedOn = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = "line " + std::to_string(openedOn) + ": a quoted field is not closed";
                        return false;
                    }
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n')
                        ++line;
                    field += text[i++];
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    error = "line " + std::to_string(line) + ": text after a closing quote";
                    return false;
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"') {
                        error = "line " + std::to_string(line) + ": a quote inside an unquoted field";
                        return false;
                    }
                    field += text[i++];
                }
            }
            record.Fields.push_back(std::move(field));
            field.clear();
            if (i >= text.size()) {
                recordEnded = true;
            } else if (text[i] == ',') {
                ++i;
            } else {
                if (text[i] == '\r') {
                    ++i;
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
        records.push_back(std::move(record));
    }
    return true;
}

} // namespace nomenta
