// Widget tests run without a display and keep their files in a folder of their own.
#include "storage/folders.h"
#include "tests/table/shots.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

void zorvan::SaveShot(const QImage& image, const char* name) {
    const QString dir = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
    if (!dir.isEmpty()) image.save(dir + QLatin1Char('/') + QLatin1String(name));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    zorvan::InitProgramFolder({"--data-dir", data.path().toStdString()});
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
