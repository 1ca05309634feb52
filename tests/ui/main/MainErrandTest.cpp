// The program's main errand through the real main window and the real windows it
// opens: Getting Started over the new document at start, the import from a card, a
// name typed, the transfer back to the card, and the import of the card's copy after a
// restart; and the file setup, Info and About windows as the main window opens them.
#include "MainWindowTestSupport.h"

#include "card/IniFileEx.h"
#include "document/QZLabel.h"
#include "ui/card/FormSelectSDCard.h"
#include "ui/card/FormTransfertProgress.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/MainFileDialogs.h"
#include "ui/reports/FormReportPreview.h"
#include "ui/start/FormAboutBox.h"
#include "ui/start/FormChangeFileSetupMessage.h"
#include "ui/start/FormEditFileSetup.h"
#include "ui/start/FormGettingStarted.h"
#include "ui/start/FormInfo.h"
#include "ui/start/FormViewProduct.h"
#include "ui/start/StartList.h"
#include "ui/support/CardTestSupport.h"
#include "ui/widgets/DriveListView.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>

using namespace nomenta;
using namespace nomenta::test;

namespace {

constexpr int kTransferTimeoutMs = 20000;

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// One touchscreen card (QZ80, Chinese, KAV product 3) in a fake removable drive, a
// documents folder of the test's own, and the main window as the program starts it.
// The windows the main window opens are worked by the handlers below, each used once;
// a window without a handler closes at once, as with its close box.
class TErrand {
public:
    explicit TErrand(int systemLanguage = kEnglishSystem) {
        cardRoot = environment.AddCard("TOUCHSCREEN", 19, 3);
        StartTestLocalisation(localisation, systemLanguage);
        SetModalRunnerForTests([this](QDialog& window) { return Run(window); });
    }
    ~TErrand() {
        window.reset();
        CloseSecondaryWindowsAtOnce();
        TOrvanexMessageForm::SetNextAnswerForTests({});
        StopLocalisation(localisation);
    }
    TErrand(const TErrand&) = delete;
    TErrand& operator=(const TErrand&) = delete;

    // A new main window, shown; the Getting Started it opens at start is worked by
    // gettingStarted when set.
    bool Start() {
        window.reset();
        window = ShowStartedMainWindow(localisation);
        return window != nullptr;
    }

    QAction* Action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
    QTabWidget& Tabs() const { return *window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain")); }
    QString ProductPane() const { return window->findChild<QLabel*>(QStringLiteral("stbPanelProduct"))->text(); }
    TQZLabel& Label(TLabelCategory category, int index) const { return window->Document().List(category).Items(index); }
    QString ModelFolder() const { return Q(cardRoot) + QStringLiteral("/QZ80/"); }

    // Starts typing text over the name of a grid's first row, leaving the editor open.
    QLineEdit* TypeName(int tab, const QString& text) const {
        Tabs().setCurrentIndex(tab - 1);
        TLabelGrid& grid = window->Grid(tab);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                          grid.visualRect(grid.model()->index(0, TLabelGridModel::ColumnLabelName)).center());
        QLineEdit* editor = grid.LabelEditor();
        if (!editor)
            return nullptr;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        return editor;
    }

    // The next message box is answered with OK; its text is kept.
    void AnswerNextMessage() {
        TOrvanexMessageForm::SetNextAnswerForTests([this](TOrvanexMessageForm& box) {
            messages << box.findChild<QLabel*>(QStringLiteral("Message"))->text();
            messageOwners << (box.parentWidget() ? QString::fromLatin1(box.parentWidget()->metaObject()->className())
                                                 : QString());
            return 1;
        });
    }

    // Shows Getting Started and imports from the card it focuses.
    void ImportFromTheCard(TfrmGettingStarted& start) {
        start.show();
        QVERIFY(QTest::qWaitForWindowExposed(&start));
        QCOMPARE(start.CurrentPage(), TfrmGettingStarted::pgRecommended);
        QVERIFY(start.DeviceList().FocusedDrive());
        QCOMPARE(Q(start.DeviceList().FocusedDrive()->RootPath), Q(cardRoot));
        AnswerNextMessage();
        start.findChild<QPushButton*>(QStringLiteral("btnImport"))->click();
        QVERIFY(!start.isVisible());
    }

    TCardTestEnvironment environment;
    TLocalisation localisation;
    std::unique_ptr<TfrmMain> window;
    std::string cardRoot;

    std::function<void(TfrmGettingStarted&)> gettingStarted;
    std::function<void(TfrmSelectSDCard&)> cardWindow;
    std::function<void(TfrmEditFileSetup&)> fileSetup;
    std::function<void(QDialog&)> otherWindow;
    // The class of every window opened, and the window it was opened over.
    QStringList opened;
    QList<QWidget*> openedOver;
    QStringList messages;
    // The class of the window each message box was shown over.
    QStringList messageOwners;

private:
    int Run(QDialog& window) {
        opened << QString::fromLatin1(window.metaObject()->className());
        openedOver << window.parentWidget();
        if (auto* start = qobject_cast<TfrmGettingStarted*>(&window); start && gettingStarted)
            std::exchange(gettingStarted, {})(*start);
        else if (auto* card = qobject_cast<TfrmSelectSDCard*>(&window); card && cardWindow)
            std::exchange(cardWindow, {})(*card);
        else if (auto* setup = qobject_cast<TfrmEditFileSetup*>(&window); setup && fileSetup)
            std::exchange(fileSetup, {})(*setup);
        else if (otherWindow)
            std::exchange(otherWindow, {})(window);
        return window.result();
    }
};

// Presses Transfer in the card window and follows the progress window to its end,
// noting every "N / COUNT" it showed.
TfrmTransfertProgress* TransferAndFollow(TfrmSelectSDCard& cardWindow, QStringList& statuses) {
    cardWindow.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
    TfrmTransfertProgress* progress = cardWindow.ProgressWindow();
    if (!progress)
        return nullptr;
    auto* status = progress->findChild<QLabel*>(QStringLiteral("lblProgressStatus"));
    QElapsedTimer clock;
    clock.start();
    while (cardWindow.ProgressWindow() == progress && !progress->Finished && clock.elapsed() < kTransferTimeoutMs) {
        if (statuses.isEmpty() || statuses.last() != status->text())
            statuses << status->text();
        QTest::qWait(2);
    }
    if (statuses.last() != status->text())
        statuses << status->text();
    return cardWindow.ProgressWindow();
}

// The names of the process's threads, without the idle threads of Qt's own pool, which
// end with the application object.
QStringList ProgramThreads() {
    QStringList names;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(comm.readAll()).trimmed();
        if (name != QStringLiteral("Thread (pooled)"))
            names << name;
    }
    names.sort();
    return names;
}

QStringList StepStatuses(int count) {
    QStringList statuses{QStringLiteral("0 / 0")};
    for (int step = 1; step <= count; ++step)
        statuses << QStringLiteral("%1 / %2").arg(step).arg(count);
    return statuses;
}

// The widget a person's key reaches: an open menu, else the widget with the focus.
QWidget* KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = KeyTarget();
    QVERIFY2(target, "no widget has the keyboard");
    QTest::keyClick(target, key, modifiers);
}

// Types the text key by key: a key may move the focus (the first letter of a name opens
// the grid's editor), and the next goes where the focus went.
void Type(const QString& text) {
    for (const QChar c : text) {
        QWidget* target = KeyTarget();
        QVERIFY2(target, "no widget has the keyboard");
        QTest::keyClick(target, c.toLatin1());
    }
}

// Shows a window and waits until it is the active one, as a window opening does.
bool ShowActive(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; });
}

// Counts the mouse's button events anywhere in the program.
class TMouseWatch : public QObject {
public:
    TMouseWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~TMouseWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    int Events = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
            type == QEvent::MouseButtonDblClick)
            ++Events;
        return false;
    }
};

} // namespace

class MainErrandTest : public QObject {
    Q_OBJECT
private slots:
    void importTypeTransferAndImportTheCopyAgain() {
        TErrand errand;

        // 1) At start Getting Started opens over the new document; the card holds no
        // label file yet, so the import starts a document named after the touchscreen.
        QString fileBeforeImport;
        errand.gettingStarted = [&](TfrmGettingStarted& start) {
            auto* main = qobject_cast<TfrmMain*>(start.parentWidget());
            QVERIFY(main);
            QVERIFY(main->isVisible());
            fileBeforeImport = main->CurrentFileName();
            QCOMPARE(main->Document().PanelFamily(), pfKAV);
            errand.ImportFromTheCard(start);
        };
        QVERIFY(errand.Start());
        TfrmMain& main = *errand.window;
        QCOMPARE(errand.opened, QStringList{QStringLiteral("nomenta::TfrmGettingStarted")});
        QCOMPARE(fileBeforeImport, QStringLiteral("Untitled.mtl"));
        QCOMPARE(errand.messages.size(), 1);
        QVERIFY(errand.messages[0].startsWith(QStringLiteral("Your micro SD card contains the correct files")));
        QCOMPARE(main.CurrentFileName(), QStringLiteral("QZ80-KAV.mtl"));
        QCOMPARE(main.ProductCode(), 3);
        QCOMPARE(main.CardDrive(), Q(errand.cardRoot));
        QVERIFY(main.windowTitle().endsWith(QStringLiteral("(QZ80-KAV.mtl)")));
        QCOMPARE(errand.ProductPane(), QStringLiteral("QZ80 | KAV | Chinese"));
        QVERIFY(!main.Document().Modified());

        // 2) A name typed in the zones grid, its editor still open, goes to the card.
        QLineEdit* editor = errand.TypeName(3, QStringLiteral("Hall"));
        QVERIFY(editor);
        QVERIFY(main.Grid(3).IsEditing());
        QStringList statuses;
        QString nameWhenTheCardWindowOpened;
        errand.cardWindow = [&](TfrmSelectSDCard& cardWindow) {
            nameWhenTheCardWindowOpened = Q(errand.Label(TLabelCategory::KAVZone, 0).LabelName());
            QCOMPARE(cardWindow.DocumentFileName(), QStringLiteral("QZ80-KAV.mtl"));
            cardWindow.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cardWindow));
            // The card imported from is picked already.
            QCOMPARE(cardWindow.SelectedDrive(), Q(errand.cardRoot));
            TfrmTransfertProgress* progress = TransferAndFollow(cardWindow, statuses);
            QVERIFY(progress);
            QVERIFY(progress->Finished);
            QVERIFY(progress->Succeeded);
            progress->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            QTRY_VERIFY(!cardWindow.ProgressWindow());
            QVERIFY(!cardWindow.isVisible());
            QCOMPARE(cardWindow.result(), int(QDialog::Accepted));
        };
        errand.Action("ActSaveToSDCard")->trigger();
        QCOMPARE(errand.opened.last(), QStringLiteral("nomenta::TfrmSelectSDCard"));
        QCOMPARE(errand.openedOver.last(), &main);
        QCOMPARE(nameWhenTheCardWindowOpened, QStringLiteral("Hall"));
        QVERIFY(!main.Grid(3).IsEditing());
        QCOMPARE(statuses, StepStatuses(9));

        const QString copy = errand.ModelFolder() + QStringLiteral("QZ80-KAV.mtl");
        QVERIFY(QFileInfo(copy).isFile());
        QVERIFY(!FileNames(errand.ModelFolder().toStdString() + "Label", ".UBL").empty());
        QVERIFY(QFileInfo(errand.ModelFolder() + QStringLiteral("Label/UL08.UBL")).isFile());
        TMemIniFileEx labelInfo(errand.ModelFolder().toStdString() + "label.ini");
        QCOMPARE(Q(labelInfo.ReadString("LABEL", "GUID", "")), Q(main.Document().LabelSetID.ToString()));
        QCOMPARE(labelInfo.ReadInteger("LABEL", "PRODUCT", 0), 3);
        QCOMPARE(labelInfo.ReadInteger("LABEL", "LANGUAGE", 0), 19);
        // The card copy is the current file now, saved and unmodified.
        QCOMPARE(main.CurrentFileName(), copy);
        QVERIFY(main.windowTitle().endsWith(QStringLiteral("(QZ80-KAV.mtl)")));
        QVERIFY(!main.Document().Modified());
        QCOMPARE(main.RecentFiles().value(0), copy);
        QCOMPARE(main.ProductCode(), 3);
        // Nothing unsaved: the window closes without a question.
        errand.messages.clear();
        QVERIFY(main.close());
        QVERIFY(errand.messages.isEmpty());

        // 3) A new start: Import finds the card's copy and opens it.
        QVERIFY(errand.Start());
        QCOMPARE(errand.window->CurrentFileName(), QStringLiteral("Untitled.mtl"));
        errand.gettingStarted = [&](TfrmGettingStarted& start) { errand.ImportFromTheCard(start); };
        errand.Action("ActLoadFromSDCard")->trigger();
        TfrmMain& restarted = *errand.window;
        QCOMPARE(restarted.CurrentFileName(), copy);
        QCOMPARE(Q(errand.Label(TLabelCategory::KAVZone, 0).LabelName()), QStringLiteral("Hall"));
        QCOMPARE(restarted.ProductCode(), 3);
        QCOMPARE(restarted.CardDrive(), Q(errand.cardRoot));
        QCOMPARE(errand.ProductPane(), QStringLiteral("QZ80 | KAV | Chinese"));
        QVERIFY(!restarted.Document().Modified());
        QCOMPARE(errand.messages.size(), 1);
    }

    // The errand by keyboard alone, without a single mouse event: Getting Started makes a
    // new document, names are typed in two tabs, the last undone, one found, the document
    // saved and transferred to the card, the Print window opens the preview, which pages
    // down and closes, and the program ends.
    void theWholeErrandByKeyboardAlone() {
        TErrand errand;
        TMouseWatch mouse;
        const QString saved = QDir(Q(errand.environment.DocumentsFolder())).filePath(QStringLiteral("Lobby.mtl"));

        // Getting Started: Down to the New page, Alt+P to the panel type, Down to KAV,
        // Alt+N for New.
        errand.gettingStarted = [&](TfrmGettingStarted& start) {
            QVERIFY(ShowActive(start));
            QCOMPARE(KeyTarget()->objectName(), QStringLiteral("vstPages"));
            Press(Qt::Key_Down);
            Press(Qt::Key_Down);
            QCOMPARE(start.CurrentPage(), TfrmGettingStarted::pgNew);
            Press(Qt::Key_P, Qt::AltModifier);
            QCOMPARE(KeyTarget()->objectName(), QStringLiteral("cmbPanel"));
            Press(Qt::Key_Down);
            Press(Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY(!start.isVisible());
        };
        QVERIFY(errand.Start());
        TfrmMain& main = *errand.window;
        QCOMPARE(errand.opened, QStringList{QStringLiteral("nomenta::TfrmGettingStarted")});
        QCOMPARE(main.CurrentFileName(), QStringLiteral("Untitled.mtl"));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));

        // A name in the areas: the grid has the keyboard, and typing starts the name.
        QCOMPARE(KeyTarget(), static_cast<QWidget*>(&main.Grid(1)));
        Type(QStringLiteral("Lobby"));
        Press(Qt::Key_Return);
        QTRY_VERIFY(!main.Grid(1).IsEditing());
        QCOMPARE(Q(errand.Label(TLabelCategory::KAVArea, 0).LabelName()), QStringLiteral("Lobby"));
        // The next tab, and a name in the users.
        Press(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(errand.Tabs().currentIndex(), 1);
        QCOMPARE(KeyTarget(), static_cast<QWidget*>(&main.Grid(2)));
        Type(QStringLiteral("Ann"));
        Press(Qt::Key_Return);
        QTRY_VERIFY(!main.Grid(2).IsEditing());
        QCOMPARE(Q(errand.Label(TLabelCategory::KAVUser, 0).LabelName()), QStringLiteral("Ann"));
        // Undo takes the user's name back.
        Press(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(Q(errand.Label(TLabelCategory::KAVUser, 0).LabelName()) != QStringLiteral("Ann"));
        QCOMPARE(Q(errand.Label(TLabelCategory::KAVArea, 0).LabelName()), QStringLiteral("Lobby"));

        // Find: Ctrl+F to the box, the text and Enter; the hit's tab shows.
        Press(Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(KeyTarget()->objectName(), QStringLiteral("cbxSearch"));
        Type(QStringLiteral("obb"));
        Press(Qt::Key_Return);
        QCOMPARE(errand.Tabs().currentIndex(), 0);
        QCOMPARE(main.findChild<QToolButton*>("btnFindResultCount")->text(), QStringLiteral("1/1"));

        // Ctrl+S saves the new document where the save dialog says.
        SetNextFileDialogAnswerForTests([&](const TFileDialogRequest&) { return saved; });
        Press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFileInfo(saved).isFile());
        QCOMPARE(main.CurrentFileName(), saved);
        QVERIFY(!main.Document().Modified());

        // File > Transfer by its letters; Enter transfers to the card the window chose,
        // and Enter on the finished progress window's button closes both.
        errand.cardWindow = [&](TfrmSelectSDCard& cardWindow) {
            QVERIFY(ShowActive(cardWindow));
            QCOMPARE(cardWindow.SelectedDrive(), Q(errand.cardRoot));
            Press(Qt::Key_Return);
            TfrmTransfertProgress* progress = cardWindow.ProgressWindow();
            QVERIFY(progress);
            QTRY_VERIFY_WITH_TIMEOUT(progress->Finished, kTransferTimeoutMs);
            QVERIFY(progress->Succeeded);
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(progress));
            Press(Qt::Key_Return);
            QTRY_VERIFY(!cardWindow.ProgressWindow());
            QTRY_VERIFY(!cardWindow.isVisible());
        };
        Press(Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        Press(Qt::Key_T);
        QCOMPARE(errand.opened.last(), QStringLiteral("nomenta::TfrmSelectSDCard"));
        QVERIFY(QFileInfo(errand.ModelFolder() + QStringLiteral("Label/UL08.UBL")).isFile());
        QCOMPARE(main.CurrentFileName(), errand.ModelFolder() + QStringLiteral("Lobby.mtl"));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));

        // Ctrl+P: the Print window has the keyboard in its list; Alt+V previews. The preview
        // starts on its page view, Page Down turns the page, Escape closes it.
        int previewPage = 0;
        errand.otherWindow = [&](QDialog& selection) {
            QCOMPARE(QString::fromLatin1(selection.metaObject()->className()),
                     QStringLiteral("nomenta::TfrmReportSelection"));
            QVERIFY(ShowActive(selection));
            QCOMPARE(KeyTarget()->objectName(), QStringLiteral("VSTItem"));
            errand.otherWindow = [&](QDialog& window) {
                auto* preview = qobject_cast<TReportPreviewForm*>(&window);
                QVERIFY(preview);
                QVERIFY(ShowActive(*preview));
                QCOMPARE(KeyTarget()->objectName(), QStringLiteral("scrPage"));
                Press(Qt::Key_PageDown);
                previewPage = preview->CurrentPage();
                Press(Qt::Key_Escape);
                QTRY_VERIFY(!preview->isVisible());
            };
            Press(Qt::Key_V, Qt::AltModifier);
            QTRY_VERIFY(!selection.isVisible());
        };
        Press(Qt::Key_P, Qt::ControlModifier);
        QTRY_COMPARE(errand.opened.last(), QStringLiteral("nomenta::TReportPreviewForm"));
        QCOMPARE(previewPage, 2);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));

        // Ctrl+Q ends the program: everything is on the card, nothing is asked.
        errand.messages.clear();
        Press(Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!main.isVisible());
        QVERIFY(errand.messages.isEmpty());
        QCOMPARE(mouse.Events, 0);
    }

    void theMainWindowHasTheKeyboardAfterEveryWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::newRow("import at start") << "import";
        QTest::newRow("transfer") << "transfer";
        QTest::newRow("info") << "info";
    }
    void theMainWindowHasTheKeyboardAfterEveryWindow() {
        QFETCH(QString, window);
        TErrand errand;
        if (window == "import")
            errand.gettingStarted = [&](TfrmGettingStarted& start) { errand.ImportFromTheCard(start); };
        QVERIFY(errand.Start());
        TfrmMain& main = *errand.window;
        if (window == "transfer") {
            errand.cardWindow = [&](TfrmSelectSDCard& cardWindow) {
                cardWindow.show();
                QVERIFY(QTest::qWaitForWindowExposed(&cardWindow));
                cardWindow.activateWindow();
                QStringList statuses;
                TfrmTransfertProgress* progress = TransferAndFollow(cardWindow, statuses);
                QVERIFY(progress);
                QVERIFY(progress->Succeeded);
                progress->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                QTRY_VERIFY(!cardWindow.ProgressWindow());
                QVERIFY(!cardWindow.isVisible());
            };
            errand.Action("ActSaveToSDCard")->trigger();
        } else if (window == "info") {
            errand.otherWindow = [](QDialog& info) {
                info.show();
                QVERIFY(QTest::qWaitForWindowExposed(&info));
                info.activateWindow();
                QTRY_COMPARE(QApplication::activeWindow(), &info);
                info.accept();
            };
            errand.Action("ActInfo")->trigger();
        }
        QCOMPARE(errand.opened.size(), window == "import" ? 1 : 2);
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&main));
        TLabelGrid& grid = main.Grid(errand.Tabs().currentIndex() + 1);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == &grid || grid.isAncestorOf(focus));
    }

    void afterATransferTheProgramEndsPromptly() {
        TErrand errand;
        const QStringList threadsBefore = ProgramThreads();
        errand.gettingStarted = [&](TfrmGettingStarted& start) { errand.ImportFromTheCard(start); };
        QVERIFY(errand.Start());
        errand.cardWindow = [&](TfrmSelectSDCard& cardWindow) {
            cardWindow.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cardWindow));
            QStringList statuses;
            TfrmTransfertProgress* progress = TransferAndFollow(cardWindow, statuses);
            QVERIFY(progress);
            QVERIFY(progress->Succeeded);
            progress->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            QTRY_VERIFY(!cardWindow.ProgressWindow());
        };
        errand.Action("ActSaveToSDCard")->trigger();
        QCOMPARE(errand.opened.size(), 2);

        QElapsedTimer clock;
        clock.start();
        QVERIFY(errand.window->close());
        errand.window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 closing = clock.elapsed();
        // A thread left behind (the transfer's worker, a drive watcher) would keep the
        // process alive after its window closed.
        QCOMPARE(ProgramThreads(), threadsBefore);
        // Far above the few milliseconds it takes, far below the second and more that a
        // thread waiting out a sleep would add.
        QVERIFY2(closing < 700, qPrintable(QStringLiteral("%1 ms").arg(closing)));
    }

    void aCardCopyThatCannotBeWrittenGivesOneLocalisedMessage_data() {
        QTest::addColumn<int>("systemLanguage");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << kEnglishSystem
                                 << QStringLiteral(
                                        "This card doesn't support Chinese language or it's not a valid system card.");
        QTest::newRow("Chinese") << kChineseSystem
                                 << QStringLiteral("\u6B64\u5361\u4E0D\u652F\u6301\u4E2D\u6587\uFF0C\u6216\u4E0D"
                                                   "\u662F\u6709\u6548\u7684\u7CFB\u7EDF\u5361\u3002");
    }
    // The progress window's failure message, in the interface language, with the reason
    // under it, is the only report: no box of the main window's save comes before it.
    void aCardCopyThatCannotBeWrittenGivesOneLocalisedMessage() {
        QFETCH(int, systemLanguage);
        QFETCH(QString, message);
        TErrand errand(systemLanguage);
        QVERIFY(errand.Start());
        TfrmMain& main = *errand.window;
        const QString fileName = main.CurrentFileName();
        // A folder where the document's copy would go.
        QVERIFY(QDir().mkpath(errand.ModelFolder() + fileName + QStringLiteral("/in-use")));
        main.Document().List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"Hall");
        errand.cardWindow = [&](TfrmSelectSDCard& cardWindow) {
            cardWindow.show();
            QVERIFY(QTest::qWaitForWindowExposed(&cardWindow));
            QStringList statuses;
            TfrmTransfertProgress* progress = TransferAndFollow(cardWindow, statuses);
            QVERIFY(progress);
            QVERIFY(progress->Finished);
            QVERIFY(!progress->Succeeded);
            QCOMPARE(progress->findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
                     message + QStringLiteral("\nCannot replace ") + fileName + QStringLiteral(": it is not a file"));
            progress->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            QTRY_VERIFY(!cardWindow.ProgressWindow());
            // The card window stays for another try.
            QVERIFY(cardWindow.isVisible());
            cardWindow.reject();
        };
        errand.Action("ActSaveToSDCard")->trigger();
        QCOMPARE(errand.messages.size(), 0);
        QVERIFY(main.Document().Modified());
        QCOMPARE(main.CurrentFileName(), fileName);
        QVERIFY(QDir(errand.ModelFolder() + QStringLiteral("Label")).entryList(QDir::Files).isEmpty());
    }

    void editFileSetupChangesTheFamilyOfTheMainWindow_data() {
        QTest::addColumn<int>("systemLanguage");
        QTest::addColumn<bool>("fromTheProductPane");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("outputsTab");
        QTest::addColumn<QString>("productText");
        QTest::newRow("English, the action")
            << kEnglishSystem << false
            << QStringLiteral("Are you sure you want to change the Panel Type from KAV to DL/NX? The number and type "
                              "of labels are different. Some labels you have programmed may be lost.")
            << QStringLiteral("Outputs") << QStringLiteral("DL/NX | Chinese");
        QTest::newRow("Chinese, the product pane")
            << kChineseSystem << true << QString() << QStringLiteral("\u8F93\u51FA")
            << QStringLiteral("DL/NX | \u4E2D\u6587");
    }
    void editFileSetupChangesTheFamilyOfTheMainWindow() {
        QFETCH(int, systemLanguage);
        QFETCH(bool, fromTheProductPane);
        QFETCH(QString, question);
        QFETCH(QString, outputsTab);
        QFETCH(QString, productText);
        TErrand errand(systemLanguage);
        QVERIFY(errand.Start());
        TfrmMain& main = *errand.window;
        main.SetProductCode(3);
        const QString doorsTab = errand.Tabs().tabText(4);
        // Typed, not yet committed: the names carried over must include it.
        QVERIFY(errand.TypeName(3, QStringLiteral("Hall")));

        QString asked;
        errand.fileSetup = [&](TfrmEditFileSetup& setup) {
            QCOMPARE(setup.ChosenPanelFamily(), pfKAV);
            setup.show();
            QVERIFY(QTest::qWaitForWindowExposed(&setup));
            setup.findChild<QComboBox*>(QStringLiteral("cmbPanel"))->setCurrentIndex(2);
            QCOMPARE(setup.ChosenPanelFamily(), pfDLNX);
            TfrmChangeFileSetupMessage::SetNextAnswerForTests([&asked](TfrmChangeFileSetupMessage& message) {
                asked = message.Message();
                return int(QDialog::Accepted);
            });
            setup.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            QVERIFY(!setup.isVisible());
        };
        if (fromTheProductPane)
            QTest::mouseDClick(main.findChild<QLabel*>(QStringLiteral("stbPanelProduct")), Qt::LeftButton);
        else
            errand.Action("ActFileSetup")->trigger();

        QCOMPARE(errand.opened.last(), QStringLiteral("nomenta::TfrmEditFileSetup"));
        QCOMPARE(errand.openedOver.last(), &main);
        if (!question.isEmpty())
            QCOMPARE(asked, question);
        QVERIFY(!asked.isEmpty());
        QCOMPARE(main.Document().PanelFamily(), pfDLNX);
        QCOMPARE(errand.Tabs().tabText(4), outputsTab);
        QVERIFY(errand.Tabs().tabText(4) != doorsTab);
        QCOMPARE(Q(errand.Label(TLabelCategory::DLNXZone, 0).LabelName()), QStringLiteral("Hall"));
        QCOMPARE(main.Grid(3).model()->index(0, TLabelGridModel::ColumnLabelName).data().toString(),
                 QStringLiteral("Hall"));
        QCOMPARE(main.ProductCode(), 0);
        QCOMPARE(errand.ProductPane(), productText);
        QVERIFY(main.Document().Modified());
    }

    void theNewPageAsksThePanelTypeChooser_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("panelBoxEntry");
        QTest::newRow("DL/NX picture") << int(pfDLNX) << 2;
        QTest::newRow("KAV picture") << int(pfKAV) << 1;
        QTest::newRow("closed") << int(pfNone) << 0;
    }
    void theNewPageAsksThePanelTypeChooser() {
        QFETCH(int, answer);
        QFETCH(int, panelBoxEntry);
        TErrand errand;
        QVERIFY(errand.Start());
        int chooserAsked = 0;
        errand.gettingStarted = [&](TfrmGettingStarted& start) {
            start.show();
            QVERIFY(QTest::qWaitForWindowExposed(&start));
            start.findChild<TStartList*>(QStringLiteral("vstPages"))->setCurrentRow(TfrmGettingStarted::pgNew);
            TfrmViewProduct::SetNextAnswerForTests([&](TfrmViewProduct&) {
                ++chooserAsked;
                return static_cast<TPanelFamily>(answer);
            });
            QTest::mouseClick(start.findChild<QLabel*>(QStringLiteral("lblWhatsThis")), Qt::LeftButton);
            QCOMPARE(start.findChild<QComboBox*>(QStringLiteral("cmbPanel"))->currentIndex(), panelBoxEntry);
            auto* create = start.findChild<QPushButton*>(QStringLiteral("btnNew"));
            QCOMPARE(create->isEnabled(), panelBoxEntry != 0);
            if (create->isEnabled())
                create->click();
            else
                start.reject();
        };
        errand.Action("ActLoadFromSDCard")->trigger();
        QCOMPARE(chooserAsked, 1);
        if (answer != pfNone)
            QCOMPARE(int(errand.window->Document().PanelFamily()), answer);
    }

    void theHelpMenuOpensInfoAndAbout() {
        TErrand errand;
        QVERIFY(errand.Start());
        TfrmMain& main = *errand.window;
        QString infoTitle;
        errand.otherWindow = [&](QDialog& window) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            infoTitle = window.windowTitle();
            window.accept();
        };
        errand.Action("ActInfo")->trigger();
        QCOMPARE(errand.opened.last(), QStringLiteral("nomenta::TfrmInfo"));
        QCOMPARE(errand.openedOver.last(), &main);
        QCOMPARE(infoTitle, QStringLiteral("Touchscreen Nomenta"));
        // The Info window was freed after use.
        QVERIFY(!main.findChild<TfrmInfo*>());

        QPointer<QDialog> about;
        QString version;
        errand.otherWindow = [&](QDialog& window) {
            about = &window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            version = window.findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
            window.findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
        };
        errand.Action("ActAbout")->trigger();
        QCOMPARE(errand.opened.last(), QStringLiteral("nomenta::TfrmAboutBox"));
        QCOMPARE(errand.openedOver.last(), &main);
        QCOMPARE(version, AboutVersionText(QStringLiteral(NOMENTA_VERSION)));
        // The About box frees itself.
        QTRY_VERIFY(about.isNull());
    }
};

QTEST_MAIN(MainErrandTest)
#include "MainErrandTest.moc"
