/*
 * Stands in for the main window behind TMainWindowOperations so that secondary windows can be
 * tested over a real TMTDataFile. The constructor fills the document with default names and leaves
 * it unmodified; NewDocument, OpenDocument and SaveDocumentTo then clear, load or save that same
 * document. Most operations append a line with their name and arguments to Calls, and some also
 * bump a counter, so a test can check both the order of requests and how many there were. Product
 * code, card drive, last folder, recent files and start option are plain public fields that the
 * overrides read and write, and a test may preset them.
 */
#pragma once

#include "document/FileError.h"
#include "document/Guid.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"
#include "ui/widgets/MainWindowOperations.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace nomenta::test {

// The main window as the secondary windows see it, over a real document: new, open and
// save do to the document what the main window does, and every call is noted.
class TFakeMainWindow : public TMainWindowOperations {
public:
    explicit TFakeMainWindow(const TLocalisation& localisation) : document(localisation) {
        document.FillWithDefaultNames();
        // The modified flag is cleared after the fill, so each test starts from an unmodified
        // document whatever the fill did to the flag.
        document.SetModified(false);
    }

    TMTDataFile& Document() override { return document; }

    void NewDocument(TPanelFamily family, int language, const QString& displayName) override {
        Calls.append(QStringLiteral("NewDocument %1 %2 %3").arg(int(family)).arg(language).arg(displayName));
        ++newDocumentCalls;
        document.Clear();
        document.SetPanelFamily(family);
        document.SetLanguage(static_cast<std::uint8_t>(language));
        // Only LanguageChinese gets the default names; every other language gets the English
        // names.
        if (language == LanguageChinese)
            document.FillWithDefaultNames();
        else
            document.FillWithEnglishNames();
        // The fresh document counts as unmodified, and displayName becomes the current name even
        // though nothing is written to disk.
        document.SetModified(false);
        currentFileName = displayName;
    }

    bool OpenDocument(const QString& path) override {
        // A path that is not a regular file fails before anything is noted, so Calls and
        // openDocumentCalls count only opens of existing files.
        if (!QFileInfo(path).isFile())
            return false;
        Calls.append(QStringLiteral("OpenDocument ") + path);
        ++openDocumentCalls;
        lastFolder = QFileInfo(path).absolutePath();
        currentFileName = path;
        bool unknownKind = false;
        // The callback captures a local by reference, so it is set back to nullptr below before
        // that local goes out of scope. An unknown file kind and a TFileError both make the open
        // report false.
        document.OnUnknownFileKind = [&unknownKind](TMTDataFile&, const TGUID&) { unknownKind = true; };
        try {
            document.LoadFromFile(QFile::encodeName(path).toStdString());
        } catch (const TFileError&) {
            unknownKind = true;
        }
        document.OnUnknownFileKind = nullptr;
        // A product code tied to the other panel family is dropped. Codes 3 and 7 stay only for a
        // pfKAV document, and 5 and 9 only for pfDLNX; for example, code 3 after opening a pfDLNX
        // file becomes 0.
        if ((productCode == 3 || productCode == 7) && document.PanelFamily() != pfKAV)
            productCode = 0;
        if ((productCode == 5 || productCode == 9) && document.PanelFamily() != pfDLNX)
            productCode = 0;
        // The path stays current and lastFolder stays moved even when the load failed.
        return !unknownKind;
    }

    bool SaveDocumentTo(const QString& path) override {
        Calls.append(QStringLiteral("SaveDocumentTo ") + path);
        // CommitEdits runs before every save attempt, so commitCalls also counts saves that later
        // fail.
        CommitEdits();
        currentFileName = path;
        // A modified document, or one whose LabelSetID is null, gets a fresh ID; saving an
        // unchanged document that has an ID keeps it.
        if (document.Modified() || document.LabelSetID.IsNull())
            document.LabelSetID = TGUID::Create();
        try {
            document.SaveToFile(QFile::encodeName(path).toStdString());
        } catch (const TFileError&) {
            // On a write error the modified flag and recent files stay as they were, although
            // currentFileName has already moved to path.
            return false;
        }
        document.SetModified(false);
        // Removing before prepending keeps each path once, at the front of the list.
        recentFiles.removeAll(path);
        recentFiles.prepend(path);
        return true;
    }

    // Records a save made elsewhere: only the name and the recent list change, and the document
    // and its modified flag are untouched.
    void DocumentSavedTo(const QString& path) override {
        Calls.append(QStringLiteral("DocumentSavedTo ") + path);
        currentFileName = path;
        recentFiles.removeAll(path);
        recentFiles.prepend(path);
    }

    void SetProductCode(int code) override {
        Calls.append(QStringLiteral("SetProductCode %1").arg(code));
        productCode = code;
        // SetProductCode counts a refresh of the product text, while StoreProductCode sets the
        // same field without counting one.
        ++productTextRefreshes;
    }
    void StoreProductCode(int code) override {
        Calls.append(QStringLiteral("StoreProductCode %1").arg(code));
        productCode = code;
    }
    void ApplyPanelFamily(TPanelFamily family) override {
        Calls.append(QStringLiteral("ApplyPanelFamily %1").arg(int(family)));
        document.SetPanelFamily(family);
    }
    void CommitEdits() override { ++commitCalls; }

    QString CurrentFileName() const override { return currentFileName; }
    QString CardDrive() const override { return cardDrive; }
    void SetCardDrive(const QString& drive) override { cardDrive = drive; }
    QString LastFolder() const override { return lastFolder; }
    QStringList RecentFiles() const override { return recentFiles; }
    void RemoveRecentFile(const QString& path) override {
        Calls.append(QStringLiteral("RemoveRecentFile ") + path);
        recentFiles.removeAll(path);
    }
    void StoreStartOption(int option) override { startOption = option; }
    int StartOption() const override { return startOption; }
    int GridFontSize() const override { return 12; }

    TMTDataFile document;
    // The operations asked for that change the document or the product, in order.
    QStringList Calls;
    QString currentFileName = QStringLiteral("Untitled.mtl");
    QString cardDrive;
    QString lastFolder;
    QStringList recentFiles;
    int startOption = 0;
    int productCode = 0;
    int productTextRefreshes = 0;
    int newDocumentCalls = 0;
    int openDocumentCalls = 0;
    int commitCalls = 0;
};

} // namespace nomenta::test
