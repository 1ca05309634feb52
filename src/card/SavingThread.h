#pragma once

#include "card/CardLayout.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace nomenta {

class TMTDataFile;
class TCardUpdate;

// The card transfer worker, one per transfer: writes the document's label files of the
// card's product family for the card's label folder, on a thread of its own. The
// document that starts it owns it and waits for it (TMTDataFile::StartTransfer).
class TSavingThread {
public:
    using TProgressEvent = std::function<void(TMTDataFile& document, const std::string& stepText, bool succeeded,
                                              int stepCount, int stepNumber)>;

    TSavingThread(TMTDataFile* document, int product, std::string folder, const TCardInfo& cardInfo);
    // Waits for a running worker; it is asked to stop first (the document's
    // CancelRequested), since nobody will look at its result any more.
    ~TSavingThread();
    TSavingThread(const TSavingThread&) = delete;
    TSavingThread& operator=(const TSavingThread&) = delete;

    // Starts the worker; once only.
    void Start();
    // Waits for the worker's end. Nothing when it never started, has been waited for,
    // or when called on the worker itself (from one of its events).
    void WaitFor();
    // True on the worker's own thread.
    bool IsCurrentThread() const;

    // The work itself, on the calling thread: Result, then OnDone.
    void Run();

    TMTDataFile* const Document;
    const int Product;
    // 0 for success, kTransferFailed otherwise; final once OnDone is raised.
    std::atomic<std::int32_t> Result;
    const std::string Folder; // the card's label folder
    const TCardInfo CardInfo;
    // Raised on the worker after each category (see TMTDataFile::OnTransferProgress).
    TProgressEvent OnProgress;
    // Raised on the worker when the work ends, however it ends.
    std::function<void(TSavingThread& thread)> OnDone;
    // When set, the label files are staged in it and not committed (WriteCardFiles).
    std::shared_ptr<TCardUpdate> Update;

private:
    // Start holds it while it stores the new thread; the worker takes it once before its
    // work, so thread_ is complete before anything the worker runs can look at it.
    std::mutex starting_;
    std::thread thread_;
};

} // namespace nomenta
