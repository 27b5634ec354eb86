/*
 * Lets the user choose the optional list columns through eleven check boxes, each tied by its
 * index to a profile key and a caption. The constructor ticks the designed state and lays the
 * stored values over it, and each showing takes a snapshot of the boxes. OK writes every key;
 * Cancel, Esc and the close box put the snapshot back and then read the stored values again.
 * Restring also sets these boxes and calls the OK handler itself, so the handler must work without
 * the dialog being on screen.
 */
#include "competition_window/ui/form8.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/ui/botons.h"
#include "common/settings.h"
#include "common/ui/current.h"
#include "competition_window/profile.h"

namespace competition_window {

namespace {
// Position k means the same column here, in Missatges and in ChGim. Restring relies on 4 to 9
// being the apparatus, in its own order, and on 10 being the total.
const char *const Claus[Form8::NumCaselles] = {"ColCat", "ColDat", "ColClu", "ColGru", "ColCor", "ColAro",
                                               "ColPil", "ColMas", "ColCin", "ColMan", "ColTot"};
const int Missatges[Form8::NumCaselles] = {115, 234, 117, 235, 65, 831, 833, 68, 67, 66, 125};

// A caption without its first access-key mark.
QString senseAmpersandForm8(QString t)
{
    const int i = t.indexOf(QLatin1Char('&'));
    if (i >= 0)
        t.remove(i, 1);
    return t;
}
}  // namespace

QString Form8::clau(int k)
{
    // An index out of range gives an empty key rather than reading past the table.
    return (k >= 0 && k < NumCaselles) ? QString::fromLatin1(Claus[k]) : QString();
}

Form8::Form8(QWidget *parent, const QString &caption) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(senseAmpersandForm8(caption.isEmpty() ? common::Missatge(204) : caption));
    auto *lay = new QHBoxLayout(this);
    auto *caselles = new QVBoxLayout;
    for (int k = 0; k < NumCaselles; ++k) {
        ChGim[k] = new QCheckBox(common::Missatge(Missatges[k]), this);
        ChGim[k]->setObjectName(QStringLiteral("ChGim%1").arg(k));
        // As designed: the identity columns unticked, the apparatus and the total ticked.
        ChGim[k]->setChecked(k >= 4);
        caselles->addWidget(ChGim[k]);
    }
    caselles->addStretch();
    lay->addLayout(caselles, 1);
    auto *botons = new QVBoxLayout;
    BtSortir = new QPushButton(common::Missatge(70), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    BtSortir->setDefault(true);
    BtCancelar = new QPushButton(common::Missatge(71), this);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    BtDefecte = new QPushButton(common::Missatge(404), this);
    BtDefecte->setObjectName(QStringLiteral("BtDefecte"));
    for (QPushButton *b : {BtSortir, BtCancelar, BtDefecte})
        botons->addWidget(b);
    common::ampladaBotons({BtSortir, BtCancelar, BtDefecte});
    botons->addStretch();
    lay->addLayout(botons);
    connect(BtSortir, &QPushButton::clicked, this, &Form8::BtSortir_Click);
    connect(BtCancelar, &QPushButton::clicked, this, &Form8::BtCancelar_Click);
    connect(BtDefecte, &QPushButton::clicked, this, &Form8::BtDefecte_Click);
    // Comes last so that stored values win over the designed ticks.
    LlegirColumnes();
}

void Form8::LlegirColumnes()
{
    for (int k = 0; k < NumCaselles; ++k) {
        const QString text = profile::llegir(clau(k));
        // Any number other than 0 ticks the box.
        if (!text.isEmpty())
            ChGim[k]->setChecked(common::Settings::leadingNumber(text) != 0);
    }
}

void Form8::BtSortir_Click()
{
    for (int k = 0; k < NumCaselles; ++k)
        profile::escriure(clau(k), ChGim[k]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    QDialog::accept();
}

void Form8::showEvent(QShowEvent *event)
{
    // Taken at each showing, not at construction, because the dialog is reused and Restring may
    // have changed the boxes in between.
    for (int k = 0; k < NumCaselles; ++k)
        m_obertura[k] = ChGim[k]->isChecked();
    QDialog::showEvent(event);
}

void Form8::BtCancelar_Click()
{
    // The boxes return to what they showed when the dialog opened, then to the stored values.
    for (int k = 0; k < NumCaselles; ++k)
        ChGim[k]->setChecked(m_obertura[k]);
    LlegirColumnes();
    BtSortir->setFocus();
    // Calls the base version by name; the override below would repeat the restoring.
    QDialog::reject();
}

void Form8::BtDefecte_Click()
{
    // Not the constructor's starting state: there boxes 0 to 3 are unticked, here only 1 and 3
    // are.
    for (int k = 0; k < NumCaselles; ++k)
        ChGim[k]->setChecked(k != 1 && k != 3);
    BtSortir->setFocus();
}

void Form8::reject()
{
    // The close box and Esc act as Cancel.
    for (int k = 0; k < NumCaselles; ++k)
        ChGim[k]->setChecked(m_obertura[k]);
    LlegirColumnes();
    QDialog::reject();
}

}  // namespace competition_window
