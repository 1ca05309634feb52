// The label check over a document of 100,000 labels, and the comparison of a document
// with a full KAV card, its label files and "label.ini" read each time.
#include "card/CardComparison.h"
#include "card/CardFiles.h"
#include "card/CardLayout.h"
#include "card/CardTransfer.h"
#include "card/LabelChecks.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace nomenta {
namespace {

namespace fs = std::filesystem;
using C = TLabelCategory;

// A name of Chinese words and a number, different for every label, as an installer
// names a large site: "前门 17", "仓库 2305".
std::u16string SiteName(std::size_t i) {
    static const std::u16string words[] = {u"\u524D\u95E8", u"\u540E\u95E8", u"\u4ED3\u5E93", u"\u529E\u516C\u5BA4",
                                           u"\u8F66\u5E93", u"\u5927\u5385", u"Lobby",        u"Gate"};
    std::u16string name = words[i % 8] + u" ";
    for (const char c : std::to_string(i / 8))
        name += static_cast<char16_t>(c);
    return name;
}

// A KAV document of 100,000 labels (users make up what the other categories leave),
// named as above, with a few of every finding among them.
struct TLargeDocument {
    TLargeDocument() {
        localisation.LabelCodePage = 936;
        document.FillDefaults();
        std::size_t others = 0;
        for (const C category : CategoriesOfFamily(pfKAV))
            if (category != C::KAVUser)
                others += document.List(category).Count();
        document.FillCategory(C::KAVUser, static_cast<int>(100000 - others));
        std::size_t i = 0;
        for (const C category : CategoriesOfFamily(pfKAV)) {
            TQZLabelList& list = document.List(category);
            for (std::size_t n = 0; n < list.Count(); ++n, ++i)
                list.Items(n).SetLabelName(SiteName(i));
        }
        TQZLabelList& users = document.List(C::KAVUser);
        for (std::size_t n = 0; n < users.Count(); n += 1000) {
            users.Items(n).SetLabelName(u"Gate 1");                 // the same as others
            users.Items(n + 1).SetLabelName(u"\u524D\u95E8\u00B7"); // a character without a card code
            users.Items(n + 2).SetLabelName(u"Back door ");         // a blank at the end
        }
    }
    TLocalisation localisation;
    TMTDataFile document{localisation};
};

void BM_CheckLabels100000(benchmark::State& state) {
    TLargeDocument large;
    std::size_t findings = 0;
    for (auto _ : state) {
        const std::vector<TLabelFinding> found = CheckLabels(large.document);
        findings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["labels"] = static_cast<double>(large.document.KAVLabelCount());
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_CheckLabels100000)->Unit(benchmark::kMillisecond);

// A card of its own below the system's temporary folder.
class TBenchCard {
public:
    TBenchCard() : root_(fs::temp_directory_path() / ("nomenta-diff-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "card" / "QZ80");
        fs::create_directories(root_ / "documents");
        std::ofstream(root_ / "card" / "QZ80" / "info.ini") << "[INFO]\r\nLANGUAGE=19\r\nPRODUCT=3\r\n";
    }
    ~TBenchCard() { fs::remove_all(root_); }
    std::string Root() const { return (root_ / "card").string(); }
    std::string DataFolder() const { return (root_ / "documents").string() + "/"; }

private:
    fs::path root_;
};

class TBenchHost : public ITransferHost {
public:
    void DocumentSavedTo(const std::string&) override {}
    void StoreProductCode(int) override {}
    std::string CurrentFileName() const override { return "Site.mtl"; }
};

// Every KAV label named with sixteen Chinese characters (the longest a record holds) and
// transferred to the card; then a tenth of the names changed in the document.
void BM_CompareWithAFullKAVCard(benchmark::State& state) {
    TBenchCard card;
    TLocalisation localisation;
    localisation.LabelCodePage = 936;
    localisation.DataFolder = card.DataFolder();
    TMTDataFile document(localisation);
    document.FillWithEnglishNames();
    for (const C category : CategoriesOfFamily(pfKAV)) {
        TQZLabelList& list = document.List(category);
        for (std::size_t i = 0; i < list.Count(); ++i)
            list.Items(i).SetLabelName(std::u16string(15, u'\u524D') + static_cast<char16_t>(u'\u4E00' + i % 100));
    }
    TBenchHost host;
    if (RunCardTransfer(document, host, card.Root(), {}) != TCardTransferOutcome::Succeeded) {
        state.SkipWithError("the card could not be written");
        return;
    }
    for (const C category : CategoriesOfFamily(pfKAV)) {
        TQZLabelList& list = document.List(category);
        for (std::size_t i = 0; i < list.Count(); i += 10)
            list.Items(i).SetLabelName(u"\u540E\u95E8");
    }
    std::size_t differences = 0;
    for (auto _ : state) {
        const TCardComparison comparison = CompareWithCard(document, card.Root());
        differences = comparison.Differences.size();
        if (!comparison.HoldsLabelFiles || comparison.LabelSet != TCardLabelSet::ThisDocument)
            state.SkipWithError("the card is not the one written");
    }
    state.counters["labels"] = static_cast<double>(document.KAVLabelCount());
    state.counters["differences"] = static_cast<double>(differences);
}
BENCHMARK(BM_CompareWithAFullKAVCard)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace nomenta
