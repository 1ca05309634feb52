/*
 * Turns a date-time into the two texts a report shows, the locale's short date and short time,
 * both converted to UTF-8.
 */
#include "ui/widgets/RunMoment.h"

namespace nomenta {

TRunMoment RunMomentOf(const QDateTime& moment, const QLocale& locale) {
    return {locale.toString(moment.date(), QLocale::ShortFormat).toStdString(),
            locale.toString(moment.time(), QLocale::ShortFormat).toStdString()};
}

TRunMoment RunMomentNow() {
    return RunMomentOf(QDateTime::currentDateTime());
}

} // namespace nomenta
