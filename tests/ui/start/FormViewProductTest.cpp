/*
 * Exercises the panel type chooser, `TfrmViewProduct`. It checks the starting layout, where two
 * pictures of each family are visible and four KAV pictures are hidden. It checks that the
 * view-more link reveals the remaining KAV pictures and scrolls to them, and that a wheel event on
 * a tile scrolls the picture area. It checks that clicking a picture accepts the dialog with that
 * picture's family, and that the static `Choose` runs the dialog modally and returns the family.
 * Each window is held in a `QPointer`, so tests can confirm that a closed chooser deletes itself
 * once deferred deletions run.
 */
#include "ui/start/FormViewProduct.h"

#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/PictureTile.h"

#include "ui/support/Screenshot.h"
#include "ui/support/TestLanguages.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using namespace nomenta;

// Needed so `TPanelFamily` can be a test data column and be read with `QFETCH`.
Q_DECLARE_METATYPE(nomenta::TPanelFamily)

namespace {

// Runs the deferred deletions, so that a window that freed itself is gone.
void ProcessDeletions() {
    // No event loop runs between `close` and the check, so without this, pending `deleteLater`
    // calls would leave the `QPointer` non-null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Yields nullptr when no tile has that name.
TPictureTile* Tile(const QWidget& window, const QString& name) {
    return window.findChild<TPictureTile*>(name);
}

// Six KAV and two DL/NX names, matching the counts checked in the first test.
const QStringList AllPictures{"imgKAV_1", "imgKAV_2", "imgKAV_3",  "imgKAV_4",
                              "imgKAV_5", "imgKAV_6", "imgDLNX_1", "imgDLNX_2"};

} // namespace

class FormViewProductTest : public QObject {
    Q_OBJECT
private slots:
    void startsWithTwoPicturesOfEachFamily() {
        QPointer<TfrmViewProduct> chooser = new TfrmViewProduct(english_.State);
        chooser->show();
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        QCOMPARE(chooser->size(), QSize(1051, 707));
        QCOMPARE(chooser->minimumSize(), QSize(863, 499));
        QCOMPARE(chooser->windowTitle(), QStringLiteral("Panel Type"));
        QCOMPARE(chooser->Choice(), pfNone);
        QCOMPARE(chooser->KAVPictures().size(), std::size_t(6));
        QCOMPARE(chooser->DLNXPictures().size(), std::size_t(2));
        for (const QString& name : AllPictures) {
            const TPictureTile* tile = Tile(*chooser, name);
            QVERIFY2(tile != nullptr, qPrintable(name));
            QCOMPARE(tile->Picture().size(), QSize(480, 272));
            QCOMPARE(tile->size(), QSize(480, 272));
            // KAV pictures 3 to 6 start hidden: `"imgKAV_4"` gives digit 4 > 2, so it is hidden,
            // while `"imgDLNX_2"` fails the prefix test and stays visible. This reads only the
            // last character, so it relies on single-digit suffixes.
            const bool hiddenAtFirst = name.startsWith(QStringLiteral("imgKAV_")) && name.back().digitValue() > 2;
            QVERIFY2(tile->isVisible() != hiddenAtFirst, qPrintable(name));
        }
        // KAV on the left under its title, DL/NX on the right under its own.
        const auto* kavTitle = chooser->findChild<QLabel*>(QStringLiteral("lblKAV"));
        const auto* dlnxTitle = chooser->findChild<QLabel*>(QStringLiteral("lblDLNX"));
        QCOMPARE(kavTitle->font().pointSize(), 18);
        QVERIFY(kavTitle->font().bold());
        // Each family title must line up with its first tile, and the KAV column (tile width 480)
        // must end before the DL/NX column starts.
        const int kavX = Tile(*chooser, "imgKAV_1")->mapTo(chooser, QPoint()).x();
        const int dlnxX = Tile(*chooser, "imgDLNX_1")->mapTo(chooser, QPoint()).x();
        QCOMPARE(kavTitle->mapTo(chooser, QPoint()).x(), kavX);
        QCOMPARE(dlnxTitle->mapTo(chooser, QPoint()).x(), dlnxX);
        QVERIFY(kavX + 480 < dlnxX);
        QCOMPARE(chooser->findChild<QWidget*>(QStringLiteral("pnlHeader"))->height(), 102);
        QVERIFY(!test::SaveScreenshot(*chooser, QStringLiteral("view-product-en")).isEmpty());
        // Closing is expected to free the window once deferred deletions run.
        chooser->close();
        ProcessDeletions();
        QVERIFY(chooser.isNull());
    }

    void linkShowsTheFurtherKAVPictures() {
        QPointer<TfrmViewProduct> chooser = new TfrmViewProduct(chinese_.State);
        chooser->show();
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        auto* link = chooser->findChild<TLinkLabel*>(QStringLiteral("lblViewMore"));
        QCOMPARE(link->text(), QStringLiteral("查看更多示例..."));
        QVERIFY(!test::SaveScreenshot(*chooser, QStringLiteral("view-product-zh")).isEmpty());

        // Revealing the pictures must neither choose a family nor close the window.
        QTest::mouseClick(link, Qt::LeftButton);
        for (const TPictureTile* tile : chooser->KAVPictures()) {
            QVERIFY2(tile->isVisible(), qPrintable(tile->objectName()));
        }
        QVERIFY(!link->isVisible());
        QVERIFY(!chooser->findChild<QWidget*>(QStringLiteral("pnlViewMore"))->isVisible());
        QCOMPARE(chooser->Choice(), pfNone);
        QVERIFY(chooser->isVisible());
        // The first new picture is brought into view.
        QTRY_VERIFY(chooser->findChild<QScrollArea*>(QStringLiteral("sbxPictures"))->verticalScrollBar()->value() > 0);
        QVERIFY(!test::SaveScreenshot(*chooser, QStringLiteral("view-product-more-zh")).isEmpty());
        chooser->close();
    }

    void wheelScrollsThePictures() {
        QPointer<TfrmViewProduct> chooser = new TfrmViewProduct(english_.State);
        chooser->show();
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        // Reveals the extra pictures first so the area has room to scroll.
        QTest::mouseClick(chooser->findChild<TLinkLabel*>(QStringLiteral("lblViewMore")), Qt::LeftButton);
        QScrollBar* bar = chooser->findChild<QScrollArea*>(QStringLiteral("sbxPictures"))->verticalScrollBar();
        QTRY_VERIFY(bar->value() > 0);
        // Starting from zero makes the expected value a plain multiple of the step.
        bar->setValue(0);
        TPictureTile* tile = Tile(*chooser, "imgKAV_1");
        const QPointF at(100, 100);
        // One notch downward (angle delta -120) at (100, 100) inside the tile, with the global
        // position mapped from that local point.
        QWheelEvent wheel(at, tile->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Only the window system's wheel events travel on to the parents (and
        // sendEvent would mark it as the program's own).
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // Delivered straight through `notify` so the spontaneous flag survives; the tile does not
        // consume it, so the scroll area above handles it.
        QApplication::instance()->notify(tile, &wheel);
        // One notch moves by the application's wheel scroll lines (3 by default) single steps; a
        // step of 20 gives 60.
        QCOMPARE(bar->value(), 3 * bar->singleStep());
        QVERIFY(chooser->isVisible());
        QCOMPARE(chooser->Choice(), pfNone);
        chooser->close();
    }

    // One row per picture, with the family taken from the name prefix: `"imgDLNX_1"` gives
    // `pfDLNX`.
    void clickedPictureGivesItsFamily_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<TPanelFamily>("family");
        for (const QString& name : AllPictures) {
            QTest::newRow(qPrintable(name)) << name << (name.startsWith(QStringLiteral("imgKAV")) ? pfKAV : pfDLNX);
        }
    }
    void clickedPictureGivesItsFamily() {
        QFETCH(QString, picture);
        QFETCH(TPanelFamily, family);
        QPointer<TfrmViewProduct> chooser = new TfrmViewProduct(english_.State);
        chooser->show();
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        // Reveals KAV pictures 3 to 6 so every row's tile is visible and clickable.
        QTest::mouseClick(chooser->findChild<TLinkLabel*>(QStringLiteral("lblViewMore")), Qt::LeftButton);
        TPictureTile* tile = Tile(*chooser, picture);
        QVERIFY(tile->isVisible());
        QCOMPARE(tile->cursor().shape(), Qt::PointingHandCursor);
        // Clicks the centre of the 480 by 272 tile.
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(240, 136));
        QCOMPARE(chooser->Choice(), family);
        QCOMPARE(chooser->result(), int(QDialog::Accepted));
        QVERIFY(!chooser->isVisible());
        ProcessDeletions();
        QVERIFY(chooser.isNull());
    }

    // An empty picture means closing the window, and `"Escape"` means pressing that key; both must
    // yield `pfNone`.
    void chooseReturnsTheFamilyOfTheModalChoice_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<TPanelFamily>("family");
        QTest::newRow("KAV picture") << "imgKAV_2" << pfKAV;
        QTest::newRow("DL/NX picture") << "imgDLNX_2" << pfDLNX;
        QTest::newRow("close box") << QString() << pfNone;
        QTest::newRow("Escape") << "Escape" << pfNone;
    }
    void chooseReturnsTheFamilyOfTheModalChoice() {
        QFETCH(QString, picture);
        QFETCH(TPanelFamily, family);
        QPointer<TfrmViewProduct> seen;
        bool found = false;
        // The zero timer fires once the modal loop inside `Choose` processes events; the captured
        // locals outlive it because `Choose` blocks until the dialog ends.
        QTimer::singleShot(0, [&] {
            seen = qobject_cast<TfrmViewProduct*>(QApplication::activeModalWidget());
            if (seen == nullptr) {
                return;
            }
            found = true;
            if (picture.isEmpty()) {
                seen->close();
            } else if (picture == QStringLiteral("Escape")) {
                QTest::keyClick(seen, Qt::Key_Escape);
            } else {
                QTest::mouseClick(Tile(*seen, picture), Qt::LeftButton);
            }
        });
        // Must return the family chosen inside the modal loop, with no parent window.
        QCOMPARE(TfrmViewProduct::Choose(english_.State, nullptr), family);
        QVERIFY(found);
        ProcessDeletions();
        // The dialog run by `Choose` must also free itself.
        QVERIFY(seen.isNull());
    }

private:
    // Built once per test object and shared by every slot.
    test::TTestLanguages english_{test::EnglishUnitedStates};
    test::TTestLanguages chinese_{test::ChinesePRC};
};

QTEST_MAIN(FormViewProductTest)
#include "FormViewProductTest.moc"
