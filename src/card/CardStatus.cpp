/*
 * Judges a removable drive as the touchscreen's card and gives each verdict its interface texts.
 * JudgeCard and JudgeCardForFamily first decide from the mount table whether the drive is a FAT
 * volume, while JudgeCardAgain keeps the FatVolume flag already on the drive. All three then run
 * JudgeCardOnVolume, which reads the card's info.ini and settles Status. The text table is indexed
 * by the status value, so its rows follow the enum's order.
 */
#include "card/CardStatus.h"

#include "card/CardJournal.h"
#include "card/CardLayout.h"
#include "card/RemovableDrives.h"
#include "document/MTDataFile.h"
#include "localisation/Localisation.h"

#include <array>

namespace nomenta {

namespace {

constexpr std::u16string_view kWrongCardHint =
    u"You must use the micro SD card from your unit as it contains the required files";

// Row n belongs to status n: a text id and its English default, then a hint id (-1 for none) and
// its English hint. The ids are looked up through TLocalisation, with the English as fallback.
constexpr std::array<TCardStatusTexts, kCardStatusCount> kStatusTexts{{
    {400, u"Ok", -1, u""},
    {208, u"Micro SD card missing", 100, kWrongCardHint},
    {94, u"Missing program files", 100, kWrongCardHint},
    {95, u"Language mismatch", 101,
     u"The language selected in the Nomenta application does not match your unit's language"},
    {96, u"Product type mismatch", 102,
     u"The product type selected in the Nomenta application does not match your unit"},
    {270, u"Unfinished: transfer again", 271,
     u"An earlier transfer did not finish: the card holds part of its labels. Transfer the labels to the card again."},
}};

} // namespace

bool CardTakesTransfer(TCardStatus status) {
    return status == csOk || status == csUnfinishedTransfer;
}

// Status 9 lies past the six rows, so it reads as csNoCard's "Micro SD card missing".
const TCardStatusTexts& CardStatusTexts(TCardStatus status) {
    // A byte read from elsewhere may hold any value; it is no usable card.
    return status < kStatusTexts.size() ? kStatusTexts[status] : kStatusTexts[csNoCard];
}

std::string CardStatusText(TCardStatus status, const TLocalisation& localisation) {
    const TCardStatusTexts& texts = CardStatusTexts(status);
    return localisation.GetLangText(texts.TextId, texts.Text);
}

std::string CardStatusHint(TCardStatus status, const TLocalisation& localisation) {
    const TCardStatusTexts& texts = CardStatusTexts(status);
    return texts.HintId < 0 ? std::string() : localisation.GetLangText(texts.HintId, texts.Hint);
}

namespace {

// Each step sets Status before the next can fail. csMissingFiles is in place before info.ini is
// read, so a card without that file returns with that verdict and with Language, Family and
// Product untouched. The tests run in a fixed order, so a card wrong in both language and family
// reports the language. The journal is finished only on a card that passed every other test.
void JudgeCardOnVolume(TRemovableDrive& drive, std::optional<TPanelFamily> family) {
    if (!drive.FatVolume) {
        drive.Status = csNoCard;
        return;
    }
    const std::string modelFolder = CardModelFolder(drive.RootPath);
    drive.Status = csMissingFiles;
    TCardInfo info;
    if (!ReadCardInfo(CardEntryPath(modelFolder, kCardInfoFileName), info))
        return;
    drive.Language = info.Language;
    drive.Family = info.Family;
    drive.Product = info.Product;
    // Only the low byte names the language; the touchscreen keeps other flags above it.
    if ((info.Language & 0xFF) != LanguageChinese)
        drive.Status = csLanguageMismatch;
    else if (info.Family != pfKAV && info.Family != pfDLNX)
        drive.Status = csProductMismatch;
    else if (family && *family != info.Family)
        drive.Status = csProductMismatch;
    else if (FinishCardJournal(modelFolder) == TCardJournalState::Unfinished)
        drive.Status = csUnfinishedTransfer;
    else
        drive.Status = csOk;
}

// Without a document the family is nullopt, which lets any known product pass.
std::optional<TPanelFamily> FamilyOf(const TMTDataFile* document) {
    return document ? std::optional<TPanelFamily>(document->PanelFamily()) : std::nullopt;
}

} // namespace

void JudgeCardForFamily(TRemovableDrive& drive, std::optional<TPanelFamily> family,
                        const platform::TDriveSources& sources) {
    // An empty root is a reader without a mounted medium.
    drive.FatVolume = !drive.RootPath.empty() && platform::IsFatVolume(drive.RootPath, sources);
    JudgeCardOnVolume(drive, family);
}

void JudgeCard(TRemovableDrive& drive, const TMTDataFile* document, const platform::TDriveSources& sources) {
    JudgeCardForFamily(drive, FamilyOf(document), sources);
}

void JudgeCardAgain(TRemovableDrive& drive, const TMTDataFile* document) {
    JudgeCardOnVolume(drive, FamilyOf(document));
}

} // namespace nomenta
