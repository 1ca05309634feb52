/*
 * Qt Test cases for the main window's search bar: finding label names across the grid tabs,
 * stepping with Find Next, Find Previous and F3, the hit counter, the notices at either end, grid
 * highlighting and the search history saved to Search.ini. Each case builds a SearchWindow
 * fixture, names only the labels it wants found, focuses a row and triggers the window's actions
 * much as a user would. The fixture answers every message box at once and records its text, so a
 * test can compare the notices it expects against those that appeared. The Notice helpers build
 * the expected texts through the window's own lookup, so the checks also hold under a Chinese
 * interface.
 */
#include "MainWindowTestSupport.h"

#include "document/QZLabel.h"
#include "localisation/MemIniStream.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/MainSearch.h"
#include "ui/support/Screenshot.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace nomenta;
using namespace nomenta::test;

namespace {

// KAV tabs.
constexpr int kAreasTab = 1;
// Tab numbers start at 1: Place() adds 1 to the tab widget's current index and Focus() subtracts
// 1, and Grid() takes the same numbers.
constexpr int kZonesTab = 3;
constexpr int kDoorsTab = 5;

// A notice's two sentences as the interface language gives them.
QString Notice(const TfrmMain& window, int first, std::u16string_view firstDefault, std::u16string_view secondDefault) {
    // The first sentence comes from the given text entry; all three notices share entry 48 for the
    // second. Both go through window.Text(), as the window does, so the result follows the
    // interface language and not just the English defaults.
    return window.Text(first, firstDefault) + QLatin1Char(' ') + window.Text(48, secondDefault);
}
QString LastNotice(const TfrmMain& window) {
    return Notice(window, 49, u"Nomenta has reached the last text occurence.", u"No more matches were found.");
}
QString FirstNotice(const TfrmMain& window) {
    return Notice(window, 47, u"Nomenta has reached the first text occurence.", u"No more matches were found.");
}
QString NoHitsNotice(const TfrmMain& window) {
    return Notice(window, 50, u"Touchscreen Nomenta has finished searching.", u"No matches were found.");
}

// A started main window over a documents folder of its own whose labels all have empty
// names, so that a test names exactly the labels it searches for.
class SearchWindow {
public:
    // Localisation must start before the window is shown. Names are cleared after the window has
    // loaded its document, so only labels named later by a test can match.
    explicit SearchWindow(int systemLanguage = kEnglishSystem) {
        StartTestLocalisation(localisation, systemLanguage);
        window = ShowStartedMainWindow(localisation);
        ClearNames();
        // Every notice is answered at once and kept.
        answer = [this](TOrvanexMessageForm& box) {
            notices << box.findChild<QLabel*>(QStringLiteral("Message"))->text();
            // Re-arming inside the callback means the box after this one is answered too, so a
            // test that meets several notices never blocks on a modal box. Returning 1 is the
            // answer given to every box.
            TOrvanexMessageForm::SetNextAnswerForTests(answer);
            return 1;
        };
        // Arms the first answer before any test step can raise a notice.
        TOrvanexMessageForm::SetNextAnswerForTests(answer);
    }
    ~SearchWindow() {
        // Clears the stored answer first so no callback that captures this fixture outlives it.
        // The window is destroyed while localisation is still running, and only then is
        // localisation stopped.
        TOrvanexMessageForm::SetNextAnswerForTests({});
        window.reset();
        StopLocalisation(localisation);
    }

    void ClearNames() {
        // Walks every category of the document's current panel family and empties each label's
        // name. Default names are left alone, which the default-name data row depends on.
        for (TLabelCategory category : CategoriesOfFamily(window->Document().PanelFamily())) {
            TQZLabelList& list = window->Document().List(category);
            for (std::size_t i = 0; i < list.Count(); ++i)
                list.Items(i).SetLabelName(std::u16string());
        }
    }
    // Names the label on a display row of a tab.
    void Name(int tab, int row, const QString& name) {
        // A failing QVERIFY returns only from this helper. The test function keeps running and
        // reports the failure.
        TQZLabel* label = window->Grid(tab).LabelAtRow(row);
        QVERIFY(label);
        label->SetLabelName(name.toStdU16String());
    }

    QAction* Action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    QComboBox* Box() { return window->findChild<QComboBox*>(QStringLiteral("cbxSearch")); }
    QTabWidget* Tabs() { return window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain")); }
    QString Counter() { return window->findChild<QToolButton*>(QStringLiteral("btnFindResultCount"))->text(); }
    bool NextEnabled() { return Action("ActFindNext")->isEnabled(); }
    bool PreviousEnabled() { return Action("ActFindPrevious")->isEnabled(); }
    // Where the user is: "tab:row" of the active tab's focused row.
    QString Place() {
        // Converts the zero-based tab index to the fixture's one-based tab numbers so the result
        // reads like the expected strings, e.g. "3:5".
        const int tab = Tabs()->currentIndex() + 1;
        return QStringLiteral("%1:%2").arg(tab).arg(window->Grid(tab).FocusedRow());
    }
    void Focus(int tab, int row) {
        Tabs()->setCurrentIndex(tab - 1);
        window->Grid(tab).GoToRow(row);
    }
    // Types the text into the box as the user does (each change is a text change) and
    // presses Find.
    void Find(const QString& text) {
        // setEditText fires text changes just as typing does. theSameTextStepsOn… shows that a
        // text change stops both steps, so Find must come after it.
        Box()->setEditText(text);
        Action("ActSearch")->trigger();
    }
    const TMainSearch& Search() { return window->Search(); }

    TTestDocuments documents;
    TLocalisation localisation;
    std::unique_ptr<TfrmMain> window;
    QStringList notices;
    std::function<int(TOrvanexMessageForm&)> answer;
};

// Returns an empty string when the file cannot be opened, so the contains() checks fail cleanly
// instead of crashing.
QString IniText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// How many pixels of the colour a widget shows.
int PixelsOf(QWidget& widget, const QColor& colour) {
    // Compares rgb() only, which ignores alpha, and counts exact matches only, so blended edge
    // pixels are not counted.
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
    return count;
}

} // namespace

class MainSearchTest : public QObject {
    Q_OBJECT
private slots:
    // Registers TQZLabel* as a metatype so it can be carried in QVariant and signal arguments.
    void initTestCase() { qRegisterMetaType<TQZLabel*>(); }
    // Runs before every test function, not just once per run.
    void init() { CloseSecondaryWindowsAtOnce(); }

    void theSearchBarAtStart() {
        SearchWindow test;
        auto* label = test.window->findChild<QLabel*>(QStringLiteral("lblSearch"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Find:"));
        QVERIFY(!test.NextEnabled());
        QVERIFY(!test.PreviousEnabled());
        QCOMPARE(test.Counter(), QString());
        QCOMPARE(test.Action("actSearchAgain")->shortcut(), QKeySequence(Qt::Key_F3));
    }

    // Each row gives the typed text and the places the steps must visit in order. An empty list
    // means no hits and one no-hits notice.
    void onlyLabelNamesAreSearched_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("places");
        QTest::newRow("door in any case") << "door" << QStringList{"3:0", "3:1"};
        QTest::newRow("upper case finds mixed") << "FRONT" << QStringList{"3:0"};
        // The trailing blank is part of the text, so only "DOOR 2" matches and "Front Door", which
        // ends after "Door", does not.
        QTest::newRow("the blank belongs to the text") << "door " << QStringList{"3:1"};
        // Zone 3 has an empty name and a default name; neither is searched, nor the number.
        QTest::newRow("default names are not searched") << "\u9632\u533A" << QStringList{};
        // No name contains "3", so a hit here could only come from a label number.
        QTest::newRow("numbers are not searched") << "3" << QStringList{};
    }
    void onlyLabelNamesAreSearched() {
        QFETCH(QString, text);
        QFETCH(QStringList, places);
        SearchWindow test;
        test.Name(kZonesTab, 0, QStringLiteral("Front Door"));
        test.Name(kZonesTab, 1, QStringLiteral("DOOR 2"));
        test.Name(kZonesTab, 3, QStringLiteral("Window"));
        // Makes sure zone row 2 really has a default name, otherwise the default-names row would
        // prove nothing.
        QVERIFY(!test.window->Grid(kZonesTab).LabelAtRow(2)->DefaultName.empty());
        test.Focus(kAreasTab, 0);
        test.Find(text);
        QStringList found;
        // The first place is the one Find lands on. Each later place needs one Find Next.
        for (int step = 0; step < places.size(); ++step) {
            if (step > 0)
                test.Action("ActFindNext")->trigger();
            found << test.Place();
        }
        QCOMPARE(found, places);
        QCOMPARE(int(test.Search().SearchResults().size()), int(places.size()));
        // A search with hits raises no notice. A search with none raises exactly one.
        QCOMPARE(test.notices, places.isEmpty() ? QStringList{NoHitsNotice(*test.window)} : QStringList{});
    }

    void hitsStartAtTheFocusedRowAndWrapThroughTheTabs() {
        SearchWindow test;
        // Hits fall in zones 1, 3, 5 and 8, door 0 and area 2. Tabs 2 and 4 hold no names, so the
        // wrap goes from tab 5 back to tab 1.
        for (int row : {1, 3, 5, 8})
            test.Name(kZonesTab, row, QStringLiteral("Door %1").arg(row));
        test.Name(kDoorsTab, 0, QStringLiteral("back door"));
        test.Name(kAreasTab, 2, QStringLiteral("Doorway"));
        test.Focus(kZonesTab, 5);
        test.Find(QStringLiteral("door"));
        QStringList visited{test.Place() + QLatin1Char(' ') + test.Counter()};
        for (int step = 1; step < 6; ++step) {
            // F3 and the toolbar's Find Next step alike.
            if (step % 2)
                QTest::keyClick(test.window.get(), Qt::Key_F3);
            else
                test.Action("ActFindNext")->trigger();
            visited << test.Place() + QLatin1Char(' ') + test.Counter();
        }
        // The search starts at the focused row 3:5, which is 1/6. It runs 3:8, then tab 5, then
        // wraps to tab 1 and ends back in tab 3 at rows 1 and 3, giving six hits with no notice.
        QCOMPARE(visited, (QStringList{"3:5 1/6", "3:8 2/6", "5:0 3/6", "1:2 4/6", "3:1 5/6", "3:3 6/6"}));
        QVERIFY(test.notices.isEmpty());
    }

    void stepsPastTheEndsTellAndWrap_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("outcomes");
        // After the search the first hit (1/3) is shown.
        QTest::newRow("next past the last")
            << QStringList{"next", "next", "next", "next"} << QStringList{"2/3", "3/3", "last notice", "1/3"};
        QTest::newRow("previous past the first")
            << QStringList{"previous", "previous", "previous"} << QStringList{"first notice", "3/3", "2/3"};
        // From 1/3: next gives 2/3, previous 1/3; previous at the first hit raises the first
        // notice; next then stays on 1/3, which shows that the notice did not move the position.
        QTest::newRow("back and forth") << QStringList{"next", "previous", "previous", "next"}
                                        << QStringList{"2/3", "1/3", "first notice", "1/3"};
    }
    void stepsPastTheEndsTellAndWrap() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, outcomes);
        SearchWindow test;
        for (int row : {0, 2, 4})
            test.Name(kDoorsTab, row, QStringLiteral("Door"));
        test.Focus(kDoorsTab, 0);
        test.Find(QStringLiteral("door"));
        QCOMPARE(test.Counter(), QStringLiteral("1/3"));
        QStringList seen;
        for (const QString& step : steps) {
            // A step counts as a notice only if the notice list grew during it. Otherwise the
            // counter is recorded.
            const qsizetype notices = test.notices.size();
            test.Action(step == QLatin1String("next") ? "ActFindNext" : "ActFindPrevious")->trigger();
            if (test.notices.size() > notices)
                seen << (test.notices.last() == LastNotice(*test.window)    ? QStringLiteral("last notice")
                         : test.notices.last() == FirstNotice(*test.window) ? QStringLiteral("first notice")
                                                                            : test.notices.last());
            else
                seen << test.Counter();
        }
        QCOMPARE(seen, outcomes);
    }

    // With a single hit, Find lands on it with Next enabled and Previous disabled. The first Next
    // raises the last notice; the second wraps to 1/1 and enables Previous.
    void exactlyOneHitEnablesFindNextOnly() {
        SearchWindow test;
        test.Name(kZonesTab, 4, QStringLiteral("Garage door"));
        test.Find(QStringLiteral("garage"));
        QCOMPARE(test.Place(), QStringLiteral("3:4"));
        QCOMPARE(test.Counter(), QStringLiteral("1/1"));
        QVERIFY(test.NextEnabled());
        QVERIFY(!test.PreviousEnabled());
        test.Action("ActFindNext")->trigger();
        QCOMPARE(test.notices, QStringList{LastNotice(*test.window)});
        test.Action("ActFindNext")->trigger();
        QCOMPARE(test.Counter(), QStringLiteral("1/1"));
        QVERIFY(test.PreviousEnabled());
    }

    void theSameTextStepsOnButAChangedTextCollectsAgain() {
        SearchWindow test;
        test.Name(kZonesTab, 0, QStringLiteral("Door"));
        test.Name(kZonesTab, 1, QStringLiteral("Door"));
        test.Focus(kZonesTab, 0);
        test.Find(QStringLiteral("door"));
        QCOMPARE(test.Search().LastSearchText(), QStringLiteral("door"));
        // A label named behind the search's back is no hit until the search collects again.
        test.Name(kZonesTab, 2, QStringLiteral("Door"));
        // Finding the same text again steps on instead of collecting again. The counter shows 2/2,
        // so the label named at row 2 is not counted.
        test.Action("ActSearch")->trigger();
        QCOMPARE(test.Counter(), QStringLiteral("2/2"));
        QVERIFY(test.PreviousEnabled());

        // Typing: both steps stop, the counter stays; the same text then collects again.
        QTest::keyClick(test.Box(), Qt::Key_S);
        QCOMPARE(test.Box()->currentText(), QStringLiteral("doors"));
        QVERIFY(!test.NextEnabled());
        QVERIFY(!test.PreviousEnabled());
        QCOMPARE(test.Counter(), QStringLiteral("2/2"));
        QCOMPARE(test.Search().SearchIndex(), -1);
        // Backspace brings back "door", but the last search text has already been cleared, so the
        // next Find collects again and now counts all three labels.
        QTest::keyClick(test.Box(), Qt::Key_Backspace);
        QCOMPARE(test.Search().LastSearchText(), QString());
        // Enter in the box is Find.
        QTest::keyClick(test.Box(), Qt::Key_Return);
        QCOMPARE(test.Search().SearchResults().size(), std::size_t(3));
        QCOMPARE(test.Counter(), QStringLiteral("1/3"));
        QVERIFY(test.notices.isEmpty());
    }

    void aCommittedNameMakesTheNextFindCollectAgain() {
        SearchWindow test;
        test.Name(kZonesTab, 0, QStringLiteral("Door"));
        test.Focus(kZonesTab, 0);
        test.Find(QStringLiteral("door"));
        QCOMPARE(test.Search().SearchResults().size(), std::size_t(1));

        // The user names another zone in the grid.
        TLabelGrid& grid = test.window->Grid(kZonesTab);
        // Edits the name cell of zone row 6 through the grid's own editor. The modified flag is
        // set as typing would set it before EndEdit commits.
        grid.FocusLabelNumber(grid.LabelAtRow(6)->Number, TLabelGridModel::ColumnLabelName);
        QVERIFY(grid.LabelEditor());
        grid.LabelEditor()->setText(QStringLiteral("A door"));
        grid.LabelEditor()->setModified(true);
        grid.EndEdit();
        // A committed name clears the last search text, disables stepping and blanks the counter.
        QCOMPARE(test.Search().LastSearchText(), QString());
        QVERIFY(!test.NextEnabled());
        QCOMPARE(test.Counter(), QString());

        test.Focus(kZonesTab, 0);
        test.Action("ActSearch")->trigger();
        // The new collection finds rows 0 and 6 and stays at the second hit (2/2, 3:6) even though
        // row 0 was focused just before.
        QCOMPARE(test.Search().SearchResults().size(), std::size_t(2));
        // A new collection keeps the position the steps had reached.
        QCOMPARE(test.Counter(), QStringLiteral("2/2"));
        QCOMPARE(test.Place(), QStringLiteral("3:6"));
    }

    void rebuiltGridsDropTheHits_data() {
        QTest::addColumn<QString>("rebuild");
        QTest::newRow("open") << "open";
        QTest::newRow("family change") << "family";
        QTest::newRow("new document") << "new";
        QTest::newRow("language reload") << "languages";
    }
    void rebuiltGridsDropTheHits() {
        QFETCH(QString, rebuild);
        SearchWindow test;
        test.Name(kZonesTab, 0, QStringLiteral("Door"));
        test.Name(kZonesTab, 1, QStringLiteral("Door"));
        // Saving first gives the "open" row a file with the same two names to reopen.
        const QString path = test.documents.File(QStringLiteral("doors.mtl"));
        QVERIFY(test.window->SaveDocumentTo(path));
        test.Find(QStringLiteral("door"));
        QCOMPARE(test.Search().SearchResults().size(), std::size_t(2));

        // Every branch rebuilds the grids. After each one the old hits must be gone, since their
        // labels may no longer exist.
        if (rebuild == QLatin1String("open"))
            QVERIFY(test.window->OpenDocument(path));
        else if (rebuild == QLatin1String("family"))
            test.window->ApplyPanelFamily(pfDLNX);
        else if (rebuild == QLatin1String("new"))
            test.window->NewDocument(pfKAV, 0, QStringLiteral("Untitled.mtl"));
        else
            test.window->ReloadLanguages();

        QVERIFY(test.Search().SearchResults().empty());
        QVERIFY(!test.NextEnabled());
        QVERIFY(!test.PreviousEnabled());
        QCOMPARE(test.Counter(), QString());
        // F3 finds nothing to go to (and touches no label that is gone).
        QTest::keyClick(test.window.get(), Qt::Key_F3);
        QVERIFY(test.notices.isEmpty());

        // The same text searches the new grids at once.
        test.ClearNames();
        test.Name(kZonesTab, 2, QStringLiteral("Door"));
        test.Action("ActSearch")->trigger();
        QCOMPARE(test.Search().SearchResults().size(), std::size_t(1));
        QCOMPARE(test.Place(), QStringLiteral("3:2"));
    }

    void aChineseSearchInAChineseDocument() {
        // Starts with the Chinese system language, so the interface texts come from Chinese
        // entries.
        SearchWindow test(kChineseSystem);
        test.Name(kZonesTab, 2, QStringLiteral("\u524D\u95E8 \u5927\u5385"));
        test.Name(kDoorsTab, 1, QStringLiteral("\u540E\u95E8"));
        test.Focus(kAreasTab, 0);
        test.Find(QStringLiteral("\u524D\u95E8"));
        QCOMPARE(test.Place(), QStringLiteral("3:2"));
        QCOMPARE(test.Counter(), QStringLiteral("1/1"));
        // The shorter text matches both the zone and the door name, so the count rises to two.
        test.Find(QStringLiteral("\u95E8"));
        QCOMPARE(test.Search().SearchResults().size(), std::size_t(2));
        // A Chinese text without hits gets the notice in the interface language.
        test.Find(QStringLiteral("\u7A97"));
        const QString notice = NoHitsNotice(*test.window);
        // The prefix check shows that the notice came from the Chinese entry and not from the
        // English default.
        QVERIFY(notice.startsWith(QStringLiteral("Touchscreen Nomenta \u5DF2")));
        QCOMPARE(test.notices, QStringList{notice});
    }

    // Texts 1 to 26 are searched, then "TEXT 20". Only 25 are kept, so "text 1" drops out. "TEXT
    // 20" matches "text 20" without regard to case and moves to the front in its new spelling,
    // leaving "text 26" second and "text 2" last.
    void theHistoryKeepsTheLatestTwentyFive() {
        SearchWindow test;
        const QString file =
            test.documents.File(QStringLiteral("Orvanex Security Systems/Touchscreen Nomenta/Search.ini"));
        for (int n = 1; n <= 26; ++n)
            test.Find(QStringLiteral("text %1").arg(n));
        // The same text in other letters moves up instead of being kept twice.
        test.Find(QStringLiteral("TEXT 20"));
        const QStringList texts = test.Search().History().Texts();
        QCOMPARE(texts.size(), 25);
        QCOMPARE(texts.first(), QStringLiteral("TEXT 20"));
        QCOMPARE(texts.at(1), QStringLiteral("text 26"));
        QCOMPARE(texts.last(), QStringLiteral("text 2"));
        QCOMPARE(test.Box()->count(), 25);
        QCOMPARE(test.Box()->itemText(1), QStringLiteral("text 26"));

        const QString ini = IniText(file);
        QVERIFY2(ini.contains(QStringLiteral("[Search]")), qPrintable(file));
        // The history file uses CRLF line endings and zero-based Text_ItemN keys under [Search].
        QVERIFY(ini.contains(QStringLiteral("Text_Count=25\r\n")));
        QVERIFY(ini.contains(QStringLiteral("Text_Item0=TEXT 20\r\n")));
        QVERIFY(ini.contains(QStringLiteral("Text_Item24=text 2\r\n")));
        // The trailing CRLF keeps this check from also hitting "text 10" to "text 19", which are
        // all still in the history.
        QVERIFY(!ini.contains(QStringLiteral("text 1\r\n")));
        QVERIFY(!ini.contains(QStringLiteral("Text_Item25")));
    }

    void theHistoryComesBackAndLosesRemovedTexts() {
        TTestDocuments documents;
        const QString folder = documents.File(QStringLiteral("Orvanex Security Systems/Touchscreen Nomenta"));
        QVERIFY(QDir().mkpath(folder));
        {
            // Two texts counted, two stale ones behind them from a longer history.
            QFile file(folder + QStringLiteral("/Search.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Text_Count decides how many items are loaded, so Item2 and Item3 are ignored on load
            // and must vanish on the next write.
            file.write("[Search]\r\nText_Count=2\r\nText_Item0=front\r\nText_Item1=back\r\nText_Item2=old\r\n"
                       "Text_Item3=older\r\n");
        }
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        {
            auto window = ShowStartedMainWindow(localisation);
            auto* box = window->findChild<QComboBox*>(QStringLiteral("cbxSearch"));
            QCOMPARE(window->Search().History().Texts(), (QStringList{"front", "back"}));
            QCOMPARE(box->currentText(), QStringLiteral("front"));

            // A text chosen from the list is searched at once.
            window->Document().List(TLabelCategory::KAVZone).Items(3).SetLabelName(u"Backyard");
            box->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt sends only for user choices, so
            // the signal is emitted here by hand.
            emit box->activated(1);
            QCOMPARE(box->currentText(), QStringLiteral("back"));
            QCOMPARE(window->Search().SearchResults().size(), std::size_t(1));
            QCOMPARE(window->Search().LastSearchText(), QStringLiteral("back"));

            auto* remove = box->findChild<QAction*>(QStringLiteral("actRemoveSearchHistoryItem"));
            QVERIFY(remove);
            QCOMPARE(remove->text(), QStringLiteral("Remove item from history list"));
            // Removes the current entry "back". The file is rewritten with one item, and the stale
            // Item2 and Item3 are gone as well.
            remove->trigger();
            QCOMPARE(window->Search().History().Texts(), QStringList{"front"});
            QCOMPARE(box->count(), 1);
            QCOMPARE(box->currentText(), QString());
            const QString ini = IniText(folder + QStringLiteral("/Search.ini"));
            QVERIFY(ini.contains(QStringLiteral("Text_Count=1\r\n")));
            QVERIFY(ini.contains(QStringLiteral("Text_Item0=front\r\n")));
            for (const char* gone : {"Text_Item1", "Text_Item2", "Text_Item3"})
                QVERIFY2(!ini.contains(QLatin1String(gone)), gone);

            // A text typed and left is kept as well.
            box->setFocus();
            box->setEditText(QStringLiteral("typed"));
            window->Grid(1).setFocus();
            QCOMPARE(window->Search().History().Texts(), (QStringList{"typed", "front"}));
            QVERIFY(IniText(folder + QStringLiteral("/Search.ini")).contains(QStringLiteral("Text_Item0=typed\r\n")));
        }
        StopLocalisation(localisation);
    }

    void hitsAreHighlightedInTheGrid() {
        SearchWindow test;
        // The window is sized so that the highlighted rows fit in the viewport. After Find Next
        // the current hit is the second one, which is drawn in the current colour while the others
        // use the hit colour.
        test.window->resize(1100, 640);
        for (int row : {0, 2, 3, 7})
            test.Name(kZonesTab, row, QStringLiteral("Door %1").arg(row + 1));
        test.Name(kZonesTab, 5, QStringLiteral("DOORdoor"));
        test.Name(kZonesTab, 6, QStringLiteral("Kitchen"));
        test.Focus(kZonesTab, 1);
        test.Find(QStringLiteral("door"));
        test.Action("ActFindNext")->trigger();
        QCoreApplication::processEvents();
        QWidget* viewport = test.window->Grid(kZonesTab).viewport();
        const QColor hit(0xFF, 0xE0, 0x5C);
        const QColor current(0xFF, 0x9A, 0x3C);
        // The pixel counts are loose lower bounds, enough to show both colours are drawn without
        // depending on exact row geometry.
        QVERIFY(PixelsOf(*viewport, hit) > 100);
        QVERIFY(PixelsOf(*viewport, current) > 20);
        QVERIFY(!SaveScreenshot(*test.window, QStringLiteral("main-window-search-hits")).isEmpty());

        // Rebuilt grids show the same names, no longer marked.
        test.window->ApplyPanelFamily(pfKAV);
        QCoreApplication::processEvents();
        QCOMPARE(QString::fromStdU16String(test.window->Grid(kZonesTab).LabelAtRow(0)->LabelName()),
                 QStringLiteral("Door 1"));
        QCOMPARE(PixelsOf(*test.window->Grid(kZonesTab).viewport(), hit), 0);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is defined in
// this .cpp.
QTEST_MAIN(MainSearchTest)
#include "MainSearchTest.moc"
