#pragma once

#include "ui/main/LabelProgress.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace nomenta {

// A tab's completion counter: a bar, "done / total" and an icon, each with the
// percentage as hint. Named pnlLabel_N with pBarLabelN, lblLabelCountN and imgLabelN.
// The main window keeps it current but hidden.
class TLabelCounterPanel : public QWidget {
    Q_OBJECT
public:
    // tab is 1 to 9; it only names the panel and its parts.
    explicit TLabelCounterPanel(int tab, QWidget* parent = nullptr);

    void ShowProgress(const TLabelProgress& progress);
    // Total 0, texts and hints empty.
    void ClearProgress();
    const TLabelProgress& Progress() const { return progress_; }

    QProgressBar* Bar() const { return bar_; }
    QLabel* CountLabel() const { return count_; }
    QLabel* Icon() const { return icon_; }

    // The status bar's overall bar and icon: the hint is the localised "Overall" with
    // the percentage, never 100 while a label is still open.
    static void ShowOverall(QProgressBar* bar, QWidget* icon, const TLabelProgress& progress,
                            const QString& overallText);
    static void ClearOverall(QProgressBar* bar, QWidget* icon);

protected:
    // The icon's picture is fetched when the panel is first shown: the style takes it from
    // the desktop's icon theme, whose index costs the program's start several
    // milliseconds, and the shipped layout never shows the panel.
    void showEvent(QShowEvent* event) override;

private:
    QProgressBar* bar_;
    QLabel* count_;
    QLabel* icon_;
    TLabelProgress progress_;
};

} // namespace nomenta
