#pragma once

#include "ui/widgets/LocaliseForm.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;

namespace nomenta {

// The icon a message box shows.
enum TMessageKind {
    mkWarning = 0,
    mkError = 1,
    mkInformation = 2,
    mkConfirmation = 3,
    mkCustom = 4, // no icon
};

// The buttons a message box can offer; each returns its own result (Yes 6, No 7,
// OK 1, Cancel 2, Abort 3, Retry 4, Ignore 5, All 8).
enum TMessageButton {
    mbkYes = 0,
    mbkNo = 1,
    mbkOK = 2,
    mbkCancel = 3,
    mbkAbort = 4,
    mbkRetry = 5,
    mbkIgnore = 6,
    mbkAll = 7,
};

// The result of a message box closed with its close box, the same as Cancel's.
inline constexpr int MessageBoxClosedResult = 2;

// The system's own message box: button captions come from the caller (so that they
// can come from the language file), the text is drawn in the interface font at
// 9 points, and Ctrl+C copies the whole box as text. It is laid out like a standard
// message dialog, in dialog units of its font. The children are named "Image" (the
// 32 x 32 icon, absent for mkCustom), "Message" and, for the buttons, "Yes", "No",
// "OK", "Cancel", "Abort", "Retry", "Ignore" and "All".
class TOrvanexMessageForm : public QDialog {
    Q_OBJECT
public:
    // Builds and lays out the box without showing it, centred on the screen. The
    // dialog's parent is the owner's window; owner may be null.
    TOrvanexMessageForm(QWidget* owner, const QString& message, const QString& caption, TMessageKind kind,
                        const std::vector<TMessageButton>& buttons, const QStringList& captions,
                        const TLanguageFont& font);

    // Centres the box on the owner, kept inside the owner's screen.
    void CentreOnOwner(const QWidget& owner);

    // The text Ctrl+C puts on the clipboard.
    QString ClipboardText() const;

    // Tests only: the next ShowMessageBox calls answer instead of running the modal
    // loop, with the box built and placed; its return value is the result. It is
    // used once and then cleared (it may set itself again); an empty function clears it.
    static void SetNextAnswerForTests(std::function<int(TOrvanexMessageForm&)> answer);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CopyToClipboard();

    std::vector<QPushButton*> Buttons;
};

// The width a title bar needs to show caption whole beside the window's icon and close
// button.
int TitleBarWidth(const QString& caption);

// Builds the box of ShowMessageBox without showing it. Captions are matched to the
// buttons by position; a button without one shows its default caption ("&Yes",
// "&No", "OK", "Cancel", "&Abort", "&Retry", "&Ignore", "&All"). Free the box before
// its owner.
std::unique_ptr<TOrvanexMessageForm> CreateMessageBox(QWidget* owner, const QString& message, const QString& caption,
                                                      TMessageKind kind, const std::vector<TMessageButton>& buttons,
                                                      const QStringList& captions, const TLanguageFont& font);

// Shows the box modally, centred on the owner when there is one, and returns the
// result of the button pressed, or 2 when the box was closed without a button.
int ShowMessageBox(QWidget* owner, const QString& message, const QString& caption, TMessageKind kind,
                   const std::vector<TMessageButton>& buttons, const QStringList& captions, const TLanguageFont& font);

} // namespace nomenta
