#pragma once
// A local date and time as the file names and records of the program write it.
namespace zorvan {

struct LocalTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

LocalTime LocalNow();

} // namespace zorvan
