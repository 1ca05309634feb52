/*
 * Shows a TLabelProgress in one of two places: a tab's counter, whose own bar, count label and
 * icon the member functions fill, or the status bar's overall bar and optional icon, which the two
 * static functions fill for the caller. Both paths share SetBar, so an empty total gives the same
 * empty, non-busy bar either way. ShowProgress keeps the progress it was given for Progress(), and
 * ClearProgress resets that copy to a default TLabelProgress.
 */
#include "ui/main/LabelCounterPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>

#include <limits>

namespace nomenta {

namespace {

// Saturates instead of wrapping: a count above INT_MAX, which QProgressBar's int range cannot
// hold, becomes INT_MAX.
int ClampToInt(std::size_t value) {
    return value > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(value);
}

// The bar draws the percentage itself; an empty total leaves it empty rather than
// turning it into a busy indicator.
void SetBar(QProgressBar* bar, const TLabelProgress& progress, int percent) {
    // The maximum is at least 1: with Total 0 the range becomes 0 to 1 and the value 0, not the 0
    // to 0 range that QProgressBar draws as busy.
    bar->setRange(0, std::max(ClampToInt(progress.Total), 1));
    // Done above Total is held at the bar's maximum, e.g. Done 7 of Total 5 shows a full bar at 5.
    bar->setValue(std::min(ClampToInt(progress.Done), bar->maximum()));
    bar->setFormat(progress.Total == 0 ? QString() : TLabelProgress::PercentText(percent));
}

} // namespace

TLabelCounterPanel::TLabelCounterPanel(int tab, QWidget* parent)
    : QWidget(parent), bar_(new QProgressBar(this)), count_(new QLabel(this)), icon_(new QLabel(this)) {
    setObjectName(QStringLiteral("pnlLabel_%1").arg(tab));
    bar_->setObjectName(QStringLiteral("pBarLabel%1").arg(tab));
    count_->setObjectName(QStringLiteral("lblLabelCount%1").arg(tab));
    icon_->setObjectName(QStringLiteral("imgLabel%1").arg(tab));
    bar_->setTextVisible(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(icon_);
    layout->addWidget(bar_, 1);
    layout->addWidget(count_);
    // Until the first ShowProgress the counter shows an empty bar and no count or hints.
    ClearProgress();
}

void TLabelCounterPanel::showEvent(QShowEvent* event) {
    // Only the first show fetches the picture; later shows find it already set.
    if (icon_->pixmap().isNull())
        icon_->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    QWidget::showEvent(event);
}

void TLabelCounterPanel::ShowProgress(const TLabelProgress& progress) {
    progress_ = progress;
    // One percentage feeds the bar's text and both hints, so the three always agree.
    const int percent = progress.Percent();
    SetBar(bar_, progress, percent);
    count_->setText(progress.CountText());
    const QString hint = TLabelProgress::PercentText(percent);
    bar_->setToolTip(hint);
    icon_->setToolTip(hint);
}

void TLabelCounterPanel::ClearProgress() {
    progress_ = TLabelProgress();
    SetBar(bar_, progress_, 0);
    count_->clear();
    bar_->setToolTip(QString());
    icon_->setToolTip(QString());
}

void TLabelCounterPanel::ShowOverall(QProgressBar* bar, QWidget* icon, const TLabelProgress& progress,
                                     const QString& overallText) {
    // icon may be null; the bar alone is then updated.
    const int percent = progress.OverallPercent();
    SetBar(bar, progress, percent);
    const QString hint = TLabelProgress::OverallHint(overallText, percent);
    bar->setToolTip(hint);
    if (icon)
        icon->setToolTip(hint);
}

void TLabelCounterPanel::ClearOverall(QProgressBar* bar, QWidget* icon) {
    SetBar(bar, TLabelProgress(), 0);
    bar->setToolTip(QString());
    if (icon)
        icon->setToolTip(QString());
}

} // namespace nomenta
