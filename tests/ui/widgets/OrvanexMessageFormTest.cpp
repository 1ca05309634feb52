/*
 * Checks the message box that CreateMessageBox builds and ShowMessageBox runs modally: its layout,
 * its button captions and their Alt shortcuts, the result each way of closing returns, the Ctrl+C
 * clipboard text, its placement against an owner or the screen, and right-to-left mirroring.
 * Layout tests rebuild the expected geometry with UnitsOf, which derives margins and spacing from
 * the box's own font metrics, so the expected values follow the font rather than fixed pixels.
 * Modal tests go through AnswerModalBox, which queues a zero-delay timer before calling show, so
 * the answer runs inside the box's modal loop. SetNextAnswerForTests instead answers the next box
 * once through a hook, with no modal loop.
 */
#include "ui/widgets/OrvanexMessageForm.h"

#include "ui/support/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace nomenta;

namespace {

// Font descriptors passed to every box in this file; ChineseFont is used only where the message or
// captions are Chinese.
const TLanguageFont EnglishFont{QStringLiteral("Arial"), 0};
const TLanguageFont ChineseFont{QStringLiteral("Microsoft YaHei"), 134};

// Button set shared by the save-question tests; its order is the order the row is laid out in and
// the order custom captions are matched against.
const std::vector<TMessageButton> YesNoCancel{mbkYes, mbkNo, mbkCancel};

// The dialog units a box lays itself out in, worked out from its font.
struct TUnits {
    // All fields are in pixels for the box's font: the gaps between box edge and content, between
    // icon, text and button row, the button height, the gap between buttons, and the floor a
    // narrow button's width is raised to.
    int HorzMargin;
    int VertMargin;
    int HorzSpacing;
    int VertSpacing;
    int ButtonHeight;
    int ButtonSpacing;
    int MinButtonWidth;
};

// Scales a by b/c and rounds to the nearest integer, with halves going away from zero. For example
// 8*7/4 gives 14, and 10*15/8 = 18.75 gives 19. The product is taken in double, so a*b cannot
// overflow int.
int RoundedMulDiv(int a, int b, int c) {
    return static_cast<int>(std::lround(static_cast<double>(a) * b / c));
}

// The average character width is the advance of the 52 Latin letters divided by 52 in integer
// division, and the height is the font's line height. Horizontal values scale by width/4 and
// vertical ones by height/8. For a 7-pixel width and 15-pixel height, HorzMargin is 14, VertMargin
// is 15 and ButtonHeight is RoundedMulDiv(14, 15, 8) = 26.
TUnits UnitsOf(const QWidget& box) {
    const QFontMetrics metrics(box.font());
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int height = metrics.height();
    return {RoundedMulDiv(8, width, 4),   RoundedMulDiv(8, height, 8),  RoundedMulDiv(10, width, 4),
            RoundedMulDiv(10, height, 8), RoundedMulDiv(14, height, 8), RoundedMulDiv(4, width, 4),
            RoundedMulDiv(50, width, 4)};
}

// Buttons are found by object name, which is the button kind (Yes, No, OK and so on), not their
// caption, so lookups work whatever caption a language gives. Returns null when the box has no
// such button.
QPushButton* ButtonOf(const QWidget& box, const char* name) {
    return box.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The message text is the QLabel named Message; the icon, when there is one, is the QLabel named
// Image.
QLabel* MessageOf(const QWidget& box) {
    return box.findChild<QLabel*>(QStringLiteral("Message"));
}

// Runs show() while a timer answers the modal box that it opens through answer();
// a box the answer leaves open is closed so that a failing test cannot hang.
int AnswerModalBox(const std::function<void(TOrvanexMessageForm&)>& answer, const std::function<int()>& show) {
    bool sawBox = false;
    // A zero-delay timer fires only once an event loop runs, which here is show's modal loop, so
    // by then activeModalWidget is the box that show opened.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<TOrvanexMessageForm*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        sawBox = true;
        answer(*box);
        if (box->isVisible()) {
            // done(-1) is queued rather than called, so the answer's own events are handled first;
            // a box the answer left open still ends its modal loop.
            QTimer::singleShot(0, box, [box] { box->done(-1); });
        }
    });
    // show blocks until the box's modal loop ends, so result is what the box returned after the
    // timer answered it.
    const int result = show();
    // -100 marks that no modal box appeared, so a test expecting a real result fails instead of
    // reading whatever show returned.
    return sawBox ? result : -100;
}

} // namespace

class OrvanexMessageFormTest : public QObject {
    Q_OBJECT
private slots:
    // A one-line question with an icon: the icon sits at the top-left margins, the text sits
    // beside it after HorzSpacing, and the button row sits below the 32-pixel icon. With a
    // VertMargin of 15 and a VertSpacing of 19, the buttons would start at 32+15+19 = 66.
    void oneLineQuestionPutsButtonsBelowIcon() {
        const auto box = CreateMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta", mkConfirmation, YesNoCancel,
                                          {}, EnglishFont);
        const TUnits units = UnitsOf(*box);
        // The point size comes from the box, since EnglishFont names only the family.
        QCOMPARE(box->font().pointSize(), 9);
        QCOMPARE(box->font().family(), QStringLiteral("Arial"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Touchscreen Nomenta"));

        const auto* image = box->findChild<QLabel*>(QStringLiteral("Image"));
        QVERIFY(image != nullptr);
        QCOMPARE(image->geometry(), QRect(units.HorzMargin, units.VertMargin, 32, 32));
        QVERIFY(!image->pixmap().isNull());

        const QLabel* message = MessageOf(*box);
        QCOMPARE(message->text(), QStringLiteral("Save changes?"));
        QVERIFY(message->wordWrap());
        QCOMPARE(message->x(), units.HorzMargin + 32 + units.HorzSpacing);
        QCOMPARE(message->y(), units.VertMargin);
        // The text is shorter than the icon, and that is what puts the buttons below the icon
        // rather than below the text.
        QVERIFY(message->height() < 32);

        // The icon is taller than one line of text, so the buttons go below the icon.
        const int buttonTop = 32 + units.VertMargin + units.VertSpacing;
        for (const char* name : {"Yes", "No", "Cancel"}) {
            const QPushButton* button = ButtonOf(*box, name);
            QVERIFY2(button != nullptr, name);
            QCOMPARE(button->y(), buttonTop);
            QCOMPARE(button->height(), units.ButtonHeight);
            // No button is default, so Enter presses only the button that has the focus.
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        // Yes gets an ampersand accelerator even when no custom captions are given.
        QCOMPARE(ButtonOf(*box, "Yes")->text(), QStringLiteral("&Yes"));
        QCOMPARE(ButtonOf(*box, "No")->x(), ButtonOf(*box, "Yes")->geometry().right() + 1 + units.ButtonSpacing);
        // The height is the icon, plus the button row, plus the spacing between them, plus two
        // vertical margins, with nothing more at the bottom.
        QCOMPARE(box->height(), 32 + units.ButtonHeight + units.VertSpacing + 2 * units.VertMargin);
        // Equal minimum and maximum sizes keep the box from being resized.
        QCOMPARE(box->minimumSize(), box->maximumSize());
    }

    // In one row the button row is wider than the text. In the other the text is wider and
    // mkCustom leaves out the icon. Both ways of sizing the box must keep the row centred.
    void buttonRowIsCentred_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("kind");
        QTest::newRow("row wider than text") << "Hi" << int(mkConfirmation);
        QTest::newRow("text wider than row")
            << "This notice is a good deal wider than the three buttons below it" << int(mkCustom);
    }
    void buttonRowIsCentred() {
        QFETCH(QString, message);
        QFETCH(int, kind);
        const auto box = CreateMessageBox(nullptr, message, "Caption", TMessageKind(kind),
                                          {mbkAbort, mbkRetry, mbkIgnore}, {}, EnglishFont);
        const int leftGap = ButtonOf(*box, "Abort")->x();
        // QRect::right() is x+width-1, hence the -1 when measuring the gap to the box's right
        // edge.
        const int rightGap = box->width() - 1 - ButtonOf(*box, "Ignore")->geometry().right();
        // One pixel of slack allows for an odd leftover width split between the two sides.
        QVERIFY2(std::abs(leftGap - rightGap) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(leftGap).arg(rightGap)));
        QVERIFY(leftGap >= UnitsOf(*box).HorzMargin);
    }

    // A six-sentence warning must wrap within half the screen width into at least three lines. The
    // box is then sized from the label: its height is the label plus the button row, and its width
    // is the label plus the icon, each with their spacing and margins.
    void longMessageWrapsAndBoxGrows() {
        const QString sentence = QStringLiteral("The card in drive E: does not belong to a compatible touchscreen. ");
        const QString message = sentence.repeated(6);
        const auto box = CreateMessageBox(nullptr, message, "Caption", mkWarning, {mbkOK}, {}, EnglishFont);
        const auto oneLine = CreateMessageBox(nullptr, sentence, "Caption", mkWarning, {mbkOK}, {}, EnglishFont);
        const TUnits units = UnitsOf(*box);
        const QLabel* label = MessageOf(*box);
        const int lineHeight = QFontMetrics(box->font()).height();
        const int halfScreen = QGuiApplication::primaryScreen()->geometry().width() / 2;

        QVERIFY(label->width() <= halfScreen);
        QVERIFY2(label->height() >= 3 * lineHeight, qPrintable(QString::number(label->height())));
        QVERIFY(box->height() > oneLine->height());
        QCOMPARE(box->height(), label->height() + units.ButtonHeight + units.VertSpacing + 2 * units.VertMargin);
        QCOMPARE(box->width(), label->width() + 32 + units.HorzSpacing + 2 * units.HorzMargin);
        QCOMPARE(ButtonOf(*box, "OK")->y(), label->height() + units.VertMargin + units.VertSpacing);
        // The screenshot is saved for inspection; its path is not checked here.
        test::SaveScreenshot(*box, QStringLiteral("message-box-long-warning"));
    }

    // mkCustom boxes have no Image label, so the text starts at the left margin and the buttons
    // follow the text's height.
    void customKindHasNoIcon() {
        const auto box = CreateMessageBox(nullptr, "Plain", "Caption", mkCustom, {mbkOK}, {}, EnglishFont);
        const TUnits units = UnitsOf(*box);
        QVERIFY(box->findChild<QLabel*>(QStringLiteral("Image")) == nullptr);
        QCOMPARE(MessageOf(*box)->x(), units.HorzMargin);
        QCOMPARE(ButtonOf(*box, "OK")->y(), MessageOf(*box)->height() + units.VertMargin + units.VertSpacing);
    }

    void noButtonsGivesOnlyTheText() {
        // Without a caption, whose title bar would widen the box.
        const auto box = CreateMessageBox(nullptr, "Working", "", mkInformation, {}, {}, EnglishFont);
        // An empty button list creates no QPushButton at all.
        QVERIFY(box->findChildren<QPushButton*>().isEmpty());
        // The width is the text's right edge plus one margin, so neither buttons nor a title widen
        // the box.
        QCOMPARE(box->width(), MessageOf(*box)->geometry().right() + 1 + UnitsOf(*box).HorzMargin);
    }

    // A short message under the program's name: the box is wide enough for the title
    // bar to show the name whole, and no wider than half the screen for a long one.
    void titleBarShowsTheWholeCaption() {
        const QString name = QStringLiteral("Touchscreen Nomenta");
        const auto box = CreateMessageBox(nullptr, "Done.", name, mkInformation, {mbkOK}, {}, EnglishFont);
        // Guards the test itself: the title bar needs more than the caption's text width, so the
        // width check below proves more than fitting the text alone.
        QVERIFY(TitleBarWidth(name) > QFontMetrics(box->font()).horizontalAdvance(name));
        QVERIFY2(box->width() >= TitleBarWidth(name), qPrintable(QString::number(box->width())));
        const QString longName = name.repeated(40);
        const auto wide = CreateMessageBox(nullptr, "Done.", longName, mkInformation, {mbkOK}, {}, EnglishFont);
        // A caption forty times as long is capped at exactly half the primary screen's width,
        // using integer division.
        QCOMPARE(wide->width(), QGuiApplication::primaryScreen()->geometry().width() / 2);
    }

    // A custom caption changes the button's text but not its width. The width stays the larger of
    // MinButtonWidth and the default OK caption's advance plus 8 pixels.
    void wideCaptionDoesNotWidenButton() {
        const auto plain = CreateMessageBox(nullptr, "Done", "Caption", mkInformation, {mbkOK}, {}, EnglishFont);
        const auto wide = CreateMessageBox(nullptr, "Done", "Caption", mkInformation, {mbkOK},
                                           {"A caption much longer than the button it sits on"}, EnglishFont);
        const QFontMetrics metrics(plain->font());
        const int expected = std::max(UnitsOf(*plain).MinButtonWidth, metrics.horizontalAdvance("OK") + 8);
        QCOMPARE(ButtonOf(*plain, "OK")->width(), expected);
        QCOMPARE(ButtonOf(*wide, "OK")->width(), expected);
        QCOMPARE(ButtonOf(*wide, "OK")->text(), QStringLiteral("A caption much longer than the button it sits on"));
    }

    // Custom captions go to the buttons in order. The two given captions reach Yes and No, each
    // with its Latin accelerator appended in brackets. Cancel has no caption left, so it keeps its
    // default text.
    void captionsMatchButtonsByPosition() {
        const auto box = CreateMessageBox(nullptr, "是否保存更改？", "Caption", mkConfirmation, YesNoCancel,
                                          {QStringLiteral("是"), QStringLiteral("否")}, ChineseFont);
        QCOMPARE(ButtonOf(*box, "Yes")->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(ButtonOf(*box, "No")->text(), QStringLiteral("否(&N)"));
        QCOMPARE(ButtonOf(*box, "Cancel")->text(), QStringLiteral("Cancel"));
    }

    // Each row gives the caption a button shows by default and the value ShowMessageBox must
    // return when it is clicked. OK and Cancel show no accelerator; the others do.
    void eachButtonReturnsItsResult_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("result");
        QTest::newRow("Yes") << "Yes"
                             << "&Yes" << 6;
        QTest::newRow("No") << "No"
                            << "&No" << 7;
        QTest::newRow("OK") << "OK"
                            << "OK" << 1;
        QTest::newRow("Cancel") << "Cancel"
                                << "Cancel" << 2;
        QTest::newRow("Abort") << "Abort"
                               << "&Abort" << 3;
        QTest::newRow("Retry") << "Retry"
                               << "&Retry" << 4;
        QTest::newRow("Ignore") << "Ignore"
                                << "&Ignore" << 5;
        QTest::newRow("All") << "All"
                             << "&All" << 8;
    }
    void eachButtonReturnsItsResult() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(int, result);
        // Every kind is offered, so that the click must find the right one among them.
        const std::vector<TMessageButton> all{mbkYes, mbkNo, mbkOK, mbkCancel, mbkAbort, mbkRetry, mbkIgnore, mbkAll};
        QString seenCaption;
        const int answer = AnswerModalBox(
            [&](TOrvanexMessageForm& box) {
                auto* button = box.findChild<QPushButton*>(name);
                // If the named button is missing, nothing is clicked and the caption stays empty.
                // AnswerModalBox's fallback then closes the box, so the comparisons fail instead
                // of hanging.
                if (button != nullptr) {
                    seenCaption = button->text();
                    button->click();
                }
            },
            [&] { return ShowMessageBox(nullptr, "Question", "Caption", mkConfirmation, all, {}, EnglishFont); });
        QCOMPARE(seenCaption, caption);
        QCOMPARE(answer, result);
    }

    // Closing the window through close() returns 2, the same value the Cancel button returns.
    void closeBoxReturnsTwo() {
        const int answer = AnswerModalBox([](TOrvanexMessageForm& box) { box.close(); },
                                          [] {
                                              return ShowMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta",
                                                                    mkConfirmation, YesNoCancel, {}, EnglishFont);
                                          });
        QCOMPARE(answer, 2);
    }

    // Closing returns 2 even when the box has no Cancel button, or no buttons at all.
    void boxWithoutButtonsClosesWithTwo() {
        const int answer = AnswerModalBox(
            [](TOrvanexMessageForm& box) { box.close(); },
            [] { return ShowMessageBox(nullptr, "Nothing to press", "Caption", mkWarning, {}, {}, EnglishFont); });
        QCOMPARE(answer, 2);
    }

    void escapeActsAsTheCloseBox_data() {
        QTest::addColumn<bool>("withButtons");
        QTest::newRow("Save changes?") << true;
        QTest::newRow("no buttons") << false;
    }
    // Escape, from whichever button has the focus, closes the box as its close box does.
    void escapeActsAsTheCloseBox() {
        QFETCH(bool, withButtons);
        const int answer = AnswerModalBox(
            [&](TOrvanexMessageForm& box) {
                // Key events go to the active window's focus widget, so the box is activated and
                // the test waits until it is. With no buttons there may be no focus widget, and
                // the key then goes to the box itself.
                box.activateWindow();
                QTRY_COMPARE(QApplication::activeWindow(), &box);
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : &box, Qt::Key_Escape);
                // Polls the event loop until the box hides, so the Escape handling finishes before
                // the answer returns.
                QTRY_VERIFY(!box.isVisible());
            },
            [&] {
                return ShowMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta", mkConfirmation,
                                      withButtons ? YesNoCancel : std::vector<TMessageButton>{}, {}, EnglishFont);
            });
        QCOMPARE(answer, 2);
    }

    // Enter, keypad Enter and Space each press the focused button. Enter on No returns 7, not the
    // 6 that Yes returns.
    void keysPressTheFocusedButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter on No") << "No" << int(Qt::Key_Return) << 7;
        QTest::newRow("keypad Enter on Cancel") << "Cancel" << int(Qt::Key_Enter) << 2;
        QTest::newRow("Space on No") << "No" << int(Qt::Key_Space) << 7;
        QTest::newRow("Enter on Yes") << "Yes" << int(Qt::Key_Return) << 6;
    }
    void keysPressTheFocusedButton() {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, result);
        // Set only inside the answer while the box is open; it starts false, so a box that never
        // appeared fails the check.
        bool noDefault = false;
        const int answer = AnswerModalBox(
            [&](TOrvanexMessageForm& box) {
                noDefault = true;
                for (QPushButton* each : box.findChildren<QPushButton*>())
                    noDefault = noDefault && !each->isDefault() && !each->autoDefault();
                QPushButton* target = box.findChild<QPushButton*>(button);
                // Focus must be on the target before the key, because no default button would
                // catch Enter otherwise.
                target->setFocus();
                QTest::keyClick(target, Qt::Key(key));
            },
            [] {
                return ShowMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta", mkConfirmation, YesNoCancel,
                                      {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")},
                                      EnglishFont);
            });
        QVERIFY(noDefault);
        QCOMPARE(answer, result);
    }

    // Yes, No and Cancel captions without an ampersand get one on their first letter, and captions
    // that already have one keep it as given. A non-Latin caption gets the English kind's letter
    // appended in brackets, as 取消 becomes 取消(&C).
    void answersGetAltShortcuts_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("English from the language file")
            << QStringList{"Yes", "No", "Cancel"} << QStringList{"&Yes", "&No", "&Cancel"};
        QTest::newRow("accelerators kept")
            << QStringList{"Y&es", "&No", "Can&cel"} << QStringList{"Y&es", "&No", "Can&cel"};
        QTest::newRow("Chinese") << QStringList{"是", "否", "取消"} << QStringList{"是(&Y)", "否(&N)", "取消(&C)"};
    }
    void answersGetAltShortcuts() {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, shown);
        const auto box = CreateMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta", mkConfirmation, YesNoCancel,
                                          captions, EnglishFont);
        QCOMPARE(ButtonOf(*box, "Yes")->text(), shown.at(0));
        QCOMPARE(ButtonOf(*box, "No")->text(), shown.at(1));
        QCOMPARE(ButtonOf(*box, "Cancel")->text(), shown.at(2));
        // Other buttons keep the caller's caption as it is.
        const auto ok = CreateMessageBox(nullptr, "Done", "Caption", mkInformation, {mbkOK}, {"Ok"}, EnglishFont);
        // OK is outside that rule, so the caption Ok gets no accelerator.
        QCOMPARE(ButtonOf(*ok, "OK")->text(), QStringLiteral("Ok"));
    }

    // Alt+N presses No through its accelerator, so the box returns 7, the No result.
    void altAndTheLetterAnswers() {
        const int answer = AnswerModalBox(
            [&](TOrvanexMessageForm& box) {
                // Shortcuts reach the active window only.
                box.activateWindow();
                QTRY_COMPARE(QApplication::activeWindow(), &box);
                QTest::keyClick(&box, Qt::Key_N, Qt::AltModifier);
                // The shortcut presses the button as a click with the mouse shows it.
                QTRY_VERIFY(!box.isVisible());
            },
            [] {
                return ShowMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta", mkConfirmation, YesNoCancel,
                                      {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")},
                                      EnglishFont);
            });
        QCOMPARE(answer, 7);
    }

    // The hook answers the next ShowMessageBox with its own return value, without running a modal
    // loop, and is used up after that one call.
    void nextAnswerHookAnswersOnce() {
        int hookCalls = 0;
        TOrvanexMessageForm::SetNextAnswerForTests([&](TOrvanexMessageForm& box) {
            ++hookCalls;
            // The hook receives the built box, so it can inspect the buttons before choosing a
            // result.
            return ButtonOf(box, "Retry") != nullptr ? 4 : -1;
        });
        QCOMPARE(ShowMessageBox(nullptr, "Card busy", "Caption", mkError, {mbkRetry, mbkCancel}, {}, EnglishFont), 4);
        QCOMPARE(hookCalls, 1);

        // Used up: the next box runs its modal loop again.
        const int answer = AnswerModalBox(
            [](TOrvanexMessageForm& box) { ButtonOf(box, "Cancel")->click(); },
            [] {
                return ShowMessageBox(nullptr, "Card busy", "Caption", mkError, {mbkRetry, mbkCancel}, {}, EnglishFont);
            });
        QCOMPARE(answer, 2);
        // Still one call: the second box went through its modal loop and was answered by the
        // Cancel click.
        QCOMPARE(hookCalls, 1);
    }

    // Ctrl+C puts a text form of the box on the clipboard. It holds the caption, the message, and
    // the button captions without their ampersands, each followed by three spaces. Sections are
    // divided by dashed rules and every line ends in CRLF.
    void ctrlCCopiesTheWholeBox() {
        const auto box = CreateMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta", mkConfirmation, YesNoCancel,
                                          {}, EnglishFont);
        // Seeding the clipboard proves the text checked below was written by the box and not left
        // over.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The box handles the key whichever of its buttons has the focus.
        QTest::keyClick(ButtonOf(*box, "No"), Qt::Key_C, Qt::ControlModifier);
        const QString line = QStringLiteral("---------------------------\r\n");
        QCOMPARE(QGuiApplication::clipboard()->text(), line + "Touchscreen Nomenta\r\n" + line + "Save changes?\r\n" +
                                                           line + "Yes   No   Cancel   \r\n" + line);
    }

    // Only Ctrl alone copies; Ctrl with Shift, Ctrl with Alt, and plain C all leave the clipboard
    // as it was.
    void ctrlCWithOtherModifiersCopiesNothing_data() {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("no modifier") << int(Qt::NoModifier);
    }
    void ctrlCWithOtherModifiersCopiesNothing() {
        QFETCH(int, modifiers);
        const auto box = CreateMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta", mkConfirmation, YesNoCancel,
                                          {}, EnglishFont);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(box.get(), Qt::Key_C, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }

    // Copying drops only the & character, so 是(&Y) copies as 是(Y). 取消 first gets (&C) appended and
    // then copies as 取消(C).
    void clipboardKeepsTranslatedCaptions() {
        const auto box =
            CreateMessageBox(nullptr, "是否保存更改？", "触摸屏", mkConfirmation, YesNoCancel,
                             {QStringLiteral("是(&Y)"), QStringLiteral("否(&N)"), QStringLiteral("取消")}, ChineseFont);
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("\r\n是(Y)   否(N)   取消(C)   \r\n")));
    }

    // Each row places the owner so that a centred box would run off one screen edge. expectedX and
    // expectedY name the edge the box should be clamped to, or centre if none.
    void boxIsCentredOnOwnerAndKeptOnScreen_data() {
        QTest::addColumn<QRect>("ownerGeometry");
        QTest::addColumn<QString>("expectedX"); // "centre", "left" or "right"
        QTest::addColumn<QString>("expectedY"); // "centre", "top" or "bottom"
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // A 400x300 owner centred on the screen, far from every edge.
        QTest::newRow("in the middle") << QRect(screen.center() - QPoint(200, 150), QSize(400, 300)) << "centre"
                                       << "centre";
        // Only 80 pixels of the 300-wide owner are on screen, so its centre lies 70 pixels past
        // the right edge.
        QTest::newRow("near the right edge") << QRect(screen.right() - 80, 200, 300, 200) << "right"
                                             << "centre";
        // The owner starts 250 pixels left of the screen, so its centre is 100 pixels past the
        // left edge.
        QTest::newRow("past the left edge") << QRect(screen.left() - 250, 200, 300, 200) << "left"
                                            << "centre";
        // The owner starts 40 pixels above the bottom, so its centre is 60 pixels below the
        // screen.
        QTest::newRow("near the bottom edge") << QRect(200, screen.bottom() - 40, 300, 200) << "centre"
                                              << "bottom";
        // The owner starts 180 pixels above the top, so its centre is 80 pixels above the screen.
        QTest::newRow("above the top edge") << QRect(200, screen.top() - 180, 300, 200) << "centre"
                                            << "top";
    }
    void boxIsCentredOnOwnerAndKeptOnScreen() {
        QFETCH(QRect, ownerGeometry);
        QFETCH(QString, expectedX);
        QFETCH(QString, expectedY);
        QWidget owner;
        owner.setGeometry(ownerGeometry);
        QPoint placed;
        QSize size;
        // Records the box's position and size at the moment the hook runs, and returns 1 so that
        // no modal loop runs.
        TOrvanexMessageForm::SetNextAnswerForTests([&](TOrvanexMessageForm& box) {
            placed = box.pos();
            size = box.size();
            return 1;
        });
        ShowMessageBox(&owner, "Save changes?", "Touchscreen Nomenta", mkConfirmation, YesNoCancel, {}, EnglishFont);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint origin = owner.mapToGlobal(QPoint(0, 0));
        // The centring halves use integer division, matching how the box's expected position is
        // rounded.
        const int centreX = origin.x() + owner.width() / 2 - size.width() / 2;
        const int centreY = origin.y() + owner.height() / 2 - size.height() / 2;
        const int x = expectedX == "left"    ? screen.left()
                      : expectedX == "right" ? screen.right() + 1 - size.width()
                                             : centreX;
        const int y = expectedY == "top"      ? screen.top()
                      : expectedY == "bottom" ? screen.bottom() + 1 - size.height()
                                              : centreY;
        QCOMPARE(placed, QPoint(x, y));
    }

    // With no owner, the box centres on the primary screen, with one pixel of slack for odd sizes.
    void boxWithoutOwnerIsCentredOnScreen() {
        const auto box = CreateMessageBox(nullptr, "Done", "Caption", mkInformation, {mbkOK}, {}, EnglishFont);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY(std::abs(box->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(std::abs(box->geometry().center().y() - screen.center().y()) <= 1);
    }

    void rightToLeftMirrorsIconAndText() {
        // The box takes the application's layout direction when it is created. Resetting the
        // direction straight after leaves this box mirrored and keeps the setting from leaking
        // into later tests.
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
        const auto box = CreateMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta", mkConfirmation, YesNoCancel,
                                          {}, EnglishFont);
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        const TUnits units = UnitsOf(*box);
        QCOMPARE(box->layoutDirection(), Qt::RightToLeft);
        const QLabel* message = MessageOf(*box);
        const auto* image = box->findChild<QLabel*>(QStringLiteral("Image"));
        // Mirrored, the icon sits against the right margin and the text ends HorzSpacing to the
        // icon's left.
        QCOMPARE(image->geometry().right(), box->width() - 1 - units.HorzMargin);
        QCOMPARE(message->geometry().right(), image->x() - 1 - units.HorzSpacing);
        QVERIFY(!message->geometry().intersects(image->geometry()));
        test::SaveScreenshot(*box, QStringLiteral("message-box-save-changes-rtl"));
    }

    // Saves English and Chinese screenshots of the save question. The Chinese one must be stored
    // at the box's size scaled by the device pixel ratio.
    void screenshotsOfTheSaveQuestion() {
        const auto english = CreateMessageBox(nullptr, "Save changes?", "Touchscreen Nomenta", mkConfirmation,
                                              YesNoCancel, {}, EnglishFont);
        QVERIFY(!test::SaveScreenshot(*english, QStringLiteral("message-box-save-changes-en")).isEmpty());

        const auto chinese =
            CreateMessageBox(nullptr, "是否保存更改？", "触摸屏命名", mkConfirmation, YesNoCancel,
                             {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")}, ChineseFont);
        const QString path = test::SaveScreenshot(*chinese, QStringLiteral("message-box-save-changes-zh"));
        QVERIFY(!path.isEmpty());
        QCOMPARE(QImage(path).size(), chinese->size() * chinese->devicePixelRatioF());

        // Whatever face the language file names, the font lists one that has the
        // Chinese glyphs, so the question is not drawn as replacement boxes.
        if (QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty()) {
            // Skipped rather than failed when no font for the script is installed, since no family
            // could then pass.
            QSKIP("no Chinese font installed");
        }
        const QStringList families = chinese->font().families();
        QVERIFY(std::any_of(families.begin(), families.end(), [](const QString& family) {
            return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese);
        }));
    }

    // Each of the three kinds must draw a different icon; the icons are compared pixel by pixel as
    // QImage.
    void infoAndErrorAndWarningIconsDiffer() {
        const auto info = CreateMessageBox(nullptr, "x", "c", mkInformation, {mbkOK}, {}, EnglishFont);
        const auto error = CreateMessageBox(nullptr, "x", "c", mkError, {mbkOK}, {}, EnglishFont);
        const auto warning = CreateMessageBox(nullptr, "x", "c", mkWarning, {mbkOK}, {}, EnglishFont);
        const auto imageOf = [](const QWidget& box) {
            return box.findChild<QLabel*>(QStringLiteral("Image"))->pixmap().toImage();
        };
        QVERIFY(imageOf(*info) != imageOf(*error));
        QVERIFY(imageOf(*info) != imageOf(*warning));
        QVERIFY(imageOf(*error) != imageOf(*warning));
    }
};

// QTEST_MAIN creates the QApplication that the widgets, clipboard and screen queries need, and
// runs each private slot. The .moc include supplies the Q_OBJECT code for a class defined in a
// .cpp file.
QTEST_MAIN(OrvanexMessageFormTest)
#include "OrvanexMessageFormTest.moc"
