// zorvan-tool gallery DIR: contact sheets of every built-in picture and sound, to look at.
#include "kit/button_sheet.h"
#include "resources/zorvan_resources.h"
#include "tools/command.h"
#include "tools/tool_app.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace {

int RunGallery(const zorvan::tool::CommandArgs& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zorvan-tool gallery DIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zorvan::tool::ToolApplication<QGuiApplication> app;
    QStringList files = zorvan::resources::WriteContactSheets(QString::fromStdString(args[0]));
    // The button control in every family, height, style and state.
    const QString buttons =
        QDir(QString::fromStdString(args[0])).filePath(QStringLiteral("buttons.png"));
    if (!files.isEmpty() && zorvan::RenderButtonSheet(buttons)) files << buttons;
    if (files.isEmpty()) {
        std::fprintf(stderr, "gallery: cannot write into %s\n", args[0].c_str());
        return 1;
    }
    for (const QString& file : files)
        std::printf("%s\n", qPrintable(file));
    return 0;
}

const zorvan::tool::CommandRegistrar kRegistrar{
    "gallery", "contact sheets of the built-in pictures", RunGallery};

} // namespace
