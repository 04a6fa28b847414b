#pragma once
// The real club server on a fresh database in a temporary folder, on a free port of 127.0.0.1,
// for the length of one test.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvan::testing_support {

class ClubServerProcess {
  public:
    // `extra`: more options of the server ("--news-number", "7").
    explicit ClubServerProcess(const std::filesystem::path& folder,
                               std::vector<std::string> extra = {})
        : db_(folder / "club.sqlite") {
        std::vector<std::string> args = {
            ZORVAN_CLUB_SERVER, "--db", db_.string(), "--http-port", "0", "--table-base-port", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execv(ZORVAN_CLUB_SERVER, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        stdout_ = ::fdopen(out[0], "r");
        // The bound ports come first on standard output.
        char line[256];
        while (stdout_ && port_ == 0 && std::fgets(line, sizeof line, stdout_)) {
            int port = 0;
            if (std::sscanf(line, "http %d", &port) == 1) port_ = port;
        }
    }
    ~ClubServerProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (stdout_) std::fclose(stdout_);
    }
    ClubServerProcess(const ClubServerProcess&) = delete;
    ClubServerProcess& operator=(const ClubServerProcess&) = delete;

    bool Running() const { return port_ != 0; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& Database() const { return db_; }

    // The server's own administrator command on the same database: credits `vels` to `nick`.
    bool Credit(const std::string& nick, long long vels) const {
        const std::string command = std::string(ZORVAN_CLUB_SERVER) + " --db '" + db_.string() +
                                    "' --admin-credit '" + nick + "' " + std::to_string(vels) +
                                    " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

  private:
    std::filesystem::path db_;
    pid_t pid_ = -1;
    FILE* stdout_ = nullptr;
    int port_ = 0;
};

} // namespace zorvan::testing_support
