#pragma once

#include "document/LabelCategories.h"
#include "ui/main/LabelGridContext.h"
#include "ui/main/LabelProgress.h"
#include "ui/main/MainActions.h"
#include "ui/main/MainSettings.h"
#include "ui/widgets/MainWindowOperations.h"

#include <QMainWindow>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QTabWidget;
class QUndoStack;

namespace nomenta {

class TLabelCheckPanel;
class TLabelCounterPanel;
class TLabelGrid;
class TLocalisation;
class TMainSearch;
class TMainStatusBar;
class TMTDataFile;
class TQZLabel;
struct TLabelStateChange;
struct TNamesImportPlan;
struct TUndoStepName;

// The main window: owner of the one label document for the whole run, of the settings
// and the recent files. It shows the document's labels in nine tabs of label grids and
// carries the menus, toolbars and status bar from which every other window is reached.
// Those windows are handed the document and call back through the operations below.
class TfrmMain : public QMainWindow, public TMainWindowOperations {
    Q_OBJECT
public:
    static constexpr int TabCount = kMainGridCount;
    // Shown in the caption after the product name.
    static constexpr const char* VersionSuffix = "BETA";

    // The localisation state gives every text and font; it must outlive the window.
    // The settings are read from TMainSettings::DefaultPath of the program's name.
    explicit TfrmMain(TLocalisation& localisation, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // --- Operations for the other windows ---

    // Replaces the document by a new one of the family and touchscreen language: default
    // names for Chinese (19), English names otherwise; named displayName, unmodified.
    void NewDocument(TPanelFamily family, int language, const QString& displayName) override;
    // Opens a label file; does nothing when no file exists at the path. A file that
    // cannot be read or is no label file is reported and changes nothing; false then.
    bool OpenDocument(const QString& path) override;
    // Saves the document to the path (after committing open edits) and writes the
    // settings. False, after telling the user, when the file could not be written:
    // the document then stays modified.
    bool SaveDocumentTo(const QString& path) override;
    void DocumentSavedTo(const QString& path) override;
    // The touchscreen product of the card last imported from or transferred to
    // (0 none, 3 QZ80 KAV, 7 QZ60 KAV, 5 and 9 DL/NX); SetProductCode also refreshes
    // the status bar, StoreProductCode does not.
    void SetProductCode(int code) override;
    void StoreProductCode(int code) override;
    // Sets the document's panel family and rebuilds the grids for it.
    void ApplyPanelFamily(TPanelFamily family) override;
    // Ends every open label edit, keeping the typed text.
    void CommitEdits() override;
    // After the Language Translation window saved a language file: texts, default
    // label names and fonts follow the new files; Modified stays as it was.
    void ReloadLanguages();
    // Sets every text of the window in the interface language.
    void LocaliseMainWindow();

    // --- Undo and redo ---

    // The entry for any change of label names and status flags made outside the grids
    // (a names import): the whole change becomes one step of Edit > Undo, shown as
    // "Undo <name>" (the caption of the command that made it, looked up in the interface
    // language each time the menu is named).
    // Open label edits are committed first; then the names and status flags of labels
    // are noted, change runs (it changes labels through TQZLabel's own operations, such
    // as SetLabelName, CommitName and SetStatus), and when any of them differs afterwards
    // the step is kept; nothing changed, nothing kept. labels must hold every label that
    // change may touch: a change to another is not undone. The grids, the counters and
    // the search follow. change must not free or replace labels (New, Open, a change of
    // panel family), since steps keep pointers to them.
    void ChangeLabels(const TUndoStepName& name, const std::vector<TQZLabel*>& labels,
                      const std::function<void()>& change);
    // Edit > Undo and Redo; nothing when there is nothing to undo or redo. Open label
    // edits are committed first. Back at the last save (or open) the document counts as
    // unmodified; anywhere else as modified.
    void Undo();
    void Redo();
    QUndoStack& UndoStack() const { return *undoStack_; }

    // --- Settings and recent files ---
    int StartOption() const override;
    // Into the settings in memory; reaches the file with the next WriteSettings.
    void StoreStartOption(int option) override;
    // The full write of the settings file.
    bool WriteSettings();
    // Puts a label file first in the recent files.
    void AddRecentFile(const QString& path);
    void RemoveRecentFile(const QString& path) override;
    QStringList RecentFiles() const override;
    const TMainSettings& Settings() const { return *settings_; }

    // --- State ---
    TMTDataFile& Document() override { return *document_; }
    const TMTDataFile& Document() const { return *document_; }
    TLocalisation& Localisation() const { return localisation_; }
    // The path of the current label file, or the display name of a new document.
    QString CurrentFileName() const override { return currentFileName_; }
    QString LastFolder() const override { return lastFolder_; }
    void SetLastFolder(const QString& folder) { lastFolder_ = folder; }
    // The drive of the card the document came from; handed to the Transfer window.
    QString CardDrive() const override { return cardDrive_; }
    void SetCardDrive(const QString& drive) override { cardDrive_ = drive; }
    int ProductCode() const { return productCode_; }
    int GridFontSize() const override { return gridContext_.GridFontSize; }
    // The program's data folder, where the dialogs start.
    const QString& DataFolder() const { return dataFolder_; }
    // DataFolder + "Languages/Chinese.lan", the file the translator edits.
    const QString& TranslationFile() const { return translationFile_; }
    // The label grid of tab 1 to 9, and of the active tab. A tab's grid is made when the
    // tab first shows or when it is first asked for here, with the rows, order and
    // focus it would have had all along.
    TLabelGrid& Grid(int tab) const;
    TLabelGrid& ActiveGrid() const;
    TLabelCounterPanel& CounterPanel(int tab) const;
    const TMainActions& Actions() const { return actions_; }
    // The search over every tab with its history.
    TMainSearch& Search() const { return *search_; }
    // The Check Labels panel (hidden until Edit > Check Labels).
    // The label check's panel, made when first asked for.
    TLabelCheckPanel& CheckPanel();
    // Goes to a label of the document's family as a search hit does: its tab becomes the
    // active one and its row the focused one, with the label editor open on its name.
    // Nothing for a label that is not there (the document changed since it was named).
    void GoToLabel(TLabelCategory category, std::size_t index);
    // The text the status bar's product pane shows.
    QString ProductText() const;
    // The first command-line argument when it named an existing ".mtl" file; the start
    // opens it in place of Getting Started.
    const QString& CommandLineFile() const { return commandLineFile_; }
    // The command line asked to start on a new document without Getting Started.
    bool NoStartWindow() const { return noStartWindow_; }
    // Notes the label file of the program's arguments (the constructor notes the
    // program's own); takes effect when the window is first shown.
    void NoteCommandLine(const QStringList& arguments);

    // An interface text as Unicode text.
    QString Text(int number, std::u16string_view englishDefault) const;

    // --- Actions ---
    // Save: Save As for a new document, else saved where it was. False when not saved.
    bool SaveFile();
    // Save As: asks for a name; false when cancelled or not saved.
    bool SaveFileAs();
    // The menu's Open: the question about unsaved changes, then the open dialog.
    void OpenFile();
    // The toolbar's Open: the question, then Getting Started.
    void OpenButton();

    // --- The secondary windows, each modal over this one and freed after use ---
    // Getting Started on the page of the start option (0 Recommended, 1 Recent); it
    // replaces the document through NewDocument or OpenDocument, or changes nothing.
    void ShowGettingStarted(int startOption);
    // The Transfer action: the card window with the card drive, the document and the
    // current file; a successful transfer makes the card copy the current file.
    void TransferToCard();
    // Edit File Setup with the document (the action and the product pane).
    void EditFileSetup();
    void ShowInfo();
    // The Print action: the report selection, then the chosen categories printed or
    // previewed (ui/reports/ReportRun.cpp).
    void PrintLabels();
    // The About box frees itself when it closes.
    void ShowAbout();

    // --- Label names from and to a spreadsheet (MainNames.cpp) ---
    // Import Names: the open dialog, the file read and checked against the document,
    // then the preview; OK applies the plan through ApplyNamesImport, anything else
    // changes nothing.
    void ImportNames();
    // Export Names: the save dialog, then the names of the document's family written
    // as CSV or as an Excel workbook, by the extension.
    void ExportNames();
    // Commits every change of the plan as typed names are committed, as one step of
    // Edit > Undo ("Undo Import Names"); the grids, the counters and the search follow,
    // and the document ends modified when a name changed. The one place an import
    // changes the document.
    void ApplyNamesImport(const TNamesImportPlan& plan);
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateTabs();
    // Makes the grid and the counter of a tab (1 to 9), if not made yet.
    void BuildTab(int tab);
    void LocaliseGrid(TLabelGrid& grid);
    void ConnectActions();
    void CreateSearch();
    void ConnectDocument();
    void ReadWindowPlace();
    void RestoreTab();
    void RestoreGridFocus();
    void StartMessage();

    // Rows for a label added to a list of the current family.
    void LabelAdded(TLabelCategory category, TQZLabel& label);
    void PanelFamilyChanged(TPanelFamily family);
    void UnknownFileKind();

    // The common first and last steps of every rebuild of the grids.
    void BeginRebuild();
    void EndRebuild();
    void EmptyGrids();
    void SortGrids();
    void SetTabCaptions();
    void UpdateCaption();
    void UpdateProductText();
    void UpdateGridContext();
    // Counters of every tab and the overall one; skipped while the grids are rebuilt.
    void UpdateProgress();
    void ResetProgress();
    TLabelProgress TabProgress(int tab) const;

    // "Save changes?" before an open or a close: true when the caller may go on (the
    // document was saved, or the user chose not to).
    bool AskToSaveChanges();
    void LabelTextCommitted();
    // A change of label names and statuses as one step of the undo stack, named name.
    void RecordLabelChange(const TUndoStepName& name, const std::vector<TQZLabel*>& labels,
                           const std::function<void()>& change);
    // After an undo, a redo or a change from outside the grids: the rows, the counters
    // and the search follow the labels.
    void LabelsRestored(const std::vector<TQZLabel*>& labels);
    void UndoStep(bool undo);
    // The tab whose grid shows one of the labels, the active one first; 0 for none.
    int TabShowingAny(const std::vector<TLabelStateChange>& changes) const;
    // The labels are about to be replaced or were replaced: no step may refer to them.
    void ClearUndo();
    // The texts of Edit > Undo and Redo, in the interface language of now: also the
    // steps' names are looked up here, so that a language reload renames them.
    void UpdateUndoActions();
    // The name of a grid's change in Edit > Undo: the caption of the grid's command.
    static TUndoStepName ChangeName(TLabelChangeKind kind);
    void ShowFileError(const QString& message);
    void ShowNotice(const QString& message);
    // The window a message box belongs over: the topmost modal window (the transfer's
    // progress window stays on top, and a box under it could not be reached), else this.
    QWidget* MessageOwner();
    // After a window of its own closed: this window is the active one, with the
    // keyboard in the grid of the active tab.
    void ReturnFocusToGrid();
    TMainSettingsSnapshot SettingsSnapshot() const;

    TLocalisation& localisation_;
    std::unique_ptr<TMTDataFile> document_;
    std::unique_ptr<TMainSettings> settings_;
    TLabelGridContext gridContext_;
    TMainActions actions_;
    QTabWidget* pgCtrlMain = nullptr;
    std::array<QWidget*, TabCount> sheets_{};
    // Null until the tab is made (BuildTab).
    std::array<TLabelGrid*, TabCount> grids_{};
    std::array<TLabelCounterPanel*, TabCount> counterPanels_{};
    // What a tab not made yet would show: its rows in the order they came, the first
    // SortedRows of them sorted at the end of the last rebuild (later ones stay below, as
    // in a grid), and the focus restored from the settings.
    struct TUnbuiltTab {
        std::vector<TQZLabel*> Rows;
        std::size_t SortedRows = 0;
        std::optional<TGridFocus> Focus;
    };
    std::array<TUnbuiltTab, TabCount> unbuiltTabs_;
    // The counters show the document's progress (UpdateProgress ran since the last reset).
    bool progressShown_ = false;
    TMainStatusBar* statusBar_ = nullptr;
    TMainSearch* search_ = nullptr;
    TLabelCheckPanel* checkPanel_ = nullptr;
    QUndoStack* undoStack_ = nullptr;

    QString dataFolder_;
    QString translationFile_;
    QString lastFolder_;
    QString currentFileName_;
    QString cardDrive_;
    QString commandLineFile_;
    int productCode_ = 0;
    std::vector<std::string> recentFiles_;
    int rebuildDepth_ = 0;
    // Above 0 while labels change one by one: the counters are recomputed once, after.
    int progressHold_ = 0;
    bool firstShowDone_ = false;
    bool noStartWindow_ = false;
};

// The caption's version: the second to fourth numbers of the program's four-part
// version ("1.0.0.0" reads "0.0.0").
QString CaptionVersionText(const QString& fileVersion);

// The label file named by the program's first argument (arguments as main receives
// them, the program first; options skipped): an existing file with the extension ".mtl", as an
// absolute path; empty for anything else, a decimal number (a window to notify) included.
QString LabelFileArgument(const QStringList& arguments);

} // namespace nomenta
