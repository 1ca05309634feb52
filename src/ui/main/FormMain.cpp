#include "ui/main/FormMain.h"

#include "document/FileError.h"
#include "document/MTDataFile.h"
#include "document/QZLabel.h"
#include "localisation/Folders.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "ui/main/LabelChangeCommand.h"
#include "ui/main/LabelCheckPanel.h"
#include "ui/main/LabelCounterPanel.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/LabelProgress.h"
#include "ui/main/MainSearch.h"
#include "ui/main/MainStatusBar.h"
#include "ui/translation/FormLanguageTranslation.h"
#include "ui/widgets/AppIcon.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/FileDialogs.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/OrvanexMessageForm.h"
#include "ui/widgets/QtTranslations.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace nomenta {

namespace {

constexpr const char* kProductName = "Touchscreen Nomenta";

std::string PathText(const QString& path) {
    return path.toStdString();
}

QString PathText(const std::string& path) {
    return QString::fromStdString(path);
}

// Runs the closing steps of an operation however it ends.
template <typename F>
class TFinally {
public:
    explicit TFinally(F f) : f_(std::move(f)) {}
    ~TFinally() { f_(); }
    TFinally(const TFinally&) = delete;
    TFinally& operator=(const TFinally&) = delete;

private:
    F f_;
};

QString ProgramName() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return name.isEmpty() ? QStringLiteral("nomenta") : name;
}

// A tab's page. Its grid is made when the page first shows, so that the start makes only
// the grid that is seen: the others would cost as much again as the rest of the window.
class TTabSheet : public QWidget {
public:
    TTabSheet(std::function<void()> firstShown, QWidget* parent)
        : QWidget(parent), firstShown_(std::move(firstShown)) {}

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (firstShown_)
            std::exchange(firstShown_, nullptr)();
    }

private:
    std::function<void()> firstShown_;
};

// The categories of the family shown on tab 1 to 9 (DL/NX tab 1: areas and the site name).
std::vector<TLabelCategory> CategoriesOfTab(TPanelFamily family, int tab) {
    std::vector<TLabelCategory> categories;
    for (TLabelCategory category : CategoriesOfFamily(family))
        if (CategoryInfo(category).TabPosition == tab)
            categories.push_back(category);
    return categories;
}

} // namespace

QString CaptionVersionText(const QString& fileVersion) {
    QStringList parts = fileVersion.split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.mid(1, 3).join(QLatin1Char('.'));
}

TfrmMain::TfrmMain(TLocalisation& localisation, QWidget* parent) : QMainWindow(parent), localisation_(localisation) {
    setObjectName(QStringLiteral("frmMain"));
    resize(1390, 671);

    settings_ = std::make_unique<TMainSettings>(TMainSettings::DefaultPath(PathText(ProgramName())));
    dataFolder_ = PathText(nomenta::DataFolder());
    translationFile_ = dataFolder_ + QStringLiteral("Languages") + QDir::separator() + QStringLiteral("Chinese.lan");

    undoStack_ = new QUndoStack(this);
    undoStack_->setObjectName(QStringLiteral("undoStack"));
    // Every grid's change of names and statuses is a step of Edit > Undo.
    gridContext_.ChangeLabels = [this](TLabelChangeKind kind, const std::vector<TQZLabel*>& labels,
                                       const std::function<void()>& change) {
        RecordLabelChange(ChangeName(kind), labels, change);
    };
    CreateMainActions(*this, actions_);
    CreateTabs();
    statusBar_ = new TMainStatusBar(this);
    setStatusBar(statusBar_);
    ConnectActions();
    CreateSearch();

    ResetProgress();
    pgCtrlMain->setCurrentIndex(0);

    lastFolder_ = PathText(settings_->LastFolder());
    gridContext_.GridFontSize = std::clamp(settings_->FontSize(), 6, 72);
    ReadWindowPlace();
    recentFiles_ = settings_->RecentFiles(RecentFileUsable);

    LocaliseForm(this, InterfaceFontOf(localisation_), 12);
    UpdateGridContext();

    document_ = std::make_unique<TMTDataFile>(localisation_);
    ConnectDocument();
    BeginRebuild();
    {
        TFinally end([this] { EndRebuild(); });
        document_->FillDefaults();
    }

    UpdateCaption();
    LocaliseMainWindow();
    NoteCommandLine(QCoreApplication::arguments());
}

TfrmMain::~TfrmMain() {
    // The search watches the box, which dies with the toolbars before the search would.
    delete search_;
    search_ = nullptr;
    // The rows and the steps to undo refer to the document's labels: they go first.
    EmptyGrids();
    undoStack_->clear();
    document_.reset();
}

// ---------------------------------------------------------------------------------
// Creation

void TfrmMain::CreateTabs() {
    pgCtrlMain = new QTabWidget(this);
    pgCtrlMain->setObjectName(QStringLiteral("pgCtrlMain"));
    pgCtrlMain->setDocumentMode(true);
    pgCtrlMain->tabBar()->setExpanding(false);
    pgCtrlMain->tabBar()->setMinimumHeight(25);
    for (int tab = 1; tab <= TabCount; ++tab) {
        auto* sheet = new TTabSheet([this, tab] { BuildTab(tab); }, pgCtrlMain);
        sheet->setObjectName(QStringLiteral("tabSheetLabels_%1").arg(tab));
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        sheets_[static_cast<std::size_t>(tab - 1)] = sheet;
        pgCtrlMain->addTab(sheet, QString());
    }
    setCentralWidget(pgCtrlMain);
}

void TfrmMain::BuildTab(int tab) {
    const auto index = static_cast<std::size_t>(tab - 1);
    if (grids_.at(index))
        return;
    QWidget* sheet = sheets_[index];
    auto* grid = new TLabelGrid(gridContext_, sheet);
    grid->setObjectName(QStringLiteral("vstLabel_%1").arg(tab));
    auto* counter = new TLabelCounterPanel(tab, sheet);
    // The counters are kept current for whoever wants them, but the layout does not show them.
    counter->hide();
    auto* layout = static_cast<QVBoxLayout*>(sheet->layout());
    layout->addWidget(counter);
    layout->addWidget(grid, 1);
    grids_[index] = grid;
    counterPanels_[index] = counter;
    connect(grid, &TLabelGrid::StatusChanged, this, &TfrmMain::UpdateProgress);
    connect(grid, &TLabelGrid::TextCommitted, this, &TfrmMain::LabelTextCommitted);

    // Texts and fonts as the window set them on its other parts when it was made.
    const TLanguageFont font = InterfaceFontOf(localisation_);
    LocaliseForm(grid, font, 12);
    LocaliseForm(counter, font, 12);
    grid->SetPopupMenu(actions_.popupMenuVST);
    grid->ApplyFonts();
    LocaliseGrid(*grid);
    grid->setAccessibleName(pgCtrlMain->tabText(tab - 1));

    // The rows the tab has collected, in the order a grid made at the start would show them.
    TUnbuiltTab unbuilt = std::exchange(unbuiltTabs_[index], TUnbuiltTab());
    if (rebuildDepth_ > 0) {
        // Made during a rebuild: the rebuild's end sorts and sizes it with the others.
        for (int level = 0; level < rebuildDepth_; ++level)
            grid->BeginRebuild();
        for (TQZLabel* label : unbuilt.Rows)
            grid->AddLabel(*label);
    } else {
        grid->BeginRebuild();
        for (std::size_t row = 0; row < unbuilt.SortedRows; ++row)
            grid->AddLabel(*unbuilt.Rows[row]);
        grid->EndRebuild();
        grid->SortOn(0, Qt::AscendingOrder);
        grid->ApplyRowHeights(gridContext_.GridFontSize);
        for (std::size_t row = unbuilt.SortedRows; row < unbuilt.Rows.size(); ++row)
            grid->AddLabel(*unbuilt.Rows[row]);
        if (unbuilt.Focus)
            grid->FocusLabelNumber(unbuilt.Focus->Number, unbuilt.Focus->Column);
    }
    if (progressShown_)
        counter->ShowProgress(TabProgress(tab));
    if (search_)
        search_->WatchGrid(*grid);
    // A page that shows already shows its new children at once, laid out, and not in a
    // later pass of the event loop.
    if (sheet->isVisible()) {
        grid->show();
        layout->activate();
    }
}

void TfrmMain::ConnectActions() {
    const TMainActions& a = actions_;
    connect(a.ActOpenFile, &QAction::triggered, this, &TfrmMain::OpenFile);
    connect(a.actOpenButton, &QAction::triggered, this, &TfrmMain::OpenButton);
    connect(a.ActGettingStarted, &QAction::triggered, this, &TfrmMain::OpenButton);
    connect(a.ActSaveFile, &QAction::triggered, this, [this] { SaveFile(); });
    connect(a.ActSaveAsFile, &QAction::triggered, this, [this] { SaveFileAs(); });
    connect(a.ActExit, &QAction::triggered, this, &QWidget::close);
    connect(a.ActLoadFromSDCard, &QAction::triggered, this, [this] { ShowGettingStarted(0); });
    connect(a.ActTranslate, &QAction::triggered, this, [this] {
        ActiveGrid().EndEdit();
        RunLanguageTranslation(localisation_, this, translationFile_, [this] { ReloadLanguages(); });
    });
    connect(a.ActSaveToSDCard, &QAction::triggered, this, &TfrmMain::TransferToCard);
    connect(a.ActPrint, &QAction::triggered, this, &TfrmMain::PrintLabels);
    connect(a.ActFileSetup, &QAction::triggered, this, &TfrmMain::EditFileSetup);
    connect(a.ActImportNames, &QAction::triggered, this, &TfrmMain::ImportNames);
    connect(a.ActExportNames, &QAction::triggered, this, &TfrmMain::ExportNames);
    connect(a.ActInfo, &QAction::triggered, this, &TfrmMain::ShowInfo);
    connect(a.ActAbout, &QAction::triggered, this, &TfrmMain::ShowAbout);
    connect(statusBar_, &TMainStatusBar::productDoubleClicked, a.ActFileSetup, &QAction::trigger);
    connect(a.ActCheckLabels, &QAction::triggered, this, [this] {
        // A name still being typed is part of what is checked.
        CommitEdits();
        TLabelCheckPanel& panel = CheckPanel();
        const bool opening = panel.isHidden();
        panel.ShowAndFocus();
        // A third of the window, so that a few findings show without scrolling.
        if (opening)
            resizeDocks({&panel}, {std::max(height() / 3, 160)}, Qt::Vertical);
    });
    connect(a.ActUndo, &QAction::triggered, this, &TfrmMain::Undo);
    connect(a.ActRedo, &QAction::triggered, this, &TfrmMain::Redo);
    connect(undoStack_, &QUndoStack::canUndoChanged, this, &TfrmMain::UpdateUndoActions);
    connect(undoStack_, &QUndoStack::canRedoChanged, this, &TfrmMain::UpdateUndoActions);
    connect(undoStack_, &QUndoStack::undoTextChanged, this, &TfrmMain::UpdateUndoActions);
    connect(undoStack_, &QUndoStack::redoTextChanged, this, &TfrmMain::UpdateUndoActions);

    connect(a.actLoadLabelDefaultValue, &QAction::triggered, this, [this] {
        ActiveGrid().LoadLabelDefaultValue();
        UpdateProgress();
    });
    connect(a.ActDeleteLabel, &QAction::triggered, this, [this] {
        ActiveGrid().DeleteLabel();
        UpdateProgress();
    });
    connect(a.ActCopyLabel, &QAction::triggered, this, [this] {
        if (ActiveGrid().CopyLabel())
            actions_.ActPasteLabel->setEnabled(true);
    });
    connect(a.ActPasteLabel, &QAction::triggered, this, [this] {
        ActiveGrid().PasteLabel();
        UpdateProgress();
    });
}

void TfrmMain::CreateSearch() {
    TMainSearchHost host;
    host.Window = this;
    host.Tabs = pgCtrlMain;
    host.Grid = [this](int index) -> TLabelGrid& { return Grid(index + 1); };
    host.GridContext = &gridContext_;
    host.Text = [this](int number, std::u16string_view text) { return Text(number, text); };
    host.Font = [this] { return InterfaceFontOf(localisation_); };
    search_ = new TMainSearch(actions_, std::move(host), TSearchHistory::DefaultPath(), this);
}

void TfrmMain::ConnectDocument() {
    TMTDataFile& document = *document_;
    for (const TCategoryInfo& info : LabelCategories()) {
        TQZLabelList& list = document.List(info.Category);
        const TLabelCategory category = info.Category;
        list.OnLabelAdded = [this, category](const void*, TQZLabel& label) { LabelAdded(category, label); };
        list.OnChange = [this](TQZLabelList&) { UpdateProgress(); };
    }
    document.OnPanelFamilyRead = [this](TMTDataFile&, TPanelFamily family) { ApplyPanelFamily(family); };
    document.OnPanelFamilyChange = [this](TMTDataFile&, TPanelFamily family) { PanelFamilyChanged(family); };
    document.OnUnknownFileKind = [this](TMTDataFile&, const TGUID&) { UnknownFileKind(); };
}

void TfrmMain::ReadWindowPlace() {
    const TWindowPlace place = settings_->WindowPlace();
    if (place.Stored && place.Width > 0 && place.Height > 0)
        resize(place.Width, place.Height);
    if (!place.Stored || place.State == 2) {
        setWindowState(Qt::WindowMaximized);
        return;
    }
    // A minimised window comes back in the normal state. A place on a screen that is no
    // longer attached would leave the window out of reach, so it then opens centred.
    const QRect rect(place.Left, place.Top, std::max(place.Width, 200), std::max(place.Height, 150));
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    if (onScreen) {
        setGeometry(rect);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect centred(QPoint(), rect.size().boundedTo(screen->availableGeometry().size()));
        centred.moveCenter(screen->availableGeometry().center());
        setGeometry(centred);
    }
    setWindowState(Qt::WindowNoState);
}

QString LabelFileArgument(const QStringList& allArguments) {
    const QStringList arguments = WithoutProgramOptions(allArguments);
    if (arguments.size() < 2)
        return {};
    const QString& first = arguments.at(1);
    // A decimal number is the window the translation window tells about its saves.
    bool number = false;
    first.toULongLong(&number);
    if (number)
        return {};
    const QFileInfo file(first);
    if (file.isFile() && file.suffix().compare(QStringLiteral("mtl"), Qt::CaseInsensitive) == 0)
        return file.absoluteFilePath();
    return {};
}

void TfrmMain::NoteCommandLine(const QStringList& arguments) {
    commandLineFile_ = LabelFileArgument(arguments);
    noStartWindow_ = HasNoStartWindowOption(arguments);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (firstShowDone_)
        return;
    firstShowDone_ = true;
    RestoreGridFocus();
    // Posted, so that the new document and Getting Started come once the window is on screen.
    QMetaObject::invokeMethod(this, &TfrmMain::StartMessage, Qt::QueuedConnection);
    // The main window is the program: its icon is every window's. Given once the window
    // is on screen: on X11 a window's icon goes to the server in all seven sizes, read
    // and sent before the window could map, and the first frame shows none of them.
    QMetaObject::invokeMethod(
        qApp, [] { InstallApplicationIcon(); }, Qt::QueuedConnection);
    UpdateProductText();
}

TLabelCheckPanel& TfrmMain::CheckPanel() {
    // Made when first asked for: the start has no use for a hidden panel and its list.
    if (!checkPanel_) {
        checkPanel_ = new TLabelCheckPanel(localisation_, *document_, this);
        addDockWidget(Qt::BottomDockWidgetArea, checkPanel_);
        checkPanel_->hide();
        connect(checkPanel_, &TLabelCheckPanel::LabelChosen, this, &TfrmMain::GoToLabel);
        connect(checkPanel_, &TLabelCheckPanel::ClosedByKeyboard, this, &TfrmMain::ReturnFocusToGrid);
    }
    return *checkPanel_;
}

void TfrmMain::setVisible(bool visible) {
    // The tab of the last run is chosen before the window shows, so that only its grid is
    // made for the first frame.
    if (visible && !firstShowDone_ && !isVisible())
        RestoreTab();
    QMainWindow::setVisible(visible);
}

void TfrmMain::RestoreTab() {
    const int tab = settings_->TabIndex();
    pgCtrlMain->setCurrentIndex(tab >= 0 && tab < TabCount ? tab : 0);
}

void TfrmMain::RestoreGridFocus() {
    RestoreTab();
    for (int n = 1; n <= TabCount; ++n) {
        const TGridFocus focus = settings_->GridFocus(n);
        if (focus.Number < 0 || focus.Column < 0)
            continue;
        if (TLabelGrid* grid = grids_[static_cast<std::size_t>(n - 1)])
            grid->FocusLabelNumber(focus.Number, focus.Column);
        else
            unbuiltTabs_[static_cast<std::size_t>(n - 1)].Focus = focus;
    }
}

void TfrmMain::StartMessage() {
    NewDocument(pfKAV, LanguageChinese, Text(TLConstant::Untitled, u"Untitled") + QStringLiteral(".mtl"));
    // A label file the program was started with (from the file manager) opens in place
    // of Getting Started; one that cannot be read has been reported, and Getting
    // Started offers the other ways in.
    if (!commandLineFile_.isEmpty() && OpenDocument(commandLineFile_)) {
        ReturnFocusToGrid();
        return;
    }
    if (noStartWindow_) {
        ReturnFocusToGrid();
        return;
    }
    ShowGettingStarted(StartOption());
}

// ---------------------------------------------------------------------------------
// Document operations

void TfrmMain::NewDocument(TPanelFamily family, int language, const QString& displayName) {
    BeginRebuild();
    TFinally end([&] {
        EndRebuild();
        ClearUndo();
        currentFileName_ = displayName;
        UpdateCaption();
    });
    EmptyGrids();
    document_->Clear();
    // Not the label set of the document before: a card written from that one must not
    // take this one's names for the same set.
    document_->StartNewLabelSet();
    document_->SetPanelFamily(family);
    document_->SetLanguage(static_cast<std::uint8_t>(language));
    UpdateGridContext();
    if (language == LanguageChinese)
        document_->FillWithDefaultNames();
    else
        document_->FillWithEnglishNames();
    document_->SetModified(false);
}

bool TfrmMain::OpenDocument(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    // The file is read into a document of its own and taken over only once it has
    // been read: a file that cannot be read, or is no label document, leaves the
    // document being edited, its grids, its name and its modified mark as they were.
    TMTDataFile loaded(localisation_);
    // What an older file does not hold (family, language, identity) stays as it is.
    loaded.AssignFrom(*document_, true);
    QString readError;
    bool isDocument = false;
    try {
        isDocument = loaded.LoadFromFile(PathText(path));
    } catch (const TFileError& error) {
        readError = QString::fromStdString(error.what());
    }
    if (!readError.isEmpty()) {
        ShowFileError(readError);
        return false;
    }
    if (!isDocument) {
        UnknownFileKind();
        return false;
    }
    {
        BeginRebuild();
        TFinally end([this] {
            EndRebuild();
            ClearUndo();
        });
        EmptyGrids();
        lastFolder_ = QFileInfo(path).absolutePath();
        currentFileName_ = path;
        document_->TakeLoadedFrom(loaded);
        // The file as read is the document's state: nothing in it is unsaved.
        document_->SetModified(false);
        SetTabCaptions();
        // The rows in the order a read gives them, list by list in file order; the
        // sort at the end of the rebuild keeps that order among equal numbers.
        for (TLabelCategory category : CategoriesInFileOrder()) {
            if (CategoryInfo(category).Family != document_->PanelFamily())
                continue;
            TQZLabelList& list = document_->List(category);
            for (std::size_t i = 0; i < list.Count(); ++i)
                list.RaiseLabelAdded(&list, list.Items(i));
        }
        AddRecentFile(path);
        // A product of the other family no longer describes this document.
        const TPanelFamily productFamily = FamilyOfProduct(productCode_);
        if (productFamily != pfNone && productFamily != document_->PanelFamily())
            productCode_ = 0;
        UpdateGridContext();
        UpdateProductText();
    }
    UpdateCaption();
    return true;
}

bool TfrmMain::SaveDocumentTo(const QString& path) {
    CommitEdits();
    currentFileName_ = path;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString writeError;
    {
        TFinally end([this] {
            WriteSettings();
            QGuiApplication::restoreOverrideCursor();
            UpdateCaption();
        });
        try {
            document_->SaveLabelSet(PathText(path));
            // Undoing back to here gives the file's names again: the document is then unmodified.
            undoStack_->setClean();
            UpdateProgress();
            AddRecentFile(path);
        } catch (const TFileError& error) {
            writeError = QString::fromStdString(error.what());
        }
    }
    if (!writeError.isEmpty()) {
        ShowFileError(writeError);
        return false;
    }
    return true;
}

void TfrmMain::DocumentSavedTo(const QString& path) {
    currentFileName_ = path;
    if (!document_->Modified())
        undoStack_->setClean();
    UpdateProgress();
    AddRecentFile(path);
    WriteSettings();
    UpdateCaption();
}

void TfrmMain::SetProductCode(int code) {
    productCode_ = code;
    UpdateProductText();
}

void TfrmMain::StoreProductCode(int code) {
    productCode_ = code;
}

void TfrmMain::ApplyPanelFamily(TPanelFamily family) {
    BeginRebuild();
    TFinally end([this] {
        EndRebuild();
        ClearUndo();
    });
    document_->SetPanelFamily(family);
    EmptyGrids();
    SetTabCaptions();
    if (family == pfKAV)
        document_->AnnounceKAVLabels();
    else if (family == pfDLNX)
        document_->AnnounceDLNXLabels();
    UpdateProductText();
}

void TfrmMain::CommitEdits() {
    for (TLabelGrid* grid : grids_) {
        if (grid && grid->IsEditing()) {
            grid->EndEdit();
            grid->viewport()->update();
        }
    }
}

void TfrmMain::ReloadLanguages() {
    nomenta::ReloadLanguages(localisation_);
    InstallQtTranslations(localisation_);
    const bool modified = document_->Modified();
    document_->RelocaliseDefaults();
    document_->SetModified(modified);
    // Default names may have changed under the hits.
    search_->DropHits();
    UpdateGridContext();
    LocaliseMainWindow();
    ActiveGrid().viewport()->update();
}

// ---------------------------------------------------------------------------------
// Document events

void TfrmMain::LabelAdded(TLabelCategory category, TQZLabel& label) {
    const TCategoryInfo& info = CategoryInfo(category);
    if (info.Family != document_->PanelFamily())
        return;
    if (TLabelGrid* grid = grids_.at(static_cast<std::size_t>(info.TabPosition - 1)))
        grid->AddLabel(label);
    else
        unbuiltTabs_[static_cast<std::size_t>(info.TabPosition - 1)].Rows.push_back(&label);
    UpdateProgress();
}

void TfrmMain::PanelFamilyChanged(TPanelFamily) {
    BeginRebuild();
    TFinally end([this] {
        EndRebuild();
        ClearUndo();
    });
    SetTabCaptions();
    EmptyGrids();
    if (document_->PanelFamily() == pfKAV)
        document_->AnnounceKAVLabels();
    else if (document_->PanelFamily() == pfDLNX)
        document_->AnnounceDLNXLabels();
    UpdateProductText();
}

void TfrmMain::UnknownFileKind() {
    ShowMessageBox(MessageOwner(), Text(TLConstant::CannotOpenFile, u"Cannot open Nomenta file."),
                   Text(TLConstant::ActionOpen, u"Open"), mkInformation, {mbkOK}, {Text(TLConstant::Ok, u"Ok")},
                   InterfaceFontOf(localisation_));
}

// ---------------------------------------------------------------------------------
// Grids

void TfrmMain::BeginRebuild() {
    if (rebuildDepth_++ == 0) {
        pgCtrlMain->setUpdatesEnabled(false);
        ResetProgress();
    }
    gridContext_.GridsRebuilding = true;
    for (TLabelGrid* grid : grids_)
        if (grid)
            grid->BeginRebuild();
    // A rebuild takes the focus off every grid.
    for (TUnbuiltTab& unbuilt : unbuiltTabs_)
        unbuilt.Focus.reset();
}

void TfrmMain::EndRebuild() {
    for (TLabelGrid* grid : grids_)
        if (grid)
            grid->EndRebuild();
    if (--rebuildDepth_ > 0)
        return;
    gridContext_.GridsRebuilding = false;
    SortGrids();
    for (TLabelGrid* grid : grids_)
        if (grid)
            grid->ApplyRowHeights(gridContext_.GridFontSize);
    pgCtrlMain->setUpdatesEnabled(true);
    UpdateProgress();
}

void TfrmMain::EmptyGrids() {
    for (TLabelGrid* grid : grids_)
        if (grid)
            grid->Clear();
    for (TUnbuiltTab& unbuilt : unbuiltTabs_) {
        unbuilt.Rows.clear();
        unbuilt.SortedRows = 0;
    }
}

void TfrmMain::SortGrids() {
    for (TLabelGrid* grid : grids_)
        if (grid)
            grid->SortOn(0, Qt::AscendingOrder);
    for (TUnbuiltTab& unbuilt : unbuiltTabs_)
        unbuilt.SortedRows = unbuilt.Rows.size();
}

void TfrmMain::SetTabCaptions() {
    const TPanelFamily family = document_ ? document_->PanelFamily() : pfKAV;
    if (family != pfKAV && family != pfDLNX)
        return;
    for (int tab = 1; tab <= TabCount; ++tab) {
        const std::vector<TLabelCategory> categories = CategoriesOfTab(family, tab);
        if (categories.empty())
            continue;
        const TCategoryInfo& info = CategoryInfo(categories.front());
        pgCtrlMain->setTabText(tab - 1, Text(info.TabTextId, info.TabDefault));
        // A screen reader names the grid as the tab it is on.
        if (TLabelGrid* grid = grids_[static_cast<std::size_t>(tab - 1)])
            grid->setAccessibleName(pgCtrlMain->tabText(tab - 1));
    }
}

void TfrmMain::UpdateProgress() {
    if (rebuildDepth_ > 0 || progressHold_ > 0 || !document_)
        return;
    TLabelProgress overall;
    for (int tab = 1; tab <= TabCount; ++tab) {
        const TLabelProgress progress = TabProgress(tab);
        if (TLabelCounterPanel* panel = counterPanels_[static_cast<std::size_t>(tab - 1)])
            panel->ShowProgress(progress);
        overall += progress;
    }
    progressShown_ = true;
    // Every change of names and statuses comes here once it is complete.
    if (checkPanel_)
        checkPanel_->Recheck();
    TLabelCounterPanel::ShowOverall(statusBar_->OverallBar(), statusBar_->OverallIcon(), overall,
                                    Text(TLConstant::Overall, u"Overall"));
}

TLabelProgress TfrmMain::TabProgress(int tab) const {
    TLabelProgress progress;
    for (TLabelCategory category : CategoriesOfTab(document_->PanelFamily(), tab))
        progress.Add(document_->List(category));
    return progress;
}

void TfrmMain::ResetProgress() {
    progressShown_ = false;
    for (TLabelCounterPanel* panel : counterPanels_)
        if (panel)
            panel->ClearProgress();
    TLabelCounterPanel::ClearOverall(statusBar_->OverallBar(), statusBar_->OverallIcon());
}

void TfrmMain::UpdateGridContext() {
    gridContext_.LengthDescription = Text(TLConstant::LengthOfMaximum, u"[...] of [...] characters");
    gridContext_.DocumentLanguage = document_ ? document_->Language() : LanguageChinese;
    gridContext_.LabelCodePage = localisation_.LabelCodePage;
    gridContext_.InterfaceFontName = QString::fromStdString(localisation_.InterfaceFontName);
    gridContext_.LabelFontName = QString::fromStdString(localisation_.LabelFontName);
    gridContext_.LabelCharset = localisation_.LabelCharset;
}

TLabelGrid& TfrmMain::Grid(int tab) const {
    // Making a tab's grid does not change what the window holds, only what it has built.
    const_cast<TfrmMain*>(this)->BuildTab(tab);
    return *grids_[static_cast<std::size_t>(tab - 1)];
}

TLabelGrid& TfrmMain::ActiveGrid() const {
    return Grid(std::max(pgCtrlMain->currentIndex(), 0) + 1);
}

TLabelCounterPanel& TfrmMain::CounterPanel(int tab) const {
    const_cast<TfrmMain*>(this)->BuildTab(tab);
    return *counterPanels_[static_cast<std::size_t>(tab - 1)];
}

void TfrmMain::GoToLabel(TLabelCategory category, std::size_t index) {
    const TCategoryInfo& info = CategoryInfo(category);
    const TQZLabelList& list = document_->List(category);
    if (info.Family != document_->PanelFamily() || index >= list.Count())
        return;
    pgCtrlMain->setCurrentIndex(info.TabPosition - 1);
    TLabelGrid& grid = Grid(info.TabPosition);
    const int row = grid.RowOfLabel(list.Items(index));
    if (row < 0)
        return;
    // The name is what needs mending: the keyboard goes to it. The grid takes it first,
    // with an edit still open there ended, as the focus leaving an open editor closes it
    // later, when the editor may be another one.
    grid.EndEdit();
    grid.setFocus(Qt::OtherFocusReason);
    grid.GoToRow(row, TLabelGridModel::ColumnLabelName);
    if (QLineEdit* editor = grid.LabelEditor())
        editor->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::LabelTextCommitted() {
    if (search_)
        search_->LabelCommitted();
    UpdateProgress();
}

// ---------------------------------------------------------------------------------
// Texts

QString TfrmMain::Text(int number, std::u16string_view englishDefault) const {
    return QString::fromStdU16String(localisation_.GetLangTextW(number, englishDefault));
}

void TfrmMain::LocaliseGrid(TLabelGrid& grid) {
    using namespace TLConstant;
    grid.SetHeaderTexts(Text(ColumnDefaultLabel, u"Default Label"), Text(ColumnLabel, u"Label"),
                        Text(ColumnStatus, u"Status"));
}

void TfrmMain::LocaliseMainWindow() {
    using namespace TLConstant;
    for (TLabelGrid* grid : grids_)
        if (grid)
            LocaliseGrid(*grid);
    LocaliseMainActions(actions_, [this](int number, std::u16string_view text) { return Text(number, text); });
    UpdateUndoActions();
    SetTabCaptions();
    if (checkPanel_)
        checkPanel_->Localise();
    statusBar_->SetKeyboardTexts(Text(CapsLock, u"CAPS"), Text(NumLock, u"NUM"));
    UpdateProgress();
    UpdateProductText();
}

void TfrmMain::UpdateCaption() {
    setWindowTitle(QStringLiteral("%1 %2 %3 %4 (%5)")
                       .arg(QString::fromLatin1(kProductName), QString::fromLatin1(VersionSuffix),
                            Text(TLConstant::Version, u"Version"), CaptionVersionText(QStringLiteral(NOMENTA_VERSION)),
                            QFileInfo(currentFileName_).fileName()));
}

QString TfrmMain::ProductText() const {
    return ProductStatusText(document_->PanelFamily(), document_->Language(), productCode_,
                             Text(TLConstant::LanguageChinese, u"Chinese"));
}

void TfrmMain::UpdateProductText() {
    if (document_ && firstShowDone_)
        statusBar_->SetProductText(ProductText());
}

// ---------------------------------------------------------------------------------
// Actions

bool TfrmMain::SaveFile() {
    // A new document carries only a display name ("Untitled.mtl"); read as a path it
    // would name a file in the working folder, perhaps an earlier save, and overwrite it.
    const QFileInfo current(currentFileName_);
    if (current.isRelative() || !current.isFile())
        return SaveFileAs();
    const bool saved = SaveDocumentTo(currentFileName_);
    StoreStartOption(1);
    return saved;
}

bool TfrmMain::SaveFileAs() {
    TFileDialogRequest request;
    request.Title = Text(TLConstant::SaveDialogTitle, u"Save Nomenta File");
    request.Folder = lastFolder_.isEmpty() ? dataFolder_ : lastFolder_;
    request.ProposedName = QFileInfo(currentFileName_).completeBaseName() + QStringLiteral(".mtl");
    request.Filter = Text(TLConstant::NomentaFiles, u"Nomenta files") + QStringLiteral(" (*.mtl)");
    const QString path = AskSaveFileName(this, request);
    if (path.isEmpty()) {
        ReturnFocusToGrid();
        return false;
    }
    lastFolder_ = QFileInfo(path).absolutePath();
    const bool saved = SaveDocumentTo(path);
    StoreStartOption(1);
    ReturnFocusToGrid();
    return saved;
}

void TfrmMain::OpenFile() {
    CommitEdits();
    if (document_->Modified() && !AskToSaveChanges())
        return;
    TFileDialogRequest request;
    request.Title = Text(TLConstant::OpenDialogTitle, u"Open Nomenta File");
    request.Folder = lastFolder_.isEmpty() ? dataFolder_ : lastFolder_;
    request.Filter = Text(TLConstant::NomentaFiles, u"Nomenta files") + QStringLiteral(" (*.mtl)");
    const QString path = AskOpenFileName(this, request);
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        cardDrive_.clear();
        productCode_ = 0;
        OpenDocument(path);
    }
    ReturnFocusToGrid();
}

void TfrmMain::OpenButton() {
    CommitEdits();
    if (document_->Modified() && !AskToSaveChanges())
        return;
    ShowGettingStarted(StartOption());
}

bool TfrmMain::AskToSaveChanges() {
    using namespace TLConstant;
    const int answer =
        ShowMessageBox(this, Text(SaveChanges, u"Save changes?"), QString::fromLatin1(kProductName), mkConfirmation,
                       {mbkYes, mbkNo, mbkCancel}, {Text(Yes, u"Yes"), Text(No, u"No"), Text(CancelButton, u"Cancel")},
                       InterfaceFontOf(localisation_));
    if (answer == 6)
        // The work would be lost if the open or the close went on after a cancelled or
        // failed save, so only a saved document lets it go on.
        return SaveFile();
    return answer == 7;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    CommitEdits();
    if (document_->Modified()) {
        if (!AskToSaveChanges()) {
            event->ignore();
            return;
        }
        // Saving wrote the settings; answering No did not, so they are written here.
        if (document_->Modified())
            WriteSettings();
    } else {
        WriteSettings();
    }
    event->accept();
}

void TfrmMain::ShowFileError(const QString& message) {
    ShowMessageBox(MessageOwner(), message, QString::fromLatin1(kProductName), mkError, {mbkOK},
                   {Text(TLConstant::Ok, u"Ok")}, InterfaceFontOf(localisation_));
}

void TfrmMain::ShowNotice(const QString& message) {
    ShowMessageBox(MessageOwner(), message, QString::fromLatin1(kProductName), mkInformation, {mbkOK},
                   {Text(TLConstant::Ok, u"Ok")}, InterfaceFontOf(localisation_));
}

void TfrmMain::ReturnFocusToGrid() {
    if (!isVisible() || QApplication::activeModalWidget())
        return;
    activateWindow();
    TLabelGrid& grid = ActiveGrid();
    QWidget* focus = QApplication::focusWidget();
    if (focus != &grid && !grid.isAncestorOf(focus))
        grid.setFocus(Qt::ActiveWindowFocusReason);
}

QWidget* TfrmMain::MessageOwner() {
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : this;
}

// ---------------------------------------------------------------------------------
// Settings

int TfrmMain::StartOption() const {
    return settings_->StartOption();
}

void TfrmMain::StoreStartOption(int option) {
    settings_->StoreStartOption(option);
}

QStringList TfrmMain::RecentFiles() const {
    QStringList files;
    for (const std::string& path : recentFiles_)
        files.append(PathText(path));
    return files;
}

void TfrmMain::AddRecentFile(const QString& path) {
    nomenta::AddRecentFile(recentFiles_, PathText(path));
}

void TfrmMain::RemoveRecentFile(const QString& path) {
    nomenta::RemoveRecentFile(recentFiles_, PathText(path));
}

TMainSettingsSnapshot TfrmMain::SettingsSnapshot() const {
    TMainSettingsSnapshot snapshot;
    snapshot.LastFolder = PathText(lastFolder_);
    snapshot.CurrentFileName = PathText(currentFileName_);
    snapshot.FontSize = gridContext_.GridFontSize;
    const QRect place = (isMaximized() || isMinimized()) && normalGeometry().isValid() ? normalGeometry() : geometry();
    snapshot.Window.Left = place.x();
    snapshot.Window.Top = place.y();
    snapshot.Window.Width = place.width();
    snapshot.Window.Height = place.height();
    snapshot.Window.State = isMinimized() ? 1 : isMaximized() ? 2 : 0;
    snapshot.TabIndex = pgCtrlMain->currentIndex();
    // A grid not made yet has no focus of its own: the one restored from the settings
    // stands only until the start's new document, before anything writes the settings.
    for (int tab = 1; tab <= TabCount; ++tab) {
        const TLabelGrid* grid = grids_[static_cast<std::size_t>(tab - 1)];
        if (const TQZLabel* label = grid ? grid->FocusedLabel() : nullptr)
            snapshot.Grids[static_cast<std::size_t>(tab - 1)] = TGridFocus{label->Number, grid->FocusedColumn()};
    }
    snapshot.RecentFiles = recentFiles_;
    return snapshot;
}

bool TfrmMain::WriteSettings() {
    return settings_->WriteAll(SettingsSnapshot());
}

} // namespace nomenta
