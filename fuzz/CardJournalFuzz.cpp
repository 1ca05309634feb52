// A card's journal comes from the card: any bytes must parse without a crash, every
// name of a journal that parses must stay inside the model folder, and the journal must
// write back to bytes that parse to the same journal.
#include "card/CardJournal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nomenta;
    const std::optional<TCardJournal> journal = ParseCardJournal({data, size});
    if (!journal)
        return 0;
    for (const TCardJournalFile& file : journal->Files)
        if (!IsCardJournalName(file.Name))
            std::abort();
    const std::vector<std::uint8_t> written = CardJournalBytes(*journal);
    if (written.empty() || ParseCardJournal(written) != journal)
        std::abort();
    return 0;
}
