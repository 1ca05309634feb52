#include "ui/widgets/QtTranslations.h"

#include "localisation/Localisation.h"
#include "ui/support/TestLanguages.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QtTest>

using namespace nomenta;
using namespace nomenta::test;

namespace {

// Where Qt keeps its Chinese translations; empty when they are not installed.
bool ChineseQtTranslationsInstalled() {
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_zh_CN.qm"));
}

// The texts of Qt's own file dialog (not the desktop's), as a user reads them.
QStringList FileDialogTexts() {
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (!label->text().isEmpty())
            texts << label->text();
    for (const QPushButton* button : dialog.findChild<QDialogButtonBox*>()->findChildren<QPushButton*>())
        texts << button->text();
    return texts;
}

} // namespace

class QtTranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void abbreviationsNameQtsLanguages_data() {
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("language");
        QTest::newRow("simplified Chinese") << "CHS"
                                            << "zh_CN";
        QTest::newRow("traditional Chinese") << "CHT"
                                             << "zh_TW";
        QTest::newRow("any letter case") << "chs"
                                         << "zh_CN";
        QTest::newRow("German") << "DEU"
                                << "de";
        QTest::newRow("English has Qt's own texts") << "ENU"
                                                    << "";
        QTest::newRow("unknown") << "XYZ"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void abbreviationsNameQtsLanguages() {
        QFETCH(QString, abbreviation);
        QFETCH(QString, language);
        QCOMPARE(QtLanguageOfAbbreviation(abbreviation.toStdString()), language);
    }

    // The file dialog's "File name:", "Look in:" and its buttons read in Chinese in a
    // Chinese interface, and in English again once the interface is English.
    void qtsDialogsSpeakTheInterfaceLanguage() {
        if (!ChineseQtTranslationsInstalled())
            QSKIP("Qt's translations (qt6-translations-l10n) are not installed");
        const QStringList english = FileDialogTexts();
        QVERIFY(english.contains(QStringLiteral("File &name:")));
        {
            TTestLanguages chinese(ChinesePRC);
            QVERIFY(InstallQtTranslations(chinese.State));
            const QStringList translated = FileDialogTexts();
            QVERIFY2(!translated.contains(QStringLiteral("File &name:")), qPrintable(translated.join(u'|')));
            QVERIFY2(translated.contains(QStringLiteral("文件名称(&N)：")), qPrintable(translated.join(u'|')));
            QVERIFY2(translated.contains(QStringLiteral("查找范围：")), qPrintable(translated.join(u'|')));
        }
        TTestLanguages englishInterface(EnglishUnitedStates);
        QVERIFY(!InstallQtTranslations(englishInterface.State));
        QCOMPARE(FileDialogTexts(), english);
    }

    // Without a language file that loaded the interface shows its English defaults,
    // and so does Qt.
    void noLanguageFileNoTranslations() {
        TLocalisation none;
        QVERIFY(!InstallQtTranslations(none));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
