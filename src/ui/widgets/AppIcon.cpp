#include "ui/widgets/AppIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStyle>
#include <QStyleOption>

#include <array>

// Q_INIT_RESOURCE must be used outside any namespace; the pictures live in a static
// library, whose resources are not registered by themselves.
static void InitAppResources() {
    Q_INIT_RESOURCE(app);
}

namespace nomenta {

namespace {

constexpr std::array kIconSizes{16, 24, 32, 48, 64, 128, 256};

// The program's pictures, each read from the resources only when a size first needs it:
// reading all seven costs a start more than a window's whole layout, and most desktops
// ask for one or two sizes, or none. It answers as an icon of the same files added with
// QIcon::addFile does: the smallest picture at least as large as asked for (else the
// largest), scaled down to fit, with the style's disabled and selected forms.
class TApplicationIconEngine : public QIconEngine {
public:
    QIconEngine* clone() const override { return new TApplicationIconEngine; }
    QString key() const override { return QStringLiteral("TApplicationIconEngine"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int size : kIconSizes)
                sizes.append(QSize(size, size));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return FittedSize(QSize(kIconSizes[BestIndex(size)], kIconSizes[BestIndex(size)]), size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal) override {
        QPixmap picture = Picture(BestIndex(size));
        const QSize fitted = FittedSize(picture.size(), size);
        if (picture.size() != fitted)
            picture = picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, picture, &option);
            if (!generated.isNull())
                picture = generated;
        }
        return picture;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

private:
    // The smallest picture whose area is at least the one asked for, else the largest.
    static std::size_t BestIndex(const QSize& size) {
        const qint64 wanted = qint64(size.width()) * size.height();
        for (std::size_t i = 0; i < kIconSizes.size(); ++i)
            if (qint64(kIconSizes[i]) * kIconSizes[i] >= wanted)
                return i;
        return kIconSizes.size() - 1;
    }

    // A picture larger than the room is scaled down into it, keeping its shape.
    static QSize FittedSize(QSize picture, const QSize& room) {
        if (!picture.isNull() && (picture.width() > room.width() || picture.height() > room.height()))
            picture.scale(room, Qt::KeepAspectRatio);
        return picture;
    }

    // Each picture is read once for the whole run, whichever copy of the icon asks.
    static QPixmap Picture(std::size_t index) {
        static std::array<QImage, kIconSizes.size()> pictures;
        QImage& picture = pictures[index];
        if (picture.isNull())
            picture.load(QStringLiteral(":/app/nomenta-%1.png").arg(kIconSizes[index]));
        return QPixmap::fromImage(picture);
    }
};

} // namespace

QIcon ApplicationIcon() {
    static const bool registered = [] {
        InitAppResources();
        return true;
    }();
    (void)registered;
    return QIcon(new TApplicationIconEngine);
}

void InstallApplicationIcon() {
    // A window without an icon of its own shows the application's.
    QApplication::setWindowIcon(ApplicationIcon());
}

} // namespace nomenta
