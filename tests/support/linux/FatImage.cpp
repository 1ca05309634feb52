/*
 * Makes a FAT image with mkfs.vfat in a new temporary folder and mounts it beside the image
 * through fusefat, each tool run by full path with its output discarded. The constructor stops at
 * the first failing step and leaves the reason in Why. Mounted comes only from a real look at the
 * mount point. Unmount and KillDriver find the backgrounded fusefat by its command line in /proc
 * and poll until it has ended.
 */
#include "support/linux/FatImage.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    // The system folders come after the user's PATH, so a program on PATH wins; the first
    // executable found is returned, or an empty string when there is none.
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
    // posix_spawn does not search PATH, so arguments[0] must be a full path, as FindProgram gives
    // it.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return false;
    int status = 0;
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
    // A FUSE mount has a device of its own, so this turns true once fusefat serves the folder; a
    // failing stat on either folder gives false.
    return ::stat(folder.c_str(), &self) == 0 && ::stat((fs::path(folder) / "..").c_str(), &parent) == 0 &&
           self.st_dev != parent.st_dev;
}

// A process that has not ended (a zombie has: nobody may reap a daemon here).
bool Alive(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t end = stat.rfind(')');
    // The state letter follows ") " after the command name, and rfind steps over any ')' inside
    // that name; an unreadable file gives an empty text and so false.
    return end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'Z';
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
    // Process id and counter keep the folders of concurrent images and parallel runs apart;
    // remove_all clears what an earlier process with the same id left.
    static std::atomic<int> counter{0};
    Folder =
        (fs::temp_directory_path() / ("nomenta-fat-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
            .string();
    std::error_code error;
    fs::remove_all(Folder, error);
    fs::create_directories(fs::path(Folder) / "card", error);
    Folder = fs::canonical(Folder, error).string();
    Image = Folder + "/card.img";
    Mount = Folder + "/card";
    // With a label the command becomes {mkfs, "-n", "CARD", "-C", Image, "1024"}.
    std::vector<std::string> make{mkfs, "-C", Image, std::to_string(sizeKb)};
    if (!label.empty())
        make.insert(make.begin() + 1, {"-n", label});
    // fusefat crashes on an image path that does not exist, so look before mounting.
    if (!Run(make) || !fs::exists(Image)) {
        Why = "mkfs.vfat could not make " + Image;
        return;
    }
    FuseFat = fusefat;
    // Remount sets its own reason when fusefat fails; this one covers fusefat succeeding while the
    // folder never became a mount point.
    if (!Remount(false) && Why.empty())
        Why = "fusefat did not mount " + Mount;
}

bool TFatImage::Remount(bool readOnly) {
    if (Mounted)
        return true;
    const std::vector<std::string> command{FuseFat, "-o", readOnly ? "ro" : "rw+", Image, Mount};
    if (!Run(command)) {
        Why = "fusefat could not mount " + Image + " (no FUSE permission?)";
        return false;
    }
    // Up to 100 looks, 20 ms apart: about 2 seconds for the mount to appear.
    for (int i = 0; i < 100 && !IsMountPoint(Mount); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Mounted = IsMountPoint(Mount);
    return Mounted;
}

int TFatImage::DriverPid() const {
    // fusefat goes into the background: find it by the image it serves.
    std::error_code error;
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream file(it->path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::vector<std::string> arguments;
        // The arguments end in NUL bytes; a last one without its NUL runs to the end of the text
        // through npos.
        for (std::size_t start = 0; start < line.size();) {
            const std::size_t stop = line.find('\0', start);
            arguments.push_back(line.substr(start, stop - start));
            start = stop == std::string::npos ? line.size() : stop + 1;
        }
        if (!arguments.empty() && fs::path(arguments[0]).filename() == "fusefat" &&
            std::find(arguments.begin(), arguments.end(), Image) != arguments.end())
            return std::stoi(name);
    }
    return 0;
}

bool TFatImage::KillDriver() {
    const int pid = DriverPid();
    // A pid of 0 means no driver was found. The wait allows up to 250 looks at 20 ms, about 5
    // seconds; true is returned even if the process outlasts it.
    if (pid <= 0 || ::kill(pid, SIGKILL) != 0)
        return false;
    for (int i = 0; i < 250 && Alive(pid); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return true;
}

int TFatImage::ClusterSize() const {
    std::ifstream file(Image, std::ios::binary);
    unsigned char boot[16] = {};
    if (!file.read(reinterpret_cast<char*>(boot), sizeof boot))
        return 0;
    // In the FAT boot sector bytes 11 and 12 are the bytes per sector, low byte first, and byte 13
    // the sectors per cluster: 512 times 4 gives 2048. A file under 16 bytes gives 0.
    return (boot[11] | boot[12] << 8) * boot[13];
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
    // Taken before unmounting, so the wait below can still follow the driver after the mount is
    // gone.
    const int driver = DriverPid();
    for (const char* tool : {"fusermount", "fusermount3"}) {
        const std::string program = FindProgram(tool);
        if (!program.empty() && Run({program, "-u", Mount}))
            break;
    }
    // The lazy unmount is tried only when the plain one left the folder mounted.
    if (IsMountPoint(Mount)) {
        // Something still holds the volume open: detach it now, it goes when released.
        for (const char* tool : {"fusermount", "fusermount3"}) {
            const std::string program = FindProgram(tool);
            if (!program.empty() && Run({program, "-u", "-z", Mount}))
                break;
        }
    }
    // Mounted follows the real state, so a volume still mounted keeps the destructor from deleting
    // its folder.
    Mounted = IsMountPoint(Mount);
    // The driver writes its last state after the unmount returned: a check of the image
    // must wait for it.
    for (int i = 0; driver > 0 && i < 250 && Alive(driver); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return !Mounted;
}

} // namespace nomenta::test
