// Language files are edited by translators and copied between installations: any
// bytes must load (or be refused) without a crash, a hang or a large allocation,
// whether the file is the master, a translation, or both at once.
#include "localisation/LanguageFile.h"
#include "localisation/LanguageManager.h"
#include "localisation/MemIniStream.h"
#include "support/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nomenta;
    // The readers on their own, over the bytes in memory.
    TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    const TMemIniStream store(&stream);
    TLInformation information;
    if (ReadInformation(store, information, nullptr)) {
        TLWideStringList texts;
        TLWideStringList descriptions;
        TIntegerList status;
        TIntegerList defaultStatus;
        std::vector<std::string> versions;
        ReadTexts(store, texts, information);
        ReadStatus(store, status);
        ReadDefaultStatus(store, defaultStatus);
        ReadDefaultVersions(store, versions);
        ReadDescriptions(store, descriptions);
    }

    // The manager's load, as the program and the translator's window do it.
    const std::string path = fuzz::WriteFuzzFile("Languages/Fuzz.lan", data, size);
    TLManager manager;
    manager.SetLanguagesFolder((fuzz::FuzzFolder() / "Languages").string());
    if (manager.LoadDefaultFile(path)) {
        manager.LoadTranslatedFile(path);
        manager.BuildEntries();
    }
    for (int number : {0, 1, 2, 100, manager.DefaultTextCount() - 1, manager.DefaultTextCount()}) {
        manager.GetText(number, u"default");
        manager.GetTextW(number, u"default");
    }
    manager.GetTextByKey("Key1", u"");
    return 0;
}
