#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringView>

namespace nomenta {

class TLocalisation;

// The version text of the main window's caption: the second, third and fourth
// numbers of the four-part file version joined by "." ("0.0.0" for 1.0.0.0). Missing
// numbers count as 0.
QString CaptionVersionText(QStringView fileVersion);
// The About box's version text: a blank, "V" and the caption's version text.
QString AboutVersionText(QStringView fileVersion);

// The About box: a borderless picture that also gives the window its shape (its
// fuchsia parts are not part of the window), with the program's version (lblVersion,
// right-aligned) and an OK button (btnOk). A click anywhere, OK or Escape closes it.
// It frees itself when it closes, so it must be created with new.
class TfrmAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutBox(const TLocalisation& localisation, QWidget* parent = nullptr);

    QString VersionText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
};

} // namespace nomenta
