// Any bytes from the two seats of a table, cut into frames as the server cuts them, mixed with the
// steps a fair client would send: the referee never crashes, a refused frame changes nothing, only
// the seat on move gets a step through, and no match runs past its last deal.
#include "game/match_messages.h"
#include "game/rules.h"
#include "game/scoring.h"
#include "game/table_frames.h"
#include "game/table_stream.h"
#include "server/table_referee.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace {

using namespace zorvan;
using namespace zorvan::club;

// The step a fair client on move would send now.
std::string FairStep(const TableReferee& referee) {
    const DealPlay& deal = referee.Deal();
    switch (referee.Phase()) {
    case TablePhase::kWaitBegin:
        return BeginStep();
    case TablePhase::kWaitOrder:
        for (int k = 1; k <= 8; ++k)
            if (OrderButtonEnabled(referee.OrdersUsed(deal.State.Leader), k)) return OrderStep(k);
        return OrderStep(7);
    case TablePhase::kWaitThrowIn:
        return ThrowInStep();
    case TablePhase::kWaitCard: {
        const auto mask = LegalSlotMask(deal.State, PlayerToMove(deal), deal.Game);
        for (int slot = 1; slot <= kHandSlots; ++slot)
            if (mask & (1u << slot)) return CardStep(slot, false);
        return CardStep(1, false);
    }
    case TablePhase::kWaitGather:
        return GatherStep();
    case TablePhase::kWaitNext:
        return NextDealStep();
    case TablePhase::kMatchOver:
        return FinalScoreStep(referee.MatchScore()[1]);
    }
    return {};
}

struct Snapshot {
    TablePhase phase;
    int dealNo;
    std::array<int, 3> hands;
    int trickLen;
    GameKind game;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TableReferee& r) {
    const DealState& s = r.Deal().State;
    return {r.Phase(), r.DealNo(), s.HandCount, s.TrickLen, r.Deal().Game};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    TableReferee referee(1 + data[0] % 10);
    const int deals = MatchLength(referee.Rules());
    std::mt19937_64 rng(data[0]);
    auto deal = [&] {
        DealState d;
        Shuffle(d, rng);
        if (!ParseDealMessage(referee.StartDeal(d.Deck))) std::abort();
    };
    deal();
    // False once the match has ended.
    auto judge = [&](int seat, const std::string& frame) {
        if (frame.size() != static_cast<std::size_t>(kOnlineFrameSize)) std::abort();
        const Snapshot before = Take(referee);
        const int onMove = referee.SeatOnMove();
        const TableFrame read = ReadTableFrame(frame);
        switch (referee.Judge(seat, read)) {
        case Verdict::kRelay:
            if (read.Kind != TableFrameKind::kChat && seat != onMove) std::abort();
            break;
        case Verdict::kDeal:
            if (seat != 1 || before.phase != TablePhase::kWaitNext) std::abort();
            deal();
            break;
        case Verdict::kFinished:
            if (seat != 1 || before.phase != TablePhase::kMatchOver) std::abort();
            return false;
        case Verdict::kIgnore:
        case Verdict::kUnknown:
            if (!(Take(referee) == before)) std::abort();
            break;
        case Verdict::kTimeOut:
        case Verdict::kLeave:
        case Verdict::kForfeit:
            if (!(Take(referee) == before)) std::abort();
            return false; // the table server ends the match here
        }
        if (referee.DealNo() > deals) std::abort();
        return true;
    };
    // Each read: a control byte (bit 0 the seat, bit 1 the fair step of the seat on move instead
    // of input, bits 2-7 the length of the input read), then that many bytes.
    std::array<FrameSplitter, 3> streams{FrameSplitter(false), FrameSplitter(false),
                                         FrameSplitter(false)};
    std::size_t at = 1;
    while (at < size) {
        const std::uint8_t control = data[at++];
        int seat = 1 + (control & 1);
        if (control & 2) {
            seat = referee.SeatOnMove() == 0 ? 1 : referee.SeatOnMove();
            streams[seat].Append(WireMessage(
                seat == 1 ? MatchMode::kOnlineSeat1 : MatchMode::kOnlineSeat2, FairStep(referee)));
        } else {
            const std::size_t n = std::min<std::size_t>(1 + (control >> 2), size - at);
            streams[seat].Append(std::string_view(reinterpret_cast<const char*>(data + at), n));
            at += n;
        }
        while (const auto frame = streams[seat].Next())
            if (!judge(seat, *frame)) return 0;
        if (streams[seat].Buffered() >= static_cast<std::size_t>(kOnlineFrameSize)) std::abort();
    }
    return 0;
}
