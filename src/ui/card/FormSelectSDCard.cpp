#include "ui/card/FormSelectSDCard.h"

#include "card/CardFiles.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/card/FormTransfertProgress.h"
#include "ui/widgets/CardPictures.h"
#include "ui/widgets/DriveListView.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/MainWindowOperations.h"
#include "ui/widgets/ModalWindows.h"
#include "ui/widgets/QtText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

namespace nomenta {

namespace {

constexpr int kClientWidth = 769;
constexpr int kClientHeight = 437;

// The main window as the card side of a transfer needs it: the card copy is saved
// through the main window, which makes it the current file.
class TMainWindowTransferHost final : public ITransferHost {
public:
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
    lblSelectInfo->setBuddy(VST);

    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setIcon(DriveIcon(platform::TDriveKind::SdCard));
    btnOk->setIconSize(QSize(20, 20));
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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    layout->addWidget(lblInfo1);
    layout->addWidget(lblInfo2);
    layout->addSpacing(4);
    layout->addWidget(lblSelectInfo);
    layout->addWidget(VST, 1);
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
    // Three lines high, whatever the text's length, so the list does not jump.
    lblInfo2->setMinimumHeight(3 * lblInfo2->fontMetrics().lineSpacing());
    VST->ApplyGridAppearance(VST->font(), mainWindow_.GridFontSize());

    connect(VST, &TDriveListView::Rebuilt, this, &TfrmSelectSDCard::DriveListRebuilt);
    connect(VST, &TDriveListView::FocusedRowChanged, this, &TfrmSelectSDCard::FocusedRowChanged);
    connect(VST, &TDriveListView::RowActivated, this, &TfrmSelectSDCard::RowActivated);
    connect(btnOk, &QPushButton::clicked, this, &TfrmSelectSDCard::OkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(layout->totalMinimumSize()));
    if (owner) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - rect().center());
    }
}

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

void TfrmSelectSDCard::Execute(QWidget* owner, TMainWindowOperations& mainWindow) {
    TfrmSelectSDCard window(mainWindow, owner);
    window.SetSelectedDrive(mainWindow.CardDrive());
    window.SetDocument(mainWindow.Document());
    window.SetDocumentFileName(mainWindow.CurrentFileName());
    RunModal(window);
}

void TfrmSelectSDCard::SetDocument(TMTDataFile& document) {
    document_ = &document;
    VST->SetDocument(&document);
    VST->StartWatching();
    VST->Rebuild();
}

void TfrmSelectSDCard::DriveListRebuilt() {
    int row = VST->RowOfRoot(selectedDrive_);
    if (row < 0)
        row = VST->FirstCompatibleRow();
    VST->FocusRow(row);
}

void TfrmSelectSDCard::FocusedRowChanged(int row) {
    const TRemovableDrive* drive = VST->DriveAt(row);
    if (!drive) {
        btnOk->setEnabled(false);
        return;
    }
    if (drive->Status != csOk) {
        btnOk->setEnabled(false);
        selectedDrive_.clear();
        return;
    }
    btnOk->setEnabled(true);
    selectedDrive_ = QString::fromStdString(drive->RootPath);
}

void TfrmSelectSDCard::RowActivated(int row) {
    const TRemovableDrive* drive = VST->DriveAt(row);
    if (!drive)
        return;
    selectedDrive_ = QString::fromStdString(drive->RootPath);
    if (drive->Status == csOk)
        TransferTo(selectedDrive_);
}

void TfrmSelectSDCard::OkClicked() {
    if (const TRemovableDrive* drive = VST->FocusedDrive(); drive && drive->Status == csOk)
        TransferTo(QString::fromStdString(drive->RootPath));
}

void TfrmSelectSDCard::TransferTo(const QString& root) {
    if (!document_ || progress_)
        return;
    mainWindow_.CommitEdits();
    // The card may have changed since it was judged: then nothing happens.
    target_ = PrepareCardTransfer(root.toStdString(), *document_);
    if (!target_)
        return;
    cardRoot_ = QString::fromStdString(target_->ModelFolder);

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
    StartCardTransfer(*document_, *target_);

    progress_ = new TfrmTransfertProgress(localisation_, this);
    progress_->OnCancelRequest = [this](TfrmTransfertProgress&) { CancelRequestedByUser(); };
    connect(progress_, &QDialog::finished, this, &TfrmSelectSDCard::ProgressClosed);
    progress_->open();
    emit TransferStarted(progress_);
}

void TfrmSelectSDCard::ProgressReported(std::uint64_t transfer, int stepNumber, int stepCount) {
    if (transfer != transferNumber_ || !progress_ || !target_)
        return;
    // The step's text in the interface language, from the category the worker wrote.
    const auto categories = CategoriesOfFamily(FamilyOfProduct(target_->CardInfo.Product));
    QString stepText;
    if (stepNumber >= 1 && stepNumber <= static_cast<int>(categories.size())) {
        const TCategoryInfo& info = CategoryInfo(categories[static_cast<std::size_t>(stepNumber - 1)]);
        stepText = Q(localisation_.GetLangTextW(info.TransferTextId, info.TransferDefault));
    }
    progress_->ShowStep(stepText, stepNumber, stepCount);
}

void TfrmSelectSDCard::TransferDone(std::uint64_t transfer, std::int32_t result) {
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
    // One message for every failure, with the reason on a line of its own.
    const auto fail = [this](const std::string& reason) {
        QString message = Q(
            localisation_.GetLangTextW(TLConstant::CardNotChinese,
                                       u"This card doesn't support chinese language or it's not a valid system card."));
        if (!reason.empty())
            message += QLatin1Char('\n') + QString::fromStdString(reason);
        progress_->SetMessage(message);
        progress_->Finish(false);
    };
    if (result != kTransferSucceeded) {
        fail(CardTransferProblem(*target_, &localisation_));
        return;
    }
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

void TfrmSelectSDCard::CancelRequestedByUser() {
    if (!document_)
        return;
    document_->CancelRequested = true;
    if (document_->TransferStarted && progress_)
        progress_->CloseNow();
}

void TfrmSelectSDCard::ProgressClosed() {
    TfrmTransfertProgress* progress = progress_;
    if (!progress)
        return;
    const bool succeeded = progress->Succeeded;
    progress_ = nullptr;
    progress->deleteLater();
    UnbindTransferEvents();
    if (succeeded)
        accept();
}

void TfrmSelectSDCard::UnbindTransferEvents() {
    if (!document_)
        return;
    document_->OnTransferProgress = nullptr;
    document_->OnTransferDone = nullptr;
}

} // namespace nomenta
