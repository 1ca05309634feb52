#pragma once

#include "card/RemovableDrives.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QTreeView>

#include <array>
#include <memory>

class QTimer;

namespace nomenta {

class TLocalisation;
class TMTDataFile;

// The rows of a drive list: name, type and verdict of every removable drive. The view
// owns the drives; the model only shows them.
class TDriveListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColumnName = 0, ColumnType = 1, ColumnCompatibility = 2, ColumnCount = 3 };
    // The drive's TCardStatus as an int, for every column.
    static constexpr int StatusRole = Qt::UserRole + 1;

    // The five verdicts' texts and hints and the names of the drive kinds are looked up
    // once, here, in the interface language.
    TDriveListModel(const TLocalisation& localisation, const TRemovableDriveList& drives, QObject* parent = nullptr);

    void SetHeaderTexts(const QString& name, const QString& type, const QString& compatibility);
    QString StatusText(TCardStatus status) const;
    QString StatusHint(TCardStatus status) const;
    // The Type column's name of a kind of drive.
    QString KindText(platform::TDriveKind kind) const;

    // The drive list was refilled (all rows change) or re-judged in place.
    void Reset();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const TRemovableDriveList& drives_;
    std::array<QString, kCardStatusCount> statusTexts_;
    std::array<QString, kCardStatusCount> statusHints_;
    std::array<QString, 3> kindTexts_; // by TDriveKind
    std::array<QString, ColumnCount> headers_;
};

// The list of removable drives with the verdict on each as the touchscreen's card, as
// the card window and Getting Started show it. It keeps itself current: a drive that
// comes or goes rebuilds the list at once (the platform's drive watcher, whose notice
// is handed over to the UI thread), and its one-second timer judges every drive again
// and rebuilds the list at the first changed verdict. After every rebuild the owner
// chooses the row to focus (Rebuilt); the list then tells it the focused row
// (FocusedRowChanged).
//
// Drawing: the drive's icon and name, its type, the status picture and text; the
// focused row in the highlight colours, the row under the mouse framed and, unless
// focused, filled light blue, with a hand cursor over rows.
class TDriveListView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int CompatibilityIntervalMs = 1000;

    explicit TDriveListView(const TLocalisation& localisation, QWidget* parent = nullptr);
    ~TDriveListView() override;

    // The document whose panel family a card must have (the transfer); none for the
    // import, where any known product passes. Takes effect at the next judgement.
    void SetDocument(const TMTDataFile* document) { document_ = document; }
    // Getting Started shows every verdict but Ok in red.
    void SetIncompatibleInRed(bool red) { incompatibleInRed_ = red; }
    // The interface font at the grid font size; rows 2 x size + 6 pixels high.
    void ApplyGridAppearance(const QFont& interfaceFont, int gridFontSize);
    // The columns' widths; when the list is narrower they shrink in proportion, so the
    // status text is never pushed out of sight.
    void SetColumnWidths(int name, int type, int compatibility);
    TDriveListModel& Model() const { return *model_; }

    // Starts watching the platform for drives that come and go; until then only Rebuild
    // and the timer refresh the list.
    void StartWatching();
    // Stops the timer, lists and judges the drives again, refills the rows, lets the
    // owner choose the focus (Rebuilt) and starts the timer again.
    void Rebuild();
    // The timer's tick: judges every drive again, in list order; at the first changed
    // verdict the list is rebuilt. Nothing while paused. Once watching, the drives'
    // file systems are taken as the last rebuild found them.
    void UpdateCompatibility();
    // Getting Started pauses the ticks while another page than the import page shows.
    void SetTicksPaused(bool paused) { ticksPaused_ = paused; }
    QTimer& CompatibilityTimer() const { return *timer_; }

    const TRemovableDriveList& Drives() const { return drives_; }
    int RowCount() const { return static_cast<int>(drives_.size()); }
    // The focused row, -1 without one, and its drive.
    int FocusedRow() const;
    const TRemovableDrive* FocusedDrive() const;
    const TRemovableDrive* DriveAt(int row) const;
    // Focuses and selects a row (-1: none) and announces it, also when it was focused.
    void FocusRow(int row);
    // The first row whose root, with a trailing separator, is root with a trailing
    // separator; -1 when none is.
    int RowOfRoot(const QString& root) const;
    // The first row whose drive can be used (Usable); -1 when none can.
    int FirstCompatibleRow() const;
    // Whether the window can use the drive: for a transfer (with a document) a card that
    // takes one, for the import only an Ok card.
    bool Usable(const TRemovableDrive& drive) const;
    // The row under the mouse, -1 when the mouse is elsewhere.
    int HoveredRow() const { return hoveredRow_; }
    int RowHeight() const { return rowHeight_; }

    // Drawing colours, for tests and the windows that match them: light blues under the
    // mouse (their dark equivalents in a dark palette) and red for a verdict that stops
    // the import (in the shade that reads on the row).
    static QColor HoverFill(const QPalette& palette);
    static QColor HoverFrame(const QPalette& palette);
    static QColor IncompatibleText() { return QColor(200, 0, 0); }

signals:
    // The list has been refilled; the owner focuses a row now (FocusRow).
    void Rebuilt();
    // The focused row changed: by the user, or by FocusRow. -1 when none is focused.
    void FocusedRowChanged(int row);
    // A double click on a row, or Enter on the focused row.
    void RowActivated(int row);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitColumns();
    void SetHoveredRow(int row);
    void PaintCell(QPainter& painter, const QRect& cell, int column, const TRemovableDrive& drive, bool focused,
                   const QColor& background) const;

    const TLocalisation& localisation_;
    TRemovableDriveList drives_;
    TDriveListModel* model_;
    QTimer* timer_;
    // Where the drives are found, as the platform gives them when the list is made.
    const platform::TDriveSources sources_;
    std::unique_ptr<platform::TDriveWatcher> watcher_;
    const TMTDataFile* document_ = nullptr;
    bool incompatibleInRed_ = false;
    bool ticksPaused_ = false;
    bool rebuilding_ = false;
    int hoveredRow_ = -1;
    int rowHeight_ = 30;
    std::array<int, 3> columnWidths_{250, 200, 319};
};

} // namespace nomenta
