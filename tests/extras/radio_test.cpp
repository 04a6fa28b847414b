/*
 * Exercises RadioController, the menu widget TRadioWidget and the TFormRadio dialog against a
 * LocalStation in a temporary folder. RadioFixture writes a two-line station list: the first
 * station serves a tone, the second names a path that is not served. LoadRadio is called first
 * with whether the logo pack is present, whether the list comes from a server, and a download
 * callback. The tests check that the radio stays unusable without its files, and that it plays,
 * switches stations, changes volume and saves and restores its state. They also check where a
 * downloaded list is kept and what clicks on the widget and the form do.
 */
#include "extras/form_radio.h"
#include "extras/radio.h"
#include "local_station.h"
#include "storage/settings.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zorvan {
namespace {

struct RadioFixture {
    QTemporaryDir dir;
    LocalStation station;
    // Members are initialised in declaration order, so dir must stay above folder for its path to
    // exist when folder is set.
    std::string folder = dir.path().toStdString();
    std::string List() const {
        // Built on each call because the station's port is known only at run time.
        return "RUS#TONE001#Tone#Russian Federation#" + station.Url("/tone.wav").toStdString() +
               "#RRADIO_LOGO_TONE\r\n"
               "RUS#GONE001#Gone#Russian Federation#" +
               station.Url("/gone.mp3").toStdString() + "#RRADIO_LOGO_GONE\r\n";
    }
    // Binary mode writes the CRLF endings unchanged.
    void WriteList() const { std::ofstream(folder + "/VelRadio.rad", std::ios::binary) << List(); }
};

bool WaitFor(RadioController& radio, RadioStream::State state) {
    return QTest::qWaitFor([&] { return radio.Stream().state() == state; }, 10000);
}

TEST(Radio, UnusableWithoutLogoPackOrStationList) {
    RadioFixture f;
    const struct {
        // Each case lacks one thing the radio needs. In the third case the list should come from
        // the server and the download fails, so the list already on disk does not make the radio
        // usable.
        bool pack, fromServer, listOnDisk, download;
    } cases[] = {{false, false, true, false},
                 {true, false, false, false},
                 {true, true, true, false},
                 {false, true, false, true}};
    for (const auto& c : cases) {
        // The list is removed on every pass so a file written for one case does not leak into the
        // next.
        std::filesystem::remove(f.folder + "/VelRadio.rad");
        if (c.listOnDisk) f.WriteList();
        RadioController radio(f.folder);
        radio.LoadRadio(c.pack, c.fromServer, [&]() -> std::optional<std::string> {
            if (c.download) return f.List();
            return std::nullopt;
        });
        EXPECT_FALSE(radio.State().CanUse) << c.pack << c.fromServer << c.listOnDisk;
        // Toggling an unusable radio neither enables it nor starts the stream.
        radio.Toggle();
        EXPECT_FALSE(radio.State().Enabled);
        EXPECT_EQ(radio.Stream().state(), RadioStream::State::Stopped);
    }
}

TEST(Radio, PlaysStopsSwitchesStationsAndRemembers) {
    RadioFixture f;
    f.WriteList();
    {
        RadioController radio(f.folder);
        // No download callback is needed when the list is not taken from the server.
        radio.LoadRadio(true, false, {});
        ASSERT_TRUE(radio.State().CanUse);
        ASSERT_EQ(radio.Stations().size(), 2u);
        radio.ChooseStation("TONE001");
        // Choosing a station while the radio is off selects it without starting playback.
        EXPECT_EQ(radio.Stream().state(), RadioStream::State::Stopped); // off: nothing plays
        radio.Toggle();
        EXPECT_TRUE(WaitFor(radio, RadioStream::State::Playing));
        // While on, choosing a station restarts the stream on its address. A failure keeps the
        // chosen name in the state.
        radio.ChooseStation("GONE001"); // a station that is not there: silence, no message
        EXPECT_TRUE(WaitFor(radio, RadioStream::State::Failed));
        EXPECT_EQ(radio.State().Name, "Gone");
        radio.ChooseStation("TONE001");
        // Twelve steps up saturate at 100. One step down then takes 10, since VolumeStep(100) is
        // 10, which gives the 90 checked after the reload.
        for (int i = 0; i < 12; ++i)
            radio.VolumeUp();
        EXPECT_EQ(radio.State().Volume, 100);
        radio.VolumeDown();
        EXPECT_TRUE(radio.Save());
        radio.Toggle();
        EXPECT_EQ(radio.Stream().state(), RadioStream::State::Stopped);
        // The second Save records the radio as enabled, so the new controller below resumes
        // playing.
        radio.Toggle(); // saved as playing
        EXPECT_TRUE(radio.Save());
        radio.Stream().Stop();
    }
    // A fresh controller on the same folder reads the saved name, volume and enabled flag and
    // starts the stream during LoadRadio.
    RadioController again(f.folder);
    again.LoadRadio(true, false, {});
    EXPECT_EQ(again.State().Name, "Tone");
    EXPECT_EQ(again.State().Volume, 90);
    EXPECT_TRUE(again.State().Enabled);
    EXPECT_TRUE(WaitFor(again, RadioStream::State::Playing)); // plays again at start-up
    again.Stream().Stop();
}

TEST(Radio, DownloadedListIsKeptBesideTheProgram) {
    RadioFixture f;
    RadioController radio(f.folder);
    radio.LoadRadio(true, true, [&]() -> std::optional<std::string> { return f.List(); });
    EXPECT_TRUE(radio.State().CanUse);
    // A downloaded list is written to VelRadio.ser, and no VelRadio.rad is created.
    EXPECT_TRUE(std::filesystem::exists(f.folder + "/VelRadio.ser"));
    EXPECT_FALSE(std::filesystem::exists(f.folder + "/VelRadio.rad"));
}

TEST(RadioWidget, ClicksToggleOpenTheDialogOrReportTheMissingFiles) {
    RadioFixture f;
    f.WriteList();
    RadioController radio(f.folder);
    radio.LoadRadio(true, false, {});
    QWidget menu;
    TRadioWidget widget(radio, &menu);
    int dialogs = 0, unavailable = 0;
    widget.OnDialog = [&] { ++dialogs; };
    widget.OnUnavailable = [&] { ++unavailable; };
    // Redraw must run before Face so there is a picture to compare.
    widget.Redraw({});
    const QImage off = widget.Face();
    // A left click toggles the radio. A right click on a usable radio calls OnDialog.
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_TRUE(radio.State().Enabled);
    EXPECT_NE(widget.Face(), off); // the light changed
    EXPECT_TRUE(widget.toolTip().endsWith(QString::fromStdString(radio.State().Name)));
    QTest::mouseClick(&widget, Qt::RightButton);
    EXPECT_EQ(dialogs, 1);
    QTest::mouseClick(&widget, Qt::LeftButton);
    EXPECT_FALSE(radio.State().Enabled);
    EXPECT_EQ(widget.Face(), off);

    RadioController none(f.folder);
    none.LoadRadio(false, false, {});
    TRadioWidget blocked(none, &menu);
    blocked.OnUnavailable = [&] { ++unavailable; };
    blocked.Redraw({});
    QTest::mouseClick(&blocked, Qt::LeftButton);
    QTest::mouseClick(&blocked, Qt::RightButton);
    // Only the blocked widget reaches OnUnavailable, once for each of its two clicks.
    EXPECT_EQ(unavailable, 2);
    // The blocked widget's picture differs from the usable radio's off picture.
    EXPECT_NE(blocked.Face(), off);
}

// Every picture a plain colour of its own, so the tests can tell which one is shown.
QImage Named(const QString& name) {
    QImage img(20, 20, QImage::Format_ARGB32);
    // The name's hash supplies the RGB bits and the top byte is forced to 255, so every picture is
    // opaque and names usually differ in colour.
    img.fill(QColor::fromRgb(static_cast<QRgb>(qHash(name)) | 0xFF000000u));
    return img;
}

TEST(FormRadio, CountriesStationsSwitchAndVolume) {
    RadioFixture f;
    f.WriteList();
    RadioController radio(f.folder);
    radio.LoadRadio(true, false, {});
    Settings settings;
    settings.SaluteButtons = false;
    // Named serves as the form's picture source, so a shown pixmap can be traced back to the name
    // it was made from.
    TFormRadio form(settings, radio, Named);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vel Internet-Radio"));
    EXPECT_EQ(form.size(), QSize(340, 320));
    EXPECT_TRUE(form.rect().contains(form.ButtonOk->geometry()));
    // Both stations of the list belong to the country at index 0, which the form shows first.
    EXPECT_EQ(form.CountryList->count(), kRadioCountryCount);
    EXPECT_EQ(form.CountryList->currentIndex(), 0);
    ASSERT_EQ(form.StationList->count(), 2);
    // Selecting a row chooses that station straight away.
    form.StationList->setCurrentRow(0);
    EXPECT_EQ(radio.State().Name, "Tone");
    QTest::mouseClick(form.Switch, Qt::LeftButton);
    EXPECT_TRUE(radio.State().Enabled);
    EXPECT_EQ(form.SwitchPicture(), QStringLiteral("RRADIO_MAING"));
    // The pixel check shows the switch really shows the picture named by SwitchPicture.
    EXPECT_EQ(form.Switch->pixmap().toImage().pixelColor(1, 1),
              Named(QStringLiteral("RRADIO_MAING")).pixelColor(1, 1));
    // A country without stations: an empty list, and the station keeps playing.
    form.CountryList->setCurrentIndex(12);
    EXPECT_EQ(form.StationList->count(), 0);
    EXPECT_EQ(radio.State().KakStations, 12);
    EXPECT_TRUE(radio.State().Enabled);
    EXPECT_EQ(radio.State().Name, "Tone");
    // Volume: down to 0 shows "00" and stays; ten steps up reach 100 ("10") and stay.
    for (int i = 0; i < 5; ++i)
        form.ButtonMinus->click();
    // The volume picture names carry two digits: 0 gives 00 and 100 gives 10.
    EXPECT_EQ(form.VolumePicture(), QStringLiteral("RRADIO_VOLUME00"));
    for (int i = 0; i < 11; ++i)
        form.ButtonPlus->click();
    EXPECT_EQ(radio.State().Volume, 100);
    EXPECT_EQ(form.VolumePicture(), QStringLiteral("RRADIO_VOLUME10"));
    form.ButtonOk->click();
    EXPECT_TRUE(radio.State().Enabled); // Ok leaves the radio playing
    radio.Stream().Stop();
}

} // namespace
} // namespace zorvan
