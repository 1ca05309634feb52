#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <memory>
#include <vector>

namespace nomenta::test {

// What a widget's painting drew: every text with its colour and every picture with the
// pixels it was drawn from, each where it landed in device pixels of the window.
struct TDrawnText {
    QString Text;
    QColor Colour;  // the pen's colour, its alpha times the painter's opacity
    QRectF Box;     // the text's line box: its advance wide, ascent + descent high
    QRectF Visible; // the part of Box inside the painter's clip
};

struct TDrawnPicture {
    QRectF Target;     // where the picture was drawn
    QRectF Visible;    // the part of Target inside the painter's clip
    QSizeF SourceSize; // the pixels it was drawn from
};

struct TPaintRecord {
    std::vector<TDrawnText> Texts;
    std::vector<TDrawnPicture> Pictures;
};

// A paint engine that keeps what is drawn with it instead of drawing: the texts and
// pictures, mapped through the painter's transformation (the widget's place in the
// window and the device pixel ratio) and cut by its clipping.
class TRecordingEngine : public QPaintEngine {
public:
    explicit TRecordingEngine(TPaintRecord& record) : QPaintEngine(QPaintEngine::AllFeatures), record_(record) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & DirtyPen)
            pen_ = state.pen();
        if (dirty & DirtyTransform)
            transform_ = state.transform();
        if (dirty & DirtyOpacity)
            opacity_ = state.opacity();
    }

    void drawTextItem(const QPointF& position, const QTextItem& item) override {
        const QRectF line(position.x(), position.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        QColor colour = pen_.color();
        colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity_));
        const QRectF box = transform_.mapRect(line);
        record_.Texts.push_back({item.text(), colour, box, Clipped(box)});
    }

    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        Picture(target, source.isValid() ? source.size() : QSizeF(pixmap.size()));
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override {
        Picture(target, source.isValid() ? source.size() : QSizeF(image.size()));
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

private:
    void Picture(const QRectF& target, const QSizeF& source) {
        const QRectF box = transform_.mapRect(target);
        record_.Pictures.push_back({box, Clipped(box), source});
    }

    QRectF Clipped(const QRectF& box) const {
        QRectF visible = box;
        if (painter() && painter()->hasClipping())
            visible &= transform_.mapRect(painter()->clipBoundingRect());
        if (!systemClip().isEmpty())
            visible &= QRectF(systemClip().boundingRect());
        return visible;
    }

    TPaintRecord& record_;
    QPen pen_;
    QTransform transform_;
    qreal opacity_ = 1.0;
};

// A device of a window's size and pixel ratio on which widgets render into the record.
class TRecordingDevice : public QPaintDevice {
public:
    TRecordingDevice(const QWidget& window, TPaintRecord& record)
        : size_(window.size()), ratio_(window.devicePixelRatioF()), dpiX_(window.logicalDpiX()),
          dpiY_(window.logicalDpiY()), engine_(std::make_unique<TRecordingEngine>(record)) {}
    ~TRecordingDevice() override = default;

    QPaintEngine* paintEngine() const override { return engine_.get(); }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return qRound(size_.width() * ratio_);
        case PdmHeight:
            return qRound(size_.height() * ratio_);
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / dpiX_);
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / dpiY_);
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return dpiX_;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return dpiY_;
        case PdmDevicePixelRatio:
            return qRound(ratio_);
        case PdmDevicePixelRatioScaled:
            return qRound(ratio_ * QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    qreal ratio_;
    int dpiX_;
    int dpiY_;
    std::unique_ptr<TRecordingEngine> engine_;
};

// What one widget of a window paints itself, without its children, in device pixels of
// the window.
inline TPaintRecord RecordPainting(QWidget& window, QWidget& widget) {
    TPaintRecord record;
    TRecordingDevice device(window, record);
    const QPoint offset = widget.mapTo(&window, QPoint(0, 0));
    widget.render(&device, offset, QRegion(), QWidget::DrawWindowBackground);
    return record;
}

} // namespace nomenta::test
