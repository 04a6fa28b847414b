// The generator itself: hand-made art replaces drawn pictures, and a wrong size stops the build.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// SetUp writes a manifest with a 20×20 suit picture, a 60×70 intro picture and a sound, plus an
// empty art folder. Run then starts the generator on the manifest, the art folder and an out
// folder.
class Generator : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QDir(dir_.path()).mkpath("art");
        QFile manifest(dir_.filePath("manifest.tsv"));
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write("# test\nname\tfile\twidth\theight\tframes\tsize\tpainter\tnote\n"
                       "Cher\tpictures/Cher.png\t20\t20\t1\tgiven\tsuit\theart\n"
                       "GIntro1\tpictures/GIntro1.png\t60\t70\t1\tchosen\tintro\tcard\n"
                       "WDing_1\tsounds/WDing_1.wav\t-\t-\t-\tgiven\twav\tding\n");
    }
    // A nonzero result from Run means the build stopped.
    int Run() {
        QProcess gen;
        gen.start(RESGEN_PATH,
                  {dir_.filePath("manifest.tsv"), dir_.filePath("art"), dir_.filePath("out")});
        // A run that takes over 60 s or crashes gives -1, so tests see a failure rather than an
        // exit code of 0.
        if (!gen.waitForFinished(60000)) return -1;
        return gen.exitStatus() == QProcess::NormalExit ? gen.exitCode() : -1;
    }
    QByteArray Read(const QString& rel) {
        QFile f(dir_.filePath(rel));
        // A missing file reads as an empty array, so the comparisons below fail instead of
        // throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir_;
};

// With no art present, every entry is drawn and listed in the qrc next to the manifest.
TEST_F(Generator, DrawsEveryEntryAndListsItInTheCollection) {
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(QImage(dir_.filePath("out/pictures/Cher.png")).size(), QSize(20, 20));
    EXPECT_TRUE(Read("out/sounds/WDing_1.wav").startsWith("RIFF"));
    const QByteArray qrc = Read("out/zorvan_resources.qrc");
    EXPECT_TRUE(qrc.contains("<file>pictures/Cher.png</file>"));
    EXPECT_TRUE(qrc.contains("<file>sounds/WDing_1.wav</file>"));
    EXPECT_TRUE(qrc.contains("<file>manifest.tsv</file>"));
    // A picture of the menu and intro also comes at twice the size; a suit symbol does not.
    EXPECT_EQ(QImage(dir_.filePath("out/pictures/GIntro1@2x.png")).size(), QSize(120, 140));
    EXPECT_TRUE(qrc.contains("<file>pictures/GIntro1@2x.png</file>"));
    EXPECT_FALSE(qrc.contains("Cher@2x"));
}

// A replaced picture is shown on every screen: no drawn twin stands in for it.
TEST_F(Generator, ArtFileReplacesTheDrawnPicture) {
    // Each art file is exactly the size the manifest gives, so the generator accepts it.
    for (const auto& [name, size] :
         {std::pair{"Cher", QSize(20, 20)}, {"GIntro1", QSize(60, 70)}}) {
        QImage art(size, QImage::Format_ARGB32);
        art.fill(Qt::blue);
        ASSERT_TRUE(art.save(dir_.filePath(QString("art/%1.png").arg(name))));
    }
    ASSERT_EQ(Run(), 0);
    // The output equals the art file byte for byte, so the art is copied and not redrawn.
    EXPECT_EQ(Read("out/pictures/Cher.png"), Read("art/Cher.png"));
    EXPECT_EQ(Read("out/pictures/GIntro1.png"), Read("art/GIntro1.png"));
    // The replaced intro picture gets no drawn @2x twin.
    EXPECT_FALSE(Read("out/zorvan_resources.qrc").contains("GIntro1@2x"));
}

TEST_F(Generator, ArtOfTheWrongSizeFails) {
    // A width of 21 against the manifest's 20 must make the generator exit nonzero.
    QImage art(21, 20, QImage::Format_ARGB32);
    art.fill(Qt::blue);
    ASSERT_TRUE(art.save(dir_.filePath("art/Cher.png")));
    EXPECT_NE(Run(), 0);
}

} // namespace
