#pragma once

#include "card/CardCalls.h"
#include "card/CardTransfer.h"
#include "card/CardUpdate.h"
#include "document/MTDataFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace nomenta::test {

// A transfer run step by step as the transfer window runs it, with every call of its
// card update offered to calls first (TCardCalls) and progress raised on the worker
// after each category. error gets the reason of a failure.
inline TCardTransferOutcome TransferWithCalls(TMTDataFile& document, ITransferHost& host, const std::string& root,
                                              const TCardCallHook& calls, const TCardFilesProgress& progress,
                                              std::string& error) {
    std::optional<TCardTransferTarget> target = PrepareCardTransfer(root, document);
    if (!target)
        return TCardTransferOutcome::NotStarted;
    target->Update->Calls.Hook = calls;
    std::int32_t result = kTransferFailed;
    document.OnTransferProgress = progress;
    document.OnTransferDone = [&result](TMTDataFile&, std::int32_t code, const TCardInfo&) { result = code; };
    StartCardTransfer(document, *target);
    document.WaitForTransfer();
    document.OnTransferProgress = nullptr;
    document.OnTransferDone = nullptr;
    if (result != kTransferSucceeded) {
        DiscardCardTransfer(*target);
        error = CardTransferProblem(*target);
        return TCardTransferOutcome::Failed;
    }
    return CompleteCardTransfer(document, host, *target, &error) ? TCardTransferOutcome::Succeeded
                                                                 : TCardTransferOutcome::Failed;
}

} // namespace nomenta::test
