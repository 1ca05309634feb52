// Big documents in the main window: opening a label file of 1,000,008 labels (every
// grid emptied, refilled and sorted on the number column), and a click on a column
// header that sorts a grid of 100,000 rows.
// Run offscreen: QT_QPA_PLATFORM=offscreen is set when nothing else is.
#include "document/MTDataFile.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "support/BenchEnvironment.h"
#include "ui/main/FormMain.h"
#include "ui/main/LabelGrid.h"
#include "ui/main/LabelGridModel.h"
#include "ui/widgets/CommandLine.h"
#include "ui/widgets/LocaliseForm.h"

#include <QApplication>
#include <QHeaderView>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

namespace nomenta {
namespace {

// A name of the kind installers give ("前门 K 4711"), in no particular order, so
// that sorting on the label column has real work to do.
std::u16string ShuffledName(std::size_t i) {
    const std::size_t scrambled = (i * 7919) % 100003;
    return u"\u524D\u95E8 " + std::u16string(1, static_cast<char16_t>(u'A' + scrambled % 26)) + u" " +
           QString::number(scrambled).toStdU16String();
}

// A KAV label file whose lists hold labelsPerList labels each (category: only that
// list), all named and every other one done. Made apart from any window: every name
// given in a window would recount the whole document's progress.
QString WriteDocument(const QString& name, int labelsPerList, std::optional<TLabelCategory> only = std::nullopt) {
    const QString path = Environment().folder.filePath(name);
    TMTDataFile document(Environment().localisation);
    document.SetPanelFamily(pfKAV);
    document.SetLanguage(LanguageChinese);
    document.FillWithDefaultNames();
    for (TLabelCategory category : CategoriesOfFamily(pfKAV)) {
        if (only && category != *only)
            continue;
        document.FillCategory(category, labelsPerList);
        TQZLabelList& list = document.List(category);
        for (std::size_t i = 0; i < list.Count(); ++i) {
            list.Items(i).SetLabelName(ShuffledName(i));
            list.Items(i).SetStatus(static_cast<std::uint8_t>(i % 2));
        }
    }
    document.SaveToFile(path.toStdString());
    return path;
}

// The whole open as the user waits for it: the file read, the grids rebuilt and
// sorted, the window repainted.
void BM_OpenMillionLabels(benchmark::State& state) {
    static const QString path = WriteDocument(QStringLiteral("million.mtl"), 1'000'008 / 9);
    auto window = StartedWindow(QSize(1024, 700));
    for (auto _ : state) {
        window->OpenDocument(path);
        QCoreApplication::processEvents();
    }
    state.counters["labels"] = static_cast<double>(window->Document().KAVLabelCount());
}
BENCHMARK(BM_OpenMillionLabels)->Unit(benchmark::kMillisecond);

// One left click on a header of the Users tab, whose grid holds 100,000 labels: the
// sort column changes or the direction turns, and the rows are sorted again. The
// argument is the column; each click turns the direction.
void BM_HeaderClickSort100k(benchmark::State& state) {
    static const QString path = WriteDocument(QStringLiteral("users.mtl"), 100'000, TLabelCategory::KAVUser);
    auto window = StartedWindow(QSize(1024, 700));
    window->OpenDocument(path);
    const int tab = CategoryInfo(TLabelCategory::KAVUser).TabPosition;
    window->findChild<QTabWidget*>(QStringLiteral("pgCtrlMain"))->setCurrentIndex(tab - 1);
    TLabelGrid& grid = window->Grid(tab);
    grid.GoToRow(500);
    QCoreApplication::processEvents();
    const int column = static_cast<int>(state.range(0));
    QHeaderView* header = grid.header();
    for (auto _ : state) {
        emit header->sectionClicked(column);
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = grid.RowCount();
}
BENCHMARK(BM_HeaderClickSort100k)
    ->Arg(TLabelGridModel::ColumnNumber)
    ->Arg(TLabelGridModel::ColumnDefaultName)
    ->Arg(TLabelGridModel::ColumnLabelName)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nomenta

int main(int argc, char** argv) {
    return nomenta::RunWindowBenchmarks(argc, argv);
}
