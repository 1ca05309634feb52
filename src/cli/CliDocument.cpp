/*
 * Starts a command's localisation, loads a label file into a document and sorts what it held, and
 * saves a document back, reporting every failure on the command's error stream. TCliDocument
 * declares its localisation before its document, so the document is built from the already started
 * localisation state, and Load refuses to read any file when that start failed.
 */
#include "cli/CliDocument.h"

#include "document/FileError.h"
#include "localisation/LanguageStartup.h"
#include "localisation/Localisation.h"
#include "platform/Files.h"

#include <algorithm>
#include <ostream>

namespace nomenta::cli {

TCliLocalisation::TCliLocalisation(TCliIo io) : state_(std::make_unique<TLocalisation>()) {
    const std::string message = StartLocalisation(*state_, PlatformLocalisationEnvironment());
    // Any non-empty message from StartLocalisation counts as failure; the message is printed once
    // here, not again by Load.
    failed_ = !message.empty();
    if (failed_)
        io.err << message << "\n";
}

TCliLocalisation::~TCliLocalisation() {
    // Runs even when the start failed, so the state is stopped in every case.
    StopLocalisation(*state_);
}

bool ParsePanelFamilyName(const std::string& name, TPanelFamily& family) {
    if (name == "kav")
        family = pfKAV;
    else if (name == "dlnx")
        family = pfDLNX;
    else
        return false;
    return true;
}

std::optional<TLoadResult> LoadDocument(const std::string& path, TMTDataFile& document, TCliIo io) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Reading is capped at kMaxLabelFileBytes; an unreadable or larger file gives no result, which
    // Load turns into ExitUsage.
    if (!platform::ReadWholeFile(path, bytes, &error, kMaxLabelFileBytes)) {
        io.err << "nomenta-cli: " << error << "\n";
        return std::nullopt;
    }
    TLoadResult result;
    bool unknown = false;
    // The handler captures the locals unknown and result by reference, which is why it is cleared
    // right after loading: the document must not keep it past this function.
    document.OnUnknownFileKind = [&](TMTDataFile&, const TGUID& kind) {
        unknown = true;
        result.KindRead = kind;
    };
    TMemoryStream file(std::move(bytes));
    std::string damage;
    const bool whole = document.LoadFromStream(file, &damage);
    document.OnUnknownFileKind = nullptr;

    // A file without a payload, or a damaged one, is no document for a command: it must
    // not be taken for an empty or a shorter document.
    if (unknown)
        result.Content = TFileContent::UnknownKind;
    else
        result.Content = whole ? TFileContent::Document : TFileContent::NoDocument;
    // Damage is reported whatever the content turned out to be.
    if (!damage.empty())
        io.err << "nomenta-cli: \"" << path << "\" is damaged: " << damage << "\n";
    return result;
}

TCliDocument::TCliDocument(TCliIo io) : io_(io), localisation_(io), document_(localisation_.State()) {}

int TCliDocument::Load(const std::string& path) {
    if (localisation_.Failed())
        return ExitLanguageFiles;
    const std::optional<TLoadResult> loaded = LoadDocument(path, document_, io_);
    if (!loaded)
        return ExitUsage;
    // UnknownKind and NoDocument both end as ExitNotADocument with the same message.
    if (loaded->Content != TFileContent::Document)
        return NotADocument(io_);
    return ExitOk;
}

int NotADocument(TCliIo io) {
    io.err << "Cannot open Nomenta file.\n";
    return ExitNotADocument;
}

bool SaveDocumentTo(TMTDataFile& document, const std::string& path, TCliIo io) {
    try {
        document.SaveLabelSet(path);
    } catch (const TFileError& e) {
        io.err << "nomenta-cli: " << e.what() << "\n";
        return false;
    }
    return true;
}

} // namespace nomenta::cli
