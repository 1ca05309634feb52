#pragma once

#include "document/LabelCategories.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace nomenta {

class TDriveListView;
class TLocalisation;
class TMainWindowOperations;
class TStartList;

// Getting Started: where every use of the program starts. It offers four ways to a
// label document: the import from the touchscreen's card (recommended: it also takes
// over the card's language, panel family and product), a recent file, any file chosen
// in the open dialog, or a new document of a chosen panel family; a fifth page shows
// help. It never holds the document: it hands the choice to the main window and
// closes. Closing it without a choice changes nothing in the main window.
class TfrmGettingStarted : public QDialog {
    Q_OBJECT
public:
    // The rows of the page list, in order.
    enum TPage { pgRecommended = 0, pgRecent = 1, pgNew = 2, pgOpen = 3, pgHelp = 4 };

    // Asks the user for a panel family (the panel type chooser); nullopt when cancelled.
    using TPanelTypeChooser = std::function<std::optional<TPanelFamily>(QWidget* owner)>;

    explicit TfrmGettingStarted(TMainWindowOperations& mainWindow, QWidget* parent = nullptr);
    ~TfrmGettingStarted() override;

    // The main window's ShowGettingStarted: a window with its recent files, last folder
    // and the start option (0 Recommended, 1 Recent), shown modally (RunModal) and
    // freed again.
    // The chooser, when given, answers the New page's "What's this?" link.
    static void Execute(QWidget* owner, TMainWindowOperations& mainWindow, int startOption,
                        TPanelTypeChooser panelTypeChooser = {});

    // Handed over before the window is shown.
    void SetRecentFiles(const QStringList& files);
    void SetBrowseFolder(const QString& folder) { browseFolder_ = folder; }
    void SetStartOption(int option) { startOption_ = option; }
    void SetPanelTypeChooser(TPanelTypeChooser chooser);

    int StartOption() const { return startOption_; }
    // The page shown (never pgOpen).
    TPage CurrentPage() const { return currentPage_; }
    TPanelFamily ChosenPanelFamily() const { return chosenFamily_; }
    int ProductCode() const { return productCode_; }
    std::uint8_t LanguageCode() const { return languageCode_; }
    // The drive handed to the main window as its card drive.
    const QString& DriveText() const { return driveText_; }
    const QString& FilePath() const { return filePath_; }
    const QString& FileFolder() const { return fileFolder_; }
    TDriveListView& DeviceList() const { return *vstDevices; }

    // Lists and judges the drives again (at creation, on drive changes, when a verdict
    // changes); the focused card stays focused.
    void RefreshDeviceList();
    // The import from the focused drive: the newest matching label file on the card,
    // or a new document named after the touchscreen's model and family.
    void Import();
    // Opens the file when it exists and closes the window; else nothing happens. The
    // import message follows only a file that opened.
    void FinishWithFile(const QString& path, bool withMessage);
    void FinishWithNewDocument(const QString& displayName, bool withMessage);
    // The open dialog; a chosen file goes to FinishWithFile.
    void BrowseForFile();

    // Tests only: the next open dialog answers this path (empty: cancelled) instead of
    // asking; used once.
    static void SetNextOpenFileNameForTests(std::optional<QString> path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Makes the New or the Help page in its place when it is first shown.
    void MakePage(TPage page);
    void CreateTitleArea(QWidget* parent);
    QWidget* CreateRecommendedPage();
    QWidget* CreateRecentPage();
    QWidget* CreateNewPage();
    QWidget* CreateHelpPage();
    QLabel* PageTitle(const QString& text, QWidget* parent) const;
    QLabel* Paragraph(const QString& text, QWidget* parent) const;
    QString Text(int id, std::u16string_view english) const;

    void ShowPage(TPage page);
    void PageRowFocused(int row);
    void PageRowClicked(int row);
    void PageRowEnter(int row);
    void DeviceListRebuilt();
    void DeviceRowFocused(int row);
    void DeviceRowActivated(int row);
    void RecentFileChosen(int row);
    void PanelTypeChosen(int index);
    void WhatsThisClicked();
    void NewClicked();
    // The removable drive that holds path, or the root of its file system.
    QString DriveOfPath(const QString& path) const;
    void ShowImportMessage();

    TMainWindowOperations& mainWindow_;
    const TLocalisation& localisation_;
    TPanelFamily chosenFamily_ = pfKAV;
    int productCode_ = 0;
    std::uint8_t languageCode_ = LanguageChinese;
    QString driveText_;
    QString fileFolder_;
    QString filePath_;
    int startOption_ = 0;
    QStringList recentFiles_;
    QString browseFolder_;
    QString dataFolder_;
    QString focusedDriveRoot_;
    // pgOpen until the first page is shown.
    TPage currentPage_ = pgOpen;
    TPanelTypeChooser panelTypeChooser_;
    bool shownOnce_ = false;
    bool helpMade_ = false;

    TStartList* vstPages;
    QStackedWidget* pgcPages;
    QGroupBox* grpDevices;
    TDriveListView* vstDevices;
    QLabel* lblNoDevices;
    QPushButton* btnImport;
    TStartList* vstRecentFiles;
    TStartList* vstBrowse;
    QLabel* lblNoRecentFiles;
    // The New page's controls; null until the page is made.
    QComboBox* cmbLanguage = nullptr;
    QComboBox* cmbPanel = nullptr;
    QLabel* lblWhatsThis = nullptr;
    QPushButton* btnNew = nullptr;
};

} // namespace nomenta
