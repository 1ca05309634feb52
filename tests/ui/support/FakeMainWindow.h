#pragma once

#include "document/MTDataFile.h"
#include "ui/main/MainWindowOperations.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace nomenta::test {

// The main window's side of the secondary windows, over a real document: it keeps
// what was asked of it, and ApplyPanelFamily switches the document's family in place
// as the main window does.
class TFakeMainWindow : public TMainWindowOperations {
public:
    explicit TFakeMainWindow(const TLocalisation& localisation) : document_(localisation) {}

    TMTDataFile& Document() override { return document_; }

    void NewDocument(TPanelFamily family, int language, const QString& displayName) override {
        Calls.append(QStringLiteral("NewDocument %1 %2 %3").arg(int(family)).arg(language).arg(displayName));
    }
    void OpenDocument(const QString& path) override { Calls.append(QStringLiteral("OpenDocument ") + path); }
    bool SaveDocumentTo(const QString& path) override {
        Calls.append(QStringLiteral("SaveDocumentTo ") + path);
        return true;
    }
    void SetProductCode(int code) override {
        Calls.append(QStringLiteral("SetProductCode %1").arg(code));
        ProductCode = code;
    }
    void StoreProductCode(int code) override {
        Calls.append(QStringLiteral("StoreProductCode %1").arg(code));
        ProductCode = code;
    }
    void ApplyPanelFamily(TPanelFamily family) override {
        Calls.append(QStringLiteral("ApplyPanelFamily %1").arg(int(family)));
        document_.SetPanelFamily(family);
    }
    void CommitEdits() override { Calls.append(QStringLiteral("CommitEdits")); }

    QString CurrentFileName() const override { return QStringLiteral("Untitled.mtl"); }
    QString CardDrive() const override { return cardDrive_; }
    void SetCardDrive(const QString& drive) override { cardDrive_ = drive; }
    QString LastFolder() const override { return {}; }
    QStringList RecentFiles() const override { return {}; }
    void StoreStartOption(int option) override { startOption_ = option; }
    int StartOption() const override { return startOption_; }
    int GridFontSize() const override { return 12; }

    // Every operation asked for, in order, with its arguments.
    QStringList Calls;
    int ProductCode = 3;

private:
    TMTDataFile document_;
    QString cardDrive_;
    int startOption_ = 0;
};

} // namespace nomenta::test
