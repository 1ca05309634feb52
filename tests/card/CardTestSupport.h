#pragma once

#include "platform/Files.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace nomenta::test {

// A fresh folder for one test, named after it, removed afterwards. The program's
// documents folder (and so its temporary folder for card files) is put inside it.
class TCardTestFolder {
public:
    TCardTestFolder() {
        Root = testsupport::TestFolderPath("nomenta-card");
        std::filesystem::remove_all(Root);
        std::filesystem::create_directories(Root / "data");
        // The code under test is handed its data folder; should anything still look the
        // documents folder up, it lands here and not in the user's own.
        if (const char* value = std::getenv("NOMENTA_DOCUMENTS_DIR"))
            Saved = value;
        ::setenv("NOMENTA_DOCUMENTS_DIR", (Root / "documents").c_str(), 1);
    }
    ~TCardTestFolder() {
        if (Saved)
            ::setenv("NOMENTA_DOCUMENTS_DIR", Saved->c_str(), 1);
        else
            ::unsetenv("NOMENTA_DOCUMENTS_DIR");
        std::error_code error;
        std::filesystem::remove_all(Root, error);
    }
    TCardTestFolder(const TCardTestFolder&) = delete;
    TCardTestFolder& operator=(const TCardTestFolder&) = delete;

    std::string PathOf(const std::string& name) const { return Utf8Text(Root / Utf8Path(name)); }
    // The program's data folder to hand to the code under test (ends in a separator), and
    // the folder in it where the label files wait before they go to a card.
    std::string DataFolder() const { return Utf8Text(Root / "data") + "/"; }
    std::string TemporaryFolder() const { return Utf8Text(Root / "data" / "Temporary"); }

    std::filesystem::path Root;

private:
    std::optional<std::string> Saved;
};

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(Utf8Path(path).parent_path());
    ASSERT_TRUE(
        platform::WriteWholeFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, false))
        << path;
}

inline std::string ReadText(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
    return std::string(bytes.begin(), bytes.end());
}

// The touchscreen's own files on a card: the model folder with its "info.ini".
inline void WriteCardInfo(const std::string& root, const std::string& model, const std::string& language,
                          const std::string& product) {
    WriteText(root + "/" + model + "/info.ini",
              "[INFO]\r\nLANGUAGE=" + language + "\r\nPRODUCT=" + product + "\r\nVERSION=2.1\r\n");
}

// The names of the files in a folder, sorted; empty when the folder is missing.
inline std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(Utf8Path(folder), error), end; !error && it != end; it.increment(error))
        names.push_back(Utf8Text(it->path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// A card whose model folder holds a small set of files: the areas and the users label
// files and "label.ini", holding "old areas", "old users" and "old ini".
class TSmallCardSet : public testing::Test {
protected:
    TSmallCardSet() {
        for (const auto& [name, word] : kFiles)
            WriteText(model_ + name, std::string("old ") + word);
    }

    // The files below the model folder, with the word each holds after its age.
    static constexpr std::pair<const char*, const char*> kFiles[] = {
        {"Label/AL01.UBL", "areas"}, {"Label/UL01.UBL", "users"}, {"label.ini", "ini"}};

    // The model folder holds the set and nothing else, each file of the age given
    // ("old" or "new").
    void ExpectOnly(const std::string& age) const {
        EXPECT_EQ(FilesIn(model_), (std::vector<std::string>{"Label", "label.ini"}));
        EXPECT_EQ(FilesIn(model_ + "Label"), (std::vector<std::string>{"AL01.UBL", "UL01.UBL"}));
        for (const auto& [name, word] : kFiles)
            EXPECT_EQ(ReadText(model_ + name), age + " " + word) << name;
    }

    TCardTestFolder folder_;
    std::string model_ = folder_.PathOf("card/QZ80") + "/";
};

} // namespace nomenta::test
