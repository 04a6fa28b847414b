// The replay form of `zorvan-tool deal` is what other implementations compare against, so its
// output is pinned line by line for deals checked by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

// Runs the tool at ZORVAN_TOOL_PATH with "deal" and the given words. The 2>&1 folds error text
// into the returned string, so the bad-input test sees what the tool printed when it refused. On a
// popen failure *status is left as the caller set it.
std::string RunDealTool(const std::string& args, int* status) {
    // The arguments are pasted into a shell line unquoted, so each space-separated word reaches
    // the tool as its own argument and card lists must contain no spaces.
    const std::string command = std::string(ZORVAN_TOOL_PATH) + " deal " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string out;
    std::array<char, 512> buffer{};
    // fgets stops at a newline or after 511 bytes. Appending every chunk rebuilds lines longer
    // than the buffer exactly, so the comparison still sees whole lines.
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        out += buffer.data();
    *status = pclose(pipe);
    return out;
}

// The first 16 positions hold the groups of 7, 8, 9 and 1 and the rest hold В, Д, К and Т. In the
// case using this deck, the first half is thrown in (thrownin=1), so printing starts at trick 9.
constexpr const char* kLowFirstHalf = "7ч,7б,7к,7п,8ч,8б,8к,8п,9ч,9б,9к,9п,1ч,1б,1к,1п,"
                                      "Вч,Вб,Вк,Вп,Дч,Дб,Дк,Дп,Кч,Кб,Кк,Кп,Тч,Тб,Тк,Тп";
constexpr const char* kDeckA = "1б,Кк,Тч,9б,Вп,9к,Дб,7п,8к,Дч,1ч,Дк,8п,8б,Кб,7б,"
                               "Вк,7к,8ч,Вб,Дп,1к,9п,Тп,1п,Тб,Кч,Тк,Кп,7ч,Вч,9ч";

// Each line holds the trick number, the leader, both cards in play order, the winner, the trick's
// points and both running scores. The points are added only to the winner's score; in the second
// case trick 11 moves score2 from -11 to -34 with points -23.
TEST(DealReplay, PrintsEveryTrickAndTheResult) {
    struct Case {
        const char* name;
        std::string args;
        const char* output;
    };
    // In the first case the two -8 tricks (11 and 15) bring score2 to -16, and the deal stops
    // after trick 15 with early=1. In the second case -51 + -45 = -96, the 96 points named in the
    // case.
    const Case cases[] = {
        {"no boys: thrown in, ends at the fourth king",
         std::string("--deck ") + kLowFirstHalf +
             " --game 2 --ordered 0 --leader 2 --policy lowest",
         "trick=9 lead=2 cards=Вк,Вб winner=2 points=0 score1=0 score2=0\n"
         "trick=10 lead=2 cards=Дк,Дб winner=2 points=0 score1=0 score2=0\n"
         "trick=11 lead=2 cards=Кк,Кб winner=2 points=-8 score1=0 score2=-8\n"
         "trick=12 lead=2 cards=Тк,Тб winner=2 points=0 score1=0 score2=-8\n"
         "trick=13 lead=2 cards=Вч,Вп winner=2 points=0 score1=0 score2=-8\n"
         "trick=14 lead=2 cards=Дч,Дп winner=2 points=0 score1=0 score2=-8\n"
         "trick=15 lead=2 cards=Кч,Кп winner=2 points=-8 score1=0 score2=-16\n"
         "result score1=0 score2=-16 early=1 thrownin=1\n"},
        {"all: 96 points, the Zorvan forced in trick 11",
         std::string("--deck ") + kDeckA + " --game 7 --ordered 0 --leader 1 --policy lowest",
         "trick=1 lead=1 cards=9к,8к winner=1 points=-1 score1=-1 score2=0\n"
         "trick=2 lead=1 cards=Кк,Дк winner=1 points=-9 score1=-10 score2=0\n"
         "trick=3 lead=1 cards=9б,7б winner=1 points=-1 score1=-11 score2=0\n"
         "trick=4 lead=1 cards=1б,8б winner=1 points=-1 score1=-12 score2=0\n"
         "trick=5 lead=1 cards=Дб,Кб winner=2 points=-9 score1=-12 score2=-9\n"
         "trick=6 lead=2 cards=8п,7п winner=2 points=-1 score1=-12 score2=-10\n"
         "trick=7 lead=2 cards=1ч,Тч winner=1 points=-5 score1=-17 score2=-10\n"
         "trick=8 lead=1 cards=Вп,Дч winner=1 points=-15 score1=-32 score2=-10\n"
         "trick=9 lead=1 cards=Вк,7к winner=1 points=-1 score1=-33 score2=-10\n"
         "trick=10 lead=1 cards=9п,Тп winner=2 points=-1 score1=-33 score2=-11\n"
         "trick=11 lead=2 cards=1к,Кч winner=2 points=-23 score1=-33 score2=-34\n"
         "trick=12 lead=2 cards=Тк,1п winner=2 points=-1 score1=-33 score2=-35\n"
         "trick=13 lead=2 cards=Вб,Дп winner=2 points=-5 score1=-33 score2=-40\n"
         "trick=14 lead=2 cards=Тб,Кп winner=2 points=-5 score1=-33 score2=-45\n"
         "trick=15 lead=2 cards=7ч,8ч winner=1 points=-5 score1=-38 score2=-45\n"
         "trick=16 lead=1 cards=Вч,9ч winner=1 points=-13 score1=-51 score2=-45\n"
         "result score1=-51 score2=-45 early=0 thrownin=0\n"},
    };
    for (const Case& c : cases) {
        int status = -1;
        // The output must match byte for byte, trailing newline included.
        EXPECT_EQ(RunDealTool(c.args, &status), c.output) << c.name;
        EXPECT_EQ(status, 0) << c.name;
    }
}

// The inputs are: a two-card deck, a full-length list with 7ч twice, game 15, a non-numeric seed,
// no deck or seed, no game, and a seed together with a one-card deck.
TEST(DealReplay, RejectsBadInput) {
    const char* const bad[] = {
        "--deck 7ч,7б --game 1",
        "--deck 7ч,7ч,7к,7п,8ч,8б,8к,8п,9ч,9б,9к,9п,1ч,1б,1к,1п,Вч,Вб,Вк,Вп,Дч,Дб,Дк,Дп,Кч,Кб,"
        "Кк,Кп,Тч,Тб,Тк,Тп --game 1",
        "--seed 1 --game 15",
        "--seed x --game 1",
        "--game 1",
        "--seed 1",
        "--seed 1 --deck 7ч --game 1",
    };
    for (const char* args : bad) {
        // Status starts at 0, so a popen failure, which leaves it untouched, fails the EXPECT_NE
        // check instead of passing.
        int status = 0;
        const std::string out = RunDealTool(args, &status);
        EXPECT_NE(status, 0) << args;
        // The tool must refuse before playing; even one printed trick line fails the test.
        EXPECT_EQ(out.find("trick="), std::string::npos) << args;
    }
}

TEST(DealReplay, SeedFormIsReproducible) {
    int a = -1, b = -1;
    // Running twice with the same seed must give byte-identical output. The output also has to
    // contain a "hand1 " line and the result line.
    const std::string first = RunDealTool("--seed 42 --game 14 --ordered", &a);
    EXPECT_EQ(first, RunDealTool("--seed 42 --game 14 --ordered", &b));
    EXPECT_EQ(a, 0);
    EXPECT_NE(first.find("hand1 "), std::string::npos);
    EXPECT_NE(first.find("result score1="), std::string::npos);
}

} // namespace
