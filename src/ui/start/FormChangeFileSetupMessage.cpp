/*
 * A fixed-size modal question that shows a given plain-text message with OK and Cancel buttons,
 * where Cancel is the default button. Ask normally runs the dialog's modal loop. If a function was
 * stored with SetNextAnswerForTests, Ask takes it out, clears it and returns what it gives for
 * this dialog instead.
 */
#include "ui/start/FormChangeFileSetupMessage.h"

#include "localisation/TLConstant.h"
#include "ui/widgets/ButtonBand.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/PaletteColours.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace nomenta {

namespace {

// File-wide answer shared by every instance of the dialog. While it is empty, Ask runs the real
// modal loop.
std::function<int(TfrmChangeFileSetupMessage&)> NextAnswer;

} // namespace

TfrmChangeFileSetupMessage::TfrmChangeFileSetupMessage(const TLocalisation& localisation, const QString& message,
                                                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmChangeFileSetupMessage"));
    setWindowTitle(LangText(localisation, TLConstant::ChangeFileSetup, u"Change File Setup?"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* text = new QLabel(message, this);
    text->setObjectName(QStringLiteral("lblMessage"));
    // Plain text, so characters in the message, such as family names, are never read as rich-text
    // markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(16);
    text->setFont(arial);

    auto* ok = new QPushButton(LangText(localisation, TLConstant::Ok, u"Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(LangText(localisation, TLConstant::Cancel, u"Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // A changed family may drop labels, so Enter alone must not confirm it.
    cancel->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    UsePaperColours(*this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* page = new QVBoxLayout;
    page->setContentsMargins(24, 22, 24, 16);
    page->addWidget(text);
    layout->addLayout(page, 1);
    layout->addWidget(CreateButtonBand(this, {ok, cancel}));

    LocaliseForm(this, InterfaceFontOf(localisation), 12);
    SetButtonWidths({ok, cancel});
    setFixedSize(441, 235);
}

QString TfrmChangeFileSetupMessage::Message() const {
    // Finds the label by the object name set in the constructor, so the two names must be changed
    // together.
    return findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
}

int TfrmChangeFileSetupMessage::Ask() {
    if (NextAnswer) {
        // std::exchange empties NextAnswer before the call, so each stored answer serves one Ask.
        // An answer that stores a new function keeps that function for the next Ask.
        const auto answer = std::exchange(NextAnswer, {});
        return answer(*this);
    }
    return exec();
}

// Static, so it applies to whichever dialog asks next. Passing an empty function removes a pending
// answer.
void TfrmChangeFileSetupMessage::SetNextAnswerForTests(std::function<int(TfrmChangeFileSetupMessage&)> answer) {
    NextAnswer = std::move(answer);
}

} // namespace nomenta
