#pragma once

class QWidget;

namespace nomenta {

// What screen readers are told beyond what Qt tells them by itself.

// A picture that only decorates (its meaning stands in a text beside it) is hidden
// from the accessible tree. Call before the picture is shown.
void MarkDecorative(QWidget* picture);

// The interfaces of the system's own widgets (a link reads as a link that can be
// pressed, a decorative picture as hidden). The widgets that need them install them;
// once is enough.
void InstallAccessibleInterfaces();

} // namespace nomenta
