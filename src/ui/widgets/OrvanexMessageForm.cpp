#include "ui/widgets/OrvanexMessageForm.h"

#include "ui/widgets/Accessibility.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>
#include <cstdint>

namespace nomenta {

namespace {

struct TButtonKindInfo {
    const char* DefaultCaption;
    const char* Name;
    int Result;
};

// Indexed by TMessageButton. The default captions are fixed and never translated.
constexpr std::array<TButtonKindInfo, 8> ButtonKinds{{
    {"&Yes", "Yes", 6},
    {"&No", "No", 7},
    {"OK", "OK", 1},
    {"Cancel", "Cancel", 2},
    {"&Abort", "Abort", 3},
    {"&Retry", "Retry", 4},
    {"&Ignore", "Ignore", 5},
    {"&All", "All", 8},
}};

// Each kind's button width, measured from its default caption the first time the
// kind is laid out and kept for the whole run, so that a translated caption never
// widens its button; 0 until measured.
std::array<int, 8> ButtonWidths{};

std::function<int(TOrvanexMessageForm&)> NextAnswer;

const TButtonKindInfo& InfoOf(TMessageButton button) {
    return ButtonKinds.at(static_cast<std::size_t>(button));
}

// a x b / c rounded to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

QScreen* ScreenOf(const QWidget* widget) {
    if (widget != nullptr && widget->screen() != nullptr) {
        return widget->screen();
    }
    return QGuiApplication::primaryScreen();
}

QRect ScreenRectOf(const QWidget* widget) {
    const QScreen* screen = ScreenOf(widget);
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QPixmap IconOf(TMessageKind kind, const QWidget& box) {
    QStyle::StandardPixmap standard = QStyle::SP_MessageBoxInformation;
    switch (kind) {
    case mkWarning:
        standard = QStyle::SP_MessageBoxWarning;
        break;
    case mkError:
        standard = QStyle::SP_MessageBoxCritical;
        break;
    case mkInformation:
        standard = QStyle::SP_MessageBoxInformation;
        break;
    case mkConfirmation:
        standard = QStyle::SP_MessageBoxQuestion;
        break;
    case mkCustom:
        return {};
    }
    return box.style()->standardIcon(standard, nullptr, &box).pixmap(QSize(32, 32), box.devicePixelRatioF());
}

// A position along one axis kept on the screen: past the start it goes to the
// start, past the end it goes back so that the box ends there.
int KeepOnScreen(int position, int size, int screenStart, int screenSize) {
    if (position < screenStart) {
        return screenStart;
    }
    if (position > screenStart + screenSize - size) {
        return screenStart + screenSize - size;
    }
    return position;
}

// The answers to a question are reached with Alt and a letter, as in any desktop
// dialog, also when the language file gives their captions without a "&": the first
// letter of a Latin caption, else the English letter after the caption ("是(&Y)").
QString WithAccelerator(TMessageButton button, const QString& caption) {
    QChar letter;
    switch (button) {
    case mbkYes:
        letter = QLatin1Char('Y');
        break;
    case mbkNo:
        letter = QLatin1Char('N');
        break;
    case mbkCancel:
        letter = QLatin1Char('C');
        break;
    default:
        return caption;
    }
    if (caption.isEmpty() || caption.contains(QLatin1Char('&')))
        return caption;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c.isSpace())
            continue;
        if (c.isLetter() && c.unicode() < 0x80)
            return QString(caption).insert(i, QLatin1Char('&'));
        break;
    }
    return caption + QStringLiteral("(&") + letter + QLatin1Char(')');
}

} // namespace

int TitleBarWidth(const QString& caption) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The window's icon and its close button, each about a square of two lines, and a
    // margin of a line on either side.
    return metrics.horizontalAdvance(caption) + 6 * metrics.height();
}

TOrvanexMessageForm::TOrvanexMessageForm(QWidget* owner, const QString& message, const QString& caption,
                                         TMessageKind kind, const std::vector<TMessageButton>& buttons,
                                         const QStringList& captions, const TLanguageFont& font)
    : QDialog(owner != nullptr ? owner->window() : nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                                Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                                                Qt::MSWindowsFixedSizeDialogHint) {
    setLayoutDirection(QGuiApplication::layoutDirection());
    setFont(LocalisedFont(QApplication::font("QMessageBox"), font.Charset, font.Name, 9));

    // Dialog units: a quarter of the average letter width and an eighth of the
    // letter height of the box's font.
    const QFontMetrics metrics(this->font());
    const int charWidth =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int charHeight = metrics.height();
    const int horzMargin = MulDiv(8, charWidth, 4);
    const int vertMargin = MulDiv(8, charHeight, 8);
    const int horzSpacing = MulDiv(10, charWidth, 4);
    const int vertSpacing = MulDiv(10, charHeight, 8);
    int buttonWidth = MulDiv(50, charWidth, 4);
    for (TMessageButton button : buttons) {
        int& tableWidth = ButtonWidths.at(static_cast<std::size_t>(button));
        if (tableWidth == 0) {
            tableWidth =
                metrics
                    .size(Qt::TextSingleLine | Qt::TextShowMnemonic, QString::fromLatin1(InfoOf(button).DefaultCaption))
                    .width() +
                8;
        }
        buttonWidth = std::max(buttonWidth, tableWidth);
    }
    const int buttonHeight = MulDiv(14, charHeight, 8);
    const int buttonSpacing = MulDiv(4, charWidth, 4);

    const QRect screen = ScreenRectOf(owner);
    const QRect textRect =
        metrics.boundingRect(QRect(0, 0, screen.width() / 2, 0), Qt::TextWordWrap | Qt::TextExpandTabs, message);
    const bool hasIcon = kind != mkCustom;
    int iconTextWidth = textRect.width();
    int iconTextHeight = textRect.height();
    if (hasIcon) {
        iconTextWidth += 32 + horzSpacing;
        iconTextHeight = std::max(iconTextHeight, 32);
    }
    const int count = static_cast<int>(buttons.size());
    const int buttonRowWidth = count == 0 ? 0 : count * buttonWidth + (count - 1) * buttonSpacing;
    // Wide enough for the title bar to show the caption whole beside its icon and close
    // button (title bars draw in the desktop's font, often bold), up to half the screen.
    const int titleWidth = std::min(TitleBarWidth(caption), screen.width() / 2);
    const int clientWidth = std::max({iconTextWidth, buttonRowWidth, titleWidth - 2 * horzMargin}) + 2 * horzMargin;
    const int clientHeight = iconTextHeight + buttonHeight + vertSpacing + 2 * vertMargin;
    setFixedSize(clientWidth, clientHeight);
    move(screen.x() + (screen.width() - clientWidth) / 2, screen.y() + (screen.height() - clientHeight) / 2);
    setWindowTitle(caption);

    // A right-to-left box is the mirror image of the left-to-right one.
    const bool mirrored = isRightToLeft();
    if (hasIcon) {
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image"));
        // The kind's picture repeats what the message says.
        MarkDecorative(image);
        image->setPixmap(IconOf(kind, *this));
        image->setGeometry(mirrored ? clientWidth - horzMargin - 32 : horzMargin, vertMargin, 32, 32);
    }

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("Message"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setText(message);
    int labelLeft = iconTextWidth - textRect.width() + horzMargin;
    if (mirrored) {
        labelLeft = clientWidth - labelLeft - textRect.width();
    }
    label->setGeometry(labelLeft, vertMargin, textRect.width(), textRect.height());

    int buttonLeft = (clientWidth - buttonRowWidth) / 2;
    const int buttonTop = iconTextHeight + vertMargin + vertSpacing;
    for (int i = 0; i < count; ++i) {
        const TMessageButton kind = buttons[static_cast<std::size_t>(i)];
        const TButtonKindInfo& info = InfoOf(kind);
        const QString text =
            i < captions.size() ? WithAccelerator(kind, captions[i]) : QString::fromLatin1(info.DefaultCaption);
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(info.Name));
        // A message box has no default button: Enter must not answer a question the
        // user has not read. Enter presses the button that has the focus (keyPressEvent).
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setGeometry(buttonLeft, buttonTop, buttonWidth, buttonHeight);
        const int result = info.Result;
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        Buttons.push_back(button);
        buttonLeft += buttonWidth + buttonSpacing;
    }
}

void TOrvanexMessageForm::CentreOnOwner(const QWidget& owner) {
    const QPoint origin = owner.mapToGlobal(QPoint(0, 0));
    const QSize ownerSize = owner.frameGeometry().size();
    const QSize boxSize = frameGeometry().size();
    const QRect screen = ScreenRectOf(&owner);
    const int left = origin.x() + ownerSize.width() / 2 - boxSize.width() / 2;
    const int top = origin.y() + ownerSize.height() / 2 - boxSize.height() / 2;
    move(KeepOnScreen(left, boxSize.width(), screen.x(), screen.width()),
         KeepOnScreen(top, boxSize.height(), screen.y(), screen.height()));
}

QString TOrvanexMessageForm::ClipboardText() const {
    const QString line = QString(27, QLatin1Char('-')) + QStringLiteral("\r\n");
    const QString lineBreak = QStringLiteral("\r\n");
    QString buttonTexts;
    for (const QPushButton* button : Buttons) {
        buttonTexts += QString(button->text()).remove(QLatin1Char('&')) + QStringLiteral("   ");
    }
    return line + windowTitle() + lineBreak + line + findChild<QLabel*>(QStringLiteral("Message"))->text() + lineBreak +
           line + buttonTexts + lineBreak + line;
}

void TOrvanexMessageForm::SetNextAnswerForTests(std::function<int(TOrvanexMessageForm&)> answer) {
    NextAnswer = std::move(answer);
}

void TOrvanexMessageForm::reject() {
    done(MessageBoxClosedResult);
}

void TOrvanexMessageForm::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_C && held == Qt::ControlModifier) {
        CopyToClipboard();
        event->accept();
        return;
    }
    // Enter presses the focused button, as Space does: the user chose that button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && held == Qt::NoModifier) {
        QWidget* focused = focusWidget();
        for (QPushButton* button : Buttons) {
            if (button == focused) {
                button->click();
                event->accept();
                return;
            }
        }
    }
    // Escape is the close box's key: the box closes without a button (2, which the
    // questions take as Cancel). No button is made the cancel button for it.
    if (event->key() == Qt::Key_Escape && held == Qt::NoModifier) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TOrvanexMessageForm::CopyToClipboard() {
    QApplication::beep();
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(ClipboardText());
    }
}

std::unique_ptr<TOrvanexMessageForm> CreateMessageBox(QWidget* owner, const QString& message, const QString& caption,
                                                      TMessageKind kind, const std::vector<TMessageButton>& buttons,
                                                      const QStringList& captions, const TLanguageFont& font) {
    return std::make_unique<TOrvanexMessageForm>(owner, message, caption, kind, buttons, captions, font);
}

int ShowMessageBox(QWidget* owner, const QString& message, const QString& caption, TMessageKind kind,
                   const std::vector<TMessageButton>& buttons, const QStringList& captions, const TLanguageFont& font) {
    const std::unique_ptr<TOrvanexMessageForm> box =
        CreateMessageBox(owner, message, caption, kind, buttons, captions, font);
    if (owner != nullptr) {
        box->CentreOnOwner(*owner);
    }
    if (NextAnswer) {
        const std::function<int(TOrvanexMessageForm&)> answer = std::move(NextAnswer);
        NextAnswer = nullptr;
        return answer(*box);
    }
    const int result = box->exec();
    // The box gives the keyboard back to the window it was shown over.
    if (QWidget* window = box->parentWidget(); window != nullptr && window->isVisible()) {
        window->activateWindow();
    }
    return result;
}

} // namespace nomenta
