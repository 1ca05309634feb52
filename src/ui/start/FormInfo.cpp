/*
 * Builds the read-only Info dialog: a fixed-size window whose only child is a frameless scroll
 * area holding one page of labels. The page shows a title, the tool description, a "Help" heading
 * with a rule beside it, the description once more, and a two-column grid of five numbered steps
 * with an illustration placed after the third. Every visible text except the title comes from
 * LangText with the localisation, a text id and the English written here. EnsureStartPictures runs
 * before StartPicture is asked for the illustration, and LocaliseForm runs once every child
 * exists, after which only the title's point size is raised.
 */
#include "ui/start/FormInfo.h"

#include "localisation/TLConstant.h"
#include "ui/start/StartResources.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/PaletteColours.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>
#include <string_view>

namespace nomenta {

namespace {

// The one colour for the title, the Help heading and every step caption.
const QColor Navy(0, 0, 128);

// Each step pairs a caption id and its English with a body-text id and its English, all handed to
// LangText.
struct TStepText {
    int CaptionId;
    std::u16string_view Caption;
    int TextId;
    std::u16string_view Text;
};

constexpr std::array<TStepText, 5> Steps{{
    {TLConstant::Step1, u"Step 1", TLConstant::HelpStep1,
     u"Obtain the micro SD card from your touchscreen unit. Insert the micro SD card into the appropriate drive on "
     u"your PC."},
    {TLConstant::Step2, u"Step 2", TLConstant::HelpStep2,
     u"From the Getting Started window, click Recommended and then select the drive and click Import."},
    {TLConstant::Step3, u"Step 3", TLConstant::HelpStep3,
     u"In the various tabs type the desired labels in the New Label columns."},
    {TLConstant::Step4, u"Step 4", TLConstant::HelpStep4,
     u"Click the Transfer button. This will copy several files to the appropriate folder on your SD card."},
    {TLConstant::Step5, u"Step 5", TLConstant::HelpStep5,
     u"Insert the SD card into your unit and follow the on-screen instructions."},
}};

// The step after which the picture stands.
constexpr std::size_t PictureAfterStep = 3;

// Plain text keeps translations from being read as markup; top-left alignment keeps a short
// caption level with the first line of a wrapped step text beside it.
QLabel* TextLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

void MakeNavyBold(QLabel& label) {
    SetTextColour(label, Navy);
    QFont bold = label.font();
    bold.setBold(true);
    label.setFont(bold);
}

QString Description(const TLocalisation& localisation) {
    return LangText(localisation, TLConstant::ToolDescription,
                    u"This tool enables you to replace the default labels of your touchscreen (e.g. QZ30) with easily "
                    u"recognizable names. For example, replace \"User 1\" with \"John Doe\", or replace \"Zone 1\" "
                    u"with \"Front Door\".");
}

} // namespace

TfrmInfo::TfrmInfo(const TLocalisation& localisation, QWidget* parent) : QDialog(parent) {
    EnsureStartPictures();
    setObjectName(QStringLiteral("frmInfo"));
    setWindowTitle(QStringLiteral("Touchscreen Nomenta"));
    // No minimise or maximise buttons; together with setFixedSize below the window cannot be
    // resized, so long text relies on the scroller.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A white page, or the paper colour of a dark palette.
    UsePaperColours(*this);

    // Long translations scroll rather than being cut off.
    auto* scroller = new QScrollArea(this);
    // Horizontal scrolling is off, so the word-wrapped labels wrap to the viewport's width and
    // only vertical scrolling remains.
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroller);
    page->setObjectName(QStringLiteral("pnlInfo"));
    UsePaperColours(*page);

    auto* title = TextLabel(QStringLiteral("Touchscreen Nomenta"), QStringLiteral("lblTitle"), page);
    MakeNavyBold(*title);
    auto* description = TextLabel(Description(localisation), QStringLiteral("lblDescription"), page);
    // The two trailing spaces make the gap between the heading and its rule, since the heading row
    // has no spacing.
    auto* help = TextLabel(LangText(localisation, TLConstant::MenuHelp, u"Help") + QStringLiteral("  "),
                           QStringLiteral("lblHelp"), page);
    help->setWordWrap(false);
    MakeNavyBold(*help);
    auto* line = new QFrame(page);
    line->setObjectName(QStringLiteral("bvlHelp"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // The same description as lblDescription, shown again under the Help heading.
    auto* helpDescription = TextLabel(Description(localisation), QStringLiteral("lblHelpDescription"), page);

    auto* steps = new QGridLayout;
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setHorizontalSpacing(16);
    steps->setVerticalSpacing(12);
    // Only the text column stretches; the caption column stays as wide as the widest unwrapped
    // caption.
    steps->setColumnStretch(1, 1);
    // Grid rows are counted separately from steps because the picture takes a row of its own.
    int row = 0;
    for (std::size_t i = 0; i < Steps.size(); ++i) {
        const TStepText& step = Steps[i];
        // Numbers start at 1, so the controls are named lblStep1 to lblStep5 and lblStepText1 to
        // lblStepText5.
        const QString number = QString::number(i + 1);
        auto* caption =
            TextLabel(LangText(localisation, step.CaptionId, step.Caption), QStringLiteral("lblStep") + number, page);
        caption->setWordWrap(false);
        MakeNavyBold(*caption);
        steps->addWidget(caption, row, 0);
        steps->addWidget(
            TextLabel(LangText(localisation, step.TextId, step.Text), QStringLiteral("lblStepText") + number, page),
            row, 1);
        ++row;
        // With PictureAfterStep 3, the picture follows i = 2: steps 1 to 3 take rows 0 to 2, the
        // picture takes row 3 in the text column, and steps 4 and 5 move down to rows 4 and 5.
        if (i + 1 == PictureAfterStep) {
            auto* picture = new QLabel(page);
            picture->setObjectName(QStringLiteral("imgHelp"));
            // An illustration of the steps around it.
            MarkDecorative(picture);
            picture->setPixmap(StartPicture(QStringLiteral("info-transfer.png"), devicePixelRatioF()));
            picture->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            steps->addWidget(picture, row, 1);
            ++row;
        }
    }

    auto* headingRow = new QHBoxLayout;
    headingRow->setSpacing(0);
    headingRow->addWidget(help);
    headingRow->addWidget(line, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(6);
    layout->addWidget(title);
    layout->addWidget(description);
    layout->addSpacing(16);
    layout->addLayout(headingRow);
    layout->addSpacing(4);
    layout->addWidget(helpDescription);
    layout->addSpacing(12);
    layout->addLayout(steps);
    layout->addStretch(1);
    scroller->setWidget(page);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroller);

    // The title is enlarged only after LocaliseForm has applied the interface font and size 12,
    // starting from the font it left on the title.
    LocaliseForm(this, InterfaceFontOf(localisation), 12);
    QFont big = title->font();
    big.setPointSize(18);
    title->setFont(big);
    setFixedSize(817, 664);
}

} // namespace nomenta
