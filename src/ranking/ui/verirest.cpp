/*
 * Shows the results check as six lists, one per apparatus, and takes the user to a participant
 * picked from them. The constructor does all the work: it builds the widgets, lets the penalties
 * hook run, checks the open file and fills the lists from m_resultat. A double click reads the bib
 * out of the line, hands it to the anarADorsal hook and accepts the dialog. Closing passes through
 * done, which announces the changes, ranks again and adds up the corrections.
 */
#include "ranking/ui/verirest.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/apparatus.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/situar.h"
#include "ranking/ui/procediments.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace ranking {

namespace st = common::state;

// One shared set of hooks, created on first use. A hook may be unset, so it is tested before each
// call.
HooksVerificacio &hooksVerificacio()
{
    static HooksVerificacio h;
    return h;
}

VeriRest::VeriRest(QWidget *parent, const QString &caption)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("VeriRest"));
    // Override cursors stack, so this one needs its matching restore at the end of the
    // constructor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The "&" put before the default text is the one removed below, so an "&" inside the message
    // itself survives.
    QString titol = caption.isEmpty() ? QLatin1Char('&') + common::Missatge(825) : caption;
    const int amp = titol.indexOf(QLatin1Char('&'));
    if (amp >= 0)
        titol.remove(amp, 1);
    setWindowTitle(titol);

    auto *v = new QVBoxLayout(this);
    auto *dalt = new QHBoxLayout;
    dalt->addStretch();
    BtSortir = new QPushButton(common::Missatge(94), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    BtSortir->setDefault(true);
    dalt->addWidget(BtSortir);
    v->addLayout(dalt);
    // Arrays count from 0 and apparatus from 1: List[0] is named "List1" and reports apparatus 1
    // when double-clicked.
    for (int a = 0; a < 6; ++a) {
        List[a] = new QListWidget(this);
        List[a]->setObjectName(QStringLiteral("List%1").arg(a + 1));
        v->addWidget(List[a]);
        connect(List[a], &QListWidget::itemDoubleClicked, this,
                [this, a](QListWidgetItem *item) { List_DblClick(a + 1, List[a]->row(item)); });
    }
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::accept);

    // Team penalties first, then the check on the open file.
    if (hooksVerificacio().gravarPenalitzacions)
        hooksVerificacio().gravarPenalitzacions();
    OpcionsVerificacio o;
    o.seguentTrobat = st::SeguentTrobat == 1;
    o.jutgesComptats = st::JutgesComptats == 1;
    o.selNotes = st::OpcioSelNotesIndividual != 0;
    o.numNotes = st::OpcioNumNotesIndividual;
    o.idioma = st::Idioma;
    // Only the exact text "0" takes access away; an empty or other value leaves the apparatus in
    // the check.
    for (int a = 1; a <= 6; ++a)
        o.acces[a - 1] = common::Settings::read(QStringLiteral("LlistatCompe"), common::apparatusHideKey(a)) != QLatin1String("0");
    try {
        store::Database db = obrirFitxerObert();
        m_resultat = verificarResultats(db, o);
    } catch (const store::StoreError &) {
        // A file that cannot be opened: every list shows that nobody is missing.
        m_resultat = ResultatVerificacio();
        m_resultat.obert = false;
        for (int a = 1; a <= 6; ++a) {
            LlistaVerificacio &l = m_resultat.llistes[a - 1];
            // The line gets a dorsal of 0 to keep both lists the same length, and tancada makes a
            // double click on it do nothing.
            l.linies << common::apparatusName(a).toUpper() + QStringLiteral(" : ") + common::Missatge(460).toUpper();
            l.dorsals << 0;
            l.tancada = true;
        }
    }
    for (int a = 0; a < 6; ++a) {
        const LlistaVerificacio &l = m_resultat.llistes[a];
        List[a]->addItems(l.linies);
        if (l.senseAcces)
            List[a]->setBackgroundRole(QPalette::Window);
        if (List[a]->count() > 0)
            List[a]->setCurrentRow(0);
    }
    resize(900, 640);
    if (QScreen *s = screen()) {
        const QRect r = s->availableGeometry();
        // Fits the window to small screens: an available area of 800 by 600 gives 800 by 560, a
        // larger one keeps 900 by 640.
        resize(std::min(900, r.width()), std::min(640, r.height() - 40));
    }
    common::situarFinestra(this);
    QGuiApplication::restoreOverrideCursor();
}

void VeriRest::List_DblClick(int aparell, int fila)
{
    if (aparell < 1 || aparell > 6)
        return;
    const LlistaVerificacio &l = m_resultat.llistes[aparell - 1];
    if (l.tancada || fila < 0 || fila >= l.linies.size())
        return;
    // The bib comes from the line's text, so this depends on the layout that liniaFalta writes.
    const qint64 dorsal = dorsalDeLinia(l.linies.at(fila)).toLongLong();
    const bool desk = st::SeguentTrobat == 1 && st::JutgesComptats == 1;
    st::AnarAGimnasta = desk ? 1 : 2;
    if (hooksVerificacio().anarADorsal)
        hooksVerificacio().anarADorsal(dorsal, desk, common::apparatusListColumn(aparell));
    // Accepting also runs done, so the new ranking comes after the jump to the participant.
    accept();
}

void VeriRest::done(int r)
{
    // Accepting, rejecting and closing the window all arrive here; the flag lets the closing work
    // run once.
    if (!m_tancat) {
        m_tancat = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (hooksVerificacio().resultatsCanviats)
            hooksVerificacio().resultatsCanviats();
        CalcularClassificacioIndividual();
        const QString seccio = QStringLiteral("LlistatCompe");
        // Adds to the stored number: 12 in the settings and 3 corrections leave "15". A count of 0
        // still writes the key.
        const auto sumar = [&](const QString &clau, int n) {
            const qint64 abans = qint64(common::Settings::readNumber(seccio, clau));
            common::Settings::write(seccio, clau, QString::number(abans + n));
        };
        sumar(QStringLiteral("VerificarErrorsTotal"), m_resultat.correccions);
        sumar(QStringLiteral("VerificarErrorsTotalSalt"), 0);
        QGuiApplication::restoreOverrideCursor();
    }
    QDialog::done(r);
}

}  // namespace ranking
