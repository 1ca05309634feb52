#pragma once

#include "reports/ReportExport.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QScrollArea;

namespace nomenta {

class TLocalisation;

// The report preview ("Report Preview"): the laid-out pages with thumbnails, page
// navigation, zoom, Print and Save. Controls: tlbPreview with ActFirstPage,
// ActPriorPage, ActNextPage, ActLastPage, ActSave, ActPrint, the zoom box cmbZoom,
// the thumbnail list lstThumbnails on the tab tabThumbnails, the page view
// (scrPage holding lblPage) and the status panels pnlProgress, pnlPage, pnlTitle.
class TReportPreviewForm : public QDialog {
    Q_OBJECT
public:
    // layout: every page of the run; firstTable: the first category's table, which
    // the HTML, Excel and CSV exports hold. Both must outlive the window.
    TReportPreviewForm(const TLocalisation& localisation, const TReportLayout& layout, const TReportTable& firstTable,
                       QWidget* parent = nullptr);

    int CurrentPage() const { return currentPage_; }
    int PageCount() const;
    int Zoom() const { return zoom_; }
    // Going to a page outside 1..page count does nothing.
    void GoToPage(int page);
    // Applies the zoom box: its entries "Zoom To Fit" and "Zoom To Page Width", or a
    // whole percentage from 10 to 500 (a trailing "%" allowed). Anything else shows a
    // message and puts the last valid zoom back.
    void ApplyZoom();

    // The save dialog's filters in order, and the one chosen at first (RTF).
    static QStringList SaveFilters(const TLocalisation& localisation);
    static int DefaultSaveFilter();
    // Saves in the format of the filter's index: the data exports with the file's
    // extension replaced by theirs. The path written, or nothing after a failure,
    // which has been shown.
    std::optional<QString> SaveAs(const QString& path, int filterIndex);

    // The plain messages ("Error zoom value", "Error Zoom Range", a failed save);
    // a message box unless a test replaces it.
    std::function<void(const QString& message)> ShowMessage;
    // The save dialog; a test replaces it with its answer (path and filter index).
    std::function<std::optional<std::pair<QString, int>>()> AskSaveFile;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Page Up and Down, Home and End (Ctrl with the first two: the first and last page),
    // wherever the keyboard is in the window; false for any other key.
    bool TurnPageByKey(const QKeyEvent& event);
    void ShowPage();
    void SetZoom(int percent);
    void Save();
    void Print();

    const TLocalisation& localisation_;
    const TReportLayout& layout_;
    const TReportTable& firstTable_;
    int currentPage_ = 0;
    int zoom_ = 75;
    int lastValidZoom_ = 75;
    int fitMode_ = 0; // 0 a percentage, 1 whole page, 2 page width
    QComboBox* zoomBox_ = nullptr;
    QListWidget* thumbnails_ = nullptr;
    QScrollArea* pageArea_ = nullptr;
    QLabel* pageView_ = nullptr;
    QLabel* pagePanel_ = nullptr;
};

} // namespace nomenta
