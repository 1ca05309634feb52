#include "ui/main/MainStatusBar.h"

#include "ui/widgets/Accessibility.h"
#include "ui/widgets/MainIcons.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QProxyStyle>
#include <QTime>
#include <QTimer>

#include <algorithm>

namespace nomenta {

QString ProductStatusText(TPanelFamily family, std::uint8_t language, int productCode, const QString& chinese) {
    const QString suffix = language == LanguageChinese ? QStringLiteral(" | ") + chinese : QString();
    switch (family) {
    case pfKAV:
        if (productCode == 3)
            return QStringLiteral("QZ80 | KAV") + suffix;
        if (productCode == 7)
            return QStringLiteral("QZ60 | KAV") + suffix;
        return QStringLiteral("KAV") + suffix;
    case pfDLNX:
        if (productCode == 5 || productCode == 9)
            return QStringLiteral("QZ80 | DL/NX") + suffix;
        return QStringLiteral("DL/NX") + suffix;
    default:
        return QStringLiteral("N/A");
    }
}

namespace {

// Held at the size of its text, the clock repaints alone when the time changes; free
// to grow, it would have the whole status bar laid out and repainted every time.
class TClockPane : public QLabel {
public:
    explicit TClockPane(QWidget* parent) : QLabel(parent) {
        // Filling its own background in the status bar's colour, it covers what lies
        // behind: a new time repaints the pane alone, not the bar and its panes beneath.
        setAutoFillBackground(true);
    }

    void ShowText(const QString& text) {
        // Where every digit is as wide as the others, a time whose digits alone
        // changed is as wide as the one before: no need to measure it again.
        const QString before = QLabel::text();
        bool sameWidth = digitsAlike_ && text.size() == before.size();
        for (qsizetype i = 0; sameWidth && i < text.size(); ++i)
            sameWidth = text[i] == before[i] || (IsDigit(text[i]) && IsDigit(before[i]));
        setText(text);
        if (!sameWidth)
            Fit();
    }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            Fit();
    }

private:
    static bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

    void Fit() {
        const QSize size = sizeHint();
        if (minimumSize() != size || maximumSize() != size)
            setFixedSize(size);
        const QFontMetrics metrics = fontMetrics();
        const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
        digitsAlike_ = true;
        for (char digit = '1'; digit <= '9'; ++digit)
            digitsAlike_ = digitsAlike_ && metrics.horizontalAdvance(QLatin1Char(digit)) == zero;
    }

    bool digitsAlike_ = false;
};

// The panes draw their own separators; the style's item frames would double them.
// Through a style of the bar's own rather than a style sheet: a style sheet would style
// every pane too, and make each new time of the clock cost several times as much to draw.
class TFramelessItemsStyle : public QProxyStyle {
public:
    explicit TFramelessItemsStyle(QObject* owner) { setParent(owner); }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element != PE_FrameStatusBarItem)
            QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

TStatusPane::TStatusPane(QWidget* parent) : QLabel(parent) {}

void TStatusPane::mouseDoubleClickEvent(QMouseEvent* event) {
    QLabel::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("stbMain"));
    setSizeGripEnabled(true);
    setStyle(new TFramelessItemsStyle(this));
    const auto pane = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setContentsMargins(8, 0, 8, 0);
        return label;
    };

    stbPanelProduct = new TStatusPane(this);
    stbPanelProduct->setObjectName(QStringLiteral("stbPanelProduct"));
    stbPanelProduct->setAlignment(Qt::AlignCenter);
    stbPanelProduct->setCursor(Qt::PointingHandCursor);
    stbPanelProduct->setContentsMargins(10, 0, 10, 0);
    stbPanelProduct->setText(QStringLiteral("N/A"));
    connect(stbPanelProduct, &TStatusPane::doubleClicked, this, &TMainStatusBar::productDoubleClicked);

    // The clock pane carries its glyph beside the time.
    auto* clock = new QWidget(this);
    clock->setObjectName(QStringLiteral("pnlClock"));
    auto* clockLayout = new QHBoxLayout(clock);
    clockLayout->setContentsMargins(8, 0, 8, 0);
    clockLayout->setSpacing(5);
    auto* clockGlyph = new QLabel(clock);
    clockGlyph->setObjectName(QStringLiteral("imgClock"));
    clockGlyph->setPixmap(MainIcon(TMainIcon::Clock).pixmap(16, 16));
    MarkDecorative(clockGlyph);
    stbTime = new TClockPane(clock);
    stbTime->setObjectName(QStringLiteral("stbTime"));
    clockLayout->addWidget(clockGlyph);
    clockLayout->addWidget(stbTime);

    stbInfo = pane("stbInfo");
    stbFill = pane("stbFill");
    stbNumLock = pane("stbNumLock");
    stbKeyboard = pane("stbKeyboard");
    stbNumLock->hide();
    stbKeyboard->hide();
    imgOverall = pane("imgOverall");
    imgOverall->hide();
    pBarOverall = new QProgressBar(this);
    pBarOverall->setObjectName(QStringLiteral("pBarOverall"));
    pBarOverall->setMaximumWidth(160);
    pBarOverall->hide();

    // Thin lines between the panes, as a desktop status bar draws them.
    const auto separator = [this] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setFixedHeight(16);
        return line;
    };
    addWidget(stbPanelProduct);
    addWidget(separator());
    addWidget(clock);
    addWidget(separator());
    addWidget(stbInfo);
    addWidget(stbFill, 1);
    addWidget(stbNumLock);
    addWidget(stbKeyboard);
    addWidget(imgOverall);
    addWidget(pBarOverall);

    // The clock wakes the program only when the time it shows can change: every second
    // when the locale's short time shows seconds, else at each full minute.
    timerClock = new QTimer(this);
    timerClock->setObjectName(QStringLiteral("timerClock"));
    timerClock->setSingleShot(true);
    timerClock->setTimerType(Qt::PreciseTimer);
    connect(timerClock, &QTimer::timeout, this, &TMainStatusBar::ShowTime);
    ReadClockFormat();
    ShowTime();
}

void TMainStatusBar::ReadClockFormat() {
    clockLocale_ = QLocale::system();
    clockFormat_ = clockLocale_.timeFormat(QLocale::ShortFormat);
    clockShowsSeconds_ = clockFormat_.contains(QLatin1Char('s'));
}

void TMainStatusBar::changeEvent(QEvent* event) {
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) {
        ReadClockFormat();
        ShowTime();
    }
}

void TMainStatusBar::SetProductText(const QString& text) {
    stbPanelProduct->setText(text);
}

void TMainStatusBar::SetKeyboardTexts(const QString& caps, const QString& num) {
    stbKeyboard->setText(caps);
    stbNumLock->setText(num);
}

void TMainStatusBar::ShowTime() {
    const QTime now = QTime::currentTime();
    const QString text = clockLocale_.toString(now, clockFormat_);
    if (text != stbTime->text())
        static_cast<TClockPane*>(stbTime)->ShowText(text);
    const int intoPeriod = clockShowsSeconds_ ? now.msec() : now.second() * 1000 + now.msec();
    const int period = clockShowsSeconds_ ? 1000 : 60000;
    // A little past the change; never more than 15 s ahead, so that a clock set by the
    // user or a machine woken from sleep is followed soon.
    timerClock->start(std::min(period - intoPeriod + 5, 15000));
}

} // namespace nomenta
