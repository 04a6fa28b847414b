/*
 * Tests the text helpers of the wire format, in four groups. The reply readers cover markers
 * before the first '$', the number after the last '$', records ending at '$', '*' or the end, and
 * numbered fields split by a separator. The writers cover FieldText and real numbers in a client
 * form and a server form, with round trips checking that the server text reads back through
 * LenientReal and the client text through ParseClientReal. Form bodies are encoded and decoded
 * both as a field list and as a raw body. Account fields are judged by lamp colour against the
 * allowed character set.
 */
#include "protocol/wire_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zorvan::wire {
namespace {

// HasMarker searches only the text before the first '$', but inside it any contiguous occurrence
// counts. In the Hanoi reply, "no" appears only in "noname", after the '$', so it is absent.
TEST(WireReply, MarkersCountOnlyBeforeTheFirstDollar) {
    struct Case {
        const char* reply;
        const char* marker;
        bool present;
    } cases[] = {
        {"ok", "ok", true},
        {"okis", "is", true}, // registration tests "is" after "ok": both are there
        {"none", "no", true}, // inside a word still counts
        {"", "ok", false},
        {"o k", "ok", false},
        {"$Hanoi Vietnam 1-050 M noname@x.vn", "no", false}, // data after "$" is no marker
        {"ok$AbC123xyz90", "ok", true},
        {"ok$AbC123xyz90", "no", false},
        {"$12$", "ok", false},
    };
    // The reply and the marker are printed together, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(HasMarker(c.reply, c.marker), c.present) << c.reply << " / " << c.marker;
}

// Digits must follow the last '$' directly, and anything after them is ignored: "$0042z" gives 42
// and "abc$17*" gives 17. Nothing after the last '$', or a letter right after it, gives no number.
TEST(WireReply, NumberAfterTheLastDollar) {
    struct Case {
        const char* reply;
        std::optional<long long> number;
    } cases[] = {
        {"$17", 17},
        {"abc$17*", 17},
        {"$3$17", 17},
        {"$250$", std::nullopt}, // read points: "$n$"
        {"17", std::nullopt},
        {"$", std::nullopt},
        {"$x17", std::nullopt},
        {"$0042z", 42},
        {"", std::nullopt},
        {"$99999999999999999999999", std::nullopt}, // too long for a number: no number, no wrap
    };
    // A number too long to fit comes back as nullopt rather than as a wrapped value.
    for (const Case& c : cases)
        EXPECT_EQ(NumberAfterLastDollar(c.reply), c.number) << c.reply;
    // A balance reply is read by its record, not by the last "$".
    EXPECT_EQ(Record("$250$", 1), "250");
}

// Each record starts after a '$' and ends at the next '$', at a '*' or at the end of the text. A
// text with no '$', such as "no", holds no records.
TEST(WireReply, RecordsEndAtDollarStarOrEnd) {
    const std::string list =
        "$1 7 300 Ann Russia Omsk W 5.7f # #*$2 3 120 Bob USA Reno M 5.7f # #*";
    const auto records = Records(list);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], "1 7 300 Ann Russia Omsk W 5.7f # #");
    EXPECT_EQ(records[1], "2 3 120 Bob USA Reno M 5.7f # #");
    EXPECT_TRUE(Records("").empty());
    EXPECT_TRUE(Records("no").empty());
    // "$a b$c" holds two records, because a blank does not end a record.
    EXPECT_EQ(Records("$a b$c").size(), 2u);
    EXPECT_EQ(Record("$a$b", 2), "b");
    // Records are numbered from 1, so both 0 and a number past the last record give nullopt.
    EXPECT_EQ(Record("$a$b", 3), std::nullopt);
    EXPECT_EQ(Record("$a$b", 0), std::nullopt);
    // A lone "$" holds one empty record, which is different from having no record.
    EXPECT_EQ(Record("$", 1), "");
}

// Fields are numbered from 1 and split on the given separator. An empty record has one empty
// field, and a doubled separator yields an empty field, so "a  b" has three fields.
TEST(WireReply, FieldsOfARecord) {
    struct Case {
        const char* record;
        char separator;
        int k;
        std::optional<std::string_view> field;
    } cases[] = {
        {"Omsk Russia #", ' ', 1, "Omsk"},
        {"Omsk Russia #", ' ', 3, "#"},
        {"Omsk Russia #", ' ', 4, std::nullopt}, // the caller keeps its placeholder
        {"Omsk Russia #", ' ', 0, std::nullopt},
        {"Ann~#~likes cards~#", '~', 3, "likes cards"},
        {"Ann~#~likes cards~#", '~', 4, "#"},
        {"", ' ', 1, ""},
        {"a  b", ' ', 3, "b"}, // a doubled separator is an empty field in between
    };
    for (const Case& c : cases)
        EXPECT_EQ(Field(c.record, c.separator, c.k), c.field) << c.record << " #" << c.k;
}

// FieldText turns blanks (or the given separator) and the characters $, *, CR, LF and tab into
// '_', and writes an empty value as "#". So "1$2*3\r\n\t" becomes "1_2_3___".
TEST(WireReply, FieldTextCannotBreakARecord) {
    EXPECT_EQ(FieldText(""), "#");
    EXPECT_EQ(FieldText("New York"), "New_York");
    EXPECT_EQ(FieldText("a b~c", '~'), "a b_c");
    // These are all single characters, so the text keeps its length and each one maps to one '_'.
    EXPECT_EQ(FieldText("1$2*3\r\n\t"), "1_2_3___");
    EXPECT_EQ(FieldText("#"), "#");
}

// LenientReal reads empty text as 0, takes either a comma or a point before the decimals, trims
// blanks and accepts an exponent. Text it cannot convert gives nullopt.
TEST(WireReal, LenientReadingOfTheGame) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"", 0.0},
        {"1234.5", 1234.5},
        {"1234,5", 1234.5},
        {"-199.95", -199.95},
        {" 12 ", 12.0},
        {"12", 12.0},
        {"+5", 0.5}, // the first other character is the point, even a sign
        {"1e-05",
         std::nullopt}, // "1,-05" does not convert: why the server never writes an exponent
        {"abc", std::nullopt},
        {"1.5E3", 1500.0},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = LenientReal(c.text);
        // Presence is asserted first, so the value is compared only when both sides hold one.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
        }
    }
}

// ClientRealText keeps up to 15 significant digits (1/3 gives fifteen 3s) and switches to E form
// at 1e15. ServerRealText never uses an exponent and rounds to at most ten decimals. In both
// forms, magnitudes below 0.00001 become "0", with no sign.
TEST(WireReal, WritingInBothForms) {
    struct Case {
        double value;
        const char* client;
        const char* server;
    } cases[] = {
        {1234.5, "1234.5", "1234.5"},
        {0.0, "0", "0"},
        {0.000009, "0", "0"},
        {-0.000009, "0", "0"},
        {0.00001, "0.00001", "0.00001"},
        {-199.95, "-199.95", "-199.95"},
        {10.05, "10.05", "10.05"},
        {1.0 / 3.0, "0.333333333333333", "0.3333333333"},
        {11, "11", "11"},
        {1e15, "1E15", "1000000000000000"},
        {-2.5e16, "-2.5E16", "-25000000000000000"},
        {0.000012345, "0.000012345", "0.000012345"},
        {0.00001234567, "0.00001234567", "0.0000123457"}, // ten decimals at most
    };
    // Every value is checked in both forms, so one table keeps the two writers side by side.
    for (const Case& c : cases) {
        EXPECT_EQ(ClientRealText(c.value), c.client) << c.value;
        EXPECT_EQ(ServerRealText(c.value), c.server) << c.value;
    }
}

// Every server text must be free of 'e' and 'E' and read back through LenientReal close to the
// original value.
TEST(WireReal, EveryServerTextReadsBackThroughTheGame) {
    const double values[] = {0.00001, -0.00001, 1234.5,      -199.95, 1e-4,
                             7e12,    1e20,     192.0 / 7.0, 3.0};
    for (const double v : values) {
        const std::string text = ServerRealText(v);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        const auto back = LenientReal(text);
        ASSERT_TRUE(back) << text;
        // The tolerance is relative above 1 and absolute below it: for 1e20 it is 1e10, and for
        // 0.00001 it is 1e-10.
        EXPECT_NEAR(*back, v, 1e-10 * std::max(1.0, std::fabs(v))) << text;
    }
}

// ParseClientReal is strict. The whole text must be one finite number with a point or a comma and
// an optional exponent, so "1E", "12abc", inf, nan and the overflowing "1e999" all fail.
TEST(WireReal, ServerAcceptsWhatAGameWrites) {
    struct Case {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1234.5", 1234.5},
        {"1234,5", 1234.5},
        {"5E-5", 5e-5},
        {"-2.5E16", -2.5e16},
        {"0", 0.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e999", std::nullopt},
        {"12abc", std::nullopt},
        {"1E", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto value = ParseClientReal(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << c.text;
        }
    }
    // ClientRealText output must parse back within 1e-12 relative. 1/3 written with 15 digits is
    // off by about 3e-16.
    for (const double v : {1234.5, -199.95, 1.0 / 3.0, 1e15, 0.00001})
        EXPECT_NEAR(*ParseClientReal(ClientRealText(v)), v, 1e-12 * std::max(1.0, std::fabs(v)));
}

// ParseInteger accepts only an optional '-' followed by digits. A '+', blanks, a point, hex and
// values out of range all fail.
TEST(WireReal, Integers) {
    EXPECT_EQ(ParseInteger("42"), 42);
    EXPECT_EQ(ParseInteger("-7"), -7);
    for (const char* bad : {"", "-", "4 2", "4.0", "+4", "0x10", "99999999999999999999", " 4"})
        EXPECT_EQ(ParseInteger(bad), std::nullopt) << bad;
}

// EncodeFieldList escapes &, =, %, + and blank as %XX, and escapes each byte of multi-byte text on
// its own.
TEST(WireBody, FieldListRoundTrip) {
    const FormFields fields = {{"nick", "Ann"},
                               {"pw", "a&b=c%d+e f"},
                               {"city", "\xD0\x9E\xD0\xBC\xD1\x81\xD0\xBA"},
                               {"label0", "0"},
                               {"empty", ""}};
    const std::string body = EncodeFieldList(fields);
    EXPECT_EQ(body,
              "nick=Ann&pw=a%26b%3Dc%25d%2Be%20f&city=%D0%9E%D0%BC%D1%81%D0%BA&label0=0&empty=");
    // Decoding the encoded body gives back the same list, empty value included.
    EXPECT_EQ(DecodeFieldList(body), fields);
    // A browser-style form writes blanks as "+".
    EXPECT_EQ(DecodeFieldList("about=two+words"), (FormFields{{"about", "two words"}}));
}

// EncodeRawBody escapes only =, & and %, the characters that would split a pair. ':', '/', '?',
// '+' and high bytes pass unchanged.
TEST(WireBody, RawBodyKeepsEveryValueWhole) {
    const FormFields fields = {{"nick", "Ann"},
                               {"website", "http://x.org/?a=1&b=50%"},
                               {"about", "1+1"},
                               {"city", "\xCE\xEC\xF1\xEA"}};
    const std::string body = EncodeRawBody(fields);
    EXPECT_EQ(body,
              "nick=Ann&website=http://x.org/?a%3D1%26b%3D50%25&about=1+1&city=\xCE\xEC\xF1\xEA");
    // Because '+' is not read as a blank here, "1+1" survives the round trip.
    EXPECT_EQ(DecodeRawBody(body), fields); // "+" stays "+"
}

// Empty pieces are skipped, and a name without '=' gets an empty value. Only the first '=' splits
// a pair. Escapes that are incomplete or not hex stay literal, while "%00" gives one zero byte.
TEST(WireBody, DecodingOddBodies) {
    struct Case {
        const char* body;
        FormFields fields;
    } cases[] = {
        {"", {}},
        {"&&", {}},
        {"a", {{"a", ""}}},
        {"a=1=2", {{"a", "1=2"}}},
        {"a=%", {{"a", "%"}}},
        {"a=%4", {{"a", "%4"}}},
        {"a=%zz&b=%41", {{"a", "%zz"}, {"b", "A"}}},
        {"a=%00", {{"a", std::string(1, '\0')}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeRawBody(c.body), c.fields) << c.body;
    // With "nick" given twice, FindField returns the first value, "Ann".
    const FormFields fields = DecodeRawBody("nick=Ann&pw=1&nick=Bob");
    EXPECT_EQ(FindField(fields, "nick"), "Ann");
    EXPECT_EQ(FindField(fields, "pw"), "1");
    EXPECT_EQ(FindField(fields, "city"), std::nullopt);
}

// Nicks must be 2 to 12 allowed characters, with no blank and no '#'. Passwords must be 4 to 12
// characters. An email needs an '@' that is neither first nor last, and 31 characters is red while
// 30 is green. A city of 16 letters or with a blank is red, and one made of letters the check
// marks yellow is yellow. In a nick, yellow counts as red.
TEST(WireAccount, FieldLamps) {
    using F = AccountField;
    struct Case {
        F field;
        const char* text;
        Lamp lamp;
    } cases[] = {
        {F::kNick, "A", Lamp::kRed},
        {F::kNick, "", Lamp::kRed},
        {F::kNick, "Ab", Lamp::kGreen},
        {F::kNick, "abcdefghijkl", Lamp::kGreen},
        {F::kNick, "abcdefghijklm", Lamp::kRed},
        {F::kNick, "Ann Lee", Lamp::kRed},
        {F::kNick, "\xC0\xED\xFF", Lamp::kRed}, // Cyrillic: yellow, which counts as red
        {F::kNick, "Ann!(),-.@_9", Lamp::kGreen},
        {F::kNick, "Ann#", Lamp::kRed},
        {F::kCity, "\xCE\xEC\xF1\xEA", Lamp::kYellow},
        {F::kCity, "\xA8\xB8", Lamp::kYellow}, // Ё and ё are Cyrillic letters too
        {F::kCity, "Omsk", Lamp::kGreen},
        {F::kCity, "abcdefghijklmnop", Lamp::kRed},
        {F::kCity, "New York", Lamp::kRed},
        {F::kPassword, "abc", Lamp::kRed},
        {F::kPassword, "abcd", Lamp::kGreen},
        {F::kPassword, "abcdefghijklm", Lamp::kRed},
        {F::kEmail, "@ab.cd", Lamp::kRed},
        {F::kEmail, "abcd@", Lamp::kRed},
        {F::kEmail, "a@b", Lamp::kGreen},
        {F::kEmail, "abcd", Lamp::kRed},
        {F::kEmail, "a@bcdefghijklmnopqrstuvwxyz.com", Lamp::kRed}, // 31 characters
        {F::kEmail, "a@bcdefghijklmnopqrstuvwxyz.co", Lamp::kGreen},
        {F::kEmail, "\xE0@b.ru", Lamp::kRed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckAccountField(c.field, c.text), c.lamp)
            << static_cast<int>(c.field) << " " << c.text;
}

// Collects every byte that is allowed but is not a Cyrillic letter, which should be exactly the 70
// characters listed.
TEST(WireAccount, AllowedSet) {
    std::string allowed;
    for (int b = 0; b < 256; ++b)
        if (IsAllowedChar(static_cast<unsigned char>(b)) &&
            !IsCyrillicLetter(static_cast<unsigned char>(b)))
            allowed += static_cast<char>(b);
    // The string is built in byte order, so it must match the order listed.
    EXPECT_EQ(allowed, "!(),-.0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
    int cyrillic = 0;
    for (int b = 0; b < 256; ++b)
        cyrillic += IsCyrillicLetter(static_cast<unsigned char>(b));
    EXPECT_EQ(cyrillic, 66); // А–я and Ё, ё
    // Blank, '#' and ';' each become '_', while the high byte that IsAllowedChar accepts stays.
    EXPECT_EQ(ReplaceDisallowed("a b#c\xC0;"), "a_b_c\xC0_");
}

} // namespace
} // namespace zorvan::wire
