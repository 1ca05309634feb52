#pragma once

#include "card/CardTransfer.h"
#include "ui/card/FormTransfertProgress.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <optional>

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

    QLabel* lblInfo1;
    QLabel* lblInfo2;
    QLabel* lblSelectInfo;
    TDriveListView* VST;
    QPushButton* btnOk;
    QPushButton* btnCancel;
};

} // namespace nomenta
