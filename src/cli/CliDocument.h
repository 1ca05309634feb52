#pragma once

#include "cli/Command.h"
#include "document/Guid.h"
#include "document/MTDataFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nomenta {
class TLocalisation;
}

namespace nomenta::cli {

// The localisation state of a command, started as the program starts it, so
// that default label words come from "Chinese.lan" and LabelCodePage is its code
// page. A file that could not be loaded is reported on io.err, and the command stops
// with ExitLanguageFiles (Failed): unlike the windows, where a person reads the
// message, a script would otherwise take English default names or a card written
// without the label language for a success.
class TCliLocalisation {
public:
    explicit TCliLocalisation(TCliIo io);
    // True when "Error loading default file..." was reported.
    bool Failed() const { return failed_; }
    ~TCliLocalisation();
    TCliLocalisation(const TCliLocalisation&) = delete;
    TCliLocalisation& operator=(const TCliLocalisation&) = delete;

    const TLocalisation& State() const { return *state_; }

private:
    std::unique_ptr<TLocalisation> state_;
    bool failed_ = false;
};

// The label document a command works on, read with the localisation that TCliLocalisation
// starts: default label words and the code page of the names' card codes come from it.
class TCliDocument {
public:
    explicit TCliDocument(TCliIo io);
    // Loads the label file. ExitOk when it holds a label document; otherwise the code the
    // command exits with, the reason told on io.err: ExitLanguageFiles, ExitUsage (the
    // file cannot be read) or ExitNotADocument.
    int Load(const std::string& path);

    TMTDataFile& Document() { return document_; }
    const TLocalisation& Localisation() const { return localisation_.State(); }

private:
    TCliIo io_;
    TCliLocalisation localisation_;
    TMTDataFile document_;
};

// The panel family named on the command line: "kav" or "dlnx".
bool ParsePanelFamilyName(const std::string& name, TPanelFamily& family);

// What a label file turned out to hold.
enum class TFileContent {
    Document,    // a payload that starts with the document kind
    UnknownKind, // a payload that starts with another kind
    NoDocument,  // no payload, one too short to hold a kind, or a damaged document
};

struct TLoadResult {
    TFileContent Content = TFileContent::NoDocument;
    TGUID KindRead; // for UnknownKind
};

// Loads path into document. Nothing when the file cannot be read: the reason is
// then on io.err and the caller exits with ExitUsage. A damaged document is said on
// io.err and gives NoDocument.
std::optional<TLoadResult> LoadDocument(const std::string& path, TMTDataFile& document, TCliIo io);

// Applies a names CSV ("category,number,name" and one line per label) to the
// document. Every line is checked first: on the first bad one the reason goes to
// io.err, false is returned and no name has changed.
bool ImportNames(TMTDataFile& document, std::string_view csvText, TCliIo io);

// The message and exit code for a file that is not a label document.
int NotADocument(TCliIo io);

// Saves as the main window does: a modified document, or one without identity,
// gets a new LabelSetID first, and is unmodified afterwards. Failures go to io.err.
bool SaveDocumentTo(TMTDataFile& document, const std::string& path, TCliIo io);

} // namespace nomenta::cli
