// The program as the desktop meets it: its icon on every window, the label file type
// that file managers recognise, and a label file handed over on the command line.
#include "ui/main/MainWindowTestSupport.h"

#include "document/MTDataFile.h"
#include "ui/start/FormInfo.h"
#include "ui/support/Screenshot.h"
#include "ui/widgets/AppIcon.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/OrvanexMessageForm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

using namespace nomenta;
using namespace nomenta::test;

namespace {

const QString kLabelType = QStringLiteral("application/x-nomenta-label");

// Writes a real label document: default contents saved through the document's own writer, so the
// bytes on disk are the ones the program produces. QFile::encodeName turns the path into the file
// system's encoding before it reaches the std::string API, so names with non-ASCII characters
// survive.
void WriteLabelFile(const TLocalisation& localisation, const QString& path) {
    TMTDataFile document(localisation);
    document.FillDefaults();
    document.SaveToFile(QFile::encodeName(path).toStdString());
}

// True only if the file opened and every byte was written; a short write counts as a failure.
bool WriteText(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class DesktopIntegrationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The type as the desktop installs it, and no other package but the
        // freedesktop.org list (when the system has it), read before anything asks
        // for a file type.
        QVERIFY(mimeData_.isValid());
        // The packages folder lies under mimeData_, a member, so the installed type stays in place
        // for every test function, not just this one.
        const QString packages = mimeData_.filePath(QStringLiteral("mime/packages"));
        QVERIFY(QDir().mkpath(packages));
        QVERIFY(QFile::copy(QStringLiteral(NOMENTA_TEST_SOURCE_DIR "/src/app/linux/com.orvanex.TouchscreenNomenta.xml"),
                            packages + QStringLiteral("/com.orvanex.TouchscreenNomenta.xml")));
        const QString freedesktop = QStringLiteral("/usr/share/mime/packages/freedesktop.org.xml");
        if (QFile::exists(freedesktop))
            QVERIFY(QFile::copy(freedesktop, packages + QStringLiteral("/freedesktop.org.xml")));
        // Pointing XDG_DATA_DIRS only at the temporary folder leaves out the system's own
        // installed types, and QT_NO_MIME_CACHE makes Qt read the copied XML packages, since no
        // cache is built in that folder.
        qputenv("XDG_DATA_DIRS", mimeData_.path().toLocal8Bit());
        qputenv("QT_NO_MIME_CACHE", "1");
    }

    // Runs after each test function and each data row, failing ones included, so a window left
    // open by one row does not reach the next.
    void cleanup() { CloseSecondaryWindowsAtOnce(); }

    // The rows vary the extension's case, drop the extension, and add a foreign file that shares
    // the .mtl extension, so passing needs detection by content as well as by name.
    void labelFilesAreKnownByTheirContent_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("labelFile");
        QTest::addColumn<bool>("labelType");
        QTest::newRow("label file") << "site.mtl" << true << true;
        QTest::newRow("label file with upper-case extension") << "SITE.MTL" << true << true;
        QTest::newRow("label file without extension") << "site" << true << true;
        QTest::newRow("Wavefront material") << "materials.mtl" << false << false;
    }
    void labelFilesAreKnownByTheirContent() {
        QFETCH(QString, name);
        QFETCH(bool, labelFile);
        QFETCH(bool, labelType);
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        const QString path = documents.File(name);
        if (labelFile)
            WriteLabelFile(localisation, path);
        else
            QVERIFY(WriteText(path, "# Blender MTL File\nnewmtl Steel\nNs 250.0\nKd 0.5 0.5 0.5\n"));
        // The localisation is needed only to write the document, so it is stopped before
        // detection.
        StopLocalisation(localisation);
        const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
        // Only whether the name equals kLabelType is compared, so the Wavefront row passes
        // whatever type the system gives such a file, with or without the freedesktop.org list.
        QCOMPARE(type.name() == kLabelType, labelType);
        // The comment text comes from the package XML copied in initTestCase.
        if (labelType)
            QCOMPARE(type.comment(), QStringLiteral("Nomenta label file"));
    }

    void everyWindowHasTheProgramsIcon() {
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        {
            // The block closes both windows before StopLocalisation. info is declared after
            // window, so it is destroyed first and its parent never deletes an object that lives
            // on the stack.
            auto window = ShowStartedMainWindow(localisation);
            QVERIFY(window);
            TfrmInfo info(localisation, window.get());
            // The main window and a dialog it parents are both checked, so a child window must
            // carry the icon as well.
            for (const QWidget* each : {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(&info)}) {
                const QIcon icon = each->windowIcon();
                QVERIFY(!icon.isNull());
                // Each of these sizes must be an entry of its own in the icon; a size produced
                // only by scaling would fail.
                for (int size : {16, 32, 48, 256})
                    QVERIFY2(icon.availableSizes().contains(QSize(size, size)), qPrintable(QString::number(size)));
                // QIcon has no value comparison, so the 32-pixel renderings are compared pixel by
                // pixel against ApplicationIcon.
                QCOMPARE(icon.pixmap(32).toImage(), ApplicationIcon().pixmap(32).toImage());
            }
        }
        StopLocalisation(localisation);

        // Every size on one sheet, on light and dark ground, for a person to look at.
        QImage sheet((256 + 16 + 128 + 16 + 64 + 16 + 48 + 16 + 32 + 16 + 24 + 16 + 16 + 16), 2 * 272,
                     QImage::Format_ARGB32);
        sheet.fill(QColor(0xf4, 0xf4, 0xf4));
        QPainter painter(&sheet);
        // Only the lower band is painted dark; the upper one keeps the light fill.
        painter.fillRect(QRect(0, 272, sheet.width(), 272), QColor(0x30, 0x30, 0x30));
        for (int ground = 0; ground < 2; ++ground) {
            int left = 16;
            // left advances by size plus 16: 16, 288, 432, 512, 576, 624, 664. The 16-pixel icon
            // drawn last ends at 680, the sheet's width. Drawing at 8 into a band leaves 8 pixels
            // above and below the 256 icon.
            for (int size : {256, 128, 64, 48, 32, 24, 16}) {
                painter.drawPixmap(left, ground * 272 + 8, ApplicationIcon().pixmap(size));
                left += size + 16;
            }
        }
        // Painting is ended before the image is saved.
        painter.end();
        const QString folder = QStringLiteral(NOMENTA_TEST_BINARY_DIR "/screenshots");
        QVERIFY(QDir().mkpath(folder));
        // Nothing compares the sheet; it is only written under the build tree.
        QVERIFY(sheet.save(folder + QStringLiteral("/application-icon.png")));
    }

    void theFirstArgumentNamesALabelFile_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("taken");
        QTest::newRow("label file") << "site.mtl" << true;
        QTest::newRow("upper-case extension") << "SITE.MTL" << true;
        QTest::newRow("missing file") << "gone.mtl" << false;
        QTest::newRow("other extension") << "notes.txt" << false;
        // A bare number is kept as given, not placed in the folder (see the path chosen below),
        // and it is not taken as a file.
        QTest::newRow("a window to notify") << "123456" << false;
        // A folder is refused even with the label extension.
        QTest::newRow("a folder") << "folder.mtl" << false;
    }
    void theFirstArgumentNamesALabelFile() {
        QFETCH(QString, argument);
        QFETCH(bool, taken);
        QTemporaryDir folder;
        // The files hold only "x", so whether an argument is taken does not depend on the contents
        // being a label document.
        for (const QString& name :
             {QStringLiteral("site.mtl"), QStringLiteral("SITE.MTL"), QStringLiteral("notes.txt")})
            QVERIFY(WriteText(folder.filePath(name), "x"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.mtl")));
        const QString path = argument == "123456" ? argument : folder.filePath(argument);
        // When taken, the result is the path unchanged; otherwise it is an empty string.
        QCOMPARE(LabelFileArgument({QStringLiteral("nomenta"), path}), taken ? path : QString());
        QCOMPARE(LabelFileArgument({QStringLiteral("nomenta")}), QString());
        // Options do not take the first argument's place.
        QCOMPARE(LabelFileArgument({QStringLiteral("nomenta"), NoStartWindowOption, path}), taken ? path : QString());
    }

    void aLabelFileOnTheCommandLineOpensInPlaceOfGettingStarted_data() {
        QTest::addColumn<bool>("readable");
        QTest::newRow("a label file") << true;
        QTest::newRow("a file that is no label file") << false;
    }
    void aLabelFileOnTheCommandLineOpensInPlaceOfGettingStarted() {
        QFETCH(bool, readable);
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        // The name has a space in it, and the title check further down expects it in parentheses.
        const QString path = documents.File(QStringLiteral("Harbour View.mtl"));
        if (readable)
            WriteLabelFile(localisation, path);
        else
            QVERIFY(WriteText(path, QByteArray(64, 'x')));
        QStringList opened;
        // Every modal dialog is recorded by class name and rejected at once, so nothing waits for
        // a person.
        SetModalRunnerForTests([&opened](QDialog& window) {
            opened << QString::fromLatin1(window.metaObject()->className());
            return int(QDialog::Rejected);
        });
        QStringList messages;
        // Each message box is answered with 1, and its text is recorded from the label named
        // "Message".
        TOrvanexMessageForm::SetNextAnswerForTests([&messages](TOrvanexMessageForm& box) {
            messages << box.findChild<QLabel*>(QStringLiteral("Message"))->text();
            return 1;
        });
        {
            auto window = std::make_unique<TfrmMain>(localisation);
            // The command line is noted before show. The checks come only after the window is
            // exposed and pending events have run, so whatever the window does on appearing has
            // already happened.
            window->NoteCommandLine({QStringLiteral("nomenta"), path});
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QCoreApplication::processEvents();
            if (readable) {
                QCOMPARE(window->CurrentFileName(), path);
                QVERIFY(window->windowTitle().endsWith(QStringLiteral("(Harbour View.mtl)")));
                QVERIFY(opened.isEmpty());
                QVERIFY(messages.isEmpty());
            } else {
                QCOMPARE(messages.size(), 1);
                // A file that cannot be read gives one message, and Getting Started follows as it
                // would with no file.
                QCOMPARE(opened, QStringList{QStringLiteral("nomenta::TfrmGettingStarted")});
            }
        }
        // The hook captures the local messages list by reference, so it is cleared before that
        // list goes out of scope.
        TOrvanexMessageForm::SetNextAnswerForTests({});
        StopLocalisation(localisation);
    }

    // "FILE" stands for a readable label file, "BAD" for a file that is no label file.
    void theStartWindowCanBeLeftOut_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("gettingStarted");
        QTest::addColumn<bool>("fileOpened");
        QTest::addColumn<int>("messages");
        // gettingStarted: whether that dialog opened. fileOpened: whether the good file became
        // current. messages: how many message boxes were shown.
        QTest::newRow("no arguments") << QStringList{} << true << false << 0;
        QTest::newRow("the option alone") << QStringList{"--no-start-window"} << false << false << 0;
        QTest::newRow("option, then a label file") << QStringList{"--no-start-window", "FILE"} << false << true << 0;
        QTest::newRow("a label file, then the option")
            << QStringList{"FILE", "--no-start-window"} << false << true << 0;
        QTest::newRow("option and an unreadable file")
            << QStringList{"--no-start-window", "BAD"} << false << false << 1;
        // A bare number is neither a file nor a reason for a message, and the option still leaves
        // Getting Started out.
        QTest::newRow("option and a window to notify")
            << QStringList{"123456", "--no-start-window"} << false << false << 0;
        // Only the exact spelling counts as the option. The near miss does not name an existing
        // file, so it is dropped without a message and Getting Started still opens.
        QTest::newRow("a look-alike option") << QStringList{"--no-start-windows"} << true << false << 0;
    }
    void theStartWindowCanBeLeftOut() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, gettingStarted);
        QFETCH(bool, fileOpened);
        QFETCH(int, messages);
        TTestDocuments documents;
        TLocalisation localisation;
        StartTestLocalisation(localisation, kEnglishSystem);
        const QString good = documents.File(QStringLiteral("Harbour View.mtl"));
        const QString bad = documents.File(QStringLiteral("Broken.mtl"));
        WriteLabelFile(localisation, good);
        QVERIFY(WriteText(bad, QByteArray(64, 'x')));
        QStringList commandLine{QStringLiteral("nomenta")};
        for (const QString& argument : arguments)
            commandLine << (argument == "FILE" ? good : argument == "BAD" ? bad : argument);
        QStringList opened;
        SetModalRunnerForTests([&opened](QDialog& window) {
            opened << QString::fromLatin1(window.metaObject()->className());
            return int(QDialog::Rejected);
        });
        int shown = 0;
        TOrvanexMessageForm::SetNextAnswerForTests([&shown](TOrvanexMessageForm&) {
            ++shown;
            return 1;
        });
        {
            auto window = std::make_unique<TfrmMain>(localisation);
            window->NoteCommandLine(commandLine);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QCoreApplication::processEvents();
            QCOMPARE(opened,
                     gettingStarted ? QStringList{QStringLiteral("nomenta::TfrmGettingStarted")} : QStringList{});
            // Compared against the good path, so rows that open nothing and rows that fail on BAD
            // both read false.
            QCOMPARE(window->CurrentFileName() == good, fileOpened);
            QCOMPARE(shown, messages);
        }
        // The hook captures the local counter by reference, so it is cleared here.
        TOrvanexMessageForm::SetNextAnswerForTests({});
        StopLocalisation(localisation);
    }

private:
    // This is the only XDG data folder the tests see. As a member it lasts through every test
    // function and is removed with the test object.
    QTemporaryDir mimeData_;
};

QTEST_MAIN(DesktopIntegrationTest)
#include "DesktopIntegrationTest.moc"
