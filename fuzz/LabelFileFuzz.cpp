// Label files come from other installations and from cards that have been in
// other hands: any bytes must load without a crash, a hang or a large allocation,
// and what was loaded must save and load back to the same bytes.
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nomenta;
    static const TLocalisation localisation;
    const std::vector<std::uint8_t> bytes(data, data + size);

    TMemoryStream file(bytes);
    ReadFileHeader(file);

    // The bytes both as a whole file and as a bare payload.
    TMTDataFile document(localisation);
    TMemoryStream payload(bytes);
    document.ReadFromStream(payload);
    document.LoadFromStream(file);

    TMemoryStream saved;
    document.SaveToStream(saved);
    TMTDataFile reloaded(localisation);
    reloaded.LoadFromStream(saved);
    TMemoryStream savedAgain;
    reloaded.SaveToStream(savedAgain);
    if (saved.Bytes() != savedAgain.Bytes())
        std::abort();
    return 0;
}
