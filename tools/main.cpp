/*
 * Each cmd_*.cpp file's static CommandRegistrar adds its sub-command to a name-keyed map before
 * main runs. main then looks up the first argument and hands the remaining arguments to that
 * command.
 */
#include "tools/command.h"

#include <cstdio>
#include <map>

namespace zorvan::tool {
namespace {

struct Command {
    std::string summary;
    CommandFn run;
};

// A function-local static exists on first use, so registrars in other files can fill it during
// static initialisation in any order.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

int Usage() {
    std::fprintf(stderr, "usage: zorvan-tool COMMAND [ARGS...]\n\ncommands:\n");
    // std::map keeps the names sorted, so commands are listed alphabetically.
    for (const auto& [name, command] : Commands())
        std::fprintf(stderr, "  %-10s %s\n", name.c_str(), command.summary.c_str());
    return 2;
}

} // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* summary, CommandFn run) {
    // A second registration under the same name replaces the first.
    Commands()[name] = Command{summary, std::move(run)};
}

} // namespace zorvan::tool

int main(int argc, char** argv) {
    using namespace zorvan::tool;
    if (argc < 2) return Usage();
    const auto it = Commands().find(argv[1]);
    if (it == Commands().end()) return Usage();
    // For "zorvan-tool settings show F" the command gets {"show", "F"}.
    return it->second.run(CommandArgs(argv + 2, argv + argc));
}
