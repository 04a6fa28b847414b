#pragma once
// The real club server on a fresh database for one test, and settings whose world lists are
// read from it.
#include "storage/settings.h"

#include "club_server_process.h"
#include "temp_folder.h"

namespace zorvan::testing_support {

struct WorldClub {
    TempFolder temp;
    ClubServerProcess server{temp.path()};
    Settings s;

    WorldClub() { s.WorldTopTenUrl = server.Origin() + "/records.php"; }
};

} // namespace zorvan::testing_support
