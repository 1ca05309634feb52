/*
 * Makes a small FAT disk image in a folder of its own under the temporary folder and mounts it
 * through FUSE with fusefat. If a needed device or tool is missing, or a step fails, the
 * constructor stops early and leaves its reason in Why. Mounted is set only once the mount point
 * is seen on a device of its own. Programs are found by FindProgram and started by Run with their
 * output discarded. The destructor unmounts first and deletes the folder only when nothing is
 * mounted there any more.
 */
#include "support/FatImage.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace nomenta::test {

namespace fs = std::filesystem;

namespace {

// mkfs.vfat lives in sbin, which a normal user's PATH may leave out.
std::string FindProgram(const std::string& name) {
    // The fixed folders come after PATH, so a program found on PATH wins. Empty entries, as from
    // an unset PATH or "::", are skipped.
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin:/usr/bin:/bin";
    std::istringstream folders(path);
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (folder.empty())
            continue;
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// Runs a program with its output thrown away; true when it exits with 0.
bool Run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawn does not search PATH, so argv[0] must be a full path such as FindProgram
    // returns.
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
    // Waits again when a signal interrupts the wait; any other error counts as failure.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A mount point lies on another device than the folder that holds it.
bool IsMountPoint(const std::string& folder) {
    struct stat self {
    }, parent{};
    return ::stat(folder.c_str(), &self) == 0 && ::stat((fs::path(folder) / "..").c_str(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

} // namespace

TFatImage::TFatImage(int sizeKb, const std::string& label) {
    const std::string mkfs = FindProgram("mkfs.vfat");
    const std::string fusefat = FindProgram("fusefat");
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        Why = "/dev/fuse is missing or not usable";
        return;
    }
    if (mkfs.empty() || fusefat.empty() || (FindProgram("fusermount").empty() && FindProgram("fusermount3").empty())) {
        Why = "mkfs.vfat, fusefat or fusermount is not installed";
        return;
    }
    // The process id and a counter shared by all images keep each image's folder apart from every
    // other one.
    static std::atomic<int> counter{0};
    Folder =
        (fs::temp_directory_path() / ("nomenta-fat-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
            .string();
    std::error_code error;
    fs::remove_all(Folder, error);
    fs::create_directories(fs::path(Folder) / "card", error);
    // Image and Mount are built from the resolved path of the folder.
    Folder = fs::canonical(Folder, error).string();
    Image = Folder + "/card.img";
    Mount = Folder + "/card";
    std::vector<std::string> make{mkfs, "-C", Image, std::to_string(sizeKb)};
    if (!label.empty())
        make.insert(make.begin() + 1, {"-n", label});
    // fusefat crashes on an image path that does not exist, so look before mounting.
    if (!Run(make) || !fs::exists(Image)) {
        Why = "mkfs.vfat could not make " + Image;
        return;
    }
    if (!Run({fusefat, "-o", "rw+", Image, Mount})) {
        Why = "fusefat could not mount " + Image + " (no FUSE permission?)";
        return;
    }
    // The mount can show up after fusefat returns, so this polls every 20 ms, for up to 2 seconds
    // in all.
    for (int i = 0; i < 100 && !IsMountPoint(Mount); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Mounted = IsMountPoint(Mount);
    if (!Mounted)
        Why = "fusefat did not mount " + Mount;
}

TFatImage::~TFatImage() {
    Unmount();
    // Never remove a folder through a volume that is still mounted.
    std::error_code error;
    if (!Folder.empty() && !IsMountPoint(Mount))
        fs::remove_all(Folder, error);
}

bool TFatImage::Unmount() {
    if (!Mounted)
        return true;
    // Tries each unmount tool that is installed and stops at the first that succeeds.
    for (const char* tool : {"fusermount", "fusermount3"}) {
        const std::string program = FindProgram(tool);
        if (!program.empty() && Run({program, "-u", Mount}))
            break;
    }
    if (IsMountPoint(Mount)) {
        // Something still holds the volume open: detach it now, it goes when released.
        for (const char* tool : {"fusermount", "fusermount3"}) {
            const std::string program = FindProgram(tool);
            if (!program.empty() && Run({program, "-u", "-z", Mount}))
                break;
        }
    }
    // Mounted stays true if the folder is still a mount point, so the destructor then leaves the
    // folder in place.
    Mounted = IsMountPoint(Mount);
    return !Mounted;
}

} // namespace nomenta::test
