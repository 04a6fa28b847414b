/*
 * Decides where the program's files live and remembers that choice for the run.
 * SettleProgramFolder gathers the executable's folder, whether it is writable, the option and two
 * environment variables, and lets ChooseProgramFolder pick. It then creates the folder and copies
 * in the club files it lacks. The result is kept in a function-local static that ProgramFolder and
 * ParentFolder read; if nothing settled it earlier, ProgramFolder settles it with no arguments on
 * first use.
 */
#include "storage/folders.h"

#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace zorvan {
namespace {

std::string WithOneSlash(std::string folder) {
    // Trailing slashes are trimmed and then exactly one is added, so "/a//" becomes "/a/" and the
    // root stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder != "/") folder += '/';
    return folder;
}

std::string& SettledFolder() {
    static std::string folder;
    return folder;
}

const char* EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string ChooseProgramFolder(const FolderInputs& in) {
    namespace fs = std::filesystem;
    if (in.dataDirOption && !in.dataDirOption->empty())
        return WithOneSlash(fs::absolute(*in.dataDirOption).lexically_normal().string());
    if (in.executableFolderWritable && !in.executableFolder.empty())
        return WithOneSlash(in.executableFolder.string());
    fs::path base;
    // A relative $XDG_DATA_HOME is ignored and $HOME/.local/share is used; without either, the
    // system temporary folder is the base.
    if (!in.xdgDataHome.empty() && fs::path(in.xdgDataHome).is_absolute())
        base = in.xdgDataHome;
    else if (!in.home.empty())
        base = fs::path(in.home) / ".local" / "share";
    else
        base = fs::temp_directory_path();
    return WithOneSlash((base / "zorvan-duo").string());
}

std::optional<std::filesystem::path> DataDirOption(const std::vector<std::string>& args) {
    static const std::string kOption = "--data-dir";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == kOption && i + 1 < args.size()) return std::filesystem::path(args[i + 1]);
        // The first match wins, and a bare "--data-dir" given as the last argument is passed over.
        if (args[i].rfind(kOption + "=", 0) == 0)
            return std::filesystem::path(args[i].substr(kOption.size() + 1));
    }
    return std::nullopt;
}

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc/self/exe the current folder is used; if that fails too, the path is empty.
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

void SeedClubFiles(const std::filesystem::path& folder,
                   const std::vector<std::filesystem::path>& sources) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* name : {kClubFileName, kNetClubFileName}) {
        const fs::path target = folder / name;
        // An existing file, even a damaged one, is never overwritten.
        if (fs::exists(target, ec)) continue;
        for (const auto& source : sources) {
            if (!fs::is_regular_file(source / name, ec)) continue;
            if (fs::copy_file(source / name, target, ec))
                // An installed copy may be read-only; the player's copy must not be.
                fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write,
                                fs::perm_options::add, ec);
            // The first source that holds the file ends the search, whether or not the copy
            // succeeded.
            break;
        }
    }
}

std::string InitProgramFolder(const std::vector<std::string>& args) {
    return SettleProgramFolder(DataDirOption(args));
}

std::string SettleProgramFolder(const std::optional<std::filesystem::path>& dataDir) {
    namespace fs = std::filesystem;
    FolderInputs in;
    in.executableFolder = ExecutableFolder();
    in.executableFolderWritable = ::access(in.executableFolder.c_str(), W_OK) == 0;
    in.dataDirOption = dataDir;
    in.xdgDataHome = EnvOrEmpty("XDG_DATA_HOME");
    in.home = EnvOrEmpty("HOME");
    std::string folder = ChooseProgramFolder(in);

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::equivalent(folder, in.executableFolder, ec))
        SeedClubFiles(folder, {in.executableFolder,
                               in.executableFolder.parent_path() / "share" / "zorvan-duo"});
    SettledFolder() = folder;
    return folder;
}

std::string ProgramFolder() {
    if (SettledFolder().empty()) InitProgramFolder({});
    return SettledFolder();
}

std::string ParentFolder() {
    std::string folder = ProgramFolder();
    // The trailing slash is dropped first, so the slash found is the one before the last folder
    // name: "/a/b/" gives "/a/", and "/a/" gives "/".
    if (folder.size() > 1) folder.pop_back();
    const auto slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return "/";
    return folder.substr(0, slash + 1);
}

} // namespace zorvan
