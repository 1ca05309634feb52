/*
 * Builds, fills and keeps the label document, which holds one label list per category; any change
 * a list reports marks the document modified. New documents are filled in a fixed category order
 * so the DL/NX site name can be numbered after the areas. Five category pairs let names be copied
 * between the panel families position by position. A load is taken over from a separate document,
 * and each save renews the LabelSetID while keeping the old ones for recognising earlier cards.
 */
#include "document/MTDataFile.h"

#include "localisation/CodePages.h"
#include "localisation/Localisation.h"

#include <algorithm>
#include <utility>

namespace nomenta {

namespace {

using C = TLabelCategory;

// The order in which a new document's lists are filled. The site name must come
// after the DL/NX areas, whose count gives its number.
constexpr std::array kFillOrder{C::KAVArea,      C::KAVDoor,       C::KAVModule, C::KAVPhone,      C::KAVSchedule,
                                C::KAVUser,      C::KAVUtilityKey, C::KAVZone,   C::KAVFloorPlan,  C::DLNXArea,
                                C::DLNXSiteName, C::DLNXUser,      C::DLNXZone,  C::DLNXFloorPlan, C::DLNXOutput,
                                C::DLNXModule,   C::DLNXKeypad,    C::DLNXSiren, C::DLNXRepeater};
// Keeps the fill order as long as the category list, so a new category does not compile until it
// has a place here.
static_assert(kFillOrder.size() == kLabelCategoryCount);

// The categories whose names carry over when the family changes: KAV first, DL/NX second.
constexpr std::array<std::pair<C, C>, 5> kSharedCategories{{{C::KAVArea, C::DLNXArea},
                                                            {C::KAVModule, C::DLNXModule},
                                                            {C::KAVUser, C::DLNXUser},
                                                            {C::KAVZone, C::DLNXZone},
                                                            {C::KAVFloorPlan, C::DLNXFloorPlan}}};

} // namespace

TMTDataFile::TMTDataFile(const TLocalisation& localisation) : localisation_(localisation) {
    KindGUID = kDocumentKind;
    for (auto& list : lists_) {
        list = std::make_unique<TQZLabelList>(this, MaxLabelLength);
        // Any change a list reports marks the whole document modified.
        list->OnDocumentChange = [this](TQZLabelList&) { MarkModified(); };
    }
}

TMTDataFile::~TMTDataFile() = default;

void TMTDataFile::Clear() {
    for (auto& list : lists_)
        list->Clear();
}

void TMTDataFile::SetPanelFamily(TPanelFamily family) {
    if (family == panelFamily_)
        return;
    // The value is stored before the event, so a handler reading PanelFamily() already sees the
    // new family.
    panelFamily_ = family;
    if (OnPanelFamilyChange)
        OnPanelFamilyChange(*this, family);
}

void TMTDataFile::SetLanguage(std::uint8_t language) {
    if (language == language_)
        return;
    language_ = language;
    if (OnLanguageChange)
        OnLanguageChange(*this, language);
}

void TMTDataFile::FillCategory(TLabelCategory category, int count) {
    TQZLabelList& list = List(category);
    list.Clear();
    // The site name is numbered after the DL/NX areas.
    const int firstNumber = category == C::DLNXSiteName ? static_cast<int>(List(C::DLNXArea).Count()) + 1 : 1;
    const std::string word = DefaultLabelWord(localisation_, category);
    for (int n = 0; n < count; ++n) {
        auto label = list.NewLabel();
        label->Number = firstNumber + n;
        label->DefaultName = DefaultLabelText(word, category, firstNumber + n);
        TQZLabel& added = list.Add(std::move(label));
        // Raised after Add, so a view handling it finds the label already in the list.
        list.RaiseLabelAdded(this, added);
    }
}

void TMTDataFile::FillDefaults() {
    for (auto category : kFillOrder)
        FillCategory(category, CategoryInfo(category).Count);
    // Cleared last, so a freshly filled document counts as unchanged whatever the lists reported
    // while being filled.
    SetModified(false);
}

void TMTDataFile::FillWithDefaultNames() {
    FillDefaults();
    // Names are set after FillDefaults cleared Modified, so the document ends modified; the 8-bit
    // default text is widened from the label code page.
    for (auto& list : lists_)
        for (std::size_t i = 0; i < list->Count(); ++i) {
            TQZLabel& label = list->Items(i);
            label.SetLabelName(CodePageToWide(label.DefaultName, localisation_.LabelCodePage));
        }
}

void TMTDataFile::FillWithEnglishNames() {
    FillDefaults();
    for (const auto& info : LabelCategories()) {
        TQZLabelList& list = List(info.Category);
        for (std::size_t i = 0; i < list.Count(); ++i)
            list.Items(i).SetLabelName(EnglishLabelText(info.Category, static_cast<int>(i) + 1));
    }
}

void TMTDataFile::RelocaliseDefaults() {
    for (const auto& info : LabelCategories()) {
        TQZLabelList& list = List(info.Category);
        const std::string word = DefaultLabelWord(localisation_, info.Category);
        for (std::size_t i = 0; i < list.Count(); ++i)
            list.Items(i).DefaultName = DefaultLabelText(word, info.Category, static_cast<int>(i) + 1);
    }
}

void TMTDataFile::CopyNames(bool kavToDLNX) {
    for (const auto& [kav, dlnx] : kSharedCategories) {
        const TQZLabelList& source = List(kavToDLNX ? kav : dlnx);
        TQZLabelList& target = List(kavToDLNX ? dlnx : kav);
        // Only positions both lists have are copied: a 16-label source fills all of an 8-label
        // target, and target labels past a shorter source's end keep their names.
        const std::size_t count = std::min(source.Count(), target.Count());
        for (std::size_t i = 0; i < count; ++i)
            target.Items(i).SetLabelName(source.Items(i).LabelName());
    }
}

void TMTDataFile::CopyKAVToDLNX() {
    CopyNames(true);
}

void TMTDataFile::CopyDLNXToKAV() {
    CopyNames(false);
}

void TMTDataFile::Announce(TPanelFamily family) {
    for (auto category : CategoriesOfFamily(family)) {
        TQZLabelList& list = List(category);
        // Lists no view listens to are skipped rather than raising to no one.
        if (!list.OnLabelAdded)
            continue;
        for (std::size_t i = 0; i < list.Count(); ++i)
            list.RaiseLabelAdded(this, list.Items(i));
    }
}

void TMTDataFile::AnnounceKAVLabels() {
    Announce(pfKAV);
}

void TMTDataFile::AnnounceDLNXLabels() {
    Announce(pfDLNX);
}

std::size_t TMTDataFile::LabelCount(TPanelFamily family) const {
    std::size_t count = 0;
    for (auto category : CategoriesOfFamily(family))
        count += List(category).Count();
    return count;
}

std::size_t TMTDataFile::DoneCount(TPanelFamily family) const {
    std::size_t count = 0;
    for (auto category : CategoriesOfFamily(family))
        count += List(category).DoneCount();
    return count;
}

std::size_t TMTDataFile::KAVLabelCount() const {
    return LabelCount(pfKAV);
}

std::size_t TMTDataFile::KAVDoneCount() const {
    return DoneCount(pfKAV);
}

std::size_t TMTDataFile::DLNXLabelCount() const {
    return LabelCount(pfDLNX);
}

std::size_t TMTDataFile::DLNXDoneCount() const {
    return DoneCount(pfDLNX);
}

void TMTDataFile::AssignFrom(const TBaseObject& source, bool copyKind) {
    TBaseObject::AssignFrom(source, copyKind);
    // A source of another type gives only the base fields. Family and language are written
    // directly, so no change event is raised.
    if (const auto* document = dynamic_cast<const TMTDataFile*>(&source)) {
        MaxLabelLength = document->MaxLabelLength;
        Reserved = document->Reserved;
        LabelSetID = document->LabelSetID;
        VersionMajor = document->VersionMajor;
        VersionMinor = document->VersionMinor;
        panelFamily_ = document->panelFamily_;
        language_ = document->language_;
    }
}

void TMTDataFile::TakeLoadedFrom(TMTDataFile& loaded) {
    // Taking from itself would clear its own earlier identities and hand its lists their own
    // labels.
    if (&loaded == this)
        return;
    AssignFrom(loaded, true);
    EarlierLabelSetIDs = std::move(loaded.EarlierLabelSetIDs);
    // A moved-from vector is only valid, not necessarily empty, so it is cleared explicitly.
    loaded.EarlierLabelSetIDs.clear();
    for (std::size_t i = 0; i < lists_.size(); ++i)
        lists_[i]->TakeLabelsOf(*loaded.lists_[i]);
}

void TMTDataFile::RenewLabelSetIDForSave() {
    // An unchanged document keeps its identity; the first save of a new document gets one without
    // adding the null GUID to the history.
    if (!Modified() && !LabelSetID.IsNull())
        return;
    if (!LabelSetID.IsNull())
        EarlierLabelSetIDs.push_back(LabelSetID);
    LabelSetID = TGUID::Create();
}

bool TMTDataFile::HadLabelSetID(const TGUID& id) const {
    // The null GUID is excluded first, so a document never saved and a file without identity never
    // match.
    return !id.IsNull() && (id == LabelSetID || std::find(EarlierLabelSetIDs.begin(), EarlierLabelSetIDs.end(), id) !=
                                                    EarlierLabelSetIDs.end());
}

void TMTDataFile::StartNewLabelSet() {
    LabelSetID = TGUID();
    EarlierLabelSetIDs.clear();
}

} // namespace nomenta
