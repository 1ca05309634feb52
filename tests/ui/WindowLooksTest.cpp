// Every window in a light and a dark palette, in English and in Chinese, as a user sees
// it: every text a widget draws must stand out from what is behind it (a contrast of
// 4.5 : 1 at least), every picture must be drawn from as many pixels as it covers on the
// screen (so that on a screen of twice the pixels it is drawn at twice the size, not
// enlarged), and every picture a list draws must lie inside its cell.
//
// CTest runs the program twice, once on a screen of ratio 1 and once with
// QT_SCALE_FACTOR=2. With NOMENTA_WINDOW_PICTURES set to a folder the windows are also
// kept there as PNG files, named after the window, the palette, the language and the ratio.
#include "card/CardUpdate.h"
#include "document/NamesTable.h"
#include "localisation/Localisation.h"
#include "localisation/TLConstant.h"
#include "reports/ReportData.h"
#include "reports/ReportLayout.h"
#include "ui/card/FormSelectSDCard.h"
#include "ui/card/FormTransfertProgress.h"
#include "ui/main/FormMain.h"
#include "ui/main/FormNamesImport.h"
#include "ui/main/LabelGrid.h"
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
#include "ui/support/PaintRecorder.h"
#include "ui/support/WindowFixtures.h"
#include "ui/translation/FormLanguageTranslation.h"
#include "ui/translation/TranslationGrid.h"
#include "ui/widgets/DriveListView.h"
#include "ui/widgets/OrvanexMessageForm.h"
#include "ui/widgets/PaletteColours.h"
#include "ui/widgets/RunMoment.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace nomenta;
using namespace nomenta::test;

// fontconfig and cairo keep their font caches for the life of the process; the leak
// checker is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libcairo.so\n";
}

namespace {

// The light palette of the Fusion style, which the offscreen platform uses too.
QPalette LightPalette() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// A dark palette as the desktop's dark colour schemes give it (qt6ct's "darker" with
// Fusion): light text on dark windows and fields, a deep blue selection.
QPalette DarkPalette() {
    QPalette dark;
    const auto set = [&dark](QPalette::ColorRole role, const QColor& active, const QColor& disabled) {
        dark.setColor(QPalette::Active, role, active);
        dark.setColor(QPalette::Inactive, role, active);
        dark.setColor(QPalette::Disabled, role, disabled);
    };
    set(QPalette::Window, QColor(0x30, 0x2f, 0x2e), QColor(0x30, 0x2f, 0x2e));
    set(QPalette::WindowText, QColor(0xff, 0xff, 0xff), QColor(0x80, 0x80, 0x80));
    set(QPalette::Base, QColor(0x22, 0x20, 0x20), QColor(0x30, 0x2f, 0x2e));
    set(QPalette::AlternateBase, QColor(0x3a, 0x39, 0x38), QColor(0x30, 0x2f, 0x2e));
    set(QPalette::Text, QColor(0xff, 0xff, 0xff), QColor(0x80, 0x80, 0x80));
    set(QPalette::PlaceholderText, QColor(0xb0, 0xb0, 0xb0), QColor(0x80, 0x80, 0x80));
    set(QPalette::Button, QColor(0x42, 0x42, 0x45), QColor(0x3a, 0x3a, 0x3c));
    set(QPalette::ButtonText, QColor(0xff, 0xff, 0xff), QColor(0x80, 0x80, 0x80));
    set(QPalette::BrightText, QColor(0xff, 0xff, 0xff), QColor(0xff, 0xff, 0xff));
    set(QPalette::Light, QColor(0x97, 0x97, 0x97), QColor(0x97, 0x97, 0x97));
    set(QPalette::Midlight, QColor(0x5e, 0x5c, 0x5b), QColor(0x5e, 0x5c, 0x5b));
    set(QPalette::Mid, QColor(0x4a, 0x49, 0x47), QColor(0x4a, 0x49, 0x47));
    set(QPalette::Dark, QColor(0x1a, 0x19, 0x18), QColor(0x1a, 0x19, 0x18));
    set(QPalette::Shadow, QColor(0x0a, 0x0a, 0x0a), QColor(0x0a, 0x0a, 0x0a));
    set(QPalette::Highlight, QColor(0x12, 0x60, 0x8a), QColor(0x33, 0x33, 0x33));
    set(QPalette::HighlightedText, QColor(0xf9, 0xf9, 0xf9), QColor(0x80, 0x80, 0x80));
    set(QPalette::Link, QColor(0x4d, 0xb0, 0xf0), QColor(0x80, 0x80, 0x80));
    set(QPalette::LinkVisited, QColor(0xc0, 0x80, 0xf0), QColor(0x80, 0x80, 0x80));
    set(QPalette::ToolTipBase, QColor(0x3f, 0x3f, 0x36), QColor(0x3f, 0x3f, 0x36));
    set(QPalette::ToolTipText, QColor(0xff, 0xff, 0xff), QColor(0xff, 0xff, 0xff));
    return dark;
}

// The desktop's own pairs of text and background colours (of the desktop's palette, not
// of a widget's, which the program may have changed): a text drawn in one of them reads
// as well as the user's colour scheme lets it, which is the scheme's choice. Every other
// pair, every colour the program chooses, must reach the contrast.
double RequiredContrast(const QColor& text, const QColor& background, const QPalette& palette) {
    static constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> kPairs[] = {
        {QPalette::HighlightedText, QPalette::Highlight}, {QPalette::Text, QPalette::Base},
        {QPalette::WindowText, QPalette::Window},         {QPalette::ButtonText, QPalette::Button},
        {QPalette::PlaceholderText, QPalette::Base},      {QPalette::ToolTipText, QPalette::ToolTipBase},
    };
    // The style may shade a background a little (a selection's gradient).
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
               std::abs(a.blue() - b.blue()) <= 8;
    };
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto& [foreground, back] : kPairs) {
            if (palette.color(group, foreground) == text && near(palette.color(group, back), background))
                return std::min(kReadableContrast, ContrastRatio(text, background));
        }
    }
    return kReadableContrast;
}

QRect DeviceRect(const QRectF& rect, qreal ratio) {
    return QRectF(rect.topLeft() * ratio, rect.size() * ratio).toAlignedRect();
}

// The part of the window a widget shows itself, in device pixels: what its ancestors and
// siblings leave of it, without its own visible children, which paint over it.
QRegion OwnArea(QWidget& window, QWidget& widget, qreal ratio) {
    QRegion own = widget.visibleRegion();
    for (QObject* object : widget.children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && child->isVisible())
            own -= child->geometry();
    }
    QRegion device;
    const QPoint offset = widget.mapTo(&window, QPoint(0, 0));
    for (const QRect& rect : own)
        device += DeviceRect(QRectF(rect.translated(offset)), ratio);
    return device;
}

// The colour behind a text drawn in a colour over a region: the colour most of the
// region's other pixels have (similar colours counted together, as a style shades its
// buttons and headers). The text's own pixels, in its colour, are left out; where only
// they remain, the text lies on its own colour.
QColor BackgroundOf(const QImage& picture, const QRegion& region, const QColor& text) {
    const auto key = [](QRgb pixel) {
        return (qRed(pixel) >> 3) << 10 | (qGreen(pixel) >> 3) << 5 | qBlue(pixel) >> 3;
    };
    struct TBucket {
        int Count = 0;
        double Red = 0, Green = 0, Blue = 0;
    };
    QHash<int, TBucket> buckets;
    const QRgb own = text.rgb();
    for (const QRect& rect : region) {
        const QRect inside = rect & picture.rect();
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const QRgb pixel = line[x];
                if (std::abs(qRed(pixel) - qRed(own)) + std::abs(qGreen(pixel) - qGreen(own)) +
                        std::abs(qBlue(pixel) - qBlue(own)) <=
                    6)
                    continue;
                TBucket& bucket = buckets[key(pixel)];
                ++bucket.Count;
                bucket.Red += qRed(pixel);
                bucket.Green += qGreen(pixel);
                bucket.Blue += qBlue(pixel);
            }
        }
    }
    const TBucket* best = nullptr;
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it)
        if (!best || it.value().Count > best->Count)
            best = &it.value();
    if (!best)
        return QColor(own);
    return QColor(qRound(best->Red / best->Count), qRound(best->Green / best->Count), qRound(best->Blue / best->Count));
}

QString NameOf(const QWidget& widget) {
    const QString name = widget.objectName();
    return QString::fromLatin1(widget.metaObject()->className()) +
           (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
}

// Every visible widget of the window, the window first.
QList<QWidget*> VisibleWidgets(QWidget& window) {
    QList<QWidget*> widgets{&window};
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (!widget->isWindow() && widget->isVisibleTo(&window) && !widget->visibleRegion().isEmpty())
            widgets << widget;
    return widgets;
}

struct TLooks {
    QStringList Problems;
    int TextsChecked = 0;
    int PicturesChecked = 0;
};

// Reads the window as the user sees it: each widget's texts against the pixels behind
// them, each picture against the pixels it covers, each list's pictures against their
// cells.
TLooks LookAt(QWidget& window, const QImage& picture) {
    TLooks looks;
    const qreal ratio = window.devicePixelRatioF();
    for (QWidget* widget : VisibleWidgets(window)) {
        const QRegion own = OwnArea(window, *widget, ratio);
        if (own.isEmpty())
            continue;
        const TPaintRecord record = RecordPainting(window, *widget);
        for (const TDrawnText& text : record.Texts) {
            // A disabled control's text is meant to recede.
            if (text.Text.trimmed().isEmpty() || !widget->isEnabled())
                continue;
            const QRegion shown = own & text.Visible.toAlignedRect();
            // A sliver of a text cut by a scrolled edge is not read.
            if (shown.boundingRect().height() < 4 * ratio || shown.boundingRect().width() < 3 * ratio)
                continue;
            const QColor background = BackgroundOf(picture, shown, text.Colour);
            const QColor colour = Blend(background, QColor(text.Colour.rgb()), text.Colour.alphaF());
            const double required = RequiredContrast(text.Colour, background, QApplication::palette(widget));
            ++looks.TextsChecked;
            const double contrast = ContrastRatio(colour, background);
            if (contrast + 1e-9 < required)
                looks.Problems << QStringLiteral("%1: \"%2\" in %3 on %4 reads at %5 : 1")
                                      .arg(NameOf(*widget), text.Text.left(40), text.Colour.name(QColor::HexArgb),
                                           background.name())
                                      .arg(contrast, 0, 'f', 2);
        }
        for (const TDrawnPicture& drawn : record.Pictures) {
            // The style draws a group box's frame from a small picture stretched by design.
            if ((own & drawn.Visible.toAlignedRect()).isEmpty() || qobject_cast<QGroupBox*>(widget))
                continue;
            ++looks.PicturesChecked;
            // A picture may be drawn smaller than its pixels, never larger: on a screen
            // of ratio 2 a picture of 24 x 24 places needs 48 x 48 pixels. (A frame's
            // edge stretched along its length is no enlarged picture.)
            if (drawn.SourceSize.width() + 1 < drawn.Target.width() &&
                drawn.SourceSize.height() + 1 < drawn.Target.height())
                looks.Problems << QStringLiteral("%1: a picture of %2 x %3 pixels drawn over %4 x %5")
                                      .arg(NameOf(*widget))
                                      .arg(drawn.SourceSize.width())
                                      .arg(drawn.SourceSize.height())
                                      .arg(drawn.Target.width())
                                      .arg(drawn.Target.height());
        }
        // A list's pictures lie wholly inside the cell they belong to.
        auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
        if (view && view->viewport() == widget && view->model()) {
            const QPoint offset = widget->mapTo(&window, QPoint(0, 0));
            for (const TDrawnPicture& drawn : record.Pictures) {
                const QPointF centre = drawn.Target.center() / ratio - QPointF(offset);
                const QModelIndex index = view->indexAt(centre.toPoint());
                if (!index.isValid())
                    continue;
                const QRectF cell = DeviceRect(QRectF(view->visualRect(index).translated(offset)), ratio);
                if (!cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn.Target))
                    looks.Problems << QStringLiteral("%1: a picture at %2,%3 %4 x %5 reaches out of its cell "
                                                     "at %6,%7 %8 x %9 (row %10)")
                                          .arg(NameOf(*view))
                                          .arg(drawn.Target.x())
                                          .arg(drawn.Target.y())
                                          .arg(drawn.Target.width())
                                          .arg(drawn.Target.height())
                                          .arg(cell.x())
                                          .arg(cell.y())
                                          .arg(cell.width())
                                          .arg(cell.height())
                                          .arg(index.row());
            }
        }
    }
    return looks;
}

// A window shown in the state a user meets it in, with whatever must outlive it.
struct TShownWindow {
    std::shared_ptr<QWidget> Window;
    std::shared_ptr<void> Keep;
};

} // namespace

class WindowLooksTest : public QObject {
    Q_OBJECT

    QString picturesFolder_;

private slots:
    void initTestCase() {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        picturesFolder_ = qEnvironmentVariable("NOMENTA_WINDOW_PICTURES");
        if (!picturesFolder_.isEmpty())
            QVERIFY(QDir().mkpath(picturesFolder_));
        // The second run must really be on a screen of twice the pixels.
        const double scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        QCOMPARE(qApp->devicePixelRatio(), scale);
    }
    void init() { CloseSecondaryWindowsAtOnce(); }
    void cleanup() { SetModalRunnerForTests({}); }

    void everyWindowReads_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("language");
        QTest::newRow("light-en") << false << kEnglishSystem;
        QTest::newRow("dark-en") << true << kEnglishSystem;
        QTest::newRow("light-zh") << false << kChineseSystem;
        QTest::newRow("dark-zh") << true << kChineseSystem;
    }

    void everyWindowReads() {
        QFETCH(bool, dark);
        QFETCH(int, language);
        QApplication::setPalette(dark ? DarkPalette() : LightPalette());
        TCardTestEnvironment environment;
        environment.AddCard("TOUCHSCREEN", 19, 3);
        environment.AddCard("CAMERA", 32, 3);
        environment.drives.AddEmptyReader();
        TLocalisation localisation;
        StartTestLocalisation(localisation, language);
        const TLocalisation& l = localisation;
        TFakeMainWindow main(localisation);
        main.recentFiles = {QStringLiteral("/home/installer/Sites/Harbour View Apartments.mtl"),
                            QStringLiteral("/home/installer/Sites/Main Street Bakery.mtl")};
        main.Document().List(TLabelCategory::KAVZone).Items(0).SetLabelName(u"Front door");
        main.Document().List(TLabelCategory::KAVZone).Items(1).SetLabelName(u"前门");

        using TBuilder = std::function<TShownWindow()>;
        const auto shown = [](QWidget* window, std::shared_ptr<void> keep = {}) {
            std::shared_ptr<QWidget> owned(window);
            return Show(*window) ? TShownWindow{owned, std::move(keep)} : TShownWindow{};
        };
        const auto gettingStartedOn = [&](int page) {
            return [&, page] {
                auto* window = new TfrmGettingStarted(main);
                window->SetRecentFiles(main.RecentFiles());
                window->SetPanelTypeChooser([](QWidget*) { return std::optional<TPanelFamily>(); });
                TShownWindow result = shown(window);
                window->findChild<TStartList*>(QStringLiteral("vstPages"))->setCurrentRow(page);
                QCoreApplication::processEvents();
                return result;
            };
        };
        const std::vector<std::pair<QString, TBuilder>> windows = {
            {"main",
             [&] {
                 auto started = std::make_shared<std::unique_ptr<TfrmMain>>(ShowStartedMainWindow(localisation));
                 if (!*started)
                     return TShownWindow{};
                 TfrmMain& window = **started;
                 window.resize(1100, 640);
                 window.Document().List(TLabelCategory::KAVArea).Items(0).SetLabelName(u"Office");
                 window.Document().List(TLabelCategory::KAVArea).Items(1).SetLabelName(u"仓库");
                 TLabelGrid& grid = window.Grid(1);
                 grid.setFocus();
                 grid.GoToRow(2);
                 QCoreApplication::processEvents();
                 // The window belongs to the holder, which the result keeps.
                 return TShownWindow{std::shared_ptr<QWidget>(started, started->get()), started};
             }},
            {"getting-started-recommended", gettingStartedOn(TfrmGettingStarted::pgRecommended)},
            {"getting-started-recent", gettingStartedOn(TfrmGettingStarted::pgRecent)},
            {"getting-started-new", gettingStartedOn(TfrmGettingStarted::pgNew)},
            {"getting-started-help", gettingStartedOn(TfrmGettingStarted::pgHelp)},
            {"card-window",
             [&] {
                 auto* window = new TfrmSelectSDCard(main);
                 window->SetDocument(main.Document());
                 return shown(window);
             }},
            {"transfer-failed",
             [&] {
                 auto* window = new TfrmTransfertProgress(l);
                 TShownWindow result = shown(window);
                 // As the card window says it: the step and the failure with its reason.
                 window->ShowStep(QString::fromStdU16String(l.GetLangTextW(TLConstant::TabZones, u"Zones")), 4, 9);
                 window->SetMessage(QString::fromStdU16String(
                                        l.GetLangTextW(TLConstant::CardNotChinese, u"This card cannot be written.")) +
                                    QLatin1Char('\n') +
                                    QString::fromStdString(CardProblemText({TCardFault::CardFull, "UL04.UBL"}, &l)));
                 window->Finish(false);
                 return result;
             }},
            {"edit-file-setup",
             [&] {
                 auto* window = new TfrmEditFileSetup(l, main);
                 window->SetDocument(main.Document());
                 return shown(window);
             }},
            {"change-file-setup",
             [&] { return shown(new TfrmChangeFileSetupMessage(l, QStringLiteral("Change the panel type?"))); }},
            {"panel-type-chooser", [&] { return shown(new TfrmViewProduct(l)); }},
            {"info", [&] { return shown(new TfrmInfo(l)); }},
            {"about",
             [&] {
                 auto* window = new TfrmAboutBox(l);
                 window->setAttribute(Qt::WA_DeleteOnClose, false);
                 return shown(window);
             }},
            {"message-box",
             [&] {
                 const auto text = [&l](int id, std::u16string_view english) {
                     return QString::fromStdU16String(l.GetLangTextW(id, english));
                 };
                 return shown(
                     CreateMessageBox(nullptr, text(2, u"Save changes?"), QStringLiteral("Touchscreen Nomenta"),
                                      mkConfirmation, {mbkYes, mbkNo, mbkCancel},
                                      {text(227, u"&Yes"), text(228, u"&No"), text(229, u"Cancel")}, InterfaceFontOf(l))
                         .release());
             }},
            {"print",
             [&] {
                 auto* window = new TfrmReportSelection(l, pfKAV);
                 TShownWindow result = shown(window);
                 // A selected row, in a list that has the keyboard.
                 auto* list = window->findChild<QTreeWidget*>(QStringLiteral("VSTItem"));
                 list->setFocus();
                 list->setCurrentItem(list->topLevelItem(1));
                 QCoreApplication::processEvents();
                 return result;
             }},
            {"report-preview",
             [&] {
                 struct TReport {
                     std::vector<TReportTable> Tables;
                     TReportLayout Layout;
                 };
                 auto report = std::make_shared<TReport>();
                 report->Tables = {BuildReportTable(main.Document(), 2)};
                 report->Layout = LayOutReport(report->Tables, ReportTextsOf(l, RunMomentNow()));
                 return shown(new TReportPreviewForm(l, report->Layout, report->Tables.front()), report);
             }},
            {"import-names",
             [&] {
                 auto plan = std::make_shared<TNamesImportPlan>(SmallPlan());
                 return shown(new TfrmNamesImport(l, *plan, QStringLiteral("names.csv")), plan);
             }},
            {"translation",
             [&] {
                 auto* window = new TfrmLanguageTranslation(l);
                 window->OpenFile(QString::fromStdString(l.LanguagesPath) + QStringLiteral("Chinese.lan"));
                 window->showNormal();
                 window->resize(1000, 560);
                 TShownWindow result = shown(window);
                 // The translator at work: a translation open in its editor.
                 auto* grid = window->findChild<QTableView*>(QStringLiteral("VST"));
                 grid->setFocus();
                 grid->setCurrentIndex(grid->model()->index(3, colTranslated));
                 QTest::qWait(50);
                 return result;
             }},
        };

        const QString palette = dark ? QStringLiteral("dark") : QStringLiteral("light");
        const QString languageName = language == kChineseSystem ? QStringLiteral("zh") : QStringLiteral("en");
        const QString ratio = QString::number(qApp->devicePixelRatio());
        QStringList problems;
        for (const auto& [name, build] : windows) {
            const TShownWindow window = build();
            QVERIFY2(window.Window, qPrintable(name));
            const QPixmap grabbed = window.Window->grab();
            QCOMPARE(grabbed.devicePixelRatio(), qApp->devicePixelRatio());
            const QImage picture = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
            if (!picturesFolder_.isEmpty())
                picture.save(
                    QStringLiteral("%1/%2-%3-%4-%5x.png").arg(picturesFolder_, name, palette, languageName, ratio));
            const TLooks looks = LookAt(*window.Window, picture);
            // The walk reads what the windows draw: every window has texts to read.
            QVERIFY2(looks.TextsChecked > 0, qPrintable(name));
            for (const QString& problem : looks.Problems)
                problems << name + QStringLiteral(": ") + problem;
            for (const QString& problem : looks.Problems)
                qWarning("%s: %s", qPrintable(name), qPrintable(problem));
        }
        StopLocalisation(localisation);
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QStringLiteral("%1 problems, the first: %2").arg(problems.size()).arg(problems.value(0))));
    }
};

QTEST_MAIN(WindowLooksTest)
#include "WindowLooksTest.moc"
