/*
 * Turns a laid-out report into pixels. PaintReportPage walks each band's items and draws text,
 * lines, filled boxes and the logo at a millimetre-to-pixel scale, and both the image renderer and
 * the printer path draw through it. RenderReportPage sizes a white image from the page's
 * millimetres. PrintReport takes its scale from the paper width and expands the chosen range and
 * copies into a list of sheets to print. AskAndPrintReport runs the print dialog first and passes
 * its page range on to PrintReport.
 */
#include "ui/reports/ReportPainter.h"

#include "reports/ReportExport.h"
#include "ui/widgets/ModalWindows.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace nomenta {

namespace {

QColor ColourOf(const TColour& colour) {
    return QColor(colour.Red, colour.Green, colour.Blue);
}

// Converts a box in millimetres to pixels by multiplying every edge by the scale; a 10 x 5 mm box
// at scale 4 becomes 40 x 20.
QRectF Pixels(const TBox& box, double scale) {
    return QRectF(box.Left * scale, box.Top * scale, box.Width * scale, box.Height * scale);
}

void PaintLogo(QPainter& painter, const QRectF& box) {
    const QColor blue(0, 51, 153);
    // Pen widths and font size scale with the box height and never drop below 1 pixel: a
    // 20-pixel-high box gets a 1.2 frame pen, a 2.4 circle pen and an 11-pixel starting font.
    painter.setPen(QPen(blue, std::max(1.0, box.height() * 0.06)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
    // The square mark takes the box height as its side at the left end; the name gets the rest of
    // the width.
    const QRectF mark(box.left(), box.top(), box.height(), box.height());
    painter.fillRect(mark, blue);
    painter.setPen(QPen(Qt::white, std::max(1.0, box.height() * 0.12)));
    painter.drawEllipse(mark.center(), box.height() * 0.28, box.height() * 0.28);
    const QString name = QStringLiteral("ORVANEX SECURITY SYSTEMS");
    const QRectF text(box.left() + box.height(), box.top(), box.width() - box.height(), box.height());
    QFont font(kReportFontFamily);
    font.setBold(true);
    int size = std::max(1, static_cast<int>(box.height() * 0.55));
    font.setPixelSize(size);
    // The name shrinks until it fits beside the mark.
    while (size > 1 && QFontMetricsF(font).horizontalAdvance(name) > text.width() - 2) {
        font.setPixelSize(--size);
    }
    painter.setFont(font);
    painter.setPen(blue);
    painter.drawText(text, Qt::AlignCenter, name);
}

} // namespace

void PaintReportPage(QPainter& painter, const TReportPage& page, double scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const TReportBand& band : page.Bands) {
        for (const TPageItem& item : band.Items) {
            const QRectF box = Pixels(item.Box, scale);
            switch (item.Kind) {
            case TItemKind::Text: {
                QFont font(kReportFontFamily);
                font.setBold(item.Bold);
                // Converts points to millimetres (25.4 / 72) and then to pixels; 10 pt at scale 4
                // is 3.53 mm, 14.1 pixels, rounded to 14.
                font.setPixelSize(std::max(1, static_cast<int>(std::lround(item.FontPoints * 25.4 / 72 * scale))));
                painter.setFont(font);
                painter.setPen(ColourOf(item.Colour));
                const Qt::Alignment align = item.Align == TTextAlign::Centre  ? Qt::AlignHCenter
                                            : item.Align == TTextAlign::Right ? Qt::AlignRight
                                                                              : Qt::AlignLeft;
                // Boxes grow to fit their text rather than cut it, but a table cell's
                // text keeps to its column.
                painter.save();
                if (item.ClipToColumn)
                    painter.setClipRect(box.adjusted(0, -box.height(), 0, box.height()), Qt::IntersectClip);
                painter.drawText(box, static_cast<int>(align | Qt::AlignVCenter | Qt::TextDontClip),
                                 QString::fromStdString(item.Text));
                // Restoring here drops this item's clip before the next item is drawn.
                painter.restore();
                break;
            }
            case TItemKind::Line: {
                const double width = std::max(1.0, item.LineWidth * scale);
                painter.setPen(QPen(ColourOf(item.Colour), width, Qt::SolidLine, Qt::FlatCap));
                // The line is moved down by half its pen width so its top edge lies on the box
                // top; the flat cap keeps the ends from reaching past the box's left and right.
                painter.drawLine(QPointF(box.left(), box.top() + width / 2),
                                 QPointF(box.right(), box.top() + width / 2));
                break;
            }
            case TItemKind::FillRect:
                painter.fillRect(box, ColourOf(item.Colour));
                break;
            case TItemKind::Logo:
                PaintLogo(painter, box);
                break;
            }
        }
    }
    painter.restore();
}

QImage RenderReportPage(const TReportLayout& layout, std::size_t pageIndex, double scale, qreal ratio) {
    // The image is sized in device pixels; for example, a 216 mm width at scale 2 and ratio 1.5
    // gives 648 pixels.
    QImage image(static_cast<int>(std::lround(layout.PageWidth * scale * ratio)),
                 static_cast<int>(std::lround(layout.PageHeight * scale * ratio)), QImage::Format_RGB32);
    // The painter lays the page out in places of the screen and draws it in its pixels.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    // An index past the last page returns the white image without drawing.
    if (pageIndex < layout.Pages.size()) {
        // The painter's scope ends before the return, so painting is finished before the image is
        // handed back.
        QPainter painter(&image);
        PaintReportPage(painter, layout.Pages[pageIndex], scale);
    }
    return image;
}

bool PrintReport(QPrinter& printer, const TReportLayout& layout, int firstPage, int lastPage) {
    const int count = static_cast<int>(layout.Pages.size());
    // A non-positive first or last page means the whole report.
    if (firstPage <= 0 || lastPage <= 0) {
        firstPage = 1;
        lastPage = count;
    }
    // The last page is clamped to the page count; a first page above it then ends in the
    // empty-range return below.
    lastPage = std::min(lastPage, count);
    if (count == 0 || firstPage > lastPage)
        return true; // a report without rows prints nothing, not a blank sheet
    // A printer's spooler makes the copies itself. A file (Print to File) or a printer
    // that cannot gets the pages as many times as copies were asked: all pages then the
    // next copy when collated, else each page that many times.
    const bool printsCopies = printer.supportsMultipleCopies() && printer.outputFormat() == QPrinter::NativeFormat;
    const int copies = printsCopies ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    std::vector<int> sheets;
    // Pages 1 to 2 in 2 copies give 1, 2, 1, 2 when collated and 1, 1, 2, 2 otherwise; when the
    // printer makes the copies itself, each page appears once.
    for (int outer = 0; outer < (collate ? copies : lastPage - firstPage + 1); ++outer)
        for (int inner = 0; inner < (collate ? lastPage - firstPage + 1 : copies); ++inner)
            sheets.push_back(firstPage + (collate ? inner : outer));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter starts at the printable area; the page model counts from the paper's edge.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    // Device pixels per millimetre come from the paper width and are used for the height as well.
    const double scale = paper.width() / layout.PageWidth;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0)
            printer.newPage();
        painter.save();
        // The shift is the printable area's offset, negated, so the page's origin lands on the
        // paper's corner.
        painter.translate(paper.left() - printable.left(), paper.top() - printable.top());
        PaintReportPage(painter, layout.Pages[static_cast<std::size_t>(sheets[i] - 1)], scale);
        painter.restore();
    }
    return painter.end();
}

bool AskAndPrintReport(QWidget* parent, const TReportLayout& layout) {
    QPrinter printer(QPrinter::HighResolution);
    // Letter is only the starting paper size; the dialog may change it, and PrintReport reads the
    // paper rectangle after that.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    QPrintDialog dialog(&printer, parent);
    // Limits the dialog's page range to the report's pages.
    dialog.setMinMax(1, static_cast<int>(layout.Pages.size()));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    if (RunModal(dialog) != QDialog::Accepted)
        return false;
    // When no explicit range was chosen, 0 and 0 are passed, which PrintReport treats as every
    // page.
    const bool range = printer.printRange() == QPrinter::PageRange;
    return PrintReport(printer, layout, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
}

} // namespace nomenta
