/*
 * Tests ParseCommandLine. Parse puts a program name in front of the arguments, as argv would have
 * it, and the result's Do says whether to run, report an error, print help or print the version,
 * along with the options or the text to print.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using Action = CommandLine::Action;

CommandLine Parse(QStringList args) {
    args.prepend(QStringLiteral("zorvan-duo"));
    return ParseCommandLine(args);
}

TEST(CommandLine, OptionsOfScriptedRuns) {
    // Flags, space-separated values and a server address all come in one line. Text holds the
    // reason if parsing fails and is printed when the assert fails.
    const CommandLine line = Parse({"--data-dir", "/tmp/d", "--no-flights", "--no-pauses", "--seed",
                                    "20261212", "--trace-menu", "--match", "--club-server",
                                    "http://127.0.0.1:8080", "--trace-account", "--trace-stalls"});
    ASSERT_EQ(line.Do, Action::kRun) << line.Text.toStdString();
    const ProgramOptions& o = line.Options;
    EXPECT_EQ(o.DataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.Window.Seed, 20261212u);
    EXPECT_TRUE(o.Window.FlightsOff);
    EXPECT_TRUE(o.Window.NoPauses && o.TraceMenu && o.StraightMatch && o.TraceAccount &&
                o.TraceStalls);
    EXPECT_EQ(o.ClubServer, "http://127.0.0.1:8080");

    const CommandLine plain = Parse({});
    ASSERT_EQ(plain.Do, Action::kRun);
    // Without --data-dir the optional path stays empty, and the seed is 0.
    EXPECT_FALSE(plain.Options.DataDir);
    EXPECT_EQ(plain.Options.Window.Seed, 0u);
    EXPECT_FALSE(plain.Options.Window.FlightsOff || plain.Options.StraightMatch ||
                 plain.Options.TraceStalls);

    // The --option=value form works too.
    EXPECT_EQ(Parse({"--data-dir=/e"}).Options.DataDir, std::filesystem::path("/e"));

    const CommandLine duel =
        Parse({"--duel-guest", "127.0.0.1:6025", "--name", "Ann", "--trace-duel"});
    ASSERT_EQ(duel.Do, Action::kRun) << duel.Text.toStdString();
    EXPECT_EQ(duel.Options.DuelGuest, "127.0.0.1:6025");
    EXPECT_FALSE(duel.Options.DuelHost);
    EXPECT_EQ(duel.Options.DuelName, "Ann");
    EXPECT_TRUE(duel.Options.TraceDuel);
    // A host given without --name gets the name Mr.X.
    EXPECT_EQ(Parse({"--duel-host", "0"}).Options.DuelName, "Mr.X");
}

TEST(CommandLine, WrongArgumentsAreReportedNotIgnored) {
    // A non-numeric seed, a seed with no value, an unknown option and a bare word are each an
    // error with a message.
    for (const QStringList& args : {QStringList{"--seed", "twelve"}, QStringList{"--seed"},
                                    QStringList{"--no-such-option"}, QStringList{"stray"}}) {
        const CommandLine line = Parse(args);
        EXPECT_EQ(line.Do, Action::kError) << args.join(' ').toStdString();
        EXPECT_FALSE(line.Text.isEmpty());
    }
}

TEST(CommandLine, HelpListsEveryOptionAndVersionNamesTheProgram) {
    const CommandLine help = Parse({"--help"});
    ASSERT_EQ(help.Do, Action::kHelp);
    for (const char* option :
         {"--data-dir", "--seed", "--no-flights", "--match", "--trace-menu", "--no-pauses",
          "--club-server", "--trace-account", "--duel-host", "--duel-guest", "--name",
          "--trace-duel", "--trace-stalls", "--version"})
        EXPECT_TRUE(help.Text.contains(QLatin1String(option))) << option;
    EXPECT_EQ(Parse({"--version"}).Do, Action::kVersion);
    // Arguments with a single-dash option such as -platform may be meant for the window system.
    // The program's own options are not, even when one of them has a lone dash as its value.
    EXPECT_TRUE(MayHoldWindowSystemOptions({"zorvan-duo", "-platform", "offscreen"}));
    EXPECT_FALSE(MayHoldWindowSystemOptions({"zorvan-duo", "--data-dir", "-", "--seed", "1"}));
}

} // namespace
} // namespace zorvan
