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
QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request);

// Tests only: the next AskOpenFileName or AskSaveFileName answers with this function
// instead of showing a dialog; it is used once, then cleared.
void SetNextFileDialogAnswerForTests(std::function<QString(const TFileDialogRequest&)> answer);

} // namespace nomenta
