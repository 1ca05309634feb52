/*
 * Checks the information window in English and Chinese through one data-driven Qt test. The data
 * function supplies the expected texts for each language. For each row, the test builds `TfrmInfo`
 * from a test language state, shows it, and checks the title, size and label texts, looking each
 * label up by object name. It then checks the five step caption and text pairs, the vertical order
 * of the picture between the steps, that nothing scrolls, and that a screenshot is saved.
 */
#include "ui/start/FormInfo.h"

#include "ui/support/Screenshot.h"
#include "ui/support/TestLanguages.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace nomenta;

namespace {

// Returns a readable placeholder instead of dereferencing null, so a failed `QCOMPARE` names the
// label that is absent.
QString TextOf(const QWidget& window, const QString& name) {
    const auto* label = window.findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

} // namespace

class FormInfoTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest pairs this with the test slot of the same name, and `QFETCH` reads each column by its
    // name.
    void showsTheDescriptionTwiceAndTheFiveSteps_data() {
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("help");
        QTest::addColumn<QString>("step1");
        QTest::addColumn<QString>("step5Text");
        QTest::newRow("English") << false
                                 << "This tool enables you to replace the default labels of your touchscreen (e.g. "
                                    "QZ30) with easily recognizable names. For example, replace \"User 1\" with \"John "
                                    "Doe\", or replace \"Zone 1\" with \"Front Door\"."
                                 << "Help  "
                                 << "Step 1"
                                 << "Insert the SD card into your unit and follow the on-screen instructions.";
        QTest::newRow("Chinese")
            << true
            << "使用本工具，可以将触摸屏（例如 QZ30）上的默认标签替换为易于识别的名称。例如，将“用户 "
               "1”替换为“张三”，或将“防区 1”替换为“前门”。"
            << "帮助  "
            << "第 1 步"
            << "将 SD 卡插回主机，然后按照屏幕上的说明操作。";
    }
    void showsTheDescriptionTwiceAndTheFiveSteps() {
        QFETCH(bool, chinese);
        QFETCH(QString, description);
        QFETCH(QString, help);
        QFETCH(QString, step1);
        QFETCH(QString, step5Text);
        // Declared before `info`, so it is destroyed after the window that was given its state.
        const test::TTestLanguages languages(chinese ? test::ChinesePRC : test::EnglishUnitedStates);
        TfrmInfo info(languages.State);
        info.show();
        // The visibility and positions checked below need a shown window; the test stops if
        // exposure times out.
        QVERIFY(QTest::qWaitForWindowExposed(&info));

        QCOMPARE(info.windowTitle(), QStringLiteral("Touchscreen Nomenta"));
        QCOMPARE(info.size(), QSize(817, 664));
        QCOMPARE(TextOf(info, "lblTitle"), QStringLiteral("Touchscreen Nomenta"));
        QCOMPARE(TextOf(info, "lblDescription"), description);
        // The same description must appear in both labels.
        QCOMPARE(TextOf(info, "lblHelpDescription"), description);
        QCOMPARE(TextOf(info, "lblHelp"), help);
        QCOMPARE(TextOf(info, "lblStep1"), step1);
        QCOMPARE(TextOf(info, "lblStepText5"), step5Text);
        // Builds the names `lblStep1`…`lblStep5` and `lblStepText1`…`lblStepText5`, and checks
        // both pointers before using them.
        for (int step = 1; step <= 5; ++step) {
            const auto* caption = info.findChild<QLabel*>(QStringLiteral("lblStep%1").arg(step));
            const auto* text = info.findChild<QLabel*>(QStringLiteral("lblStepText%1").arg(step));
            QVERIFY(caption != nullptr && text != nullptr);
            QVERIFY(!text->text().isEmpty());
            QVERIFY(caption->isVisible() && text->isVisible());
            QCOMPARE(text->font().pointSize(), 12);
        }
        // The picture stands between the third and the fourth step.
        const auto* picture = info.findChild<QLabel*>(QStringLiteral("imgHelp"));
        QVERIFY(!picture->pixmap().isNull());
        // Maps the widget's origin into window coordinates so widgets under different parents can
        // be compared; a label at y 10 inside a panel at y 200 gives 210.
        const auto top = [&info](const QString& name) {
            return info.findChild<QWidget*>(name)->mapTo(&info, QPoint()).y();
        };
        QVERIFY(top("lblStepText3") < top("imgHelp"));
        QVERIFY(top("imgHelp") < top("lblStepText4"));
        QVERIFY(top("lblHelpDescription") < top("lblStep1"));
        // Everything fits without scrolling.
        QCOMPARE(info.findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0);
        // An empty result counts as failure; the file name differs per language, so each row keeps
        // its own image.
        QVERIFY(!test::SaveScreenshot(info, chinese ? QStringLiteral("info-zh") : QStringLiteral("info-en")).isEmpty());
    }
};

QTEST_MAIN(FormInfoTest)
#include "FormInfoTest.moc"
