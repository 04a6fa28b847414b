#pragma once
// Qt's application object for a sub-command. Qt keeps argc and argv for the object's lifetime;
// the sub-command has read its own arguments already, so Qt is given only the program's name.
namespace zorvan::tool {

struct ToolArgv {
    int argc = 1;
    char name[12] = "zorvan-tool";
    char* argv[2] = {name, nullptr};
};

// ToolArgv comes first among the bases, so it is built before the application reads it.
template <class App> class ToolApplication : private ToolArgv, public App {
  public:
    ToolApplication() : App(argc, argv) {}
};

} // namespace zorvan::tool
