/*
 * Gives each test a folder of its own under the system temp directory, named from the process id,
 * suite name and test name, so parallel runs and tests never share files. The constructor deletes
 * any leftover folder of that name and creates it again; the destructor removes it with errors
 * ignored. Copying is deleted, so only one object owns and removes the folder.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

namespace zorvan::testing_support {

class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "zorvan-storage-" + std::to_string(::getpid()) + "-" +
                           info->test_suite_name() + "-" + info->name();
        // Parameterised suite names such as "Table/QuotedText" contain '/', which would otherwise
        // create nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The owner permissions on the folder itself are restored before deletion, and the
        // error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // With one trailing "/", as the program folder is given.
    std::string folder() const { return path_.string() + "/"; }

  private:
    std::filesystem::path path_;
};

} // namespace zorvan::testing_support
