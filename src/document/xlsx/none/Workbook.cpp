// This build has no zip, XML or workbook library: names tables are CSV only.
#include "document/xlsx/Workbook.h"

namespace nomenta::xlsx {

bool Supported() {
    return false;
}

bool ReadFirstSheet(std::span<const std::uint8_t>, std::size_t, std::vector<TSheetRow>& rows, std::string& error) {
    rows.clear();
    error = kNotSupportedMessage;
    return false;
}

bool WriteWorkbook(std::string_view, const std::vector<std::vector<TCell>>&, const std::vector<double>&,
                   std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    error = kNotSupportedMessage;
    return false;
}

} // namespace nomenta::xlsx
