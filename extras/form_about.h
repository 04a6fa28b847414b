#pragma once
// `TFormAbout`: the version, the authors, the thanks, and the site and mail links.
#include "kit/dialog_frame.h"

#include <QUrl>

#include <array>
#include <functional>

namespace zorvan {

// The addresses the about box shows: one of the two sites at random, and the mail address.
struct AboutLinks {
    std::array<QString, 2> sites;
    QString mail;
};

class TFormAbout : public TDialogFrame {
  public:
    TFormAbout(Settings& settings, const AboutLinks& links, QWidget* parent = nullptr);

    // Opens a link with the desktop; false when the desktop reports failure. Tests replace it.
    std::function<bool(const QUrl&)> OpenLink;
    // Where "Auto method failed." goes; the modal notice unless replaced.
    std::function<void(const QString&)> Notice;

    QLabel* Image1;
    QLabel* ImageCap;
    QLabel* Image2;
    QLabel* Image3;
    QLabel* RxGIFAn1;
    QLabel* RxGIFAn2;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* LabelPhp1;
    QLabel* LabelPhp2;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QWidget* Panel;
    QLabel* Label11;
    QLabel* LabelSite;
    QLabel* Label12;
    QLabel* LabelMail;
    TVelCardsButton* Button1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The column of the credits and links beside the portrait.
    static constexpr int kTextX = 190, kTextWidth = 240;
    QLabel* Picture(QRect r, const QImage& image);
    QLabel* Text(QRect r, const QString& words, QColor grey, bool wrap = false);
    void BuildPictures();
    void BuildCredits();
    void BuildLinks(const AboutLinks& links);
    void StepAnimations();

    std::vector<QImage> anim1_, anim2_;
    int frame_ = 0;
    QTimer* animTimer_;
};

// `ShowAbout`: the about box, modal over `parent`, with its opening sound.
void ShowAbout(Settings& settings, const AboutLinks& links, QWidget* parent);

} // namespace zorvan
