#pragma once

#include <QListWidget>
#include <QPixmap>

namespace nomenta {

// The painted lists of Getting Started: the page list on the left, the recent files and
// the browse row. Rows show a hand cursor and are filled light blue under the mouse;
// the focused row is framed in the highlight colour. The page list also fills the
// current page's row and the focused row with the highlight colour and draws a marker
// at their right edge.
class TStartList : public QListWidget {
    Q_OBJECT
public:
    enum TKind {
        Pages,  // one bold text per row, 30 pixels high
        Files,  // icon, file name and, under it in grey, its folder; 45 pixels high
        Browse, // icon, a bold title and, under it in grey, a second text; 45 pixels high
    };
    // Per row: the subtitle of a Files or Browse row (the folder, "Browse...").
    static constexpr int SubtitleRole = Qt::UserRole + 1;
    // Per row: a page row that shows no marker even when current (Open).
    static constexpr int NoMarkerRole = Qt::UserRole + 2;
    // Per row: the file path of a Files row, the page of a Pages row.
    static constexpr int ValueRole = Qt::UserRole;

    explicit TStartList(TKind kind, QWidget* parent = nullptr);

    TKind Kind() const { return kind_; }
    int RowHeight() const;
    // The page list's row of the page shown, filled like the focused row.
    void SetCurrentPageRow(int row);
    int CurrentPageRow() const { return currentPageRow_; }
    int HoveredRow() const { return hoveredRow_; }
    // No row focused or selected.
    void ClearFocusedRow();
    // Focuses and selects a row.
    void FocusRow(int row);
    // The file or folder picture of a row, drawn at the device pixel ratio; none for pages.
    QPixmap Icon(qreal ratio) const;

    QSize sizeHint() const override;

signals:
    // Enter or Return on the focused row.
    void EnterPressed(int row);
    // The mouse came over the list.
    void MouseEntered();
    // The list got the keyboard focus.
    void FocusEntered();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class TStartListDelegate;
    void SetHoveredRow(int row);

    TKind kind_;
    int currentPageRow_ = -1;
    int hoveredRow_ = -1;
};

} // namespace nomenta
