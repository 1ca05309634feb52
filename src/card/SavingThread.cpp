#include "card/SavingThread.h"

#include "base/Utf8Path.h"
#include "card/CardFiles.h"
#include "card/CardUpdate.h"
#include "document/MTDataFile.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace nomenta {

TSavingThread::TSavingThread(TMTDataFile* document, int product, std::string folder, const TCardInfo& cardInfo)
    : Document(document), Product(product), Result(kTransferFailed), Folder(std::move(folder)), CardInfo(cardInfo) {}

TSavingThread::~TSavingThread() {
    if (thread_.joinable() && Document)
        Document->CancelRequested = true;
    WaitFor();
    // Only a worker freed from its own OnDone is still joinable here. It cannot wait for
    // itself, and it touches nothing of this object once OnDone returns, so it may run out.
    if (thread_.joinable())
        thread_.detach();
}

void TSavingThread::Start() {
    if (thread_.joinable())
        throw std::logic_error("card transfer worker started twice");
    const std::lock_guard<std::mutex> starting(starting_);
    thread_ = std::thread([this] {
        { const std::lock_guard<std::mutex> started(starting_); }
        Run();
    });
}

void TSavingThread::WaitFor() {
    if (thread_.joinable() && !IsCurrentThread())
        thread_.join();
}

bool TSavingThread::IsCurrentThread() const {
    return thread_.get_id() == std::this_thread::get_id();
}

void TSavingThread::Run() {
    Result = kTransferFailed;
    try {
        std::error_code error;
        if (Document && std::filesystem::is_directory(Utf8Path(Folder), error)) {
            std::int32_t code = kTransferFailed;
            const TPanelFamily family = FamilyOfProduct(Product);
            if (family == pfKAV || family == pfDLNX)
                code = WriteCardFiles(*Document, family, Folder, OnProgress, Update.get());
            // Every failure code is reported as the one failure the windows know.
            Result = code >= 0 ? code : kTransferFailed;
        } else if (Update) {
            Update->Fail(TCardFault::CardRemoved, Folder);
        }
    } catch (const std::exception&) {
        Result = kTransferFailed;
    }
    if (OnDone) {
        try {
            OnDone(*this);
        } catch (const std::exception&) {
            // An escaping exception would end the program; the owner's handler has nowhere
            // else to report it.
        }
    }
}

void TSavingThreadDeleter::operator()(TSavingThread* thread) const {
    delete thread;
}

void TMTDataFile::StartTransfer(const std::string& labelFolder, int product, const TCardInfo& cardInfo,
                                std::shared_ptr<TCardUpdate> update) {
    if (savingThread_ && savingThread_->IsCurrentThread())
        throw std::logic_error("a card transfer cannot be started from its own events");
    WaitForTransfer();
    CancelRequested = false;
    TransferStarted = true;
    savingThread_.reset(new TSavingThread(this, product, labelFolder, cardInfo));
    savingThread_->OnProgress = OnTransferProgress;
    savingThread_->Update = std::move(update);
    savingThread_->OnDone = [this, done = OnTransferDone](TSavingThread& thread) {
        // The completion step of the document.
        TransferStarted = true;
        if (done)
            done(*this, thread.Result, thread.CardInfo);
    };
    savingThread_->Start();
}

void TMTDataFile::WaitForTransfer() {
    if (!savingThread_ || savingThread_->IsCurrentThread())
        return;
    savingThread_->WaitFor();
    savingThread_.reset();
}

} // namespace nomenta
