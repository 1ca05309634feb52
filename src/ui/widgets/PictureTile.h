#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace nomenta {

// A picture that can be clicked, as a button: the hand cursor over it and a frame
// in the link colour while the mouse is over it or it has the keyboard focus.
// Wheel events pass on to the scrolling area it sits in.
class TPictureTile : public QAbstractButton {
    Q_OBJECT
public:
    TPictureTile(const QPixmap& picture, QWidget* parent = nullptr);

    const QPixmap& Picture() const { return picture_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap picture_;
    bool hot_ = false;
};

} // namespace nomenta
