#pragma once

#include <cstddef>
#include <functional>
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

// Called for each record read: the line it starts on, its first fields (as many as were
// to be kept; the handler may take them) and how many fields it has in all. Returning
// false stops the reading, with error set by the handler.
using TCsvRecordHandler =
    std::function<bool(std::size_t line, std::vector<std::string>& fields, std::size_t fieldCount, std::string& error)>;

// Reads RFC 4180 records one at a time, keeping the first keptFields fields of each, so
// that a text costs little more than itself whatever its shape. False, with error
// naming the line, as ParseCsv, or as the handler stopped it.
bool ReadCsvRecords(std::string_view text, std::size_t keptFields, const TCsvRecordHandler& onRecord,
                    std::string& error);

// Reads RFC 4180 records, ended by CR LF or a lone LF. The line break after the
// last record is optional. A quote left open or text after a closing quote fails
// with error naming the line.
bool ParseCsv(std::string_view text, std::vector<TCsvRecord>& records, std::string& error);

} // namespace nomenta
