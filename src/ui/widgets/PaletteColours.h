#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace nomenta {

// Colours that follow the desktop's palette, light or dark.
//
// The windows name a few colours of their own (a navy title, a light blue row under
// the mouse, a red warning). They were chosen for a light palette; in a dark one each
// is replaced by an equivalent of the same hue that reads as well, so that a text is
// never drawn in a colour close to the one behind it.

// The smallest contrast between a text and its background that reads comfortably
// (the ratio of the lighter colour's luminance + 0.05 to the darker one's).
inline constexpr double kReadableContrast = 4.5;

// The relative luminance of a colour, 0 (black) to 1 (white), and the contrast of two
// colours, 1 (the same) to 21 (black and white).
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& first, const QColor& second);

// A palette whose windows are dark: light text on a dark background.
bool IsDarkPalette(const QPalette& palette);

// What a colour chosen by ReadableOn aims at: a little above the least, so that a
// style's shading of the background (a group box, a gradient) keeps it readable.
inline constexpr double kChosenContrast = 5.0;

// A text colour on a background: the colour itself when the two contrast enough, else
// the colour made lighter (on a dark background) or darker (on a light one), keeping
// its hue, just as far as the contrast needs.
QColor ReadableOn(const QColor& text, const QColor& background, double contrast = kChosenContrast);

// A background or fill colour chosen for a light palette: itself in a light palette; in
// a dark one the colour of the same hue with its lightness mirrored (a pale blue becomes
// a deep blue), so that the palette's text reads on it as the dark text did before.
QColor ForPalette(const QColor& lightColour, const QPalette& palette);

// A colour between two, amount 0 giving the first and 1 the second.
QColor Blend(const QColor& base, const QColor& over, double amount);

// Gives a widget the palette's "paper": the background of text boxes and lists (white
// in a light palette) with the text colour that goes with it, for the windows whose
// page is white.
void UsePaperColours(QWidget& widget);

// Sets the text colour of a label, a button or a panel to a colour chosen for a light
// palette, made readable on the widget's background (ReadableOn).
void SetTextColour(QWidget& widget, const QColor& lightPaletteColour);

} // namespace nomenta
