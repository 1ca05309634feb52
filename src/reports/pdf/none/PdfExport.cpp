#include "reports/ReportExport.h"

namespace nomenta {

// Builds without cairo (the Windows cross build has no cairo of its own) offer every
// other format; a PDF is refused with a reason rather than written empty.
bool PdfSupported() {
    return false;
}

bool PdfExport(const TReportLayout&, const std::string&, std::vector<std::uint8_t>& pdf, std::string& error) {
    pdf.clear();
    error = kPdfNotSupportedMessage;
    return false;
}

} // namespace nomenta
