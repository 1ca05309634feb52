#pragma once

#include <QLabel>

namespace nomenta {

// A text that acts as a link: underlined, RGB(96,140,193), navy while the mouse is
// over it, with the hand cursor. A left click emits Clicked.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

    bool IsHot() const { return hot_; }

signals:
    void Clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A font set later (the window's language font) stays underlined.
    void changeEvent(QEvent* event) override;

private:
    void SetHot(bool hot);

    bool hot_ = false;
};

} // namespace nomenta
