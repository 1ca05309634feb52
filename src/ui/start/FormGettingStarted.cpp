/*
 * The Getting Started window has a list of five page rows on the left (Recommended, Recent, New,
 * Open, Help) that drives a stacked widget on the right. The Open row has no page and runs a file
 * dialog instead. Every successful path ends in FinishWithFile or FinishWithNewDocument. These
 * hand the card drive, product code, document and start option to the main window and accept. On
 * Recommended, TDriveListView lists removable drives, and its Rebuilt and FocusedRowChanged
 * signals keep the Import button and focusedDriveRoot_ in step. startOption_ chooses the first
 * page in showEvent, is rewritten by ShowPage and is stored when the window finishes.
 */
#include "ui/start/FormGettingStarted.h"

#include "card/CardImport.h"
#include "card/CardLayout.h"
#include "card/CardStatus.h"
#include "document/MTDataFile.h"
#include "localisation/Folders.h"
#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "platform/Drives.h"
#include "ui/start/StartList.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/CardPictures.h"
#include "ui/widgets/DriveListView.h"
#include "ui/widgets/KeyboardAccess.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/MainWindowOperations.h"
#include "ui/widgets/ModalWindows.h"
#include "ui/widgets/OrvanexMessageForm.h"
#include "ui/widgets/PaletteColours.h"
#include "ui/widgets/QtText.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QVBoxLayout>

#include <utility>

namespace nomenta {

namespace {

// Smallest client size; the constructor grows it to the layout's minimum size where that is
// larger.
constexpr int kClientWidth = 1092;
constexpr int kClientHeight = 585;
constexpr int kLeftWidth = 250;
constexpr int kPictureHeight = 121;
constexpr int kTitleAreaHeight = 105;
const QColor kNavy(0, 0, 128);
const QColor kSidePanel(238, 243, 250);
const QColor kRule(200, 211, 226);
const QColor kDimText(96, 96, 96);

// Function-local static shared by every window. A path stored here replaces the next file dialog
// in BrowseForFile and is consumed once.
std::optional<QString>& NextOpenFileName() {
    static std::optional<QString> next;
    return next;
}

// A dividing line in a light blue-grey, or its dark equivalent.
void SetRuleColour(QFrame& line) {
    QPalette colours = line.palette();
    colours.setColor(QPalette::WindowText, ForPalette(kRule, colours));
    line.setPalette(colours);
}

// Keeps the widget's current font family and sets only size and weight. The constructor and
// MakePage call this after LocaliseForm, so title sizes are set on top of the interface font.
void SetPointSize(QWidget* widget, int size, bool bold) {
    QFont font = widget->font();
    font.setPointSize(size);
    font.setBold(bold);
    widget->setFont(font);
}

} // namespace

TfrmGettingStarted::TfrmGettingStarted(TMainWindowOperations& mainWindow, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      mainWindow_(mainWindow), localisation_(mainWindow.Document().Localisation()) {
    setObjectName(QStringLiteral("frmGettingStarted"));
    QFont base(QStringLiteral("Arial"));
    base.setPixelSize(16);
    setFont(base);
    // Folder the file dialog opens in when no browse folder has been set.
    dataFolder_ = QString::fromStdString(DataFolder());

    // Left: the picture over the page list.
    auto* side = new QFrame(this);
    side->setObjectName(QStringLiteral("pnlPages"));
    side->setFixedWidth(kLeftWidth);
    side->setAutoFillBackground(true);
    QPalette sideColours = side->palette();
    const QColor sidePanel = ForPalette(kSidePanel, sideColours);
    sideColours.setColor(QPalette::Window, sidePanel);
    sideColours.setColor(QPalette::Base, sidePanel);
    side->setPalette(sideColours);
    auto* picture = new QLabel(side);
    picture->setObjectName(QStringLiteral("imgTitle"));
    picture->setFixedSize(kLeftWidth, kPictureHeight);
    // The pixmap is built for the screen's device pixel ratio, so it stays sharp on scaled
    // displays.
    picture->setPixmap(TouchscreenPicture(QSize(kLeftWidth, kPictureHeight), devicePixelRatioF()));
    MarkDecorative(picture);
    vstPages = new TStartList(TStartList::Pages, side);
    vstPages->setObjectName(QStringLiteral("vstPages"));
    vstPages->setAccessibleName(Text(TLConstant::Pages, u"Pages"));
    vstPages->setPalette(sideColours);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(12);
    sideLayout->addWidget(picture);
    sideLayout->addWidget(vstPages, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    SetRuleColour(*divider);

    // Right: the title area over the pages.
    auto* right = new QWidget(this);
    // rightLayout must exist before CreateTitleArea, which adds the title area to the parent's
    // layout.
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(22, 12, 20, 16);
    rightLayout->setSpacing(0);
    CreateTitleArea(right);
    pgcPages = new QStackedWidget(right);
    pgcPages->setObjectName(QStringLiteral("pgcPages"));
    // The stack index of each page must equal its row in vstPages: Recommended 0, Recent 1, New 2,
    // Open 3, Help 4. ShowPage uses one number for both.
    pgcPages->addWidget(CreateRecommendedPage());
    pgcPages->addWidget(CreateRecentPage());
    // New and Help are made when first shown (ShowPage): most visits never open them.
    pgcPages->addWidget(new QWidget(pgcPages));
    pgcPages->addWidget(new QWidget(pgcPages)); // Open has no page of its own
    pgcPages->addWidget(new QWidget(pgcPages));
    rightLayout->addWidget(pgcPages, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(side);
    layout->addWidget(divider);
    layout->addWidget(right, 1);

    // Page list rows.
    const std::pair<int, std::u16string_view> pages[] = {{TLConstant::Recommended, u"Recommended"},
                                                         {TLConstant::Recent, u"Recent"},
                                                         {TLConstant::ActionNew, u"New"},
                                                         {TLConstant::ActionOpen, u"Open"},
                                                         {TLConstant::MenuHelp, u"Help"}};
    // ValueRole holds the row number, which is the page's TPage value. NoMarkerRole is true only
    // for the Open row, the one that opens no page.
    for (const auto& [id, english] : pages) {
        auto* item = new QListWidgetItem(Text(id, english), vstPages);
        item->setData(TStartList::ValueRole, vstPages->count() - 1);
        item->setData(TStartList::NoMarkerRole, vstPages->count() - 1 == pgOpen);
    }

    // Fonts: the interface font throughout, then the sizes of titles.
    LocaliseForm(this, InterfaceFontOf(localisation_), 12);
    // Only the Recommended and Recent titles exist yet. MakePage sizes the titles of pages made
    // later.
    for (QLabel* title : findChildren<QLabel*>(QStringLiteral("lblPageTitle")))
        SetPointSize(title, 14, true);
    SetPointSize(findChild<QLabel*>(QStringLiteral("lblTitle")), 17, true);
    // vstDevices already exists because CreateRecommendedPage ran above. Its grid text size comes
    // from the main window.
    vstDevices->ApplyGridAppearance(vstDevices->font(), mainWindow_.GridFontSize());
    setWindowTitle(Text(TLConstant::GettingStarted, u"Getting Started"));

    // Connected before watching starts and before the first rebuild, so even the first rebuild
    // updates the group title, the no-drive label and the Import button.
    connect(vstDevices, &TDriveListView::Rebuilt, this, &TfrmGettingStarted::DeviceListRebuilt);
    connect(vstDevices, &TDriveListView::FocusedRowChanged, this, &TfrmGettingStarted::DeviceRowFocused);
    connect(vstDevices, &TDriveListView::RowActivated, this, &TfrmGettingStarted::DeviceRowActivated);
    vstDevices->StartWatching();
    RefreshDeviceList();

    connect(vstPages, &QListWidget::currentRowChanged, this, &TfrmGettingStarted::PageRowFocused);
    connect(vstPages, &QListWidget::clicked, this, [this](const QModelIndex& index) { PageRowClicked(index.row()); });
    connect(vstPages, &TStartList::EnterPressed, this, &TfrmGettingStarted::PageRowEnter);
    // The Recommended page is shown at construction; showEvent may switch to Recent on the first
    // show.
    vstPages->FocusRow(pgRecommended);
    ShowPage(pgRecommended);

    // A single click, a double click or Enter (which passes its row) all open the chosen recent
    // file.
    connect(vstRecentFiles, &QListWidget::clicked, this,
            [this](const QModelIndex& index) { RecentFileChosen(index.row()); });
    connect(vstRecentFiles, &QListWidget::doubleClicked, this,
            [this](const QModelIndex& index) { RecentFileChosen(index.row()); });
    connect(vstRecentFiles, &TStartList::EnterPressed, this, &TfrmGettingStarted::RecentFileChosen);
    // The Browse list holds one row, so any click or Enter on it opens the file dialog.
    connect(vstBrowse, &QListWidget::clicked, this, &TfrmGettingStarted::BrowseForFile);
    connect(vstBrowse, &TStartList::EnterPressed, this, &TfrmGettingStarted::BrowseForFile);
    // One list focused at a time: the other gives up its row when the mouse or the
    // focus comes to this one.
    connect(vstRecentFiles, &TStartList::MouseEntered, vstBrowse, &TStartList::ClearFocusedRow);
    connect(vstBrowse, &TStartList::MouseEntered, vstRecentFiles, &TStartList::ClearFocusedRow);
    connect(vstRecentFiles, &TStartList::FocusEntered, this, [this] {
        vstBrowse->ClearFocusedRow();
        if (vstRecentFiles->currentRow() < 0)
            vstRecentFiles->FocusRow(0);
    });
    connect(vstBrowse, &TStartList::FocusEntered, this, [this] {
        vstRecentFiles->ClearFocusedRow();
        if (vstBrowse->currentRow() < 0)
            vstBrowse->FocusRow(0);
    });
    auto* browse = new QListWidgetItem(Text(TLConstant::ActionOpen, u"Open"), vstBrowse);
    browse->setData(TStartList::SubtitleRole, Text(TLConstant::BrowseEllipsis, u"Browse..."));
    // An empty list first, so the list and its "no recent files" label start consistent. Execute
    // passes the real list later.
    SetRecentFiles({});

    // expandedTo takes the larger value in each dimension. For example, a layout minimum of
    // 1000x620 gives 1092x620.
    setFixedSize(QSize(kClientWidth, kClientHeight).expandedTo(layout->totalMinimumSize()));
    // Centred on the owner's screen, or on the primary screen when there is no parent.
    if (const QScreen* screen = (parent ? parent->screen() : QGuiApplication::primaryScreen()))
        move(screen->availableGeometry().center() - rect().center());
}

TfrmGettingStarted::~TfrmGettingStarted() = default;

// The window lives on the stack for the length of RunModal. The setters run after construction,
// before the first show, where showEvent reads the start option.
void TfrmGettingStarted::Execute(QWidget* owner, TMainWindowOperations& mainWindow, int startOption,
                                 TPanelTypeChooser panelTypeChooser) {
    TfrmGettingStarted window(mainWindow, owner);
    window.SetRecentFiles(mainWindow.RecentFiles());
    window.SetBrowseFolder(mainWindow.LastFolder());
    window.SetStartOption(startOption);
    window.SetPanelTypeChooser(std::move(panelTypeChooser));
    RunModal(window);
}

void TfrmGettingStarted::SetNextOpenFileNameForTests(std::optional<QString> path) {
    NextOpenFileName() = std::move(path);
}

// Localised text for id, with the English text as fallback.
QString TfrmGettingStarted::Text(int id, std::u16string_view english) const {
    return Q(localisation_.GetLangTextW(id, english));
}

QLabel* TfrmGettingStarted::PageTitle(const QString& text, QWidget* parent) const {
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("lblPageTitle"));
    title->setWordWrap(true);
    return title;
}

QLabel* TfrmGettingStarted::Paragraph(const QString& text, QWidget* parent) const {
    auto* paragraph = new QLabel(text, parent);
    paragraph->setWordWrap(true);
    return paragraph;
}

// New and Help are built on first display. New counts as made once cmbPanel exists, Help once
// helpMade_ is set, and every other page already exists. Inserting at the page's index moves the
// placeholder one place up; removing it restores the five indexes. For example, New is inserted at
// 2, its placeholder moves to 3 and is then removed. removeWidget does not delete the widget,
// hence the delete.
void TfrmGettingStarted::MakePage(TPage page) {
    const bool made = page == pgNew ? cmbPanel != nullptr : page == pgHelp ? helpMade_ : true;
    if (made)
        return;
    QWidget* created = page == pgNew ? CreateNewPage() : CreateHelpPage();
    helpMade_ = helpMade_ || page == pgHelp;
    // In the place kept for it, with the fonts the window gave its other pages.
    QWidget* placeholder = pgcPages->widget(page);
    pgcPages->insertWidget(page, created);
    pgcPages->removeWidget(placeholder);
    delete placeholder;
    // Pages made now missed the constructor's LocaliseForm pass, so they get their own, then their
    // title sizes.
    LocaliseForm(created, InterfaceFontOf(localisation_), 12);
    for (QLabel* title : created->findChildren<QLabel*>(QStringLiteral("lblPageTitle")))
        SetPointSize(title, 14, true);
}

// The parent must already have a layout; the area is appended to it above the pages.
void TfrmGettingStarted::CreateTitleArea(QWidget* parent) {
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("pnlTitle"));
    area->setFixedHeight(kTitleAreaHeight);
    auto* title = new QLabel(QStringLiteral("Touchscreen Nomenta"), area);
    title->setObjectName(QStringLiteral("lblTitle"));
    SetTextColour(*title, kNavy);
    auto* description = Paragraph(
        Text(TLConstant::ToolDescription,
             u"This tool enables you to replace the default labels of your touchscreen (e.g. QZ30) with easily "
             u"recognizable names. For example, replace \"User 1\" with \"John Doe\", or replace \"Zone 1\" with "
             u"\"Front Door\"."),
        area);
    description->setObjectName(QStringLiteral("lblDescription"));
    SetTextColour(*description, QColor(70, 70, 70));
    auto* line = new QFrame(area);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    SetRuleColour(*line);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(title);
    layout->addWidget(description);
    layout->addStretch(1);
    layout->addWidget(line);
    parent->layout()->addWidget(area);
}

// Sets grpDevices, vstDevices, lblNoDevices and btnImport, which the constructor's connections and
// the drive handlers use afterwards.
QWidget* TfrmGettingStarted::CreateRecommendedPage() {
    auto* page = new QWidget(pgcPages);
    page->setObjectName(QStringLiteral("pgRecommended"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(PageTitle(Text(TLConstant::ImportFromCard, u"Import from micro SD card (recommended)"), page));
    layout->addWidget(Paragraph(Text(TLConstant::RecommendedExplanation,
                                     u"This method ensures you have the correct files and presets the required "
                                     u"options."),
                                page));
    layout->addSpacing(4);
    const std::pair<int, std::u16string_view> steps[] = {
        {TLConstant::RecommendedStep1, u"Obtain the micro SD card from your touchscreen unit."},
        {TLConstant::RecommendedStep2, u"Insert the micro SD card into the appropriate drive on your PC."},
        {TLConstant::RecommendedStep3, u"Select the drive and click Import."}};
    int number = 1;
    for (const auto& [id, english] : steps) {
        // Numbers the steps in order, e.g. "2)  " followed by the second step's text.
        auto* step = Paragraph(QStringLiteral("%1)  ").arg(number++) + Text(id, english), page);
        step->setContentsMargins(12, 0, 0, 0);
        layout->addWidget(step);
    }
    layout->addSpacing(6);
    layout->addWidget(Paragraph(WithColon(Text(TLConstant::SelectDrive, u"Select drive")), page));

    grpDevices = new QGroupBox(page);
    grpDevices->setObjectName(QStringLiteral("grpDevices"));
    vstDevices = new TDriveListView(localisation_, grpDevices);
    vstDevices->setObjectName(QStringLiteral("vstDevices"));
    vstDevices->SetIncompatibleInRed(true);
    vstDevices->header()->hide();
    // The headers are not shown, but a screen reader tells each cell with its column.
    vstDevices->Model().SetHeaderTexts(Text(TLConstant::ColumnName, u"Name"), Text(TLConstant::ColumnType, u"Type"),
                                       Text(TLConstant::ColumnCompatibility, u"Compatibility"));
    vstDevices->setAccessibleName(Text(TLConstant::RemovableDevices, u"Devices with Removable Storage"));
    // Widths for the name, type and compatibility columns, 783 pixels in total.
    vstDevices->SetColumnWidths(260, 160, 363);
    lblNoDevices = new QLabel(
        Text(TLConstant::InsertCard, u"Please insert the micro SD card located in your touchscreen unit."), grpDevices);
    lblNoDevices->setObjectName(QStringLiteral("lblNoDevices"));
    lblNoDevices->setWordWrap(true);
    lblNoDevices->setAlignment(Qt::AlignCenter);
    SetTextColour(*lblNoDevices, kDimText);
    auto* box = new QVBoxLayout(grpDevices);
    box->setContentsMargins(6, 6, 6, 6);
    box->addWidget(vstDevices, 1);
    // The list and the "insert the card" label share the box; DeviceListRebuilt shows exactly one
    // of them.
    box->addWidget(lblNoDevices, 1);
    layout->addWidget(grpDevices, 1);

    btnImport = new QPushButton(WithMnemonic(Text(TLConstant::ActionImport, u"Import"), QLatin1Char('I')), page);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setIcon(DriveIcon(platform::TDriveKind::SdCard));
    btnImport->setIconSize(QSize(20, 20));
    btnImport->setMinimumWidth(120);
    // Stays disabled until a focused drive has the status csOk (DeviceRowFocused).
    btnImport->setEnabled(false);
    connect(btnImport, &QPushButton::clicked, this, &TfrmGettingStarted::Import);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnImport);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmGettingStarted::CreateRecentPage() {
    auto* page = new QWidget(pgcPages);
    page->setObjectName(QStringLiteral("pgRecent"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(PageTitle(Text(TLConstant::RecentFiles, u"Recent Files"), page));
    layout->addWidget(Paragraph(
        Text(TLConstant::RecentExplanation, u"Open a recently used file or browse to select another file."), page));
    layout->addSpacing(6);

    auto* box = new QGroupBox(page);
    box->setObjectName(QStringLiteral("grpRecent"));
    auto* recentHeading = new QLabel(Text(TLConstant::RecentFiles, u"Recent Files") + QStringLiteral(" "), box);
    recentHeading->setObjectName(QStringLiteral("lblRecentHeading"));
    auto* browseHeading = new QLabel(Text(TLConstant::Browse, u"Browse") + QStringLiteral(" "), box);
    browseHeading->setObjectName(QStringLiteral("lblBrowseHeading"));
    vstRecentFiles = new TStartList(TStartList::Files, box);
    vstRecentFiles->setObjectName(QStringLiteral("vstRecentFiles"));
    vstRecentFiles->setAccessibleName(Text(TLConstant::RecentFiles, u"Recent Files"));
    vstRecentFiles->setFixedWidth(490);
    lblNoRecentFiles = new QLabel(Text(TLConstant::NoRecentFiles, u"No Recent files are available"), box);
    lblNoRecentFiles->setObjectName(QStringLiteral("lblNoRecentFiles"));
    lblNoRecentFiles->setAlignment(Qt::AlignCenter);
    lblNoRecentFiles->setFixedWidth(490);
    SetTextColour(*lblNoRecentFiles, kDimText);
    vstBrowse = new TStartList(TStartList::Browse, box);
    vstBrowse->setObjectName(QStringLiteral("vstBrowse"));
    vstBrowse->setAccessibleName(Text(TLConstant::Browse, u"Browse"));
    vstBrowse->setFixedWidth(270);
    for (QLabel* heading : {recentHeading, browseHeading}) {
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
    }
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    grid->addWidget(recentHeading, 0, 0);
    grid->addWidget(browseHeading, 0, 1);
    grid->addWidget(vstRecentFiles, 1, 0);
    // The recent list and its empty label occupy the same cell; SetRecentFiles shows only one of
    // them.
    grid->addWidget(lblNoRecentFiles, 1, 0);
    grid->addWidget(vstBrowse, 1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    layout->addWidget(box, 1);
    return page;
}

// Built on first display of the New page. Sets cmbLanguage, cmbPanel, lblWhatsThis and btnNew, and
// a non-null cmbPanel marks the page as made.
QWidget* TfrmGettingStarted::CreateNewPage() {
    auto* page = new QWidget(pgcPages);
    page->setObjectName(QStringLiteral("pgNew"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(PageTitle(Text(TLConstant::NewFile, u"New File"), page));
    layout->addWidget(Paragraph(
        Text(TLConstant::NewFileExplanation, u"Create a new file. You must set the required options first."), page));
    layout->addSpacing(6);

    auto* box = new QGroupBox(Text(TLConstant::Setup, u"Setup"), page);
    box->setObjectName(QStringLiteral("grpSetup"));
    cmbLanguage = new QComboBox(box);
    cmbLanguage->setObjectName(QStringLiteral("cmbLanguage"));
    cmbLanguage->addItem(Text(TLConstant::LanguageChinese, u"Chinese"));
    cmbLanguage->setEnabled(false);
    cmbLanguage->setMinimumWidth(220);
    cmbPanel = new QComboBox(box);
    cmbPanel->setObjectName(QStringLiteral("cmbPanel"));
    cmbPanel->setMinimumWidth(220);
    auto* link = new TLinkLabel(Text(TLConstant::WhatsThis, u"What's this?"), box);
    link->setObjectName(QStringLiteral("lblWhatsThis"));
    connect(link, &TLinkLabel::Clicked, this, &TfrmGettingStarted::WhatsThisClicked);
    lblWhatsThis = link;
    // Hidden when no chooser was given. SetPanelTypeChooser may run before or after this page
    // exists, so both places set the visibility.
    lblWhatsThis->setVisible(static_cast<bool>(panelTypeChooser_));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(14, 14, 14, 14);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    // The boxes are named by their labels, whose letters with Alt reach them.
    const QStringList captions = WithMnemonics(
        {Text(TLConstant::LanguageCaption, u"Language:"), WithColon(Text(TLConstant::PanelTypeCaption, u"Panel Type"))},
        QStringLiteral("LP"));
    auto* languageLabel = new QLabel(captions.at(0), box);
    languageLabel->setObjectName(QStringLiteral("lblLanguage"));
    languageLabel->setBuddy(cmbLanguage);
    auto* panelLabel = new QLabel(captions.at(1), box);
    panelLabel->setObjectName(QStringLiteral("lblPanelType"));
    panelLabel->setBuddy(cmbPanel);
    grid->addWidget(languageLabel, 0, 0);
    grid->addWidget(cmbLanguage, 0, 1);
    grid->addWidget(panelLabel, 1, 0);
    grid->addWidget(cmbPanel, 1, 1);
    grid->addWidget(lblWhatsThis, 1, 2);
    grid->setColumnStretch(3, 1);
    layout->addWidget(box);
    layout->addStretch(1);

    btnNew = new QPushButton(WithMnemonic(Text(TLConstant::ActionNew, u"New"), QLatin1Char('N')), page);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setMinimumWidth(120);
    btnNew->setEnabled(false);
    connect(btnNew, &QPushButton::clicked, this, &TfrmGettingStarted::NewClicked);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnNew);
    layout->addLayout(buttons);

    // The entries are added after btnNew exists, and the signal is connected last, so
    // PanelTypeChosen never runs during construction and New stays disabled.
    cmbPanel->addItem(Text(TLConstant::SelectPrompt, u"Select") + QStringLiteral("..."));
    cmbPanel->addItem(QStringLiteral("KAV"));
    cmbPanel->addItem(QStringLiteral("DL/NX"));
    cmbPanel->setCurrentIndex(0);
    connect(cmbPanel, &QComboBox::currentIndexChanged, this, &TfrmGettingStarted::PanelTypeChosen);
    return page;
}

QWidget* TfrmGettingStarted::CreateHelpPage() {
    // Help can be taller than the stack, so it scrolls vertically; with the horizontal bar off,
    // the text wraps to the width instead.
    auto* scroll = new QScrollArea(pgcPages);
    scroll->setObjectName(QStringLiteral("pgHelp"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget(scroll);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 12, 8, 0);
    layout->setSpacing(4);
    layout->addWidget(PageTitle(Text(TLConstant::MenuHelp, u"Help"), page));
    const std::pair<int, std::u16string_view> captions[] = {{TLConstant::Step1, u"Step 1"},
                                                            {TLConstant::Step2, u"Step 2"},
                                                            {TLConstant::Step3, u"Step 3"},
                                                            {TLConstant::Step4, u"Step 4"},
                                                            {TLConstant::Step5, u"Step 5"}};
    const std::pair<int, std::u16string_view> texts[] = {
        {TLConstant::HelpStep1, u"Obtain the micro SD card from your touchscreen unit. Insert the micro SD card into "
                                u"the appropriate drive on your PC."},
        {TLConstant::HelpStep2,
         u"From the Getting Started window, click Recommended and then select the drive and click Import."},
        {TLConstant::HelpStep3, u"In the various tabs type the desired labels in the New Label columns."},
        {TLConstant::HelpStep4,
         u"Click the Transfer button. This will copy several files to the appropriate folder on your SD card."},
        {TLConstant::HelpStep5, u"Insert the SD card into your unit and follow the on-screen instructions."}};
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(2);
    // Step k uses grid rows 2k for the caption and 2k+1 for the text, with the picture spanning
    // both. For example, index 2 (Step 3) uses rows 4 and 5.
    for (int step = 0; step < 5; ++step) {
        auto* picture = new QLabel(page);
        picture->setPixmap(HelpStepPicture(step + 1, 40, devicePixelRatioF()));
        // The step's caption and text say what its picture shows.
        MarkDecorative(picture);
        picture->setFixedSize(44, 44);
        picture->setAlignment(Qt::AlignCenter);
        auto* caption = new QLabel(Text(captions[step].first, captions[step].second), page);
        caption->setObjectName(QStringLiteral("lblHelpStep"));
        SetTextColour(*caption, kNavy);
        auto* text = Paragraph(Text(texts[step].first, texts[step].second), page);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(picture, step * 2, 0, 2, 1, Qt::AlignTop);
        grid->addWidget(caption, step * 2, 1);
        grid->addWidget(text, step * 2 + 1, 1);
        grid->setRowMinimumHeight(step * 2 + 1, 30);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// recentFiles_ keeps the paths in row order for showEvent and for removal. Each row shows the file
// name, its native folder as subtitle, and the full path in ValueRole. An empty list shows the
// label instead.
void TfrmGettingStarted::SetRecentFiles(const QStringList& files) {
    recentFiles_ = files;
    vstRecentFiles->clear();
    for (const QString& path : files) {
        const QFileInfo info(path);
        auto* item = new QListWidgetItem(info.fileName(), vstRecentFiles);
        item->setData(TStartList::ValueRole, path);
        item->setData(TStartList::SubtitleRole, QDir::toNativeSeparators(info.path()));
        item->setToolTip(QDir::toNativeSeparators(path));
    }
    const bool any = !files.isEmpty();
    vstRecentFiles->setVisible(any);
    lblNoRecentFiles->setVisible(!any);
    if (any)
        vstRecentFiles->FocusRow(0);
}

// lblWhatsThis is null until the New page is made; CreateNewPage then reads panelTypeChooser_
// itself.
void TfrmGettingStarted::SetPanelTypeChooser(TPanelTypeChooser chooser) {
    panelTypeChooser_ = std::move(chooser);
    if (lblWhatsThis)
        lblWhatsThis->setVisible(static_cast<bool>(panelTypeChooser_));
}

// Runs its page choice only on the first show. Recent is chosen when startOption_ is 1, 2 or 4 and
// at least one recent file exists; otherwise Recommended. For example, option 2 with an empty list
// opens Recommended.
void TfrmGettingStarted::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    vstPages->setFocus();
    const bool recent = (startOption_ == 1 || startOption_ == 2 || startOption_ == 4) && !recentFiles_.isEmpty();
    const TPage page = recent ? pgRecent : pgRecommended;
    vstPages->FocusRow(page);
    ShowPage(page);
}

// Open is ignored because it has no page. startOption_ becomes 0 for Recommended and 1 for Recent
// or New, is left as it is for Help, and is updated even when the page is already shown. MakePage
// runs before the stack switches, so New and Help exist when they become current.
void TfrmGettingStarted::ShowPage(TPage page) {
    if (page == pgOpen)
        return;
    if (page == pgRecommended)
        startOption_ = 0;
    else if (page == pgRecent || page == pgNew)
        startOption_ = 1;
    if (page == currentPage_ && pgcPages->currentIndex() == page)
        return;
    MakePage(page);
    currentPage_ = page;
    pgcPages->setCurrentIndex(page);
    vstPages->SetCurrentPageRow(page);
    // The device list's ticking is paused whenever Recommended is not showing.
    vstDevices->SetTicksPaused(page != pgRecommended);
    if (page == pgRecent) {
        vstBrowse->ClearFocusedRow();
        vstRecentFiles->FocusRow(0);
    }
}

// Moving the current row shows that page. Landing on Open does nothing until it is clicked or
// Enter is pressed.
void TfrmGettingStarted::PageRowFocused(int row) {
    if (row >= 0 && row != pgOpen)
        ShowPage(static_cast<TPage>(row));
}

// Focus goes back to the shown page's row first, so the list never stays on Open, then the file
// dialog runs.
void TfrmGettingStarted::PageRowClicked(int row) {
    if (row != pgOpen)
        return;
    vstPages->FocusRow(currentPage_);
    BrowseForFile();
}

// Browses first. A chosen file accepts the window, so the row is refocused only if the window is
// still visible.
void TfrmGettingStarted::PageRowEnter(int row) {
    if (row != pgOpen)
        return;
    BrowseForFile();
    if (isVisible())
        vstPages->FocusRow(currentPage_);
}

// A stored test path is used once instead of the dialog. An empty path, as from a cancelled
// dialog, does nothing.
void TfrmGettingStarted::BrowseForFile() {
    QString path;
    if (std::optional<QString>& next = NextOpenFileName(); next) {
        path = *std::exchange(next, std::nullopt);
    } else {
        const QString folder = browseFolder_.isEmpty() ? dataFolder_ : browseFolder_;
        path =
            QFileDialog::getOpenFileName(this, Text(TLConstant::OpenDialogTitle, u"Open Nomenta File"), folder,
                                         Text(TLConstant::NomentaFiles, u"Nomenta files") + QStringLiteral(" (*.mtl)"));
    }
    if (!path.isEmpty())
        FinishWithFile(path, false);
}

void TfrmGettingStarted::RefreshDeviceList() {
    vstDevices->Rebuild();
}

// The title carries the row count, e.g. "... (2) ". With no rows, the remembered drive is
// forgotten and Import is disabled. Otherwise the previously focused drive is found again by its
// root, or the first compatible row is focused.
void TfrmGettingStarted::DeviceListRebuilt() {
    const int count = vstDevices->RowCount();
    grpDevices->setTitle(Text(TLConstant::RemovableDevices, u"Devices with Removable Storage") +
                         QStringLiteral(" (%1) ").arg(count));
    if (count == 0) {
        vstDevices->setVisible(false);
        lblNoDevices->setVisible(true);
        focusedDriveRoot_.clear();
        btnImport->setEnabled(false);
        return;
    }
    vstDevices->setVisible(true);
    lblNoDevices->setVisible(false);
    int row = vstDevices->RowOfRoot(focusedDriveRoot_);
    if (row < 0)
        row = vstDevices->FirstCompatibleRow();
    vstDevices->FocusRow(row);
}

// Import is enabled only for csOk. The root is remembered for any drive, even an incompatible one,
// so a rebuild returns to the same row.
void TfrmGettingStarted::DeviceRowFocused(int row) {
    const TRemovableDrive* drive = vstDevices->DriveAt(row);
    btnImport->setEnabled(drive && drive->Status == csOk);
    if (drive)
        focusedDriveRoot_ = QString::fromStdString(drive->RootPath);
}

// Moves the focus onto the activated row first, because Import acts on the focused drive.
void TfrmGettingStarted::DeviceRowActivated(int row) {
    const TRemovableDrive* drive = vstDevices->DriveAt(row);
    if (!drive || drive->Status != csOk)
        return;
    if (vstDevices->FocusedRow() != row)
        vstDevices->FocusRow(row);
    Import();
}

// Records family, product, language and drive before looking on the card. An unfinished search
// rebuilds the list and stops. An existing document opens with the import message. Otherwise a new
// document is created, named by the card's suggested name or by NewCardDocumentName.
void TfrmGettingStarted::Import() {
    const TRemovableDrive* drive = vstDevices->FocusedDrive();
    if (!drive || drive->Status != csOk)
        return;
    chosenFamily_ = static_cast<TPanelFamily>(drive->Family);
    productCode_ = drive->Product;
    // The touchscreen may keep flags above the language's byte; the document takes the byte.
    languageCode_ = static_cast<std::uint8_t>(drive->Language & 0xFF);
    driveText_ = QString::fromStdString(drive->RootPath);
    // The card info keeps the full language value, flags included, unlike languageCode_.
    const TCardInfo card{drive->Language, drive->Family, drive->Product};
    const TCardImport found = FindCardDocument(drive->RootPath, card);
    if (found.Unfinished) {
        // The card changed since it was judged: its row shows why once judged again.
        RefreshDeviceList();
        return;
    }
    const QString path = QString::fromStdString(found.Path);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        FinishWithFile(path, true);
        return;
    }
    const std::string name = found.NewDocumentName.empty() ? NewCardDocumentName(productCode_) : found.NewDocumentName;
    FinishWithNewDocument(QString::fromStdString(name), true);
}

// Records the folder, path and drive, then stops without accepting if the path is not a file.
// productCode_ is set only by Import in this file, so other paths pass whatever it already holds.
// The drive and product code reach the main window before the document opens.
void TfrmGettingStarted::FinishWithFile(const QString& path, bool withMessage) {
    const QFileInfo info(path);
    fileFolder_ = info.absolutePath();
    filePath_ = path;
    driveText_ = DriveOfPath(path);
    if (!info.isFile())
        return;
    mainWindow_.SetCardDrive(driveText_);
    mainWindow_.SetProductCode(productCode_);
    const bool opened = mainWindow_.OpenDocument(path);
    mainWindow_.StoreStartOption(startOption_);
    // A file that could not be read has been reported already; telling the user that
    // the card's files are right after that would be untrue.
    if (withMessage && opened)
        ShowImportMessage();
    // Accepts even when opening failed; the start option has been stored either way.
    accept();
}

// chosenFamily_ comes from Import or the New page; languageCode_ is set only by Import in this
// file.
void TfrmGettingStarted::FinishWithNewDocument(const QString& displayName, bool withMessage) {
    mainWindow_.SetCardDrive(driveText_);
    mainWindow_.SetProductCode(productCode_);
    mainWindow_.NewDocument(chosenFamily_, languageCode_, displayName);
    mainWindow_.StoreStartOption(startOption_);
    if (withMessage)
        ShowImportMessage();
    accept();
}

void TfrmGettingStarted::ShowImportMessage() {
    ShowMessageBox(this,
                   Text(TLConstant::ImportCompleteDetails,
                        u"Your micro SD card contains the correct files and the required options have been set.") +
                       QStringLiteral("\n\n") + Text(TLConstant::YouCanChangeLabels, u"You can change your labels."),
                   Text(TLConstant::ImportComplete, u"Import Complete"), mkInformation, {mbkOK},
                   {Text(TLConstant::Ok, u"Ok")}, InterfaceFontOf(localisation_));
}

// Prefers the listed removable drive whose mount point holds the path. Otherwise it returns the
// root of the path's file system, or an empty string when that cannot be determined.
QString TfrmGettingStarted::DriveOfPath(const QString& path) const {
    std::vector<std::string> roots;
    for (const TRemovableDrive& drive : vstDevices->Drives())
        roots.push_back(drive.RootPath);
    if (const auto holding = platform::HoldingMountPoint(path.toStdString(), roots))
        return QString::fromStdString(roots[*holding]);
    // A file elsewhere: the root of its file system, as a drive letter would be.
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    return storage.isValid() ? storage.rootPath() : QString();
}

// Out-of-range rows are ignored. An existing file finishes the window. A missing file is reported,
// then removed from the main window's list and from this one.
void TfrmGettingStarted::RecentFileChosen(int row) {
    if (row < 0 || row >= vstRecentFiles->count())
        return;
    vstRecentFiles->FocusRow(row);
    const QString path = vstRecentFiles->item(row)->data(TStartList::ValueRole).toString();
    if (QFileInfo(path).isFile()) {
        FinishWithFile(path, false);
        return;
    }
    // Moved, deleted or on a card that is out: say so, as an open from the menu would,
    // and forget the file, so that the list offers only what can be opened.
    ShowMessageBox(this,
                   Text(TLConstant::CannotOpenFile, u"Cannot open Nomenta file.") + QStringLiteral("\n") +
                       QDir::toNativeSeparators(path),
                   Text(TLConstant::ActionOpen, u"Open"), mkInformation, {mbkOK}, {Text(TLConstant::Ok, u"Ok")},
                   InterfaceFontOf(localisation_));
    mainWindow_.RemoveRecentFile(path);
    QStringList remaining = recentFiles_;
    // Removing by row is valid because SetRecentFiles built the rows in recentFiles_ order.
    remaining.removeAt(row);
    SetRecentFiles(remaining);
    if (vstRecentFiles->count() > 0)
        vstRecentFiles->FocusRow(std::min(row, vstRecentFiles->count() - 1));
}

// Index 0, the prompt, keeps the previous family but disables New. Index 1 is KAV and index 2 is
// DL/NX.
void TfrmGettingStarted::PanelTypeChosen(int index) {
    if (index == 1)
        chosenFamily_ = pfKAV;
    else if (index == 2)
        chosenFamily_ = pfDLNX;
    btnNew->setEnabled(index > 0);
}

void TfrmGettingStarted::WhatsThisClicked() {
    if (!panelTypeChooser_)
        return;
    // An empty result means nothing was chosen, and the form stays as it is.
    const std::optional<TPanelFamily> family = panelTypeChooser_(this);
    if (!family)
        return;
    if (*family == pfKAV)
        cmbPanel->setCurrentIndex(1);
    else if (*family == pfDLNX)
        cmbPanel->setCurrentIndex(2);
    // Called directly because setting the index that is already selected emits no signal.
    PanelTypeChosen(cmbPanel->currentIndex());
}

// A new document has no card drive and shows no import message; it is named with the localised
// "Untitled" plus ".mtl".
void TfrmGettingStarted::NewClicked() {
    driveText_.clear();
    FinishWithNewDocument(Text(TLConstant::Untitled, u"Untitled") + QStringLiteral(".mtl"), false);
}

} // namespace nomenta
