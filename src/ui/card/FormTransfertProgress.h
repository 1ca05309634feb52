#pragma once

#include <QColor>
#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace nomenta {

class TLocalisation;

// A progress bar of separate segments, filled from the left.
class TSegmentedProgressBar : public QWidget {
public:
    explicit TSegmentedProgressBar(QWidget* parent = nullptr);

    int Percent() const { return percent_; }
    void SetPercent(int percent);
    int Segments() const { return segments_; }
    void SetSegments(int segments);
    void SetBarColour(const QColor& colour);
    QColor BarColour() const { return colour_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent_ = 0;
    int segments_ = 50;
    QColor colour_{12, 167, 0};
};

// The progress window of a card transfer: the message, the step being written with
// "N / COUNT", a bar, and one button that cancels while the transfer runs and closes
// once it has ended (success or failure, with its picture). During the transfer any
// way of closing asks the owner to cancel (OnCancelRequest); the owner then closes the
// window itself. The bar moves on its own timer, so the window shows life however
// slowly the card is written.
class TfrmTransfertProgress : public QDialog {
    Q_OBJECT
public:
    static constexpr int BarIntervalMs = 25;

    TfrmTransfertProgress(const TLocalisation& localisation, QWidget* owner = nullptr);
    ~TfrmTransfertProgress() override;

    // True once the owner has allowed closing (after a cancel, or after the end).
    bool CloseAllowed = false;
    // The transfer has ended and the window shows its outcome.
    bool Finished = false;
    bool Succeeded = false;
    // Raised when the user asks to close the window while the transfer still runs.
    std::function<void(TfrmTransfertProgress& window)> OnCancelRequest;

    // One step reported: "number / count" and its text; at the last step the transfer
    // can no longer be cancelled.
    void ShowStep(const QString& stepText, int stepNumber, int stepCount);
    void SetMessage(const QString& message);
    // The transfer has ended: the outcome's picture and texts, the bar full on
    // success, and the button turns into OK, which closes the window.
    void Finish(bool succeeded);
    // Closes the window now, whatever state it is in (the owner's cancel).
    void CloseNow();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CancelClicked();
    // The window was asked to close by the user: closes when allowed, else asks the owner.
    void RequestClose();
    void MoveBar();

    const TLocalisation& localisation_;
    QLabel* lblMessage;
    QLabel* lblTask;
    TSegmentedProgressBar* RzProgressBar;
    QLabel* lblProgressStatus;
    QPushButton* btnCancel;
    QLabel* PanelIcon;
    QTimer* Timer1;
    // The result the button closes with: Cancel until the end, then OK.
    int buttonResult_ = QDialog::Rejected;
};

} // namespace nomenta
