#pragma once
// The "Our games" dialog's advertising document: "SecAdv0000=NNN" gives the number of
// advertisements, and "SecAdvNNNI=", "SecAdvNNNN=", "SecAdvNNNL=" their picture address, name and
// link, each value ending before "##". The document comes from the network: addresses other than
// http(s) are dropped, so a click can never open a file or another program.
#include <array>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

struct AdvTile {
    std::string picture; // address of the tile's PNG, empty when unusable
    std::string name;
    std::string link; // empty when unusable
};

// The number of advertisements; nothing when the key is missing, not three digits, or (taken
// modulo 256) is 3 or less.
std::optional<int> AdvCount(std::string_view document);
// The value after `key` up to the first "##" (or the end), bounded in length.
std::string AdvValue(std::string_view document, std::string_view key);
// Four different numbers from 1..count, each drawn uniformly until it is new.
std::array<int, 4> DrawFourAdverts(int count, std::mt19937& rng);
// The four tiles, or nothing when the document is unusable ("No Connect" on every tile).
std::optional<std::array<AdvTile, 4>> ReadAdvTiles(std::string_view document, std::mt19937& rng);

// The speed dialog's icon ticks faster the higher the flight speed 1..6.
int SpeedIconTickMs(int flightSpeed);

} // namespace zorvan
