// Workbooks through Debian's libraries: libzip unpacks the parts, expat parses their
// XML as it streams in (no part is ever held whole, and a part is cut off at
// kMaxPartBytes), libxlsxwriter writes.
#include "document/xlsx/Workbook.h"

#include "document/xlsx/Xstring.h"

#include "base/LibraryFunctions.h"
#include "platform/Files.h"

#include <expat.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>

namespace nomenta::xlsx {

namespace {

// libzip and libxlsxwriter are loaded when the first workbook is read or written, not
// with the program. (Expat is loaded with the fonts anyway.)
// clang-format off
#define NOMENTA_ZIP_FUNCTIONS(F) \
    F(zip_discard) F(zip_error_fini) F(zip_error_init) F(zip_error_strerror) F(zip_fclose) \
    F(zip_file_strerror) F(zip_fopen_index) F(zip_fread) F(zip_name_locate) F(zip_open_from_source) \
    F(zip_source_buffer_create) F(zip_source_free) F(zip_strerror)
// clang-format on
struct TZipFunctions {
    NOMENTA_ZIP_FUNCTIONS(NOMENTA_LIBRARY_FUNCTION)
    static void Bind(TLibraryBinder& bind, TZipFunctions& f) { NOMENTA_ZIP_FUNCTIONS(NOMENTA_BIND_FUNCTION) }
};

// clang-format off
#define NOMENTA_XLSXWRITER_FUNCTIONS(F) \
    F(format_set_bold) F(lxw_strerror) F(workbook_add_format) F(workbook_add_worksheet) \
    F(workbook_close) F(workbook_new_opt) F(worksheet_set_column) F(worksheet_write_number) \
    F(worksheet_write_string)
// clang-format on
struct TXlsxwriterFunctions {
    NOMENTA_XLSXWRITER_FUNCTIONS(NOMENTA_LIBRARY_FUNCTION)
    static void Bind(TLibraryBinder& bind, TXlsxwriterFunctions& f) {
        NOMENTA_XLSXWRITER_FUNCTIONS(NOMENTA_BIND_FUNCTION)
    }
};

// ---------------------------------------------------------------------------------
// Reading

struct TZipCloser {
    const TZipFunctions* Libzip = nullptr;
    void operator()(zip_t* archive) const { Libzip->zip_discard(archive); }
};
using TZip = std::unique_ptr<zip_t, TZipCloser>;

struct TParserFree {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using TParser = std::unique_ptr<XML_ParserStruct, TParserFree>;

// Element and attribute names arrive as "namespace|local" (or "local" alone): the
// parts are matched on local names, which is what both the transitional and the
// strict form of the format share.
constexpr char kNamespaceSeparator = '|';

std::string_view LocalName(const XML_Char* name) {
    const std::string_view full(name);
    const std::size_t bar = full.rfind(kNamespaceSeparator);
    return bar == std::string_view::npos ? full : full.substr(bar + 1);
}

bool HasNamespace(const XML_Char* name) {
    return std::string_view(name).find(kNamespaceSeparator) != std::string_view::npos;
}

// The value of the attribute with the local name (and, when asked, in some namespace).
std::optional<std::string_view> Attribute(const XML_Char** attributes, std::string_view local,
                                          bool namespaced = false) {
    for (const XML_Char** a = attributes; *a; a += 2)
        if (LocalName(a[0]) == local && HasNamespace(a[0]) == namespaced)
            return std::string_view(a[1]);
    return std::nullopt;
}

// What every part reader shares: the parser, and the first reason to stop.
class TPartReader {
public:
    TPartReader() : parser_(XML_ParserCreateNS(nullptr, kNamespaceSeparator)) {
        XML_SetUserData(parser_.get(), this);
        XML_SetElementHandler(
            parser_.get(),
            [](void* self, const XML_Char* name, const XML_Char** attributes) {
                Guarded(self, [&](TPartReader& reader) { reader.Start(LocalName(name), attributes); });
            },
            [](void* self, const XML_Char* name) {
                Guarded(self, [&](TPartReader& reader) { reader.End(LocalName(name)); });
            });
        XML_SetCharacterDataHandler(parser_.get(), [](void* self, const XML_Char* text, int length) {
            Guarded(self, [&](TPartReader& reader) {
                reader.Text(std::string_view(text, static_cast<std::size_t>(length)));
            });
        });
        // The parts of a workbook never declare a document type; one that does is
        // refused, and with it every entity declaration.
        XML_SetStartDoctypeDeclHandler(parser_.get(),
                                       [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
                                           static_cast<TPartReader*>(self)->Stop("it declares a document type");
                                       });
    }
    virtual ~TPartReader() = default;
    TPartReader(const TPartReader&) = delete;
    TPartReader& operator=(const TPartReader&) = delete;

    XML_Parser Parser() const { return parser_.get(); }
    const std::string& StopReason() const { return stopReason_; }
    // Memory ran out in a handler; the parse was stopped there.
    bool OutOfMemory() const { return outOfMemory_; }

protected:
    virtual void Start(std::string_view name, const XML_Char** attributes) = 0;
    virtual void End(std::string_view name) = 0;
    virtual void Text(std::string_view) {}
    // Ends the parse at once; the part is refused for the reason.
    void Stop(std::string reason) {
        if (stopReason_.empty())
            stopReason_ = std::move(reason);
        XML_StopParser(parser_.get(), XML_FALSE);
    }

private:
    // No exception may pass through the parser's C code: memory running out in a
    // handler stops the parse, and the part's reader raises it again once out of it.
    template <typename F>
    static void Guarded(void* self, F handle) {
        auto& reader = *static_cast<TPartReader*>(self);
        try {
            handle(reader);
        } catch (const std::bad_alloc&) {
            reader.outOfMemory_ = true;
            XML_StopParser(reader.parser_.get(), XML_FALSE);
        }
    }

    TParser parser_;
    std::string stopReason_;
    bool outOfMemory_ = false;
};

// Streams the part through the reader. False with error when the part is missing
// (only when required), damaged, too large or refused by the reader.
bool ParsePart(const TZipFunctions& libzip, zip_t* archive, const std::string& name, TPartReader& reader, bool required,
               bool& found, std::string& error) {
    found = false;
    if (!reader.Parser()) {
        error = "out of memory";
        return false;
    }
    const zip_int64_t index = libzip.zip_name_locate(archive, name.c_str(), ZIP_FL_NOCASE);
    if (index < 0) {
        if (required)
            error = "the workbook has no part " + name;
        return !required;
    }
    found = true;
    zip_file_t* file = libzip.zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) {
        error = "the workbook's part " + name + " cannot be unpacked: " + libzip.zip_strerror(archive);
        return false;
    }
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> closer(file, libzip.zip_fclose);
    std::array<char, 64 * 1024> buffer;
    std::size_t total = 0;
    for (;;) {
        const zip_int64_t read = libzip.zip_fread(file, buffer.data(), buffer.size());
        if (read < 0) {
            error = "the workbook's part " + name + " is damaged: " + libzip.zip_file_strerror(file);
            return false;
        }
        total += static_cast<std::size_t>(read);
        if (total > kMaxPartBytes) {
            error =
                "the workbook's part " + name + " unpacks to more than " + std::to_string(kMaxPartBytes >> 20) + " MB";
            return false;
        }
        const bool last = read == 0;
        if (XML_Parse(reader.Parser(), buffer.data(), static_cast<int>(read), last) == XML_STATUS_ERROR) {
            if (reader.OutOfMemory())
                throw std::bad_alloc();
            if (!reader.StopReason().empty())
                error = "the workbook's part " + name + " is refused: " + reader.StopReason();
            else
                error = "the workbook's part " + name + " is not valid XML (line " +
                        std::to_string(XML_GetCurrentLineNumber(reader.Parser())) +
                        "): " + XML_ErrorString(XML_GetErrorCode(reader.Parser()));
            return false;
        }
        if (last)
            return true;
    }
}

// A part's relationships ("xl/_rels/workbook.xml.rels").
struct TRelationship {
    std::string Id, Type, Target;
    bool External = false;
};

class TRelationshipsReader : public TPartReader {
public:
    std::vector<TRelationship> Relationships;

protected:
    void Start(std::string_view name, const XML_Char** attributes) override {
        if (name != "Relationship")
            return;
        TRelationship r;
        r.Id = Attribute(attributes, "Id").value_or("");
        r.Type = Attribute(attributes, "Type").value_or("");
        r.Target = Attribute(attributes, "Target").value_or("");
        r.External = Attribute(attributes, "TargetMode").value_or("") == "External";
        // A relationships part lists a handful of entries.
        if (Relationships.size() >= 10000)
            return Stop("too many relationships");
        Relationships.push_back(std::move(r));
    }
    void End(std::string_view) override {}
};

// The part a relationship of the part source leads to: relative to source's folder,
// or from the package's root when it starts with "/".
std::string ResolveTarget(std::string_view source, std::string_view target) {
    std::string path;
    if (target.starts_with('/')) {
        target.remove_prefix(1);
    } else {
        const std::size_t slash = source.rfind('/');
        if (slash != std::string_view::npos)
            path = std::string(source.substr(0, slash + 1));
    }
    while (!target.empty()) {
        const std::size_t slash = target.find('/');
        const std::string_view segment = target.substr(0, slash);
        target = slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
        if (segment == "..") {
            if (!path.empty())
                path.pop_back();
            const std::size_t up = path.rfind('/');
            path.erase(up == std::string::npos ? 0 : up + 1);
        } else if (segment != "." && !segment.empty()) {
            path += segment;
            if (!target.empty())
                path += '/';
        }
    }
    return path;
}

// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string RelationshipsPartOf(std::string_view part) {
    const std::size_t slash = part.rfind('/');
    const std::string_view folder = slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
    const std::string_view file = slash == std::string_view::npos ? part : part.substr(slash + 1);
    return std::string(folder) + "_rels/" + std::string(file) + ".rels";
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The relationship id of the workbook's first sheet.
class TWorkbookReader : public TPartReader {
public:
    std::optional<std::string> FirstSheetId;

protected:
    void Start(std::string_view name, const XML_Char** attributes) override {
        if (name == "sheet" && !FirstSheetId)
            FirstSheetId = std::string(Attribute(attributes, "id", true).value_or(""));
    }
    void End(std::string_view) override {}
};

// Shared strings: each <si> is one text, the <t> of its runs joined, each with its
// escapes decoded; the phonetic hints (<rPh>) are no part of it.
class TSharedStringsReader : public TPartReader {
public:
    std::vector<std::string> Strings;

protected:
    void Start(std::string_view name, const XML_Char**) override {
        if (name == "si") {
            inItem_ = true;
            current_.clear();
        } else if (name == "rPh") {
            ++phoneticDepth_;
        } else if (name == "t" && inItem_ && phoneticDepth_ == 0) {
            inText_ = true;
            text_.clear();
        }
    }
    void End(std::string_view name) override {
        if (name == "t") {
            // Each <t> is escaped on its own: an escape never spans two runs.
            if (inText_)
                current_ += DecodeXstring(text_);
            inText_ = false;
        } else if (name == "rPh") {
            if (phoneticDepth_ > 0)
                --phoneticDepth_;
        } else if (name == "si" && inItem_) {
            inItem_ = false;
            if (Strings.size() >= kMaxSharedStrings)
                return Stop("more than " + std::to_string(kMaxSharedStrings) + " shared strings");
            Strings.push_back(std::move(current_));
            current_.clear();
        }
    }
    void Text(std::string_view text) override {
        if (inText_)
            text_ += text;
    }

private:
    bool inItem_ = false;
    bool inText_ = false;
    int phoneticDepth_ = 0;
    std::string current_;
    std::string text_; // of the <t> being read, as written
};

// "B12" -> 1 (column B); nothing for a reference without letters or beyond XFD.
std::optional<std::size_t> ColumnOfReference(std::string_view reference) {
    std::size_t column = 0;
    std::size_t letters = 0;
    for (char c : reference) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        if (++letters > 3)
            return std::nullopt;
        column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
    }
    if (letters == 0 || column > 16384)
        return std::nullopt;
    return column - 1;
}

// A number cell's value as a person reads it: whole numbers without a fraction or
// exponent ("7" for "7", "7.0" and "7E0"), any other number as written.
std::string NumberText(std::string_view value) {
    double number = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc() || end != value.data() + value.size())
        return std::string(value);
    if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15)
        return std::to_string(static_cast<long long>(number));
    return std::string(value);
}

class TSheetReader : public TPartReader {
public:
    TSheetReader(const std::vector<std::string>& sharedStrings, std::size_t keptColumns, std::vector<TSheetRow>& rows)
        : sharedStrings_(sharedStrings), keptColumns_(keptColumns), rows_(rows) {}

protected:
    void Start(std::string_view name, const XML_Char** attributes) override {
        if (name == "sheetData") {
            inData_ = true;
        } else if (!inData_) {
            return;
        } else if (name == "row") {
            std::size_t number = lastRow_ + 1;
            if (const auto r = Attribute(attributes, "r")) {
                const auto [end, ec] = std::from_chars(r->data(), r->data() + r->size(), number);
                if (ec != std::errc() || end != r->data() + r->size() || number == 0)
                    return Stop("a row has the number '" + std::string(*r) + "'");
            }
            lastRow_ = number;
            row_ = TSheetRow{number, std::vector<std::string>(keptColumns_), 0};
            nextColumn_ = 0;
            inRow_ = true;
        } else if (name == "c" && inRow_) {
            // A cell outside a row belongs to none and is passed over.
            inCell_ = true;
            column_ = nextColumn_;
            if (const auto r = Attribute(attributes, "r")) {
                const auto column = ColumnOfReference(*r);
                if (!column)
                    return Stop("a cell has the reference '" + std::string(*r) + "'");
                column_ = *column;
            }
            nextColumn_ = column_ + 1;
            type_ = std::string(Attribute(attributes, "t").value_or("n"));
            value_.clear();
            inlineText_.clear();
        } else if (inCell_ && name == "v") {
            inValue_ = true;
        } else if (inCell_ && name == "is") {
            inInline_ = true;
        } else if (inInline_ && name == "rPh") {
            ++phoneticDepth_;
        } else if (inInline_ && name == "t" && phoneticDepth_ == 0) {
            inInlineText_ = true;
            runText_.clear();
        }
    }

    void End(std::string_view name) override {
        if (name == "sheetData") {
            inData_ = false;
        } else if (!inData_) {
            return;
        } else if (name == "v") {
            inValue_ = false;
        } else if (name == "t") {
            if (inInlineText_)
                inlineText_ += DecodeXstring(runText_);
            inInlineText_ = false;
        } else if (name == "rPh") {
            if (phoneticDepth_ > 0)
                --phoneticDepth_;
        } else if (name == "is") {
            inInline_ = false;
        } else if (name == "c" && inCell_) {
            inCell_ = false;
            EndCell();
        } else if (name == "row" && inRow_) {
            inRow_ = false;
            if (row_.Width == 0)
                return;
            if (rows_.size() >= kMaxRows)
                return Stop("more than " + std::to_string(kMaxRows) + " rows");
            rows_.push_back(std::move(row_));
        }
    }

    void Text(std::string_view text) override {
        if (inValue_)
            value_ += text;
        else if (inInlineText_)
            runText_ += text;
    }

private:
    void EndCell() {
        // A shared string is read where it is kept and only copied into a kept column.
        std::string text;
        const std::string* shared = nullptr;
        if (type_ == "s") {
            std::size_t index = 0;
            const auto [end, ec] = std::from_chars(value_.data(), value_.data() + value_.size(), index);
            if (ec != std::errc() || end != value_.data() + value_.size() || index >= sharedStrings_.size())
                return Stop("a cell refers to shared string '" + value_ + "', which does not exist");
            shared = &sharedStrings_[index];
        } else if (type_ == "inlineStr") {
            text = std::move(inlineText_);
        } else if (type_ == "n") {
            text = NumberText(value_);
        } else if (type_ == "b") {
            text = value_ == "1" ? "TRUE" : value_ == "0" ? "FALSE" : value_;
        } else if (type_ == "str") {
            text = DecodeXstring(value_); // a formula's text, escaped like any cell text
        } else {
            text = std::move(value_); // "e" (an error), "d" (a date)
        }
        const std::size_t size = shared ? shared->size() : text.size();
        if (size == 0)
            return;
        // One shared string may stand in many cells: the sheet's parts are small, what
        // its cells say need not be.
        textBytes_ += size;
        if (textBytes_ > kMaxSheetTextBytes)
            return Stop("row " + std::to_string(row_.Row) + ": its cells hold more than " +
                        std::to_string(kMaxSheetTextBytes >> 20) + " MB of text");
        row_.Width = std::max(row_.Width, column_ + 1);
        if (column_ >= row_.Cells.size())
            return;
        if (shared)
            row_.Cells[column_] = *shared;
        else
            row_.Cells[column_] = std::move(text);
    }

    const std::vector<std::string>& sharedStrings_;
    const std::size_t keptColumns_;
    std::vector<TSheetRow>& rows_;
    bool inData_ = false;
    bool inRow_ = false;
    bool inCell_ = false;
    bool inValue_ = false;
    bool inInline_ = false;
    bool inInlineText_ = false;
    int phoneticDepth_ = 0;
    std::size_t lastRow_ = 0;
    std::size_t nextColumn_ = 0;
    std::size_t column_ = 0;
    std::size_t textBytes_ = 0; // of every cell read so far
    std::string type_;
    std::string value_;
    std::string inlineText_; // the runs read so far, decoded
    std::string runText_;    // of the <t> being read, as written
    TSheetRow row_;
};

std::optional<TRelationship> FindRelationship(const std::vector<TRelationship>& relationships, std::string_view typeEnd,
                                              std::string_view id = {}) {
    for (const TRelationship& r : relationships)
        if (!r.External && (id.empty() ? EndsWith(r.Type, typeEnd) : r.Id == id))
            return r;
    return std::nullopt;
}

// The relationships of part; an absent relationships part gives none.
bool ReadRelationships(const TZipFunctions& libzip, zip_t* archive, const std::string& part,
                       std::vector<TRelationship>& relationships, std::string& error) {
    TRelationshipsReader reader;
    bool found = false;
    if (!ParsePart(libzip, archive, RelationshipsPartOf(part), reader, false, found, error))
        return false;
    relationships = std::move(reader.Relationships);
    return true;
}

} // namespace

bool Supported() {
    return true;
}

bool ReadFirstSheet(std::span<const std::uint8_t> bytes, std::size_t keptColumns, std::vector<TSheetRow>& rows,
                    std::string& error) {
    rows.clear();
    // libzip takes no bytes for an archive without files.
    if (bytes.empty()) {
        error = "not an .xlsx workbook: the file is empty";
        return false;
    }
    const TZipFunctions* loaded = LibraryFunctions<TZipFunctions>(NOMENTA_ZIP_LIBRARY, error);
    if (loaded == nullptr)
        return false;
    const TZipFunctions& libzip = *loaded;
    zip_error_t zipError;
    libzip.zip_error_init(&zipError);
    zip_source_t* source = libzip.zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zipError);
    if (!source) {
        error = std::string("the workbook cannot be read: ") + libzip.zip_error_strerror(&zipError);
        libzip.zip_error_fini(&zipError);
        return false;
    }
    TZip archive(libzip.zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError), TZipCloser{&libzip});
    if (!archive) {
        error = std::string("not an .xlsx workbook: ") + libzip.zip_error_strerror(&zipError);
        libzip.zip_source_free(source);
        libzip.zip_error_fini(&zipError);
        return false;
    }
    libzip.zip_error_fini(&zipError);

    // The package names its main part; a package without that note is taken to
    // keep it where every spreadsheet program does.
    std::vector<TRelationship> packageRelationships;
    if (!ReadRelationships(libzip, archive.get(), "", packageRelationships, error))
        return false;
    const auto main = FindRelationship(packageRelationships, "/officeDocument");
    const std::string workbookPart = main ? ResolveTarget("", main->Target) : "xl/workbook.xml";

    TWorkbookReader workbook;
    bool found = false;
    if (!ParsePart(libzip, archive.get(), workbookPart, workbook, true, found, error))
        return false;
    if (!workbook.FirstSheetId || workbook.FirstSheetId->empty()) {
        error = "the workbook has no sheet";
        return false;
    }
    std::vector<TRelationship> workbookRelationships;
    if (!ReadRelationships(libzip, archive.get(), workbookPart, workbookRelationships, error))
        return false;
    const auto sheet = FindRelationship(workbookRelationships, {}, *workbook.FirstSheetId);
    if (!sheet) {
        error = "the workbook's first sheet is missing";
        return false;
    }

    TSharedStringsReader shared;
    if (const auto strings = FindRelationship(workbookRelationships, "/sharedStrings"))
        if (!ParsePart(libzip, archive.get(), ResolveTarget(workbookPart, strings->Target), shared, true, found, error))
            return false;

    TSheetReader reader(shared.Strings, keptColumns, rows);
    if (!ParsePart(libzip, archive.get(), ResolveTarget(workbookPart, sheet->Target), reader, true, found, error)) {
        rows.clear();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------
// Writing

bool WriteWorkbook(std::string_view sheetName, const std::vector<std::vector<TCell>>& rows,
                   const std::vector<double>& columnWidths, std::vector<std::uint8_t>& bytes, std::string& error) {
    bytes.clear();
    const TXlsxwriterFunctions* loaded = LibraryFunctions<TXlsxwriterFunctions>(NOMENTA_XLSXWRITER_LIBRARY, error);
    if (loaded == nullptr)
        return false;
    const TXlsxwriterFunctions& xlsxwriter = *loaded;
    // The library writes to a file only: a private one in the temporary folder, read
    // back and removed, so that the caller replaces its file in one step.
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder: " + ec.message();
        return false;
    }
    std::random_device random;
    const std::filesystem::path temporary =
        folder / ("nomenta-" + std::to_string(random()) + "-" + std::to_string(random()) + ".xlsx");
    struct TRemove {
        std::filesystem::path Path;
        ~TRemove() {
            std::error_code ignored;
            std::filesystem::remove(Path, ignored);
        }
    } remove{temporary};

    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    options.tmpdir = nullptr;
    options.use_zip64 = LXW_FALSE;
    lxw_workbook* workbook = xlsxwriter.workbook_new_opt(temporary.string().c_str(), &options);
    if (!workbook) {
        error = "the workbook cannot be made";
        return false;
    }
    const std::string name(sheetName);
    lxw_worksheet* sheet = xlsxwriter.workbook_add_worksheet(workbook, name.c_str());
    lxw_format* bold = xlsxwriter.workbook_add_format(workbook);
    lxw_error failed = sheet && bold ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (bold)
        xlsxwriter.format_set_bold(bold);
    for (std::size_t c = 0; c < columnWidths.size() && !failed; ++c)
        failed = xlsxwriter.worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                                 columnWidths[c], nullptr);
    for (std::size_t r = 0; r < rows.size() && !failed; ++r) {
        lxw_format* format = r == 0 ? bold : nullptr;
        for (std::size_t c = 0; c < rows[r].size() && !failed; ++c) {
            const TCell& cell = rows[r][c];
            const auto row = static_cast<lxw_row_t>(r);
            const auto column = static_cast<lxw_col_t>(c);
            if (cell.Kind == TCell::Number) {
                double number = 0;
                const auto [end, ec2] =
                    std::from_chars(cell.Value.data(), cell.Value.data() + cell.Value.size(), number);
                failed = ec2 == std::errc() && end == cell.Value.data() + cell.Value.size()
                             ? xlsxwriter.worksheet_write_number(sheet, row, column, number, format)
                             : xlsxwriter.worksheet_write_string(sheet, row, column, EncodeXstring(cell.Value).c_str(),
                                                                 format);
            } else if (!cell.Value.empty()) {
                // The library escapes control characters but leaves a text that looks like
                // an escape ("_x0041_") as it is, which every reader then takes for "A":
                // the text goes to it escaped already, and it finds nothing left to escape.
                failed =
                    xlsxwriter.worksheet_write_string(sheet, row, column, EncodeXstring(cell.Value).c_str(), format);
            }
        }
    }
    // Closing writes the file and frees the workbook, also after a failure above.
    const lxw_error closed = xlsxwriter.workbook_close(workbook);
    if (failed || closed) {
        error = std::string("the workbook cannot be written: ") + xlsxwriter.lxw_strerror(failed ? failed : closed);
        return false;
    }
    return platform::ReadWholeFile(temporary.string(), bytes, &error);
}

} // namespace nomenta::xlsx
