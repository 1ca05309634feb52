#pragma once

#include "document/LabelCategories.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>

#include <cstdint>

class QProgressBar;
class QTimer;

namespace nomenta {

// The product the document is made for, as the status bar shows it: "QZ80 | KAV",
// "DL/NX | Chinese", or "N/A" for a family the program does not know. chinese is the
// interface's word for the touchscreen language, added for a Chinese document.
QString ProductStatusText(TPanelFamily family, std::uint8_t language, int productCode, const QString& chinese);

// A status bar pane that reports double-clicks (the product pane opens the file setup).
class TStatusPane : public QLabel {
    Q_OBJECT
public:
    explicit TStatusPane(QWidget* parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// The main window's status bar, left to right: the product pane, the clock, an
// information pane and a pane filling the rest. The Caps Lock and Num Lock panes and
// the overall completion bar with its icon exist but stay hidden: Qt cannot read the
// keyboard locks on every platform, and a lock indicator that may be wrong helps nobody.
class TMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TMainStatusBar(QWidget* parent = nullptr);

    TStatusPane* ProductPane() const { return stbPanelProduct; }
    QLabel* ClockPane() const { return stbTime; }
    QProgressBar* OverallBar() const { return pBarOverall; }
    QLabel* OverallIcon() const { return imgOverall; }

    void SetProductText(const QString& text);
    // The texts of the two hidden keyboard panes.
    void SetKeyboardTexts(const QString& caps, const QString& num);
    // The current time in the locale's short format; the clock runs from construction.
    // Each call also sets the clock's next tick.
    void ShowTime();

signals:
    void productDoubleClicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    // The user's locale and its short time format, read at construction and again when
    // the system says the locale changed, not at every tick.
    void ReadClockFormat();

    TStatusPane* stbPanelProduct;
    QLabel* stbTime;
    QLabel* stbInfo;
    QLabel* stbFill;
    QLabel* stbNumLock;
    QLabel* stbKeyboard;
    QProgressBar* pBarOverall;
    QLabel* imgOverall;
    QTimer* timerClock;
    QLocale clockLocale_;
    QString clockFormat_;
    bool clockShowsSeconds_ = false;
};

} // namespace nomenta
