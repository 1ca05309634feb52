/*
 * Shows a modal preview of a report that has already been laid out into pages. Page thumbnails sit
 * on the left and the current page on the right, under a toolbar for moving between pages, saving,
 * printing and zooming. Every page change goes through GoToPage, which sets currentPage_, redraws
 * the page through ShowPage, resets the scrolling and keeps the status panel and the thumbnail
 * selection in step. Zoom changes go through ApplyZoom, which reads the combo box and ends in
 * SetZoom. fitMode_ remembers a fit choice so that resizeEvent can work it out again. ShowMessage
 * and AskSaveFile are function members set in the constructor, and Save passes the answer of
 * AskSaveFile on to SaveAs.
 */
#include "ui/reports/FormReportPreview.h"

#include "localisation/Folders.h"
#include "localisation/TLConstant.h"
#include "ui/reports/ReportPainter.h"
#include "ui/widgets/FileDialogs.h"
#include "ui/widgets/KeyboardAccess.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/MainIcons.h"
#include "ui/widgets/RunMoment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace nomenta {

namespace {

// This is 96 pixels per inch divided by 25.4 mm per inch, about 3.78 pixels per millimetre. At
// 100%, a page 210 mm wide is about 794 pixels.
constexpr double kScreenPixelsPerMillimetre = 96 / 25.4;
// These are the positions of the two fit entries in the zoom box, after the eight percentages at
// positions 0 to 7.
constexpr int kZoomToFit = 8;
constexpr int kZoomToWidth = 9;

struct TSaveFormat {
    int NameId;
    const char16_t* Name;
    TReportFormat Format;
    const char* Pattern;
};

// The order of the save dialog's list; RTF is chosen at first, PDF comes last.
constexpr TSaveFormat kSaveFormats[] = {
    {TLConstant::FormatHtml, u"HTML document", TReportFormat::Htm, "*.HTM"},
    {TLConstant::FormatExcel, u"Excel spreadsheet", TReportFormat::Xls, "*.XLS"},
    {TLConstant::FormatRtf, u"RTF File", TReportFormat::Rtf, "*.RTF"},
    {TLConstant::FormatCsv, u"Comma Separated", TReportFormat::Csv, "*.CSV"},
    {TLConstant::FormatText, u"Text file", TReportFormat::Txt, "*.TXT"},
    {TLConstant::FormatPdf, u"PDF document", TReportFormat::Pdf, "*.pdf"},
};
// This is an index into kSaveFormats, which selects the RTF entry.
constexpr int kDefaultSaveFormat = 2;

// The data exports hold the first category's table alone, the page exports every page.
bool IsDataExport(TReportFormat format) {
    return format == TReportFormat::Htm || format == TReportFormat::Xls || format == TReportFormat::Csv;
}

} // namespace

TReportPreviewForm::TReportPreviewForm(const TLocalisation& localisation, const TReportLayout& layout,
                                       const TReportTable& firstTable, QWidget* parent)
    : QDialog(parent), localisation_(localisation), layout_(layout), firstTable_(firstTable) {
    setObjectName("ReportPreviewForm");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(LangText(localisation, 226, u"Report Preview"));
    ShowMessage = [this](const QString& message) {
        QMessageBox::information(this, QApplication::applicationName(), message, QMessageBox::Ok);
    };
    // Makes sure the data folder exists, then asks for a file. It returns the chosen path and the
    // index of the chosen filter, which matches the index in kSaveFormats, or nullopt when the
    // dialog is cancelled.
    AskSaveFile = [this]() -> std::optional<std::pair<QString, int>> {
        const std::string folder = DataFolder();
        QDir().mkpath(QString::fromStdString(folder));
        TFileDialogRequest request;
        request.Title = LangText(localisation_, TLConstant::SaveReport, u"Save report");
        request.Folder = QString::fromStdString(folder);
        request.Filter = SaveFilters(localisation_).join(QStringLiteral(";;"));
        request.SelectedFilter = kDefaultSaveFormat;
        const QString extension = QString::fromStdString(ReportExtension(kSaveFormats[kDefaultSaveFormat].Format));
        request.DefaultSuffix = extension.mid(1);
        if (!documentName_.isEmpty())
            request.ProposedName = documentName_ + extension;
        // The file takes its format's extension after the dialog; an existing file is replaced
        // without a question.
        request.ConfirmOverwrite = false;
        // Written with its namespace so that it calls the free function and not this member of the
        // same name.
        const auto answer = nomenta::AskSaveFile(this, request);
        if (!answer)
            return std::nullopt;
        return std::pair{answer->Path, answer->Filter};
    };

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName("tlbPreview");
    const auto action = [&](const char* name, TMainIcon icon, const QString& text) {
        QAction* a = toolbar->addAction(MainIcon(icon), text);
        a->setObjectName(name);
        return a;
    };
    QAction* first =
        action("ActFirstPage", TMainIcon::FirstPage, LangText(localisation, TLConstant::FirstPage, u"First page"));
    QAction* prior = action("ActPriorPage", TMainIcon::FindPrevious,
                            LangText(localisation, TLConstant::PreviousPage, u"Previous page"));
    QAction* next =
        action("ActNextPage", TMainIcon::FindNext, LangText(localisation, TLConstant::NextPage, u"Next page"));
    QAction* last =
        action("ActLastPage", TMainIcon::LastPage, LangText(localisation, TLConstant::LastPage, u"Last page"));
    toolbar->addSeparator();
    QAction* save = action("ActSave", TMainIcon::Save, LangText(localisation, TLConstant::ActionSave, u"Save"));
    toolbar->addSeparator();
    QAction* print = action("ActPrint", TMainIcon::Print, LangText(localisation, 169, u"Print"));
    toolbar->addSeparator();
    // With the window shortcut context, the save and print keys work from any child of the dialog,
    // not only from the toolbar.
    for (const auto& [a, keys] : {std::pair{save, QKeySequence::Save}, std::pair{print, QKeySequence::Print}}) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    zoomBox_ = new QComboBox(this);
    zoomBox_->setObjectName("cmbZoom");
    zoomBox_->setEditable(true);
    // NoInsert keeps typed values out of the list, so positions 8 and 9 always hold the fit
    // entries.
    zoomBox_->setInsertPolicy(QComboBox::NoInsert);
    zoomBox_->setMaxVisibleItems(10);
    zoomBox_->addItems({"500%", "200%", "150%", "100%", "75%", "50%", "25%", "10%",
                        LangText(localisation, 185, u"Zoom To Fit"),
                        LangText(localisation, 186, u"Zoom To Page Width")});
    // As wide as its longest entry ("Zoom To Page Width" in the interface language).
    zoomBox_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Position 4 is "75%", which matches the SetZoom(75) call further down.
    zoomBox_->setCurrentIndex(4);
    zoomBox_->lineEdit()->setAccessibleName(LangText(localisation, TLConstant::Zoom, u"Zoom"));
    // The box is named by its label, which screen readers read with it.
    auto* zoomLabel = new QLabel(LangText(localisation, TLConstant::Zoom, u"Zoom") + QStringLiteral(": "), this);
    zoomLabel->setObjectName("lblZoom");
    zoomLabel->setBuddy(zoomBox_);
    auto* zoomPanel = new QWidget(this);
    auto* zoomLayout = new QHBoxLayout(zoomPanel);
    zoomLayout->setContentsMargins(4, 0, 0, 0);
    zoomLayout->setSpacing(2);
    // The label and the box were made with the dialog as parent and are moved into the panel so
    // that the toolbar holds them as a single widget.
    zoomLabel->setParent(zoomPanel);
    zoomBox_->setParent(zoomPanel);
    zoomLayout->addWidget(zoomLabel);
    zoomLayout->addWidget(zoomBox_);
    toolbar->addWidget(zoomPanel);
    PrepareToolBar(*toolbar, LangText(localisation, TLConstant::Toolbar, u"Toolbar"),
                   LangText(localisation, TLConstant::MoreButtons, u"More buttons"));

    auto* tabs = new QTabWidget(this);
    tabs->setFixedWidth(177);
    auto* thumbnailTab = new QWidget(tabs);
    thumbnailTab->setObjectName("tabThumbnails");
    thumbnails_ = new QListWidget(thumbnailTab);
    thumbnails_->setObjectName("lstThumbnails");
    thumbnails_->setAccessibleName(LangText(localisation, 184, u"Thumbnails"));
    auto* thumbnailLayout = new QVBoxLayout(thumbnailTab);
    thumbnailLayout->setContentsMargins(0, 0, 0, 0);
    thumbnailLayout->addWidget(thumbnails_);
    thumbnails_->setViewMode(QListView::ListMode);
    tabs->addTab(thumbnailTab, LangText(localisation, 184, u"Thumbnails"));
    // The scale is in pixels per unit of page width, so every thumbnail is 140 pixels wide. A
    // 210-wide page gives a scale of about 0.667.
    const double thumbnailScale = 140 / layout.PageWidth;
    const qreal ratio = devicePixelRatioF();
    for (std::size_t i = 0; i < layout.Pages.size(); ++i) {
        // The page below a 10-pixel margin, its number at the top left on the button face.
        const QImage page = RenderReportPage(layout, i, thumbnailScale, ratio);
        const QSize pageSize = page.deviceIndependentSize().toSize();
        // The cell is sized in device pixels: the page size plus the 10-pixel margin, times the
        // ratio. A 140x198 page at ratio 2 gives 300x416.
        QPixmap cell(QSizeF(QSizeF(pageSize + QSize(10, 10)) * ratio).toSize());
        cell.setDevicePixelRatio(ratio);
        cell.fill(palette().color(QPalette::Base));
        QPainter painter(&cell);
        painter.drawImage(10, 10, page);
        painter.setPen(palette().color(QPalette::Mid));
        // The rectangle is one pixel smaller so that its border lies on the page's own edge
        // pixels.
        painter.drawRect(10, 10, pageSize.width() - 1, pageSize.height() - 1);
        const QString number = QString::number(i + 1);
        const QRect label(0, 0, painter.fontMetrics().horizontalAdvance(number) + 6, painter.fontMetrics().height());
        painter.fillRect(label, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(label, Qt::AlignCenter, number);
        painter.end();
        auto* item = new QListWidgetItem(QIcon(cell), QString(), thumbnails_);
        item->setToolTip(number);
        item->setData(Qt::AccessibleTextRole, LangText(localisation, 105, u"Page") + QLatin1Char(' ') + number);
    }
    // The icon size leaves room for a 140-pixel page plus the 10-pixel margin.
    thumbnails_->setIconSize(QSize(150, 191));

    pageArea_ = new QScrollArea(this);
    pageArea_->setObjectName("scrPage");
    pageArea_->setBackgroundRole(QPalette::Dark);
    pageArea_->setAlignment(Qt::AlignCenter);
    // The label has no parent; setWidget on the next lines gives it one.
    pageView_ = new QLabel;
    pageView_->setObjectName("lblPage");
    pageArea_->setWidget(pageView_);
    // The page view has the keyboard at the start: the arrows scroll the page.
    pageArea_->setFocusPolicy(Qt::StrongFocus);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs);
    splitter->addWidget(pageArea_);
    // Only the page area takes extra width, because the tabs have a fixed width.
    splitter->setStretchFactor(1, 1);

    auto* status = new QStatusBar(this);
    auto* progress = new QLabel(status);
    progress->setObjectName("pnlProgress");
    progress->setFixedWidth(40);
    progress->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pagePanel_ = new QLabel(status);
    pagePanel_->setObjectName("pnlPage");
    pagePanel_->setFixedWidth(120);
    auto* title = new QLabel(status);
    title->setObjectName("pnlTitle");
    title->setMinimumWidth(50);
    status->addWidget(progress);
    status->addWidget(pagePanel_);
    status->addWidget(title, 1);

    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->setContentsMargins(0, 0, 0, 0);
    layoutBox->setSpacing(0);
    layoutBox->addWidget(toolbar);
    layoutBox->addWidget(splitter, 1);
    layoutBox->addWidget(status);

    LocaliseForm(this, LabelFontOf(localisation), 12);

    // The pages are laid out before the window opens: Save and Print are ready.
    const bool hasPages = !layout.Pages.empty();
    save->setEnabled(hasPages);
    print->setEnabled(hasPages);
    connect(first, &QAction::triggered, this, [this] { GoToPage(1); });
    connect(prior, &QAction::triggered, this, [this] { GoToPage(currentPage_ - 1); });
    connect(next, &QAction::triggered, this, [this] { GoToPage(currentPage_ + 1); });
    connect(last, &QAction::triggered, this, [this] { GoToPage(PageCount()); });
    connect(save, &QAction::triggered, this, &TReportPreviewForm::Save);
    connect(print, &QAction::triggered, this, &TReportPreviewForm::Print);
    // GoToPage blocks this signal while it selects the row, so selecting the row there does not
    // call GoToPage again.
    connect(thumbnails_, &QListWidget::currentRowChanged, this, [this](int row) { GoToPage(row + 1); });
    connect(zoomBox_, qOverload<int>(&QComboBox::activated), this,
            [this] { QTimer::singleShot(0, this, &TReportPreviewForm::ApplyZoom); });

    resize(1000, 760);
    // GoToPage(1) draws the first page at this zoom. With no pages it returns at once, which is
    // why the panel is given 0/0 below.
    SetZoom(75);
    GoToPage(1);
    if (!hasPages)
        pagePanel_->setText(LangText(localisation, 105, u"Page") + " 0/0");
    // The page keys turn pages wherever the keyboard is in the window.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    pageArea_->setFocus();
}

int TReportPreviewForm::PageCount() const {
    return static_cast<int>(layout_.Pages.size());
}

void TReportPreviewForm::GoToPage(int page) {
    // Out-of-range requests are ignored, so Previous on the first page and Next on the last page
    // do nothing.
    if (page < 1 || page > PageCount())
        return;
    currentPage_ = page;
    ShowPage();
    pageArea_->horizontalScrollBar()->setValue(0);
    pageArea_->verticalScrollBar()->setValue(0);
    pagePanel_->setText(LangText(localisation_, 105, u"Page") + " " + QString::number(page) + "/" +
                        QString::number(PageCount()));
    pageView_->setAccessibleName(pagePanel_->text());
    pageArea_->setAccessibleName(pagePanel_->text());
    // The blocker keeps currentRowChanged from calling GoToPage again.
    const QSignalBlocker block(thumbnails_);
    thumbnails_->setCurrentRow(page - 1);
}

void TReportPreviewForm::ShowPage() {
    // Nothing is drawn until GoToPage has set a page.
    if (currentPage_ < 1)
        return;
    // Drawn at the screen's resolution, so that its text is as sharp as the window's.
    const QImage image = RenderReportPage(layout_, static_cast<std::size_t>(currentPage_ - 1),
                                          kScreenPixelsPerMillimetre * zoom_ / 100.0, devicePixelRatioF());
    pageView_->setPixmap(QPixmap::fromImage(image));
    // The label is resized to the page's logical size, so on high-DPI screens the scroll range
    // matches what is shown.
    pageView_->resize(image.deviceIndependentSize().toSize());
}

void TReportPreviewForm::SetZoom(int percent) {
    zoom_ = percent;
    ShowPage();
}

void TReportPreviewForm::ApplyZoom() {
    const int index = zoomBox_->currentIndex();
    const QString text = zoomBox_->currentText();
    // The text must match as well as the index. This stops a value typed by hand from being
    // treated as Fit while the index still points at that entry.
    if (index == kZoomToFit && text == zoomBox_->itemText(kZoomToFit)) {
        fitMode_ = 1;
        const QSize room = pageArea_->viewport()->size();
        const double byWidth = room.width() / (layout_.PageWidth * kScreenPixelsPerMillimetre);
        const double byHeight = room.height() / (layout_.PageHeight * kScreenPixelsPerMillimetre);
        // For example, with an 800x600 viewport and a 210x297 page: byWidth is 800/794, about
        // 1.01, and byHeight is 600/1123, about 0.53, so the zoom is 53%. The zoom is never below
        // 1%.
        SetZoom(std::max(1, static_cast<int>(std::min(byWidth, byHeight) * 100)));
        return;
    }
    if (index == kZoomToWidth && text == zoomBox_->itemText(kZoomToWidth)) {
        fitMode_ = 2;
        // One vertical scroll bar's width is set aside, since a tall page at full width will show
        // that bar.
        const int room = pageArea_->viewport()->width() - pageArea_->verticalScrollBar()->sizeHint().width();
        SetZoom(std::max(1, static_cast<int>(room / (layout_.PageWidth * kScreenPixelsPerMillimetre) * 100)));
        return;
    }
    // A "%" sign is optional: both "75%" and "75" give 75.
    QString value = text.trimmed();
    if (value.endsWith('%'))
        value.chop(1);
    bool whole = false;
    const int percent = value.toInt(&whole);
    // Puts the last accepted value back into the box, so a rejected entry does not stay on show.
    const auto restore = [this] { zoomBox_->setEditText(QString::number(lastValidZoom_) + "%"); };
    if (!whole) {
        ShowMessage(LangText(localisation_, TLConstant::ErrorZoomValue, u"Error zoom value"));
        restore();
        return;
    }
    // The accepted range, 10 to 500, matches the smallest and largest entries in the list.
    if (percent < 10 || percent > 500) {
        ShowMessage(LangText(localisation_, TLConstant::ErrorZoomRange, u"Error Zoom Range"));
        restore();
        return;
    }
    // A typed or listed percentage ends fit mode, so resizing no longer changes the zoom.
    fitMode_ = 0;
    lastValidZoom_ = percent;
    zoomBox_->setEditText(QString::number(percent) + "%");
    SetZoom(percent);
}

bool TReportPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    // Page keys are checked first, for every watched widget, so they turn pages even while the
    // zoom box has focus.
    if (event->type() == QEvent::KeyPress && TurnPageByKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == zoomBox_ || watched == zoomBox_->lineEdit()) {
        // The wheel is ignored over the zoom box, so scrolling past it never changes the zoom.
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                // Up and Down would step through the list entries. Here they are taken and only
                // move the cursor to the end of the text.
                zoomBox_->lineEdit()->end(false);
                return true;
            }
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab) {
                QTimer::singleShot(0, this, &TReportPreviewForm::ApplyZoom);
                // Return and Enter are taken after the zoom is applied. Tab applies the zoom too
                // but goes on, so focus still moves.
                return key->key() != Qt::Key_Tab;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TReportPreviewForm::TurnPageByKey(const QKeyEvent& event) {
    // The keypad flag is ignored, so keypad Page Up and Page Down act like the main keys.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool ctrlOnly = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !ctrlOnly)
        return false;
    switch (event.key()) {
    case Qt::Key_PageUp:
        // Ctrl+Page Up goes to the first page, and Ctrl+Page Down to the last.
        GoToPage(ctrlOnly ? 1 : currentPage_ - 1);
        return true;
    case Qt::Key_Home:
        GoToPage(1);
        return true;
    case Qt::Key_PageDown:
        GoToPage(ctrlOnly ? PageCount() : currentPage_ + 1);
        return true;
    case Qt::Key_End:
        GoToPage(PageCount());
        return true;
    default:
        return false;
    }
}

void TReportPreviewForm::keyPressEvent(QKeyEvent* event) {
    // Escape closes the dialog through reject.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (!TurnPageByKey(*event))
        QDialog::keyPressEvent(event);
}

void TReportPreviewForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // A fit choice is worked out again for the new viewport size.
    if (fitMode_ != 0)
        ApplyZoom();
}

QStringList TReportPreviewForm::SaveFilters(const TLocalisation& localisation) {
    QStringList filters;
    for (const TSaveFormat& format : kSaveFormats) {
        QString filter = LangText(localisation, format.NameId, format.Name);
        // Said in the list itself, so that nobody takes the missing categories for a loss.
        if (IsDataExport(format.Format))
            filter +=
                QStringLiteral(" - ") + LangText(localisation, TLConstant::FirstCategoryOnly, u"first category only");
        // For example: "RTF File (*.RTF)", or, for a data export, the name followed by " - first
        // category only" and its pattern.
        filters << filter + QStringLiteral(" (") + QString::fromLatin1(format.Pattern) + QLatin1Char(')');
    }
    return filters;
}

int TReportPreviewForm::DefaultSaveFilter() {
    return kDefaultSaveFormat;
}

std::optional<QString> TReportPreviewForm::SaveAs(const QString& path, int filterIndex) {
    // A filter index outside the list falls back to the RTF entry.
    if (filterIndex < 0 || filterIndex >= static_cast<int>(std::size(kSaveFormats)))
        filterIndex = kDefaultSaveFormat;
    const TReportFormat format = kSaveFormats[filterIndex].Format;
    // The entry chosen decides the format, and the name always says it.
    const std::string target = ReportPathFor(path.toStdString(), format);
    const TRunMoment now = RunMomentNow();
    std::string error;
    // On failure, the writer's error text is shown and nullopt is returned. On success, the path
    // actually written is returned.
    if (!WriteReport(format, layout_, firstTable_, DataExportTextsOf(localisation_, now), target, error)) {
        ShowMessage(QString::fromStdString(error));
        return std::nullopt;
    }
    return QString::fromStdString(target);
}

void TReportPreviewForm::Save() {
    // The path returned by SaveAs is not used here. A cancelled dialog saves nothing.
    if (const auto answer = AskSaveFile())
        SaveAs(answer->first, answer->second);
}

void TReportPreviewForm::Print() {
    // Printing works only from the page layout, not from the first table.
    AskAndPrintReport(this, layout_);
}

} // namespace nomenta
