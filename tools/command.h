#pragma once
// Sub-commands of zorvan-tool register themselves: each lives in its own cmd_*.cpp file with
//   static const CommandRegistrar kRegistrar{"deal", "one random-legal deal", RunDeal};
#include <functional>
#include <string>
#include <vector>

namespace zorvan::tool {

using CommandArgs = std::vector<std::string>; // the arguments after the command's name
using CommandFn = std::function<int(const CommandArgs&)>;

struct CommandRegistrar {
    CommandRegistrar(const char* name, const char* summary, CommandFn run);
};

} // namespace zorvan::tool
