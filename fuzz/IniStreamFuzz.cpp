// The ini store reads the touchscreen's "info.ini" and "label.ini" from cards of any
// history, and every language file: any bytes must parse without a crash, and the
// text the store writes must parse back to a store that writes the same text.
#include "card/CardLayout.h"
#include "card/IniFileEx.h"
#include "localisation/MemIniStream.h"
#include "support/FuzzFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Flushed(nomenta::TMemIniStream& store) {
    store.Flush();
    return store.Stream()->Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nomenta;
    TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    TMemIniStream store(&stream);

    std::vector<std::string> sections;
    store.GetSectionNames(sections);
    std::vector<std::string> keys;
    for (const std::string& section : sections) {
        const int index = store.GetKeyNames(section, keys);
        if (index < 0)
            std::abort();
        for (const std::string& key : keys) {
            // The last line of a key is the one a lookup finds, whichever way it asks.
            if (store.GetString(section, key, "?") != store.GetString(index, key, "?"))
                std::abort();
            store.GetInteger(section, key);
            store.GetFloat(section, key);
            store.GetDateTime(section, key);
            TMemoryStream binary;
            store.GetBinary(section, key, binary);
        }
    }

    // Written text parses back to the same store.
    const std::vector<std::uint8_t> once = Flushed(store);
    TMemoryStream again(once);
    TMemIniStream reread(&again);
    if (Flushed(reread) != once)
        std::abort();

    // Edits on what was read: they must keep the store whole.
    if (!sections.empty()) {
        store.SetString(sections.front(), "Key", "Value");
        if (store.GetString(sections.front(), "Key") != "Value")
            std::abort();
        store.RenameKey(sections.front(), "Key", "Other");
        store.DeleteKey(sections.front(), "Other");
        store.EraseSection(sections.back());
        Flushed(store);
    }

    // The card's ini files, as the card code reads them from a file.
    const std::string path = fuzz::WriteFuzzFile("info.ini", data, size);
    TCardInfo info;
    ReadCardInfo(path, info);
    const TMemIniFileEx label(path);
    label.ReadString("LABEL", "GUID", "");
    label.ReadInteger("LABEL", "PRODUCT", 0);
    label.ReadSections(sections);
    for (const std::string& section : sections)
        label.ValueExists(section, "GUID");
    return 0;
}
