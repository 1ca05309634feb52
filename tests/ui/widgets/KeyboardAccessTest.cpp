/*
 * Checks the keyboard helpers. WithMnemonics gives each text of a group its own letter, and
 * WithoutMnemonic and MnemonicOf read a marked text back. AssignMnemonics marks a menu's visible
 * actions as one group, and PrepareToolBar names a tool bar and its overflow button and sets the
 * focus of its buttons. In each row, the preferred string holds one letter per text, taken by
 * position, and the marked list is the expected result of WithMnemonics for the same texts.
 */
#include "ui/widgets/KeyboardAccess.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace nomenta;

class KeyboardAccessTest : public QObject {
    Q_OBJECT
private slots:
    void aGroupGetsOneLetterEach_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QStringList>("marked");
        // Each preferred letter begins a word, so the marker goes there: "Save As" with A gives
        // "Save &As".
        QTest::newRow("preferred letters at word starts")
            << QStringList{"Open", "Save As", "Print Labels", "Import Names..."} << "OAPN"
            << QStringList{"&Open", "Save &As", "&Print Labels", "Import &Names..."};
        QTest::newRow("a preferred letter inside a word")
            << QStringList{"Preview", "Print", "Close", "Check all"} << "VPLC"
            << QStringList{"Pre&view", "&Print", "C&lose", "&Check all"};
        // Find takes F. File also prefers F and has no next word, so it takes its first free
        // letter, i. Fit then finds F and i taken and takes t.
        QTest::newRow("a letter taken goes to the next word's start, then any free letter")
            << QStringList{"Find", "File", "Fit"} << "FFF" << QStringList{"&Find", "F&ile", "Fi&t"};
        // "Ou&vrir" keeps its v, and v counts as taken. "Ouvrir tout" prefers O, which is still
        // free, so it gets "&Ouvrir tout".
        QTest::newRow("a translator's mnemonic stays and keeps its letter")
            << QStringList{"Ou&vrir", "Ouvrir tout"} << "OO" << QStringList{"Ou&vrir", "&Ouvrir tout"};
        // These texts have no Latin letters, so the letter is added in brackets as "(&O)", placed
        // before a trailing "..." or full-width colon; a text that already has "(&E)" is left as
        // it is.
        QTest::newRow("Chinese: the letter in brackets, before an ellipsis or a colon")
            << QStringList{"打开", "导入名称...", "面板类型：", "编辑(&E)"} << "ONPE"
            << QStringList{"打开(&O)", "导入名称(&N)...", "面板类型(&P)：", "编辑(&E)"};
        // 是 takes Y. 否 also prefers Y, so it gets the first free letter, A.
        QTest::newRow("Chinese: a letter taken gives the first free one")
            << QStringList{"是", "否"} << "YY" << QStringList{"是(&Y)", "否(&A)"};
        // "&&" is a written ampersand and claims no letter, so C is free and the marker goes
        // before Close.
        QTest::newRow("a written ampersand is no mnemonic")
            << QStringList{"Save && Close"} << "C" << QStringList{"Save && &Close"};
        // An empty text stays empty and uses no letter; Exit's preferred X gives "E&xit".
        QTest::newRow("empty texts stay empty") << QStringList{"", "Exit"} << "XX" << QStringList{"", "E&xit"};
    }
    void aGroupGetsOneLetterEach() {
        QFETCH(QStringList, texts);
        QFETCH(QString, preferred);
        QFETCH(QStringList, marked);
        QCOMPARE(WithMnemonics(texts, preferred), marked);
        // Every marked text must give its letter back through MnemonicOf, so the two functions
        // read the marker the same way.
        for (const QString& text : marked)
            if (!text.isEmpty())
                QVERIFY2(!MnemonicOf(text).isNull(), qPrintable(text));
    }

    void theTextReadsWithoutItsMnemonic_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("letter");
        QTest::newRow("English") << "Save &As"
                                 << "Save As"
                                 << "A";
        QTest::newRow("Chinese") << "导入名称(&N)..."
                                 << "导入名称..."
                                 << "N";
        QTest::newRow("a written ampersand") << "Save && Close"
                                             << "Save & Close"
                                             << "";
        QTest::newRow("none") << "Exit"
                              << "Exit"
                              << "";
    }
    void theTextReadsWithoutItsMnemonic() {
        QFETCH(QString, text);
        QFETCH(QString, read);
        QFETCH(QString, letter);
        QCOMPARE(WithoutMnemonic(text), read);
        // MnemonicOf gives a null character when there is no mnemonic; that case is turned into an
        // empty string to match the rows with no letter.
        QCOMPARE(MnemonicOf(text).isNull() ? QString() : QString(MnemonicOf(text)), letter);
    }

    // A menu's actions get their letters at once, separators and hidden actions skipped;
    // marking again after the texts were set anew gives the same letters.
    void aMenuIsMarkedAsAGroup() {
        QMenu menu;
        QAction* open = menu.addAction(QStringLiteral("Open"));
        menu.addSeparator();
        QAction* hidden = menu.addAction(QStringLiteral("Hidden"));
        // The separator and the hidden action take no letter, and the hidden action keeps its text
        // unmarked.
        hidden->setVisible(false);
        QAction* options = menu.addAction(QStringLiteral("Options"));
        SetPreferredMnemonic(open, QLatin1Char('O'));
        // Both actions prefer O. Open takes it, so Options falls back to p, the next letter in its
        // text.
        SetPreferredMnemonic(options, QLatin1Char('O'));
        AssignMnemonics(menu);
        QCOMPARE(open->text(), QStringLiteral("&Open"));
        QCOMPARE(options->text(), QStringLiteral("O&ptions"));
        QCOMPARE(hidden->text(), QStringLiteral("Hidden"));
        // Marking a second time must neither add a second marker nor move the letter.
        AssignMnemonics(menu);
        QCOMPARE(options->text(), QStringLiteral("O&ptions"));
    }

    void aToolBarsButtonsTakeTheFocusByTab() {
        QToolBar bar;
        QAction* action = bar.addAction(QStringLiteral("Save"));
        auto* counter = new QToolButton(&bar);
        // A widget on the bar that already refuses focus must keep NoFocus; only the action's
        // button is expected to take TabFocus.
        counter->setFocusPolicy(Qt::NoFocus);
        bar.addWidget(counter);
        PrepareToolBar(bar, QStringLiteral("Main toolbar"), QStringLiteral("More buttons"));
        QCOMPARE(bar.accessibleName(), QStringLiteral("Main toolbar"));
        QCOMPARE(bar.widgetForAction(action)->focusPolicy(), Qt::TabFocus);
        QCOMPARE(counter->focusPolicy(), Qt::NoFocus);
        // qt_toolbar_ext_button is the button Qt's tool bar shows for buttons that do not fit; its
        // accessible name comes from PrepareToolBar's third argument.
        auto* more = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        QVERIFY(more);
        QCOMPARE(more->accessibleName(), QStringLiteral("More buttons"));
    }
};

QTEST_MAIN(KeyboardAccessTest)
#include "KeyboardAccessTest.moc"
