#pragma once

#include "ui/main/LabelGridContext.h"

#include <QTreeView>

#include <vector>

class QLineEdit;
class QMenu;
class QAction;

namespace nomenta {

class TQZLabel;
class TLabelGridModel;
class TLabelSortProxy;
class TLabelEditDelegate;

// One tab's label grid: number, default name and the editable label name of every
// label of the tab's list(s), one row per label. The label editor opens as soon as the
// focus reaches a label cell. The owner names the grid (vstLabel_1 .. vstLabel_9),
// feeds it rows, gives it its context menu and runs the menu's actions on it.
class TLabelGrid : public QTreeView {
    Q_OBJECT
public:
    static constexpr int HeaderHeight = 34;

    explicit TLabelGrid(TLabelGridContext& context, QWidget* parent = nullptr);
    ~TLabelGrid() override;

    TLabelGridModel& Model() const { return *model_; }
    TLabelSortProxy& Proxy() const { return *proxy_; }
    TLabelEditDelegate& Delegate() const { return *delegate_; }

    // Rows. A row only refers to its label: empty the grid before the labels go.
    void AddLabel(TQZLabel& label);
    void Clear();
    // Brackets a rebuild so that thousands of AddLabel calls make one reset. The new
    // rows show from the top.
    void BeginRebuild();
    void EndRebuild();

    // Rows in display order (the current sort).
    int RowCount() const;
    TQZLabel* LabelAtRow(int row) const;
    // Every row's label in display order, as a search walks them.
    std::vector<const TQZLabel*> LabelsInDisplayOrder() const;
    // The display row of a label, or -1.
    int RowOfLabel(const TQZLabel& label) const;
    // The focused cell; -1 when there is none.
    int FocusedRow() const;
    int FocusedColumn() const;
    TQZLabel* FocusedLabel() const;
    // Labels of the selected rows in display order.
    std::vector<TQZLabel*> SelectedLabels() const;

    // Goes to a row as the search does: selection cleared, the row scrolled to the
    // middle, selected and focused (the label editor opens when the focused column is
    // the label column). The focused column stays, unless a column is given.
    void GoToRow(int row, int column = -1);
    // Restores a stored focus: the first row whose label has the number is focused,
    // in the column when it exists, scrolled to the middle (when the grid is next shown,
    // if it is hidden now); false when no row has it.
    bool FocusLabelNumber(int number, int column);

    // Look.
    void SetHeaderTexts(const QString& defaultLabel, const QString& label, const QString& status);
    // The menu shown on a right click on a row and in the label editor.
    void SetPopupMenu(QMenu* menu);
    QMenu* PopupMenu() const { return popupMenu_; }
    // The grid menu popupMenuVST: Load Label Default Value, Delete Label, a separator,
    // Copy, Paste. One menu serves all grids; its actions act on the active tab's grid.
    static QMenu* CreatePopupMenu(QWidget* parent, QAction* loadLabelDefaultValue, QAction* deleteLabel,
                                  QAction* copyLabel, QAction* pasteLabel);
    // Interface font for rows and header, label font for names and the editor, at the
    // context's grid font size, and the label column's reading direction.
    void ApplyFonts();
    // Rows 2 x fontSize + 6 pixels high.
    void ApplyRowHeights(int fontSize);
    int RowHeight() const;

    // The menu's operations, on the selected rows in display order.
    // Name := default name (in the label code page), status cleared.
    void LoadLabelDefaultValue();
    // Name emptied, status cleared; no question asked.
    void DeleteLabel();
    // The shared clipboard gets the focused row's name, or the editor's selected text
    // while the row is being edited. False (nothing copied) without a focused row.
    bool CopyLabel();
    // Every selected row gets the shared clipboard as its name, status set, as it stands:
    // neither cut to the maximum nor cleaned for the touchscreen. Nothing when it is empty.
    void PasteLabel();
    // Commits the open label editor's text (when the user changed it) and closes it.
    void EndEdit();
    // Opens the label editor on the focused cell when it is a label cell.
    void OpenEditor();

    void SortOn(int column, Qt::SortOrder order);
    bool IsEditing() const;
    QLineEdit* LabelEditor() const;

signals:
    // A typed name was committed; the
    // owner forgets its last search.
    void TextCommitted(nomenta::TQZLabel* label);
    // Status flags may have changed; the owner recomputes its counters.
    void StatusChanged();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // By keyboard as in a spreadsheet: with a row focused, typing starts its name with
    // what was typed, F2 and Enter open its name to edit, Left and Right move the
    // focused cell (the label cell opens its editor).
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

protected slots:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    using LabelChange = void (*)(TQZLabel& label, const TLabelGridContext& context);
    // One step of the context's ChangeLabels over all selected rows.
    void ChangeSelectedRows(TLabelChangeKind kind, LabelChange change);
    std::vector<int> SelectedRows() const;
    int SourceRow(int row) const;
    void FocusRow(int row, int column);
    // The row the keys work on: the focused one, or the first when none is; -1 for none.
    int KeyboardRow() const;
    // The focused cell one visible column to the side (step -1 or 1), in the row.
    void MoveFocusedColumn(int row, int step);
    // The row's label cell becomes the focused cell without opening its editor.
    void FocusLabelCellQuietly(int row);
    void OnDeleteKeyInEditor(const QModelIndex& index);
    void OnPasteKeyInEditor(const QModelIndex& index);
    void ShowPopupMenu(const QPoint& globalPos);
    void AnnounceStatusChange();
    // The label column takes the width the other columns leave, never less than its own.
    void StretchLabelColumn();

    TLabelGridContext& context_;
    TLabelGridModel* model_;
    TLabelSortProxy* proxy_;
    TLabelEditDelegate* delegate_;
    QMenu* popupMenu_ = nullptr;
    // Set while the focus moves for a reason that must not open the editor (a right click).
    bool holdEditor_ = false;
    // The focused row was set while the grid was hidden (a tab not shown): a hidden grid
    // has no height to centre a row in, so it is scrolled into view when it shows.
    bool scrollWhenShown_ = false;
};

} // namespace nomenta
