#pragma once

#include "ui/main/LabelGridContext.h"

#include <QFont>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

namespace nomenta {

// Paints the cells of a label grid and edits label names in place. The label cell
// keeps its last 60 pixels for a counter ("5/8": characters typed, most allowed) that
// follows the editor while the user types.
class TLabelEditDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The right part of a label cell that the counter owns; the editor stops before it.
    static constexpr int CounterBoxWidth = 60;
    // The counter's text is drawn in the last pixels of that box.
    static constexpr int CounterTextWidth = 56;

    explicit TLabelEditDelegate(TLabelGridContext& context, QObject* parent = nullptr);

    // Label font for the default and label columns and the editor; the counter uses
    // the row font.
    void SetFonts(const QFont& rowFont, const QFont& labelFont);
    void SetRowHeight(int height) { rowHeight_ = height; }
    int RowHeight() const { return rowHeight_; }

    // "length/maximum".
    static QString FormatCounter(int length, int maxLength);
    // The counter of a label cell as it is painted now: with the editor's current
    // length while the cell is being edited. Empty for a row without a label.
    QString CounterText(const QModelIndex& index) const;

    // The open label editor and its cell (in the view's model), if any.
    QLineEdit* Editor() const;
    QModelIndex EditedIndex() const { return editedIndex_; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Commits only what the user changed (or confirmed with Enter), so moving the
    // focus across rows does not mark every label done.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

signals:
    // Delete in the editor, before the editor removes the character after the caret
    // (or the selection) as any text field does: the row's label counts as done.
    void DeleteKeyInEditor(const QModelIndex& index);
    // Ctrl+V in the editor, before the editor pastes: the other selected rows get
    // the system clipboard's text. The editor then pastes as any text field does, up to
    // the label's maximum; a text it cut is noted on the label when the name is committed.
    void PasteKeyInEditor(const QModelIndex& index);
    // The right mouse button in the editor: the grid's menu belongs there.
    void EditorMenuRequested(const QPoint& globalPos);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    // A label name that holds the text of a search with hits, its occurrences marked;
    // false (nothing painted) for any other cell.
    bool PaintHighlightedName(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void PaintCounter(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The editor's own paste; when the field could not take the whole text, what it holds
    // then and the text that was offered are kept for the commit.
    void PasteNotingCut(QLineEdit& edit);

    TLabelGridContext& context_;
    QFont rowFont_;
    QFont labelFont_;
    int rowHeight_ = 30;
    mutable QPointer<QLineEdit> editor_;
    mutable QPersistentModelIndex editedIndex_;
    // The open editor's text right after a paste it cut, and the pasted text; empty when
    // there was none.
    mutable QString cutText_;
    mutable QString cutFrom_;
};

} // namespace nomenta
