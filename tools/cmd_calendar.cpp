// zorvan-tool calendar [--date YYYY-MM-DD] [--lang N]: what the menu's calendar cards show on a
// day (today by default): the date, then one line per card with its picture and hint.
#include "extras/calendar.h"
#include "storage/local_time.h"
#include "tools/command.h"

#include <cstdio>

namespace zorvan::tool {
namespace {

// Prints the usage line and returns 2, the same exit code as a date that cannot be parsed.
int Usage() {
    std::fprintf(stderr, "usage: zorvan-tool calendar [--date YYYY-MM-DD] [--lang 0..9]\n");
    return 2;
}

// Starts from today's local date and language 0, then overrides them from the arguments, which
// must come as option and value pairs.
int RunCalendar(const CommandArgs& args) {
    const LocalTime now = LocalNow();
    Date date{now.year, now.month, now.day};
    int language = 0;
    for (size_t i = 0; i < args.size(); i += 2) {
        // An odd argument count leaves the last option without a value, so the run stops with the
        // usage message.
        if (i + 1 >= args.size()) return Usage();
        const std::string& value = args[i + 1];
        if (args[i] == "--date") {
            // A date that does not parse or lies outside the calendar's year range is refused, and
            // the message names that range.
            const auto parsed = ParseIsoDate(value);
            if (!parsed) {
                std::fprintf(stderr, "calendar: no such date %s (years %d..%d)\n", value.c_str(),
                             kFirstCalendarYear, kLastCalendarYear);
                return 2;
            }
            date = *parsed;
        } else if (args[i] == "--lang") {
            // The language is exactly one digit, so "10", "-1" or an empty value fall to the usage
            // message; "7" gives language 7.
            if (value.size() != 1 || value[0] < '0' || value[0] > '9') return Usage();
            language = value[0] - '0';
        } else {
            return Usage();
        }
    }
    const CalendarDay day = BuildCalendarDay(date, language);
    std::printf("%d %s %d%s\n", date.day, day.monthName.c_str(), date.year,
                day.sunday ? " (Sunday)" : "");
    int card = 1;
    auto print = [&card](const CalendarCard& c) {
        std::printf("%d\t%s\t%s\n", card++, c.picture.c_str(), c.hint.c_str());
    };
    print(day.zodiac);
    print(day.chineseYear);
    for (const CalendarCard& c : day.holidays)
        print(c);
    return 0;
}

const CommandRegistrar kRegistrar{"calendar", "the calendar cards' hints of a day", RunCalendar};

} // namespace
} // namespace zorvan::tool
