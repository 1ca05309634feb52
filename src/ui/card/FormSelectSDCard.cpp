/*
 * A dialog where the user picks a removable card and writes the open label document to it, after
 * being told how the card differs from the document and what the label checks found. Execute
 * builds it, gives it the remembered drive, the document and its file name, then runs it modally.
 * SetDocument runs the checks and starts watching drives, and each rebuild or focus change
 * compares the document with the focused card. TransferTo prepares the card, binds the document's
 * worker events tagged with a transfer number, starts the worker and opens a progress window.
 * Worker events are queued to this window and dropped when their number is stale; TransferDone
 * discards or completes the staged copy, and closing the progress window unbinds the events and
 * accepts the dialog on success.
 */
#include "ui/card/FormSelectSDCard.h"

#include "card/CardFiles.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/card/CardChangesModel.h"
#include "ui/card/FormTransferList.h"
#include "ui/card/FormTransfertProgress.h"
#include "ui/widgets/CardPictures.h"
#include "ui/widgets/DriveListView.h"
#include "ui/widgets/KeyboardAccess.h"
#include "ui/widgets/LabelFindingsModel.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/MainWindowOperations.h"
#include "ui/widgets/ModalWindows.h"
#include "ui/widgets/OrvanexMessageForm.h"
#include "ui/widgets/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <thread>

namespace nomenta {

namespace {

// The fixed client size: the drive list's three column widths below (250 + 200 + 319) add up to
// this width of 769.
constexpr int kClientWidth = 769;
constexpr int kClientHeight = 437;

// The main window as the card side of a transfer needs it: the card copy is saved
// through the main window, which makes it the current file.
class TMainWindowTransferHost final : public ITransferHost {
public:
    // Keeps a reference to the file name string, not a copy, so the host must not outlive it;
    // built from the dialog's own member, it always reads the current name.
    TMainWindowTransferHost(TMainWindowOperations& mainWindow, const QString& documentFileName)
        : mainWindow_(mainWindow), documentFileName_(documentFileName) {}

    void DocumentSavedTo(const std::string& path) override {
        mainWindow_.DocumentSavedTo(QString::fromStdString(path));
    }
    void StoreProductCode(int product) override { mainWindow_.StoreProductCode(product); }
    std::string CurrentFileName() const override { return documentFileName_.toStdString(); }

private:
    TMainWindowOperations& mainWindow_;
    const QString& documentFileName_;
};

} // namespace

// Only the widgets are built here; the document arrives later through SetDocument, so until then
// no comparison or findings exist and the summaries show the empty state.
TfrmSelectSDCard::TfrmSelectSDCard(TMainWindowOperations& mainWindow, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      mainWindow_(mainWindow), localisation_(mainWindow.Document().Localisation()) {
    setObjectName(QStringLiteral("frmSelectSDCard"));
    QFont base(QStringLiteral("Arial"));
    base.setPixelSize(16);
    setFont(base);

    lblInfo1 = new QLabel(this);
    lblInfo1->setObjectName(QStringLiteral("lblInfo1"));
    lblInfo1->setWordWrap(true);
    QFont bold = lblInfo1->font();
    bold.setBold(true);
    lblInfo1->setFont(bold);

    lblInfo2 = new QLabel(this);
    lblInfo2->setObjectName(QStringLiteral("lblInfo2"));
    lblInfo2->setWordWrap(true);
    lblInfo2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblSelectInfo = new QLabel(this);
    lblSelectInfo->setObjectName(QStringLiteral("lblSelectInfo"));

    VST = new TDriveListView(localisation_, this);
    VST->setObjectName(QStringLiteral("VST"));
    VST->SetColumnWidths(250, 200, 319);
    // Makes the label's mnemonic move focus to the drive list.
    lblSelectInfo->setBuddy(VST);

    // What the transfer will do, told before it is started.
    imgCardSet = new QLabel(this);
    imgCardSet->setObjectName(QStringLiteral("imgCardSet"));
    lblCardSet = new QLabel(this);
    lblCardSet->setObjectName(QStringLiteral("lblCardSet"));
    lblCardSet->setTextFormat(Qt::PlainText);
    lblCardSet->setWordWrap(true);
    lblCardSet->setFont(bold);
    lblCardChanges = new QLabel(this);
    lblCardChanges->setObjectName(QStringLiteral("lblCardChanges"));
    lblCardChanges->setTextFormat(Qt::PlainText);
    btnShowChanges = new QPushButton(this);
    btnShowChanges->setObjectName(QStringLiteral("btnShowChanges"));
    // Not auto-default, so Enter keeps going to btnOk, the default button, while a show button has
    // focus.
    btnShowChanges->setAutoDefault(false);
    lblLabelChecks = new QLabel(this);
    lblLabelChecks->setObjectName(QStringLiteral("lblLabelChecks"));
    lblLabelChecks->setTextFormat(Qt::PlainText);
    btnShowProblems = new QPushButton(this);
    btnShowProblems->setObjectName(QStringLiteral("btnShowProblems"));
    btnShowProblems->setAutoDefault(false);

    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setIcon(DriveIcon(platform::TDriveKind::SdCard));
    btnOk->setIconSize(QSize(20, 20));
    // Stays disabled until FocusedRowChanged finds a usable drive.
    btnOk->setEnabled(false);
    btnOk->setDefault(true);
    btnOk->setMinimumWidth(120);

    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setMinimumWidth(120);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto* cardSet = new QHBoxLayout;
    cardSet->setSpacing(6);
    cardSet->addWidget(imgCardSet, 0, Qt::AlignTop);
    cardSet->addWidget(lblCardSet, 1);
    auto* cardChanges = new QHBoxLayout;
    cardChanges->addWidget(lblCardChanges, 1);
    cardChanges->addWidget(btnShowChanges);
    auto* labelChecks = new QHBoxLayout;
    labelChecks->addWidget(lblLabelChecks, 1);
    labelChecks->addWidget(btnShowProblems);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    layout->addWidget(lblInfo1);
    layout->addWidget(lblInfo2);
    layout->addSpacing(4);
    layout->addWidget(lblSelectInfo);
    layout->addWidget(VST, 1);
    layout->addLayout(cardSet);
    layout->addLayout(cardChanges);
    layout->addLayout(labelChecks);
    layout->addSpacing(4);
    layout->addLayout(buttons);

    LocaliseForm(this, InterfaceFontOf(localisation_), 12);
    const auto text = [this](int id, std::u16string_view english) {
        return Q(localisation_.GetLangTextW(id, english));
    };
    setWindowTitle(text(TLConstant::Transfer, u"Transfer"));
    btnOk->setText(text(TLConstant::Transfer, u"Transfer"));
    lblInfo1->setText(text(TLConstant::UseCardFromYourUnit, u"You must use the micro SD card, from your unit."));
    lblInfo2->setText(text(TLConstant::TransferExplanation,
                           u"This will write all labels to the appropriate folder on your micro SD card. When "
                           u"complete re-insert the micro SD card into your touchscreen."));
    lblSelectInfo->setText(text(TLConstant::SelectCard, u"Select micro SD card:"));
    VST->setAccessibleName(lblSelectInfo->text());
    VST->Model().SetHeaderTexts(text(TLConstant::ColumnName, u"Name"), text(TLConstant::ColumnType, u"Type"),
                                text(TLConstant::ColumnCompatibility, u"Compatibility"));
    btnCancel->setText(text(TLConstant::Cancel, u"Cancel"));
    // Alt and a letter opens either list, in any language.
    const QStringList shows = WithMnemonics(
        {text(TLConstant::ShowChanges, u"Show Changes..."), text(TLConstant::ShowProblems, u"Show Problems...")},
        QStringLiteral("GP"));
    btnShowChanges->setText(shows.at(0));
    btnShowProblems->setText(shows.at(1));
    // The two buttons stand one over the other: one width for both.
    const int showWidth = std::max(btnShowChanges->sizeHint().width(), btnShowProblems->sizeHint().width());
    btnShowChanges->setMinimumWidth(showWidth);
    btnShowProblems->setMinimumWidth(showWidth);
    // The warning icon is one text line of lblCardSet square, so it lines up with the first line
    // of the warning.
    const int iconSide = lblCardSet->fontMetrics().height();
    imgCardSet->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(QSize(iconSide, iconSide), devicePixelRatioF()));
    imgCardSet->setFixedSize(iconSide, iconSide);
    // Three lines high, whatever the text's length, so the list does not jump.
    lblInfo2->setMinimumHeight(3 * lblInfo2->fontMetrics().lineSpacing());
    VST->ApplyGridAppearance(VST->font(), mainWindow_.GridFontSize());

    connect(VST, &TDriveListView::Rebuilt, this, &TfrmSelectSDCard::DriveListRebuilt);
    connect(VST, &TDriveListView::FocusedRowChanged, this, &TfrmSelectSDCard::FocusedRowChanged);
    connect(VST, &TDriveListView::RowActivated, this, &TfrmSelectSDCard::RowActivated);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSelectSDCard::OkClicked);
    connect(btnShowChanges, &QPushButton::clicked, this, &TfrmSelectSDCard::ShowChanges);
    connect(btnShowProblems, &QPushButton::clicked, this, &TfrmSelectSDCard::ShowProblems);
    // Run before any document is set: with no comparison the card rows are hidden, and with no
    // findings the checks line reads as no problems until SetDocument runs the checks.
    ShowCardSummary();
    ShowCheckSummary();
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Never smaller than the layout needs: if the layout's minimum is 800 wide, the dialog is 800
    // wide and keeps the fixed height unless that is also too small.
    setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(layout->totalMinimumSize()));
    if (owner) {
        const QRect area = owner->window()->frameGeometry();
        // Centres the dialog on the frame of the owner's top window.
        move(area.center() - rect().center());
    }
}

// transferNumber_ above zero means at least one transfer was started. The wait blocks until the
// worker ends, and unbinding leaves the document with no callbacks that point at this window.
TfrmSelectSDCard::~TfrmSelectSDCard() {
    // The worker of a cancelled transfer may still be writing its last category; its
    // events call into this window, so it must have ended before the window goes.
    if (document_ && transferNumber_ > 0) {
        if (progress_)
            document_->CancelRequested = true;
        document_->WaitForTransfer();
        UnbindTransferEvents();
    }
}

// The drive is set before the document, because SetDocument rebuilds the list and the rebuild
// refocuses the remembered drive.
void TfrmSelectSDCard::Execute(QWidget* owner, TMainWindowOperations& mainWindow) {
    TfrmSelectSDCard window(mainWindow, owner);
    window.SetSelectedDrive(mainWindow.CardDrive());
    window.SetDocument(mainWindow.Document());
    window.SetDocumentFileName(mainWindow.CurrentFileName());
    RunModal(window);
}

// The label checks run once here and are not repeated while the dialog stays open.
void TfrmSelectSDCard::SetDocument(TMTDataFile& document) {
    document_ = &document;
    findings_ = CheckLabels(document);
    ShowCheckSummary();
    VST->SetDocument(&document);
    VST->StartWatching();
    VST->Rebuild();
}

// Falls back to the first compatible row when the remembered drive is not in the rebuilt list.
void TfrmSelectSDCard::DriveListRebuilt() {
    int row = VST->RowOfRoot(selectedDrive_);
    if (row < 0)
        row = VST->FirstCompatibleRow();
    VST->FocusRow(row);
}

// Each path ends by comparing with the card. A row without a drive keeps selectedDrive_, so a
// rebuild can still return to it, while an unusable drive clears it.
void TfrmSelectSDCard::FocusedRowChanged(int row) {
    const TRemovableDrive* drive = VST->DriveAt(row);
    if (!drive) {
        btnOk->setEnabled(false);
        CompareWithFocusedCard();
        return;
    }
    if (!VST->Usable(*drive)) {
        btnOk->setEnabled(false);
        selectedDrive_.clear();
        CompareWithFocusedCard();
        return;
    }
    btnOk->setEnabled(true);
    selectedDrive_ = QString::fromStdString(drive->RootPath);
    CompareWithFocusedCard();
}

// Compares with the drive that has focus, not the row passed to FocusedRowChanged, and only when
// that drive's status is csOk; any other case clears the comparison and hides the card rows.
void TfrmSelectSDCard::CompareWithFocusedCard() {
    const TRemovableDrive* drive = VST->FocusedDrive();
    if (document_ && drive && drive->Status == csOk)
        comparison_ = CompareWithCard(*document_, drive->RootPath);
    else
        comparison_.reset();
    ShowCardSummary();
}

void TfrmSelectSDCard::ShowCardSummary() {
    const bool shown = comparison_.has_value();
    // The warning icon and line appear only when the card was written from another document.
    const bool otherFile = shown && comparison_->LabelSet == TCardLabelSet::OtherDocument;
    imgCardSet->setVisible(otherFile);
    lblCardSet->setVisible(otherFile);
    lblCardChanges->setVisible(shown);
    if (!shown) {
        btnShowChanges->setVisible(false);
        return;
    }
    if (otherFile)
        lblCardSet->setText(LangText(localisation_, TLConstant::CardFromAnotherFile,
                                     u"This card holds names written from another label file."));
    const std::size_t changes = comparison_->Differences.size();
    QString text;
    // A card with no label files gets that sentence first, with a space before the change count.
    if (!comparison_->HoldsLabelFiles)
        text = LangText(localisation_, TLConstant::CardWithoutLabelFiles, u"The card holds no label files yet.") +
               QLatin1Char(' ');
    // With 3 changes, for example, the marker in the localised text is filled with "3".
    if (changes == 0)
        text += LangText(localisation_, TLConstant::CardHoldsTheNames, u"The card already holds these names.");
    else if (changes == 1)
        text += LangText(localisation_, TLConstant::CardNameChange, u"1 name will change on the card");
    else
        text +=
            FillMarkers(LangText(localisation_, TLConstant::CardNameChanges, u"[...] names will change on the card"),
                        {QString::number(changes)});
    lblCardChanges->setText(text);
    // The changes list only opens when there is something to list.
    btnShowChanges->setVisible(changes > 0);
}

void TfrmSelectSDCard::ShowCheckSummary() {
    if (findings_.empty())
        lblLabelChecks->setText(
            LangText(localisation_, TLConstant::NoLabelProblems, u"No problems found in the labels."));
    else
        lblLabelChecks->setText(FillMarkers(
            LangText(localisation_, TLConstant::TransferProblemCount, u"Labels to look at before the transfer: [...]"),
            {QString::number(findings_.size())}));
    // Like the changes button, this one is shown only when there is something to open.
    btnShowProblems->setVisible(!findings_.empty());
}

void TfrmSelectSDCard::ShowProblems() {
    if (findings_.empty())
        return;
    // The model gets a copy of the current findings and is handed to the list window.
    auto* model = new TLabelFindingsModel(localisation_);
    model->SetFindings(findings_);
    TfrmTransferList list(localisation_, LangText(localisation_, TLConstant::CheckLabels, u"Check Labels"),
                          lblLabelChecks->text(), model, this);
    RunModal(list);
}

void TfrmSelectSDCard::ShowChanges() {
    // Guarded as well as hidden, since the button can be hidden while the comparison changes.
    if (!comparison_ || comparison_->Differences.empty())
        return;
    TfrmTransferList list(localisation_,
                          LangText(localisation_, TLConstant::NamesThatChangeCaption, u"Names That Will Change"),
                          lblCardChanges->text(), new TCardChangesModel(localisation_, comparison_->Differences), this);
    RunModal(list);
}

// Activating a row remembers its drive even when it is unusable, but only a usable drive starts a
// transfer.
void TfrmSelectSDCard::RowActivated(int row) {
    const TRemovableDrive* drive = VST->DriveAt(row);
    if (!drive)
        return;
    selectedDrive_ = QString::fromStdString(drive->RootPath);
    if (VST->Usable(*drive))
        TransferTo(selectedDrive_);
}

void TfrmSelectSDCard::OkClicked() {
    // The focused drive is checked for usability again at the moment of the click.
    if (const TRemovableDrive* drive = VST->FocusedDrive(); drive && VST->Usable(*drive))
        TransferTo(QString::fromStdString(drive->RootPath));
}

void TfrmSelectSDCard::TransferTo(const QString& root) {
    // An open progress window means a transfer is running, so a second request is ignored.
    if (!document_ || progress_)
        return;
    // Pending edits are committed first so the transfer writes what the user sees.
    mainWindow_.CommitEdits();
    // The card may have changed since it was judged: then nothing happens, unless the
    // card is the right one and only the user can clear the way (a file where its label
    // folder belongs): then the failure message says what.
    std::string problem;
    target_ = PrepareCardTransfer(root.toStdString(), *document_, &problem);
    if (!target_) {
        if (!problem.empty())
            ShowMessageBox(this, FailureMessage(problem), windowTitle(), mkError, {mbkOK},
                           {Q(localisation_.GetLangTextW(TLConstant::Ok, u"OK"))}, InterfaceFontOf(localisation_));
        return;
    }
    // cardRoot_ is the model folder the prepared target names.
    cardRoot_ = QString::fromStdString(target_->ModelFolder);

    // Each transfer gets the next number and its events carry it: once a second transfer is
    // numbered 2, a late event from transfer 1 fails the check in ProgressReported or TransferDone
    // and is dropped.
    const std::uint64_t transfer = ++transferNumber_;
    // Both events come on the worker's thread; the window's work is handed to the UI
    // thread and the worker goes on without waiting for it.
    document_->OnTransferProgress = [this, transfer](TMTDataFile& document, const std::string&, bool, int stepCount,
                                                     int stepNumber) {
        QMetaObject::invokeMethod(
            this, [this, transfer, stepNumber, stepCount] { ProgressReported(transfer, stepNumber, stepCount); },
            Qt::QueuedConnection);
        // Holding the worker lets each step be read; a cancelled transfer ends after
        // this category anyway, so it is not held up.
        if (!document.CancelRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(StepPauseMs));
    };
    document_->OnTransferDone = [this, transfer](TMTDataFile&, std::int32_t result, const TCardInfo&) {
        QMetaObject::invokeMethod(
            this, [this, transfer, result] { TransferDone(transfer, result); }, Qt::QueuedConnection);
    };
    // The events are bound before the worker starts, so it cannot raise one before a handler
    // exists.
    StartCardTransfer(*document_, *target_);

    // Queued events run only when control returns to the event loop, so progress_ is already set
    // when the first one arrives.
    progress_ = new TfrmTransfertProgress(localisation_, this);
    progress_->OnCancelRequest = [this](TfrmTransfertProgress&) { CancelRequestedByUser(); };
    connect(progress_, &QDialog::finished, this, &TfrmSelectSDCard::ProgressClosed);
    // open shows the window modally but returns at once, so the worker's events keep arriving
    // through the event loop.
    progress_->open();
    emit TransferStarted(progress_);
}

void TfrmSelectSDCard::ProgressReported(std::uint64_t transfer, int stepNumber, int stepCount) {
    // Stale transfers, and events that come after the progress window closed, show nothing.
    if (transfer != transferNumber_ || !progress_ || !target_)
        return;
    // The step's text in the interface language, from the category the worker wrote.
    const auto categories = CategoriesOfFamily(FamilyOfProduct(target_->CardInfo.Product));
    QString stepText;
    // Step numbers count from 1 into the family's categories: step 2 names categories[1]. A number
    // out of range still moves the progress on, with no step text.
    if (stepNumber >= 1 && stepNumber <= static_cast<int>(categories.size())) {
        const TCategoryInfo& info = CategoryInfo(categories[static_cast<std::size_t>(stepNumber - 1)]);
        stepText = Q(localisation_.GetLangTextW(info.TransferTextId, info.TransferDefault));
    }
    progress_->ShowStep(stepText, stepNumber, stepCount);
}

void TfrmSelectSDCard::TransferDone(std::uint64_t transfer, std::int32_t result) {
    // A stale or unbound call reaps nothing, so the worker of the current transfer is not waited
    // on from it.
    if (transfer != transferNumber_ || !document_)
        return;
    // The worker has raised its last event; reaping it here keeps no thread behind.
    document_->WaitForTransfer();
    // What the worker staged on the card goes unless the transfer is completed below.
    if (target_ && (document_->CancelRequested || !progress_ || result != kTransferSucceeded))
        DiscardCardTransfer(*target_);
    if (document_->CancelRequested) {
        if (progress_)
            progress_->CloseNow();
        return;
    }
    if (!progress_ || !target_)
        return;
    // Only called once progress_ has been checked.
    const auto fail = [this](const std::string& reason) {
        progress_->SetMessage(FailureMessage(reason));
        progress_->Finish(false);
    };
    if (result != kTransferSucceeded) {
        fail(CardTransferProblem(*target_, &localisation_));
        return;
    }
    // The host reads documentFileName_ through a reference, so the name it reports is the dialog's
    // at the time of each call.
    TMainWindowTransferHost host(mainWindow_, documentFileName_);
    std::string reason;
    if (!CompleteCardTransfer(*document_, host, *target_, &reason, &localisation_)) {
        if (progress_)
            fail(reason);
        return;
    }
    // The card copy is the main window's current file now; a next transfer names its
    // copy after it.
    documentFileName_ = mainWindow_.CurrentFileName();
    if (progress_)
        progress_->Finish(true);
}

QString TfrmSelectSDCard::FailureMessage(const std::string& reason) const {
    // One message for every failure, with the reason on a line of its own.
    QString message = Q(localisation_.GetLangTextW(
        TLConstant::CardNotChinese, u"This card doesn't support chinese language or it's not a valid system card."));
    if (!reason.empty())
        message += QLatin1Char('\n') + QString::fromStdString(reason);
    return message;
}

void TfrmSelectSDCard::CancelRequestedByUser() {
    if (!document_)
        return;
    // Before TransferStarted is set, only the request is recorded and the progress window stays
    // open.
    document_->CancelRequested = true;
    if (document_->TransferStarted && progress_)
        progress_->CloseNow();
}

void TfrmSelectSDCard::ProgressClosed() {
    // progress_ is cleared before the window is deleted later, so a second call returns at the
    // guard and no event reaches a window being destroyed. Succeeded is read first, while the
    // window still exists.
    TfrmTransfertProgress* progress = progress_;
    if (!progress)
        return;
    const bool succeeded = progress->Succeeded;
    progress_ = nullptr;
    progress->deleteLater();
    UnbindTransferEvents();
    // On success the dialog closes as accepted; otherwise the card is compared again, as the
    // attempt may have changed it.
    if (succeeded)
        accept();
    else
        CompareWithFocusedCard();
}

void TfrmSelectSDCard::UnbindTransferEvents() {
    if (!document_)
        return;
    // Clearing both callbacks leaves the document with no capture of this window.
    document_->OnTransferProgress = nullptr;
    document_->OnTransferDone = nullptr;
}

} // namespace nomenta
