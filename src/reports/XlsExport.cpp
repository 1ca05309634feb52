// The Excel export: a BIFF8 workbook of one sheet inside a compound file. The
// workbook stream is padded to 4096 bytes so that it never lives in the compound
// file's mini stream, which keeps the container to one directory sector and FAT.
#include "reports/ReportExport.h"

#include <string_view>

namespace nomenta {

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void Set32(Bytes& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

void Record(Bytes& out, unsigned type, const Bytes& data) {
    Put16(out, type);
    Put16(out, static_cast<unsigned>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

std::u16string Utf16(std::string_view text) {
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const int extra = b0 < 0x80             ? 0
                          : (b0 & 0xE0) == 0xC0 ? 1
                          : (b0 & 0xF0) == 0xE0 ? 2
                          : (b0 & 0xF8) == 0xF0 ? 3
                                                : -1;
        char32_t c = 0xFFFD;
        std::size_t length = 1;
        if (extra >= 0 && i + static_cast<std::size_t>(extra) < text.size()) {
            c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
            length = static_cast<std::size_t>(extra) + 1;
            for (std::size_t k = 1; k < length; ++k) {
                const auto b = static_cast<unsigned char>(text[i + k]);
                if ((b & 0xC0) != 0x80) {
                    c = 0xFFFD;
                    length = 1;
                    break;
                }
                c = (c << 6) | (b & 0x3F);
            }
        }
        i += length;
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

// A string in UTF-16 with a one-byte (sheet and font names) or two-byte length.
void PutString(Bytes& out, std::string_view text, bool shortLength, std::size_t maxUnits) {
    std::u16string units = Utf16(text);
    if (units.size() > maxUnits)
        units.resize(maxUnits);
    if (shortLength)
        out.push_back(static_cast<std::uint8_t>(units.size()));
    else
        Put16(out, static_cast<unsigned>(units.size()));
    out.push_back(0x01); // UTF-16, no rich text, no phonetics
    for (const char16_t unit : units)
        Put16(out, unit);
}

Bytes Font(unsigned twips, bool bold) {
    Bytes data;
    Put16(data, twips);
    Put16(data, 0);      // no italic, strike-out, outline
    Put16(data, 0x7FFF); // the window text colour
    Put16(data, bold ? 700 : 400);
    Put16(data, 0);    // no super- or subscript
    data.push_back(0); // no underline
    data.push_back(0); // font family
    data.push_back(0); // character set
    data.push_back(0);
    PutString(data, "Arial", true, 255);
    return data;
}

Bytes Xf(unsigned font, bool style) {
    Bytes data;
    Put16(data, font);
    Put16(data, 0);                       // the General number format
    Put16(data, style ? 0xFFF5 : 0x0001); // style XF, or a cell XF of the Normal style
    data.push_back(0x20);                 // bottom-aligned
    data.push_back(0);                    // no rotation
    data.push_back(0);                    // no indent
    data.push_back(style ? 0xF4 : 0xF8);  // the attributes this XF sets
    Put32(data, 0);                       // no borders
    Put32(data, 0);
    Put16(data, 0x20C0); // pattern colours: window text on window back
    return data;
}

// Cell formats after the fifteen style formats.
constexpr unsigned kXfNormal = 15;
constexpr unsigned kXfCaption = 16;
constexpr unsigned kXfTitle = 17;
// Font indexes: 4 does not exist in BIFF, so the fifth font record is index 5.
constexpr unsigned kFontBold = 5;
constexpr unsigned kFontTitle = 6;
// A cell holds no more than this in one record.
constexpr std::size_t kMaxCellUnits = 4000;

Bytes Bof(unsigned kind) {
    Bytes data;
    Put16(data, 0x0600); // BIFF8
    Put16(data, kind);
    Put16(data, 0x0DBB);
    Put16(data, 0x07CC);
    Put32(data, 0);
    Put32(data, 6);
    return data;
}

Bytes Workbook(const TReportTable& table, const TDataExportTexts& texts) {
    Bytes out;
    Record(out, 0x0809, Bof(0x0005));
    Record(out, 0x0042, {0xB0, 0x04}); // CODEPAGE 1200: strings are UTF-16
    {
        Bytes window;
        for (const unsigned value : {0u, 0u, 0x4000u, 0x2000u, 0x0038u, 0u, 0u, 1u, 0x0258u})
            Put16(window, value);
        Record(out, 0x003D, window);
    }
    for (int i = 0; i < 4; ++i)
        Record(out, 0x0031, Font(200, false));
    Record(out, 0x0031, Font(200, true)); // index 5: captions
    Record(out, 0x0031, Font(280, true)); // index 6: the title, 14 points
    for (int i = 0; i < 15; ++i)
        Record(out, 0x00E0, Xf(0, true));
    Record(out, 0x00E0, Xf(0, false));
    Record(out, 0x00E0, Xf(kFontBold, false));
    Record(out, 0x00E0, Xf(kFontTitle, false));
    Record(out, 0x0293, {0x00, 0x80, 0x00, 0xFF}); // the built-in Normal style
    const std::size_t sheetOffsetAt = out.size() + 4;
    {
        Bytes sheet;
        Put32(sheet, 0);    // the sheet's BOF offset, set below
        sheet.push_back(0); // visible
        sheet.push_back(0); // worksheet
        PutString(sheet, "Report", true, 31);
        Record(out, 0x0085, sheet);
    }
    Record(out, 0x000A, {});

    Set32(out, sheetOffsetAt, static_cast<std::uint32_t>(out.size()));
    const std::uint32_t rows = static_cast<std::uint32_t>(table.Rows.size() + 2);
    Record(out, 0x0809, Bof(0x0010));
    {
        Bytes index;
        Put32(index, 0);
        Put32(index, 0);
        Put32(index, rows);
        Put32(index, 0);
        Record(out, 0x020B, index);
    }
    for (const auto& [column, width] : {std::pair{0u, 8u}, std::pair{1u, 32u}, std::pair{2u, 32u}}) {
        Bytes info;
        Put16(info, column);
        Put16(info, column);
        Put16(info, width * 256);
        Put16(info, kXfNormal);
        Put16(info, 0);
        Put16(info, 0);
        Record(out, 0x007D, info);
    }
    {
        Bytes dimensions;
        Put32(dimensions, 0);
        Put32(dimensions, rows);
        Put16(dimensions, 0);
        Put16(dimensions, 3);
        Put16(dimensions, 0);
        Record(out, 0x0200, dimensions);
    }
    {
        Bytes window;
        for (const unsigned value : {0x06B6u, 0u, 0u, 0x40u, 0u, 0u, 0u, 0u, 0u})
            Put16(window, value);
        Record(out, 0x023E, window);
    }
    const auto label = [&out](unsigned row, unsigned column, unsigned xf, std::string_view text) {
        Bytes cell;
        Put16(cell, row);
        Put16(cell, column);
        Put16(cell, xf);
        PutString(cell, text, false, kMaxCellUnits);
        Record(out, 0x0204, cell);
    };
    label(0, 0, kXfTitle, texts.Title);
    for (unsigned c = 0; c < 3; ++c)
        label(1, c, kXfCaption, texts.Captions[c]);
    // A sheet has 65,536 rows; a table never comes near that.
    for (std::size_t r = 0; r < table.Rows.size() && r + 2 < 65536; ++r) {
        const TReportRow& row = table.Rows[r];
        const auto rowIndex = static_cast<unsigned>(r + 2);
        label(rowIndex, 0, kXfNormal, row.Number);
        label(rowIndex, 1, kXfNormal, row.DefaultLabelName);
        label(rowIndex, 2, kXfNormal, row.LabelName);
    }
    Record(out, 0x000A, {});
    if (out.size() < 4096)
        out.resize(4096, 0);
    return out;
}

constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::size_t kSector = 512;

void DirectoryEntry(Bytes& out, std::u16string_view name, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                    std::uint32_t size) {
    const std::size_t begin = out.size();
    for (const char16_t unit : name)
        Put16(out, unit);
    out.resize(begin + 64, 0);
    Put16(out, name.empty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
    out.push_back(type);
    out.push_back(1); // black
    Put32(out, kNoStream);
    Put32(out, kNoStream);
    Put32(out, child);
    out.resize(out.size() + 16 + 4 + 8 + 8, 0); // class id, state, times
    Put32(out, start);
    Put32(out, size);
    Put32(out, 0);
}

} // namespace

std::vector<std::uint8_t> XlsExport(const TReportTable& table, const TDataExportTexts& texts) {
    Bytes stream = Workbook(table, texts);
    stream.resize((stream.size() + kSector - 1) / kSector * kSector, 0);
    const std::size_t streamSectors = stream.size() / kSector;
    std::size_t fatSectors = 1;
    while (fatSectors * (kSector / 4) < streamSectors + 1 + fatSectors)
        ++fatSectors;
    // The header's table of FAT sectors holds 109 of them, some 7 MB of workbook.
    if (fatSectors > 109)
        return {};
    const auto directorySector = static_cast<std::uint32_t>(streamSectors);

    Bytes out;
    for (const std::uint8_t b : {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1})
        out.push_back(b);
    out.resize(24, 0);
    Put16(out, 0x003E);
    Put16(out, 0x0003);
    Put16(out, 0xFFFE);
    Put16(out, 9); // 512-byte sectors
    Put16(out, 6); // 64-byte mini sectors
    out.resize(40, 0);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(fatSectors));
    Put32(out, directorySector);
    Put32(out, 0);
    Put32(out, 4096);
    Put32(out, kEndOfChain);
    Put32(out, 0);
    Put32(out, kEndOfChain);
    Put32(out, 0);
    for (std::size_t i = 0; i < 109; ++i)
        Put32(out, i < fatSectors ? static_cast<std::uint32_t>(streamSectors + 1 + i) : kFreeSector);

    out.insert(out.end(), stream.begin(), stream.end());

    DirectoryEntry(out, u"Root Entry", 5, 1, kEndOfChain, 0);
    DirectoryEntry(out, u"Workbook", 2, kNoStream, 0, static_cast<std::uint32_t>(stream.size()));
    DirectoryEntry(out, u"", 0, kNoStream, 0, 0);
    DirectoryEntry(out, u"", 0, kNoStream, 0, 0);

    const std::size_t fatBegin = out.size();
    out.resize(fatBegin + fatSectors * kSector, 0xFF);
    std::size_t entry = 0;
    const auto setEntry = [&](std::uint32_t value) { Set32(out, fatBegin + 4 * entry++, value); };
    for (std::size_t s = 0; s < streamSectors; ++s)
        setEntry(s + 1 < streamSectors ? static_cast<std::uint32_t>(s + 1) : kEndOfChain);
    setEntry(kEndOfChain); // the directory
    for (std::size_t f = 0; f < fatSectors; ++f)
        setEntry(kFatSector);
    return out;
}

} // namespace nomenta
