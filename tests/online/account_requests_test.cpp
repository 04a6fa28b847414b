// The account requests of the game against the real club server on a fresh database.
#include "online/account_requests.h"
#include "online/account_session.h"
#include "online/club_addresses.h"
#include "storage/file_io.h"

#include "club_server_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing_support::ClubServerProcess;
using testing_support::TempFolder;

// A missing fixture file yields an empty string, which callers catch by checking for emptiness.
std::string Fixture(const char* name) {
    return ReadWholeFile(std::filesystem::path(ONLINE_TEST_DATA) / name).value_or("");
}

// The registration date given here is replaced by the server, and the default password is ASCII
// without blanks.
TVelUser User(const std::string& nick, const std::string& pw = "secret1") {
    TVelUser u;
    u.Nick = nick;
    u.Pw = pw;
    u.City = "Hanoi"; // holds "no": data after "$" must not read as the marker
    u.Country1 = "Vietnam";
    u.Country2 = "2-050";
    u.Sex = 'W';
    u.EMail = "noname@mail.ru";
    u.DateR = "01.02.2003";
    return u;
}

class AccountRequests : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "the club server did not start";
        address_ = server_.Origin() + "/accounts.php";
    }

    // temp_ is declared before server_, so its folder exists when the server starts on it and is
    // removed only after the server is destroyed.
    TempFolder temp_;
    ClubServerProcess server_{temp_.path()};
    WebClient client_;
    std::string address_;
};

TEST_F(AccountRequests, RegistrationCreatesOnceAndRefusesBadFields) {
    EXPECT_EQ(RegisterAccount(client_, address_, User("Anna")), RegisterResult::Created);
    // A nick that differs only in letter case is refused.
    EXPECT_EQ(RegisterAccount(client_, address_, User("anna")), RegisterResult::NickTaken)
        << "nicks are unique whatever their case";
    struct Case {
        const char* name;
        TVelUser user;
    };
    // The cases are a one-character nick, a nick of non-ASCII bytes, a nick with a blank, an email
    // starting with @, and a country name that does not fit the country code. Each one is refused
    // with no reply, so the account count stays at 1.
    TVelUser shortNick = User("A"), cyrillicNick = User("\xC0\xED\xFF"), blankNick = User("An na"),
             atFirst = User("Bella"), wrongKey = User("Clara");
    atFirst.EMail = "@mail.ru";
    wrongKey.Country1 = "Russia"; // the code names Vietnam
    for (const auto& c : {Case{"short_nick", shortNick}, Case{"cyrillic_nick", cyrillicNick},
                          Case{"blank_in_nick", blankNick}, Case{"at_first", atFirst},
                          Case{"key_not_of_code", wrongKey}})
        EXPECT_EQ(RegisterAccount(client_, address_, c.user), RegisterResult::NoReply) << c.name;
    EXPECT_EQ(CountAccounts(client_, address_), 1);
}

TEST_F(AccountRequests, ReadAccountGivesTheServersRecordNotTheClaimedOne) {
    TVelUser claimed = User("Anna");
    claimed.City = "\xD5\xE0\xED\xEE\xE9"; // Cyrillic "Hanoi": allowed for the city
    // R01, R04 and R05 are set by the client, but the server keeps its own starting values: "xxx",
    // 0 and 0.
    claimed.R04 = 1000000;                 // a balance the client may not give itself
    claimed.R05 = 7;
    claimed.R01 = "abc";
    ASSERT_EQ(RegisterAccount(client_, address_, claimed), RegisterResult::Created);

    TVelUser wrong = User("Anna", "secret2");
    // A wrong password and an unknown nick give the same Refused result.
    EXPECT_EQ(ReadAccount(client_, address_, wrong), ReadResult::Refused);
    TVelUser nobody = User("Nobody");
    EXPECT_EQ(ReadAccount(client_, address_, nobody), ReadResult::Refused);

    // The nick lookup ignores case. City is cleared so that the check below proves the value came
    // from the server.
    TVelUser read = User("ANNA");
    read.City.clear();
    ASSERT_EQ(ReadAccount(client_, address_, read), ReadResult::Read);
    EXPECT_EQ(read.City, claimed.City);
    EXPECT_EQ(read.Country1, "Vietnam");
    EXPECT_EQ(read.Country2, "2-050");
    EXPECT_EQ(read.Sex, 'W');
    EXPECT_EQ(read.EMail, "noname@mail.ru");
    EXPECT_EQ(read.DateR.size(), 10u);
    EXPECT_NE(read.DateR, "01.02.2003") << "the server dates the registration";
    EXPECT_EQ(read.R01, "xxx");
    EXPECT_EQ(read.R04, 0);
    EXPECT_EQ(read.R05, 0);
}

TEST_F(AccountRequests, FreshGameRecordPlaceAndTopList) {
    const TVelUser anna = User("Anna");
    ASSERT_EQ(RegisterAccount(client_, address_, anna), RegisterResult::Created);
    TVelGame game;
    game.Kon = 99;
    game.Place = 5;
    ASSERT_EQ(ReadGameRecord(client_, address_, anna, game), ReadResult::Read);
    // A fresh record reads as zeros with R2 "#", while Place keeps the caller's 5 because this
    // request does not set it.
    EXPECT_EQ(game.Kon, 0);
    EXPECT_EQ(game.Rating, 0);
    EXPECT_EQ(game.R2, "#");
    EXPECT_EQ(game.Place, 5) << "the place is read by its own request";
    EXPECT_EQ(ReadGameRecord(client_, address_, User("Anna", "wrong1"), game), ReadResult::Refused);

    // With only this account on the server, the place for 12.5 is 1.
    EXPECT_EQ(ReadOwnAccountPlace(client_, address_, 12.5), 1);
    const auto top = ReadAccountTopList(client_, address_);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->empty()) << "accounts that never played are not listed";
}

TEST_F(AccountRequests, TransferMovesVelsOnlyWithinTheBalance) {
    const TVelUser anna = User("Anna"), boris = User("Boris");
    ASSERT_EQ(RegisterAccount(client_, address_, anna), RegisterResult::Created);
    ASSERT_EQ(RegisterAccount(client_, address_, boris), RegisterResult::Created);
    // A balance of 50 is credited directly through the server before the transfers.
    ASSERT_TRUE(server_.Credit("Anna", 50));

    struct Case {
        const char* name;
        TVelUser from;
        std::string to;
        long long amount;
        TransferResult result;
    };
    // The order matters. Every failure moves nothing, then 20 and 30 use up the whole 50, so a
    // further 1 is too much. The balances end at 0 and 50.
    const Case cases[] = {
        {"wrong_password", User("Anna", "wrong1"), "Boris", 5, TransferResult::Refused},
        {"no_recipient", anna, "Nobody", 5, TransferResult::NoRecipient},
        {"over_balance", anna, "Boris", 51, TransferResult::TooLow},
        {"to_self", anna, "Anna", 5, TransferResult::Failed},
        {"empty", anna, "Boris", 0, TransferResult::Failed},
        {"negative", anna, "Boris", -5, TransferResult::Failed},
        {"part", anna, "Boris", 20, TransferResult::Done},
        {"rest", anna, "Boris", 30, TransferResult::Done},
        {"nothing_left", anna, "Boris", 1, TransferResult::TooLow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransferVels(client_, address_, c.from, c.to, c.amount), c.result) << c.name;

    long long balance = -1;
    ASSERT_EQ(ReadPoints(client_, address_, anna, balance), ReadResult::Read);
    EXPECT_EQ(balance, 0);
    ASSERT_EQ(ReadPoints(client_, address_, boris, balance), ReadResult::Read);
    EXPECT_EQ(balance, 50);
    EXPECT_EQ(ReadPoints(client_, address_, User("Boris", "wrong1"), balance), ReadResult::Refused);
}

TEST_F(AccountRequests, ProfileTravelsWithTheBytesThatCutARawBody) {
    const TVelUser anna = User("Anna");
    ASSERT_EQ(RegisterAccount(client_, address_, anna), RegisterResult::Created);
    // A profile that was never saved reads back equal to a default TInfo14.
    TInfo14 empty;
    ASSERT_EQ(ReadProfile(client_, address_, "Anna", empty), ReadResult::Read);
    EXPECT_EQ(empty, TInfo14{});

    TInfo14 info;
    info.Name1 = "Anna Maria"; // blanks are allowed in the profile
    // The fields carry quotes, semicolons, percent signs, ampersands and non-ASCII bytes, and all
    // must come back unchanged.
    info.About = "\xCF\xF0\xE8\xE2\xE5\xF2, it's me; 100% \"no\" fun";
    info.WebSite = "https://a.example/?x=1&y=2%20";
    info.FaceBook = "fb.example/anna";
    info.YouTube = "'; DROP TABLE accounts; --";
    ASSERT_EQ(SaveProfile(client_, address_, anna, info), SaveResult::Saved);
    EXPECT_EQ(SaveProfile(client_, address_, User("Anna", "wrong1"), TInfo14{}),
              SaveResult::Refused);

    TInfo14 read;
    ASSERT_EQ(ReadProfile(client_, address_, "anna", read), ReadResult::Read);
    EXPECT_EQ(read, info);
    EXPECT_EQ(ReadProfile(client_, address_, "Nobody", read), ReadResult::Refused);
}

TEST_F(AccountRequests, PictureIsKeptOnlyWhenItIsA200By250Jpeg) {
    const TVelUser anna = User("Anna");
    ASSERT_EQ(RegisterAccount(client_, address_, anna), RegisterResult::Created);
    // No picture exists before one is saved.
    EXPECT_FALSE(ReadPicture(client_, "Anna"));

    const std::string photo = Fixture("photo_200x250.jpg");
    ASSERT_FALSE(photo.empty());
    EXPECT_EQ(SavePicture(client_, address_, anna, Fixture("wrong_size.jpg")),
              SaveResult::NotSaved);
    EXPECT_EQ(SavePicture(client_, address_, anna, "not a picture"), SaveResult::NotSaved);
    EXPECT_EQ(SavePicture(client_, address_, User("Anna", "wrong1"), photo), SaveResult::Refused);
    ASSERT_EQ(SavePicture(client_, address_, anna, photo), SaveResult::Saved);

    // ReadPicture takes its address from SetClubServer rather than from address_. The setting is
    // cleared before the checks so that a failing expectation cannot leave it set.
    ASSERT_TRUE(SetClubServer(server_.Origin()));
    const auto read = ReadPicture(client_, "Anna");
    // A nick shaped like a relative path yields no picture.
    const auto nobody = ReadPicture(client_, "../club");
    SetClubServer("");
    EXPECT_EQ(read, photo);
    EXPECT_FALSE(nobody);
}

TEST_F(AccountRequests, SessionCreatesLogsInSignsOutAndRestores) {
    AccountSession s;
    s.user = User("Anna", "pw with");
    // The refused registration leaves the session logged out and resets its date to "00.00.0000".
    EXPECT_EQ(CreateAccount(s, client_, address_, "13.12.2026"), RegisterResult::NoReply)
        << "a blank cannot be in a password";
    EXPECT_EQ(s.state, AccountState::NotLoggedIn);
    EXPECT_EQ(s.user.DateR, "00.00.0000");

    s.user = User("Anna", "pw-with");
    ASSERT_EQ(CreateAccount(s, client_, address_, "13.12.2026"), RegisterResult::Created);
    EXPECT_EQ(s.state, AccountState::LoggedIn);
    EXPECT_EQ(s.members, 1);
    EXPECT_TRUE(s.gameRead);
    EXPECT_EQ(s.game.Place, 1);

    ASSERT_TRUE(server_.Credit("Anna", 9));
    SignOut(s);
    EXPECT_EQ(s.state, AccountState::NotLoggedIn);
    // Signing out clears the balance held in the session.
    EXPECT_EQ(s.user.R04, 0);

    // The remembered password had a blank where the service has "-".
    const auto file = temp_ / kRememberedLoginFileName;
    ASSERT_TRUE(WriteRememberedLogin(file, "Anna", "pw with"));
    AccountSession restored;
    // Reading the file turns the blank into '-', which matches the registered password. The
    // restored session then reads the credited 9.
    ASSERT_TRUE(RestoreRememberedLogin(restored, client_, address_, file));
    EXPECT_EQ(restored.state, AccountState::LoggedIn);
    EXPECT_EQ(restored.user.R04, 9);

    AccountSession refused;
    refused.user = User("Anna", "wrong1");
    EXPECT_FALSE(Login(refused, client_, address_));
    EXPECT_EQ(refused.state, AccountState::NotLoggedIn);
}

TEST(AccountRequestsOffline, EveryRequestFailsQuietlyWithoutAServer) {
    TempFolder temp;
    std::string address;
    {
        ClubServerProcess gone(temp.path());
        ASSERT_TRUE(gone.Running());
        address = gone.Origin() + "/accounts.php";
    }
    WebClient client;
    TVelUser anna = User("Anna");
    TVelGame game;
    TInfo14 info;
    long long balance = 0;
    // Every request returns its failure value instead of throwing.
    EXPECT_EQ(RegisterAccount(client, address, anna), RegisterResult::NoReply);
    EXPECT_EQ(ReadAccount(client, address, anna), ReadResult::NotRead);
    EXPECT_EQ(ReadGameRecord(client, address, anna, game), ReadResult::NotRead);
    EXPECT_EQ(SaveGameRecord(client, address, anna, game), SaveResult::NotSaved);
    EXPECT_FALSE(ReadAccountTopList(client, address));
    EXPECT_FALSE(CountAccounts(client, address));
    EXPECT_EQ(ReadPoints(client, address, anna, balance), ReadResult::NotRead);
    EXPECT_EQ(TransferVels(client, address, anna, "Boris", 1), TransferResult::Failed);
    EXPECT_EQ(ReadProfile(client, address, "Anna", info), ReadResult::NotRead);
    AccountSession s;
    s.user = anna;
    EXPECT_FALSE(Login(s, client, address));
    EXPECT_EQ(s.state, AccountState::NotLoggedIn);
}

} // namespace
} // namespace zorvan
