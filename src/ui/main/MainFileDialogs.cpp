/*
 * Asks the user for a file name to open or save, using a QFileDialog built for each call from a
 * TFileDialogRequest. Both public functions copy the request, set its Kind and run the shared Ask.
 * When a test has stored a one-shot answer through SetNextFileDialogAnswerForTests, that answer is
 * taken and cleared, and no dialog is built.
 */
#include "ui/main/MainFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace nomenta {

namespace {

// "xlsx" of "Excel workbooks (*.xlsx)"; empty when the filter names no extension.
QString FirstExtensionOf(const QString& filter) {
    // Example: "CSV files, Excel workbooks (*.csv *.xlsx)" matches "*.csv" first and yields "csv",
    // while "All files (*)" has no word after "*." and yields empty.
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

std::function<QString(const TFileDialogRequest&)>& NextAnswer() {
    // A single answer slot for the whole program, empty until a test sets it.
    static std::function<QString(const TFileDialogRequest&)> answer;
    return answer;
}

QString Ask(QWidget* parent, const TFileDialogRequest& request) {
    // std::exchange empties the slot before the answer runs, so the answer serves this one call
    // only.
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
        dialog.setDefaultSuffix(request.DefaultSuffix);
        // With several filters the suffix follows the one chosen.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& filter) {
            const QString extension = FirstExtensionOf(filter);
            dialog.setDefaultSuffix(extension.isEmpty() ? request.DefaultSuffix : extension);
        });
        if (!request.ProposedName.isEmpty())
            dialog.selectFile(request.ProposedName);
    }
    // Cancelling, or accepting without a selected file, returns empty.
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
    // suffix() is the text after the last dot of the file name: with the default suffix "labels"
    // becomes "labels.mtl", while "my.labels" is returned unchanged. The request's own suffix is
    // used here, not the one the chosen filter put in the dialog.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + save.DefaultSuffix;
    return path;
}

void SetNextFileDialogAnswerForTests(std::function<QString(const TFileDialogRequest&)> answer) {
    NextAnswer() = std::move(answer);
}

} // namespace nomenta
