#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace nomenta {

// One question for a label file's name, as the open and save dialogs put it.
struct TFileDialogRequest {
    enum TKind { Open, Save };
    TKind Kind = Open;
    QString Title;
    QString Folder;
    // The name the save dialog proposes; empty for the open dialog.
    QString ProposedName;
    // "Nomenta files (*.mtl)"; several filters are separated by ";;".
    QString Filter;
    // What the save dialog appends to a name typed without an extension: the first
    // extension of the chosen filter when the filter names one, else this.
    QString DefaultSuffix = QStringLiteral("mtl");
};

// Asks for an existing label file; empty when the user cancelled.
QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request);
// Asks where to save a file: the default suffix (".mtl") is appended when the user
// types no extension, and replacing an existing file is confirmed. Empty when cancelled.
// With several filters, choosing one puts its extension in place of the extension of the
// name in the field, so that the name returned agrees with the filter chosen last unless
// the user typed another extension after choosing; callers that write several formats
// go by the returned name's extension.
QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request);

// Tests only: the next AskOpenFileName or AskSaveFileName answers with this function
// instead of showing a dialog; it is used once, then cleared. Without it the dialog runs
// through RunModal (ui/widgets/ModalWindows.h), so that a test may work the dialog itself.
void SetNextFileDialogAnswerForTests(std::function<QString(const TFileDialogRequest&)> answer);

} // namespace nomenta
