#include "ui/widgets/PaletteColours.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace nomenta {

namespace {

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The colour with its HSL lightness set, hue, saturation and alpha kept.
QColor WithLightness(const QColor& colour, int lightness) {
    const QColor hsl = colour.toHsl();
    return QColor::fromHsl(std::max(hsl.hslHue(), 0), hsl.hslSaturation(), lightness, colour.alpha()).toRgb();
}

} // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

bool IsDarkPalette(const QPalette& palette) {
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor ReadableOn(const QColor& text, const QColor& background, double contrast) {
    if (ContrastRatio(text, background) >= contrast)
        return text;
    // Black and white are the furthest any text can go; on a background between them
    // the side with the more room is taken.
    const bool lighter = ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background);
    // Luminance grows with lightness at a fixed hue and saturation, so the least change
    // that reads is found by halving.
    int reads = lighter ? 255 : 0;
    int fails = text.toHsl().lightness();
    while (std::abs(reads - fails) > 1) {
        const int middle = (reads + fails) / 2;
        if (ContrastRatio(WithLightness(text, middle), background) >= contrast)
            reads = middle;
        else
            fails = middle;
    }
    return WithLightness(text, reads);
}

QColor ForPalette(const QColor& lightColour, const QPalette& palette) {
    if (!IsDarkPalette(palette))
        return lightColour;
    // Mirrored about the middle, then kept near the palette's own background so that the
    // fill is a tint of the window rather than a patch of colour.
    const QColor mirrored = WithLightness(lightColour, 255 - lightColour.toHsl().lightness());
    return Blend(palette.color(QPalette::Base), mirrored, 0.6);
}

QColor Blend(const QColor& base, const QColor& over, double amount) {
    const auto mix = [amount](float a, float b) { return static_cast<float>(a + (b - a) * amount); };
    return QColor::fromRgbF(mix(base.redF(), over.redF()), mix(base.greenF(), over.greenF()),
                            mix(base.blueF(), over.blueF()), mix(base.alphaF(), over.alphaF()));
}

void UsePaperColours(QWidget& widget) {
    QPalette colours = widget.palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Window, colours.color(group, QPalette::Base));
        colours.setColor(group, QPalette::WindowText, colours.color(group, QPalette::Text));
    }
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

void SetTextColour(QWidget& widget, const QColor& lightPaletteColour) {
    QPalette colours = widget.palette();
    const QColor background = colours.color(widget.backgroundRole());
    colours.setColor(widget.foregroundRole(), ReadableOn(lightPaletteColour, background));
    widget.setPalette(colours);
}

} // namespace nomenta
