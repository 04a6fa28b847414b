#include "app/form_top_ten.h"

#include "kit/builtin_resources.h"
#include "kit/font_roles.h"
#include "kit/paint_util.h"
#include "kit/word_text.h"
#include "storage/cp1251.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace zorvan {
namespace {

std::vector<QImage> Frames(const QString& name, int w, int h) {
    std::vector<QImage> frames;
    const QImage strip = BuiltinPicture(name);
    for (int x = 0; x + w <= strip.width(); x += w)
        frames.push_back(strip.copy(x, 0, w, h));
    return frames;
}

} // namespace

QImage DrawTopTen(const Settings& settings, const ClubLines& club) {
    QImage image(450, 570, QImage::Format_RGB32);
    image.fill(QColor(0xF0, 0xF0, 0xF0)); // button face
    QPainter p(&image);
    p.drawImage(0, 0, BuiltinPicture(QStringLiteral("GSvitok")));
    QFont font = RoleFont(settings, "serif", 20, true);
    p.setFont(font);
    p.setPen(QColor(0x80, 0x00, 0x00));
    CentreText(p, WordText(settings.MultiplayerMode ? W::ListNetGames : W::ListLocalGames), 0, 450,
               85);
    font.setBold(false);
    p.setFont(font);
    CentreText(p, WordText(W::TopTen), 70, 230, 120);
    CentreText(p, WordText(W::Score), 250, 400, 120);
    const QFontMetrics metrics(font);
    for (int n = 1; n <= kTopTenRows; ++n) {
        const int y = 150 + (n - 1) * 33;
        p.setPen(n <= 3 ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x00, 0x80));
        const TopTenEntry entry = TopTenPlace(club, n);
        const QString name = Cp1251Text(entry.name);
        const QString score = Cp1251Text(entry.score);
        const int base = y + metrics.ascent();
        p.drawText(70, base, QString::number(n) + QStringLiteral("."));
        // A long name (or an empty row's "#" run) stops short of the score column.
        QString shown = name;
        while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > 150)
            shown.chop(1);
        p.drawText(95, base, shown);
        p.drawText(380 - metrics.horizontalAdvance(score), base, score);
    }
    return image;
}

TFormTopTen::TFormTopTen(const Settings& settings, const ClubLines& club, QWidget* parent)
    : QDialog(parent), timer_(new QTimer(this)) {
    setWindowTitle(WordText(W::TopTen));
    setFixedSize(460, 700);
    Image1 = new QLabel(this);
    Image1->setGeometry(5, 5, 450, 570);
    Image1->setPixmap(QPixmap::fromImage(DrawTopTen(settings, club)));
    topTen_ = Frames(QStringLiteral("GTopTen"), 240, 120);
    club_ = Frames(settings.MultiplayerMode ? QStringLiteral("GClubG") : QStringLiteral("GClubF"),
                   60, 75);
    RxGIFAn1 = new QLabel(this);
    RxGIFAn1->setGeometry(50, 575, 240, 120);
    RxGIFAn2 = new QLabel(this);
    RxGIFAn2->setGeometry(340, 565, 60, 75);
    Button1 = new QPushButton(WordText(W::Ok), this);
    Button1->setGeometry(310, 647, 120, 45);
    QFont font = RoleFont(settings, "serif", 24, true);
    Button1->setFont(font);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    const auto show = [this] {
        if (!topTen_.empty())
            RxGIFAn1->setPixmap(QPixmap::fromImage(topTen_[frame_ % topTen_.size()]));
        if (!club_.empty()) RxGIFAn2->setPixmap(QPixmap::fromImage(club_[frame_ % club_.size()]));
    };
    show();
    connect(timer_, &QTimer::timeout, this, [this, show] {
        ++frame_;
        show();
    });
    if (settings.GifAnimationOn) timer_->start(100);
}

} // namespace zorvan
