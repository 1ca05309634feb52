#pragma once

#include <QDialog>
#include <QString>

#include <functional>

namespace nomenta {

class TLocalisation;

// The question Edit File Setup asks before it changes a document's panel family:
// the message it is given, with OK (btnOk, result Accepted) and Cancel (btnCancel,
// result Rejected). The message label is lblMessage.
class TfrmChangeFileSetupMessage : public QDialog {
    Q_OBJECT
public:
    TfrmChangeFileSetupMessage(const TLocalisation& localisation, const QString& message, QWidget* parent = nullptr);

    QString Message() const;

    // Shows the question modally, centred over its owner, and returns Accepted for
    // OK and Rejected for Cancel or the close box.
    int Ask();

    // Tests only: the next Ask answers through this function instead of the modal
    // loop (the window built, not shown); the function's value is the result. Used
    // once, then cleared; an empty function clears it.
    static void SetNextAnswerForTests(std::function<int(TfrmChangeFileSetupMessage&)> answer);
};

} // namespace nomenta
