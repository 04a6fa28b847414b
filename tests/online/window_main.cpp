// Widget tests of the online windows run without a display, with a program folder of their own
// inside a family folder (the remembered login lives in the parent).
#include "storage/folders.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir family;
    zorvan::InitProgramFolder({"--data-dir", (family.path() + "/game").toStdString()});
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
