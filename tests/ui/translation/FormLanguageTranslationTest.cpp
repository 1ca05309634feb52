/*
 * Drives TfrmLanguageTranslation through Qt Test: each test gets a fresh documents folder and an
 * English test localisation, and the window opens with Chinese.lan already loaded and shown. A
 * static answerer records every prompt the window raises in prompts_ and answers it from the
 * answers_ queue, so a test queues its answers before the action that asks, then checks the
 * prompts and the files on disk. Some tests restart with another system language, rebuild the
 * window to reread its placement file, or open the main window through a modal runner hook. The
 * notification tests start their own Xvfb server and read the X client messages a save sends.
 */
#include "ui/translation/FormLanguageTranslation.h"
#include "localisation/Folders.h"
#include "localisation/LanguageFile.h"
#include "localisation/TranslatedEntry.h"
#include "platform/SavedNotification.h"
#include "ui/main/LabelGrid.h"
#include "ui/translation/TranslationGrid.h"

#include "support/FileSizeLimit.h"
#include "ui/main/MainWindowTestSupport.h"
#include "ui/support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <deque>

using namespace nomenta;
using namespace nomenta::test;

namespace {

// Latin-1 maps each byte to one character, so comparing texts read before and after an action
// catches any byte change; a file that cannot be opened reads as empty text.
QString ReadText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

// QVERIFY inside a void helper returns only from the helper: the failure is recorded, but the
// calling test carries on.
void WriteText(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Sets an environment variable, or removes it for an empty value.
void SetEnvironment(const char* name, const QByteArray& value) {
    // qgetenv gives an empty array for a variable that was not set, so restoring such a saved
    // value here unsets the variable instead of leaving it set to empty.
    if (value.isEmpty())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

class FormLanguageTranslationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TTestDocuments> documents_;
    // The window is built over this localisation, so the window must be destroyed before the
    // localisation is replaced or stopped.
    std::unique_ptr<TLocalisation> localisation_;
    std::unique_ptr<TfrmLanguageTranslation> window_;
    // Every prompt the window raised during the test, in the order raised.
    std::vector<TTranslationPrompt> prompts_;
    // Answers queued ahead of their prompts and taken front first; an empty queue makes the
    // answerer return Cancel.
    std::deque<TTranslationAnswer> answers_;

    // No separator is added when file names are joined on, so LanguagesPath must already end with
    // one.
    QString Languages() const { return QString::fromStdString(localisation_->LanguagesPath); }
    QString Chinese() const { return Languages() + QStringLiteral("Chinese.lan"); }
    QString Master() const { return Languages() + QStringLiteral("ENU_Orvanex.lan"); }

    // The window is reset before the localisation it points to is replaced. The old localisation
    // is not stopped here, so callers that restart call StopLocalisation first.
    void Start(int systemLanguage) {
        window_.reset();
        localisation_ = std::make_unique<TLocalisation>();
        StartTestLocalisation(*localisation_, systemLanguage);
        window_ = std::make_unique<TfrmLanguageTranslation>(*localisation_);
        // The window opens Chinese.lan as its starting file; the missing-master tests show that
        // the master beside it is read as well.
        window_->OpenFile(Chinese());
    }

    // Answer queues a button for a question. AnswerFile queues a file dialog's path with NoButton,
    // and an empty path stands for a cancelled dialog.
    void Answer(QMessageBox::StandardButton button) { answers_.push_back({button, {}}); }
    void AnswerFile(const QString& path) { answers_.push_back({QMessageBox::NoButton, path}); }

    // The grid row of a text number.
    int RowOf(int textId) const {
        // The grid is sorted and has no rows for blank master texts, so a text number's row must
        // be searched for; the result is -1 when the text has no row, as for 13.
        const TTranslationModel& model = window_->Model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.Entry(row).Index == textId)
                return row;
        return -1;
    }

    void SetTranslation(int row, const QString& text) {
        // Goes straight through the model's setData, without opening an editor or moving the
        // focus, and the test fails if the model refuses the text.
        QVERIFY(window_->Model().setData(window_->Model().index(row, colTranslated), text, Qt::EditRole));
    }

    QPoint CellCentre(int row, int column) const {
        // Viewport coordinates, because the mouse clicks in these tests are sent to the grid's
        // viewport.
        return window_->Grid().visualRect(window_->Model().index(row, column)).center();
    }

    // The open cell editor; a closed one may still wait for its deletion.
    QLineEdit* Editor() const {
        // The search is by object name and the first visible editor wins, because an editor that
        // has closed can linger until its deferred deletion.
        for (QLineEdit* editor : window_->Grid().findChildren<QLineEdit*>(QStringLiteral("edtTranslation")))
            if (editor->isVisible())
                return editor;
        return nullptr;
    }

    // Puts the focus on a translation and lets the posted start of the edit run.
    QLineEdit* EditRow(int row) {
        // Making a translation cell current starts its edit through a posted event, and
        // processEvents lets that event run before the editor is looked for.
        window_->Grid().setCurrentIndex(window_->Model().index(row, colTranslated));
        QCoreApplication::processEvents();
        return Editor();
    }

    // Types a translation as a translator does: the cell takes the focus, its editor
    // opens with the keyboard, Enter stores the text.
    void TypeTranslation(int row, const QString& text) {
        // The key clicks go to whatever has the focus, which needs this window to be the active
        // one.
        QApplication::setActiveWindow(window_.get());
        QLineEdit* editor = EditRow(row);
        QVERIFY(editor);
        QCOMPARE(QApplication::focusWidget(), editor);
        // Ctrl+A selects the text already in the cell, so the typed text replaces it instead of
        // adding to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Chooses a command of the File menu by keys: the menu opened from the menu bar takes
    // the keyboard, Down moves to the command, Enter runs it.
    bool ChooseFromFileMenu(const char* name) {
        auto* bar = window_->findChild<QMenuBar*>(QStringLiteral("mnuMain"));
        auto* menu = window_->findChild<QMenu*>(QStringLiteral("mnuFile"));
        auto* command = window_->findChild<QAction*>(QString::fromLatin1(name));
        if (!bar || !menu || !command)
            return false;
        // Making the File menu the bar's active action pops the menu up. If it is not then the
        // active popup, the keys below would go elsewhere, so the choice fails at once.
        bar->setActiveAction(menu->menuAction());
        if (QApplication::activePopupWidget() != menu)
            return false;
        // At most 8 Down presses are sent; a command not reached by then makes the whole choice
        // fail rather than running the wrong command.
        for (int step = 0; step < 8 && menu->activeAction() != command; ++step)
            QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Down);
        if (menu->activeAction() != command)
            return false;
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Return);
        return true;
    }

    QString Shown(int row) const {
        return window_->Model().data(window_->Model().index(row, colTranslated), Qt::DisplayRole).toString();
    }

    // The folder part comes from Master()'s path with native separators, so the expected text
    // matches how the window names the folder.
    QString MissingMaster() const {
        return QStringLiteral("The English master file is missing: ENU_Orvanex.lan\n"
                              "It was looked for in this folder:\n") +
               QDir::toNativeSeparators(QFileInfo(Master()).path());
    }

private slots:
    void init() {
        documents_ = std::make_unique<TTestDocuments>();
        prompts_.clear();
        answers_.clear();
        // The answerer is installed before Start builds the window, so prompts raised while the
        // window opens Chinese.lan are recorded too.
        TfrmLanguageTranslation::SetAnswererForTests([this](const TTranslationPrompt& prompt) {
            prompts_.push_back(prompt);
            if (answers_.empty())
                return TTranslationAnswer{QMessageBox::Cancel, {}};
            TTranslationAnswer answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
        Start(kEnglishSystem);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Teardown runs in reverse: the window, then its localisation, then the static answerer and
    // modal runner hooks, and last the documents folder the others used.
    void cleanup() {
        window_.reset();
        if (localisation_)
            StopLocalisation(*localisation_);
        localisation_.reset();
        TfrmLanguageTranslation::SetAnswererForTests({});
        SetModalRunnerForTests({});
        documents_.reset();
    }

    void opensTheShippedPairWithEveryVisibleText() {
        const TTranslationModel& model = window_->Model();
        // The grid has fewer rows than the master has texts because blank master texts are
        // skipped, yet the string count label below reports every master text.
        QVERIFY(model.rowCount() > 150);
        QVERIFY(model.rowCount() < window_->Manager().DefaultTextCount()); // blank masters have no row
        QCOMPARE(RowOf(13), -1);                                           // "Unused13" is empty
        QCOMPARE(model.data(model.index(RowOf(201), colDefault), Qt::DisplayRole).toString(), QStringLiteral("Zone"));
        QCOMPARE(model.data(model.index(RowOf(201), colTranslated), Qt::DisplayRole).toString(),
                 QStringLiteral("\u9632\u533A"));
        QCOMPARE(window_->CarriedLanguageExt(), QStringLiteral("CHS"));
        QCOMPARE(window_->CarriedCodePage(), 936);
        QCOMPARE(window_->CarriedCharset(), 134);
        // These columns exist in the model but are kept out of sight.
        for (int hidden : {colDefaultVersion, colDefaultRevised, colId})
            QVERIFY(window_->Grid().isColumnHidden(hidden));
        auto* count = window_->findChild<QLabel*>(QStringLiteral("lblStringCount"));
        QCOMPARE(count->text(), QStringLiteral("String count: %1").arg(window_->Manager().DefaultTextCount()));
        QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("lblChecks"))->text(),
                 QStringLiteral("Translated: %1   Failing checks: 0").arg(model.TranslatedCount()));
        QVERIFY(prompts_.empty());
    }

    void fiveStatusClicksGoRoundAndCloseAsksNothing() {
        const int row = RowOf(201);
        window_->Grid().scrollTo(window_->Model().index(row, colStatus));
        // Status 0 first, so five clicks walk the statuses 1, 2, 3, 0 and 1. Status 0 has no
        // background, and its invalid variant is compared as an invalid QColor.
        window_->Model().SetStatus(row, 0);
        const std::vector<QColor> expected{QColor(0, 212, 0), QColor(255, 144, 0), QColor(255, 0, 0), QColor(),
                                           QColor(0, 212, 0)};
        for (const QColor& colour : expected) {
            QTest::mouseClick(window_->Grid().viewport(), Qt::LeftButton, {}, CellCentre(row, colStatus));
            const QVariant shown = window_->Model().data(window_->Model().index(row, colStatus), Qt::BackgroundRole);
            QCOMPARE(shown.isValid() ? shown.value<QColor>() : QColor(), colour);
        }
        // Status clicks do not count as changes, so closing asks nothing and the file on disk
        // stays byte for byte the same.
        QVERIFY(!window_->HasChanges());
        const QString before = ReadText(Chinese());
        QVERIFY(window_->close());
        QVERIFY(prompts_.empty());
        QCOMPARE(ReadText(Chinese()), before);
    }

    void statusStepsFromEveryValue_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("3") << 3 << 0;
        QTest::newRow("4") << 4 << 1;
        QTest::newRow("5 stays") << 5 << 5;
        QTest::newRow("255 stays") << 255 << 255;
    }
    void statusStepsFromEveryValue() {
        QFETCH(int, from);
        QFETCH(int, to);
        // NextStatus steps 0 to 1, wraps 3 to 0, sends 4 to 1, and leaves 5 and 255 as they are.
        QCOMPARE(NextStatus(from), to);
    }

    void firstClickOnANewColumnSortsDescending() {
        // A fresh window sorts by colIndex ascending. The first click on another column's caption
        // sorts that column descending, and a second click on it switches to ascending.
        QCOMPARE(window_->SortColumn(), int(colIndex));
        QCOMPARE(window_->SortOrder(), Qt::AscendingOrder);
        QHeaderView* header = window_->Grid().horizontalHeader();
        const QPoint onCaption(header->sectionViewportPosition(colDefault) + 20, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCaption);
        QCOMPARE(window_->SortColumn(), int(colDefault));
        QCOMPARE(window_->SortOrder(), Qt::DescendingOrder);
        const TTranslationModel& model = window_->Model();
        // The values are compared upper-cased, so the order checked here ignores case.
        QVERIFY(model.SearchValue(0, colDefault).toUpper() >= model.SearchValue(1, colDefault).toUpper());
        QVERIFY(model.SearchValue(0, colDefault).toUpper() >=
                model.SearchValue(model.rowCount() - 1, colDefault).toUpper());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCaption);
        QCOMPARE(window_->SortOrder(), Qt::AscendingOrder);
    }

    void searchF3AndTheEndOfTheList() {
        const int first = 10, second = 40;
        // Rows 10 and 40 match "abc" in different case, so finding both shows that the search
        // ignores case.
        SetTranslation(first, QStringLiteral("xABCx"));
        SetTranslation(second, QStringLiteral("yabcy"));
        // The search starts at the first row whatever has the focus.
        window_->Grid().setCurrentIndex(window_->Model().index(100, colIndex));
        QLineEdit* box = window_->OpenSearchBox(colTranslated);
        QVERIFY(box);
        QTest::keyClicks(box, QStringLiteral("abc"));
        QTest::keyClick(box, Qt::Key_Return);
        // Return searches from row 0 even though the current row is 100. It finds row 10, hides
        // the box and moves the current cell onto the found translation.
        QCOMPARE(window_->LastFoundRow(), first);
        QVERIFY(!box->isVisible());
        QCOMPARE(window_->Grid().currentIndex(), window_->Model().index(first, colTranslated));
        auto* findNext = window_->findChild<QAction*>(QStringLiteral("ActFindNext"));
        // F3 goes on from the last found row, so it reaches row 40 without any question.
        findNext->trigger();
        QCOMPARE(window_->LastFoundRow(), second);
        QVERIFY(prompts_.empty());
        // No match lies past row 40, so this F3 asks the end-of-list question; Yes starts the
        // search again from the top, and the following F3 finds row 10.
        Answer(QMessageBox::Yes);
        findNext->trigger();
        QCOMPARE(prompts_.size(), std::size_t(1));
        QVERIFY(prompts_[0].Text.startsWith(QStringLiteral("You have reached the end of the list.")));
        QCOMPARE(prompts_[0].Buttons, QMessageBox::Yes | QMessageBox::No);
        findNext->trigger();
        QCOMPARE(window_->LastFoundRow(), first);
        // No ends the search: F3 then finds nothing and asks again.
        findNext->trigger();
        Answer(QMessageBox::No);
        // Past row 40 the question comes again, and No clears the search column.
        findNext->trigger();
        QCOMPARE(window_->SearchColumn(), -1);
        findNext->trigger();
        // There are three prompts: the question answered Yes, the one answered No, and the one
        // from F3 after the search ended, answered Cancel by the empty queue.
        QCOMPARE(prompts_.size(), std::size_t(3));
    }

    void searchThatFindsNothingSaysSoAndF3BeforeAnySearchAsks() {
        auto* findNext = window_->findChild<QAction*>(QStringLiteral("ActFindNext"));
        // F3 with no search yet goes straight to the end-of-list question.
        findNext->trigger();
        QCOMPARE(prompts_.size(), std::size_t(1));
        QVERIFY(prompts_[0].Text.startsWith(QStringLiteral("You have reached the end of the list.")));
        QLineEdit* box = window_->OpenSearchBox(colDefault);
        QTest::keyClicks(box, QStringLiteral("no such text anywhere"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(prompts_.size(), std::size_t(2));
        QCOMPARE(prompts_[1].Text, QStringLiteral("Text not found"));
        // After "Text not found" the box stays open so the text can be corrected.
        QVERIFY(box->isVisible());
        // The search box of a column holds off its header's sorting.
        const int order = window_->SortOrder();
        window_->HeaderClicked(colDefault);
        QCOMPARE(int(window_->SortOrder()), order);
    }

    // The Enter that dismisses "Text not found" is released in the search box again; the
    // box searches on a press it saw, so the release alone asks nothing more.
    void theEnterThatClosedTextNotFoundDoesNotSearchAgain() {
        window_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window_.get()));
        QLineEdit* box = window_->OpenSearchBox(colDefault);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(box));
        int notices = 0;
        // This answerer replaces the one from init for this test only. It sends an Enter release
        // from inside each notice, as the real release would arrive while the notice is up.
        TfrmLanguageTranslation::SetAnswererForTests([&](const TTranslationPrompt& prompt) {
            prompts_.push_back(prompt);
            // The key's release lands where the keyboard is when the notice has gone.
            if (++notices < 5)
                QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
            return TTranslationAnswer{QMessageBox::Ok, {}};
        });
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("no such text anywhere"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(notices, 1);
        QCOMPARE(prompts_.back().Text, QStringLiteral("Text not found"));
        QVERIFY(box->isVisible());
    }

    // Every command of the window by keyboard: the search box of the focused column with
    // Ctrl+F, Space on a status, Ctrl+S to save, Escape to close with the unsaved question.
    void theWindowIsWorkedByKeys() {
        // The File menu and its items have their letters with Alt.
        auto* bar = window_->findChild<QMenuBar*>(QStringLiteral("mnuMain"));
        // The ampersands mark the Alt letters of the menu and its commands.
        QCOMPARE(bar->actions().value(0)->text(), QStringLiteral("&File"));
        QStringList items;
        for (QAction* action : bar->actions().value(0)->menu()->actions())
            if (!action->isSeparator())
                items << action->text();
        QCOMPARE(items, (QStringList{"&New", "&Open", "&Save", "Save &As", "E&xit"}));
        window_->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window_.get()));
        // Each key goes to whatever holds the focus at that moment, as real keys would.
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        const int row = RowOf(201);
        window_->Grid().setFocus();
        // On a status cell, Space steps the status as a click does.
        window_->Grid().setCurrentIndex(window_->Model().index(row, colStatus));
        const int status = window_->Model().Entry(row).Status();
        press(Qt::Key_Space);
        QCOMPARE(int(window_->Model().Entry(row).Status()), NextStatus(status));
        const QModelIndex statusCell = window_->Model().index(row, colStatus);
        // The status cell's accessible text is the status name, so a screen reader can say the
        // status that its colour alone would show.
        QCOMPARE(statusCell.data(Qt::AccessibleTextRole).toString(),
                 window_->Model().StatusNames[static_cast<std::size_t>(NextStatus(status))]);
        QVERIFY(!statusCell.data(Qt::AccessibleTextRole).toString().isEmpty());

        window_->Grid().setCurrentIndex(window_->Model().index(row, colDefault));
        // Ctrl+F opens the search box of the current cell's column, here colDefault, and the box
        // takes the focus.
        press(Qt::Key_F, Qt::ControlModifier);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("edtSearch"));
        QCOMPARE(box->accessibleName(), QStringLiteral("Find: Default String"));
        QTest::keyClicks(box, QStringLiteral("Zone"));
        press(Qt::Key_Return);
        QCOMPARE(window_->SearchColumn(), int(colDefault));
        QVERIFY(window_->LastFoundRow() >= 0);

        // EditRow moves onto the translation column of the same row and opens its editor, and the
        // typed text replaces the selected text.
        QLineEdit* editor = EditRow(row);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Qu"));
        press(Qt::Key_Return);
        QVERIFY(window_->HasChanges());
        const QString before = ReadText(Chinese());
        // Ctrl+S saves and clears the changed state, and the file on disk differs from before.
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!window_->HasChanges());
        QVERIFY(ReadText(Chinese()) != before);

        SetTranslation(row, QStringLiteral("again"));
        prompts_.clear();
        // With Cancel, Escape leaves the window open; with No, the next Escape closes it without
        // saving.
        Answer(QMessageBox::Cancel);
        press(Qt::Key_Escape);
        QCOMPARE(prompts_.size(), std::size_t(1));
        QCOMPARE(prompts_[0].Text, QStringLiteral("Do you want to save the change you made?"));
        QVERIFY(window_->isVisible());
        Answer(QMessageBox::No);
        press(Qt::Key_Escape);
        QVERIFY(!window_->isVisible());
    }

    void saveAsOntoAnExistingFile_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << int(QMessageBox::No) << false;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false;
    }
    void saveAsOntoAnExistingFile() {
        QFETCH(int, answer);
        QFETCH(bool, written);
        const QString other = Languages() + QStringLiteral("Other.lan");
        WriteText(other, "old");
        SetTranslation(RowOf(201), QStringLiteral("\u533A\u57DF"));
        // The Save As dialog takes the first queued answer and the overwrite question the second,
        // so the question is prompt 1.
        AnswerFile(other);
        Answer(QMessageBox::StandardButton(answer));
        QCOMPARE(window_->SaveFileAs(), written);
        QCOMPARE(prompts_.size(), std::size_t(2));
        QCOMPARE(prompts_[1].Text,
                 QStringLiteral("The filename you entered already exists, would you like to overwrite it?"));
        if (written) {
            // A translation is written as the hex of its text after "=", so the file is searched
            // for HexOfText of the new text.
            QVERIFY(ReadText(other).contains(QString::fromStdString("=" + HexOfText(u"\u533A\u57DF"))));
            QVERIFY(!window_->HasChanges());
        } else {
            QCOMPARE(ReadText(other), QStringLiteral("old"));
            // No and Cancel both leave the old file as it was and keep the edit pending.
            QVERIFY(window_->HasChanges());
        }
    }

    void saveAsOntoANewNameAsksTwice() {
        const QString fresh = Languages() + QStringLiteral("Fresh.lan");
        // A name that does not exist yet is asked for twice, so the same path is queued for both
        // save dialogs.
        AnswerFile(fresh);
        AnswerFile(fresh);
        QVERIFY(window_->SaveFileAs());
        QCOMPARE(prompts_.size(), std::size_t(2));
        QCOMPARE(prompts_[0].Kind, TTranslationPrompt::SaveFile);
        QCOMPARE(prompts_[1].Kind, TTranslationPrompt::SaveFile);
        QVERIFY(ReadText(fresh).startsWith(QStringLiteral("[<<Information>>]\r\nLanguage Name=Chinese (Simplified)")));
        // After the save the window works on the new file.
        QCOMPARE(window_->Manager().TranslatedInfo.FileName, fresh.toStdString());
    }

    void newThenSaveAsksForANameAndWritesTheResetBlock() {
        // A new file has every text but no translation and no file name, so the first save must
        // ask for one.
        window_->NewFile();
        QVERIFY(window_->Model().rowCount() > 150);
        QCOMPARE(window_->Model().TranslatedCount(), 0);
        const QString mine = Languages() + QStringLiteral("Mine.lan");
        AnswerFile(mine);
        QVERIFY(window_->SaveFile());
        QCOMPARE(prompts_.size(), std::size_t(1));
        QCOMPARE(prompts_[0].Kind, TTranslationPrompt::SaveFile);
        const QString text = ReadText(mine);
        // A new file is written with these default information values.
        QVERIFY(text.contains(QStringLiteral("Language Name=My Language\r\n")));
        QVERIFY(text.contains(QStringLiteral("Company Name=My Company\r\n")));
        QVERIFY(text.contains(QStringLiteral("File Version=4.1.0\r\n")));
    }

    void upStoresTheTextAndEditsThePreviousRow() {
        const int row = 5;
        QLineEdit* editor = EditRow(row);
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("typed"));
        // Up stores the typed text and opens the editor on the row above, showing that row's
        // stored translation.
        QTest::keyClick(editor, Qt::Key_Up);
        QCoreApplication::processEvents();
        QCOMPARE(QString::fromStdU16String(window_->Model().Entry(row).TranslatedText()), QStringLiteral("typed"));
        QVERIFY(window_->HasChanges());
        QCOMPARE(window_->Grid().currentIndex(), window_->Model().index(row - 1, colTranslated));
        QVERIFY(Editor() && Editor()->isVisible());
        QCOMPARE(Editor()->text(), QString::fromStdU16String(window_->Model().Entry(row - 1).TranslatedText()));
    }

    void editorKeysMoveAndEnd_data() {
        QTest::addColumn<int>("key");
        // A caret of -1 puts the cursor at the end of the text.
        QTest::addColumn<int>("caret"); // -1 at the end
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("expectedRow");
        QTest::newRow("Enter moves down") << int(Qt::Key_Return) << -1 << 5 << 6;
        QTest::newRow("Down moves down") << int(Qt::Key_Down) << -1 << 5 << 6;
        // Left and Right leave the row only from the matching end of the text, and Up on row 0 has
        // nowhere to go.
        QTest::newRow("Up at the first row stays") << int(Qt::Key_Up) << -1 << 0 << 0;
        QTest::newRow("Left at the start moves up") << int(Qt::Key_Left) << 0 << 5 << 4;
        QTest::newRow("Left inside stays") << int(Qt::Key_Left) << -1 << 5 << 5;
        QTest::newRow("Right at the end moves down") << int(Qt::Key_Right) << -1 << 5 << 6;
        QTest::newRow("Right inside stays") << int(Qt::Key_Right) << 0 << 5 << 5;
    }
    void editorKeysMoveAndEnd() {
        QFETCH(int, key);
        QFETCH(int, caret);
        QFETCH(int, row);
        QFETCH(int, expectedRow);
        QLineEdit* editor = EditRow(row);
        QVERIFY(editor);
        // Both caret ends are only distinct positions when the text is not empty, so the chosen
        // rows must already hold a translation.
        QVERIFY(!editor->text().isEmpty());
        editor->setCursorPosition(caret < 0 ? editor->text().size() : caret);
        QTest::keyClick(editor, Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(window_->Grid().currentIndex().row(), expectedRow);
        QVERIFY(Editor() && Editor()->isVisible());
        // Moving between rows without typing marks nothing as changed.
        QVERIFY(!window_->HasChanges());
    }

    void enterOnTheLastRowOnlyEndsTheEdit() {
        const int last = window_->Model().rowCount() - 1;
        QLineEdit* editor = EditRow(last);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("!"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // On the last row, Enter stores the text and ends the edit without moving, because there
        // is no row below.
        QCOMPARE(window_->Grid().currentIndex().row(), last);
        QVERIFY(!window_->Grid().Editing());
        QVERIFY(window_->HasChanges());
    }

    void escapeKeepsNothing() {
        const int row = 5;
        const std::u16string before = window_->Model().Entry(row).TranslatedText();
        QLineEdit* editor = EditRow(row);
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("typed"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QCoreApplication::processEvents();
        // Escape throws away the typed text: the entry keeps its old translation and nothing
        // counts as changed.
        QVERIFY(window_->Model().Entry(row).TranslatedText() == before);
        QVERIFY(!window_->HasChanges());
        QVERIFY(window_->isVisible());
    }

    void duplicateKeysRefuseTheSave() {
        // Entry 7 takes entry 3's key, so two entries share a key and the save must be refused.
        window_->Manager().Entries[7].SetKey(window_->Manager().Entries[3].Key());
        const QString before = ReadText(Chinese());
        QVERIFY(!window_->SaveFile());
        QCOMPARE(prompts_.size(), std::size_t(1));
        // The message joins "Files not saved." to the key with a lone "\r".
        QCOMPARE(prompts_[0].Text, QStringLiteral("Files not saved.\r") +
                                       QString::fromStdString(window_->Manager().Entries[3].Key()) +
                                       QStringLiteral(" already exists!"));
        QCOMPARE(ReadText(Chinese()), before);
    }

    void closingWithChangesAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        // Yes saves and closes, No closes without saving, and Cancel keeps the window open.
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("No") << int(QMessageBox::No) << true << false;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false;
    }
    void closingWithChangesAsks() {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        SetTranslation(RowOf(201), QStringLiteral("\u533A\u57DF"));
        Answer(QMessageBox::StandardButton(answer));
        QCOMPARE(window_->close(), closed);
        QCOMPARE(prompts_[0].Text, QStringLiteral("Do you want to save the change you made?"));
        QCOMPARE(ReadText(Chinese()).contains(QString::fromStdString("=" + HexOfText(u"\u533A\u57DF"))), saved);
    }

    void theOpeningCallOnTheOpenFileDoesNothing() {
        SetTranslation(RowOf(201), QStringLiteral("\u533A\u57DF"));
        // Opening the file that is already open asks nothing and keeps the unsaved edit.
        window_->OpenFile(Chinese());
        QVERIFY(prompts_.empty());
        QVERIFY(window_->HasChanges());
        QCOMPARE(window_->Model().data(window_->Model().index(RowOf(201), colTranslated), Qt::DisplayRole).toString(),
                 QStringLiteral("\u533A\u57DF"));
    }

    void placementIsReadAndWritten_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("maximized");
        // With no placement file the window opens maximized, and a saved WindowState of 1 is
        // opened as normal.
        QTest::newRow("no file") << QByteArray() << true;
        QTest::newRow("normal") << QByteArray("[MainForm]\r\nLeft=30\r\nTop=40\r\nWidth=900\r\nHeight=500\r\n"
                                              "WindowState=0\r\n")
                                << false;
        QTest::newRow("minimized counts as normal")
            << QByteArray("[MainForm]\r\nLeft=30\r\nTop=40\r\nWidth=900\r\nHeight=500\r\nWindowState=1\r\n") << false;
        QTest::newRow("maximized") << QByteArray("[MainForm]\r\nWindowState=2\r\n") << true;
    }
    void placementIsReadAndWritten() {
        QFETCH(QByteArray, ini);
        QFETCH(bool, maximized);
        // The window is rebuilt after the placement file is set up, because the placement is read
        // when the window is constructed.
        window_.reset();
        const QString path = QString::fromStdString(DataFolder()) + QStringLiteral("LanguageTranslation.ini");
        QFile::remove(path);
        if (!ini.isEmpty())
            WriteText(path, ini);
        window_ = std::make_unique<TfrmLanguageTranslation>(*localisation_);
        QCOMPARE(bool(window_->windowState() & Qt::WindowMaximized), maximized);
        // A window that is not maximized takes Left, Top, Width and Height from the file.
        if (!maximized)
            QCOMPARE(window_->geometry(), QRect(30, 40, 900, 500));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        // Closing writes the placement back: WindowState 2 for maximized, 0 otherwise, together
        // with the size.
        QVERIFY(window_->close());
        const QString written = ReadText(path);
        QVERIFY2(written.contains(QStringLiteral("WindowState=%1").arg(maximized ? 2 : 0)), qPrintable(written));
        QVERIFY(written.contains(QStringLiteral("Width=")));
    }

    void carriedSettingsAreCheckedAndWrittenBack_data() {
        QTest::addColumn<QByteArray>("font");
        QTest::addColumn<QByteArray>("charset");
        QTest::addColumn<QByteArray>("ext");
        QTest::addColumn<QByteArray>("codePage");
        QTest::addColumn<int>("carriedCharset");
        QTest::addColumn<QString>("carriedExt");
        QTest::addColumn<int>("carriedCodePage");
        QTest::newRow("as in the file") << QByteArray("Noto Sans CJK SC") << QByteArray("134") << QByteArray("CHS")
                                        << QByteArray("936") << 134 << QStringLiteral("CHS") << 936;
        QTest::newRow("abbreviation in any case")
            << QByteArray("Noto Sans CJK SC") << QByteArray("134") << QByteArray("chs") << QByteArray("936") << 134
            << QStringLiteral("CHS") << 936;
        QTest::newRow("unknown abbreviation keeps the previous")
            << QByteArray("Noto Sans CJK SC") << QByteArray("134") << QByteArray("XYZ") << QByteArray("936") << 134
            << QStringLiteral("CHS") << 936;
        // A code page outside the accepted list falls back to 1252, while an unknown abbreviation
        // keeps the value carried before.
        QTest::newRow("code page outside the list")
            << QByteArray("Noto Sans CJK SC") << QByteArray("134") << QByteArray("CHS") << QByteArray("65001") << 134
            << QStringLiteral("CHS") << 1252;
        // A charset the installed font does not offer becomes 0. A font that is not installed
        // cannot be checked, so the file's charset is kept.
        QTest::newRow("a set the font does not offer")
            << QByteArray("DejaVu Sans") << QByteArray("134") << QByteArray("CHS") << QByteArray("936") << 0
            << QStringLiteral("CHS") << 936;
        QTest::newRow("a font not installed keeps the file's set")
            << QByteArray("No Such Font Family") << QByteArray("136") << QByteArray("CHT") << QByteArray("950") << 136
            << QStringLiteral("CHT") << 950;
    }
    void carriedSettingsAreCheckedAndWrittenBack() {
        QFETCH(QByteArray, font);
        QFETCH(QByteArray, charset);
        QFETCH(QByteArray, ext);
        QFETCH(QByteArray, codePage);
        QFETCH(int, carriedCharset);
        QFETCH(QString, carriedExt);
        QFETCH(int, carriedCodePage);
        // Rows that need a real font are skipped where it is missing; the font named as missing is
        // meant to be absent.
        if (!QFontDatabase::families().contains(QString::fromLatin1(font)) && font != "No Such Font Family")
            QSKIP("the font is not installed here");
        QByteArray text;
        {
            QFile file(Chinese());
            QVERIFY(file.open(QIODevice::ReadOnly));
            text = file.readAll();
        }
        // Only the first "key=" is rewritten, up to its line's CRLF; for example, "Code Page=936"
        // with value 65001 becomes "Code Page=65001".
        const auto replace = [&text](const QByteArray& key, const QByteArray& value) {
            const qsizetype start = text.indexOf(key + "=");
            const qsizetype end = text.indexOf("\r\n", start);
            text.replace(start, end - start, key + "=" + value);
        };
        replace("Language Font Name", font);
        replace("Language Font CharSet", charset);
        replace("Language Ext", ext);
        replace("Code Page", codePage);
        const QString other = Languages() + QStringLiteral("Other.lan");
        WriteText(other, text);
        AnswerFile(other);
        window_->OpenFileDialog();
        // With no changes, opening asks nothing beyond the open dialog itself.
        QVERIFY(prompts_.size() == 1);
        QCOMPARE(window_->CarriedCharset(), carriedCharset);
        QCOMPARE(window_->CarriedLanguageExt(), carriedExt);
        QCOMPARE(window_->CarriedCodePage(), carriedCodePage);
        // The save writes back the values the window settled on, not the ones that were in the
        // file.
        QVERIFY(window_->SaveFile());
        const QString written = ReadText(other);
        QVERIFY(written.contains(QStringLiteral("Language Font Name=%1\r\n").arg(QString::fromLatin1(font))));
        QVERIFY(written.contains(QStringLiteral("Language Font CharSet=%1\r\n").arg(carriedCharset)));
        QVERIFY(written.contains(QStringLiteral("Language Ext=%1\r\n").arg(carriedExt)));
        QVERIFY(written.contains(QStringLiteral("Code Page=%1\r\n").arg(carriedCodePage)));
    }

    void questionsBeforeNewAndOpen_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("New, Cancel") << false << int(QMessageBox::Cancel) << false;
        QTest::newRow("New, No") << false << int(QMessageBox::No) << true;
        QTest::newRow("Open, Cancel") << true << int(QMessageBox::Cancel) << false;
        QTest::newRow("Open, No") << true << int(QMessageBox::No) << true;
    }
    void questionsBeforeNewAndOpen() {
        QFETCH(bool, open);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        SetTranslation(RowOf(201), QStringLiteral("\u533A\u57DF"));
        Answer(QMessageBox::StandardButton(answer));
        // Queued for the open dialog; a New call leaves it unused in the queue, which init clears
        // before the next test.
        AnswerFile(Chinese());
        open ? window_->OpenFileDialog() : window_->NewFile();
        // New and Open ask the same question, which ends with the action about to happen.
        QVERIFY(prompts_[0].Text.startsWith(QStringLiteral("You've made some changes")));
        QVERIFY(prompts_[0].Text.endsWith(open ? QStringLiteral("open another file?")
                                               : QStringLiteral("create a new file?")));
        QCOMPARE(window_->HasChanges(), !replaced);
        const QString shown =
            window_->Model().data(window_->Model().index(RowOf(201), colTranslated), Qt::DisplayRole).toString();
        QCOMPARE(shown == QStringLiteral("\u533A\u57DF"), !replaced);
        // Neither No nor Cancel saves, so the file never gets the edit.
        QCOMPARE(ReadText(Chinese()).contains(QString::fromStdString("=" + HexOfText(u"\u533A\u57DF"))), false);
    }

    // --- The mended faults ---

    void openingAFileThatIsNoLanguageFileLeavesNoNameToSaveOver() {
        const QString before = ReadText(Chinese());
        const QString bogus = Languages() + QStringLiteral("Bogus.lan");
        WriteText(bogus, "[Other]\r\nKey=1\r\n");
        AnswerFile(bogus);
        window_->OpenFileDialog();
        // The prompts are the open dialog and then the read error.
        QCOMPARE(prompts_.size(), std::size_t(2));
        QCOMPARE(prompts_[1].Kind, TTranslationPrompt::Error);
        QVERIFY(prompts_[1].Text.contains(QStringLiteral("could not be read")));
        // A file without the expected sections loads with no translations and no file name.
        QCOMPARE(window_->Model().TranslatedCount(), 0);
        // Save asks for a name; cancelled, nothing is written anywhere.
        QVERIFY(!window_->SaveFile());
        QCOMPARE(prompts_.size(), std::size_t(3));
        QCOMPARE(prompts_[2].Kind, TTranslationPrompt::SaveFile);
        QCOMPARE(ReadText(Chinese()), before);
        QCOMPARE(ReadText(bogus), QStringLiteral("[Other]\r\nKey=1\r\n"));
    }

    void aMasterThatIsNoLanguageFileEmptiesTheGrid() {
        QVERIFY(window_->Model().rowCount() > 0);
        // With the master unreadable, reopening Chinese.lan empties the grid and names the master
        // in the error.
        WriteText(Master(), "not a language file\r\n");
        const QString before = ReadText(Chinese());
        AnswerFile(Chinese());
        window_->OpenFileDialog();
        QCOMPARE(window_->Model().rowCount(), 0);
        QVERIFY(prompts_.back().Text.contains(QStringLiteral("master")));
        // Nothing left to save: the translation is not written over with nothing.
        QVERIFY(!window_->SaveFile());
        QCOMPARE(ReadText(Chinese()), before);
    }

    void aFailedSaveNamesTheFileWritesNothingAndKeepsTheChanges() {
        SetTranslation(RowOf(201), QStringLiteral("\u533A\u57DF"));
        const QString chinese = ReadText(Chinese());
        const QString master = ReadText(Master());
        int saved = 0;
        // OnSaved counts each file the save finishes, so a partial save would show as a count
        // above 0.
        window_->Manager().OnSaved = [&saved](TLManager&, const std::string&) { ++saved; };
        {
            // Inside this scope the save fails; leaving the scope gives room again.
            testsupport::TFileSizeLimit full(512);
            QVERIFY(!window_->SaveFile());
        }
        QCOMPARE(prompts_.size(), std::size_t(1));
        QCOMPARE(prompts_[0].Kind, TTranslationPrompt::Error);
        // The error text names the languages folder of the file it could not write.
        QVERIFY2(prompts_[0].Text.contains(Languages()), qPrintable(prompts_[0].Text));
        QVERIFY(window_->HasChanges());
        QCOMPARE(saved, 0);
        QCOMPARE(ReadText(Chinese()), chinese);
        QCOMPARE(ReadText(Master()), master);
        // Once there is room again the same changes save.
        QVERIFY(window_->SaveFile());
        QVERIFY(!window_->HasChanges());
        // The later save writes both the translation and the master, so OnSaved fires twice.
        QCOMPARE(saved, 2);
    }

    void noToOpenThenACancelledDialogKeepsTheChangesMarked() {
        const int row = RowOf(201);
        TypeTranslation(row, QStringLiteral("Zone area"));
        QVERIFY(window_->HasChanges());
        Answer(QMessageBox::No);
        // An empty path cancels the open dialog after No has been given to the question about the
        // edits.
        AnswerFile(QString()); // the open dialog cancelled
        QVERIFY(ChooseFromFileMenu("ActOpen"));
        QCOMPARE(prompts_.size(), std::size_t(2));
        QCOMPARE(prompts_[1].Kind, TTranslationPrompt::OpenFile);
        // A cancelled dialog leaves the edits in place and still marked as changed.
        QVERIFY(window_->HasChanges());
        QCOMPARE(Shown(row), QStringLiteral("Zone area"));
        // Closing still asks about them.
        Answer(QMessageBox::No);
        QVERIFY(window_->close());
        QCOMPARE(prompts_.size(), std::size_t(3));
        QCOMPARE(prompts_[2].Text, QStringLiteral("Do you want to save the change you made?"));
    }

    void aMissingMasterIsNamedWithTheFolderItWasLookedFor() {
        QVERIFY(QFile::remove(Master()));
        // The Translate action's window and its opening call.
        window_ = std::make_unique<TfrmLanguageTranslation>(*localisation_);
        window_->OpenFile(Chinese());
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCOMPARE(window_->Model().rowCount(), 0);
        QCOMPARE(prompts_.size(), std::size_t(1));
        QCOMPARE(prompts_[0].Kind, TTranslationPrompt::Error);
        QCOMPARE(prompts_[0].Text, MissingMaster());
        // The error is shown in a real message box only to save a picture of it.
        QMessageBox shown(QMessageBox::Critical, window_->windowTitle(), prompts_[0].Text, QMessageBox::Ok);
        shown.show();
        QVERIFY(!SaveScreenshot(shown, QStringLiteral("TranslationMissingMaster")).isEmpty());
        QVERIFY(ChooseFromFileMenu("ActSave"));
        QCOMPARE(prompts_.size(), std::size_t(2));
        // Save with nothing loaded repeats the missing-master text after its own first line.
        QCOMPARE(prompts_[1].Text, QStringLiteral("There is no language file to save.\n") + MissingMaster());
    }

    void openWithoutTheMasterKeepsTheFileAndItsChanges() {
        const int row = RowOf(201);
        TypeTranslation(row, QStringLiteral("Zone area"));
        QVERIFY(QFile::remove(Master()));
        Answer(QMessageBox::No);
        AnswerFile(Languages() + QStringLiteral("Other.lan"));
        QVERIFY(ChooseFromFileMenu("ActOpen"));
        // The prompts are the question, the open dialog and the missing-master error; the file
        // already open stays open with its edits.
        QCOMPARE(prompts_.size(), std::size_t(3));
        QCOMPARE(prompts_[2].Text, MissingMaster());
        QVERIFY(window_->HasChanges());
        QCOMPARE(Shown(row), QStringLiteral("Zone area"));
        QCOMPARE(window_->Manager().TranslatedInfo.FileName, Chinese().toStdString());
    }

    void saveAsWhoseSecondDialogIsCancelledKeepsTheOldName() {
        const QString fresh = Languages() + QStringLiteral("Fresh.lan");
        AnswerFile(fresh);
        AnswerFile(QString()); // the second save dialog cancelled
        QVERIFY(ChooseFromFileMenu("ActSaveAs"));
        QCOMPARE(prompts_.size(), std::size_t(2));
        // Cancelling the second dialog writes nothing and keeps the old file name, both in the
        // window's state and in the path label.
        QVERIFY(!QFile::exists(fresh));
        QCOMPARE(window_->Manager().TranslatedInfo.FileName, Chinese().toStdString());
        QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("lblFilePath"))->text(),
                 QStringLiteral("Translated Strings File Path: ") + Chinese());
    }

    // Two quick clicks come from the window system as a press and a double click.
    void aQuickDoubleClickOnAStatusStepsTwice() {
        const int row = RowOf(201);
        window_->Grid().scrollTo(window_->Model().index(row, colStatus));
        window_->Model().SetStatus(row, 0);
        // The point is in window coordinates, because the clicks go through the window handle as
        // the window system delivers them.
        const QPoint at = window_->Grid().viewport()->mapTo(window_.get(), CellCentre(row, colStatus));
        QTest::mouseDClick(window_->windowHandle(), Qt::LeftButton, {}, at);
        // A press followed by a double click steps twice, from 0 to 2, and a further single click
        // reaches 3.
        QCOMPARE(int(window_->Model().Entry(row).Status()), 2);
        QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, at);
        QCOMPARE(int(window_->Model().Entry(row).Status()), 3);
    }

    // A write-protected language file (either of the two a save writes) is not saved
    // over: neither file is written, the file keeps its mode, the changes stay.
    void aWriteProtectedFileIsNotSavedOver_data() {
        QTest::addColumn<bool>("master");
        QTest::newRow("Chinese.lan") << false;
        QTest::newRow("ENU_Orvanex.lan") << true;
    }

    void aWriteProtectedFileIsNotSavedOver() {
        QFETCH(bool, master);
        SetTranslation(RowOf(201), QStringLiteral("\u533A\u57DF"));
        const QString chinese = ReadText(Chinese());
        const QString english = ReadText(Master());
        const QString protectedFile = master ? Master() : Chinese();
        const QFileDevice::Permissions readOnly =
            QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // Read-only for every class of user, so the save must refuse whichever of the two files is
        // protected.
        QVERIFY(QFile::setPermissions(protectedFile, readOnly));
        QVERIFY(!window_->SaveFile());
        QCOMPARE(prompts_.size(), std::size_t(1));
        QCOMPARE(prompts_[0].Kind, TTranslationPrompt::Error);
        // The error names the protected file, and neither file changes on disk.
        QVERIFY2(prompts_[0].Text.contains(protectedFile + QStringLiteral(" is write-protected")),
                 qPrintable(prompts_[0].Text));
        QVERIFY(window_->HasChanges());
        QCOMPARE(ReadText(Chinese()), chinese);
        QCOMPARE(ReadText(Master()), english);
        // The user's own column says what this user may do; root may write anything.
        const QFileDevice::Permissions user = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        // The user bits are masked off before comparing, since the user's own column may differ,
        // for example under root.
        QCOMPARE(QFile::permissions(protectedFile) & ~user, readOnly);
        // The owner gets write permission back before the test ends.
        QVERIFY(QFile::setPermissions(protectedFile, readOnly | QFileDevice::WriteOwner));
    }

    // --- The notification to the window that started the program ---

    void everySaveNotifiesTheWindowOfTheFirstArgument() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        // Xvfb picks a free display itself and names it once it accepts connections.
        QProcess server;
        // With -displayfd 1 the server picks a free display and writes its number to standard
        // output once ready; -nolisten tcp keeps it off the network.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        if (!server.waitForStarted(5000))
            QSKIP("Xvfb did not start");
        const auto stop = qScopeGuard([&server] {
            server.terminate();
            server.waitForFinished(5000);
        });
        QByteArray number;
        // Output is read until a full line arrives, or until 10 seconds pass without data.
        while (!number.contains('\n') && server.waitForReadyRead(10000))
            number += server.readAllStandardOutput();
        if (!number.contains('\n'))
            QSKIP("Xvfb named no display");
        const QString display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            QSKIP("Xvfb did not accept a connection");
        }
        const auto disconnect = qScopeGuard([connection] { xcb_disconnect(connection); });
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // A 10 by 10 window that is never mapped serves as the target of the notification.
        const xcb_window_t target = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, target, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        // The flush makes the server create the window before any save sends to it.
        xcb_flush(connection);

        const QByteArray oldDisplay = qgetenv("DISPLAY");
        const QByteArray oldSession = qgetenv("XDG_SESSION_TYPE");
        qputenv("DISPLAY", display.toLatin1());
        // XDG_SESSION_TYPE is unset so the session is not taken for Wayland, under which nothing
        // is sent.
        qunsetenv("XDG_SESSION_TYPE");
        const auto restore = qScopeGuard([&] {
            SetEnvironment("DISPLAY", oldDisplay);
            // The session type is restored only if it was set before, so an unset variable stays
            // unset.
            if (!oldSession.isNull())
                qputenv("XDG_SESSION_TYPE", oldSession);
        });

        window_->SetNotifyWindow(target);
        for (int save = 0; save < 2; ++save) {
            // Each pass sets a different text, so each save has a change to write and must notify
            // again.
            SetTranslation(RowOf(201), save == 0 ? QStringLiteral("\u533A\u57DF") : QStringLiteral("\u9632\u533A"));
            QVERIFY(window_->SaveFile());
            // The save returned after the server took the message: it is waiting here.
            xcb_generic_event_t* event = nullptr;
            // Polls up to 100 times, waiting 20 ms when the queue is empty, and drops any event
            // that is not a client message.
            for (int attempt = 0; attempt < 100 && !event; ++attempt) {
                event = xcb_poll_for_event(connection);
                // The high bit of response_type marks an event sent by another client, so it is
                // masked off before the type is compared.
                if (event && (event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
                    free(event);
                    event = nullptr;
                    continue;
                }
                if (!event)
                    QTest::qWait(20);
            }
            QVERIFY2(event, "no client message arrived");
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            QCOMPARE(message->window, target);
            QCOMPARE(int(message->format), 32);
            // The message carries no data: all five 32-bit words are zero.
            for (std::uint32_t value : message->data.data32)
                QCOMPARE(value, 0u);
            xcb_get_atom_name_reply_t* name =
                xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, message->type), nullptr);
            QVERIFY(name);
            // The message type is an atom, whose name is fetched from the server and compared.
            QCOMPARE(QByteArray(xcb_get_atom_name_name(name), xcb_get_atom_name_name_length(name)),
                     QByteArray("NOMENTA_SAVED"));
            free(name);
            free(event);
        }
    }

    void nothingIsSentWithoutADisplayOrUnderWayland_data() {
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("session");
        QTest::newRow("no display") << QByteArray() << QByteArray();
        QTest::newRow("wayland") << QByteArray(":0") << QByteArray("wayland");
    }
    void nothingIsSentWithoutADisplayOrUnderWayland() {
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, session);
        const QByteArray oldDisplay = qgetenv("DISPLAY");
        const QByteArray oldSession = qgetenv("XDG_SESSION_TYPE");
        SetEnvironment("DISPLAY", display);
        SetEnvironment("XDG_SESSION_TYPE", session);
        const bool sent = platform::SendSavedNotification(12345);
        // The environment is restored before the check, so a failing check cannot leave it changed
        // for later tests.
        SetEnvironment("DISPLAY", oldDisplay);
        SetEnvironment("XDG_SESSION_TYPE", oldSession);
        QVERIFY(!sent);
    }

    void windowIdsComeFromDecimalArguments_data() {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<uint>("id");
        // Only a plain decimal that fits in 32 bits gives an ID, and anything else gives 0;
        // 4294967296 is 2 to the 32nd, one past the largest value.
        QTest::newRow("decimal") << QByteArray("4194305") << 4194305u;
        QTest::newRow("a file") << QByteArray("labels.mtl") << 0u;
        QTest::newRow("trailing text") << QByteArray("12x") << 0u;
        QTest::newRow("negative") << QByteArray("-5") << 0u;
        QTest::newRow("beyond 32 bits") << QByteArray("4294967296") << 0u;
        QTest::newRow("empty") << QByteArray("") << 0u;
    }
    void windowIdsComeFromDecimalArguments() {
        QFETCH(QByteArray, argument);
        QFETCH(uint, id);
        QCOMPARE(platform::WindowIdOfArgument(argument.constData()), std::uint32_t(id));
    }

    // --- The main window ---

    void aSavedTranslationChangesTheMainWindowAtOnce() {
        window_.reset();
        StopLocalisation(*localisation_);
        localisation_ = std::make_unique<TLocalisation>();
        // The main window needs a Chinese interface, so the localisation is restarted for a
        // Chinese system.
        StartTestLocalisation(*localisation_, kChineseSystem);
        CloseSecondaryWindowsAtOnce();
        auto main = ShowStartedMainWindow(*localisation_);
        QVERIFY(main);
        auto* tabs = main->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain"));
        QVERIFY(tabs);
        const QString zonesTab = tabs->tabText(2);
        QVERIFY(zonesTab.startsWith(QStringLiteral("\u9632\u533A"))); // the Chinese "Zones"
        bool opened = false;
        // The hook stands in for running the translation dialog: it changes texts 31, 201 and 4,
        // saves, closes, and returns Rejected for this or any other dialog.
        SetModalRunnerForTests([&](QDialog& dialog) {
            auto* translation = qobject_cast<TfrmLanguageTranslation*>(&dialog);
            if (!translation)
                return int(QDialog::Rejected);
            opened = true;
            TTranslationModel& model = translation->Model();
            for (int row = 0; row < model.rowCount(); ++row) {
                const int id = model.Entry(row).Index;
                if (id == 31)
                    model.setData(model.index(row, colTranslated), QStringLiteral("\u533A\u57DFZ"), Qt::EditRole);
                if (id == 201)
                    model.setData(model.index(row, colTranslated), QStringLiteral("\u5206\u533A"), Qt::EditRole);
                if (id == 4)
                    model.setData(model.index(row, colTranslated), QStringLiteral("\u540D\u5B57"), Qt::EditRole);
            }
            translation->SaveFile();
            translation->close();
            return int(QDialog::Rejected);
        });
        main->findChild<QAction*>(QStringLiteral("ActTranslate"))->trigger();
        QVERIFY(opened);
        QVERIFY(prompts_.empty());
        // The saved texts reach the main window as soon as the dialog returns, without a restart.
        QVERIFY2(tabs->tabText(2).startsWith(QStringLiteral("\u533A\u57DFZ")), qPrintable(tabs->tabText(2)));
        // The three header captions are joined, so the check holds whichever of these columns
        // carries the changed caption.
        const QString header = main->Grid(3).model()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString() +
                               main->Grid(3).model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString() +
                               main->Grid(3).model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString();
        QVERIFY2(header.contains(QStringLiteral("\u540D\u5B57")), qPrintable(header));
        const QString firstZone =
            main->Grid(3).model()->index(0, 1).data().toString() + main->Grid(3).model()->index(0, 2).data().toString();
        QVERIFY2(firstZone.contains(QStringLiteral("\u5206\u533A 001")), qPrintable(firstZone));
        // Refreshing the shown texts does not mark the document as modified.
        QVERIFY(!main->Document().Modified());
    }

    // --- What a person sees ---

    void screenshotsInEnglishAndChineseWithAFailingCheck_data() {
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << kEnglishSystem << QStringLiteral("translation-english");
        QTest::newRow("Chinese") << kChineseSystem << QStringLiteral("translation-chinese");
    }
    void screenshotsInEnglishAndChineseWithAFailingCheck() {
        QFETCH(int, system);
        QFETCH(QString, name);
        window_.reset();
        StopLocalisation(*localisation_);
        Start(system);
        // A normal state and a fixed size make the picture the same size on every run.
        window_->setWindowState(Qt::WindowNoState);
        window_->resize(1245, 634);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        SetTranslation(RowOf(2), QStringLiteral("\u662F\u5426\u4FDD\u5B58\u66F4\u6539")); // "?" lost
        // Rows 1, 3 and 4 get statuses 1, 2 and 3, so each status colour appears in the picture.
        window_->Model().SetStatus(RowOf(1), 1);
        window_->Model().SetStatus(RowOf(3), 2);
        window_->Model().SetStatus(RowOf(4), 3);
        const QString failures = QString::fromStdString(window_->Model().Failures(RowOf(2)));
        QVERIFY2(failures.contains(QStringLiteral("\"?\"")), qPrintable(failures));
        // The status cell's tooltip is exactly the row's failure text.
        QCOMPARE(window_->Model().data(window_->Model().index(RowOf(2), colStatus), Qt::ToolTipRole).toString(),
                 failures);
        const QString checks = window_->findChild<QLabel*>(QStringLiteral("lblChecks"))->text();
        // The one failing check is row 2's missing "?".
        QVERIFY(checks.endsWith(QStringLiteral(": 1")));
        // The panel speaks the interface language.
        QVERIFY2(
            checks.startsWith(system == kChineseSystem ? QStringLiteral("已翻译: ") : QStringLiteral("Translated: ")),
            qPrintable(checks));
        QVERIFY(!SaveScreenshot(*window_, name).isEmpty());
    }
};

// QTEST_MAIN builds the QApplication that the windows, focus handling and key clicks need.
QTEST_MAIN(FormLanguageTranslationTest)
#include "FormLanguageTranslationTest.moc"
