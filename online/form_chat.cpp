/*
 * Draws the club chat as an image of at most ten 50-pixel bands and runs the dialog around it. The
 * constructor reads the chat state file, lays out fixed controls and starts a repeating 15-second
 * timer. Each tick lifts the send lock and redraws through ShowChat, which reads the chat again.
 * seenAtOpen_ decides which messages carry the new mark, newest_ follows the highest number read
 * or sent, and done stores newest_ as seen. Each option change and each sent message writes the
 * state file at once.
 */
#include "online/form_chat.h"

#include "kit/builtin_resources.h"
#include "kit/dialog_button.h"
#include "kit/font_roles.h"
#include "kit/notice.h"
#include "kit/paint_util.h"
#include "kit/text_fit.h"
#include "kit/word_text.h"
#include "online/country_flags.h"
#include "protocol/countries.h"
#include "protocol/wire_format.h"
#include "storage/cp1251.h"
#include "storage/settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace zorvan {
namespace {

constexpr int kBands = 10;
constexpr int kLockMs = 15000;

// Message text as shown: ChatShownText works on the CP1251 wire bytes, then Cp1251Text turns the
// result into a QString.
QString Shown(const std::string& wireText) {
    return Cp1251Text(ChatShownText(wireText));
}

// A null image comes back when the code does not parse or FlagFile gives no file, and the caller
// then skips the flag and its spacing.
QImage FlagOf(const std::string& code) {
    const auto entry = wire::ParseCountryCode(code);
    if (!entry) return {};
    const std::string file = FlagFile(entry->first, entry->second);
    return file.empty() ? QImage() : QImage(QString::fromStdString(file));
}

// A caption fitted by the one rule into the room the control leaves for its text.
void FitCaption(QAbstractButton* control, const QString& text, int room) {
    const FittedText fit = FitText(text, control->font(), room);
    control->setFont(fit.font);
    control->setText(fit.text);
    if (fit.elided) control->setToolTip(text);
}

// Room left for a caption: a check box's width less its indicator, its label spacing and two more
// pixels; for a button (below), its width less a CaptionInset on each side.
int CheckBoxRoom(const QCheckBox* box) {
    const QStyle* style = box->style();
    return box->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) -
           style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) - 2;
}

int ButtonRoom(const QPushButton* button) {
    return button->width() - 2 * CaptionInset(button->height());
}

} // namespace

QImage DrawChat(const Settings& settings, const std::optional<std::vector<TVelRecord>>& messages,
                long long seen, bool newestAtBottom) {
    QImage image(kChatWidth, kBands * kChatBandHeight, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0xFF, 0xFF));
    QPainter p(&image);
    QFont font = RoleFont(settings, "serif", 12, false);
    p.setFont(font);
    const QFontMetrics metrics(font);
    // No list at all, from a failed read, gives a white image with the red message centred; an
    // empty list just leaves the image white.
    if (!messages) {
        p.setPen(QColor(0xFF, 0x00, 0x00));
        CentreText(p, Tr(W::NoConnect), 0, kChatWidth, image.height() / 2);
        return image;
    }
    std::vector<TVelRecord> shown(*messages);
    if (newestAtBottom) std::reverse(shown.begin(), shown.end());
    const QImage fresh = BuiltinPicture(QStringLiteral("GNew"));
    int y = 0;
    for (std::size_t i = 0; i < shown.size() && i < kBands; ++i, y += kChatBandHeight) {
        const TVelRecord& m = shown[i];
        p.fillRect(0, y, kChatWidth, kChatBandHeight,
                   i % 2 == 0 ? QColor(0xFF, 0xFF, 0xF0) : QColor(0xE8, 0xF0, 0xFF));
        const int line1 = y + 4 + metrics.ascent(), line2 = y + 26 + metrics.ascent();
        int x = 6;
        p.setPen(QColor(0xFF, 0x00, 0x00));
        const QString number = QString::number(m.Score) + QLatin1Char('.');
        p.drawText(x, line1, number);
        x += metrics.horizontalAdvance(number) + 6;
        if (const QImage flag = FlagOf(m.Country); !flag.isNull()) {
            p.drawImage(x, y + 6, flag);
            x += flag.width() + 4;
        }
        // The face depends only on the first letter of R07: 'W' or 'F' picks the woman, and
        // anything else, including an empty value, picks the man.
        const bool woman = !m.R07.empty() && (m.R07[0] == 'W' || m.R07[0] == 'F');
        p.drawImage(
            x, y + 4,
            BuiltinPicture(woman ? QStringLiteral("FaceWoman16") : QStringLiteral("FaceMan16")));
        x += 20;
        // A message is new when its Score, used here as its number, is above seen; with seen 40,
        // messages 41 and 42 are marked and 40 is not.
        const bool isNew = m.Score > seen;
        // When new, the text stops short of two mark pictures: with a 16-pixel picture, right is
        // 620 - 44 = 576, the pictures go at 580 and 600, and they end at 616.
        const int right = kChatWidth - (isNew ? 2 * (fresh.width() + 4) + 4 : 6);
        p.setPen(QColor(0x80, 0x00, 0x00));
        const QString head = Shown(m.City) + QStringLiteral(" : ") + Shown(m.R09) +
                             QLatin1Char(' ') + Shown(m.R08) + QStringLiteral(" : ") +
                             Shown(m.Nick);
        p.drawText(x, line1, metrics.elidedText(head, Qt::ElideRight, right - x));
        p.setPen(QColor(0x00, 0x00, 0x80));
        p.drawText(6, line2, metrics.elidedText(Shown(m.R10), Qt::ElideRight, right - 6));
        if (isNew) {
            p.drawImage(right + 4, y + 4, fresh);
            p.drawImage(right + 8 + fresh.width(), y + 4, fresh);
        }
    }
    return image;
}

TFormChat::TFormChat(Settings& settings, WebClient& client, std::filesystem::path stateFile,
                     QWidget* parent)
    : QDialog(parent), settings_(settings), client_(client), stateFile_(std::move(stateFile)),
      state_(ReadChatState(stateFile_)), seenAtOpen_(state_.seen), newest_(state_.seen) {
    setWindowTitle(Tr(W::VelGamesChat));
    setFixedSize(kChatWidth + 20, 630);
    Image1 = new QLabel(this);
    Image1->setGeometry(10, 10, kChatWidth, kBands * kChatBandHeight);
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(10, 520, 480, 28);
    Edit1->setMaxLength(static_cast<int>(kLongestChatMessage));
    ButtonSend = DialogButton(settings_, QString(), this);
    ButtonSend->setGeometry(500, 519, 130, 30);
    ButtonSend->setDefault(true);
    CheckBottom = new QCheckBox(this);
    CheckBottom->setGeometry(10, 558, 480, 24);
    CheckOpen = new QCheckBox(this);
    CheckOpen->setGeometry(10, 590, 480, 24);
    ButtonPassport = DialogButton(settings_, QString(), this);
    ButtonPassport->setGeometry(500, 556, 130, 30);
    ButtonClose = DialogButton(settings_, QString(), this);
    ButtonClose->setGeometry(500, 592, 130, 30);
    FitCaption(ButtonSend, Tr(W::Send), ButtonRoom(ButtonSend));
    FitCaption(ButtonPassport, Tr(W::Passport), ButtonRoom(ButtonPassport));
    FitCaption(ButtonClose, Tr(W::Close), ButtonRoom(ButtonClose));
    FitCaption(CheckBottom, Tr(W::LastMessageAtBottom), CheckBoxRoom(CheckBottom));
    FitCaption(CheckOpen, Tr(W::OpenOnNewMessage), CheckBoxRoom(CheckOpen));
    CheckBottom->setChecked(state_.newestAtBottom);
    CheckOpen->setChecked(state_.openByItself);

    connect(Edit1, &QLineEdit::returnPressed, this, [this] { SendMessage(); });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { UpdateInput(); });
    connect(ButtonSend, &QPushButton::clicked, this, [this] { SendMessage(); });
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    // UpdateInput runs after the callback because a passport accepted there can make MayWriteChat
    // true and enable the input.
    connect(ButtonPassport, &QPushButton::clicked, this, [this] {
        if (OnPassport) OnPassport();
        UpdateInput();
    });
    connect(CheckBottom, &QCheckBox::toggled, this, [this](bool on) {
        state_.newestAtBottom = on;
        WriteChatState(stateFile_, state_);
        // Flipping the order costs a read: once per tick is enough.
        CheckBottom->setEnabled(false);
        ShowChat();
    });
    connect(CheckOpen, &QCheckBox::toggled, this, [this](bool on) {
        state_.openByItself = on;
        WriteChatState(stateFile_, state_);
    });
    // The timer repeats for the life of the dialog, so a send lock or a disabled order box lasts
    // only until the next tick, at most 15 seconds.
    LockTimer = new QTimer(this);
    LockTimer->setInterval(kLockMs);
    connect(LockTimer, &QTimer::timeout, this, [this] {
        Unlock();
        ShowChat();
    });
    LockTimer->start();
    UpdateInput();
    ShowChat();
}

void TFormChat::ShowChat() {
    const auto messages = ReadChat(client_, settings_.WorldTopTenUrl);
    if (messages) newest_ = std::max(newest_, NewestNumber(*messages));
    Image1->setPixmap(
        QPixmap::fromImage(DrawChat(settings_, messages, seenAtOpen_, state_.newestAtBottom)));
}

bool TFormChat::SendMessage() {
    // Nothing is sent while locked, when MayWriteChat refuses, or when the input is empty; each
    // case returns false without a message.
    if (locked_ || !MayWriteChat(settings_) || Edit1->text().isEmpty()) return false;
    const std::string text = Utf8ToCp1251(Edit1->text().toStdString(), '_');
    const auto number = SendChat(client_, settings_.WorldTopTenUrl,
                                 ChatEntry(settings_, text, LocalNow(), newest_));
    // On failure the text stays in the input; OnFailure, when set, takes the message in place of
    // the notice.
    if (!number) {
        if (OnFailure)
            OnFailure(Tr(W::CantSendMessage));
        else
            ShowNotice(Tr(W::CantSendMessage));
        return false;
    }
    // After a send, everything up to the sent number counts as seen, both in the file and for the
    // marks, so the redraw marks nothing up to it.
    newest_ = std::max(newest_, *number);
    state_.seen = newest_;
    seenAtOpen_ = newest_;
    WriteChatState(stateFile_, state_);
    locked_ = true;
    Edit1->clear();
    UpdateInput();
    ShowChat();
    return true;
}

void TFormChat::Unlock() {
    locked_ = false;
    CheckBottom->setEnabled(true);
    UpdateInput();
}

void TFormChat::UpdateInput() {
    // The edit follows the lock and the write permission; Send also needs text, so clearing the
    // input disables it.
    const bool may = !locked_ && MayWriteChat(settings_);
    Edit1->setEnabled(may);
    ButtonSend->setEnabled(may && !Edit1->text().isEmpty());
}

// QDialog's accept and reject both end here, so every way of closing stores the seen number, and
// max keeps it from going back.
void TFormChat::done(int result) {
    // What was read while the window was open counts as seen from now on.
    state_.seen = std::max(state_.seen, newest_);
    WriteChatState(stateFile_, state_);
    QDialog::done(result);
}

} // namespace zorvan
