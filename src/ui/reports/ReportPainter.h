#pragma once

#include "reports/ReportLayout.h"

#include <QImage>

class QPainter;
class QPrinter;
class QWidget;

namespace nomenta {

// Draws a laid-out report page with its top left corner at the painter's origin,
// at a scale in device pixels per millimetre: the preview, its thumbnails and the
// printer all draw the same pages the PDF and the page exports carry.
void PaintReportPage(QPainter& painter, const TReportPage& page, double pixelsPerMillimetre);
// The page as a white picture of its paper's proportions, pixelsPerMillimetre places of
// the screen a millimetre, drawn at the screen's device pixel ratio (ratio pixels a place).
QImage RenderReportPage(const TReportLayout& layout, std::size_t pageIndex, double pixelsPerMillimetre,
                        qreal ratio = 1);
// Prints pages first to last (1-based, 0 and 0 for all) of the report, in the copies
// the printer was given that it does not make itself. A report without pages prints
// nothing. False when the printer could not be started.
bool PrintReport(QPrinter& printer, const TReportLayout& layout, int firstPage, int lastPage);
// The print dialog (printer, page range, copies) over parent, then the print; false
// when it was cancelled or the printer could not be started.
bool AskAndPrintReport(QWidget* parent, const TReportLayout& layout);

} // namespace nomenta
