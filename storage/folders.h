#pragma once
// Where the program keeps its files. The program folder is the executable's folder when that
// folder is writable (a portable install); otherwise $XDG_DATA_HOME/zorvan-duo/. A
// "--data-dir DIR" option overrides both. Its parent plays the role of the folder that several
// games of the family share.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zorvan {

inline constexpr const char* kClubFileName = "Zorvan2.clb";    // games against the computer
inline constexpr const char* kNetClubFileName = "Zorvan2.net"; // network duels
inline constexpr const char* kSettingsFileName = "Zorvan2.ini";

struct FolderInputs {
    std::filesystem::path executableFolder;
    bool executableFolderWritable = false;
    std::optional<std::filesystem::path> dataDirOption; // from --data-dir
    std::string xdgDataHome;                            // $XDG_DATA_HOME, may be empty
    std::string home;                                   // $HOME, may be empty
};

// The rule above as a pure function: the folder with exactly one trailing "/".
std::string ChooseProgramFolder(const FolderInputs& inputs);

// The value of "--data-dir DIR" or "--data-dir=DIR" among the arguments, if given.
std::optional<std::filesystem::path> DataDirOption(const std::vector<std::string>& args);

// Copies the club files that `folder` lacks from the first of `sources` that has them.
void SeedClubFiles(const std::filesystem::path& folder,
                   const std::vector<std::filesystem::path>& sources);

// Settles the program folder for the run from the arguments, the executable's place and the
// environment; creates it when missing and seeds it with the club files of the installation
// (beside the executable, or in ../share/zorvan-duo/ from it) that it lacks. Returns the folder.
std::string InitProgramFolder(const std::vector<std::string>& args);
// The same with the "--data-dir" value already read.
std::string SettleProgramFolder(const std::optional<std::filesystem::path>& dataDir);

// The folder settled by InitProgramFolder (settled with no arguments on first use), with
// exactly one trailing "/".
std::string ProgramFolder();

// The program folder without its last folder name, with one trailing "/".
std::string ParentFolder();

// The folder of the running executable.
std::filesystem::path ExecutableFolder();

} // namespace zorvan
