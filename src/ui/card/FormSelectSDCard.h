#pragma once

#include "card/CardComparison.h"
#include "card/CardTransfer.h"
#include "card/LabelChecks.h"
#include "ui/card/FormTransfertProgress.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace nomenta {

class TDriveListView;
class TLocalisation;
class TMainWindowOperations;
class TMTDataFile;

// The card window of the Transfer action: lists the removable drives with their verdict
// as the touchscreen's card, and writes the document's labels to the card the user
// picks, showing the progress window meanwhile. A successful transfer closes the
// window; after a failure or a cancel it stays open for another try.
//
// Under the list it says, before anything is written, what the transfer will do: how
// many names change on the focused card (lblCardChanges, with btnShowChanges listing
// them), plainly when the card holds no label files yet or names written from another
// label file (lblCardSet), and how many labels the check finds (lblLabelChecks, with
// btnShowProblems listing them). None of it stops the transfer.
//
// The main window opens it with Execute. Its effects are on the card, on the document's
// LabelSetID and on the main window's current file (the document's copy on the card)
// and product code.
class TfrmSelectSDCard : public QDialog {
    Q_OBJECT
public:
    // The worker is held this long after each category it reports, so that each step
    // can be read in the progress window.
    static constexpr int StepPauseMs = 150;

    // The main window's operations give the localisation (through its document), the
    // grid font size, the commit of open edits and the saving of the card copy.
    explicit TfrmSelectSDCard(TMainWindowOperations& mainWindow, QWidget* owner = nullptr);
    ~TfrmSelectSDCard() override;

    // The Transfer action: a window over owner with the main window's card drive,
    // document and current file, shown modally (RunModal) and freed again.
    static void Execute(QWidget* owner, TMainWindowOperations& mainWindow);

    // The drive the user last picked, or the main window's card drive; focused after
    // each rebuild when listed. Emptied when an incompatible row gets the focus.
    void SetSelectedDrive(const QString& root) { selectedDrive_ = root; }
    const QString& SelectedDrive() const { return selectedDrive_; }
    // The document to transfer; the drives are listed and judged against it at once.
    void SetDocument(TMTDataFile& document);
    // The main window's current file: the card copy of the document takes its name.
    void SetDocumentFileName(const QString& fileName) { documentFileName_ = fileName; }
    const QString& DocumentFileName() const { return documentFileName_; }
    // The model folder of the card being written; empty before a transfer.
    const QString& CardRoot() const { return cardRoot_; }

    TDriveListView& DriveList() const { return *VST; }
    // The open progress window, or null.
    TfrmTransfertProgress* ProgressWindow() const { return progress_; }
    // The findings of the label check, made when the document is handed in.
    const std::vector<TLabelFinding>& Findings() const { return findings_; }
    // The focused card compared with the document; none unless a compatible card has the
    // focus.
    const std::optional<TCardComparison>& Comparison() const { return comparison_; }
    // The lists behind the two Show buttons, each in a window of its own over this one.
    void ShowProblems();
    void ShowChanges();

    // Writes the labels to the card in the drive at root, when it can take them; nothing
    // happens when it cannot (it changed since it was judged).
    void TransferTo(const QString& root);

signals:
    // The progress window has opened (tests and the main window's status can follow it).
    void TransferStarted(nomenta::TfrmTransfertProgress* progress);

private:
    void DriveListRebuilt();
    void FocusedRowChanged(int row);
    void RowActivated(int row);
    void OkClicked();
    // On the UI thread, handed over from the worker.
    void ProgressReported(std::uint64_t transfer, int stepNumber, int stepCount);
    void TransferDone(std::uint64_t transfer, std::int32_t result);
    // The failure message of text 45 with the reason on a line of its own.
    QString FailureMessage(const std::string& reason) const;
    void CancelRequestedByUser();
    void ProgressClosed();
    void UnbindTransferEvents();
    // Compares the document with the card of the focused row (when it is compatible) and
    // shows what the transfer would change there.
    void CompareWithFocusedCard();
    void ShowCardSummary();
    void ShowCheckSummary();

    TMainWindowOperations& mainWindow_;
    const TLocalisation& localisation_;
    TMTDataFile* document_ = nullptr;
    QString selectedDrive_;
    QString documentFileName_;
    QString cardRoot_;
    std::optional<TCardTransferTarget> target_;
    QPointer<TfrmTransfertProgress> progress_;
    // Numbers the transfers of this window: the worker of a cancelled transfer may still
    // report after the next one has started, and those reports must not reach it.
    std::uint64_t transferNumber_ = 0;
    std::vector<TLabelFinding> findings_;
    std::optional<TCardComparison> comparison_;

    QLabel* lblInfo1;
    QLabel* lblInfo2;
    QLabel* lblSelectInfo;
    TDriveListView* VST;
    QLabel* imgCardSet;
    QLabel* lblCardSet;
    QLabel* lblCardChanges;
    QPushButton* btnShowChanges;
    QLabel* lblLabelChecks;
    QPushButton* btnShowProblems;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};

} // namespace nomenta
