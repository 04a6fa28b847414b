#pragma once
// What the history view shows: every history file of the folder, newest first, a page at a
// time, and the records of the file chosen. It only reads: a file that fails its check is
// shown as failing and left exactly as it is.
#include "storage/history.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace zorvan {

inline constexpr int kHistoryPageSize = 16;

struct HistoryFileItem {
    enum class State { Valid, Invalid, Unreadable };
    std::filesystem::path path;
    char series = 'I';
    int number = 0;
    LocalTime modified;
    State state = State::Valid;
    int records = 0;

    // "File I0007 12.12.2026": the word "File " is given by the caller's language.
    std::string Text(const std::string& fileWord = "File ") const;
};

class HistoryBrowser {
  public:
    explicit HistoryBrowser(std::string programFolder, int pageSize = kHistoryPageSize);

    // Lists the folder again by names and times; the chosen file stays chosen while it is
    // there, else the newest is chosen.
    void Reload();

    const std::string& Folder() const { return folder_; }
    int FileCount() const { return static_cast<int>(files_.size()); }
    int PageCount() const;
    int Page() const { return page_; }
    void SetPage(int page); // 0-based, kept within the pages

    // The items of the current page, each checked when its page is first shown.
    std::vector<HistoryFileItem> PageItems();

    // Index into the whole list (newest first), -1 when there is no file.
    int Selected() const { return selected_; }
    void Select(int index); // also turns to the page of the file

    // The chosen file with its state, and its records oldest first (none when it fails).
    HistoryFileItem SelectedItem();
    const std::vector<HistoryRow>& Rows();

    // The grid row drawn last (1 at first), kept for the run like the choice of file.
    int RememberedRow() const { return row_; }
    void RememberRow(int row) { row_ = row; }

  private:
    struct Listed {
        std::filesystem::path path;
        char series;
        int number;
        std::filesystem::file_time_type time;
    };
    HistoryFileItem Checked(const Listed& f);

    std::string folder_;
    int pageSize_;
    std::vector<Listed> files_;
    int page_ = 0;
    int selected_ = -1;
    int row_ = 1;
    std::map<std::filesystem::path, HistoryFileItem> checked_;
    std::filesystem::path rowsOf_;
    std::vector<HistoryRow> rows_;
};

// "Zorvan2_I0007.hst" gives 'I' and 7; false for any other name.
bool ParseHistoryFileName(const std::string& name, char& series, int& number);

} // namespace zorvan
