// This build has no zip, XML or workbook library: names tables are CSV only.
#include "document/xlsx/Workbook.h"

namespace nomenta::xlsx {

namespace {

constexpr const char* kNotSupported = ".xlsx files are not supported by this build";

} // namespace

bool Supported() {
    return false;
}

bool ReadFirstSheet(std::span<const std::uint8_t>, std::size_t, std::vector<TSheetRow>& rows, std::string& error) {
    rows.clear();
    error = kNotSupported;
    return false;
}

bool WriteWorkbook(std::string_view, const std::vector<std::vector<TCell>>&, const std::vector<double>&,
                   std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    error = kNotSupported;
    return false;
}

} // namespace nomenta::xlsx
