/*
 * Records label states before a change and turns them into undo steps: TLabelChangeRecorder
 * snapshots the given labels, its Changes compares them with their states now and keeps the
 * differing ones, and TLabelChangeCommand carries those pairs on the undo stack. The recorder must
 * be built before the change and Changes called after it.
 */
#include "ui/main/LabelChangeCommand.h"

#include "document/QZLabel.h"

#include <unordered_set>
#include <utility>

namespace nomenta {

TLabelState StateOf(const TQZLabel& label) {
    return TLabelState{label.LabelName(), label.Status(), label.Loss()};
}

TLabelChangeRecorder::TLabelChangeRecorder(const std::vector<TQZLabel*>& labels) {
    // Null pointers and repeated labels are skipped, keeping the first occurrence, so labels_ and
    // before_ stay parallel with one entry per label.
    std::unordered_set<const TQZLabel*> seen;
    seen.reserve(labels.size());
    labels_.reserve(labels.size());
    before_.reserve(labels.size());
    for (TQZLabel* label : labels) {
        if (!label || !seen.insert(label).second)
            continue;
        labels_.push_back(label);
        before_.push_back(StateOf(*label));
    }
}

// Labels left as they were drop out: of three recorded labels with only the second renamed, one
// change is returned.
std::vector<TLabelStateChange> TLabelChangeRecorder::Changes() const {
    std::vector<TLabelStateChange> changes;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        TLabelState after = StateOf(*labels_[i]);
        if (after != before_[i])
            changes.push_back(TLabelStateChange{labels_[i], before_[i], std::move(after)});
    }
    return changes;
}

TLabelChangeCommand::TLabelChangeCommand(TUndoStepName name, std::vector<TLabelStateChange> changes,
                                         std::function<void(const std::vector<TQZLabel*>& labels)> restored)
    : QUndoCommand(QString::fromStdU16String(name.EnglishDefault)), name_(std::move(name)),
      changes_(std::move(changes)), restored_(std::move(restored)) {}

void TLabelChangeCommand::undo() {
    Restore(true);
}

// The change is already made when the step is pushed, so the first redo, which the undo stack runs
// on push, only notes that; every later redo sets the after states.
void TLabelChangeCommand::redo() {
    if (!pushed_) {
        pushed_ = true;
        return;
    }
    Restore(false);
}

// Each label gets back its whole state, name, loss and status; the callback, when set, then
// receives every touched label in change order.
void TLabelChangeCommand::Restore(bool before) {
    std::vector<TQZLabel*> labels;
    labels.reserve(changes_.size());
    for (const TLabelStateChange& change : changes_) {
        const TLabelState& state = before ? change.Before : change.After;
        change.Label->SetLabelName(state.Name);
        change.Label->SetLoss(state.Loss);
        change.Label->SetStatus(state.Status);
        labels.push_back(change.Label);
    }
    if (restored_)
        restored_(labels);
}

} // namespace nomenta
