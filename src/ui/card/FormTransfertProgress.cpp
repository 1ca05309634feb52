/*
 * Draws a segmented progress bar and runs the transfer's progress window. The window's timer
 * advances the bar by one percent every BarIntervalMs from the moment it shows, independently of
 * the steps the owner reports through ShowStep; Finish stops it and turns the single button into
 * OK with an Accepted result. Every way of closing, whether button, Escape or close box, goes
 * through RequestClose, which ends the dialog when closing is allowed, the transfer has finished
 * or no OnCancelRequest is set. Otherwise it calls OnCancelRequest, and the owner is expected to
 * cancel and then call CloseNow.
 */
#include "ui/card/FormTransfertProgress.h"

#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/CardPictures.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/QtText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace nomenta {

namespace {

// The smallest client size; the constructor grows it to the layout's minimum when the localised
// texts need more.
constexpr int kClientWidth = 427;
constexpr int kClientHeight = 243;
constexpr int kPictureSize = 40;

} // namespace

// --- Segmented bar ---

TSegmentedProgressBar::TSegmentedProgressBar(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TSegmentedProgressBar::SetPercent(int percent) {
    // Out-of-range values are clamped, and an unchanged value returns early without a repaint.
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_)
        return;
    percent_ = percent;
    update();
}

void TSegmentedProgressBar::SetSegments(int segments) {
    // At least one segment, so the pitch division in paintEvent never divides by zero.
    segments_ = std::max(segments, 1);
    update();
}

void TSegmentedProgressBar::SetBarColour(const QColor& colour) {
    colour_ = colour;
    update();
}

QSize TSegmentedProgressBar::sizeHint() const {
    return QSize(300, 22);
}

void TSegmentedProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Shrunk by one pixel so the outline's right and bottom edges fall inside the widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().color(QPalette::Base));
    painter.drawRect(frame);

    const QRectF inside = QRectF(frame).adjusted(3, 3, -2, -2);
    // For a 300-pixel-wide bar with 50 segments, the inside is 294 wide, the pitch 5.88, the gap
    // 1.29, and each segment 4.59 wide. At 37 percent, 37*50/100 gives 18 filled segments.
    const qreal pitch = inside.width() / segments_;
    const qreal gap = std::max<qreal>(1.0, pitch * 0.22);
    // A segment shows once the percentage reaches its share, so 100 fills all of them
    // and 1 shows none yet: the bar never claims more than is done.
    const int filled = percent_ * segments_ / 100;
    // Shades every segment from lighter at the top, through the bar colour, to darker at the
    // bottom.
    QLinearGradient shade(inside.topLeft(), inside.bottomLeft());
    shade.setColorAt(0, colour_.lighter(135));
    shade.setColorAt(0.5, colour_);
    shade.setColorAt(1, colour_.darker(112));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    for (int segment = 0; segment < filled; ++segment)
        painter.drawRect(QRectF(inside.left() + segment * pitch, inside.top(), pitch - gap, inside.height()));
}

// --- Window ---

TfrmTransfertProgress::TfrmTransfertProgress(const TLocalisation& localisation, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      localisation_(localisation) {
    setObjectName(QStringLiteral("frmTransfertProgress"));
    QFont base(QStringLiteral("Arial"));
    base.setPixelSize(16);
    setFont(base);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMessage->setMinimumHeight(97);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);

    PanelIcon = new QLabel(this);
    PanelIcon->setObjectName(QStringLiteral("PanelIcon"));
    PanelIcon->setFixedSize(kPictureSize, kPictureSize);
    PanelIcon->setVisible(false);
    // The message beside it says what the picture shows.
    MarkDecorative(PanelIcon);

    lblTask = new QLabel(this);
    lblTask->setObjectName(QStringLiteral("lblTask"));
    // Starting from the label's own font keeps the 16-pixel base and only adds bold.
    QFont taskFont = lblTask->font();
    taskFont.setBold(true);
    lblTask->setFont(taskFont);

    RzProgressBar = new TSegmentedProgressBar(this);
    RzProgressBar->setObjectName(QStringLiteral("RzProgressBar"));
    // With 50 segments each one stands for two percent.
    RzProgressBar->SetSegments(50);
    RzProgressBar->SetBarColour(QColor(12, 167, 0));

    lblProgressStatus = new QLabel(this);
    lblProgressStatus->setObjectName(QStringLiteral("lblProgressStatus"));
    lblProgressStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setDefault(true);
    btnCancel->setMinimumWidth(100);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmTransfertProgress::CancelClicked);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One percent per tick fills the bar from 0 in about 2.5 seconds, after which MoveBar stops
    // the timer.
    Timer1->setInterval(BarIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TfrmTransfertProgress::MoveBar);

    auto* top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(PanelIcon, 0, Qt::AlignTop);
    top->addWidget(lblMessage, 1);

    auto* status = new QHBoxLayout;
    status->addWidget(lblTask, 1);
    status->addWidget(lblProgressStatus);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    layout->addLayout(top, 1);
    layout->addLayout(status);
    layout->addWidget(RzProgressBar);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    LocaliseForm(this, InterfaceFontOf(localisation_), 12);
    setWindowTitle(Q(localisation_.GetLangTextW(TLConstant::TransferInProgress, u"Transfer In Progress")));
    lblMessage->setText(
        Q(localisation_.GetLangTextW(TLConstant::PleaseWait, u"Please wait until the transfer is complete.")));
    btnCancel->setText(Q(localisation_.GetLangTextW(TLConstant::CancelButton, u"Cancel")));
    lblTask->clear();
    lblProgressStatus->setText(QStringLiteral("0 / 0"));

    // Fixed to that size, so the texts set above decide how large the window becomes.
    const QSize size = QSize(kClientWidth, kClientHeight).expandedTo(layout->totalMinimumSize());
    setFixedSize(size);
    if (owner) {
        const QRect area = owner->window()->frameGeometry();
        // Centred on the owner's top-level window frame; without an owner the default placement is
        // kept.
        move(area.center() - rect().center());
    }
}

TfrmTransfertProgress::~TfrmTransfertProgress() {
    Timer1->stop();
}

void TfrmTransfertProgress::ShowStep(const QString& stepText, int stepNumber, int stepCount) {
    // Cancel is disabled at the last step, for example 9 / 9; Finish enables the button again as
    // OK.
    if (stepNumber == stepCount)
        btnCancel->setEnabled(false);
    lblTask->setText(stepText);
    lblProgressStatus->setText(QStringLiteral("%1 / %2").arg(stepNumber).arg(stepCount));
}

void TfrmTransfertProgress::SetMessage(const QString& message) {
    lblMessage->setText(message);
}

void TfrmTransfertProgress::Finish(bool succeeded) {
    Timer1->stop();
    // Finished makes RequestClose end the dialog directly and keeps showEvent from restarting the
    // timer.
    Finished = true;
    Succeeded = succeeded;
    // On failure the message and task texts stay as the owner left them, and the bar stays where
    // it stopped.
    if (succeeded) {
        RzProgressBar->SetPercent(100);
        lblMessage->setText(Q(localisation_.GetLangTextW(
            TLConstant::TransferSucceeded, u"All label files have been successfully transferred to the micro SD "
                                           u"card. Re-insert the micro SD card into your unit and follow the "
                                           u"on-screen instructions.")));
        lblTask->setText(Q(localisation_.GetLangTextW(TLConstant::Done, u"Done")));
    }
    PanelIcon->setPixmap(TransferOutcomePicture(succeeded, kPictureSize, devicePixelRatioF()));
    PanelIcon->setVisible(true);
    btnCancel->setText(Q(localisation_.GetLangTextW(TLConstant::Ok, u"OK")));
    // From now on the button, CloseNow and RequestClose all end the dialog with Accepted.
    buttonResult_ = QDialog::Accepted;
    btnCancel->setEnabled(true);
    btnCancel->setFocus();
}

void TfrmTransfertProgress::CloseNow() {
    Timer1->stop();
    CloseAllowed = true;
    // Ends with Rejected when called before Finish, and with Accepted after it.
    done(buttonResult_);
}

void TfrmTransfertProgress::reject() {
    // Escape and the close box come here: during the transfer they ask for a cancel.
    RequestClose();
}

void TfrmTransfertProgress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!Finished)
        Timer1->start();
}

void TfrmTransfertProgress::closeEvent(QCloseEvent* event) {
    // Closing runs through RequestClose, which ends the dialog itself when it may, or
    // has the owner cancel the transfer and close it.
    event->ignore();
    RequestClose();
    // RequestClose has already hidden the window through done, or the owner closed it with
    // CloseNow; in either case the close goes ahead. If the window is still visible, the event
    // stays ignored and it stays open.
    if (!isVisible())
        event->accept();
}

void TfrmTransfertProgress::CancelClicked() {
    // Before Finish this leaves the close to the owner's cancel; after Finish it lets RequestClose
    // end the dialog.
    CloseAllowed = buttonResult_ == QDialog::Accepted;
    // The bar freezes while the cancel is pending.
    Timer1->stop();
    RequestClose();
}

void TfrmTransfertProgress::RequestClose() {
    // With no OnCancelRequest there is nobody to cancel, so the window simply closes.
    if (CloseAllowed || Finished || !OnCancelRequest) {
        Timer1->stop();
        done(buttonResult_);
        return;
    }
    // The owner cancels the transfer and closes the window.
    OnCancelRequest(*this);
}

void TfrmTransfertProgress::MoveBar() {
    // SetPercent clamps at 100, so the stop below is always reached.
    RzProgressBar->SetPercent(RzProgressBar->Percent() + 1);
    if (RzProgressBar->Percent() >= 100)
        Timer1->stop();
}

} // namespace nomenta
