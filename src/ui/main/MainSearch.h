#pragma once

#include "ui/main/MainSettings.h"
#include "ui/main/SearchHistory.h"
#include "ui/widgets/LocaliseForm.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QTabWidget;
class QWidget;

namespace nomenta {

class TLabelGrid;
class TQZLabel;
struct TLabelGridContext;
struct TMainActions;

// One hit of a search: a label and the grid (0 = the first tab) that shows it. The row
// is looked up when the hit is shown, so a re-sorted grid still shows the right label.
struct TSearchItem {
    int Grid = -1;
    const TQZLabel* Label = nullptr;
};

// What the search needs of the main window.
struct TMainSearchHost {
    QWidget* Window = nullptr;
    QTabWidget* Tabs = nullptr;
    // The grid of tab index + 1 (0 to kMainGridCount - 1); a grid not made yet is made.
    std::function<TLabelGrid&(int index)> Grid;
    TLabelGridContext* GridContext = nullptr;
    std::function<QString(int number, std::u16string_view englishDefault)> Text;
    std::function<TLanguageFont()> Font;
};

// The main window's search over every tab: the Find box with its history, Find, Find
// Next, Find Previous, F3 and the hit counter. One search collects all hits at once,
// from the active tab's focused row on, through the following tabs and back; the steps
// then walk through them, switching tabs as needed.
class TMainSearch : public QObject {
    Q_OBJECT
public:
    // Connects the actions and the box, loads the history from historyPath into the box.
    TMainSearch(TMainActions& actions, TMainSearchHost host, std::string historyPath, QObject* parent = nullptr);
    ~TMainSearch() override;

    // Find and Enter in the box: a new search, or the next hit of the last one when the
    // box still holds its text.
    void Search();
    void FindNext();
    void FindPrevious();
    // Any change of the box's text: the steps stop until the next search.
    void TextChanged();
    // A label name was committed in a grid: the last search may no longer be true.
    void LabelCommitted();
    // The grids were emptied or rebuilt: no hit may refer to a row that is gone.
    void DropHits();
    // A grid the window has made: its rebuilds drop the hits, and it shows the marks.
    void WatchGrid(TLabelGrid& grid);
    // Collects the hits of the text afresh, from the active tab's focused row on (the
    // middle of a search), and marks them in the grids; the number of hits.
    int CollectHits(const QString& text);

    const QString& LastSearchText() const { return lastSearchText_; }
    int SearchIndex() const { return searchIndex_; }
    const std::vector<TSearchItem>& SearchResults() const { return searchResults_; }
    const TSearchHistory& History() const { return history_; }
    // Puts the box's text first in the history and writes the file.
    void StoreHistory();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void GoToHit(int index);
    // The hit counter's text ("2/5", or empty) and its name for screen readers.
    void ShowHitCount(const QString& count);
    void ShowNotice(const QString& message);
    void ShowHistoryMenu(const QPoint& pos);
    void RemoveHistoryItem();
    // The box's drop-down list follows the history; the typed text stays as it is.
    void FillBox();
    void SetHighlight(const QString& text);
    void RepaintGrids();
    QString BoxText() const;

    TMainActions& actions_;
    TMainSearchHost host_;
    TSearchHistory history_;
    std::vector<TLabelGrid*> grids_;
    QAction* actRemoveHistoryItem_ = nullptr;

    QString lastSearchText_;
    std::vector<TSearchItem> searchResults_;
    int searchIndex_ = -1;
};

} // namespace nomenta
