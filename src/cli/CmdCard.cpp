/*
 * Runs the card subcommands of the command line: RunCard dispatches list, judge, transfer, import
 * and diff with the arguments after the subcommand name. The first four judge a drive or folder
 * with the card checks the windows use; diff only compares the card's files. Output is English
 * text with numeric statuses, for scripts, and each subcommand returns an exit code, ExitCardNotOk
 * when the card is unfit for the step. transfer and diff load the label file through TCliDocument,
 * so the names get the label language's code page.
 */
#include "base/Utf8.h"
#include "card/CardComparison.h"
#include "card/CardImport.h"
#include "card/CardStatus.h"
#include "card/CardTransfer.h"
#include "card/RemovableDrives.h"
#include "cli/CliDocument.h"
#include "cli/Commands.h"
#include "localisation/Localisation.h"
#include "platform/Folders.h"

#include <ostream>

namespace nomenta::cli {

namespace {

// Printed on the error stream for every failed transfer, whatever the cause; a detailed reason,
// when there is one, follows on its own line.
constexpr std::u16string_view kTransferFailedText =
    u"This card doesn't support chinese language or it's not a valid system card.";

// The main window's side of a transfer, for a document that lives only in this
// command: the copy goes to the card, the file it was read from stays as it was.
class TCliTransferHost final : public ITransferHost {
public:
    // The name starts as the label file's path and is replaced only when the transfer reports the
    // document saved elsewhere; the product code is dropped.
    explicit TCliTransferHost(std::string fileName) : fileName_(std::move(fileName)) {}

    void DocumentSavedTo(const std::string& path) override { fileName_ = path; }
    void StoreProductCode(int) override {}
    std::string CurrentFileName() const override { return fileName_; }

private:
    std::string fileName_;
};

// The command line speaks English whatever the interface language, for the scripts
// that read it: the English texts the windows show by default.
void PrintStatus(std::ostream& out, TCardStatus status) {
    out << static_cast<int>(status) << " " << Utf16ToUtf8(CardStatusTexts(status).Text) << "\n";
}

int RunList(std::span<const std::string> args, TCliIo io) {
    // Any argument at all is a usage error.
    if (!args.empty())
        return UsageError(*FindCommand("card"), "card list takes no arguments", io);
    // Read once, so listing and judging see the same drive sources.
    const platform::TDriveSources sources = platform::TDriveSources::FromEnvironment();
    TRemovableDriveList drives;
    ListRemovableDrives(drives, sources);
    for (TRemovableDrive& drive : drives) {
        // Judged without a document, so the status does not weigh a label file's compatibility.
        JudgeCard(drive, nullptr, sources);
        // One tab-separated line per drive: path, kind text, status number, status text. No drives
        // prints nothing and still exits ExitOk.
        io.out << platform::NativePath(drive.RootPath) << "\t" << Utf16ToUtf8(DriveKindTexts(drive.Kind).Text) << "\t"
               << static_cast<int>(drive.Status) << "\t" << Utf16ToUtf8(CardStatusTexts(drive.Status).Text) << "\n";
    }
    return ExitOk;
}

int RunJudge(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("card");
    std::optional<TPanelFamily> family;
    std::string root;
    // "--family" consumes the next argument; any other argument beginning with "-" and longer than
    // one character is an unknown option, so a lone "-" is taken as the folder; a second folder is
    // an error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--family") {
            if (i + 1 >= args.size())
                return UsageError(command, "--family needs a value", io);
            const std::string& value = args[++i];
            TPanelFamily named = pfNone;
            if (!ParsePanelFamilyName(value, named))
                return UsageError(command, "unknown family '" + value + "'", io);
            family = named;
        } else if (arg.starts_with("-") && arg.size() > 1) {
            return UsageError(command, "unknown option '" + arg + "'", io);
        } else if (root.empty()) {
            root = arg;
        } else {
            return UsageError(command, "only one card folder", io);
        }
    }
    if (root.empty())
        return UsageError(command, "no card folder", io);
    TRemovableDrive drive;
    drive.RootPath = root;
    // Without "--family" the optional stays empty and the card is judged for no particular family.
    JudgeCardForFamily(drive, family, platform::TDriveSources::FromEnvironment());
    PrintStatus(io.out, drive.Status);
    // Only csOk exits ExitOk; every other status, printed above, gives ExitCardNotOk.
    return drive.Status == csOk ? ExitOk : ExitCardNotOk;
}

int RunTransfer(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("card");
    if (args.size() != 2)
        return UsageError(command, "card transfer needs a label file and a card folder", io);
    const std::string& file = args[0];
    const std::string& root = args[1];
    // The label language's code page ("Chinese.lan": 936) gives the names their card codes.
    TCliDocument loadedFile(io);
    // A failed load returns its own code unchanged: ExitLanguageFiles, ExitUsage or
    // ExitNotADocument.
    if (const int loaded = loadedFile.Load(file); loaded != ExitOk)
        return loaded;
    TMTDataFile& document = loadedFile.Document();

    // As the transfer window offers only cards judged compatible with the document.
    TRemovableDrive drive;
    drive.RootPath = root;
    JudgeCard(drive, &document, platform::TDriveSources::FromEnvironment());
    // CardTakesTransfer decides which statuses may proceed; a refused status goes to the error
    // stream, not the output.
    if (!CardTakesTransfer(drive.Status)) {
        PrintStatus(io.err, drive.Status);
        return ExitCardNotOk;
    }

    TCliTransferHost host(file);
    std::string error;
    const TCardTransferOutcome outcome = RunCardTransfer(
        document, host, root,
        [&io](TMTDataFile& document, const std::string&, bool, int stepCount, int stepNumber) {
            // stepNumber counts from 1, so step 1 of 5 reads element 0 of the family's categories
            // and prints "1/5" with that category's transfer text.
            const TLabelCategory step = CategoriesOfFamily(document.PanelFamily())[std::size_t(stepNumber - 1)];
            io.out << stepNumber << "/" << stepCount << " " << Utf16ToUtf8(CategoryInfo(step).TransferDefault) << "\n";
        },
        &error);
    if (outcome == TCardTransferOutcome::Succeeded)
        return ExitOk;
    // As the progress window shows it: the message, and the reason on a line of its own.
    io.err << Utf16ToUtf8(kTransferFailedText) << "\n";
    if (!error.empty())
        io.err << error << "\n";
    return ExitTransferFailed;
}

int RunImport(std::span<const std::string> args, TCliIo io) {
    // Exactly one argument, and it must not look like an option.
    if (args.size() != 1 || (args[0].starts_with("-") && args[0].size() > 1))
        return UsageError(*FindCommand("card"), "card import needs one card folder", io);
    // The import is offered only for a card judged compatible.
    TRemovableDrive drive;
    drive.RootPath = args[0];
    JudgeCard(drive, nullptr, platform::TDriveSources::FromEnvironment());
    // Only csOk allows an import, and JudgeCard has then filled Language, Family and Product from
    // the card.
    if (drive.Status != csOk) {
        PrintStatus(io.err, drive.Status);
        return ExitCardNotOk;
    }
    const TCardImport import = FindCardDocument(drive.RootPath, {drive.Language, drive.Family, drive.Product});
    // Prints the matching document's path, or "new" with the name a new document would get when
    // none matches.
    if (!import.Path.empty())
        io.out << platform::NativePath(import.Path) << "\n";
    else
        io.out << "new " << import.NewDocumentName << "\n";
    return ExitOk;
}

int RunDiff(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("card");
    if (args.size() != 2)
        return UsageError(command, "card diff needs a label file and a card folder", io);
    TCliDocument file(io);
    if (const int loaded = file.Load(args[0]); loaded != ExitOk)
        return loaded;
    const TMTDataFile& document = file.Document();

    // Only the card's files are read: a copy of a card in any folder can be compared.
    const TCardComparison comparison = CompareWithCard(document, args[1]);
    if (!comparison.CardFound) {
        io.err << "nomenta-cli: " << args[1] << " holds no touchscreen folder (QZ80 or QZ60)\n";
        return ExitCardNotOk;
    }
    // The family is compared only when card information was read; without it the comparison goes
    // on.
    if (comparison.CardInfo && comparison.CardInfo->Family != document.PanelFamily()) {
        io.err << "nomenta-cli: the card does not serve " << PanelFamilyName(document.PanelFamily())
               << " panels, as the document does\n";
        return ExitCardNotOk;
    }
    // Differences go to the output; the notices below go to the error stream and do not change the
    // exit code.
    for (const TCardDifference& difference : comparison.Differences)
        io.out << CardDifferenceLine(difference) << "\n";
    if (!comparison.HoldsLabelFiles)
        io.err << "nomenta-cli: the card holds no label files yet\n";
    switch (comparison.LabelSet) {
    case TCardLabelSet::OtherDocument:
        io.err << "nomenta-cli: this card holds names written from another label file\n";
        break;
    case TCardLabelSet::Unreadable:
        io.err << "nomenta-cli: the card's label.ini cannot be read or holds no GUID\n";
        break;
    case TCardLabelSet::None:
    case TCardLabelSet::ThisDocument:
        break;
    }
    // Any difference, even one, gives ExitCardDiffers.
    return comparison.Differences.empty() ? ExitOk : ExitCardDiffers;
}

} // namespace

int RunCard(std::span<const std::string> args, TCliIo io) {
    const TCliCommand& command = *FindCommand("card");
    if (args.empty())
        return UsageError(command, "card needs a subcommand", io);
    const std::string& sub = args[0];
    // The remaining arguments, without the subcommand name, go to the chosen subcommand.
    const auto rest = args.subspan(1);
    if (sub == "list")
        return RunList(rest, io);
    if (sub == "judge")
        return RunJudge(rest, io);
    if (sub == "transfer")
        return RunTransfer(rest, io);
    if (sub == "import")
        return RunImport(rest, io);
    if (sub == "diff")
        return RunDiff(rest, io);
    // A name matching no subcommand is a usage error that quotes it.
    return UsageError(command, "unknown card subcommand '" + sub + "'", io);
}

} // namespace nomenta::cli
