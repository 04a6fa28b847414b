/*
 * Lists the history files of a program folder for a paged view. Reload scans the History folder
 * for names that ParseHistoryFileName accepts, sorts them newest first and clears the caches.
 * PageItems and SelectedItem check files lazily through Checked, which caches each result by path,
 * and Rows parses the selected file's record lines once per selection. Select and SetPage move the
 * selection and the page.
 */
#include "storage/history_browser.h"

#include "storage/file_io.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>

#include <sys/stat.h>

namespace zorvan {
namespace {

// The file's local modification time; every field is 0 when stat fails.
LocalTime ModifiedTime(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

} // namespace

bool ParseHistoryFileName(const std::string& name, char& series, int& number) {
    static const std::string kPrefix = "Zorvan2_", kSuffix = ".hst";
    // The exact length is prefix, series letter, four digits and suffix. Example:
    // Zorvan2_N0012.hst gives 'N' and 12, while a number of 0000 is refused.
    if (name.size() != kPrefix.size() + 5 + kSuffix.size()) return false;
    if (name.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    if (name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0) return false;
    const char s = name[kPrefix.size()];
    if (s != 'I' && s != 'N') return false;
    int n = 0;
    for (std::size_t i = kPrefix.size() + 1; i < kPrefix.size() + 5; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        n = n * 10 + (name[i] - '0');
    }
    if (n < 1) return false;
    series = s;
    number = n;
    return true;
}

std::string HistoryFileItem::Text(const std::string& fileWord) const {
    char text[64];
    std::snprintf(text, sizeof text, "%c%04d %02d.%02d.%04d", series, std::clamp(number, 0, 9999),
                  std::clamp(modified.day, 0, 99), std::clamp(modified.month, 0, 99),
                  std::clamp(modified.year, 0, 9999));
    return fileWord + text;
}

HistoryBrowser::HistoryBrowser(std::string programFolder, int pageSize)
    : folder_(std::move(programFolder)), pageSize_(std::max(1, pageSize)) {
    Reload();
}

void HistoryBrowser::Reload() {
    namespace fs = std::filesystem;
    // The selection is remembered by path so it survives the new sort.
    const fs::path chosen = selected_ >= 0 ? files_[selected_].path : fs::path();
    files_.clear();
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder_) / "History", ec), end; !ec && it != end;
         it.increment(ec)) {
        char series = 0;
        int number = 0;
        if (!ParseHistoryFileName(it->path().filename().string(), series, number)) continue;
        std::error_code timeError;
        const auto time = fs::last_write_time(it->path(), timeError);
        // A file whose time cannot be read gets the clock's epoch and so sorts after the others.
        files_.push_back({it->path(), series, number, timeError ? fs::file_time_type() : time});
    }
    // Newest first; files of one moment by number, the higher (the later written) first.
    std::sort(files_.begin(), files_.end(), [](const Listed& a, const Listed& b) {
        if (a.time != b.time) return a.time > b.time;
        if (a.number != b.number) return a.number > b.number;
        return a.series < b.series;
    });
    checked_.clear(); // a file may have changed since it was checked
    // Clearing rowsOf_ makes Rows read the selected file again.
    rowsOf_.clear();
    selected_ = files_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < files_.size(); ++i)
        if (files_[i].path == chosen) selected_ = static_cast<int>(i);
    page_ = selected_ < 0 ? 0 : selected_ / pageSize_;
}

int HistoryBrowser::PageCount() const {
    // At least 1 even with no files, so SetPage's clamp range is never empty.
    return std::max(1, (FileCount() + pageSize_ - 1) / pageSize_);
}

void HistoryBrowser::SetPage(int page) {
    page_ = std::clamp(page, 0, PageCount() - 1);
}

// Reads and checks each file once per Reload; later calls return the cached item. A path that is
// not a regular file, or cannot be read, is Unreadable with 0 records.
HistoryFileItem HistoryBrowser::Checked(const Listed& f) {
    const auto found = checked_.find(f.path);
    if (found != checked_.end()) return found->second;
    HistoryFileItem item;
    item.path = f.path;
    item.series = f.series;
    item.number = f.number;
    item.modified = ModifiedTime(f.path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(f.path, ec)) {
        item.state = HistoryFileItem::State::Unreadable;
    } else if (const auto bytes = ReadWholeFile(f.path); !bytes) {
        item.state = HistoryFileItem::State::Unreadable;
    } else {
        HistoryCheck check = ReadHistoryText(*bytes);
        item.state = check.valid ? HistoryFileItem::State::Valid : HistoryFileItem::State::Invalid;
        item.records = check.records;
    }
    checked_[f.path] = item;
    return item;
}

std::vector<HistoryFileItem> HistoryBrowser::PageItems() {
    std::vector<HistoryFileItem> items;
    // Only the files on the current page are read.
    const int from = page_ * pageSize_, to = std::min(FileCount(), from + pageSize_);
    for (int i = from; i < to; ++i)
        items.push_back(Checked(files_[i]));
    return items;
}

void HistoryBrowser::Select(int index) {
    if (index < 0 || index >= FileCount()) return;
    selected_ = index;
    page_ = index / pageSize_;
}

HistoryFileItem HistoryBrowser::SelectedItem() {
    if (selected_ < 0) return {};
    return Checked(files_[selected_]);
}

const std::vector<HistoryRow>& HistoryBrowser::Rows() {
    if (selected_ < 0) {
        rows_.clear();
        rowsOf_.clear();
        return rows_;
    }
    const Listed& f = files_[selected_];
    // Rows are cached per selected path. An invalid file caches an empty list and is not read
    // again until Reload or a different selection.
    if (rowsOf_ == f.path) return rows_;
    rows_.clear();
    rowsOf_ = f.path;
    const HistoryCheck check = ReadHistoryFile(f.path);
    if (!check.valid) return rows_;
    for (const std::string& line : check.lines)
        rows_.push_back(ParseHistoryRecord(line));
    return rows_;
}

} // namespace zorvan
