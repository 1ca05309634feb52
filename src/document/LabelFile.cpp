// The label file (".mtl"): an 8-byte payload length, then the payload. Other
// installations and the copy kept on the touchscreen's card are read back with
// this layout, so every field keeps its place and width.
#include "document/FileError.h"
#include "document/MTDataFile.h"

#include "base/Utf8Path.h"
#include "document/StreamPrimitives.h"
#include "platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace nomenta {

namespace {

constexpr std::int32_t kWrittenMajor = 1;
constexpr std::int32_t kWrittenMinor = 5;

bool IsVersionAtLeast(std::int32_t major, std::int32_t minor, std::int32_t wantedMinor) {
    return major > 1 || (major == 1 && minor >= wantedMinor);
}

// The payload that the 8-byte length of a file stream announces, cut to the bytes
// actually there. Empty when the length is missing, zero or negative.
std::vector<std::uint8_t> PayloadOf(TMemoryStream& fileStream) {
    fileStream.SetPosition(0);
    std::int64_t length = 0;
    if (!ReadInt64(fileStream, length) || length <= 0)
        return {};
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(length), fileStream.Remaining()));
    std::vector<std::uint8_t> payload(size);
    fileStream.Read(payload.data(), size);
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

bool TMTDataFile::ReadFromStream(TMemoryStream& stream) {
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
    // From here on the payload is a label document, however far it can be read.
    if (!ReadInt32(stream, VersionMajor) || !ReadInt32(stream, VersionMinor))
        return true;
    if (!ReadInt32(stream, MaxLabelLength))
        return true;
    if (IsVersionAtLeast(VersionMajor, VersionMinor, 2) && !ReadInt64(stream, Reserved))
        return true;
    if (IsVersionAtLeast(VersionMajor, VersionMinor, 3)) {
        // Both values are stored as 32 bits but held in a byte: only the low byte counts.
        std::int32_t value = 0;
        if (!ReadInt32(stream, value))
            return true;
        panelFamily_ = static_cast<TPanelFamily>(value & 0xFF);
        if (OnPanelFamilyRead)
            OnPanelFamilyRead(*this, panelFamily_);
        if (OnPanelFamilyChange)
            OnPanelFamilyChange(*this, panelFamily_);
        if (!ReadInt32(stream, value))
            return true;
        language_ = static_cast<std::uint8_t>(value & 0xFF);
        if (OnLanguageRead)
            OnLanguageRead(*this, language_);
        if (OnLanguageChange)
            OnLanguageChange(*this, language_);
    }

    // A list that is damaged leaves the next ones to read from wherever the stream
    // stands; they then find no tag and stay empty, which is as far as a damaged
    // file can be trusted.
    const auto fileOrder = CategoriesInFileOrder();
    if (VersionMajor >= 1)
        for (auto category : fileOrder.first(8))
            List(category).ReadFromStream(stream);
    if (IsVersionAtLeast(VersionMajor, VersionMinor, 1))
        List(TLabelCategory::KAVFloorPlan).ReadFromStream(stream);
    else
        FillCategory(TLabelCategory::KAVFloorPlan, CategoryInfo(TLabelCategory::KAVFloorPlan).Count);
    for (auto category : fileOrder.subspan(9)) {
        if (IsVersionAtLeast(VersionMajor, VersionMinor, 4))
            List(category).ReadFromStream(stream);
        else
            FillCategory(category, CategoryInfo(category).Count);
    }
    if (IsVersionAtLeast(VersionMajor, VersionMinor, 5))
        ReadGUID(stream, LabelSetID);
    return true;
}

void TMTDataFile::SaveToStream(TMemoryStream& fileStream) {
    TMemoryStream payload;
    WriteToStream(payload);
    WriteInt64(fileStream, static_cast<std::int64_t>(payload.Size()));
    fileStream.Write(payload.Bytes().data(), payload.Size());
}

bool TMTDataFile::LoadFromStream(TMemoryStream& fileStream) {
    Clear();
    TMemoryStream payload(PayloadOf(fileStream));
    return payload.Size() > 0 && ReadFromStream(payload);
}

void TMTDataFile::SaveToFile(const std::string& path) {
    TMemoryStream file;
    SaveToStream(file);
    std::string error;
    if (!platform::WriteFileAtomically(path, file.Span(), &error))
        throw TFileError(path, "Cannot save \"" + path + "\": " + error);
}

void TMTDataFile::SaveLabelSet(const std::string& path) {
    RenewLabelSetIDForSave();
    SaveToFile(path);
    SetModified(false);
}

bool TMTDataFile::LoadFromFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!platform::ReadWholeFile(path, bytes, &error, kMaxLabelFileBytes))
        throw TFileError(path, error); // the platform's message names the file
    TMemoryStream file(std::move(bytes));
    return LoadFromStream(file);
}

TFileHeader ReadFileHeader(TMemoryStream& fileStream) {
    TFileHeader header;
    TMemoryStream payload(PayloadOf(fileStream));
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
    // Only a regular file: opening a pipe would wait for a writer, for ever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(Utf8Path(path), ec))
        throw TFileError(path, "Cannot open " + path + ": not a regular file");
    std::ifstream in(Utf8Path(path), std::ios::binary);
    if (!in.is_open())
        throw TFileError(path, "Cannot open " + path);
    std::vector<std::uint8_t> bytes(kHeaderBytes);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        throw TFileError(path, "Cannot read " + path);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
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
