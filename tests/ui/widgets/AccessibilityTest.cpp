// Every window as a screen reader sees it: its accessible tree is walked, and every
// control a user can operate (a button, a box, a list, a tab, a link, a column header,
// a list's row) must tell its name, and every picture either its name or nothing at all
// (a decorative picture is hidden from the tree).
#include "document/MTDataFile.h"
#include "document/NamesTable.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "reports/ReportData.h"
#include "reports/ReportLayout.h"
#include "ui/card/FormSelectSDCard.h"
#include "ui/card/FormTransfertProgress.h"
#include "ui/main/FormMain.h"
#include "ui/main/FormNamesImport.h"
#include "ui/main/MainWindowTestSupport.h"
#include "ui/reports/FormReportPreview.h"
#include "ui/reports/FormReportSelection.h"
#include "ui/start/FormAboutBox.h"
#include "ui/start/FormChangeFileSetupMessage.h"
#include "ui/start/FormEditFileSetup.h"
#include "ui/start/FormGettingStarted.h"
#include "ui/start/FormInfo.h"
#include "ui/start/FormViewProduct.h"
#include "ui/start/StartList.h"
#include "ui/support/CardTestSupport.h"
#include "ui/support/FakeMainWindow.h"
#include "ui/support/WindowFixtures.h"
#include "ui/translation/FormLanguageTranslation.h"
#include "ui/translation/TranslationGrid.h"
#include "ui/widgets/OrvanexMessageForm.h"
#include "ui/widgets/RunMoment.h"

#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QtTest>

#include <functional>
#include <memory>
#include <set>

using namespace nomenta;
using namespace nomenta::test;

// fontconfig and cairo keep their font caches for the life of the process; the leak
// checker is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

namespace {

// What a user operates, or reads as a picture. Cells of a grid are its data, told with
// their column's header; scroll bars are the mouse's way through what the keys move.
const std::set<QAccessible::Role> kOperableRoles = {
    QAccessible::PushButton,   QAccessible::CheckBox,       QAccessible::RadioButton, QAccessible::ComboBox,
    QAccessible::EditableText, QAccessible::SpinBox,        QAccessible::Slider,      QAccessible::List,
    QAccessible::ListItem,     QAccessible::Table,          QAccessible::Tree,        QAccessible::PageTabList,
    QAccessible::PageTab,      QAccessible::MenuBar,        QAccessible::MenuItem,    QAccessible::ToolBar,
    QAccessible::ButtonMenu,   QAccessible::ButtonDropDown, QAccessible::Link,        QAccessible::ColumnHeader,
    QAccessible::Graphic,
};

// Only the first rows of a grid are looked at: the others are made the same way.
constexpr int kChildrenOfAViewLookedAt = 60;

struct TWalk {
    int Elements = 0;
    int Operable = 0;
    QStringList Unnamed;
};

// The name a screen reader reads for a control. On Linux a combo box's name is its
// value; it is named by the label it is the buddy of (the Label relation).
bool HasName(QAccessibleInterface* element) {
    const QAccessible::Role role = element->role();
    if (role == QAccessible::ComboBox) {
        // A group box's title labels every box in it too; only the box's own label names it.
        for (const auto& [label, relation] : element->relations(QAccessible::Label)) {
            const auto* text = qobject_cast<const QLabel*>(label->object());
            if (text && text->buddy() == element->object() && !label->text(QAccessible::Name).trimmed().isEmpty())
                return true;
        }
        return false;
    }
    return !element->text(QAccessible::Name).trimmed().isEmpty();
}

QString Describe(QAccessibleInterface* element, const QString& path) {
    QString name = element->object() ? element->object()->objectName() : QString();
    if (name.isEmpty() && element->object())
        name = QString::fromLatin1(element->object()->metaObject()->className());
    return QStringLiteral("%1/%2 (%3)").arg(path, name, QString::number(int(element->role()), 16));
}

void Walk(QAccessibleInterface* element, const QString& path, TWalk& walk, int depth = 0) {
    if (!element || !element->isValid() || element->state().invisible || depth > 40)
        return;
    ++walk.Elements;
    const QAccessible::Role role = element->role();
    if (kOperableRoles.count(role)) {
        ++walk.Operable;
        if (qEnvironmentVariableIsSet("NOMENTA_DUMP_ACCESSIBLE"))
            qInfo("%s: %s", qPrintable(Describe(element, path)), qPrintable(element->text(QAccessible::Name)));
        if (!HasName(element))
            walk.Unnamed << Describe(element, path);
    }
    const bool view = role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List;
    const int count = view ? std::min(element->childCount(), kChildrenOfAViewLookedAt) : element->childCount();
    const QString here = Describe(element, path);
    for (int i = 0; i < count; ++i) {
        QAccessibleInterface* child = element->child(i);
        if (!child)
            continue;
        // A grid's cells are its data; only its headers and a list's rows are controls.
        if (child->role() == QAccessible::Cell || child->role() == QAccessible::TreeItem)
            continue;
        Walk(child, here, walk, depth + 1);
    }
}

TWalk WalkWindow(QWidget& window) {
    TWalk walk;
    Walk(QAccessible::queryAccessibleInterface(&window), QString(), walk);
    return walk;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TCardTestEnvironment> environment_;
    std::unique_ptr<TLocalisation> localisation_;
    std::unique_ptr<TFakeMainWindow> mainWindow_;

private slots:
    void initTestCase() {
        // The interfaces are made on demand; the offscreen platform has no bridge that
        // would ask for them, so the test does.
        QAccessible::setActive(true);
        environment_ = std::make_unique<TCardTestEnvironment>();
        environment_->AddCard("TOUCHSCREEN", 19, 3);
        environment_->drives.AddEmptyReader();
        localisation_ = std::make_unique<TLocalisation>();
        StartTestLocalisation(*localisation_, kEnglishSystem);
        mainWindow_ = std::make_unique<TFakeMainWindow>(*localisation_);
        mainWindow_->recentFiles = {QStringLiteral("/home/installer/Sites/Harbour View.mtl")};
        CloseSecondaryWindowsAtOnce();
    }
    void cleanupTestCase() {
        SetModalRunnerForTests({});
        mainWindow_.reset();
        StopLocalisation(*localisation_);
        localisation_.reset();
        environment_.reset();
    }

    void everyOperableControlHasAName() {
        const TLocalisation& l = *localisation_;
        TFakeMainWindow& main = *mainWindow_;
        // Each builder makes a window, shows it and walks it.
        using TBuilder = std::function<TWalk()>;
        const auto walkOf = [](QWidget& window) { return Show(window) ? WalkWindow(window) : TWalk{}; };
        const auto gettingStartedOn = [&](int page) {
            return [&, page] {
                TfrmGettingStarted window(main);
                window.SetRecentFiles(main.RecentFiles());
                window.SetPanelTypeChooser([](QWidget*) { return std::optional<TPanelFamily>(); });
                if (!Show(window))
                    return TWalk{};
                window.findChild<TStartList*>(QStringLiteral("vstPages"))->setCurrentRow(page);
                QCoreApplication::processEvents();
                return WalkWindow(window);
            };
        };
        const std::vector<std::pair<QString, TBuilder>> windows = {
            {"main window",
             [&] {
                 const std::unique_ptr<TfrmMain> window = ShowStartedMainWindow(*localisation_);
                 return window ? WalkWindow(*window) : TWalk{};
             }},
            {"Getting Started, Recommended", gettingStartedOn(TfrmGettingStarted::pgRecommended)},
            {"Getting Started, Recent", gettingStartedOn(TfrmGettingStarted::pgRecent)},
            {"Getting Started, New", gettingStartedOn(TfrmGettingStarted::pgNew)},
            {"Getting Started, Help", gettingStartedOn(TfrmGettingStarted::pgHelp)},
            {"card window",
             [&] {
                 TfrmSelectSDCard window(main);
                 window.SetDocument(main.Document());
                 return walkOf(window);
             }},
            {"transfer progress",
             [&] {
                 TfrmTransfertProgress window(l);
                 return walkOf(window);
             }},
            {"Edit File Setup",
             [&] {
                 TfrmEditFileSetup window(l, main);
                 window.SetDocument(main.Document());
                 return walkOf(window);
             }},
            {"Change File Setup",
             [&] {
                 TfrmChangeFileSetupMessage window(l, QStringLiteral("Change the panel type?"));
                 return walkOf(window);
             }},
            {"panel type chooser",
             [&] {
                 TfrmViewProduct window(l);
                 return walkOf(window);
             }},
            {"Info",
             [&] {
                 TfrmInfo window(l);
                 return walkOf(window);
             }},
            {"About",
             [&] {
                 auto* window = new TfrmAboutBox(l);
                 const TWalk walk = walkOf(*window);
                 delete window;
                 return walk;
             }},
            {"Print",
             [&] {
                 TfrmReportSelection window(l, pfKAV);
                 return walkOf(window);
             }},
            {"Report Preview",
             [&] {
                 const std::vector<TReportTable> tables{BuildReportTable(main.Document(), 2)};
                 const TReportLayout layout = LayOutReport(tables, ReportTextsOf(l, RunMomentNow()));
                 TReportPreviewForm window(l, layout, tables.front());
                 return walkOf(window);
             }},
            {"Import Names",
             [&] {
                 const TNamesImportPlan plan = SmallPlan();
                 TfrmNamesImport window(l, plan, QStringLiteral("names.csv"));
                 return walkOf(window);
             }},
            {"Language Translation",
             [&] {
                 TfrmLanguageTranslation window(l);
                 window.OpenFile(QString::fromStdString(l.LanguagesPath) + QStringLiteral("Chinese.lan"));
                 if (!Show(window))
                     return TWalk{};
                 window.OpenSearchBox(colDefault);
                 QCoreApplication::processEvents();
                 return WalkWindow(window);
             }},
            {"message box",
             [&] {
                 auto box = CreateMessageBox(nullptr, QStringLiteral("Save changes?"), QStringLiteral("Nomenta"),
                                             mkConfirmation, {mbkYes, mbkNo, mbkCancel}, {}, InterfaceFontOf(l));
                 return walkOf(*box);
             }},
        };

        int operable = 0;
        QStringList unnamed;
        for (const auto& [name, build] : windows) {
            const TWalk walk = build();
            QVERIFY2(walk.Elements > 1, qPrintable(name + QStringLiteral(": the window was not walked")));
            operable += walk.Operable;
            for (const QString& control : walk.Unnamed)
                unnamed << name + QStringLiteral(": ") + control;
        }
        for (const QString& control : unnamed)
            qInfo("without a name: %s", qPrintable(control));
        qInfo("%d operable controls, %d without a name", operable, int(unnamed.size()));
        QCOMPARE(unnamed.size(), 0);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
