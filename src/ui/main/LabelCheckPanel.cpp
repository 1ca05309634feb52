/*
 * A dockable list of problems that CheckLabels finds in the document's labels, with a summary line
 * above it. Refresh recomputes the findings and keeps the selection near where it was; Recheck
 * asks for a Refresh later, and only while the panel is visible, while showing the panel refreshes
 * it at once. Choosing a row, by click, Enter or space, emits LabelChosen with the finding's
 * category and index; Escape hides the panel and emits ClosedByKeyboard.
 */
#include "ui/main/LabelCheckPanel.h"

#include "card/LabelChecks.h"
#include "document/MTDataFile.h"
#include "localisation/TLConstant.h"
#include "ui/widgets/LabelFindingsModel.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/ListTable.h"
#include "ui/widgets/QtText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace nomenta {

TLabelCheckPanel::TLabelCheckPanel(const TLocalisation& localisation, const TMTDataFile& document, QWidget* parent)
    : QDockWidget(parent), localisation_(localisation), document_(document),
      model_(new TLabelFindingsModel(localisation, this)) {
    setObjectName(QStringLiteral("dckCheckLabels"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::BottomDockWidgetArea | Qt::TopDockWidgetArea);

    auto* page = new QWidget(this);
    summary_ = new QLabel(page);
    summary_->setObjectName(QStringLiteral("lblCheckSummary"));
    summary_->setTextFormat(Qt::PlainText);
    list_ = CreateListTable(page, "lstLabelChecks", model_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setTabKeyNavigation(false);
    // The filter adds the space and Escape keys to the list.
    list_->installEventFilter(this);
    summary_->setBuddy(list_);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    setWidget(page);
    list_->setColumnWidth(TLabelFindingsModel::ColumnCategory, 150);
    list_->setColumnWidth(TLabelFindingsModel::ColumnNumber, 60);
    list_->setColumnWidth(TLabelFindingsModel::ColumnName, 220);

    // A single-shot zero-interval timer: many Recheck calls made before control returns to the
    // event loop end in a single Refresh.
    recheck_ = new QTimer(this);
    recheck_->setSingleShot(true);
    recheck_->setInterval(0);
    connect(recheck_, &QTimer::timeout, this, &TLabelCheckPanel::Refresh);
    connect(list_, &QAbstractItemView::activated, this, &TLabelCheckPanel::Choose);
    connect(list_, &QAbstractItemView::clicked, this, &TLabelCheckPanel::Choose);
    Localise();
}

void TLabelCheckPanel::Refresh() {
    // Stops any pending recheck, since this refresh already covers it.
    recheck_->stop();
    const int row = list_->currentIndex().row();
    model_->SetFindings(CheckLabels(document_));
    if (model_->rowCount() > 0 && row >= 0)
        list_->setCurrentIndex(model_->index(std::min(row, model_->rowCount() - 1), 0));
    ShowSummary();
}

void TLabelCheckPanel::Recheck() {
    // A hidden panel skips the work; showEvent refreshes it when it is shown again.
    if (isVisible())
        recheck_->start();
}

void TLabelCheckPanel::Localise() {
    const QString caption = LangText(localisation_, TLConstant::CheckLabels, u"Check Labels");
    setWindowTitle(caption);
    list_->setAccessibleName(caption);
    model_->Localise();
    ShowSummary();
}

void TLabelCheckPanel::ShowAndFocus() {
    show();
    raise();
    Refresh();
    list_->setFocus(Qt::ShortcutFocusReason);
    // After the refresh, the first finding is selected when nothing is, so the keyboard has a row
    // to act on.
    if (!list_->currentIndex().isValid() && model_->rowCount() > 0)
        list_->setCurrentIndex(model_->index(0, 0));
}

void TLabelCheckPanel::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    Refresh();
}

bool TLabelCheckPanel::eventFilter(QObject* object, QEvent* event) {
    if (object == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter chooses the row (activated), and so does the space bar, as in a list box.
        if (key == Qt::Key_Space && list_->currentIndex().isValid()) {
            Choose(list_->currentIndex());
            return true;
        }
        if (key == Qt::Key_Escape) {
            // The panel hides itself before the signal, so whoever hears it can move focus
            // elsewhere.
            hide();
            emit ClosedByKeyboard();
            return true;
        }
    }
    return QDockWidget::eventFilter(object, event);
}

void TLabelCheckPanel::Choose(const QModelIndex& index) {
    // FindingAt gives null for a row outside the findings, such as the -1 of an invalid index, and
    // then nothing is emitted.
    if (const TLabelFinding* finding = model_->FindingAt(index.row()))
        emit LabelChosen(finding->Category, finding->Index);
}

void TLabelCheckPanel::ShowSummary() {
    // No findings reads as one sentence; otherwise the count fills the marker.
    const int count = model_->rowCount();
    summary_->setText(
        count == 0 ? LangText(localisation_, TLConstant::NoLabelProblems, u"No problems found in the labels.")
                   : FillMarkers(LangText(localisation_, TLConstant::LabelProblemCount, u"Labels to look at: [...]"),
                                 {QString::number(count)}));
}

} // namespace nomenta
