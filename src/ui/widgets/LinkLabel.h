#pragma once

#include <QLabel>

namespace nomenta {

// A text that acts as a link: underlined, RGB(96,140,193), navy while the mouse is
// over it (each in the nearest shade that reads on the background behind it), with
// the hand cursor. A left click emits Clicked, and so do Enter and Space
// when it has the keyboard focus, which Tab gives it (a dotted frame shows it then).
// Screen readers read it as a link.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

    bool IsHot() const { return hot_; }
    // Follows the link, as a click does.
    void Activate();

signals:
    void Clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A font set later (the window's language font) stays underlined; colours set later
    // choose the link's shade again.
    void changeEvent(QEvent* event) override;

private:
    void SetHot(bool hot);

    bool hot_ = false;
};

} // namespace nomenta
