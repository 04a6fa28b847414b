#pragma once
// One table match as the step log holds it: the referee, every step in the order the table took
// it, and what each seat was sent. The live table and a match rebuilt from the log after a
// restart are both this object fed the same steps, so they cannot drift apart; a seat that
// comes back is sent what it missed from the same record. Plain C++.
#include "server/table_referee.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan::club {

// The chat lines a match keeps for each seat; more are relayed but neither logged nor replayed.
inline constexpr std::size_t kChatKept = 1000;

// Seat 0 is the table itself (a deal message, a notice); 1 and 2 a seat's frame as it came.
struct LoggedStep {
    int seat = 0;
    std::string frame;
};

class TableRun {
  public:
    explicit TableRun(int table) : referee_(table) {}

    // The next deal from the shuffled deck; the message both seats are sent.
    std::string Deal(const std::array<Card, kDeckSize + 1>& deck);
    // Judges a seat's frame; every frame of the table (all but the unknown) is a step of the log.
    Verdict Step(int seat, std::string_view frame);
    // A notice the table sent (the end of the match); it changes nothing.
    void Notice(std::string_view frame);
    // Feeds one logged step again; false when the log does not read as a match of this table.
    bool Replay(const LoggedStep& step);

    const TableReferee& Referee() const { return referee_; }
    const std::vector<LoggedStep>& Steps() const { return steps_; }
    // The match as the seat is to see it again on rejoining, in order: the deals and the other
    // seat's steps it was sent, and its own steps the table took (as OwnStepFrame); and the chat
    // lines it was sent.
    const std::vector<std::string>& History(int seat) const { return history_[seat]; }
    const std::vector<std::string>& Chat(int seat) const { return chat_[seat]; }
    // The seat's frames the table took, chat aside: its client resends those after the count.
    int Taken(int seat) const { return taken_[seat]; }

  private:
    TableReferee referee_;
    std::vector<LoggedStep> steps_;
    std::array<std::vector<std::string>, 3> history_, chat_;
    std::array<int, 3> taken_{};
};

// The frame of `seat` as the other seat gets it: its last byte names the sender.
std::string Relayed(std::string_view frame, int seat);

} // namespace zorvan::club
