// The main window's search: collecting the hits of a one-letter search over a document
// of 100,000 labels, every tab's grid sorted, from the focused row of the active tab.
// Run offscreen: QT_QPA_PLATFORM=offscreen is set when nothing else is.
#include "document/MTDataFile.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "support/BenchEnvironment.h"
#include "ui/main/FormMain.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/MainSearch.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/LocaliseForm.h"
#include "ui/widgets/ModalWindows.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace nomenta {
namespace {

constexpr int kLabelsPerList = 100000 / 9 + 1;

// A shown window with 100,008 labels in the nine KAV grids, named "前门 <letter> <n>",
// read back from a file so that every grid is sorted as after an open, then the label
// column sorted; the focus on row 500 of the third tab.
std::unique_ptr<TfrmMain> WindowWithLargeDocument() {
    // Made apart from the window: every name given in the window would recount the
    // whole document's progress.
    const QString path = Environment().folder.filePath(QStringLiteral("large.mtl"));
    {
        TMTDataFile document(Environment().localisation);
        document.SetPanelFamily(pfKAV);
        document.SetLanguage(LanguageChinese);
        document.FillWithDefaultNames();
        for (TLabelCategory category : CategoriesOfFamily(pfKAV)) {
            document.FillCategory(category, kLabelsPerList);
            TQZLabelList& list = document.List(category);
            for (std::size_t i = 0; i < list.Count(); ++i)
                list.Items(i).SetLabelName(u"\u524D\u95E8 " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                           u" " + QString::number(i).toStdU16String());
        }
        document.SaveToFile(path.toStdString());
    }
    auto window = StartedWindow();
    window->OpenDocument(path);
    for (int tab = 1; tab <= TfrmMain::TabCount; ++tab)
        window->Grid(tab).SortOn(2, Qt::AscendingOrder);
    window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain"))->setCurrentIndex(2);
    window->Grid(3).GoToRow(500);
    QCoreApplication::processEvents();
    return window;
}

void CollectHits(benchmark::State& state, const QString& text) {
    auto window = WindowWithLargeDocument();
    int hits = 0;
    for (auto _ : state)
        hits = window->Search().CollectHits(text);
    state.counters["labels"] = static_cast<double>(window->Document().KAVLabelCount());
    state.counters["hits"] = hits;
}

// One label in 26 holds the letter.
void BM_CollectHitsOneLetter(benchmark::State& state) {
    CollectHits(state, QStringLiteral("b"));
}
BENCHMARK(BM_CollectHitsOneLetter)->Unit(benchmark::kMillisecond);

// Every label holds the character: as many hits as labels.
void BM_CollectHitsEveryLabel(benchmark::State& state) {
    CollectHits(state, QStringLiteral("\u95E8"));
}
BENCHMARK(BM_CollectHitsEveryLabel)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nomenta

int main(int argc, char** argv) {
    return nomenta::RunWindowBenchmarks(argc, argv, true);
}
