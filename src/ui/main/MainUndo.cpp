// Edit > Undo and Redo of the main window: every change of label names and status
// flags becomes one step of the undo stack (ui/main/LabelChangeCommand.h), made by the
// grids through their context's ChangeLabels or by ChangeLabels from outside them.
#include "document/MTDataFile.h"
#include "document/QZLabel.h"
#include "localisation/TLConstant.h"
#include "ui/main/FormMain.h"
#include "ui/main/LabelChangeCommand.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"
#include "ui/main/MainSearch.h"

#include <QAction>
#include <QScopeGuard>
#include <QTabWidget>
#include <QUndoStack>

#include <algorithm>
#include <unordered_set>

namespace nomenta {

void TfrmMain::ChangeLabels(const TUndoStepName& name, const std::vector<TQZLabel*>& labels,
                            const std::function<void()>& change) {
    TLabelGrid& grid = ActiveGrid();
    const bool editing = grid.IsEditing();
    // An open editor would show, and later commit, a name from before the change.
    CommitEdits();
    RecordLabelChange(name, labels, change);
    LabelsRestored(labels);
    if (editing)
        grid.OpenEditor();
}

void TfrmMain::RecordLabelChange(const TUndoStepName& name, const std::vector<TQZLabel*>& labels,
                                 const std::function<void()>& change) {
    TLabelChangeRecorder recorder(labels);
    {
        // Each name set recounts the document's progress; once at the end is enough.
        ++progressHold_;
        const auto end = qScopeGuard([this] { --progressHold_; });
        change();
    }
    std::vector<TLabelStateChange> changes = recorder.Changes();
    if (!changes.empty())
        undoStack_->push(new TLabelChangeCommand(
            name, std::move(changes), [this](const std::vector<TQZLabel*>& restored) { LabelsRestored(restored); }));
}

void TfrmMain::LabelsRestored(const std::vector<TQZLabel*>& labels) {
    // A tab not made yet paints its rows from the labels when it is.
    for (TLabelGrid* grid : grids_)
        if (grid)
            grid->Model().RefreshLabels(labels);
    // Hits found before may name labels that no longer hold the text.
    if (search_)
        search_->LabelCommitted();
    UpdateProgress();
}

void TfrmMain::Undo() {
    UndoStep(true);
}

void TfrmMain::Redo() {
    UndoStep(false);
}

void TfrmMain::UndoStep(bool undo) {
    TLabelGrid& grid = ActiveGrid();
    const bool editing = grid.IsEditing();
    // A typed name not yet committed is the last change: it is committed, and so undone first.
    CommitEdits();
    int tab = 0;
    if (undo ? undoStack_->canUndo() : undoStack_->canRedo()) {
        const auto* step =
            dynamic_cast<const TLabelChangeCommand*>(undoStack_->command(undoStack_->index() - (undo ? 1 : 0)));
        {
            ++progressHold_;
            const auto end = qScopeGuard([this] { --progressHold_; });
            if (undo)
                undoStack_->undo();
            else
                undoStack_->redo();
        }
        // The names are those of the file exactly when the stack is back at the save.
        document_->SetModified(!undoStack_->isClean());
        UpdateProgress();
        if (step)
            tab = TabShowingAny(step->Changes());
    }
    // A change the user cannot see looks like no change: its tab comes to the front.
    if (tab > 0 && &Grid(tab) != &grid) {
        pgCtrlMain->setCurrentIndex(tab - 1);
        ReturnFocusToGrid();
        return;
    }
    if (editing)
        grid.OpenEditor();
}

int TfrmMain::TabShowingAny(const std::vector<TLabelStateChange>& changes) const {
    std::unordered_set<const TQZLabel*> labels;
    for (const TLabelStateChange& change : changes)
        labels.insert(change.Label);
    // Asked of the rows, so that no tab is made just to look.
    const auto shows = [&](int tab) {
        const auto index = static_cast<std::size_t>(tab - 1);
        if (const TLabelGrid* grid = grids_[index]) {
            const TLabelGridModel& model = grid->Model();
            for (int row = 0; row < model.rowCount(); ++row)
                if (labels.count(model.LabelAt(row)) > 0)
                    return true;
            return false;
        }
        const std::vector<TQZLabel*>& rows = unbuiltTabs_[index].Rows;
        return std::any_of(rows.begin(), rows.end(), [&](const TQZLabel* label) { return labels.count(label) > 0; });
    };
    const int active = std::max(pgCtrlMain->currentIndex(), 0) + 1;
    if (shows(active))
        return active;
    for (int tab = 1; tab <= TabCount; ++tab)
        if (tab != active && shows(tab))
            return tab;
    return 0;
}

void TfrmMain::ClearUndo() {
    undoStack_->clear();
    // Changes the stack never held (names carried to the other family) are unsaved all
    // the same: no undo may then make the document look saved. (An empty stack keeps its
    // save point through clear(), so it is set either way.)
    if (document_->Modified())
        undoStack_->resetClean();
    else
        undoStack_->setClean();
}

void TfrmMain::UpdateUndoActions() {
    using namespace TLConstant;
    // The change's name goes into the caption as it is, not as a menu shortcut.
    const auto named = [](QString form, QString name) {
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (!form.contains(QStringLiteral("%s")))
            return form + QLatin1Char(' ') + name;
        return form.replace(QStringLiteral("%s"), name);
    };
    // The step's name in the language of now, not in the one it was made in.
    const auto stepName = [this](int index) {
        const auto* step = dynamic_cast<const TLabelChangeCommand*>(undoStack_->command(index));
        return step ? Text(step->Name().TextNumber, step->Name().EnglishDefault) : undoStack_->text(index);
    };
    QAction* undo = actions_.ActUndo;
    QAction* redo = actions_.ActRedo;
    undo->setEnabled(undoStack_->canUndo());
    undo->setText(undoStack_->canUndo() ? named(Text(UndoNamed, u"&Undo %s"), stepName(undoStack_->index() - 1))
                                        : Text(TLConstant::Undo, u"&Undo"));
    redo->setEnabled(undoStack_->canRedo());
    redo->setText(undoStack_->canRedo() ? named(Text(RedoNamed, u"&Redo %s"), stepName(undoStack_->index()))
                                        : Text(TLConstant::Redo, u"&Redo"));
}

TUndoStepName TfrmMain::ChangeName(TLabelChangeKind kind) {
    using namespace TLConstant;
    switch (kind) {
    case TLabelChangeKind::TypedName:
        return {EditLabel, u"Edit Label"};
    case TLabelChangeKind::LoadDefault:
        return {ActionLoadLabelDefault, u"Load Label Default Value"};
    case TLabelChangeKind::Delete:
        return {ActionDeleteLabel, u"Delete Label"};
    case TLabelChangeKind::Paste:
        return {PasteLabel, u"Paste Label"};
    case TLabelChangeKind::Status:
        return {ColumnStatus, u"Status"};
    }
    return {};
}

} // namespace nomenta
