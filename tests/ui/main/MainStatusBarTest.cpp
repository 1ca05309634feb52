#include "ui/main/MainStatusBar.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

using namespace nomenta;

// The status bar under a style that frames status bar panes (the Windows style draws a
// sunken frame around each): the program's own bar draws its separators only.
class MainStatusBarTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QStyle* framing = QStyleFactory::create(QStringLiteral("Windows"));
        QVERIFY(framing);
        QApplication::setStyle(framing);
    }

    // Just above and below the clock pane, where the style's frame would run, the bar
    // shows its own background; a plain status bar under the same style shows that the
    // style does draw a frame there.
    void noFrameIsDrawnAroundThePanes() {
        TMainStatusBar bar;
        bar.resize(600, 24);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(FramePixels(bar, *bar.ClockPane()->parentWidget()), 0);

        QStatusBar plain;
        auto* pane = new QLabel(QStringLiteral("12:00:00"), &plain);
        plain.addWidget(pane);
        plain.resize(600, 24);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(FramePixels(plain, *pane) > 0);
    }

private:
    // How many pixels of the lines just above and below pane, where the style's frame
    // around a pane would run, differ from the bar's background.
    static int FramePixels(QStatusBar& bar, const QWidget& pane) {
        const QImage picture = bar.grab().toImage();
        const QColor background = bar.palette().color(QPalette::Window);
        const QRect around = pane.geometry().adjusted(0, -1, 0, 1);
        int differing = 0;
        for (int x = around.left(); x <= around.right(); ++x)
            for (int y : {around.top(), around.bottom()})
                differing += picture.rect().contains(x, y) && picture.pixelColor(x, y) != background;
        return differing;
    }
};

QTEST_MAIN(MainStatusBarTest)
#include "MainStatusBarTest.moc"
