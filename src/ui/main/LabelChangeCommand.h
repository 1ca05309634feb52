#pragma once

#include "document/QZLabel.h"

#include <QUndoCommand>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nomenta {

// What a step of Edit > Undo keeps of a label: its name with what the name lost, and
// its status flag.
struct TLabelState {
    std::u16string Name;
    std::uint8_t Status = 0;
    TNameLoss Loss;
    bool operator==(const TLabelState&) const = default;
};

TLabelState StateOf(const TQZLabel& label);

// One label's state before and after a change.
struct TLabelStateChange {
    TQZLabel* Label = nullptr;
    TLabelState Before;
    TLabelState After;
};

// Notes the states of some labels before a change; Changes then gives those that the
// change left different, in the order the labels were given (each label once).
class TLabelChangeRecorder {
public:
    explicit TLabelChangeRecorder(const std::vector<TQZLabel*>& labels);
    std::vector<TLabelStateChange> Changes() const;

private:
    std::vector<TQZLabel*> labels_;
    std::vector<TLabelState> before_;
};

// The name of a step of Edit > Undo as the text to look up, not as the text found: the
// interface language may change while the step waits (the translator saves, the language
// is switched), and the menu must then name it in the new one.
struct TUndoStepName {
    int TextNumber = -1;
    std::u16string EnglishDefault;
};

// One step of Edit > Undo over the names and status flags of a set of labels: undo puts
// back each label's state from before the change, redo the one after it, through the
// labels' own operations (a name that differs marks the document modified). The change
// has been made when the step is pushed, so the stack's first redo leaves the labels alone.
// The labels are the document's: whatever frees them (a new or opened document, a change
// of panel family) clears the stack first.
class TLabelChangeCommand : public QUndoCommand {
public:
    // restored hears of the labels each undo and redo set, so the views can follow. The
    // command's own text is the English name; the menu looks Name() up when it shows it.
    TLabelChangeCommand(TUndoStepName name, std::vector<TLabelStateChange> changes,
                        std::function<void(const std::vector<TQZLabel*>& labels)> restored);

    void undo() override;
    void redo() override;

    const std::vector<TLabelStateChange>& Changes() const { return changes_; }
    const TUndoStepName& Name() const { return name_; }

private:
    void Restore(bool before);

    TUndoStepName name_;
    std::vector<TLabelStateChange> changes_;
    std::function<void(const std::vector<TQZLabel*>& labels)> restored_;
    bool pushed_ = false;
};

} // namespace nomenta
