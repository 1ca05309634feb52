#pragma once

#include "reports/ReportLayout.h"

#include <QDateTime>
#include <QLocale>

namespace nomenta {

// A moment as the user reads dates and times: the short date and short time formats of
// the locale, the system's by default (as the status bar's clock shows the time).
TRunMoment RunMomentOf(const QDateTime& moment, const QLocale& locale = QLocale::system());

// Now, in the system locale's short forms.
TRunMoment RunMomentNow();

} // namespace nomenta
