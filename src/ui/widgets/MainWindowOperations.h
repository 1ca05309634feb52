#pragma once

#include "document/LabelCategories.h"

#include <QString>
#include <QStringList>

namespace nomenta {

class TMTDataFile;

// What the secondary windows (Getting Started, the card transfer windows, file
// setup) may ask of the main window. They are handed the document and this
// interface for one use and keep neither.
class TMainWindowOperations {
public:
    virtual ~TMainWindowOperations() = default;

    virtual TMTDataFile& Document() = 0;

    // A new document of the family and touchscreen language, shown under displayName.
    virtual void NewDocument(TPanelFamily family, int language, const QString& displayName) = 0;
    // Opens a label file; does nothing when no file exists at the path. True when the
    // file was read as a label document; false when there was none, or when it could not
    // be read or was no label file (the user has been told).
    virtual bool OpenDocument(const QString& path) = 0;
    // Saves the document there and makes it the current file; false when the file
    // could not be written (the user has been told).
    virtual bool SaveDocumentTo(const QString& path) = 0;
    // The document was written to path by someone else (the card transfer's copy) and
    // is unmodified: path becomes the current file, as after SaveDocumentTo.
    virtual void DocumentSavedTo(const QString& path) = 0;
    // Sets the touchscreen product code and refreshes the status bar's product text.
    virtual void SetProductCode(int code) = 0;
    // Sets the product code without refreshing the status bar.
    virtual void StoreProductCode(int code) = 0;
    // Changes the document's panel family in place and rebuilds the grids.
    virtual void ApplyPanelFamily(TPanelFamily family) = 0;
    // Ends every open in-cell edit, committing the typed text.
    virtual void CommitEdits() = 0;

    // The current label file's full path, or a new document's display name.
    virtual QString CurrentFileName() const = 0;
    // The drive of the card imported from or last opened through Getting Started.
    virtual QString CardDrive() const = 0;
    virtual void SetCardDrive(const QString& drive) = 0;
    virtual QString LastFolder() const = 0;
    // Recently used label files, most recent first.
    virtual QStringList RecentFiles() const = 0;
    // Drops a recent file that can no longer be opened.
    virtual void RemoveRecentFile(const QString& path) = 0;
    // The page Getting Started opens on next time (0 Recommended, 1 Recent); kept in
    // memory until the next full write of the settings.
    virtual void StoreStartOption(int option) = 0;
    virtual int StartOption() const = 0;
    // The grid font size of the settings, used by Getting Started's lists too.
    virtual int GridFontSize() const = 0;
};

} // namespace nomenta
