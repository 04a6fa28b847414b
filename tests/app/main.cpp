// Widget tests run without a display and keep their files in a folder of their own.
#include "kit/font_roles.h"
#include "storage/folders.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zorvan::InstallFontSubstitutions();
    QTemporaryDir data;
    zorvan::InitProgramFolder({"--data-dir", data.path().toStdString()});
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
