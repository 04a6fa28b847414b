// The request kind of a form body, by its field names: the markers win over the other fields,
// and the body's form follows the request.
#include "protocol/requests.h"

#include <gtest/gtest.h>

#include <string>

namespace zorvan::services {
namespace {

using R = Request;

// Each case gives a service, the set of field names in a body, the expected request, and the body
// form expected with it (fieldList).
TEST(ClassifyRequest, EachServiceNamesItsRequestsByTheirFields) {
    // g is the game's prefix, which the record fields start with (such as g + "kon").
    const std::string g = kGameCode;
    const struct {
        Service service;
        std::set<std::string> names;
        Request request;
        // fieldList is the body form the test expects to go with that request.
        bool fieldList;
    } cases[] = {
        {Service::kAccounts, {"nick", "pw", "city", "dater"}, R::kRegister, false},
        {Service::kAccounts, {"nick", "pw", "label0"}, R::kReadAccount, true},
        {Service::kAccounts, {"nick", "pw", "labelphotosave", "photo"}, R::kSavePicture, true},
        {Service::kAccounts, {"nick", "pw", "labelveltransfer", "nick2"}, R::kTransfer, false},
        {Service::kAccounts, {"nick", "pw", "labelvelread"}, R::kReadPoints, true},
        {Service::kAccounts, {"nick", "pw", "labelvelsave", "R04"}, R::kSavePoints, false},
        {Service::kAccounts, {"nick", "pw", "labelinfosave", "namei"}, R::kSaveProfile, false},
        {Service::kAccounts, {"nick", "labelinforead"}, R::kReadProfile, true},
        {Service::kAccounts, {"label1"}, R::kCountAccounts, false},
        {Service::kAccounts, {"nick", "pw", g + "kon", g + "best"}, R::kSaveGameRecord, false},
        {Service::kAccounts, {g + "kon"}, R::kGameTopList, false},
        {Service::kAccounts, {"nick", "pw", g + "best"}, R::kReadGameRecord, true},
        {Service::kAccounts, {"nick", g + "rating"}, R::kOwnPlace, false},
        // A marker decides even beside record fields; a body of unknown names asks for nothing.
        {Service::kAccounts, {"nick", "pw", "label0", g + "kon"}, R::kReadAccount, true},
        {Service::kAccounts, {"nick", "pw"}, R::kUnknown, false},
        {Service::kRecords, {"gid", "nick", "city", "score", "R7"}, R::kSubmitRecord, false},
        {Service::kRecords, {"rgid"}, R::kCountRecords, true},
        {Service::kRecords, {"gid"}, R::kRecordTopTen, true},
        {Service::kRecords, {"gid", "nick", "city"}, R::kOwnRecords, false},
        {Service::kStats, {"gid"}, R::kReadStats, true},
        {Service::kStats, {"gid", "stat1", "stat2"}, R::kCountStart, false},
        {Service::kStats, {"gid", "stat3", "stat4"}, R::kCountNick, false},
        {Service::kStats, {"gid", "R1", "R2"}, R::kCountMatch, false},
        {Service::kStats, {"gid", "x"}, R::kUnknown, false},
        {Service::kTables, {"nick", "readrating60"}, R::kTournamentRating, false},
        {Service::kTables, {"top10r60"}, R::kTournamentTop, true},
        {Service::kTables, {"places60", "score1"}, R::kTournamentPlace, false},
        {Service::kTables, {"gid", "readtable10"}, R::kTableList, true},
        {Service::kTables, {"gid", "serverinforead"}, R::kTableServerInfo, true},
        {Service::kTables, {"gid", "num", "readclient2"}, R::kReadSeat, true},
        {Service::kTables, {"gid", "num", "clienton1", "nick1", "pw", "can"}, R::kTakeSeat, false},
        {Service::kTables, {"gid", "num"}, R::kUnknown, true},
    };
    // shown prints the names in set order, so a failure shows which body was classified.
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& name : c.names)
            shown += name + " ";
        const RequestKind kind = ClassifyRequest(c.service, c.names);
        EXPECT_EQ(kind.request, c.request) << shown;
        EXPECT_EQ(kind.fieldList, c.fieldList) << shown;
    }
}

// seat is the digit after "clienton" or "readclient". value is the letter after "top10" or "place"
// and before "60": "top10k60" gives 'k' and "placer60" gives 'r'.
TEST(ClassifyRequest, SeatsAndTournamentValuesComeWithTheKind) {
    EXPECT_EQ(ClassifyRequest(Service::kTables, {"gid", "num", "clienton1"}).seat, 1);
    EXPECT_EQ(ClassifyRequest(Service::kTables, {"gid", "num", "clienton2"}).seat, 2);
    EXPECT_EQ(ClassifyRequest(Service::kTables, {"gid", "num", "readclient1"}).seat, 1);
    EXPECT_EQ(ClassifyRequest(Service::kTables, {"gid", "num", "readclient2"}).seat, 2);
    EXPECT_EQ(ClassifyRequest(Service::kTables, {"top10k60"}).value, 'k');
    EXPECT_EQ(ClassifyRequest(Service::kTables, {"placer60", "rating1"}).value, 'r');
    // The own rating, read beside a top ten, is still the own rating, in the top ten's form.
    const RequestKind both = ClassifyRequest(Service::kTables, {"readrating60", "top10s60"});
    EXPECT_EQ(both.request, R::kTournamentRating);
    EXPECT_TRUE(both.fieldList);
}

// The picture flag comes from labelphotosave under Accounts only. It holds even beside dater, a
// register field, but the same field under Records does not set it.
TEST(ClassifyRequest, OnlyAPictureMayBeLarge) {
    EXPECT_TRUE(ClassifyRequest(Service::kAccounts, {"nick", "pw", "labelphotosave"}).picture);
    // A picture field beside another marker still lets the body be large.
    EXPECT_TRUE(ClassifyRequest(Service::kAccounts, {"nick", "dater", "labelphotosave"}).picture);
    EXPECT_FALSE(ClassifyRequest(Service::kAccounts, {"nick", "pw", "label0"}).picture);
    EXPECT_FALSE(ClassifyRequest(Service::kRecords, {"gid", "labelphotosave"}).picture);
}

// Only the exact name "pw" counts, so "pw1" does not carry a password.
TEST(CarriesPassword, ThePasswordFieldAlone) {
    EXPECT_TRUE(CarriesPassword({"nick", "pw", "label0"}));
    EXPECT_FALSE(CarriesPassword({"nick", "pw1", "label0"}));
}

} // namespace
} // namespace zorvan::services
