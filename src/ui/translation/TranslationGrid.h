#pragma once

#include "localisation/TranslationChecks.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace nomenta {

class TLTranslated;

// The columns of the translation grid; only #, Status, Default and Translated are shown.
enum TTranslationColumn : int {
    colIndex = 0,
    colDefaultVersion = 1,
    colDefaultRevised = 2,
    colStatus = 3,
    colId = 4,
    colDefault = 5,
    colTranslated = 6,
    TranslationColumnCount = 7,
};

// The colour of a translation status; invalid (no colour) for 0 and for 4 and above.
QColor StatusColour(int status);
// The status after a click on its cell: 0, 1, 2, 3 go round, 4 starts again at 1,
// anything above stays.
int NextStatus(int status);

// The rows of the grid: the manager's entries that have a visible default text. A row
// refers to its entry and owns nothing. Keeps each row's failing checks.
class TTranslationModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Fonts of the default and the translated texts.
    QFont DefaultFont;
    QFont TranslationFont;
    // The rules the translations are checked against.
    TTranslationCheckRules Rules;
    QString Captions[TranslationColumnCount];
    // What a screen reader reads for a status, which the grid shows as a colour: none,
    // green, orange, red.
    std::array<QString, 4> StatusNames{QStringLiteral("No status"), QStringLiteral("Green"), QStringLiteral("Orange"),
                                       QStringLiteral("Red")};

    void SetEntries(std::vector<TLTranslated*> entries);
    void Clear() { SetEntries({}); }
    TLTranslated& Entry(int row) const { return *rows_[static_cast<std::size_t>(row)].Entry; }
    // The row's failing checks, one reason a line; empty when it passes.
    const std::string& Failures(int row) const { return rows_[static_cast<std::size_t>(row)].Failures; }
    int TranslatedCount() const;
    int FailingCount() const;
    void Recheck();

    // The value a row sorts and is searched by in a column: "#" and "Status" in
    // decimal, the texts as UTF-8.
    QString SearchValue(int row, int column) const;
    // Sorts the rows by the column's natural order, keeping equal rows in place.
    void SortRows(int column, Qt::SortOrder order);
    void SetStatus(int row, int status);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Stores a translation that differs from the entry's and commits the entry.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A translation was stored.
    void TranslationStored(int row);

private:
    struct TRow {
        TLTranslated* Entry;
        std::string Failures;
    };
    void Check(TRow& row) const;
    std::vector<TRow> rows_;
};

// Paints the Status cell in its colour, with a warning mark in the corner when the
// row fails a check, and edits the translated texts in a single-line editor whose
// keys move through the rows.
class TTranslationDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QFont EditorFont;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Only a text changed in the editor is stored.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

signals:
    // The editor ended with a key that moves to the translation delta rows away; at
    // the first or last row the edit ends when endAtLimit, else nothing happens.
    void MoveRequested(QWidget* editor, int delta, bool endAtLimit);
    // Tab: the editor closed, the key goes on to the grid.
    void TabPressed(QWidget* editor, int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
};

// The grid, which tells whether a cell is being edited.
class TTranslationView : public QTableView {
public:
    using QTableView::QTableView;
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
};

// The grid's header: the columns #, Default String and Translated String carry a
// search button at their right end.
class TTranslationHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TTranslationHeader(QWidget* parent);
    static bool HasSearchButton(int section);
    QRect SearchButtonRect(int section) const;

signals:
    void SearchButtonClicked(int section);
    // A left click on a section outside its search button.
    void SectionLeftClicked(int section);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int pressed_ = -1;
};

} // namespace nomenta
