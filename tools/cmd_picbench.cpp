// zorvan-tool picbench: times the smooth card resampler and the button painter.
#include "kit/resample.h"
#include "kit/vel_cards_button.h"
#include "tools/command.h"
#include "tools/tool_app.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

int RunPicBench(const zorvan::tool::CommandArgs& args) {
    // Defaults to 300 rounds; a non-numeric, zero or negative count becomes 1, since atoi gives 0
    // for text and max lifts it.
    const int rounds = args.empty() ? 300 : std::max(1, std::atoi(args[0].c_str()));
    // The offscreen platform is used unless one is already set, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zorvan::tool::ToolApplication<QGuiApplication> app;

    // A large card face with detail in every channel.
    QImage card(146, 198, QImage::Format_RGB32);
    for (int y = 0; y < card.height(); ++y)
        for (int x = 0; x < card.width(); ++x)
            card.setPixel(x, y, qRgb(x, y, (x * 7) ^ y));
    // Window modes 3 and 4 and the full-size double.
    for (QSize to : {QSize(92, 125), QSize(121, 163), QSize(292, 396)}) {
        QElapsedTimer timer;
        timer.start();
        for (int n = 0; n < rounds; ++n)
            zorvan::ResampleImage(card, to.width(), to.height());
        std::printf("resample 146x198 -> %dx%d: %.3f ms\n", to.width(), to.height(),
                    timer.nsecsElapsed() / 1e6 / rounds);
    }
    for (int height : {30, 38}) {
        zorvan::VelButtonLook look;
        look.width = 160;
        look.height = height;
        look.caption = QStringLiteral("Options");
        QElapsedTimer timer;
        timer.start();
        for (int n = 0; n < rounds; ++n)
            zorvan::RenderVelButton(look, Qt::darkGreen);
        // Each painted button is discarded too; the figure is again the mean milliseconds for one
        // call.
        std::printf("button 160x%d paint: %.3f ms\n", height, timer.nsecsElapsed() / 1e6 / rounds);
    }
    return 0;
}

const zorvan::tool::CommandRegistrar kRegistrar{
    "picbench", "times the card resampler and the button painter [ROUNDS]", RunPicBench};

} // namespace
