#pragma once

#include "document/LabelCategories.h"
#include "platform/Drives.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nomenta {

class TLocalisation;
class TMTDataFile;
struct TRemovableDrive;

// The verdict on a drive as the touchscreen's card. Stored in one byte.
enum TCardStatus : std::uint8_t {
    csOk = 0,
    csNoCard = 1,           // not a FAT volume, or no medium
    csMissingFiles = 2,     // FAT, but without the touchscreen's "info.ini"
    csLanguageMismatch = 3, // the touchscreen is not set to Chinese
    csProductMismatch = 4,  // no known product, or not the document's panel family
    // An earlier transfer was cut off half-way and could not be finished: the card may
    // hold labels of two sets. Only a new transfer mends it.
    csUnfinishedTransfer = 5,
};
inline constexpr std::size_t kCardStatusCount = 6;

// Whether a card of this verdict can take a transfer: an Ok card, and one that an
// interrupted transfer left unfinished (which a transfer mends). Only an Ok card is
// imported from.
bool CardTakesTransfer(TCardStatus status);

// The interface texts of a status: the text of the compatibility column and the hint
// shown as its tooltip. A status without a hint has HintId -1 and an empty default.
struct TCardStatusTexts {
    int TextId;
    std::u16string_view Text;
    int HintId;
    std::u16string_view Hint;
};
const TCardStatusTexts& CardStatusTexts(TCardStatus status);
// The texts looked up in the interface language (8-bit); a hint-less status gives "".
std::string CardStatusText(TCardStatus status, const TLocalisation& localisation);
std::string CardStatusHint(TCardStatus status, const TLocalisation& localisation);

// Judges the drive as a card: sets Status and, once the card's "info.ini" was read,
// Language, Family and Product. With a document, a card of another panel family is a
// product mismatch; without one (the import) any known product passes. The language
// test is always against Chinese, whatever the document's language. The file system is
// judged by the mount table that sources name. A card that passes first has an
// interrupted transfer finished (FinishCardJournal); when that cannot be done it is
// csUnfinishedTransfer instead of Ok.
void JudgeCard(TRemovableDrive& drive, const TMTDataFile* document, const platform::TDriveSources& sources);
// The same with the panel family to match given directly; nullopt matches any known product.
void JudgeCardForFamily(TRemovableDrive& drive, std::optional<TPanelFamily> family,
                        const platform::TDriveSources& sources);
// Judges the drive again as JudgeCard did, but for its file system, which is taken as
// JudgeCard found it (drive.FatVolume): only the card's "info.ini" is read again. For a
// drive list that judges its drives every second and is told of every mount and unmount
// (which list and judge the drives anew), so that the mount table is not read each time.
void JudgeCardAgain(TRemovableDrive& drive, const TMTDataFile* document);

} // namespace nomenta
