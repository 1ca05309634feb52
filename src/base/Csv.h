#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nomenta {

// One record of a CSV text and the line it starts on (1-based).
struct TCsvRecord {
    std::size_t Line = 0;
    std::vector<std::string> Fields;
};

// A field quoted as RFC 4180 asks: in double quotes, with quotes doubled, when it
// holds a comma, a quote or a line break; otherwise as it stands.
std::string CsvField(std::string_view text);
// The fields joined by commas and ended with CR LF.
std::string CsvLine(const std::vector<std::string>& fields);

// Reads RFC 4180 records, ended by CR LF or a lone LF. The line break after the
// last record is optional. A quote left open or text after a closing quote fails
// with error naming the line.
bool ParseCsv(std::string_view text, std::vector<TCsvRecord>& records, std::string& error);

} // namespace nomenta
