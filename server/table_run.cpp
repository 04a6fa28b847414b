/*
 * Keeps each table match as the ordered list of steps that built it, together with what each seat
 * was sent. Deal, Step and Notice append to steps_, and Deal and Step also add to the seats'
 * histories. Replay drives those same three methods from logged steps, so a rebuilt match ends
 * with the same steps and histories as the live one.
 */
#include "server/table_run.h"

#include "game/match_messages.h"

namespace zorvan::club {

std::string Relayed(std::string_view frame, int seat) {
    std::string relayed(frame);
    // The last byte is overwritten with the sender's digit, for example '2' for seat 2. The frame
    // must not be empty.
    relayed.back() = static_cast<char>('0' + seat);
    return relayed;
}

std::string TableRun::Deal(const std::array<Card, kDeckSize + 1>& deck) {
    std::string message = referee_.StartDeal(deck);
    steps_.push_back({0, message});
    history_[1].push_back(message);
    history_[2].push_back(message);
    return message;
}

Verdict TableRun::Step(int seat, std::string_view frame) {
    const TableFrame read = ReadTableFrame(frame);
    const Verdict verdict = referee_.Judge(seat, read);
    if (verdict == Verdict::kUnknown) return verdict;
    if (read.Kind == TableFrameKind::kChat) {
        // A flood of chat is relayed as ever but not kept: the log is for the match.
        if (chat_[3 - seat].size() >= kChatKept) return verdict;
        steps_.push_back({seat, std::string(frame)});
        chat_[3 - seat].push_back(Relayed(frame, seat));
        return verdict;
    }
    steps_.push_back({seat, std::string(frame)});
    ++taken_[seat];
    history_[seat].push_back(OwnStepFrame(frame));
    if (verdict == Verdict::kRelay) history_[3 - seat].push_back(Relayed(frame, seat));
    return verdict;
}

void TableRun::Notice(std::string_view frame) {
    steps_.push_back({0, std::string(frame)});
}

bool TableRun::Replay(const LoggedStep& step) {
    if (step.seat == 0) {
        if (step.frame.empty() || step.frame.front() != 'b') {
            Notice(step.frame);
            return true;
        }
        const auto deal = ParseDealMessage(step.frame);
        // A deal step is accepted only when dealing its deck again produces exactly the logged
        // message, so a deal that does not follow from the referee's state fails the replay.
        return deal && Deal(deal->Deck) == step.frame;
    }
    // A seat frame from a seat other than 1 or 2, of the wrong size, or coming before any deal
    // cannot belong to a match.
    if ((step.seat != 1 && step.seat != 2) || step.frame.size() != kOnlineFrameSize ||
        referee_.DealNo() == 0)
        return false;
    // A step that ended the match is never in an open run: it is recorded at once.
    switch (Step(step.seat, step.frame)) {
    case Verdict::kRelay:
    case Verdict::kIgnore:
    case Verdict::kDeal:
        return true;
    default:
        return false;
    }
}

} // namespace zorvan::club
