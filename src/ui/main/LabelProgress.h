#pragma once

#include <QString>

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace nomenta {

class TQZLabelList;

// How far the naming of some labels has come: of Total labels, Done have their
// status flag set. One value per tab and one for all lists of the panel family.
class TLabelProgress {
public:
    TLabelProgress() = default;
    TLabelProgress(std::size_t total, std::size_t done) : Total(total), Done(done) {}

    // Sums the labels of the lists; null entries (a list the document lacks) count nothing.
    static TLabelProgress Of(const std::vector<const TQZLabelList*>& lists);
    static TLabelProgress Of(std::initializer_list<const TQZLabelList*> lists);
    void Add(const TQZLabelList& list);
    TLabelProgress& operator+=(const TLabelProgress& other);

    // Done as a rounded percentage of Total; 0 when there is nothing to count.
    int Percent() const;
    // The overall bar never claims 100 while a label is still open, however close.
    int OverallPercent() const;

    // "done / total", the tab's counter text.
    QString CountText() const;
    // "N%", the hint of a bar and its icon.
    static QString PercentText(int percent);
    // The overall hint: the localised "Overall", a blank, a line break and "N%".
    static QString OverallHint(const QString& overallText, int percent);

    std::size_t Total = 0;
    std::size_t Done = 0;
};

} // namespace nomenta
