// The label file (".mtl"): an 8-byte payload length, then the payload. Other
// installations and the copy kept on the touchscreen's card are read back with
// this layout, so every field keeps its place and width.
#include "document/FileError.h"
#include "document/MTDataFile.h"

#include "document/StreamPrimitives.h"
#include "platform/Files.h"

#include <algorithm>
#include <new>
#include <vector>

namespace nomenta {

namespace {

constexpr std::int32_t kWrittenMajor = 1;
constexpr std::int32_t kWrittenMinor = 5;

bool IsVersionAtLeast(std::int32_t major, std::int32_t minor, std::int32_t wantedMinor) {
    return major > 1 || (major == 1 && minor >= wantedMinor);
}

// The payload of a file stream: the bytes its 8-byte length announces, as far as they
// are there. Empty when the length is missing, zero or negative.
struct TFilePayload {
    std::vector<std::uint8_t> Bytes;
    std::uint64_t DeclaredLength = 0;
    std::uint64_t BytesAfter = 0; // what the file holds beyond the declared payload
};

TFilePayload PayloadOf(TMemoryStream& fileStream) {
    TFilePayload payload;
    fileStream.SetPosition(0);
    std::int64_t length = 0;
    if (!ReadInt64(fileStream, length) || length <= 0)
        return payload;
    payload.DeclaredLength = static_cast<std::uint64_t>(length);
    const std::uint64_t remaining = fileStream.Remaining();
    const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(payload.DeclaredLength, remaining));
    payload.BytesAfter = remaining - size;
    payload.Bytes.resize(size);
    fileStream.Read(payload.Bytes.data(), size);
    return payload;
}

} // namespace

bool TMTDataFile::WriteToStream(TMemoryStream& stream) {
    KindGUID = kDocumentKind;
    VersionMajor = kWrittenMajor;
    VersionMinor = kWrittenMinor;
    if (!WriteGUID(stream, KindGUID) || !WriteInt32(stream, VersionMajor) || !WriteInt32(stream, VersionMinor) ||
        !WriteInt32(stream, MaxLabelLength) || !WriteInt64(stream, Reserved) || !WriteInt32(stream, panelFamily_) ||
        !WriteInt32(stream, language_))
        return false;
    for (auto category : CategoriesInFileOrder())
        if (!List(category).WriteToStream(stream))
            return false;
    return WriteGUID(stream, LabelSetID);
}

bool TMTDataFile::ReadFromStream(TMemoryStream& stream, std::string* damage) {
    VersionMajor = 1;
    VersionMinor = 0;
    TGUID kind;
    if (!ReadGUID(stream, kind))
        return false;
    if (kind == kDocumentKind)
        KindGUID = kDocumentKind;
    if (kind != KindGUID) {
        if (OnUnknownFileKind)
            OnUnknownFileKind(*this, kind);
        return false;
    }
    if (KindGUID != kDocumentKind)
        return false;
    // From here on the payload is a label document, and it must be whole: a document
    // cut short would pass for one with fewer labels, and a transfer would then write
    // half of it to the card as a new label set.
    const auto damaged = [damage](std::string why) {
        if (damage)
            *damage = std::move(why);
        return false;
    };
    constexpr std::string_view kHeaderCut = "the payload ends inside its header";
    if (!ReadInt32(stream, VersionMajor) || !ReadInt32(stream, VersionMinor) || !ReadInt32(stream, MaxLabelLength))
        return damaged(std::string(kHeaderCut));
    if (IsVersionAtLeast(VersionMajor, VersionMinor, 2) && !ReadInt64(stream, Reserved))
        return damaged(std::string(kHeaderCut));
    if (IsVersionAtLeast(VersionMajor, VersionMinor, 3)) {
        // Both values are stored as 32 bits but held in a byte: only the low byte counts.
        std::int32_t value = 0;
        if (!ReadInt32(stream, value))
            return damaged(std::string(kHeaderCut));
        panelFamily_ = static_cast<TPanelFamily>(value & 0xFF);
        if (OnPanelFamilyRead)
            OnPanelFamilyRead(*this, panelFamily_);
        if (OnPanelFamilyChange)
            OnPanelFamilyChange(*this, panelFamily_);
        if (!ReadInt32(stream, value))
            return damaged(std::string(kHeaderCut));
        language_ = static_cast<std::uint8_t>(value & 0xFF);
        if (OnLanguageRead)
            OnLanguageRead(*this, language_);
        if (OnLanguageChange)
            OnLanguageChange(*this, language_);
    }

    // Every list the version declares must be there with all of its labels.
    const auto readList = [&](TLabelCategory category) {
        if (List(category).ReadFromStream(stream))
            return true;
        const std::string name(CategoryInfo(category).Name);
        return damaged(stream.Remaining() == 0 ? "the payload ends inside the list " + name
                                               : "the list " + name + " is damaged");
    };
    const auto fileOrder = CategoriesInFileOrder();
    if (VersionMajor >= 1)
        for (auto category : fileOrder.first(8))
            if (!readList(category))
                return false;
    if (IsVersionAtLeast(VersionMajor, VersionMinor, 1)) {
        if (!readList(TLabelCategory::KAVFloorPlan))
            return false;
    } else {
        FillCategory(TLabelCategory::KAVFloorPlan, CategoryInfo(TLabelCategory::KAVFloorPlan).Count);
    }
    for (auto category : fileOrder.subspan(9)) {
        if (!IsVersionAtLeast(VersionMajor, VersionMinor, 4))
            FillCategory(category, CategoryInfo(category).Count);
        else if (!readList(category))
            return false;
    }
    if (IsVersionAtLeast(VersionMajor, VersionMinor, 5) && !ReadGUID(stream, LabelSetID))
        return damaged("the payload ends before its label set identity");
    // A version after the one written here may keep more behind what this reader
    // knows; in a known version the payload ends with its last field.
    const bool laterVersion = IsVersionAtLeast(VersionMajor, VersionMinor, kWrittenMinor + 1);
    if (stream.Remaining() > 0 && !laterVersion)
        return damaged("the payload goes on for " + std::to_string(stream.Remaining()) + " bytes after its last field");
    return true;
}

void TMTDataFile::SaveToStream(TMemoryStream& fileStream) {
    TMemoryStream payload;
    WriteToStream(payload);
    WriteInt64(fileStream, static_cast<std::int64_t>(payload.Size()));
    fileStream.Write(payload.Bytes().data(), payload.Size());
}

bool TMTDataFile::LoadFromStream(TMemoryStream& fileStream, std::string* damage) {
    Clear();
    const TFilePayload file = PayloadOf(fileStream);
    TMemoryStream payload(file.Bytes);
    std::string found;
    bool whole = payload.Size() > 0 && ReadFromStream(payload, &found);
    // A payload of the document kind in a file of another length than it declares is
    // damaged, however far its fields could be read: cut short by a copy that ended
    // early, or with something written behind it.
    if (whole || !found.empty()) {
        if (file.Bytes.size() < file.DeclaredLength)
            found = "the file is cut short: its length gives " + std::to_string(file.DeclaredLength) +
                    " bytes of payload, " + std::to_string(file.Bytes.size()) + " are there";
        else if (file.BytesAfter > 0)
            found = "the file goes on for " + std::to_string(file.BytesAfter) + " bytes after its payload";
        whole = whole && found.empty();
    }
    if (!found.empty()) {
        // Nothing of a damaged file is kept, so nothing of it can pass for the document.
        Clear();
        if (damage)
            *damage = std::move(found);
    }
    return whole;
}

void TMTDataFile::SaveToFile(const std::string& path) {
    std::string error;
    try {
        TMemoryStream file;
        SaveToStream(file);
        if (platform::WriteFileAtomically(path, file.Span(), &error))
            return;
    } catch (const std::bad_alloc&) {
        error = kNotEnoughMemory;
    }
    throw TFileError(path, "Cannot save \"" + path + "\": " + error);
}

void TMTDataFile::SaveLabelSet(const std::string& path) {
    RenewLabelSetIDForSave();
    SaveToFile(path);
    SetModified(false);
}

bool TMTDataFile::LoadFromFile(const std::string& path, std::string* damage) {
    std::string error;
    try {
        std::vector<std::uint8_t> bytes;
        if (platform::ReadWholeFile(path, bytes, &error, kMaxLabelFileBytes)) {
            TMemoryStream file(std::move(bytes));
            return LoadFromStream(file, damage);
        }
    } catch (const std::bad_alloc&) {
        error = "Cannot read " + path + ": " + std::string(kNotEnoughMemory);
    }
    throw TFileError(path, error); // the message names the file
}

TFileHeader ReadFileHeader(TMemoryStream& fileStream) {
    TFileHeader header;
    TMemoryStream payload(PayloadOf(fileStream).Bytes);
    TGUID kind;
    std::int32_t major = 0, minor = 0, maxLabelLength = 0, family = 0, language = 0;
    std::int64_t reserved = 0;
    // The kind is not compared: the header is read the same way whatever the file claims to be.
    if (!ReadGUID(payload, kind) || !ReadInt32(payload, major) || !ReadInt32(payload, minor) ||
        !ReadInt32(payload, maxLabelLength))
        return header;
    if (IsVersionAtLeast(major, minor, 2) && !ReadInt64(payload, reserved))
        return header;
    if (!IsVersionAtLeast(major, minor, 3) || !ReadInt32(payload, family))
        return header;
    header.PanelFamily = static_cast<TPanelFamily>(family & 0xFF);
    if (ReadInt32(payload, language))
        header.Language = static_cast<std::uint8_t>(language & 0xFF);
    return header;
}

TFileHeader ReadFileHeader(const std::string& path) {
    // Only the length and the header fields are read: the Getting Started window
    // looks at many files and needs no labels.
    constexpr std::size_t kHeaderBytes = 8 + 16 + 4 * 3 + 8 + 4 * 2;
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!platform::ReadFileStart(path, kHeaderBytes, bytes, &error))
        throw TFileError(path, error); // the message names the file
    TMemoryStream file(std::move(bytes));
    return ReadFileHeader(file);
}

std::optional<TGUID> ReadFileLabelSetID(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!platform::ReadWholeFile(path, bytes, nullptr, kMaxLabelFileBytes))
        return std::nullopt;
    TMemoryStream file(std::move(bytes));
    std::int64_t length = 0;
    if (!ReadInt64(file, length) || length <= 0 || static_cast<std::uint64_t>(length) != file.Remaining())
        return std::nullopt;
    TGUID kind, labelSetID;
    std::int32_t major = 0, minor = 0;
    if (!ReadGUID(file, kind) || kind != kDocumentKind || !ReadInt32(file, major) || !ReadInt32(file, minor) ||
        !IsVersionAtLeast(major, minor, 5) || file.Remaining() < 16)
        return std::nullopt;
    file.SetPosition(file.Size() - 16);
    if (!ReadGUID(file, labelSetID))
        return std::nullopt;
    return labelSetID;
}

} // namespace nomenta
