/*
 * Checks LocaliseForm, which sets a face and a point size on a widget and everything it owns, and,
 * when given no widget, on the tool tip and menu fonts of the application. A size of 0 keeps each
 * size and changes only the face. The other tests cover three font helpers:
 * WritingSystemOfCharset, which maps charset numbers to Qt writing systems; LocalisedFont, which
 * adds a face that has the glyphs when the one asked for lacks them; and InstalledFontFamilies,
 * which leaves out private and symbol faces. TNestedWindow gives controls at several depths, and
 * the second argument of LocaliseForm is 0 in every call.
 */
#include "ui/widgets/LocaliseForm.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

using namespace nomenta;

namespace {

// A window whose controls sit at several depths: a panel inside a panel, item
// views with their headers, a menu bar with a menu and actions.
struct TNestedWindow {
    // Window is held by value; every pointer below names a child that Qt deletes with Window
    // through the parent chain.
    QWidget Window;
    QLabel* Title = nullptr;
    QLabel* DeepLabel = nullptr;
    QTableWidget* Table = nullptr;
    QTreeWidget* Tree = nullptr;
    QMenu* Menu = nullptr;
    QAction* Action = nullptr;

    TNestedWindow() {
        auto* layout = new QVBoxLayout(&Window);
        auto* menuBar = new QMenuBar(&Window);
        Menu = menuBar->addMenu(QStringLiteral("&File"));
        Action = Menu->addAction(QStringLiteral("&Open"));
        // The menu bar is a child of Window and is placed above the layout; the menu and its
        // action hang below it, so the action is reached only through the menu.
        layout->setMenuBar(menuBar);
        Title = new QLabel(QStringLiteral("Labels"), &Window);
        QFont bold = Title->font();
        bold.setBold(true);
        Title->setFont(bold);
        layout->addWidget(Title);
        auto* outer = new QFrame(&Window);
        // The deep label sits two frames down and is in no layout, so only a walk over the whole
        // child tree reaches it.
        auto* inner = new QFrame(outer);
        DeepLabel = new QLabel(QStringLiteral("Zone 1"), inner);
        layout->addWidget(outer);
        Table = new QTableWidget(2, 2, &Window);
        Table->setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Name")});
        layout->addWidget(Table);
        Tree = new QTreeWidget(&Window);
        layout->addWidget(Tree);
        layout->addWidget(new QPushButton(QStringLiteral("OK"), &Window));
    }
};

} // namespace

class LocaliseFormTest : public QObject {
    Q_OBJECT
private slots:
    void setsTheFontOfEverythingOwned() {
        TNestedWindow form;
        // Face DejaVu Serif at 12 points, set from the top window down.
        LocaliseForm(&form.Window, 0, QStringLiteral("DejaVu Serif"), 12);

        QList<QWidget*> widgets = form.Window.findChildren<QWidget*>();
        // findChildren leaves out the window itself, so it is added to be checked too.
        widgets.append(&form.Window);
        QVERIFY(widgets.contains(form.DeepLabel));
        QVERIFY(widgets.contains(form.Table->horizontalHeader()));
        for (const QWidget* widget : widgets) {
            const QString what = widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName();
            // WA_SetFont shows the font was set on each widget directly, rather than inherited
            // from its parent.
            QVERIFY2(widget->testAttribute(Qt::WA_SetFont), qPrintable(what));
            QVERIFY2(widget->font().family() == QStringLiteral("DejaVu Serif"), qPrintable(what));
            QVERIFY2(widget->font().pointSize() == 12, qPrintable(what));
        }
        QCOMPARE(form.Table->horizontalHeader()->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(form.Tree->header()->font().family(), QStringLiteral("DejaVu Serif"));
        // Actions are not widgets, so the action's font is checked on its own.
        QCOMPARE(form.Action->font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(form.Action->font().pointSize(), 12);
        // Only the face and the size change: a bold caption stays bold.
        QVERIFY(form.Title->font().bold());
        // The deep label was never bold and must not become bold either: the weight of each font
        // is kept as it was.
        QVERIFY(!form.DeepLabel->font().bold());
    }

    void sizeZeroKeepsEachSize() {
        TNestedWindow form;
        QFont large = form.DeepLabel->font();
        // The deep label is set to 20 points, and the table's size is noted, so that a size of 0
        // can be shown to keep two different sizes.
        large.setPointSize(20);
        form.DeepLabel->setFont(large);
        const int tableSize = form.Table->font().pointSize();

        LocaliseForm(&form.Window, 0, QStringLiteral("DejaVu Sans Mono"), 0);
        QCOMPARE(form.DeepLabel->font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(form.DeepLabel->font().pointSize(), 20);
        QCOMPARE(form.Table->font().pointSize(), tableSize);
    }

    void onlyOwnedWindowsAreReached() {
        TNestedWindow form;
        QWidget other;
        auto* stranger = new QLabel(QStringLiteral("elsewhere"), &other);
        const QFont before = stranger->font();
        // Starting at the inner frame reaches the deep label but not the title, which sits higher
        // up. A label under an unrelated widget keeps its whole font.
        LocaliseForm(form.DeepLabel->parentWidget(), 0, QStringLiteral("DejaVu Serif"), 14);
        QCOMPARE(form.DeepLabel->font().pointSize(), 14);
        QVERIFY(form.Title->font().pointSize() != 14);
        QCOMPARE(stranger->font(), before);
    }

    void screenFontsFollow() {
        // With no widget, only the fonts of the application change: the tool tip font and the font
        // for the QMenu class.
        LocaliseForm(nullptr, 0, QStringLiteral("DejaVu Sans Condensed"), 11);
        QCOMPARE(QToolTip::font().family(), QStringLiteral("DejaVu Sans Condensed"));
        QCOMPARE(QToolTip::font().pointSize(), 11);
        QCOMPARE(QApplication::font("QMenu").family(), QStringLiteral("DejaVu Sans Condensed"));
        QCOMPARE(QApplication::font("QMenu").pointSize(), 11);
        // A menu that no window owns is drawn in the menu font.
        QMenu popup;
        // Polishing makes the menu take its class font from the application before it is read.
        popup.ensurePolished();
        QCOMPARE(popup.font().family(), QStringLiteral("DejaVu Sans Condensed"));

        // Size 0 keeps the 11 points set by the first call in this test and changes only the face.
        LocaliseForm(nullptr, 0, QStringLiteral("DejaVu Serif"), 0);
        QCOMPARE(QToolTip::font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(QToolTip::font().pointSize(), 11);
    }

    void writingSystemOfCharset_data() {
        QTest::addColumn<int>("charset");
        QTest::addColumn<int>("writingSystem");
        // Several charsets share a writing system: Turkish, Baltic and Central European map to
        // Latin, Hangul and Johab to Korean, and default and OEM to Any.
        QTest::newRow("Western") << 0 << int(QFontDatabase::Latin);
        QTest::newRow("default") << 1 << int(QFontDatabase::Any);
        QTest::newRow("symbol") << 2 << int(QFontDatabase::Symbol);
        QTest::newRow("Japanese") << 128 << int(QFontDatabase::Japanese);
        QTest::newRow("Hangul") << 129 << int(QFontDatabase::Korean);
        QTest::newRow("Johab") << 130 << int(QFontDatabase::Korean);
        QTest::newRow("GB2312") << 134 << int(QFontDatabase::SimplifiedChinese);
        QTest::newRow("Big5") << 136 << int(QFontDatabase::TraditionalChinese);
        QTest::newRow("Greek") << 161 << int(QFontDatabase::Greek);
        QTest::newRow("Turkish") << 162 << int(QFontDatabase::Latin);
        QTest::newRow("Vietnamese") << 163 << int(QFontDatabase::Vietnamese);
        QTest::newRow("Hebrew") << 177 << int(QFontDatabase::Hebrew);
        QTest::newRow("Arabic") << 178 << int(QFontDatabase::Arabic);
        QTest::newRow("Baltic") << 186 << int(QFontDatabase::Latin);
        QTest::newRow("Cyrillic") << 204 << int(QFontDatabase::Cyrillic);
        QTest::newRow("Thai") << 222 << int(QFontDatabase::Thai);
        QTest::newRow("Central European") << 238 << int(QFontDatabase::Latin);
        QTest::newRow("OEM") << 255 << int(QFontDatabase::Any);
    }
    void writingSystemOfCharset() {
        QFETCH(int, charset);
        QFETCH(int, writingSystem);
        QCOMPARE(int(WritingSystemOfCharset(charset)), writingSystem);
    }

    void faceWithoutTheGlyphsGetsOneThatHasThem_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QStringList>("families");
        // Arial lacks Chinese glyphs, so a CJK face is added after it: SC for charset 134 and TC
        // for 136. A face that is not installed stays first in the same way, while a face that
        // already covers the charset, or a Western charset, gets nothing added.
        QTest::newRow("Chinese in a Western face")
            << "Arial" << 134 << QStringList{QStringLiteral("Arial"), QStringLiteral("Noto Sans CJK SC")};
        QTest::newRow("traditional Chinese in a missing face")
            << "Microsoft JhengHei" << 136
            << QStringList{QStringLiteral("Microsoft JhengHei"), QStringLiteral("Noto Sans CJK TC")};
        QTest::newRow("Chinese in a Chinese face")
            << "Noto Sans CJK SC" << 134 << QStringList{QStringLiteral("Noto Sans CJK SC")};
        QTest::newRow("Western") << "Arial" << 0 << QStringList{QStringLiteral("Arial")};
    }
    void faceWithoutTheGlyphsGetsOneThatHasThem() {
        QFETCH(QString, face);
        QFETCH(int, charset);
        QFETCH(QStringList, families);
        // The expected families name the Noto CJK faces, so the test is skipped where they are not
        // installed.
        if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC"))) {
            QSKIP("needs the Noto CJK fonts");
        }
        QFont base;
        // The base is italic at 7 points; the result must take its size from the argument and keep
        // the italic.
        base.setItalic(true);
        base.setPointSize(7);
        const QFont font = LocalisedFont(base, charset, face, 12);
        QCOMPARE(font.families(), families);
        QCOMPARE(font.pointSize(), 12);
        QVERIFY(font.italic());
    }

    void emptyNameKeepsTheFace() {
        QFont base(QStringLiteral("DejaVu Serif"), 10);
        // An empty face name keeps the base's family and changes only the size.
        const QFont font = LocalisedFont(base, 0, QString(), 12);
        QCOMPARE(font.family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.pointSize(), 12);
    }

    void installedFamiliesLeaveOutPrivateAndSymbolFaces() {
        const std::vector<std::string> names = InstalledFontFamilies();
        QVERIFY(!names.empty());
        for (const std::string& name : names) {
            const QString family = QString::fromStdString(name);
            // Each family listed must be installed, not private, and without the Symbol writing
            // system.
            QVERIFY2(QFontDatabase::families().contains(family), name.c_str());
            QVERIFY2(!QFontDatabase::isPrivateFamily(family), name.c_str());
            QVERIFY2(!QFontDatabase::writingSystems(family).contains(QFontDatabase::Symbol), name.c_str());
        }
        // Every installed face that covers simplified Chinese must be listed, so the filter drops
        // none of them.
        for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
            QVERIFY2(std::find(names.begin(), names.end(), family.toStdString()) != names.end(), qPrintable(family));
        }
    }
};

QTEST_MAIN(LocaliseFormTest)
#include "LocaliseFormTest.moc"
