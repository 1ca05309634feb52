/*
 * Edits a translated language file against the English master. The manager loads both files and
 * builds entries; FillGrid hands pointers to those entries to the model, and the grid edits them
 * in place, with the model's TranslationStored marking unsaved changes. Every load, save and close
 * first ends any open cell edit with EndEdit, and asks its questions through Ask or AskFileName,
 * which an answerer set for tests can replace. Saving copies the window's carried settings into
 * the translated file's information, writes both files and reloads the translated one. The search
 * state (column, text, last found row, start row) is shared by the search box, FindNext and
 * SearchPass.
 */
#include "ui/translation/FormLanguageTranslation.h"

#include "card/IniFileEx.h"
#include "document/FileError.h"
#include "document/LabelWordLimits.h"
#include "localisation/Folders.h"
#include "localisation/LanguageAbbreviations.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "platform/Files.h"
#include "platform/SavedNotification.h"
#include "ui/translation/TranslationGrid.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/KeyboardAccess.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/ModalWindows.h"
#include "ui/widgets/PaletteColours.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace nomenta {

namespace {

// One answerer shared by every window. While it is set, Ask and AskFileName return its answers and
// show no dialog.
std::function<TTranslationAnswer(const TTranslationPrompt&)>& Answerer() {
    static std::function<TTranslationAnswer(const TTranslationPrompt&)> answerer;
    return answerer;
}

constexpr const char* kLanguageFilter = "Language Resource Files (*.lan)";
constexpr const char* kPlacementSection = "MainForm";

// The code pages a translated file may carry; any other becomes 1252.
constexpr std::array kCarriedCodePages{874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};

// The character sets in the order a font's list of them is searched; the list of every
// font ends with the default character set, 1.
constexpr std::array kCharsetOrder{0, 238, 204, 161, 162, 177, 178, 186, 163, 222, 128, 129, 134, 136, 1};

// Shows the wait cursor for its lifetime and, when asked, disables the window. The destructor
// undoes both, also when an exception leaves the scope, as in SaveFile.
class TBusy {
public:
    explicit TBusy(QWidget* window, bool disable = false) : window_(disable ? window : nullptr) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (window_)
            window_->setEnabled(false);
    }
    ~TBusy() {
        if (window_)
            window_->setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    QWidget* window_;
};

// An empty path counts as absent, and so does a folder.
bool FileExists(const std::string& path) {
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

// Names are compared without case, so "arial" finds "Arial".
bool FontInstalled(const QString& name) {
    const QStringList families = QFontDatabase::families();
    return std::any_of(families.begin(), families.end(),
                       [&](const QString& family) { return family.compare(name, Qt::CaseInsensitive) == 0; });
}

// A character set that maps to no particular writing system is taken as offered by any font.
bool FontOffers(const QString& name, int charset) {
    const QFontDatabase::WritingSystem system = WritingSystemOfCharset(charset);
    if (system == QFontDatabase::Any)
        return true;
    return QFontDatabase::writingSystems(name).contains(system);
}

// Only a to z are raised, so the search ignores case for those letters alone: "é" does not find
// "É".
QString AsciiUpper(const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return upper;
}

} // namespace

void TfrmLanguageTranslation::SetAnswererForTests(
    std::function<TTranslationAnswer(const TTranslationPrompt&)> answerer) {
    Answerer() = std::move(answerer);
}

TfrmLanguageTranslation::TfrmLanguageTranslation(const TLocalisation& localisation, QWidget* parent)
    : QDialog(parent), localisation_(localisation) {
    setObjectName(QStringLiteral("frmLanguageTranslation"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    CreateControls();
    LocaliseForm(this, InterfaceFontOf(localisation_), 12);
    SetTexts();
    ReadPlacement();

    // The first argument left after the program options names a window to tell of each save (see
    // SaveFile); without it notifyWindow_ is left unchanged.
    const QStringList arguments = WithoutProgramOptions(QCoreApplication::arguments());
    if (arguments.size() > 1)
        notifyWindow_ = platform::WindowIdOfArgument(arguments[1].toLocal8Bit().constData());

    const std::string data = DataFolder();
    dataFolder_ = QString::fromStdString(data);
    const QString languages = dataFolder_ + QStringLiteral("Languages") + QDir::separator();
    // The Languages folder is created when missing. If the data folder is unknown or the folder
    // cannot be made, languagesFolder_ stays empty, so MasterExists is false and every load and
    // new file reports the master missing.
    if (!data.empty() && QDir().mkpath(languages)) {
        languagesFolder_ = languages;
        manager_.SetLanguagesFolder(languages.toStdString());
    } else {
        Ask(TTranslationPrompt::Error,
            QStringLiteral("Directory \"") + dataFolder_ + QStringLiteral("Languages\" not found."), QMessageBox::Ok,
            QGuiApplication::applicationDisplayName());
    }

    // A face that shows the translated language; the Chinese fallbacks where the
    // Windows Chinese font is missing.
    QFont gridFont = vst_->font();
    gridFont.setFamily(QString::fromStdString(ChooseFontName(134, InstalledFontFamilies())));
    gridFont.setPointSize(QApplication::font().pointSize());
    vst_->setFont(gridFont);

    // This runs before any file is loaded, so the window's font, character set and code page start
    // from the manager's translated information as it stands now.
    TakeCarriedSettings();
    model_->DefaultFont = LocalisedFont(gridFont, 0, QString(), 9);
    model_->TranslationFont = model_->DefaultFont;
    UpdateStatusBar();
}

TfrmLanguageTranslation::~TfrmLanguageTranslation() {
    // The rows refer to the manager's entries.
    model_->Clear();
}

void TfrmLanguageTranslation::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Each action gets a themed icon with the file icon as fallback; New, Open and Save then have
    // theirs replaced by the style's standard icons.
    const auto action = [this](const char* name, const QString& icon) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setIcon(QIcon::fromTheme(icon, style()->standardIcon(QStyle::SP_FileIcon)));
        addAction(a);
        return a;
    };
    actNew_ = action("ActNew", QStringLiteral("document-new"));
    actNew_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    actOpen_ = action("ActOpen", QStringLiteral("document-open"));
    actOpen_->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    actSave_ = action("ActSave", QStringLiteral("document-save"));
    actSave_->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    actSaveAs_ = action("ActSaveAs", QStringLiteral("document-save-as"));
    actExit_ = action("ActExit", QStringLiteral("application-exit"));
    actFindNext_ = action("ActFindNext", QStringLiteral("edit-find"));
    actFind_ = action("ActFind", QStringLiteral("edit-find"));
    // The keys every editor has, and the letters of the File menu.
    const std::pair<QAction*, QKeySequence> keys[] = {{actNew_, QKeySequence::New},
                                                      {actOpen_, QKeySequence::Open},
                                                      {actSave_, QKeySequence::Save},
                                                      {actSaveAs_, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                                                      {actExit_, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                                                      {actFindNext_, QKeySequence(Qt::Key_F3)},
                                                      {actFind_, QKeySequence::Find}};
    // With WindowShortcut the keys work from any widget of this window, including the cell editor
    // and the search box.
    for (const auto& [a, key] : keys) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    const std::pair<QAction*, char> letters[] = {
        {actNew_, 'N'}, {actOpen_, 'O'}, {actSave_, 'S'}, {actSaveAs_, 'A'}, {actExit_, 'X'}};
    for (const auto& [a, letter] : letters)
        SetPreferredMnemonic(a, QLatin1Char(letter));
    connect(actNew_, &QAction::triggered, this, &TfrmLanguageTranslation::NewFile);
    connect(actOpen_, &QAction::triggered, this, &TfrmLanguageTranslation::OpenFileDialog);
    // The lambdas drop SaveFile's bool result, which triggered has no use for.
    connect(actSave_, &QAction::triggered, this, [this] { SaveFile(); });
    connect(actSaveAs_, &QAction::triggered, this, [this] { SaveFileAs(); });
    // Exit closes rather than rejects, so closeEvent asks about unsaved changes.
    connect(actExit_, &QAction::triggered, this, &QWidget::close);
    connect(actFindNext_, &QAction::triggered, this, &TfrmLanguageTranslation::FindNext);
    // The search box of the focused cell's column (of the translations when it has none).
    connect(actFind_, &QAction::triggered, this, [this] {
        const int column = vst_->currentIndex().column();
        OpenSearchBox(TTranslationHeader::HasSearchButton(column) ? column : colTranslated);
    });

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("mnuMain"));
    QMenu* file = menuBar_->addMenu(QString());
    file->setObjectName(QStringLiteral("mnuFile"));
    SetPreferredMnemonic(file->menuAction(), QLatin1Char('F'));
    file->addAction(actNew_);
    file->addAction(actOpen_);
    file->addAction(actSave_);
    file->addAction(actSaveAs_);
    file->addSeparator();
    file->addAction(actExit_);
    layout->setMenuBar(menuBar_);

    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("tlbMain"));
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->addAction(actNew_);
    toolBar_->addAction(actOpen_);
    toolBar_->addAction(actSave_);
    layout->addWidget(toolBar_);

    model_ = new TTranslationModel(this);
    delegate_ = new TTranslationDelegate(this);
    vst_ = new TTranslationView(this);
    vst_->setObjectName(QStringLiteral("VST"));
    header_ = new TTranslationHeader(vst_);
    vst_->setHorizontalHeader(header_);
    vst_->setModel(model_);
    vst_->setItemDelegate(delegate_);
    vst_->setSelectionBehavior(QAbstractItemView::SelectItems);
    vst_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vst_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vst_->setShowGrid(true);
    vst_->setWordWrap(false);
    vst_->verticalHeader()->hide();
    vst_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    vst_->verticalHeader()->setDefaultSectionSize(20);
    vst_->horizontalHeader()->setSortIndicatorShown(true);
    vst_->horizontalHeader()->setStretchLastSection(false);
    const int widths[TranslationColumnCount] = {150, 135, 135, 75, 100, 300, 300};
    for (int column = 0; column < TranslationColumnCount; ++column)
        vst_->setColumnWidth(column, widths[column]);
    // Hidden columns stay in the model, so column numbers such as colTranslated keep their
    // meaning.
    for (int hidden : {colDefaultVersion, colDefaultRevised, colId})
        vst_->setColumnHidden(hidden, true);
    // A pale blue selection under texts in their own colour (its dark equivalent in a
    // dark palette), grey while the grid has not the focus.
    QPalette palette = vst_->palette();
    palette.setColor(QPalette::Active, QPalette::Highlight, ForPalette(QColor(228, 235, 246), palette));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Button));
    vst_->setPalette(palette);
    layout->addWidget(vst_, 1);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("stbMain"));
    status->setSizeGripEnabled(false);
    lblCount_ = new QLabel(status);
    lblCount_->setObjectName(QStringLiteral("lblStringCount"));
    lblCount_->setFixedWidth(150);
    lblPath_ = new QLabel(status);
    lblPath_->setObjectName(QStringLiteral("lblFilePath"));
    // A long path must not widen the window.
    lblPath_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblChecks_ = new QLabel(status);
    lblChecks_->setObjectName(QStringLiteral("lblChecks"));
    status->addWidget(lblCount_);
    status->addWidget(lblPath_, 1);
    status->addPermanentWidget(lblChecks_);
    layout->addWidget(status);

    connect(header_, &TTranslationHeader::SectionLeftClicked, this, &TfrmLanguageTranslation::HeaderClicked);
    connect(header_, &TTranslationHeader::SearchButtonClicked, this, [this](int column) { OpenSearchBox(column); });
    // Making a translated cell current starts its editor, whether by mouse, keys or search.
    connect(vst_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { StartEditing(current); });
    // MoveRequested moves the editor by delta rows. On row 0 with delta -1 the target is outside:
    // without endAtLimit nothing happens and the editor stays open; with it the edit is committed
    // and closed and the current cell stays. Inside, the edit is committed and the target row's
    // translated cell becomes current, which opens its editor through currentChanged.
    connect(delegate_, &TTranslationDelegate::MoveRequested, this, [this](QWidget* editor, int delta, bool endAtLimit) {
        const int target = vst_->currentIndex().row() + delta;
        const bool inside = target >= 0 && target < model_->rowCount();
        if (!inside && !endAtLimit)
            return;
        emit delegate_->commitData(editor);
        emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (inside)
            vst_->setCurrentIndex(model_->index(target, colTranslated));
    });
    // Tab leaves the editor. The text is committed and the editor closed before the same key is
    // sent to the view, so the view moves the current cell as it would for a Tab pressed on it.
    connect(delegate_, &TTranslationDelegate::TabPressed, this,
            [this](QWidget* editor, int key, Qt::KeyboardModifiers modifiers) {
                emit delegate_->commitData(editor);
                emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
                QKeyEvent press(QEvent::KeyPress, key, modifiers);
                QCoreApplication::sendEvent(vst_, &press);
            });
    // Any stored translation marks the file changed; hasChanges_ drives the questions in
    // MayOpenAnother, NewFile and closeEvent.
    connect(model_, &TTranslationModel::TranslationStored, this, [this] {
        hasChanges_ = true;
        UpdateStatusBar();
    });
    // The viewport filter takes mouse presses on cells and the view filter takes its key presses;
    // see eventFilter.
    vst_->viewport()->installEventFilter(this);
    vst_->installEventFilter(this);
    resize(1245, 634);
}

void TfrmLanguageTranslation::SetTexts() {
    const auto text = [this](int number, std::u16string_view english) {
        return LangText(localisation_, number, english);
    };
    setWindowTitle(text(221, u"Language Translation"));
    // The index, the two hidden default-string columns and ID keep fixed English captions; the
    // other captions follow the interface language.
    model_->Captions[colIndex] = QStringLiteral("#");
    model_->Captions[colDefaultVersion] = QStringLiteral("Default String Version");
    model_->Captions[colDefaultRevised] = QStringLiteral("Default String Revised");
    model_->Captions[colStatus] = text(5, u"Status");
    model_->Captions[colId] = QStringLiteral("ID");
    model_->Captions[colDefault] = text(222, u"Default String");
    model_->Captions[colTranslated] = text(223, u"Translated String");
    auto* file = menuBar_->findChild<QMenu*>(QStringLiteral("mnuFile"));
    file->setTitle(text(6, u"File"));
    const auto captionAndHint = [](QAction* action, const QString& caption) {
        action->setText(caption);
        action->setToolTip(caption);
    };
    captionAndHint(actNew_, text(8, u"Create a new file"));
    captionAndHint(actOpen_, text(9, u"Open an existing file"));
    captionAndHint(actSave_, text(10, u"Save current file"));
    actSaveAs_->setText(text(216, u"Save As"));
    actExit_->setText(text(14, u"Exit this application"));
    AssignMnemonics(*menuBar_);
    AssignMnemonics(*file);
    menuBar_->setAccessibleName(text(TLConstant::MenuBar, u"Menu bar"));
    PrepareToolBar(*toolBar_, text(TLConstant::MainToolbar, u"Main toolbar"),
                   text(TLConstant::MoreButtons, u"More buttons"));
    vst_->setAccessibleName(windowTitle());
    model_->StatusNames = {text(TLConstant::StatusNone, u"No status"), text(TLConstant::StatusGreen, u"Green"),
                           text(TLConstant::StatusOrange, u"Orange"), text(TLConstant::StatusRed, u"Red")};
}

// The string count comes from the manager's master texts; the Translated and Failing checks counts
// come from the model's rows.
void TfrmLanguageTranslation::UpdateStatusBar() {
    lblCount_->setText(LangText(localisation_, 224, u"String count") + QStringLiteral(": ") +
                       QString::number(manager_.DefaultTextCount()));
    lblPath_->setText(LangText(localisation_, 225, u"Translated Strings File Path") + QStringLiteral(": ") +
                      QString::fromStdString(manager_.TranslatedInfo.FileName));
    lblChecks_->setText(LangText(localisation_, TLConstant::TranslatedCount, u"Translated") + QStringLiteral(": ") +
                        QString::number(model_->TranslatedCount()) + QStringLiteral("   ") +
                        LangText(localisation_, TLConstant::FailingChecks, u"Failing checks") + QStringLiteral(": ") +
                        QString::number(model_->FailingCount()));
}

// ---------------------------------------------------------------------------------
// Placement

void TfrmLanguageTranslation::ReadPlacement() {
    // The window opens maximized unless a saved MainForm section says otherwise; with no data
    // folder, no section or an unreadable file it stays maximized. WindowState 2 is what
    // WritePlacement writes for maximized. Any other value, minimized (1) included, opens at the
    // saved bounds in the normal state.
    bool maximized = true;
    const std::string data = DataFolder();
    if (!data.empty()) {
        try {
            const TMemIniFileEx ini(data + "LanguageTranslation.ini");
            if (ini.SectionExists(kPlacementSection)) {
                const QRect bounds(ini.ReadInteger(kPlacementSection, "Left", 0),
                                   ini.ReadInteger(kPlacementSection, "Top", 0),
                                   ini.ReadInteger(kPlacementSection, "Width", 800),
                                   ini.ReadInteger(kPlacementSection, "Height", 600));
                maximized = ini.ReadInteger(kPlacementSection, "WindowState", 0) == 2;
                if (!maximized)
                    setGeometry(bounds);
            }
        } catch (const TFileError&) {
            // An unreadable placement file: the window opens maximized.
        }
    }
    if (maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TfrmLanguageTranslation::WritePlacement() {
    const std::string data = DataFolder();
    if (data.empty())
        return;
    try {
        TMemIniFileEx ini(data + "LanguageTranslation.ini");
        // When the window is maximized or minimized, its normal geometry is stored, so the next
        // start restores the size it had before.
        const QRect bounds = isMaximized() || isMinimized() ? normalGeometry() : geometry();
        ini.WriteInteger(kPlacementSection, "Left", bounds.left());
        ini.WriteInteger(kPlacementSection, "Top", bounds.top());
        ini.WriteInteger(kPlacementSection, "Width", bounds.width());
        ini.WriteInteger(kPlacementSection, "Height", bounds.height());
        ini.WriteInteger(kPlacementSection, "WindowState", isMaximized() ? 2 : isMinimized() ? 1 : 0);
        ini.UpdateFile();
    } catch (const TFileError&) {
        // The placement is a convenience; a folder that refuses it loses nothing else.
    }
}

// ---------------------------------------------------------------------------------
// Questions

QMessageBox::StandardButton TfrmLanguageTranslation::Ask(TTranslationPrompt::TKind kind, const QString& text,
                                                         QMessageBox::StandardButtons buttons, const QString& title) {
    // With a test answerer set, no box is shown and its button is returned as it is, NoButton
    // included.
    if (Answerer()) {
        TTranslationPrompt prompt;
        prompt.Kind = kind;
        prompt.Text = text;
        prompt.Buttons = buttons;
        return Answerer()(prompt).Button;
    }
    // Question and Information pick their own icons; Error, and any other kind, shows the critical
    // icon.
    const QMessageBox::Icon icon = kind == TTranslationPrompt::Question      ? QMessageBox::Question
                                   : kind == TTranslationPrompt::Information ? QMessageBox::Information
                                                                             : QMessageBox::Critical;
    // An empty title falls back to the window's own title.
    QMessageBox box(icon, title.isEmpty() ? windowTitle() : title, text, buttons, this);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString TfrmLanguageTranslation::AskFileName(TTranslationPrompt::TKind kind, const QString& folder,
                                             const QString& proposed) {
    if (Answerer()) {
        TTranslationPrompt prompt;
        prompt.Kind = kind;
        prompt.Folder = folder;
        prompt.ProposedName = proposed;
        return Answerer()(prompt).FileName;
    }
    // The dialog starts in the given folder, and ".lan" is added to a name typed without a suffix.
    QFileDialog dialog(this, QString(), folder);
    dialog.setDefaultSuffix(QStringLiteral("lan"));
    if (kind == TTranslationPrompt::OpenFile) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({QString::fromLatin1(kLanguageFilter), QStringLiteral("All Files(*.*)")});
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The overwrite question is left to SaveFile and SaveFileAs, which ask it themselves and
        // offer Cancel.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilter(QString::fromLatin1(kLanguageFilter));
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
    }
    // A cancelled dialog, or one that returns no file, gives an empty name, which every caller
    // takes as giving up.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool TfrmLanguageTranslation::AskToSave(const QString& question) {
    // Yes goes on only if the save worked; No goes on without saving; Cancel, or any other answer
    // such as NoButton, stops.
    switch (Ask(TTranslationPrompt::Question, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // Going on after a save that did not happen would lose the changes.
        return SaveFile();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------
// Loading

bool TfrmLanguageTranslation::MayOpenAnother() {
    // With no changes there is nothing to lose, so no question is asked.
    return !hasChanges_ || AskToSave(QStringLiteral(
                               "You've made some changes, would you like to save them before you open another file?"));
}

void TfrmLanguageTranslation::OpenFile(const QString& path) {
    // The same file, already loaded with its master, is not reloaded, so its unsaved changes stay.
    // The path strings must match exactly.
    if (path.toStdString() == manager_.TranslatedInfo.FileName && masterLoaded_)
        return;
    // The open edit is committed first, so its text counts as a change for the question.
    EndEdit();
    if (!MayOpenAnother())
        return;
    LoadPair(path);
}

void TfrmLanguageTranslation::OpenFileDialog() {
    EndEdit();
    if (!MayOpenAnother())
        return;
    // The changes stay marked until another file is really loaded: a cancelled dialog
    // leaves them on screen, and closing still asks about them.
    const QString path = AskFileName(TTranslationPrompt::OpenFile, languagesFolder_, QString());
    if (!path.isEmpty())
        LoadPair(path);
}

// With no languages folder, the path is still built under the data folder, so the missing-master
// message can tell where the master was looked for.
QString TfrmLanguageTranslation::MasterPath() const {
    const QString folder =
        languagesFolder_.isEmpty() ? dataFolder_ + QStringLiteral("Languages") + QDir::separator() : languagesFolder_;
    return folder +
           QString::fromLatin1(kEnglishLanguageFile.data(), static_cast<qsizetype>(kEnglishLanguageFile.size()));
}

bool TfrmLanguageTranslation::MasterExists() const {
    return !languagesFolder_.isEmpty() && FileExists(MasterPath().toStdString());
}

QString TfrmLanguageTranslation::MasterMissingMessage() const {
    const QFileInfo master(MasterPath());
    return LangText(localisation_, TLConstant::MasterFileMissing, u"The English master file is missing:") +
           QLatin1Char(' ') + master.fileName() + QLatin1Char('\n') +
           LangText(localisation_, TLConstant::MasterLookedForIn, u"It was looked for in this folder:") +
           QLatin1Char('\n') + QDir::toNativeSeparators(master.path());
}

void TfrmLanguageTranslation::LoadPair(const QString& path) {
    EndEdit();
    const std::string master = MasterPath().toStdString();
    if (!MasterExists()) {
        // Nothing changes: the file shown, and its changes, stay; a grid never filled
        // shows its empty state.
        if (!masterLoaded_)
            FillGrid();
        Ask(TTranslationPrompt::Error, MasterMissingMessage(), QMessageBox::Ok);
        return;
    }
    // From here the file on screen will be replaced, so its changes are dropped even if a load
    // below fails.
    hasChanges_ = false;
    if (!manager_.LoadDefaultFile(master)) {
        // The manager has emptied its entries: rows left on screen would refer to them.
        masterLoaded_ = false;
        model_->Clear();
        FillGrid();
        Ask(TTranslationPrompt::Error,
            QStringLiteral("The master file \"%1\" could not be read as a language file.")
                .arg(QString::fromStdString(master)),
            QMessageBox::Ok);
        return;
    }
    masterLoaded_ = true;
    // Once the master is loaded, entries are built and the grid filled even when the translated
    // file could not be read, so the master's texts still show.
    const bool translated = manager_.LoadTranslatedFile(path.toStdString());
    if (!translated) {
        // The file shown is no longer the file named: a save must ask for a name
        // rather than write the empty translations over the previous file.
        manager_.TranslatedInfo.FileName.clear();
    }
    manager_.BuildEntries();
    FillGrid();
    if (!translated)
        Ask(TTranslationPrompt::Error,
            QStringLiteral("The file \"%1\" could not be read as a language file.").arg(path), QMessageBox::Ok);
}

void TfrmLanguageTranslation::NewFile() {
    EndEdit();
    if (hasChanges_ && !AskToSave(QStringLiteral(
                           "You've made some changes, would you like to save them before you create a new file?")))
        return;
    if (!MasterExists()) {
        // A new file is the master's texts with no translation: without the master the
        // file on screen and its changes stay.
        Ask(TTranslationPrompt::Error, MasterMissingMessage(), QMessageBox::Ok);
        return;
    }
    // The manager, the model's rows and the flags are cleared before the master is loaded again.
    // If that load fails, the grid is left empty and masterLoaded_ false, so SaveFile reports
    // there is nothing to save.
    manager_.Clear();
    masterLoaded_ = false;
    model_->Clear();
    hasChanges_ = false;
    if (manager_.LoadDefaultFile(MasterPath().toStdString())) {
        masterLoaded_ = true;
        manager_.BuildEntries();
    }
    FillGrid();
}

// Copies the translated file's carried settings into the window; SaveFile writes them back.
void TfrmLanguageTranslation::TakeCarriedSettings() {
    const TLInformation& info = manager_.TranslatedInfo;
    languageName_ = info.LanguageName;
    companyName_ = info.CompanyName;
    fontName_ = QString::fromStdString(info.FontName);
    // The character set is the file's own when the font is missing or offers it; otherwise the
    // current one, if the font offers that; otherwise the first in kCharsetOrder that the font
    // offers. For example, an installed font that lacks the file's set, with charset_ already 0
    // and offered, keeps 0.
    if (!FontInstalled(fontName_)) {
        // A font this computer does not have cannot be asked what it offers: the
        // file's character set stays, so that saving here does not change it.
        charset_ = info.FontCharset;
    } else if (FontOffers(fontName_, info.FontCharset)) {
        charset_ = info.FontCharset;
    } else if (!FontOffers(fontName_, charset_)) {
        charset_ = *std::find_if(kCharsetOrder.begin(), kCharsetOrder.end(),
                                 [&](int charset) { return FontOffers(fontName_, charset); });
    }
    // The extension is stored as the known abbreviations list spells it; a value not in the list
    // leaves languageExt_ as it was.
    for (std::string_view abbreviation : LanguageAbbreviations()) {
        const QString candidate = QString::fromLatin1(abbreviation.data(), static_cast<int>(abbreviation.size()));
        if (candidate.compare(QString::fromStdString(info.LanguageExt), Qt::CaseInsensitive) == 0) {
            languageExt_ = candidate;
            break;
        }
    }
    // A code page of 1251 is kept; any page not listed, such as 0, becomes 1252.
    codePage_ = std::find(kCarriedCodePages.begin(), kCarriedCodePages.end(), info.CodePage) != kCarriedCodePages.end()
                    ? info.CodePage
                    : 1252;
}

void TfrmLanguageTranslation::FillGrid() {
    // The window is disabled while the rows are built.
    TBusy busy(this, true);
    // The rows are being replaced, so any search and its positions are reset; a row number found
    // before would now point at another entry.
    CloseSearchBox();
    model_->Clear();
    searchColumn_ = -1;
    searchText_.clear();
    lastFoundRow_ = -1;
    searchStartRow_ = -1;

    TakeCarriedSettings();
    const QFont base = vst_->font();
    model_->DefaultFont =
        LocalisedFont(base, manager_.DefaultInfo.FontCharset, QString::fromStdString(manager_.DefaultInfo.FontName), 9);
    model_->TranslationFont = LocalisedFont(base, charset_, fontName_, 9);
    delegate_->EditorFont = model_->TranslationFont;

    // "4.2.7" sets version_ to {4, 2, 7}; "4.2" or "4.x.7" leave version_ as it was. SaveFile
    // writes version_ back as the master's translation version.
    const QStringList parts = QString::fromStdString(manager_.DefaultInfo.TranslationVersion).split(QLatin1Char('.'));
    if (parts.size() == 3) {
        std::array<int, 3> numbers{};
        bool all = true;
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            numbers[static_cast<std::size_t>(i)] = parts[i].toInt(&ok);
            all = all && ok;
        }
        // A version that is not three numbers keeps the ones there are.
        if (all)
            version_ = numbers;
    }

    // The checks depend on the code page just taken, so they are set after TakeCarriedSettings.
    model_->Rules = TranslationCheckRules(codePage_);
    // The model keeps pointers into manager_.Entries, not copies, so an edit in the grid changes
    // the manager's entry that SaveFile writes.
    std::vector<TLTranslated*> entries;
    entries.reserve(static_cast<std::size_t>(manager_.Entries.Count()));
    for (int i = 0; i < manager_.Entries.Count(); ++i)
        entries.push_back(&manager_.Entries[i]);
    model_->SetEntries(std::move(entries));
    // Each fill starts sorted by index, ascending, whatever sort was shown before.
    sortColumn_ = colIndex;
    sortOrder_ = Qt::AscendingOrder;
    model_->SortRows(sortColumn_, sortOrder_);
    header_->setSortIndicator(sortColumn_, sortOrder_);
    UpdateStatusBar();
}

// ---------------------------------------------------------------------------------
// Saving

std::string TfrmLanguageTranslation::DuplicateKey() const {
    // Returns the key of the last entry whose key an earlier entry already has, or an empty string
    // when no key repeats; emplace keeps the first index of each key. For keys A, B, A the map is
    // {A: 0, B: 1}; scanning down from index 2, A's first index 0 is below 2, so "A" is returned.
    std::unordered_map<std::string, int> first;
    const TLTranslatedList& entries = manager_.Entries;
    for (int i = 0; i < entries.Count(); ++i)
        first.emplace(entries[i].Key(), i);
    for (int i = entries.Count() - 1; i >= 0; --i)
        if (first.at(entries[i].Key()) < i)
            return entries[i].Key();
    return {};
}

bool TfrmLanguageTranslation::SaveFile() {
    EndEdit();
    // Without a loaded master there are no entries to write; when the master is missing, the
    // message also says where it was looked for.
    if (!masterLoaded_) {
        QString message = QStringLiteral("There is no language file to save.");
        if (!MasterExists())
            message += QLatin1Char('\n') + MasterMissingMessage();
        Ask(TTranslationPrompt::Information, message, QMessageBox::Ok);
        return false;
    }
    const std::string duplicate = DuplicateKey();
    // A duplicate key stops the save before anything is changed.
    if (!duplicate.empty()) {
        Ask(TTranslationPrompt::Error,
            QStringLiteral("Files not saved.\r") + QString::fromStdString(duplicate) +
                QStringLiteral(" already exists!"),
            QMessageBox::Ok);
        return false;
    }
    // The window's carried settings go into the translated file's information before a name is
    // chosen, even when the save is later refused.
    TLInformation& info = manager_.TranslatedInfo;
    info.LanguageName = languageName_;
    info.CompanyName = companyName_;
    info.FontName = fontName_.toStdString();
    info.FontCharset = static_cast<std::uint8_t>(charset_);
    info.LanguageExt = languageExt_.toStdString();
    info.CodePage = static_cast<std::uint16_t>(codePage_);
    info.FileVersion = "4.1.0";
    // A translated file not on disk, such as a new file or one whose read failed and whose name
    // LoadPair cleared, needs a name first; the name it had is proposed.
    if (!FileExists(info.FileName)) {
        const QString proposed = QFileInfo(QString::fromStdString(info.FileName)).fileName();
        const QString chosen = AskFileName(TTranslationPrompt::SaveFile, languagesFolder_, proposed);
        if (chosen.isEmpty())
            return false;
        if (QFileInfo::exists(chosen) &&
            Ask(TTranslationPrompt::Question,
                QStringLiteral("The filename you entered already exists, would you like to overwrite it?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
            return false;
        info.FileName = chosen.toStdString();
        UpdateStatusBar();
    }
    // The master records the version kept by FillGrid, so {4, 2, 7} becomes "4.2.7".
    manager_.DefaultInfo.TranslationVersion =
        std::to_string(version_[0]) + "." + std::to_string(version_[1]) + "." + std::to_string(version_[2]);
    // failure stays empty unless a file is write-protected or a write throws. When both files are
    // protected, it holds the text for the translated file, the one checked last.
    QString failure;
    // A save writes both files: one that is write-protected stops it before either is.
    for (const std::string& file : {manager_.DefaultInfo.FileName, info.FileName})
        if (platform::IsWriteProtected(file))
            failure = QString::fromStdString(platform::WriteProtectedText(file));
    bool written = false;
    if (failure.isEmpty()) {
        // This shows only the wait cursor; the window stays enabled.
        TBusy busy(this);
        try {
            // The master is written before the translated file; an exception from either ends both
            // writes, and its text becomes the failure shown.
            manager_.SaveDefaultFile(false);
            written = manager_.SaveTranslatedFile(true);
        } catch (const std::exception& error) {
            failure = QString::fromUtf8(error.what());
        }
    }
    if (!failure.isEmpty()) {
        // Both files are replaced only once written whole: what was on disk stays,
        // and so do the changes here.
        Ask(TTranslationPrompt::Error, QStringLiteral("The language files were not saved.\n%1").arg(failure),
            QMessageBox::Ok);
        return false;
    }
    // A save that returned false without an exception shows no message and keeps the changes.
    if (!written)
        return false;
    // Reloading the translated file brings the manager's information in line with what was written
    // before OnSaved and the notified window hear of it.
    manager_.LoadTranslatedFile(info.FileName);
    if (manager_.OnSaved)
        manager_.OnSaved(manager_, manager_.TranslatedInfo.LanguageName);
    if (notifyWindow_ != 0)
        platform::SendSavedNotification(notifyWindow_);
    // Changes are cleared only after a full save, so a refused save keeps the close and open
    // questions.
    hasChanges_ = false;
    UpdateStatusBar();
    vst_->viewport()->update();
    return true;
}

bool TfrmLanguageTranslation::SaveFileAs() {
    EndEdit();
    const QString current = QString::fromStdString(manager_.TranslatedInfo.FileName);
    const QString chosen = AskFileName(TTranslationPrompt::SaveFile, languagesFolder_, QFileInfo(current).fileName());
    if (chosen.isEmpty())
        return false;
    // Choosing the current file again is not an overwrite; any other existing file asks, and only
    // Yes goes on.
    if (QFileInfo::exists(chosen) && chosen != current &&
        Ask(TTranslationPrompt::Question,
            QStringLiteral("The filename you entered already exists, would you like to overwrite it?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) != QMessageBox::Yes)
        return false;
    // The name is set before SaveFile because SaveFile writes to TranslatedInfo.FileName.
    const std::string previous = manager_.TranslatedInfo.FileName;
    manager_.TranslatedInfo.FileName = chosen.toStdString();
    UpdateStatusBar();
    if (SaveFile())
        return true;
    // Nothing was written under the new name: the file being worked on is still the old one.
    manager_.TranslatedInfo.FileName = previous;
    UpdateStatusBar();
    return false;
}

// ---------------------------------------------------------------------------------
// Closing

void TfrmLanguageTranslation::reject() {
    // Escape and other rejects go through close, so closeEvent asks about the changes instead of
    // the dialog ending at once.
    close();
}

void TfrmLanguageTranslation::closeEvent(QCloseEvent* event) {
    // An open edit is committed first, so it counts as a change.
    EndEdit();
    if (hasChanges_) {
        const auto answer =
            Ask(TTranslationPrompt::Question, QStringLiteral("Do you want to save the change you made?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // A save that did not happen keeps the window open with the changes.
        if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton ||
            (answer == QMessageBox::Yes && !SaveFile())) {
            event->ignore();
            return;
        }
    }
    // The placement is written only when the window really closes; done ends the dialog's modal
    // run with Rejected.
    WritePlacement();
    event->accept();
    QDialog::done(QDialog::Rejected);
}

void TfrmLanguageTranslation::keyPressEvent(QKeyEvent* event) {
    // The cell editor and the search box take their Escape first; else it closes the
    // window, asking about unsaved changes.
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Escape counts with no modifier or only the keypad one; any other combination goes on to
        // QDialog.
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------
// Editing, status and sorting

void TfrmLanguageTranslation::EndEdit() {
    // The editor is looked for as the current cell's index widget, and failing that as the view's
    // child named edtTranslation; it is closed only while the view reports editing.
    QWidget* editor = vst_->indexWidget(vst_->currentIndex());
    if (!editor)
        editor = vst_->findChild<QLineEdit*>(QStringLiteral("edtTranslation"));
    if (editor && vst_->Editing()) {
        // Commit comes before close, so the text is stored before the editor goes.
        emit delegate_->commitData(editor);
        emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TfrmLanguageTranslation::StartEditing(const QModelIndex& index) {
    // Only the translated column is edited.
    if (!index.isValid() || index.column() != colTranslated)
        return;
    // After the focus change has been handled.
    const QPersistentModelIndex target(index);
    // The persistent index follows its row through a sort. The checks drop the edit when that row
    // is gone, another cell has become current meanwhile, or an editor is already open.
    QTimer::singleShot(0, this, [this, target] {
        if (target.isValid() && vst_->currentIndex() == target && !vst_->Editing())
            vst_->edit(target);
    });
}

void TfrmLanguageTranslation::CycleStatus(int row) {
    // Each call steps the row's status to the one NextStatus gives.
    model_->SetStatus(row, NextStatus(model_->Entry(row).Status()));
}

void TfrmLanguageTranslation::HeaderClicked(int column) {
    // A click on the header of the column whose search box is open does not sort, and the box
    // stays over that column.
    if (searchBox_ && searchBox_->isVisible() && searchBox_->property("column").toInt() == column)
        return;
    EndEdit();
    if (column != sortColumn_)
        sortColumn_ = column;
    // The order flips on every click, including the first click on another column: if the grid is
    // sorted by index ascending, a click on Status sorts Status descending.
    sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    model_->SortRows(sortColumn_, sortOrder_);
    header_->setSortIndicator(sortColumn_, sortOrder_);
}

bool TfrmLanguageTranslation::eventFilter(QObject* object, QEvent* event) {
    // Mouse events are handled here and then passed on, so the view still takes the click and
    // moves its current cell.
    if (object == vst_->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QModelIndex index = vst_->indexAt(mouse->position().toPoint());
        // A quick second click comes as a double click instead of a press: it steps too.
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.column() == colStatus)
            CycleStatus(index.row());
        // A click on the translated cell that is already current changes no current index, so
        // currentChanged does not fire; StartEditing is called here instead.
        if (mouse->button() == Qt::LeftButton && index.isValid() && index.column() == colTranslated &&
            vst_->currentIndex() == index)
            StartEditing(index);
    } else if (object == vst_ && event->type() == QEvent::KeyPress) {
        // Space steps a status as a click on it does.
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = vst_->currentIndex();
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && current.isValid() &&
            current.column() == colStatus && !vst_->Editing()) {
            CycleStatus(current.row());
            // Returning true keeps Space from reaching the view.
            return true;
        }
    } else if (object == searchBox_ && event->type() == QEvent::KeyPress) {
        // The search runs on the press of Enter in the box. A release alone is the end
        // of a key pressed elsewhere (the Enter that closed "Text not found").
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Escape closes the box without searching; returning true keeps it from reaching the
        // window, which would close.
        if (key == Qt::Key_Escape) {
            CloseSearchBox();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchFromBox();
            return true;
        }
    }
    return QDialog::eventFilter(object, event);
}

// ---------------------------------------------------------------------------------
// Search

QLineEdit* TfrmLanguageTranslation::OpenSearchBox(int column) {
    // Columns without a search button get no box, and nullptr is returned.
    if (!TTranslationHeader::HasSearchButton(column))
        return nullptr;
    if (!searchBox_) {
        // A child of the window, laid over the grid: a screen reader finds it among the
        // window's controls, where it would not among the grid's cells.
        searchBox_ = new QLineEdit(this);
        searchBox_->setObjectName(QStringLiteral("edtSearch"));
        searchBox_->installEventFilter(this);
    }
    // The column is stored on the box itself; SearchFromBox and HeaderClicked read it back.
    searchBox_->setProperty("column", column);
    searchBox_->setAccessibleName(LangText(localisation_, TLConstant::Find, u"Find") + QStringLiteral(": ") +
                                  model_->Captions[column]);
    const QRect header = header_->geometry();
    // The box is placed just under the column's header section, mapped from the view to the window
    // since the box is the window's child; it takes the section's width and a height of 24. It is
    // placed again at each opening, so it follows a scrolled or resized column.
    const QPoint origin =
        vst_->mapTo(this, QPoint(header.left() + header_->sectionViewportPosition(column), header.bottom() + 1));
    searchBox_->setGeometry(origin.x(), origin.y(), header_->sectionSize(column), 24);
    // Each new search starts with an empty box.
    searchBox_->clear();
    searchBox_->show();
    searchBox_->raise();
    searchBox_->setFocus();
    return searchBox_;
}

void TfrmLanguageTranslation::CloseSearchBox() {
    // The box is hidden, not deleted; the next OpenSearchBox reuses it.
    if (searchBox_)
        searchBox_->hide();
}

void TfrmLanguageTranslation::SearchFromBox() {
    // A search from the box starts afresh: -1 makes SearchPass begin at row 0.
    searchColumn_ = searchBox_->property("column").toInt();
    searchText_ = searchBox_->text();
    lastFoundRow_ = -1;
    searchStartRow_ = -1;
    if (SearchPass(-1)) {
        CloseSearchBox();
        return;
    }
    // Clearing the text makes a following FindNext find nothing.
    searchText_.clear();
    Ask(TTranslationPrompt::Information, QStringLiteral("Text not found"), QMessageBox::Ok);
}

void TfrmLanguageTranslation::FindNext() {
    // This is set while the end-of-list question is open, so a FindNext arriving meanwhile does
    // nothing instead of asking again.
    if (askingEndOfList_)
        return;
    // The search goes on from the row after the last one found.
    if (SearchPass(lastFoundRow_))
        return;
    askingEndOfList_ = true;
    const auto answer =
        Ask(TTranslationPrompt::Information,
            QStringLiteral("You have reached the end of the list. Do you want to restart searching from the beginning"),
            QMessageBox::Yes | QMessageBox::No);
    askingEndOfList_ = false;
    // No ends the search. Yes keeps it, and the reset positions make the next FindNext start at
    // row 0.
    if (answer != QMessageBox::Yes) {
        searchColumn_ = -1;
        searchText_.clear();
    }
    lastFoundRow_ = -1;
    searchStartRow_ = -1;
}

// Looks for the search text in the search column, starting at the row after startRow and wrapping
// past the last row, and stops at the row where the search began.
bool TfrmLanguageTranslation::SearchPass(int startRow) {
    const int rows = model_->rowCount();
    if (searchText_.isEmpty() || searchColumn_ < 0 || rows == 0)
        return false;
    // With 5 rows, a start of -1 or of the last row (4) begins at 0; a start of 2 begins at 3.
    const int first = startRow < 0 || startRow >= rows - 1 ? 0 : startRow + 1;
    // A new search records where it began; a later pass that would begin exactly there has already
    // gone all the way round.
    if (startRow < 0 || searchStartRow_ < 0)
        searchStartRow_ = first;
    else if (first == searchStartRow_)
        return false; // every row has been looked at since the search began
    const QString needle = AsciiUpper(searchText_);
    int row = first;
    // With 5 rows, a search begun at 0 and a last match at 3: FindNext passes 3, row 4 is checked,
    // the next row is 0, the start, so false is returned and FindNext asks whether to restart.
    while (true) {
        if (AsciiUpper(model_->SearchValue(row, searchColumn_)).contains(needle)) {
            lastFoundRow_ = row;
            const QModelIndex index = model_->index(row, searchColumn_);
            // The grid takes the focus, and the found cell becomes current and selected, centred
            // in view; a found translated cell then opens its editor through currentChanged.
            vst_->setFocus();
            vst_->scrollTo(index, QAbstractItemView::PositionAtCenter);
            vst_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            return true;
        }
        const int next = (row + 1) % rows;
        if (next == searchStartRow_)
            return false;
        row = next;
    }
}

// Runs the window modally on path; saved is called after each successful save, through the
// manager's OnSaved.
void RunLanguageTranslation(const TLocalisation& localisation, QWidget* owner, const QString& path,
                            std::function<void()> saved) {
    // The window lives on the stack, so it is destroyed when this function returns, after
    // RunModal.
    TfrmLanguageTranslation window(localisation, owner);
    window.Manager().OnSaved = [saved = std::move(saved)](TLManager&, const std::string&) {
        if (saved)
            saved();
    };
    window.OpenFile(path);
    RunModal(window);
}

} // namespace nomenta
