/*
 * Holds what every options tab shares: adding itself as a tab, building radio items that report
 * only user choices, naming controls, and stepping through consecutive words of the word table.
 */
#include "app/options_page.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zorvan {

OptionsPage::OptionsPage(OptionsContext& context) : context_(context) {
    context.controls.PageControl1->addTab(this, QString());
}

void OptionsPage::AddRadioItems(QGroupBox* box, const QString& prefix, int count,
                                std::vector<QRadioButton*>& items,
                                std::function<void(int)> chosen) {
    auto* column = new QVBoxLayout(box);
    for (int i = 0; i < count; ++i) {
        auto* r = new QRadioButton(box);
        r->setObjectName(prefix + QStringLiteral("_%1").arg(i));
        items.push_back(r);
        column->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this, i, chosen](bool on) {
            // toggled also fires for the button turning off; only the one turning on, outside
            // filling, is passed on.
            if (!Filling() && on) chosen(i);
        });
    }
}

void Named(QWidget* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
}

W NthWord(W first, int k) {
    return static_cast<W>(static_cast<int>(first) + k);
}

} // namespace zorvan
