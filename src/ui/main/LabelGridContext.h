#pragma once

#include "document/LabelSearch.h"
#include "ui/widgets/QtText.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace nomenta {

class TQZLabel;

// What a change of label names and status flags made in a grid is, so that its owner can
// name it (as the grid's menu names it) when it keeps it as a step to undo.
enum class TLabelChangeKind { TypedName, LoadDefault, Delete, Paste, Status };

// What the nine label grids of the main window share. The main window owns the one
// instance, keeps it current (document language, fonts) and hands it to every grid.
struct TLabelGridContext {
    // Filled by Copy Label and by Ctrl+V in a label editor, used by Paste Label; one
    // clipboard for all tabs, kept for the whole run.
    std::u16string LabelClipboard;
    // The document's touchscreen language; 19 (Chinese) makes a committed name lose
    // the characters the touchscreen cannot show.
    int DocumentLanguage = 19;
    // The code page of the labels' 8-bit default names; 0 is the system's code page.
    int LabelCodePage = 0;
    // Rows and headers use the interface font, default names and label names the
    // label font, both at the grid font size (points). An empty name keeps the
    // application's font family.
    QString InterfaceFontName;
    QString LabelFontName;
    // Character set of the label font: 177 (Hebrew) and 178 (Arabic) make the label
    // column read right to left.
    int LabelCharset = 134;
    int GridFontSize = 12;
    // What a screen reader reads of a label name's length: "[...] of [...] characters",
    // the length and the most allowed, in the interface language.
    QString LengthDescription = QStringLiteral("[...] of [...] characters");
    QString DescribeLength(int length, int maxLength) const {
        if (maxLength <= 0)
            return QString::number(length);
        return FillMarkers(LengthDescription, {QString::number(length), QString::number(maxLength)});
    }
    // True while the main window rebuilds the grids; the grids then announce no
    // status changes, so the counters are recomputed once at the end.
    bool GridsRebuilding = false;
    // While a search has hits, the label names show where they contain its text;
    // an empty search highlights nothing. The current hit's label is marked apart.
    TLabelSearch Highlight;
    const TQZLabel* CurrentHit = nullptr;
    // Every change of label names and status flags made in a grid runs through this: the
    // labels it may change, then the change itself. The main window makes it one step
    // of Edit > Undo. Unbound, the change just runs.
    std::function<void(TLabelChangeKind kind, const std::vector<TQZLabel*>& labels,
                       const std::function<void()>& change)>
        ChangeLabels;
    // Runs a change through ChangeLabels when it is bound.
    void RunChange(TLabelChangeKind kind, const std::vector<TQZLabel*>& labels,
                   const std::function<void()>& change) const {
        if (ChangeLabels)
            ChangeLabels(kind, labels, change);
        else
            change();
    }
};

} // namespace nomenta
