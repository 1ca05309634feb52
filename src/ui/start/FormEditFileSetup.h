#pragma once

#include "document/LabelCategories.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;

namespace nomenta {

class TLocalisation;
class TMainWindowOperations;
class TMTDataFile;

// Shows and changes the panel family of the current document. The controls:
// cmbLanguage (disabled, the one language), cmbPanel ("Select...", "KAV", "DL/NX"),
// the link lblWhatsThis to the panel type chooser, btnOk and btnCancel.
//
// A confirmed change carries the names over to the new family's lists through the
// document and then has the main window switch the family (SetProductCode (0),
// ApplyPanelFamily); Cancel, or OK with the document's own family, changes nothing.
class TfrmEditFileSetup : public QDialog {
    Q_OBJECT
public:
    TfrmEditFileSetup(const TLocalisation& localisation, TMainWindowOperations& mainWindow, QWidget* parent = nullptr);

    // Hands in the document (not kept beyond the window's use): the chosen values
    // become the document's language and panel family, and the panel box shows it.
    void SetDocument(TMTDataFile& document);

    TPanelFamily ChosenPanelFamily() const { return chosenFamily_; }
    std::uint8_t ChosenLanguage() const { return chosenLanguage_; }

    // OK: asks before a change of family and applies it when confirmed; the window
    // closes whatever the answer, with the result Accepted only when the family was
    // changed.
    void accept() override;

private:
    void PanelBoxChosen(int index);
    void ChoosePanelFromPictures();
    void SelectFamily(TPanelFamily family);

    const TLocalisation& localisation_;
    TMainWindowOperations& mainWindow_;
    TMTDataFile* document_ = nullptr;
    TPanelFamily chosenFamily_ = pfKAV;
    std::uint8_t chosenLanguage_ = LanguageChinese;
    QComboBox* panelBox_ = nullptr;
};

// The question before a change of panel family: the text of id 234 with its first
// "[...]" replaced by the document's family name and then the first remaining "[...]"
// by the chosen family's name.
QString ChangePanelTypeQuestion(const QString& question, TPanelFamily from, TPanelFamily to);
QString ChangePanelTypeQuestion(const TLocalisation& localisation, TPanelFamily from, TPanelFamily to);

} // namespace nomenta
