#include "ui/start/FormAboutBox.h"

#include "localisation/TLConstant.h"
#include "ui/start/StartResources.h"
#include "ui/widgets/LangText.h"
#include "ui/widgets/PaletteColours.h"

#include <QBitmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace nomenta {

namespace {

constexpr int BoxWidth = 601;
constexpr int BoxHeight = 258;
// The picture's colour for "not part of the window".
const QColor TransparentColour(255, 0, 255);

// The colour a part of a picture has on average, given in places of the window.
QColor AverageColour(const QPixmap& picture, const QRect& box) {
    if (picture.isNull())
        return Qt::black;
    const qreal ratio = picture.devicePixelRatio();
    const QRect pixels(QPointF(box.topLeft() * ratio).toPoint(), QSizeF(box.size() * ratio).toSize());
    return picture.toImage()
        .copy(pixels)
        .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .pixelColor(0, 0);
}

} // namespace

QString CaptionVersionText(QStringView fileVersion) {
    const QList<QStringView> parts = fileVersion.split(u'.');
    QStringList numbers;
    for (qsizetype i = 1; i <= 3; ++i) {
        bool isNumber = false;
        const uint value = i < parts.size() ? parts[i].toUInt(&isNumber) : 0;
        numbers.append(QString::number(isNumber ? value : 0));
    }
    return numbers.join(u'.');
}

QString AboutVersionText(QStringView fileVersion) {
    return QStringLiteral(" V") + CaptionVersionText(fileVersion);
}

TfrmAboutBox::TfrmAboutBox(const TLocalisation& localisation, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    EnsureStartPictures();
    setObjectName(QStringLiteral("frmAboutBox"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    // The picture that fills the box shows the program's and its maker's names.
    setAccessibleDescription(QStringLiteral("Touchscreen Nomenta, Orvanex Security Systems"));
    picture_ = StartPicture(QStringLiteral("about.png"), devicePixelRatioF());
    setFixedSize(BoxWidth, BoxHeight);
    // The shape comes from the picture of one pixel a place, as the window is laid out.
    const QPixmap shape = StartPicture(QStringLiteral("about.png"), 1);
    if (!shape.isNull()) {
        setMask(shape.createMaskFromColor(TransparentColour, Qt::MaskInColor));
    }

    auto* version = new QLabel(AboutVersionText(QStringLiteral(NOMENTA_VERSION)), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    version->setFont(arial);
    const QRect versionBox(372, 166, 200, 18);
    version->setGeometry(versionBox);
    // A light blue-grey on the banner, as light as the banner behind it needs.
    QPalette light = version->palette();
    light.setColor(QPalette::WindowText, ReadableOn(QColor(196, 212, 236), AverageColour(picture_, versionBox)));
    version->setPalette(light);

    auto* ok = new QPushButton(LangText(localisation, TLConstant::Ok, u"OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    ok->setDefault(true);
    ok->setCursor(Qt::PointingHandCursor);
    // A light outline button that sits on the dark banner.
    ok->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; background: rgba(255, 255, 255, 28); border: 1px solid rgba(255, 255, 255, 140);"
        " border-radius: 4px; padding: 4px 16px; }"
        "QPushButton:hover { background: rgba(255, 255, 255, 60); }"
        "QPushButton:pressed { background: rgba(255, 255, 255, 90); }"
        "QPushButton:focus { border: 1px solid white; }"));
    const QSize okSize(std::max(88, ok->sizeHint().width()), std::max(28, ok->sizeHint().height()));
    ok->setGeometry(572 - okSize.width(), BoxHeight - 24 - okSize.height(), okSize.width(), okSize.height());
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString TfrmAboutBox::VersionText() const {
    return findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
}

void TfrmAboutBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void TfrmAboutBox::mouseReleaseEvent(QMouseEvent* event) {
    QDialog::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        accept();
    }
}

} // namespace nomenta
