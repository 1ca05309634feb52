/*
 * Runs the main window's text search over the label grids. The Find action, Enter in the search
 * box, or a pick from its list collects every hit in all grids; Find Next, F3 and Find Previous
 * then step through the hits, switching tab and row. Hits are kept in searchResults_ as pairs of
 * grid index and label pointer, with searchIndex_ as the current step and lastSearchText_ as the
 * text they were collected for. Searching that same text again steps instead of collecting.
 * Changing the box text, committing a label or resetting a watched grid's model makes the next
 * search collect anew. Searched texts go into a history that fills the box's drop-down list.
 */
#include "ui/main/MainSearch.h"

#include "document/LabelSearch.h"
#include "localisation/TLConstant.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridContext.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/MainActions.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

namespace nomenta {

namespace {

constexpr const char* kProductName = "Touchscreen Nomenta";

std::u16string ToU16(const QString& text) {
    // Copies the UTF-16 code units unchanged into the string the core's search takes.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// Whether anything is left once the characters up to the blank are taken off both ends.
bool HasSearchableText(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() > 32)
            return true;
    return false;
}

bool IsEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    // Both the main Return key and the keypad's Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TMainSearch::TMainSearch(TMainActions& actions, TMainSearchHost host, std::string historyPath, QObject* parent)
    : QObject(parent), actions_(actions), host_(std::move(host)), history_(std::move(historyPath)) {
    QComboBox* box = actions_.cbxSearch;
    // Find searches and then puts the focus in the box, so a later Enter there steps to the next
    // hit of the same text.
    connect(actions_.ActSearch, &QAction::triggered, this, [this] {
        Search();
        actions_.cbxSearch->setFocus();
    });
    connect(actions_.ActFindNext, &QAction::triggered, this, &TMainSearch::FindNext);
    connect(actions_.actSearchAgain, &QAction::triggered, this, &TMainSearch::FindNext);
    connect(actions_.ActFindPrevious, &QAction::triggered, this, &TMainSearch::FindPrevious);
    // Any edit of the box text stops the stepping through the old hits until the next search.
    connect(box, &QComboBox::editTextChanged, this, &TMainSearch::TextChanged);
    // A text chosen from the drop-down list is searched at once.
    connect(box, &QComboBox::activated, this, [this] {
        TextChanged();
        Search();
    });
    // Enter reaches the box or, when a test or an input method sends it there, its field.
    box->installEventFilter(this);
    if (QLineEdit* field = box->lineEdit()) {
        field->installEventFilter(this);
        field->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(field, &QWidget::customContextMenuRequested, this, &TMainSearch::ShowHistoryMenu);
    }
    // The remove action belongs to the box rather than to a menu, so it outlives the context menus
    // that show it, which delete themselves when closed.
    actRemoveHistoryItem_ = new QAction(box);
    actRemoveHistoryItem_->setObjectName(QStringLiteral("actRemoveSearchHistoryItem"));
    actRemoveHistoryItem_->setText(host_.Text(TLConstant::RemoveHistoryItem, u"Remove item from history list"));
    connect(actRemoveHistoryItem_, &QAction::triggered, this, &TMainSearch::RemoveHistoryItem);

    // The box opens with the most recent text, ready for Enter.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(history_.Texts());
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    ShowHitCount(QString());
}

TMainSearch::~TMainSearch() = default;

QString TMainSearch::BoxText() const {
    return actions_.cbxSearch->currentText();
}

void TMainSearch::Search() {
    const QString text = BoxText();
    if (!HasSearchableText(text))
        return;
    // Searching the same text again steps to the next hit rather than collecting anew.
    // lastSearchText_ is set only when a search found hits, so a text without hits is collected
    // again each time.
    if (!lastSearchText_.isEmpty() && lastSearchText_ == text) {
        FindNext();
        actions_.cbxSearch->setFocus();
        return;
    }
    actions_.ActFindPrevious->setEnabled(false);
    actions_.ActFindNext->setEnabled(false);
    ShowHitCount(QString());
    // The text goes into the history before the hits are collected, whether or not it finds any.
    StoreHistory();

    CollectHits(text);
    if (!searchResults_.empty()) {
        FindNext();
        actions_.cbxSearch->setFocus();
        lastSearchText_ = text;
        return;
    }
    ShowNotice(host_.Text(TLConstant::FinishedSearching, u"Touchscreen Nomenta has finished searching.") +
               QLatin1Char(' ') + host_.Text(TLConstant::NoMoreMatches, u"No matches were found."));
}

int TMainSearch::CollectHits(const QString& text) {
    searchResults_.clear();
    // Hits are collected only when the current tab is one of the grids; any other tab, or no tab
    // widget at all, leaves the results empty.
    const int active = host_.Tabs ? host_.Tabs->currentIndex() : -1;
    if (active >= 0 && active < kMainGridCount) {
        std::vector<TGridLabels> labels;
        labels.reserve(kMainGridCount);
        // Each grid's labels are taken in the order they are shown, and the active grid and its
        // focused row are passed along with them.
        for (int index = 0; index < kMainGridCount; ++index)
            labels.push_back(host_.Grid(index).LabelsInDisplayOrder());
        const int focusedRow = host_.Grid(active).FocusedRow();
        const std::vector<TSearchHit> hits = CollectSearchHits(labels, active, focusedRow, TLabelSearch(ToU16(text)));
        searchResults_.reserve(hits.size());
        // Each hit's row is turned into the label shown at that row, so the hit still reaches its
        // label after the grid's rows move.
        for (const TSearchHit& hit : hits)
            searchResults_.push_back(
                {hit.Grid, labels[static_cast<std::size_t>(hit.Grid)][static_cast<std::size_t>(hit.Row)]});
    }
    // Highlighting is set only for a search that found hits.
    SetHighlight(searchResults_.empty() ? QString() : text);
    return static_cast<int>(searchResults_.size());
}

void TMainSearch::FindNext() {
    const int count = static_cast<int>(searchResults_.size());
    if (count == 0)
        return;
    // An index out of range restarts from the first hit. With 3 hits, steps show 1/3, 2/3 and 3/3;
    // a fourth step shows the notice and sets -1, so the step after it shows 1/3 again.
    if (searchIndex_ < 0 || searchIndex_ >= count)
        searchIndex_ = -1;
    ++searchIndex_;
    if (searchIndex_ < count) {
        GoToHit(searchIndex_);
        // Find Next is off only on the first step after a search, so that step turns it on, and
        // turns Previous on only when there are two hits or more; later steps turn Previous on.
        if (actions_.ActFindNext->isEnabled()) {
            actions_.ActFindPrevious->setEnabled(true);
        } else {
            actions_.ActFindNext->setEnabled(true);
            actions_.ActFindPrevious->setEnabled(count > 1);
        }
        return;
    }
    ShowNotice(host_.Text(TLConstant::ReachedLastOccurrence, u"Nomenta has reached the last text occurence.") +
               QLatin1Char(' ') + host_.Text(TLConstant::NoMoreMatches, u"No more matches were found."));
    searchIndex_ = -1;
}

void TMainSearch::FindPrevious() {
    const int count = static_cast<int>(searchResults_.size());
    if (count == 0)
        return;
    // Stepping back with no current hit starts at the last hit: the index becomes count and is
    // then lowered to count - 1.
    if (searchIndex_ < 0 || searchIndex_ >= count)
        searchIndex_ = count;
    --searchIndex_;
    if (searchIndex_ >= 0) {
        GoToHit(searchIndex_);
        if (actions_.ActFindNext->isEnabled())
            actions_.ActFindPrevious->setEnabled(true);
        else
            actions_.ActFindNext->setEnabled(true);
        return;
    }
    ShowNotice(host_.Text(TLConstant::ReachedFirstOccurrence, u"Nomenta has reached the first text occurence.") +
               QLatin1Char(' ') + host_.Text(TLConstant::NoMoreMatches, u"No more matches were found."));
    // Past the first hit the index goes to count, so the next Previous shows the last hit again.
    searchIndex_ = count;
}

void TMainSearch::GoToHit(int index) {
    const TSearchItem item = searchResults_.at(static_cast<std::size_t>(index));
    TLabelGrid& grid = host_.Grid(item.Grid);
    host_.Tabs->setCurrentIndex(item.Grid);
    if (host_.GridContext)
        host_.GridContext->CurrentHit = item.Label;
    // The row is looked up again, because rows may have moved since the hits were collected. If
    // the label is not found (-1), the row stays as it is, but the tab and the current-hit mark
    // still change.
    const int row = grid.RowOfLabel(*item.Label);
    if (row >= 0)
        grid.GoToRow(row);
    grid.viewport()->update();
    // The step is shown as a one-based position over the hit count, for example "2/5".
    ShowHitCount(QStringLiteral("%1/%2").arg(index + 1).arg(searchResults_.size()));
}

void TMainSearch::ShowHitCount(const QString& count) {
    QToolButton* counter = actions_.btnFindResultCount;
    counter->setText(count);
    // A screen reader reads what the counter counts, and the count.
    const QString name = host_.Text(TLConstant::Matches, u"Matches");
    counter->setAccessibleName(count.isEmpty() ? name : name + QStringLiteral(": ") + count);
}

void TMainSearch::TextChanged() {
    actions_.ActFindPrevious->setEnabled(false);
    actions_.ActFindNext->setEnabled(false);
    searchIndex_ = -1;
    // A change that leaves the text equal to the last search, such as picking that text again from
    // the list, keeps lastSearchText_, so the following Search steps on instead of collecting.
    if (lastSearchText_ != BoxText())
        lastSearchText_.clear();
}

void TMainSearch::LabelCommitted() {
    // A committed edit may change which labels match, so the next search with the same text
    // collects again.
    lastSearchText_.clear();
    actions_.ActFindPrevious->setEnabled(false);
    actions_.ActFindNext->setEnabled(false);
    ShowHitCount(QString());
}

void TMainSearch::DropHits() {
    const bool hadHits = !searchResults_.empty();
    searchResults_.clear();
    // The memory of the hits is released, not just the entries.
    searchResults_.shrink_to_fit();
    searchIndex_ = -1;
    // The same text must collect again in the new grids, not step through nothing.
    lastSearchText_.clear();
    actions_.ActFindPrevious->setEnabled(false);
    actions_.ActFindNext->setEnabled(false);
    ShowHitCount(QString());
    // A highlight is set only when there were hits, so without hits the repaint of every grid is
    // skipped.
    if (hadHits)
        SetHighlight(QString());
}

void TMainSearch::WatchGrid(TLabelGrid& grid) {
    grids_.push_back(&grid);
    // A reset of any watched grid's model drops the hits of all grids before the reset takes
    // place.
    connect(&grid.Model(), &QAbstractItemModel::modelAboutToBeReset, this, &TMainSearch::DropHits);
}

void TMainSearch::ShowNotice(const QString& message) {
    QWidget* modal = QApplication::activeModalWidget();
    // The notice is shown over the modal window open at the time, if there is one, otherwise over
    // the main window; the font comes from the host when it provides one.
    ShowMessageBox(modal ? modal : host_.Window, message, QString::fromLatin1(kProductName), mkInformation, {mbkOK},
                   {host_.Text(TLConstant::Ok, u"Ok")}, host_.Font ? host_.Font() : TLanguageFont{});
}

void TMainSearch::SetHighlight(const QString& text) {
    if (!host_.GridContext)
        return;
    host_.GridContext->Highlight = TLabelSearch(ToU16(text));
    // Every new highlight resets CurrentHit, so no hit of an earlier search stays marked; GoToHit
    // sets it again.
    host_.GridContext->CurrentHit = nullptr;
    RepaintGrids();
}

void TMainSearch::RepaintGrids() {
    // A grid made later paints the marks when it first shows.
    for (TLabelGrid* grid : grids_)
        grid->viewport()->update();
}

// ---------------------------------------------------------------------------------
// History

void TMainSearch::StoreHistory() {
    const QString text = BoxText();
    if (HasSearchableText(text)) {
        history_.Add(text);
        FillBox();
    }
    // The history is written even when nothing was added.
    history_.Write();
}

void TMainSearch::FillBox() {
    QComboBox* box = actions_.cbxSearch;
    const QString text = box->currentText();
    QLineEdit* field = box->lineEdit();
    const int cursor = field ? field->cursorPosition() : 0;
    // The list is rebuilt with signals blocked, so TextChanged does not run and the current
    // stepping survives.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(history_.Texts());
    // The text selects its exact, case-sensitive list item, or none (-1). setEditText then
    // restores the text, since changing the index may replace it, and the cursor returns to where
    // it was.
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    box->setEditText(text);
    if (field)
        field->setCursorPosition(cursor);
}

void TMainSearch::ShowHistoryMenu(const QPoint& pos) {
    QLineEdit* field = actions_.cbxSearch->lineEdit();
    if (!field)
        return;
    QMenu* menu = field->createStandardContextMenu();
    // The menu deletes itself once closed; popup returns at once without waiting for a choice.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    // The interface language may have changed since the last time.
    actRemoveHistoryItem_->setText(host_.Text(TLConstant::RemoveHistoryItem, u"Remove item from history list"));
    // Removal is offered only when the box text is in the history, compared without regard to
    // case.
    actRemoveHistoryItem_->setEnabled(history_.Texts().contains(BoxText(), Qt::CaseInsensitive));
    menu->addAction(actRemoveHistoryItem_);
    menu->popup(field->mapToGlobal(pos));
}

void TMainSearch::RemoveHistoryItem() {
    // Nothing is written when the text was not in the history.
    if (!history_.Remove(BoxText()))
        return;
    history_.Write();
    // The removed text leaves the box too, or losing the focus would store it again.
    FillBox();
    actions_.cbxSearch->setEditText(QString());
}

bool TMainSearch::eventFilter(QObject* object, QEvent* event) {
    QComboBox* box = actions_.cbxSearch;
    if (object == box || object == box->lineEdit()) {
        if (IsEnterKey(event)) {
            Search();
            // Enter is consumed, so the box and its field do not act on it as well.
            return true;
        }
        // Losing the focus stores the text, except when a popup such as the drop-down list or the
        // context menu takes the focus.
        if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            StoreHistory();
    }
    return QObject::eventFilter(object, event);
}

} // namespace nomenta
