// Edit > Undo and Redo in the main window: a Delete Label over all 999 users of a KAV
// document (tab 2, every row selected), undone and redone, with the grid (repainted),
// the counters and the modified mark following. Run offscreen: QT_QPA_PLATFORM=offscreen is set when
// nothing else is.
#include "document/MTDataFile.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "support/BenchEnvironment.h"
#include "ui/main/FormMain.h"
#include "ui/main/LabelGrid.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/ModalWindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <memory>

namespace nomenta {
namespace {

constexpr int kUserTab = 2;

// A shown window on a new Chinese KAV document, every user row selected and deleted:
// one step of 999 labels on the stack.
std::unique_ptr<TfrmMain> WindowWithDeletedUsers() {
    auto window = StartedWindow();
    window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain"))->setCurrentIndex(kUserTab - 1);
    TLabelGrid& grid = window->Grid(kUserTab);
    grid.setCurrentIndex(grid.model()->index(0, 0));
    grid.selectAll();
    window->findChild<QAction*>(QStringLiteral("ActDeleteLabel"))->trigger();
    QCoreApplication::processEvents();
    return window;
}

void BM_UndoDeleteOf999Users(benchmark::State& state) {
    auto window = WindowWithDeletedUsers();
    const int labels = static_cast<int>(window->Grid(kUserTab).SelectedLabels().size());
    for (auto _ : state) {
        window->Undo();
        // The repaint of the rows the undo changed is part of the wait.
        QCoreApplication::processEvents();
        state.PauseTiming();
        window->Redo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["labels"] = labels;
    state.counters["steps"] = window->UndoStack().count();
}
BENCHMARK(BM_UndoDeleteOf999Users)->Unit(benchmark::kMillisecond);

void BM_RedoDeleteOf999Users(benchmark::State& state) {
    auto window = WindowWithDeletedUsers();
    for (auto _ : state) {
        state.PauseTiming();
        window->Undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->Redo();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_RedoDeleteOf999Users)->Unit(benchmark::kMillisecond);

// The change itself, for comparison: the step is recorded as the rows are emptied.
void BM_DeleteLabelOf999Users(benchmark::State& state) {
    auto window = WindowWithDeletedUsers();
    QAction* deleteLabel = window->findChild<QAction*>(QStringLiteral("ActDeleteLabel"));
    for (auto _ : state) {
        state.PauseTiming();
        window->Undo();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        deleteLabel->trigger();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_DeleteLabelOf999Users)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nomenta

int main(int argc, char** argv) {
    return nomenta::RunWindowBenchmarks(argc, argv, true);
}
