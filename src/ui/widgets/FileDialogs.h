#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace nomenta {

// One question for a file's name, as the open and save dialogs put it.
struct TFileDialogRequest {
    enum TKind { Open, Save };
    TKind Kind = Open;
    QString Title;
    QString Folder;
    // The name the save dialog proposes; empty for the open dialog.
    QString ProposedName;
    // "Nomenta files (*.mtl)"; several filters are separated by ";;".
    QString Filter;
    // The save dialog: the position in Filter of the filter chosen at first.
    int SelectedFilter = 0;
    // What the save dialog appends to a name typed without an extension: the first
    // extension of the chosen filter when the filter names one, else this.
    QString DefaultSuffix = QStringLiteral("mtl");
    // The save dialog asks before an existing file is replaced. Off where the caller
    // still changes the name after the dialog, so a question would name another file.
    bool ConfirmOverwrite = true;
};

// A save dialog's answer: the file and the position in the request's Filter of the
// filter chosen last.
struct TSaveFileAnswer {
    QString Path;
    int Filter = 0;
};

// Asks for an existing file; empty when the user cancelled.
QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request);
// Asks where to save a file: the default suffix (".mtl") is appended when the user
// types no extension, and replacing an existing file is confirmed unless the request
// says otherwise. Nothing when cancelled.
// With several filters, choosing one puts its extension, in lower case, in place of the
// extension of the name in the field, so that the name returned agrees with the filter
// chosen last unless the user typed another extension after choosing.
std::optional<TSaveFileAnswer> AskSaveFile(QWidget* parent, const TFileDialogRequest& request);
// AskSaveFile's file alone, empty when cancelled; for callers that go by the returned
// name's extension.
QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request);

// Tests only: the next AskOpenFileName or AskSaveFile answers with this function instead
// of showing a dialog (a save answer keeps the request's filter); it is used once, then
// cleared. Without it the dialog runs through RunModal (ui/widgets/ModalWindows.h), so
// that a test may work the dialog itself.
void SetNextFileDialogAnswerForTests(std::function<QString(const TFileDialogRequest&)> answer);

} // namespace nomenta
