#include "ui/main/MainFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace nomenta {

namespace {

std::function<QString(const TFileDialogRequest&)>& NextAnswer() {
    static std::function<QString(const TFileDialogRequest&)> answer;
    return answer;
}

QString Ask(QWidget* parent, const TFileDialogRequest& request) {
    if (auto answer = std::exchange(NextAnswer(), {}))
        return answer(request);
    QFileDialog dialog(parent, request.Title, request.Folder, request.Filter);
    dialog.setObjectName(request.Kind == TFileDialogRequest::Open ? QStringLiteral("dlgOpen")
                                                                  : QStringLiteral("dlgSave"));
    if (request.Kind == TFileDialogRequest::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("mtl"));
        if (!request.ProposedName.isEmpty())
            dialog.selectFile(request.ProposedName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request) {
    TFileDialogRequest open = request;
    open.Kind = TFileDialogRequest::Open;
    return Ask(parent, open);
}

QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request) {
    TFileDialogRequest save = request;
    save.Kind = TFileDialogRequest::Save;
    QString path = Ask(parent, save);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".mtl");
    return path;
}

void SetNextFileDialogAnswerForTests(std::function<QString(const TFileDialogRequest&)> answer) {
    NextAnswer() = std::move(answer);
}

} // namespace nomenta
