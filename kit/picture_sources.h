#pragma once
// The card faces, backs, table background and skin pictures the painters draw with: the
// built-in ones, or those of the optional libraries (resource packs) the settings choose,
// with the notices and settings corrections that follow when a library is missing.
#include "game/card.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <random>

class QDate;
class QPainter;

namespace zorvan {

struct Settings;

inline constexpr const char* kDeckLibraryA = "VelCards06A.dll";
inline constexpr const char* kDeckLibraryB = "VelCards06B.dll"; // also every back set
inline constexpr const char* kDeckLibraryC = "VelCards06C.dll";
inline constexpr const char* kBackgroundLibrary = "VelBackG03.dll";
inline constexpr const char* kGraphicsLibrary = "VelCGraph1.dll";
inline constexpr const char* kVoiceLibrary = "VelCVoice3.dll";

inline constexpr int kMaxCardStyle = 47;
inline constexpr int kMaxDeckBack = 12;

// Card picture names: suit prefix and rank part ("Ch07", "Pi3Q", "Ch10"). Ranks run 6..14
// (six to ace) because the decks carry sixes.
QString CardPictureName(int suit, int rank);
QString CardPictureName(Card card);

// The library of a deck style 1..47 (empty for 0) and its three codes.
QString DeckLibrary(int style);
struct StyleCodes {
    QString pips, courts, aces, symbols;
};
StyleCodes StyleCodesOf(int style);
bool WideDeck(int style);
// The three-letter code of a back set 1..12 and how many backs it has (7 or 10).
QString BackSetCode(int set);
int BackCount(int set);

// The names a library is asked for: a deck style's faces and symbols, a back set's upright and
// turned backs (suffix "", "B" or "U"), a background of kind 1..10 in colour 0..6.
QStringList DeckPictureNames(int style, bool large);
QStringList BackPictureNames(int set, const QString& suffix);
QString BackgroundPictureName(int kind, int colour, bool large);

// The window colour behind (or instead of) the table background.
QColor WindowColourFor(const Settings& s, bool purple);

// The notice "Can`t find the file" + " " + file name in the current language.
QString MissingFileNotice(const QString& fileName);

// The pictures of the chosen deck, backs and background, loaded up front and kept until a
// setting or the window size changes.
class CardGraphics {
  public:
    explicit CardGraphics(Settings& settings);

    // The card size class of the window (1 small, 0 large scaled, 2 large at full size) and
    // the client size the background is stretched to.
    void SetSizeClass(int sizeClass) { sizeClass_ = sizeClass; }
    int SizeClass() const { return sizeClass_; }
    void SetClientSize(QSize size) { client_ = size; }
    // The large background also in the base window size, for a screen of smaller pixels.
    void SetLargeBackground(bool large) { largeBackground_ = large; }
    // Shows a notice to the player; the window wires it to the notice dialog.
    void SetNotice(std::function<void(const QString&)> notice) { notice_ = std::move(notice); }

    // Loads the card style's deck; false when its library was missing or incomplete (the style is
    // then 0 and the built-in deck is loaded). Ends with LoadBacks.
    bool LoadDeck();
    // Loads the back set; false when its library was missing (the set is then 0).
    bool LoadBacks();
    // Chooses the back of the day for the next table.
    void ChooseBack(const QDate& today, std::mt19937& random);
    void ChooseBack();
    // Loads the table background; false when a library was missing; the built-in felt (or the
    // plain colour) is used then.
    bool LoadBackground(bool purple);
    // Sets and returns the plain colour under the background.
    QColor SetWindowColour(bool purple);

    // The loaded pictures of the current size class.
    const QImage& FacePicture(Card card) const;
    const QImage& FacePicture(int suit, int rank) const;    // rank 6..14
    const QImage& BackPicture(int back, bool turned) const; // back 1..BackCount()
    const QImage& SymbolPicture(int suit, bool large) const;
    int ChosenBack() const { return chosenBack_; }
    // Shows the back another set of the same deck has chosen.
    void SetChosenBack(int back) { chosenBack_ = back; }
    const QImage& ChosenBackPicture(bool turned) const { return BackPicture(chosenBack_, turned); }
    int LoadedBackCount() const { return backCount_; }
    bool WideCards() const { return wide_; }
    int NarrowOffset() const { return narrowOffset_; }
    const QImage& Background() const { return background_; }
    QColor WindowColour() const { return windowColour_; }

  private:
    void Notice(const QString& text) const;
    void LoadBuiltinDeck();
    QImage SmallBitmap(const QImage& picture, QSize size) const;

    Settings& settings_;
    int sizeClass_ = 1;
    QSize client_{760, 500};
    bool largeBackground_ = false;
    std::function<void(const QString&)> notice_;

    std::array<QImage, 36> faces_;  // rank 6..14, within a rank hearts, diamonds, clubs, spades
    std::array<QImage, 8> symbols_; // 20 x 20 then 40 x 40, by suit
    std::array<QImage, 10> backs_;
    std::array<QImage, 10> turnedBacks_;
    int backCount_ = 7;
    int chosenBack_ = 1;
    bool wide_ = true;
    int narrowOffset_ = 0;
    QImage background_;
    QColor windowColour_{0x00, 0x80, 0x00};
};

// Draws a picture of the graphics library at (x, y); false
// when the library or the picture is missing (the caller shows its notice).
bool SkinPicture(const QString& name, QPainter& painter, int x, int y);

} // namespace zorvan
