/*
 * Stores finished deals as a line-based text record and reads them back, checking each deal by
 * replaying it card by card under the rules. DealRecorder collects a deal while it is played, and
 * MatchRecordText writes a header and one block per deal. ParseMatchRecord walks the lines with a
 * cursor on the current deal and half and replays each deal at its end line. ReplayDeal also turns
 * a deal into PlaySteps, one per card, with both hands and scores as the mover saw them.
 */
#include "game/deal_record.h"

#include "game/deal_play.h"
#include "game/rules.h"
#include "game/scoring.h"
#include "storage/cp1251.h"
#include "storage/file_io.h"

#include <cstdio>
#include <system_error>

namespace zorvan {

namespace {

// A record is a few kilobytes; anything far larger is not one.
constexpr std::size_t kMaxRecordBytes = 1 << 20;
// Limits the deal lines one record may hold; the parser refuses the next one.
constexpr int kMaxDeals = 64;

// Counts the filled slots 1..kHandSlots; slot 0 is not looked at.
int CountCards(const Hand& h) {
    int n = 0;
    for (int slot = 1; slot <= kHandSlots; ++slot)
        n += h[slot].IsEmpty() ? 0 : 1;
    return n;
}

// First slot holding `c`, or 0 when the hand lacks it; ReplayHalf takes 0 as a card not in the
// hand.
int SlotOf(const Hand& h, Card c) {
    for (int slot = 1; slot <= kHandSlots; ++slot)
        if (h[slot] == c) return slot;
    return 0;
}

// Stores the reason only when the caller asked for one and returns false, so callers can write
// return Fail(...).
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// Plays one half from `half`'s hands; false with the reason when a card does not fit.
bool ReplayHalf(const RecordedDeal& deal, int h, std::array<int, 3>& score, bool& endedEarly,
                std::vector<PlayStep>& steps, std::string* error) {
    // Rebuilds the half from its recorded hands alone, then plays each recorded card through the
    // same legality check and scoring the live game uses. Each step is taken before its card is
    // played, so it shows the position the mover faced.
    const RecordedHalf& half = deal.Halves[h];
    const std::string name = "half " + std::to_string(h + 1) + ": ";
    DealState s;
    s.Hands[1] = half.Hands[1];
    s.Hands[2] = half.Hands[2];
    // One bit per card number 1..32: card n sets bit n-1, so a card found in both hands, or twice
    // in one, is refused.
    std::uint32_t seen = 0;
    for (int p = 1; p <= 2; ++p) {
        s.HandCount[p] = CountCards(s.Hands[p]);
        for (int slot = 1; slot <= kHandSlots; ++slot) {
            const Card c = s.Hands[p][slot];
            if (c.IsEmpty()) continue;
            const std::uint32_t bit = std::uint32_t{1} << (c.Number() - 1);
            if (seen & bit) return Fail(error, name + "card " + c.Utf8() + " held twice");
            seen |= bit;
        }
        SortHand(s, p);
    }
    // A half always starts from two full hands, so a recorded hand with fewer than 8 cards is
    // refused.
    if (s.HandCount[1] != kHandSlots || s.HandCount[2] != kHandSlots)
        return Fail(error, name + "each hand must hold 8 cards");
    if (half.Leader < 1 || half.Leader > 2) return Fail(error, name + "no leader");
    s.Leader = half.Leader;
    // Each half is replayed on its own from its recorded hands, so no stock is left to deal from.
    s.DeckPos = kDeckPosStockEmpty;
    // Tricks are numbered across the deal: the second half starts at 9 whether or not the first
    // was played.
    int trick = h == 0 ? 1 : 9;
    for (std::size_t i = 0; i < half.Plays.size(); ++i) {
        const Card c = half.Plays[i];
        // endedEarly carries over from the first half, so any card after the deal's early end is
        // refused.
        if (endedEarly) return Fail(error, name + "card " + c.Utf8() + " after the deal ended");
        // The leader plays on an empty trick (TrickLen 1), the other player answers.
        const int mover = s.TrickLen == 1 ? s.Leader : OtherPlayer(s.Leader);
        const int slot = SlotOf(s.Hands[mover], c);
        if (slot == 0)
            return Fail(error, name + "card " + c.Utf8() + " is not in the hand of player " +
                                   std::to_string(mover));
        if (CardLegality(s, mover, slot, deal.Game) != kLegal)
            return Fail(error, name + "card " + c.Utf8() + " may not be played there");
        PlayStep step;
        step.Half = h + 1;
        step.Trick = trick;
        step.Player = mover;
        step.Own = s.Hands[mover];
        step.Other = s.Hands[OtherPlayer(mover)];
        // Led is the card to answer, empty when the mover leads.
        step.Led = s.TrickLen == 2 ? s.TrickCards[1] : Card::Empty();
        step.OwnScore = score[mover];
        step.OtherScore = score[OtherPlayer(mover)];
        step.Played = c;
        steps.push_back(step);
        PlayCard(s, mover, slot);
        SortHand(s, mover);
        if (s.TrickLen != 3) continue;
        const int winner = TrickWinner(s);
        score[winner] = TrickPoints(s.HandCount[winner], deal.Game, s.TrickCards[1],
                                    s.TrickCards[2], deal.OrderMode, score[winner]);
        s.Leader = winner;
        ClearTrick(s);
        ++trick;
        // Checked after every trick with the running scores of both halves, so a deal can end in
        // the middle of either half.
        endedEarly = DealEndsEarly(score[1], score[2], deal.Game, deal.OrderMode);
    }
    // A half that neither ended the deal early nor emptied both hands was cut short.
    if (!endedEarly && (s.HandCount[1] || s.HandCount[2]))
        return Fail(error, name + "the half is not played to its end");
    return true;
}

// Writes only the filled slots, in slot order, as CP1251 codes with single blanks between; an
// empty hand gives an empty string.
std::string HandText(const Hand& h) {
    std::string out;
    for (int slot = 1; slot <= kHandSlots; ++slot)
        if (!h[slot].IsEmpty()) out += (out.empty() ? "" : " ") + h[slot].Code();
    return out;
}

// Keeps the last two digits, zero-padded: 7 gives "07", 123 gives "23".
std::string Two(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}

// Date and time come out as two blank-separated words, which ParseTime reads back from the two
// words after "started".
std::string TimeText(const LocalTime& t) {
    return std::to_string(t.year) + "-" + Two(t.month) + "-" + Two(t.day) + " " + Two(t.hour) +
           ":" + Two(t.minute) + ":" + Two(t.second);
}

// Splits at blanks; runs of blanks count as one.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        // Leading and trailing blanks give no empty words, so an all-blank line gives none and the
        // parser skips it.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// The range check comes before the narrowing to int, so only values in lo..hi inclusive are
// returned.
std::optional<int> Number(std::string_view w, int lo, int hi) {
    const auto v = ParseDecimal(w);
    if (!v || *v < lo || *v > hi) return std::nullopt;
    return static_cast<int>(*v);
}

// Words from `from` on fill slots 1, 2, ... in order; fewer than kHandSlots leave the rest empty.
// Duplicates are not checked here; ReplayHalf catches them.
std::optional<Hand> ParseHand(const std::vector<std::string_view>& w, std::size_t from) {
    Hand h{};
    if (w.size() - from > kHandSlots) return std::nullopt;
    for (std::size_t i = from; i < w.size(); ++i) {
        const auto c = Card::FromCode(w[i]);
        if (!c || c->IsEmpty()) return std::nullopt;
        h[i - from + 1] = *c;
    }
    return h;
}

// Accepts exactly name=0 or name=1: "order=1" gives true, while "order=" or "order=10" gives
// nothing.
std::optional<bool> Flag(std::string_view w, std::string_view name) {
    if (w.size() != name.size() + 2 || w.substr(0, name.size()) != name || w[name.size()] != '=')
        return std::nullopt;
    if (w.back() == '0') return false;
    if (w.back() == '1') return true;
    return std::nullopt;
}

// The trailing %c catches any extra character: sscanf then returns 7 and the time is refused. Only
// each field's range is checked, not the day against the month, and a second of 60 passes.
bool ParseTime(std::string_view date, std::string_view time, LocalTime& t) {
    int y, mo, d, h, mi, s;
    char tail;
    const std::string text = std::string(date) + " " + std::string(time);
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) !=
        6)
        return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60 || y < 0 || h < 0 ||
        mi < 0 || s < 0)
        return false;
    t = {y, mo, d, h, mi, s};
    return true;
}

} // namespace

// Checks the half flags, replays the first half unless it was thrown in or has no leader, then
// demands a second half exactly when the first did not end the deal.
std::optional<std::vector<PlayStep>> ReplayDeal(const RecordedDeal& deal, std::string* error) {
    if (deal.Game < 1 || deal.Game > kGameCount) {
        Fail(error, "no game");
        return std::nullopt;
    }
    std::vector<PlayStep> steps;
    std::array<int, 3> score{};
    bool endedEarly = false;
    // Only the first half may be thrown in, as in ThrowInFirstHalf.
    if (deal.Halves[1].ThrownIn) {
        Fail(error, "only the first half can be thrown in");
        return std::nullopt;
    }
    // A thrown-in first half has no plays, so its hands are not replayed; play begins with half 2.
    const bool first = deal.Halves[0].Leader != 0 && !deal.Halves[0].ThrownIn;
    if (first && !ReplayHalf(deal, 0, score, endedEarly, steps, error)) return std::nullopt;
    const bool second = deal.Halves[1].Leader != 0;
    if (endedEarly && second) {
        Fail(error, "a second half after the deal ended");
        return std::nullopt;
    }
    if (!endedEarly && !second) {
        Fail(error, "the second half is missing");
        return std::nullopt;
    }
    if (second && !ReplayHalf(deal, 1, score, endedEarly, steps, error)) return std::nullopt;
    return steps;
}

// Lines end in CR LF. After the header, each deal gives its deal line, an optional order line, and
// for each recorded half its leader, both hands and either "thrown" or its plays, then "end".
std::string MatchRecordText(const MatchRecord& r) {
    std::string out = "zorvan-deals " + std::to_string(kDealRecordVersion) + "\r\n";
    out += "match " + std::to_string(r.MatchNo) + " " + r.Mode +
           " order=" + (r.Rules.OrderMode ? "1" : "0") + " all=" + (r.Rules.AllGames ? "1" : "0") +
           " long=" + (r.Rules.LongMatch ? "1" : "0") + "\r\n";
    out += "player " + OneLine(r.Player) + "\r\n";
    out += "started " + TimeText(r.Started) + "\r\n";
    if (!r.HistoryTime.empty())
        out += "history " + OneLine(r.HistoryTime) + " " + OneLine(r.HistoryDate) + "\r\n";
    for (const RecordedDeal& d : r.Deals) {
        out += "deal " + std::to_string(d.DealNo) + " game " + std::to_string(d.Game) + "\r\n";
        if (d.Orderer) {
            std::string used;
            // Ordered games are written as their digits run together: used 2, 5 and 7 give "257";
            // none gives "-", which the parser reads as an empty set.
            for (int k = 1; k <= 8; ++k)
                if (d.OrdererUsed.test(k)) used += char('0' + k);
            out +=
                "order " + std::to_string(d.Orderer) + " " + (used.empty() ? "-" : used) + "\r\n";
        }
        for (int h = 0; h < 2; ++h) {
            const RecordedHalf& half = d.Halves[h];
            // A half with leader 0 was not recorded and writes no lines.
            if (!half.Leader) continue;
            out +=
                "half " + std::to_string(h + 1) + " leader " + std::to_string(half.Leader) + "\r\n";
            out += "hand 1 " + HandText(half.Hands[1]) + "\r\n";
            out += "hand 2 " + HandText(half.Hands[2]) + "\r\n";
            // A thrown-in half keeps its hands but gets no play line.
            if (half.ThrownIn) {
                out += "thrown\r\n";
                continue;
            }
            std::string plays = "play";
            for (Card c : half.Plays)
                plays += " " + c.Code();
            out += plays + "\r\n";
        }
        out += "end\r\n";
    }
    return out;
}

// Reads line by line with two cursors: `deal` from a deal line to its end line, `half` from a half
// line to the next end. Each key is accepted only where the cursors allow it, and any other line
// fails with its number. Each deal is replayed at its end line, so a record that parses also
// replays.
std::optional<MatchRecord> ParseMatchRecord(std::string_view text, std::string* error) {
    if (text.size() > kMaxRecordBytes) {
        Fail(error, "not a deal record: too large");
        return std::nullopt;
    }
    const std::vector<std::string> lines = SplitLines(text);
    MatchRecord r;
    RecordedDeal* deal = nullptr;
    RecordedHalf* half = nullptr;
    bool haveMatch = false;
    // Sets the reason with a one-based line number and returns nothing, so each branch can return
    // bad(...) directly.
    const auto bad = [&](std::size_t i, const std::string& why) {
        Fail(error, "line " + std::to_string(i + 1) + ": " + why);
        return std::nullopt;
    };
    if (lines.empty() || lines[0].rfind("zorvan-deals ", 0) != 0)
        return bad(0, "not a deal record");
    // 13 is the length of "zorvan-deals ", so the version is read from the rest of the first line.
    const auto version = Number(std::string_view(lines[0]).substr(13), 1, 1000000);
    if (!version) return bad(0, "not a deal record");
    if (*version != kDealRecordVersion)
        return bad(0, "version " + std::to_string(*version) + " is not known here");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const auto w = Words(line);
        if (w.empty()) continue;
        const std::string_view key = w[0];
        // Header keys are accepted only outside a deal, so they may repeat, even between deals; a
        // later line overwrites the earlier value.
        if (key == "match" && !deal) {
            if (w.size() != 6) return bad(i, "match wants a number, a mode and three options");
            const auto no = Number(w[1], 0, 1000000000);
            const auto o = Flag(w[3], "order"), a = Flag(w[4], "all"), l = Flag(w[5], "long");
            if (!no || !o || !a || !l) return bad(i, "a bad match line");
            if (w[2] != "computer" && w[2] != "duel" && w[2] != "table")
                return bad(i, "an unknown mode");
            r.MatchNo = *no;
            r.Mode = std::string(w[2]);
            r.Rules = {*o, *a, *l};
            haveMatch = true;
        } else if (key == "player" && !deal) {
            // Keeps everything after "player " (7 bytes) as it stands, blanks included, rather
            // than the split words.
            r.Player = line.size() > 7 ? std::string(line.substr(7)) : std::string();
        } else if (key == "started" && !deal) {
            if (w.size() != 3 || !ParseTime(w[1], w[2], r.Started)) return bad(i, "a bad time");
        } else if (key == "history" && !deal) {
            if (w.size() != 3) return bad(i, "history wants a time and a date");
            r.HistoryTime = std::string(w[1]);
            r.HistoryDate = std::string(w[2]);
        } else if (key == "deal" && !deal) {
            if (!haveMatch) return bad(i, "a deal before the match line");
            if (static_cast<int>(r.Deals.size()) >= kMaxDeals) return bad(i, "too many deals");
            if (w.size() != 4 || w[2] != "game") return bad(i, "deal wants a number and a game");
            const auto no = Number(w[1], 1, 1000), g = Number(w[3], 1, kGameCount);
            if (!no || !g) return bad(i, "a bad deal line");
            // This pointer into r.Deals would move on the next emplace_back, but that only happens
            // on a deal line, which needs `deal` to be null again. OrderMode is copied from the
            // match line as it stands now.
            deal = &r.Deals.emplace_back();
            deal->DealNo = *no;
            deal->Game = static_cast<GameKind>(*g);
            deal->OrderMode = r.Rules.OrderMode;
            half = nullptr;
        } else if (key == "order" && deal && !half) {
            if (w.size() != 3) return bad(i, "order wants a player and the games ordered");
            const auto p = Number(w[1], 1, 2);
            if (!p) return bad(i, "a bad orderer");
            deal->Orderer = *p;
            if (w[2] != "-")
                for (char c : w[2]) {
                    if (c < '1' || c > '8') return bad(i, "a bad list of orders");
                    // OrdererUsed is indexed by the game digit itself, 1..8; bit 0 stays unused,
                    // as in MatchRecordText.
                    deal->OrdererUsed.set(static_cast<std::size_t>(c - '0'));
                }
        } else if (key == "half" && deal) {
            if (w.size() != 4 || w[2] != "leader")
                return bad(i, "half wants a number and a leader");
            const auto n = Number(w[1], 1, 2), l = Number(w[3], 1, 2);
            // Each half may appear once per deal: a second line for the same half finds its Leader
            // already set.
            if (!n || !l || deal->Halves[*n - 1].Leader) return bad(i, "a bad half line");
            // Once half 2 has begun, half 1 may not follow, so the halves come as 1 then 2 or
            // either alone.
            if (half == &deal->Halves[1]) return bad(i, "the halves are out of order");
            half = &deal->Halves[*n - 1];
            half->Leader = *l;
        } else if (key == "hand" && half) {
            // ParseHand runs only when w[1] exists and names player 1 or 2; a later hand line for
            // the same player overwrites the earlier one.
            const auto p = w.size() >= 2 ? Number(w[1], 1, 2) : std::nullopt;
            const auto h = p ? ParseHand(w, 2) : std::nullopt;
            if (!h) return bad(i, "a bad hand");
            half->Hands[*p] = *h;
        } else if (key == "play" && half && !half->ThrownIn) {
            // A half plays 2 × 8 cards, so one play line holds at most 16; further play lines
            // append to the same list, and the replay refuses any surplus.
            if (w.size() > 1 + 2 * kHandSlots) return bad(i, "too many cards");
            for (std::size_t k = 1; k < w.size(); ++k) {
                const auto c = Card::FromCode(w[k]);
                if (!c || c->IsEmpty()) return bad(i, "a bad card");
                half->Plays.push_back(*c);
            }
        } else if (key == "thrown" && half == &deal->Halves[0] && half->Plays.empty()) {
            half->ThrownIn = true;
        } else if (key == "end" && deal) {
            std::string why;
            // The whole deal is checked here, so a parsed record holds only deals that replay.
            if (!ReplayDeal(*deal, &why))
                return bad(i, "deal " + std::to_string(deal->DealNo) + ": " + why);
            deal = nullptr;
            half = nullptr;
        } else {
            // The key is cut to its first 20 bytes and converted from CP1251 for the message.
            return bad(i, "unexpected \"" + Cp1251ToUtf8(key.substr(0, 20)) + "\"");
        }
    }
    // Both end-of-text errors are reported against the last line.
    if (deal) return bad(lines.size() - 1, "the last deal has no end");
    if (!haveMatch) return bad(lines.size() - 1, "no match line");
    return r;
}

// The size on disk is checked first so a huge file is refused before it is read; if the size
// cannot be found, the read goes ahead and ParseMatchRecord checks the length again.
std::optional<MatchRecord> ReadMatchRecord(const std::filesystem::path& file, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxRecordBytes) {
        Fail(error, "not a deal record: too large");
        return std::nullopt;
    }
    const auto bytes = ReadWholeFile(file);
    if (!bytes) {
        Fail(error, "cannot read " + file.string());
        return std::nullopt;
    }
    return ParseMatchRecord(*bytes, error);
}

std::filesystem::path DealRecordFolder(const std::string& programFolder) {
    return std::filesystem::path(programFolder) / "History" / "Deals";
}

std::filesystem::path DealRecordPath(const std::string& programFolder, const LocalTime& t) {
    // Year, month and day run together, then a dash and the time, so names of a four-digit year
    // sort in time order; FindMatchRecord depends on that to pick the newest.
    const std::string name = "Zorvan2_D" + std::to_string(t.year) + Two(t.month) + Two(t.day) +
                             "-" + Two(t.hour) + Two(t.minute) + Two(t.second) + ".txt";
    return DealRecordFolder(programFolder) / name;
}

bool WriteMatchRecord(const std::filesystem::path& file, const MatchRecord& record) {
    std::error_code ec;
    // Errors from creating the folders are not reported; the result is only that of the write.
    std::filesystem::create_directories(file.parent_path(), ec);
    return WriteFileReplacing(file, MatchRecordText(record));
}

std::filesystem::path FindMatchRecord(const std::string& programFolder, std::string_view time,
                                      std::string_view date, std::string_view player) {
    // Strips blanks at both ends, so padded history cells compare equal to the record's words.
    const auto trim = [](std::string_view s) {
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        return s;
    };
    std::error_code ec;
    std::filesystem::directory_iterator it(DealRecordFolder(programFolder), ec);
    // A missing or unreadable folder gives an empty path, the same as no match.
    if (ec) return {};
    std::filesystem::path found;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Zorvan2_D", 0) != 0 || entry.path().extension() != ".txt") continue;
        // Every candidate file is parsed and replayed in full, so a damaged record is skipped.
        const auto r = ReadMatchRecord(entry.path());
        if (!r || r->HistoryTime != trim(time) || r->HistoryDate != trim(date)) continue;
        // The history row names the player, or the players joined with "/".
        const std::string_view p = trim(player);
        // Only the part of the row before the first "/" is compared: "A/B" is compared as "A". A
        // record with no player matches any row.
        if (!r->Player.empty() && p.substr(0, p.find('/')) != trim(r->Player)) continue;
        // Among several matches the greatest path, the newest name, wins.
        if (found.empty() || entry.path() > found) found = entry.path();
    }
    return found;
}

// Resets the whole recorded deal; until HalfBegins is called, half_ is 0 and Played drops cards.
void DealRecorder::Start(int dealNo, bool orderMode) {
    deal_ = RecordedDeal{};
    deal_.DealNo = dealNo;
    deal_.OrderMode = orderMode;
    half_ = 0;
}

// usedBefore is the orderer's set of games from before this deal's order, as the order line writes
// it.
void DealRecorder::Ordered(int player, const GamesUsedSet& usedBefore) {
    deal_.Orderer = player;
    deal_.OrdererUsed = usedBefore;
}

// Copies the leader and both hands as they stand, so it belongs after the half is dealt and before
// its first card; a half outside 1..2 is ignored.
void DealRecorder::HalfBegins(int half, const DealState& state) {
    if (half < 1 || half > 2) return;
    half_ = half;
    RecordedHalf& h = deal_.Halves[half - 1];
    h = RecordedHalf{};
    h.Leader = state.Leader;
    h.Hands[1] = state.Hands[1];
    h.Hands[2] = state.Hands[2];
}

// Marks only the first half; half_ stays as it is, so HalfBegins(2, ...) must follow before the
// second half's cards are kept.
void DealRecorder::ThrownIn() {
    deal_.Halves[0].ThrownIn = true;
}

void DealRecorder::Played(Card card) {
    if (half_) deal_.Halves[half_ - 1].Plays.push_back(card);
}

} // namespace zorvan

namespace zorvan {

// Plays one whole deal with uniformly chosen legal cards and records it through DealRecorder in
// the same order of calls as a live game, so the result can be written or replayed.
RecordedDeal PlayRandomDeal(GameKind game, bool orderMode, int firstLeader, std::mt19937_64& gen,
                            const GamesUsedSet& usedBefore) {
    DealPlay play;
    Shuffle(play.State, gen);
    StartDeal(play, firstLeader, game, orderMode);
    DealRecorder rec;
    rec.Start(1, orderMode);
    if (orderMode) rec.Ordered(firstLeader, usedBefore);
    rec.HalfBegins(1, play.State);
    // After a throw-in the second half is already dealt, so its starting hands are recorded at
    // once.
    if (!AnnounceAndThrowIn(play).FirstHalfPlayed) {
        rec.ThrownIn();
        rec.HalfBegins(2, play.State);
    }
    while (!play.Over) {
        const int mover = PlayerToMove(play);
        std::array<int, kHandSlots> legal{};
        int n = 0;
        const std::uint16_t mask = LegalSlotMask(play.State, mover, game);
        // Bit `slot` of the mask marks a legal slot; bit 0 is not used.
        for (int slot = 1; slot <= kHandSlots; ++slot)
            if (mask & (1u << slot)) legal[n++] = slot;
        // A mover without a legal slot ends the loop instead of spinning.
        if (n == 0) break;
        const int slot = legal[UniformBelow(gen, n)];
        // The card is taken from its slot before PlayTrickCard plays it and re-sorts the hand,
        // which moves cards between slots.
        rec.Played(play.State.Hands[mover][slot]);
        const TrickOutcome t = PlayTrickCard(play, slot);
        if (!t.Complete) continue;
        // Taken before GatherTrick, which may deal the second half and set SecondHalfDealt; that
        // change marks when to record the second half's hands.
        const bool wasFirstHalf = !play.SecondHalfDealt && !play.ThrownIn;
        GatherTrick(play);
        if (wasFirstHalf && play.SecondHalfDealt) rec.HalfBegins(2, play.State);
    }
    rec.Ended(game);
    return rec.Deal();
}

} // namespace zorvan
