/*
 * Counts how many of some label lists' labels are done and turns the counts into the texts and
 * percentages the tabs and the overall bar show. Of sums lists, operator+= sums already made
 * progress values, and the percent functions round in integers.
 */
#include "ui/main/LabelProgress.h"

#include "document/QZLabelList.h"

namespace nomenta {

TLabelProgress TLabelProgress::Of(const std::vector<const TQZLabelList*>& lists) {
    TLabelProgress progress;
    for (const TQZLabelList* list : lists)
        if (list)
            progress.Add(*list);
    return progress;
}

TLabelProgress TLabelProgress::Of(std::initializer_list<const TQZLabelList*> lists) {
    return Of(std::vector<const TQZLabelList*>(lists));
}

void TLabelProgress::Add(const TQZLabelList& list) {
    Total += list.Count();
    Done += list.DoneCount();
}

TLabelProgress& TLabelProgress::operator+=(const TLabelProgress& other) {
    Total += other.Total;
    Done += other.Done;
    return *this;
}

int TLabelProgress::Percent() const {
    if (Total == 0)
        return 0;
    // Half up, in integers: 1 of 8 is 12.5 and reads 13.
    return static_cast<int>((Done * 200 + Total) / (Total * 2));
}

int TLabelProgress::OverallPercent() const {
    const int percent = Percent();
    // 199 of 200 rounds to 100 by Percent; here it reads 99 until the last label is done.
    return percent == 100 && Done < Total ? 99 : percent;
}

QString TLabelProgress::CountText() const {
    return QStringLiteral("%1 / %2").arg(Done).arg(Total);
}

QString TLabelProgress::PercentText(int percent) {
    return QStringLiteral("%1%").arg(percent);
}

QString TLabelProgress::OverallHint(const QString& overallText, int percent) {
    // The blank sits before the line break, as the hint shows it.
    return overallText + QStringLiteral(" \n") + PercentText(percent);
}

} // namespace nomenta
