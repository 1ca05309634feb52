#pragma once

#include "localisation/LanguageManager.h"

#include <QDialog>
#include <QMessageBox>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QTableView;
class QToolBar;

namespace nomenta {

class TLocalisation;
class TTranslationDelegate;
class TTranslationHeader;
class TTranslationModel;
class TTranslationView;

// A question, notice or file dialog of the translation window, as the tests see it.
struct TTranslationPrompt {
    enum TKind { Question, Information, Error, OpenFile, SaveFile };
    TKind Kind = Question;
    QString Text;
    QMessageBox::StandardButtons Buttons;
    QString Folder;       // file dialogs: where they start
    QString ProposedName; // the save dialog: the name it proposes
};
struct TTranslationAnswer {
    QMessageBox::StandardButton Button = QMessageBox::NoButton;
    QString FileName; // file dialogs: the chosen file, empty for Cancel
};

// The translator's editor for language files: the English master's texts next to
// their translations in one language, a status per text, and the checks translators
// know. Works with a language manager of its own; the owner binds the manager's
// OnSaved to reload the program's languages after every save.
class TfrmLanguageTranslation : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLanguageTranslation(const TLocalisation& localisation, QWidget* parent = nullptr);
    ~TfrmLanguageTranslation() override;

    TLManager& Manager() { return manager_; }
    // The opening call: loads the master of the languages folder and the file, and
    // fills the grid; nothing when the file is already the translated one.
    void OpenFile(const QString& path);

    // The commands of the File menu. Save and Save As return true when the file was written.
    void NewFile();
    void OpenFileDialog();
    bool SaveFile();
    bool SaveFileAs();

    bool HasChanges() const { return hasChanges_; }
    TTranslationModel& Model() const { return *model_; }
    TTranslationView& Grid() const { return *vst_; }
    // The window the program's first argument named, told of every completed save; 0 none.
    std::uint32_t NotifyWindow() const { return notifyWindow_; }
    void SetNotifyWindow(std::uint32_t window) { notifyWindow_ = window; }
    // The carried file settings.
    const QString& CarriedLanguageExt() const { return languageExt_; }
    int CarriedCodePage() const { return codePage_; }
    int CarriedCharset() const { return charset_; }

    // Search: opens a column's search box; runs a pass as Enter in the box would.
    QLineEdit* OpenSearchBox(int column);
    // F3: the next match after the last one found.
    void FindNext();
    int SearchColumn() const { return searchColumn_; }
    int LastFoundRow() const { return lastFoundRow_; }
    // A click on a column header, as the mouse gives it.
    void HeaderClicked(int column);
    int SortColumn() const { return sortColumn_; }
    Qt::SortOrder SortOrder() const { return sortOrder_; }

    // Tests only: answers every question and file dialog of these windows instead of
    // the user; stays until replaced, an empty function restores the real dialogs.
    static void SetAnswererForTests(std::function<TTranslationAnswer(const TTranslationPrompt&)> answerer);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* object, QEvent* event) override;

public slots:
    void reject() override;

private:
    void CreateControls();
    void SetTexts();
    void ReadPlacement();
    void WritePlacement();
    void EndEdit();
    // Yes saved (or No): true when the caller may go on.
    bool AskToSave(const QString& question);
    void LoadPair(const QString& path);
    void FillGrid();
    void TakeCarriedSettings();
    void UpdateStatusBar();
    void StartEditing(const QModelIndex& index);
    void MoveEditor(QWidget* editor, int delta);
    void CycleStatus(int row);
    bool SearchPass(int startRow);
    void SearchFromBox();
    void CloseSearchBox();
    std::string DuplicateKey() const;

    QMessageBox::StandardButton Ask(TTranslationPrompt::TKind kind, const QString& text,
                                    QMessageBox::StandardButtons buttons, const QString& title = {});
    QString AskFileName(TTranslationPrompt::TKind kind, const QString& folder, const QString& proposed);

    const TLocalisation& localisation_;
    TLManager manager_;
    TTranslationModel* model_ = nullptr;
    TTranslationDelegate* delegate_ = nullptr;
    TTranslationHeader* header_ = nullptr;
    TTranslationView* vst_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* lblCount_ = nullptr;
    QLabel* lblPath_ = nullptr;
    QLabel* lblChecks_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QAction* actNew_ = nullptr;
    QAction* actOpen_ = nullptr;
    QAction* actSave_ = nullptr;
    QAction* actSaveAs_ = nullptr;
    QAction* actExit_ = nullptr;
    QAction* actFindNext_ = nullptr;
    QAction* actFind_ = nullptr;

    QString languagesFolder_; // empty when it could not be made
    QString dataFolder_;
    bool hasChanges_ = false;
    // The master was read: only then is there anything a save may write.
    bool masterLoaded_ = false;
    std::uint32_t notifyWindow_ = 0;

    // Carried file settings.
    std::string languageName_;
    std::string companyName_;
    QString fontName_;
    int charset_ = 0;
    QString languageExt_ = QStringLiteral("ENU");
    int codePage_ = 1252;
    std::array<int, 3> version_{1, 0, 0};

    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    int searchColumn_ = -1;
    QString searchText_;
    int lastFoundRow_ = -1;
    int searchStartRow_ = -1;
    bool askingEndOfList_ = false;
};

// The Translate action: the window, modal over the owner, on the file; saved runs
// after every save (the program reloads its languages there). Freed when it closes.
void RunLanguageTranslation(const TLocalisation& localisation, QWidget* owner, const QString& path,
                            std::function<void()> saved);

} // namespace nomenta
