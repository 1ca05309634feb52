#include "ui/widgets/FileDialogs.h"

#include "ui/widgets/ModalWindows.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace nomenta {

namespace {

// "xlsx" of "Excel workbooks (*.xlsx)", in lower case; empty when the filter names no
// extension.
QString FirstExtensionOf(const QString& filter) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

std::function<QString(const TFileDialogRequest&)>& NextAnswer() {
    static std::function<QString(const TFileDialogRequest&)> answer;
    return answer;
}

std::optional<TSaveFileAnswer> Ask(QWidget* parent, const TFileDialogRequest& request) {
    if (auto answer = std::exchange(NextAnswer(), {})) {
        QString path = answer(request);
        if (path.isEmpty())
            return std::nullopt;
        return TSaveFileAnswer{std::move(path), request.SelectedFilter};
    }
    QFileDialog dialog(parent, request.Title, request.Folder, request.Filter);
    dialog.setObjectName(request.Kind == TFileDialogRequest::Open ? QStringLiteral("dlgOpen")
                                                                  : QStringLiteral("dlgSave"));
    if (request.Kind == TFileDialogRequest::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
        const QString chosen = dialog.nameFilters().value(request.SelectedFilter);
        if (!chosen.isEmpty())
            dialog.selectNameFilter(chosen);
        const QString chosenExtension = FirstExtensionOf(chosen);
        dialog.setDefaultSuffix(chosenExtension.isEmpty() ? request.DefaultSuffix : chosenExtension);
        // With several filters the name follows the one chosen: its extension, when it has
        // one, becomes the filter's, so that the name the user confirms says what is written.
        // Qt's own dialog does this by itself, in the filter's letter case; the platforms'
        // dialogs leave the name alone. A name without an extension keeps its text and gets
        // the filter's extension when it is saved.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, &request](const QString& filter) {
            const QString extension = FirstExtensionOf(filter);
            // The name as it stands, without the default suffix that selectedFiles adds.
            dialog.setDefaultSuffix(QString());
            const QString current = dialog.selectedFiles().value(0);
            dialog.setDefaultSuffix(extension.isEmpty() ? request.DefaultSuffix : extension);
            const QFileInfo name(current);
            if (extension.isEmpty() || current.isEmpty() || name.isDir() || name.suffix().isEmpty() ||
                name.suffix() == extension)
                return;
            const QString base = name.fileName().chopped(name.suffix().size());
            dialog.selectFile(name.dir().filePath(base + extension));
        });
        if (!request.ProposedName.isEmpty())
            dialog.selectFile(request.ProposedName);
    }
    if (RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    QString path = dialog.selectedFiles().constFirst();
    // A platform's dialog may hand back the name as typed: it gets the extension of the
    // filter chosen last, not the request's.
    if (request.Kind == TFileDialogRequest::Save && QFileInfo(path).suffix().isEmpty() &&
        !dialog.defaultSuffix().isEmpty())
        path += QLatin1Char('.') + dialog.defaultSuffix();
    const int filter = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return TSaveFileAnswer{std::move(path), filter < 0 ? request.SelectedFilter : filter};
}

} // namespace

QString AskOpenFileName(QWidget* parent, const TFileDialogRequest& request) {
    TFileDialogRequest open = request;
    open.Kind = TFileDialogRequest::Open;
    const auto answer = Ask(parent, open);
    return answer ? answer->Path : QString();
}

std::optional<TSaveFileAnswer> AskSaveFile(QWidget* parent, const TFileDialogRequest& request) {
    TFileDialogRequest save = request;
    save.Kind = TFileDialogRequest::Save;
    auto answer = Ask(parent, save);
    if (answer && QFileInfo(answer->Path).suffix().isEmpty())
        answer->Path += QLatin1Char('.') + save.DefaultSuffix;
    return answer;
}

QString AskSaveFileName(QWidget* parent, const TFileDialogRequest& request) {
    const auto answer = AskSaveFile(parent, request);
    return answer ? answer->Path : QString();
}

void SetNextFileDialogAnswerForTests(std::function<QString(const TFileDialogRequest&)> answer) {
    NextAnswer() = std::move(answer);
}

} // namespace nomenta
