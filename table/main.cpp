// zorvan-duo: the game window. Options: --data-dir DIR (the program folder),
// --no-flights (cards jump instead of flying), --seed N (a fixed shuffle for
// the whole run).
#include "computer/controller_adapter.h"
#include "storage/folders.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/form1.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  zorvan::WindowOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--no-flights")
      options.FlightsOff = true;
    if (args[i] == "--seed" && i + 1 < args.size())
      options.Seed = std::strtoull(args[i + 1].c_str(), nullptr, 10);
  }
  const std::string folder = zorvan::InitProgramFolder(args);
  options.DataDir = folder;

  static zorvan::Settings settings;
  zorvan::LoadSettings(settings, std::filesystem::path(folder) /
                                     zorvan::kSettingsFileName);
  zorvan::SetLanguage(settings.Language);

  const std::uint64_t seed =
      options.Seed != 0
          ? options.Seed
          : static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count());
  zorvan::ComputerOpponent computer(seed ^ 0x9E3779B97F4A7C15ull);
  zorvan::TForm1 form(settings, &computer, options);
  form.show();
  // Until the menu screen exists the game goes straight to a match against the
  // computer.
  QTimer::singleShot(0, &form, [&form] { form.StartComputerMatch(); });
  return app.exec();
}
