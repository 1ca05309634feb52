/*
 * Checks that ApplicationIcon gives, at every size, mode and state asked for, the same size and
 * the same pixels as a QIcon filled straight from the program's seven resource pictures, and that
 * it lists the same sizes. IconOfTheFiles builds that reference icon, and Painted draws an icon
 * into a transparent image, so that both pixmap() and paint() are compared. The data function
 * crosses eleven sizes with four modes and two states, giving 88 rows, and each row compares both
 * icons in the same way.
 */
#include "ui/widgets/AppIcon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace nomenta;

namespace {

// The program's pictures as Qt's own icon holds them when each file is added at its size.
QIcon IconOfTheFiles() {
    QIcon icon;
    // Each file is added with its own size so that the reference icon picks a picture by size; the
    // seven sizes here are the seven that listsTheSizesOfTheFiles expects.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/app/nomenta-%1.png").arg(size), QSize(size, size));
    return icon;
}

QImage Painted(const QIcon& icon, const QSize& size, QIcon::Mode mode, QIcon::State state) {
    // Both images start fully transparent, so pixels the icon does not cover compare equal on both
    // sides; the painter is ended before the image is returned.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode, state);
    painter.end();
    return image;
}

} // namespace

// The icon reads its pictures only when a size is asked for; what it gives must be what
// an icon of the same files gives, at every size a desktop, a menu or a caption may ask.
class AppIconTest : public QObject {
    Q_OBJECT
private slots:
    void givesWhatAnIconOfTheFilesGives_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("state");
        // Sizes below the smallest file (8), between files (20, 31, 100) and above the largest
        // (300) make both icons scale, and 40x20 is a rectangle that a square picture must fit
        // into.
        const QSize sizes[] = {{8, 8},   {16, 16},   {20, 20},   {24, 24},   {31, 31}, {32, 32},
                               {48, 48}, {100, 100}, {256, 256}, {300, 300}, {40, 20}};
        const std::pair<int, const char*> modes[] = {{QIcon::Normal, "normal"},
                                                     {QIcon::Disabled, "disabled"},
                                                     {QIcon::Active, "active"},
                                                     {QIcon::Selected, "selected"}};
        for (const QSize& size : sizes)
            for (const auto& [mode, modeName] : modes)
                for (int state : {int(QIcon::Off), int(QIcon::On)})
                    QTest::addRow("%dx%d %s %s", size.width(), size.height(), modeName,
                                  state == QIcon::On ? "on" : "off")
                        << size << mode << state;
    }
    void givesWhatAnIconOfTheFilesGives() {
        QFETCH(QSize, size);
        QFETCH(int, mode);
        QFETCH(int, state);
        const QIcon icon = ApplicationIcon();
        const QIcon files = IconOfTheFiles();
        const auto iconMode = static_cast<QIcon::Mode>(mode);
        const auto iconState = static_cast<QIcon::State>(state);
        // The size the icon would give is compared before any picture is made, so a wrong size
        // fails here rather than as a pixel mismatch.
        QCOMPARE(icon.actualSize(size, iconMode, iconState), files.actualSize(size, iconMode, iconState));
        const QPixmap picture = icon.pixmap(size, iconMode, iconState);
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.toImage(), files.pixmap(size, iconMode, iconState).toImage());
        // Painting goes through paint() with the picture centred in the rectangle, a different
        // path from pixmap(), so it is compared on its own.
        QCOMPARE(Painted(icon, size, iconMode, iconState), Painted(files, size, iconMode, iconState));
    }

    void listsTheSizesOfTheFiles() {
        const QIcon icon = ApplicationIcon();
        const QIcon files = IconOfTheFiles();
        QVERIFY(!icon.isNull());
        // Only the Normal and Disabled modes are compared here.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
            for (QIcon::State state : {QIcon::Off, QIcon::On})
                QCOMPARE(icon.availableSizes(mode, state), files.availableSizes(mode, state));
        // Seven, one for each file added in IconOfTheFiles.
        QCOMPARE(icon.availableSizes().size(), 7);
    }
};

QTEST_MAIN(AppIconTest)
#include "AppIconTest.moc"
