#pragma once

#include "card/CardJournal.h"
#include "support/linux/FakeDrives.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace nomenta::test {

// The touchscreen's own "info.ini" in the card's model folder.
inline void WriteCardInfo(const std::string& root, int language, int product, const std::string& model = "QZ80") {
    std::filesystem::create_directories(root + "/" + model);
    std::ofstream(root + "/" + model + "/info.ini", std::ios::trunc)
        << "[INFO]\r\nLANGUAGE=" << language << "\r\nPRODUCT=" << product << "\r\n";
}

// What a transfer cut off half-way leaves on a card when it cannot be finished: a
// journal naming a "label.ini" that is neither waiting nor in place.
inline void WriteUnfinishedTransfer(const std::string& root, const std::string& model = "QZ80") {
    const std::vector<std::uint8_t> journal = CardJournalBytes({TGUID::Create(), {{"label.ini", 3, 0}}});
    std::ofstream(root + "/" + model + "/" + kCardJournalFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(journal.data()), static_cast<std::streamsize>(journal.size()));
}

// The names of the files in a folder that end in extension ("" for all), sorted.
inline std::vector<std::string> FileNames(const std::string& folder, const std::string& extension = "") {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (extension.empty() || (name.size() >= extension.size() &&
                                  name.compare(name.size() - extension.size(), extension.size(), extension) == 0))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Fake removable drives and a documents folder of its own (where the transfer keeps its
// temporary files), for one test.
class TCardTestEnvironment {
public:
    TCardTestEnvironment() {
        saved_ = qgetenv("NOMENTA_DOCUMENTS_DIR");
        hadDocuments_ = qEnvironmentVariableIsSet("NOMENTA_DOCUMENTS_DIR");
        qputenv("NOMENTA_DOCUMENTS_DIR", documents_.path().toLocal8Bit());
        drives.Apply();
    }
    ~TCardTestEnvironment() {
        if (hadDocuments_)
            qputenv("NOMENTA_DOCUMENTS_DIR", saved_);
        else
            qunsetenv("NOMENTA_DOCUMENTS_DIR");
    }
    TCardTestEnvironment(const TCardTestEnvironment&) = delete;
    TCardTestEnvironment& operator=(const TCardTestEnvironment&) = delete;

    // A mounted FAT card whose touchscreen wrote its "info.ini"; returns its root.
    std::string AddCard(const std::string& label, int language, int product, const std::string& model = "QZ80") {
        const std::string root = drives.AddCard(label);
        WriteCardInfo(root, language, product, model);
        return root;
    }

    std::string DocumentsFolder() const { return documents_.path().toStdString(); }
    std::string TemporaryFolder() const {
        return DocumentsFolder() + "/Orvanex Security Systems/Touchscreen Nomenta/Temporary";
    }

    TFakeDrives drives;

private:
    QTemporaryDir documents_;
    QByteArray saved_;
    bool hadDocuments_ = false;
};

} // namespace nomenta::test
