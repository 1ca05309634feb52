#include "MainWindowTestSupport.h"

#include "ui/main/LabelGrid.h"
#include "ui/main/MainIcons.h"
#include "ui/support/Screenshot.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>
#include <QtTest>

using namespace nomenta;
using namespace nomenta::test;

// Renders the main window in each interface language with a document of each panel
// family, so that a person can look at the layout, the icons and the Chinese texts.
class MainWindowScreenshotTest : public QObject {
    Q_OBJECT
private slots:
    void rendersWindow_data() {
        QTest::addColumn<int>("systemLanguage");
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("name");
        QTest::newRow("english-kav") << kEnglishSystem << int(pfKAV) << QStringLiteral("main-english-kav");
        QTest::newRow("english-dlnx") << kEnglishSystem << int(pfDLNX) << QStringLiteral("main-english-dlnx");
        QTest::newRow("chinese-kav") << kChineseSystem << int(pfKAV) << QStringLiteral("main-chinese-kav");
        QTest::newRow("chinese-dlnx") << kChineseSystem << int(pfDLNX) << QStringLiteral("main-chinese-dlnx");
    }

    void rendersWindow() {
        QFETCH(int, systemLanguage);
        QFETCH(int, family);
        QFETCH(QString, name);
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, systemLanguage);
        auto window = ShowStartedMainWindow(localisation);
        QVERIFY(window);
        window->showNormal();
        window->resize(1280, 720);
        window->NewDocument(static_cast<TPanelFamily>(family), LanguageChinese, QStringLiteral("Untitled.mtl"));
        window->SetProductCode(family == pfKAV ? 3 : 5);
        // A few names typed, one row selected, so that the picture shows every kind of cell.
        TLabelGrid& grid = window->Grid(1);
        grid.setFocus();
        grid.GoToRow(1);
        QCoreApplication::processEvents();
        const QString path = SaveScreenshot(*window, name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        // The File menu and the grid menu, with their icons.
        for (const char* menuName : {"mnuFile", "popupMenuVST"}) {
            auto* menu = window->findChild<QMenu*>(QString::fromLatin1(menuName));
            QVERIFY(menu);
            menu->popup(window->mapToGlobal(QPoint(10, 30)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QVERIFY(!SaveScreenshot(*menu, name + QLatin1Char('-') + QString::fromLatin1(menuName)).isEmpty());
            menu->hide();
        }
        StopLocalisation(localisation);
    }

    // Every drawn icon at 16, 24 and 48 pixels, enabled and disabled, in one picture.
    void rendersDrawnIcons() {
        constexpr int count = static_cast<int>(TMainIcon::Clock) + 1;
        const int sizes[] = {16, 24, 48};
        QPixmap sheet(count * 56 + 8, 3 * 56 + 64 + 8);
        sheet.fill(QColor(0xf4, 0xf5, 0xf7));
        QPainter painter(&sheet);
        for (int i = 0; i < count; ++i) {
            const QIcon icon = DrawnMainIcon(static_cast<TMainIcon>(i));
            int y = 8;
            for (int size : sizes) {
                painter.drawPixmap(8 + i * 56 + (48 - size) / 2, y, icon.pixmap(size, size));
                y += 56;
            }
            painter.drawPixmap(8 + i * 56 + 12, y, icon.pixmap(24, 24, QIcon::Disabled));
        }
        painter.end();
        QLabel view;
        view.setPixmap(sheet);
        view.resize(sheet.size());
        QVERIFY(!SaveScreenshot(view, QStringLiteral("main-icons")).isEmpty());
    }
};

QTEST_MAIN(MainWindowScreenshotTest)
#include "MainWindowScreenshotTest.moc"
