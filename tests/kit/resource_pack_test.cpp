/*
 * Tests OpenPack and OpenPackAt: a pack is found by its name in the folders given to
 * SetPackFolders, in that order, either as a folder (with or without the ".dll" ending) or as a
 * zip archive (stored or deflated). Members are looked up by name without an extension and without
 * case, and a member in a subfolder is found by its file name alone. Damaged archives either fail
 * to open, or open but return no data for the damaged member.
 */
#include "kit/resource_pack.h"

#include "pack_fixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing::PackFile;

class ResourcePackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        program_ = dir_.filePath(QStringLiteral("game"));
        SetPackFolders({program_, dir_.path()});
    }
    void TearDown() override { SetPackFolders({}); }

    // The same three members, one of them inside "sub/", are written in every form of pack.
    const std::vector<PackFile> files_{
        {QStringLiteral("Ch07Mod.png"), testing::PngOf(QSize(69, 94), Qt::red)},
        {QStringLiteral("sub/Fon01Re.jpg"), testing::JpegOf(QSize(8, 8), Qt::blue)},
        {QStringLiteral("Ch5AVoiceEng.wav"), testing::WavOf(10)},
    };
    QTemporaryDir dir_;
    QString program_;
};

TEST_F(ResourcePackTest, FolderAndZipAnswerTheSameNames) {
    struct Case {
        const char* name;
        QString path;
        bool zip, deflate;
    } cases[] = {
        {"folder with .dll", QStringLiteral("game/VelCards06A.dll"), false, false},
        {"folder without .dll", QStringLiteral("game/VelCards06A"), false, false},
        {"stored zip", QStringLiteral("game/VelCards06A.zip"), true, false},
        {"deflated zip in the parent", QStringLiteral("VelCards06A.zip"), true, true},
    };
    for (const Case& c : cases) {
        QTemporaryDir scratch;
        SetPackFolders({scratch.filePath(QStringLiteral("game")), scratch.path()});
        const QString path = scratch.filePath(c.path);
        if (c.zip)
            testing::WriteFile(path, testing::ZipOf(files_, c.deflate));
        else
            testing::WriteFolderPack(path, files_);
        const auto pack = OpenPack(QStringLiteral("VelCards06A.dll"));
        ASSERT_TRUE(pack) << c.name;
        // A lower-case name finds "Ch07Mod.png".
        EXPECT_EQ(pack->Picture(QStringLiteral("ch07mod")).size(), QSize(69, 94)) << c.name;
        EXPECT_EQ(pack->Picture(QStringLiteral("Fon01Re")).size(), QSize(8, 8)) << c.name;
        // Data returns the member's bytes exactly as written.
        EXPECT_EQ(pack->Data(QStringLiteral("Ch5AVoiceEng")), files_[2].data) << c.name;
        // A name the pack lacks gives a false result from both Data and Has.
        EXPECT_FALSE(pack->Data(QStringLiteral("Ch08Mod"))) << c.name;
        EXPECT_FALSE(pack->Has(QStringLiteral("Ch08Mod"))) << c.name;
    }
}

TEST_F(ResourcePackTest, ProgramFolderComesBeforeItsParent) {
    testing::WriteFolderPack(
        program_ + QStringLiteral("/VelBackG03"),
        {{QStringLiteral("Fon01Re.jpg"), testing::JpegOf(QSize(4, 4), Qt::red)}});
    testing::WriteFolderPack(
        dir_.filePath(QStringLiteral("VelBackG03")),
        {{QStringLiteral("Fon01Re.jpg"), testing::JpegOf(QSize(6, 6), Qt::red)}});
    // Both folders hold a pack with this name; the 4 x 4 picture shows that the program folder is
    // searched first.
    EXPECT_EQ(OpenPack(QStringLiteral("VelBackG03.dll"))->Picture(QStringLiteral("Fon01Re")).size(),
              QSize(4, 4));
    EXPECT_FALSE(OpenPack(QStringLiteral("VelCGraph1.dll")));
}

TEST_F(ResourcePackTest, DamagedArchivesAreRefusedWithoutHarm) {
    const QByteArray good = testing::ZipOf(files_, true);
    QByteArray badCrc = good; // member data changed: inflating or the CRC check fails
    // The first member's data begins after the 30-byte fixed local header and its name.
    const int dataAt = 30 + files_[0].name.size();
    badCrc[dataAt + 5] = char(badCrc[dataAt + 5] ^ 0xFF);
    QByteArray hugeSize = good;
    const int dirAt = hugeSize.indexOf("PK\x01\x02");
    // Offset 24 in the first central-directory entry is the uncompressed size, stored
    // little-endian, so its top byte 0x7F declares almost 2 GB.
    hugeSize[dirAt + 24 + 3] = char(0x7F); // declared size near 2 GB
    QByteArray truncated = good.left(good.size() / 2);
    QByteArray garbage(300, 'x');
    QByteArray endOnly = good.mid(good.indexOf("PK\x05\x06"));
    QByteArray badOffset = good;
    // Offset 42 in that entry is the offset of the member's local header; setting its top byte
    // moves it past the end of the file.
    badOffset[dirAt + 42 + 3] = char(0x7F);

    struct Case {
        const char* name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"corrupt member", badCrc, true},    {"huge declared size", hugeSize, true},
        {"truncated", truncated, false},     {"garbage", garbage, false},
        {"end record only", endOnly, false}, {"member offset past the end", badOffset, true},
        {"empty file", QByteArray(), false},
    };
    for (const Case& c : cases) {
        const QString path = dir_.filePath(QStringLiteral("bad.zip"));
        // The previous case's archive is removed first, so each case opens only its own bytes.
        QFile::remove(path);
        testing::WriteFile(path, c.bytes);
        const auto pack = OpenPackAt(path);
        EXPECT_EQ(static_cast<bool>(pack), c.opens) << c.name;
        if (pack) {
            // In every case that opens, the damaged entry is Ch07Mod, so no data may come back for
            // it.
            EXPECT_FALSE(pack->Data(QStringLiteral("Ch07Mod"))) << c.name;
        }
    }
}

} // namespace
} // namespace zorvan
