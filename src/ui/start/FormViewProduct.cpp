/*
 * Shows the panel type chooser: a header with an explanation and the two family titles, a scroll
 * area of clickable home-page pictures, six KAV in the left column and two DLNX in the right, and
 * a "View more examples" link below. Clicking any picture stores that picture's family and accepts
 * the dialog. Only the first two KAV pictures are visible at first; the link hides its own row and
 * reveals the other four. Choose creates the window, which deletes itself on close, runs it
 * modally and takes its choice as it finishes, or runs a one-shot answer that tests have set
 * instead.
 */
#include "ui/start/FormViewProduct.h"

#include "localisation/TLConstant.h"
#include "ui/start/StartResources.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/PaletteColours.h"
#include "ui/widgets/PictureTile.h"
#include "ui/widgets/QtText.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace nomenta {

namespace {

// The two picture columns: the header's titles sit over them at the same places.
constexpr int ColumnMargin = 24;
// The header repeats the grid's left margin and column gap, and each title is PictureWidth wide,
// so the titles line up with the columns: 24 + 480 + 24 + 480 = 1008 pixels before the header's
// stretch.
constexpr int ColumnGap = 24;
// Room at the right for the scroll bar, so that both columns fit the window's width.
constexpr int RightMargin = 8;
constexpr int PictureWidth = 480;
// The first two KAV pictures are shown at first; the rest wait for the link.
constexpr int KAVPicturesShownAtFirst = 2;
constexpr int KAVPictureCount = 6;
constexpr int DLNXPictureCount = 2;

// Empty unless SetNextAnswerForTests has set it; Choose empties it again before calling it.
std::function<TPanelFamily(TfrmViewProduct&)> NextAnswer;

// A one-pixel plain line whose colour is adapted to the current palette by ForPalette.
QFrame* Rule(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette colours = line->palette();
    colours.setColor(QPalette::WindowText, ForPalette(QColor(214, 220, 228), colours));
    line->setPalette(colours);
    line->setFixedHeight(1);
    return line;
}

// For example, PictureName("kav", 2) gives "kav-home-2.png".
QString PictureName(const char* family, int number) {
    return QStringLiteral("%1-home-%2.png").arg(QLatin1String(family)).arg(number);
}

} // namespace

TfrmViewProduct::TfrmViewProduct(const TLocalisation& localisation, QWidget* parent) : QDialog(parent) {
    EnsureStartPictures();
    setObjectName(QStringLiteral("frmViewProduct"));
    // Self-deletion on close is why Choose holds the window in a QPointer and reads the choice in
    // a finished handler.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LangText(localisation, TLConstant::PanelTypeTitle, u"Panel Type"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(BuildHeader(localisation));
    layout->addWidget(Rule(this));
    // Only the picture area takes stretch, so extra height goes to the pictures while the header
    // keeps its fixed 102 pixels.
    layout->addWidget(BuildPictures(LangText(localisation, TLConstant::HomePageNumbered, u"[...] home page [...]")), 1);
    layout->addWidget(BuildMoreExamples(localisation));

    LocaliseForm(this, InterfaceFontOf(localisation), 12);
    // Finds the titles made in BuildHeader and enlarges them after LocaliseForm, starting from the
    // font it left.
    for (const char* name : {"lblKAV", "lblDLNX"}) {
        auto* title = findChild<QLabel*>(QLatin1String(name));
        QFont big = title->font();
        big.setPointSize(18);
        big.setBold(true);
        title->setFont(big);
    }

    setMinimumSize(863, 499);
    resize(1051, 707);
    // Centres on the parent's screen, or the primary screen without a parent; it comes after
    // resize, so rect() already has the 1051 by 707 size.
    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

QWidget* TfrmViewProduct::BuildHeader(const TLocalisation& localisation) {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlHeader"));
    UsePaperColours(*header);
    header->setFixedHeight(102);

    auto* explanation = new QLabel(LangText(localisation, TLConstant::PanelTypeExplanation,
                                            u"Your touchscreen home page will display differently depending on your "
                                            u"system's panel type. Click the home page below that resembles your unit "
                                            u"to select the correct panel type."),
                                   header);
    explanation->setObjectName(QStringLiteral("lblExplanation"));
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);

    auto* kav = new QLabel(QString::fromLatin1(PanelFamilyName(pfKAV)), header);
    kav->setObjectName(QStringLiteral("lblKAV"));
    auto* dlnx = new QLabel(QString::fromLatin1(PanelFamilyName(pfDLNX)), header);
    dlnx->setObjectName(QStringLiteral("lblDLNX"));
    for (QLabel* title : {kav, dlnx}) {
        title->setFixedWidth(PictureWidth);
        SetTextColour(*title, QColor(0, 0, 128));
    }

    auto* titles = new QHBoxLayout;
    titles->setSpacing(ColumnGap);
    titles->addWidget(kav);
    titles->addWidget(dlnx);
    titles->addStretch();
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(ColumnMargin, 10, ColumnMargin, 4);
    layout->setSpacing(0);
    layout->addWidget(explanation);
    layout->addStretch();
    layout->addLayout(titles);
    return header;
}

QWidget* TfrmViewProduct::BuildPictures(const QString& pictureName) {
    // Kept in a member so that ShowMoreExamples can scroll the area later.
    pictureArea_ = new QScrollArea(this);
    pictureArea_->setObjectName(QStringLiteral("sbxPictures"));
    pictureArea_->setFrameShape(QFrame::NoFrame);
    pictureArea_->setWidgetResizable(true);
    auto* pictures = new QWidget;
    pictures->setObjectName(QStringLiteral("pnlPictures"));
    UsePaperColours(*pictures);
    // The viewport gets paper colours too, so the space around a short grid matches the pictures'
    // panel.
    UsePaperColours(*pictureArea_->viewport());

    auto* grid = new QGridLayout(pictures);
    grid->setContentsMargins(ColumnMargin, 14, RightMargin, 18);
    grid->setHorizontalSpacing(ColumnGap);
    grid->setVerticalSpacing(20);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Picture i goes to row i of the left column; those from index 2 on start hidden until the
    // link is used.
    for (int i = 0; i < KAVPictureCount; ++i) {
        auto* tile = new TPictureTile(StartPicture(PictureName("kav", i + 1), devicePixelRatioF()), pictures);
        tile->setObjectName(QStringLiteral("imgKAV_%1").arg(i + 1));
        tile->setAccessibleName(
            FillMarkers(pictureName, {QString::fromLatin1(PanelFamilyName(pfKAV)), QString::number(i + 1)}));
        tile->setVisible(i < KAVPicturesShownAtFirst);
        connect(tile, &TPictureTile::clicked, this, [this] { PictureClicked(pfKAV); });
        grid->addWidget(tile, i, 0);
        kavPictures_.push_back(tile);
    }
    // Both DLNX pictures are visible from the start, so they need no link.
    for (int i = 0; i < DLNXPictureCount; ++i) {
        auto* tile = new TPictureTile(StartPicture(PictureName("dlnx", i + 1), devicePixelRatioF()), pictures);
        tile->setObjectName(QStringLiteral("imgDLNX_%1").arg(i + 1));
        tile->setAccessibleName(
            FillMarkers(pictureName, {QString::fromLatin1(PanelFamilyName(pfDLNX)), QString::number(i + 1)}));
        connect(tile, &TPictureTile::clicked, this, [this] { PictureClicked(pfDLNX); });
        grid->addWidget(tile, i, 1);
        dlnxPictures_.push_back(tile);
    }
    pictureArea_->setWidget(pictures);
    return pictureArea_;
}

QWidget* TfrmViewProduct::BuildMoreExamples(const TLocalisation& localisation) {
    moreExamples_ = new QWidget(this);
    moreExamples_->setObjectName(QStringLiteral("pnlViewMore"));
    UsePaperColours(*moreExamples_);
    auto* link =
        new TLinkLabel(LangText(localisation, TLConstant::ViewMoreExamples, u"View more examples..."), moreExamples_);
    link->setObjectName(QStringLiteral("lblViewMore"));
    connect(link, &TLinkLabel::Clicked, this, &TfrmViewProduct::ShowMoreExamples);
    auto* layout = new QVBoxLayout(moreExamples_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Rule(moreExamples_));
    auto* row = new QHBoxLayout;
    row->setContentsMargins(ColumnMargin, 10, ColumnMargin, 12);
    row->addWidget(link);
    row->addStretch();
    layout->addLayout(row);
    return moreExamples_;
}

// Accepting ends exec in Choose; the finished handler there reads choice_ before the window
// deletes itself.
void TfrmViewProduct::PictureClicked(TPanelFamily family) {
    choice_ = family;
    accept();
}

void TfrmViewProduct::ShowMoreExamples() {
    // Hiding the link's row means the reveal can happen only once.
    moreExamples_->hide();
    for (std::size_t i = KAVPicturesShownAtFirst; i < kavPictures_.size(); ++i) {
        kavPictures_[i]->show();
    }
    // Bring the first new picture into view once the area has laid itself out again.
    QPointer<TfrmViewProduct> self(this);
    // A zero-delay timer waits until the area has laid out the new tiles; the QPointer check skips
    // the scroll if the window has been deleted first.
    QTimer::singleShot(0, this, [self] {
        if (self != nullptr && self->kavPictures_.size() > KAVPicturesShownAtFirst) {
            self->pictureArea_->ensureWidgetVisible(self->kavPictures_[KAVPicturesShownAtFirst], 0, 20);
        }
    });
}

TPanelFamily TfrmViewProduct::Choose(const TLocalisation& localisation, QWidget* parent) {
    // The pointer turns null if the window deletes itself, which the test path relies on.
    QPointer<TfrmViewProduct> chooser = new TfrmViewProduct(localisation, parent);
    if (NextAnswer) {
        // The answer is taken out before it is called, so it is used only once.
        const auto answer = std::exchange(NextAnswer, {});
        const TPanelFamily choice = answer(*chooser);
        // The answer may already have closed and deleted the window; otherwise close() deletes it
        // here through the delete-on-close attribute.
        if (chooser != nullptr) {
            chooser->close();
        }
        return choice;
    }
    // The window deletes itself when it closes, so its choice is taken as it finishes.
    TPanelFamily choice = pfNone;
    // The handler runs as the dialog finishes, before deletion, so choice is still valid to write;
    // any result but Accepted, such as closing the window, leaves pfNone.
    connect(chooser, &QDialog::finished, chooser,
            [&choice, chooser](int result) { choice = result == QDialog::Accepted ? chooser->Choice() : pfNone; });
    chooser->exec();
    return choice;
}

// Stores a function that the next Choose call runs instead of showing the window modally.
void TfrmViewProduct::SetNextAnswerForTests(std::function<TPanelFamily(TfrmViewProduct&)> answer) {
    NextAnswer = std::move(answer);
}

} // namespace nomenta
