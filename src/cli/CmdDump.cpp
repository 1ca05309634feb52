/*
 * Implements the dump command, which loads one label document and prints it to io.out as JSON.
 * RunDump checks the argument, loads the language files and the document, and passes the load
 * result and the label code page to WriteDocument. WriteDocument writes the header fields and then
 * every category's labels, one inline object per label. A file of an unknown kind is still
 * printed, with its kind GUID, before the command reports it as no document.
 */
#include "base/Utf8.h"
#include "cli/CliDocument.h"
#include "cli/Commands.h"
#include "cli/JsonWriter.h"
#include "localisation/CodePages.h"
#include "localisation/Localisation.h"

#include <ostream>

namespace nomenta::cli {

namespace {

// Turns each byte into two upper-case hex digits, high nibble first, so byte 0xC3 becomes "C3";
// empty input gives an empty string.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xF];
    }
    return hex;
}

void WriteDocument(TJsonWriter& json, const TMTDataFile& document, const TLoadResult& loaded, int codePage) {
    json.BeginObject();
    json.Key("kind");
    json.String(loaded.Content == TFileContent::UnknownKind ? "unknown" : "document");
    // kindGuid is written only for an unknown kind and holds the GUID read from the file.
    if (loaded.Content == TFileContent::UnknownKind) {
        json.Key("kindGuid");
        json.String(loaded.KindRead.ToString());
    }
    json.Key("version");
    // Inline, so the two version numbers stay on one line as [major, minor].
    json.BeginArray(true);
    json.Number(document.VersionMajor);
    json.Number(document.VersionMinor);
    json.EndArray();
    json.Key("maxLabelLength");
    json.Number(document.MaxLabelLength);
    json.Key("reserved");
    json.Number(document.Reserved);
    json.Key("family");
    json.Number(document.PanelFamily());
    json.Key("language");
    json.Number(document.Language());
    json.Key("labelSetId");
    json.String(document.LabelSetID.ToString());
    json.Key("lists");
    json.BeginObject();
    // One array per category, keyed by its name, in the order LabelCategories gives.
    for (const auto& info : LabelCategories()) {
        json.Key(info.Name);
        json.BeginArray();
        const TQZLabelList& list = document.List(info.Category);
        for (std::size_t i = 0; i < list.Count(); ++i) {
            const TQZLabel& label = list.Items(i);
            json.BeginObject(true);
            json.Key("number");
            json.Number(label.Number);
            json.Key("defaultName");
            // The stored default name is bytes in the label code page: it is widened with that
            // code page and written as UTF-8, while defaultNameHex keeps the exact stored bytes
            // beside it.
            json.String(Utf16ToUtf8(CodePageToWide(label.DefaultName, codePage)));
            json.Key("defaultNameHex");
            json.String(Hex(label.DefaultName));
            json.Key("status");
            json.Number(label.Status());
            json.Key("maxLength");
            json.Number(label.MaxLength);
            json.Key("name");
            json.String(Utf16ToUtf8(label.LabelName()));
            json.EndObject();
        }
        json.EndArray();
    }
    json.EndObject();
    json.EndObject();
    json.Finish();
}

} // namespace

int RunDump(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("dump");
    // A lone "-" is not taken as an option and passes as the file argument.
    if (args.size() != 1 || (args[0].starts_with("-") && args[0].size() > 1))
        return UsageError(command, args.size() == 1 ? "unknown option '" + args[0] + "'" : "one file expected", io);
    const TCliLocalisation localisation(io);
    if (localisation.Failed())
        return ExitLanguageFiles;
    TMTDataFile document(localisation.State());
    const auto loaded = LoadDocument(args[0], document, io);
    if (!loaded)
        return ExitUsage;
    if (loaded->Content == TFileContent::NoDocument)
        return NotADocument(io);
    TJsonWriter json(io.out);
    WriteDocument(json, document, *loaded, localisation.State().LabelCodePage);
    // Another kind is shown for what it is, and still is no label document.
    return loaded->Content == TFileContent::Document ? ExitOk : NotADocument(io);
}

} // namespace nomenta::cli
