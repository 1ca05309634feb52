// The secondary windows as the main window opens them: each one modal over the main
// window, handed what it needs for one use, and freed afterwards.
#include "ui/card/FormSelectSDCard.h"
#include "ui/main/FormMain.h"
#include "ui/start/FormAboutBox.h"
#include "ui/start/FormEditFileSetup.h"
#include "ui/start/FormGettingStarted.h"
#include "ui/start/FormInfo.h"
#include "ui/start/FormViewProduct.h"
#include "ui/widgets/ModalWindows.h"

#include <optional>

namespace nomenta {

void TfrmMain::ShowGettingStarted(int startOption) {
    // The New page's "What's this?" link asks through the panel type chooser.
    const TLocalisation& localisation = localisation_;
    auto chooser = [&localisation](QWidget* owner) -> std::optional<TPanelFamily> {
        const TPanelFamily family = TfrmViewProduct::Choose(localisation, owner);
        if (family == pfNone)
            return std::nullopt;
        return family;
    };
    TfrmGettingStarted::Execute(this, *this, startOption, chooser);
    ReturnFocusToGrid();
}

void TfrmMain::TransferToCard() {
    // The card window commits again when the transfer starts; committing here as well
    // keeps a name being typed from waiting in its editor behind the modal window.
    CommitEdits();
    TfrmSelectSDCard::Execute(this, *this);
    ReturnFocusToGrid();
}

void TfrmMain::EditFileSetup() {
    // A name still being typed must be in the document before the names are carried
    // over to the other family's lists.
    CommitEdits();
    TfrmEditFileSetup window(localisation_, *this, this);
    window.SetDocument(*document_);
    RunModal(window);
    ReturnFocusToGrid();
}

void TfrmMain::ShowInfo() {
    TfrmInfo window(localisation_, this);
    RunModal(window);
    ReturnFocusToGrid();
}

void TfrmMain::ShowAbout() {
    // Deletes itself when it closes.
    auto* about = new TfrmAboutBox(localisation_, this);
    RunModal(*about);
    ReturnFocusToGrid();
}

} // namespace nomenta
