// The registry browser's set-up of the list shown: caption, sort and selection combos, columns,
// row height, which commands are on, the counts and the search lists.
#include "registry/ui/form7.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/units.h"
#include "registry/llistatmodel.h"
#include "registry/ui/columnes.h"
#include "registry/ui/form7_detail.h"
#include "registry/ui/graella.h"
#include "registry/ui/hooks.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using namespace form7_detail;
using common::units::pixelsToTwips;
using common::units::twipsToPixels;

namespace {

// Both heights are in twips, 1440 to the inch, and restaurarAlcadaFila turns them into pixels; at
// 96 dpi 239.811 is about 16 pixels and 360 is 24.
constexpr double AlcadaFilaDefecte = 239.811;
constexpr double AlcadaFilaFederacions = 360;

// The window caption of a list.
QString captioLlistat(int tipus)
{
    const QString llistat = msgRegistre(384);
    const QString de = msgRegistre(376);
    // "d'" joins its word in Catalan; the other languages put a blank after it.
    const QString d = msgRegistre(383) + (st::Idioma == 1 ? QString() : QStringLiteral(" "));
    switch (tipus) {
    case Gimnastes: return llistat + ' ' + de + ' ' + minuscula(130);
    case Clubs: return msgRegistre(738);
    case Categories: return llistat + ' ' + de + ' ' + minuscula(99) + ' ' + de + ' ' + minuscula(130);
    case Jutges: return llistat + ' ' + de + ' ' + minuscula(194);
    case Federacions: return llistat + ' ' + de + ' ' + minuscula(409);
    case CategoriesJutges: return llistat + ' ' + de + ' ' + minuscula(99) + ' ' + de + ' ' + minuscula(194);
    case Entrenadors: return llistat + ' ' + d + minuscula(270);
    case CategoriesEntrenadors: return llistat + ' ' + de + ' ' + minuscula(99) + ' ' + d + minuscula(270);
    default: return QString();
    }
}

// The drop-down list of a combo as wide as its longest entry, so that no entry is cut.
void amplarLlista(QComboBox *cb)
{
    // The view needs room beside the text, so the scroll bar's width and four average characters
    // are added: a longest entry of 200 pixels with a 16 pixel bar and 7 pixel characters gives
    // 200 + 16 + 28 = 244.
    int amplada = 0;
    const QFontMetrics fm = cb->fontMetrics();
    for (int i = 0; i < cb->count(); ++i)
        amplada = qMax(amplada, fm.horizontalAdvance(cb->itemText(i)));
    cb->view()->setMinimumWidth(amplada + cb->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4 * fm.averageCharWidth());
}

}  // namespace

QString Form7::paraulaLlista() const
{
    return m_paraula;
}

// The window caption tells whether the list has changed: the combos are rebuilt when it differs,
// while a refresh of the same list keeps its sort and selection. Commands, columns and row height
// are set on both paths. The model has to be loaded first, since aplicarColumnes works from its
// column count.
void Form7::ConfigurarLlistat()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus))
        return;
    ocupar();
    const QString captio = captioLlistat(tipus);
    if (windowTitle() != captio) {
        setWindowTitle(captio);
        if (esPersonaOClub(tipus)) {
            // Indexed by the list's type number, so the entries must follow the order of the type
            // constants, with zeros holding the places of types without a word. Entry 3 is text
            // 194, the one captioLlistat uses for Jutges.
            static const int paraules[] = {130, 353, 0, 194, 0, 0, 270, 0};
            m_paraula = msgRegistre(paraules[tipus]);
            MnuEinesSubs->setText(msgRegistre(415) + ' ' + m_paraula);
            for (QWidget *w : {static_cast<QWidget *>(CbOrdre), static_cast<QWidget *>(LbOrdre),
                               static_cast<QWidget *>(CbSelec), static_cast<QWidget *>(LbSelec)})
                w->setVisible(true);
            {
                const QSignalBlocker b1(CbOrdre);
                const QSignalBlocker b2(CbSelec);
                CbOrdre->clear();
                CbSelec->clear();
                for (const EntradaOrdre &e : entradesOrdre(tipus))
                    CbOrdre->addItem(e.codi2 ? msgRegistre(e.codi1) + ' ' + msgRegistre(e.codi2) : msgRegistre(e.codi1));
                amplarLlista(CbOrdre);
                // The first item added to an empty combo becomes current by itself. Going back to
                // -1 makes the step to 0 below a real change, which Qt signals now that the
                // blockers are gone.
                CbOrdre->setCurrentIndex(-1);
            }
            CbOrdre->setCurrentIndex(0);  // under the hourglass: the list keeps its query
            OmplirSeleccio();
            ocupar();
        } else {
            const QSignalBlocker b1(CbOrdre);
            const QSignalBlocker b2(CbSelec);
            CbOrdre->clear();
            CbSelec->clear();
            for (QWidget *w : {static_cast<QWidget *>(CbOrdre), static_cast<QWidget *>(LbOrdre),
                               static_cast<QWidget *>(CbSelec), static_cast<QWidget *>(LbSelec)})
                w->setVisible(false);
        }
    }

    habilitar();
    if (esPersona(tipus)) {
        // The ampersand marks the shortcut letter in the menu; a tooltip would show it as a plain
        // character.
        const QString text = QStringLiteral("&") + msgRegistre(412) + ' ' + m_paraula.toLower() + ' ' + minuscula(63);
        MnuEinesGim->setText(text);
        m_botons[19]->setToolTip(QString(text).remove(QLatin1Char('&')));
    }
    aplicarColumnes();
    restaurarAlcadaFila();
    const int columna = columnaActualInicial(tipus);
    if (columna >= 0)
        anarA(qMax(0, filaActual()), columna);
    alliberar();
}

void Form7::aplicarColumnes()
{
    const int tipus = st::TipusLlistatGeneral;
    const QVector<Columna> &columnes = columnesVisibles(tipus);
    m_aspecte->netejarCaptions();
    const int total = m_model->columnCount();
    for (int c = 0; c < total; ++c)
        SgLlistat->setColumnHidden(c, true);
    const int ampladaDefecte = twipsToPixels(1500);
    for (const Columna &c : columnes) {
        if (c.posicio >= total)
            continue;
        m_aspecte->setCaption(c.posicio, captioColumna(c));
        // Caption and visibility come before the width, because sectionSizeHint below measures the
        // caption and returns 0 for a hidden section.
        SgLlistat->setColumnHidden(c.posicio, false);
        // Columns without a width of their own: the name wide enough for a surname and a name.
        int amplada = c.amplada > 0 ? twipsToPixels(c.amplada) : ampladaDefecte;
        if (c.amplada == 0 && c.posicio == columnaNom(tipus))
            amplada = twipsToPixels(3500);
        // Never narrower than its caption (captions are longer in some languages).
        amplada = std::max(amplada, SgLlistat->horizontalHeader()->sectionSizeHint(c.posicio));
        SgLlistat->setColumnWidth(c.posicio, amplada);
    }
    auto *delegat = static_cast<GraellaLlistat *>(SgLlistat)->delegat();
    // For categories either hook is enough to show buttons, and botoCella tests again for the one
    // the row needs. The flag is not model data, hence the explicit repaint after it.
    delegat->setBotons((tipus == Categories && (hooks().mostrarAparells || hooks().mostrarGrups))
                       || (tipus == Federacions && hooks().mostrarTerritorial));
    SgLlistat->viewport()->update();
}

void Form7::desarAlcadaFila()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus))
        return;
    // Stored in twips, so the height keeps its real size on a screen of another resolution; list 3
    // goes under the key 3RowHeight.
    const int twips = pixelsToTwips(SgLlistat->verticalHeader()->defaultSectionSize());
    common::Settings::write(Seccio, QStringLiteral("%1RowHeight").arg(tipus), QString::number(twips));
}

void Form7::restaurarAlcadaFila()
{
    const int tipus = st::TipusLlistatGeneral;
    const QString desat = common::Settings::read(Seccio, QStringLiteral("%1RowHeight").arg(tipus));
    double twips = tipus == Federacions ? AlcadaFilaFederacions : AlcadaFilaDefecte;
    if (!desat.trimmed().isEmpty())
        twips = common::Settings::leadingNumber(desat);
    // A row is at least the font's height plus 2 pixels, whatever was stored: with a 17 pixel font
    // the default of about 16 becomes 19.
    const int px = qMax(twipsToPixels(twips), fontMetrics().height() + 2);
    // The minimum goes first because the header holds section sizes to it; a larger earlier
    // minimum could keep the new height from taking effect.
    SgLlistat->verticalHeader()->setMinimumSectionSize(qMin(px, fontMetrics().height() + 2));
    SgLlistat->verticalHeader()->setDefaultSectionSize(px);
}

// A command that depends on a hook is on when the list's type allows it and that hook is set. The
// grid's keys test the resulting state of the menu actions before they add or delete.
void Form7::habilitar()
{
    const int tipus = st::TipusLlistatGeneral;
    const Hooks &h = hooks();
    const bool cards = esPersonaOClub(tipus) && bool(h.mostrarFitxa);
    const bool marques = teMarcaSeleccio(tipus);
    const bool inscripcio = esPersona(tipus) && bool(h.mostrarInscripcio);
    const bool aparells = tipus == Categories && bool(h.mostrarAparells);
    const bool grups = tipus == Categories && bool(h.mostrarGrups);
    // Lists edited in the grid add rows without a hook but delete through esborrarFiles; the lists
    // of persons and clubs do both through the card.
    const bool afegir = esEditatALaGraella(tipus) || cards;
    const bool esborrar = esEditatALaGraella(tipus) ? bool(h.esborrarFiles) : cards;
    auto posar = [](QAction *menu, QAction *boto, bool on) {
        if (menu)
            menu->setEnabled(on);
        if (boto)
            boto->setEnabled(on);
    };
    posar(MnuEditarAfegir, m_botons[10], afegir);
    posar(MnuEditarModificar, m_botons[11], cards);
    posar(MnuEditarEsborrar, m_botons[12], esborrar);
    posar(MnuEditarSelect, m_botons[17], marques);
    posar(MnuEditarDeselect, m_botons[16], marques);
    posar(MnuEinesGim, m_botons[19], inscripcio);
    posar(MnuEinesAparells, m_botons[20], aparells);
    posar(MnuEinesCrear, m_botons[21], grups);
    posar(MnuEinesCanvi, nullptr, tipus == Gimnastes && bool(h.mostrarCanviAutomatic));
    posar(MnuEinesSubs, nullptr, esPersonaOClub(tipus) && bool(h.mostrarSubstitucio));
    posar(MnuLlistatsImprimir, m_botons[23], bool(h.mostrarImpressio));
    posar(MnuLlistatsMeu, nullptr, bool(h.mostrarMeuEquip));
}

void Form7::ComptarRegistresLlistat()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!esPersonaOClub(tipus) || !m_model->obert())
        return;
    // Zero is shown before counting, so a failed count leaves 0 on the label, while
    // NumRegistresLlistat and MaximaLlicencia keep their former values.
    LbOrdreNum->setText(QStringLiteral("0"));
    try {
        const Recompte r = comptarRegistresLlistat(m_model->database(), tipus, st::TextCap);
        st::NumRegistresLlistat = r.registres;
        st::MaximaLlicencia = r.maximaLlicencia;
        LbOrdreNum->setText(QString::number(r.registres));
    } catch (const store::StoreError &) {
        // The count stays as shown.
    }
}

void Form7::OmplirLlistesCerca()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!tipusValid(tipus) || !m_model->obert())
        return;
    ocupar();
    try {
        m_cerca = omplirLlistesCerca(m_model->database(), tipus);
    } catch (const store::StoreError &) {
        m_cerca = LlistesCerca();
    }
    alliberar();
}

// Refills CbSelec from the database and restores the choice by its text, because its index may
// have moved.
void Form7::OmplirSeleccio()
{
    const int tipus = st::TipusLlistatGeneral;
    if (!esPersonaOClub(tipus) || !m_model->obert())
        return;
    ocupar();
    const bool teRecordat = CbSelec->count() > 0;
    const QString recordat = teRecordat ? CbSelec->currentText() : QString();
    int trobat = -1;
    {
        const QSignalBlocker b(CbSelec);
        CbSelec->clear();
        try {
            const QStringList valors = valorsSeleccio(m_model->database(), tipus);
            CbSelec->addItem(msgRegistre(codiTotsSeleccio(tipus)));
            for (const QString &v : valors) {
                // The count before adding is the index the value is about to get: after the entry
                // for all at 0, values A, B and C stand at 1, 2 and 3.
                if (trobat < 0 && teRecordat && v == recordat)
                    trobat = CbSelec->count();
                CbSelec->addItem(v);
            }
        } catch (const store::StoreError &) {
            // When valorsSeleccio fails nothing has been added yet, so the combo stays empty, no
            // change is signalled and a later call finds nothing to remember.
            CbSelec->setCurrentIndex(-1);
            alliberar();
            return;
        }
        // Without an index of -1 here, choosing entry 0 below would be no change and no signal
        // would follow the refill.
        CbSelec->setCurrentIndex(-1);
        amplarLlista(CbSelec);
    }
    if (trobat < 0) {
        LbSelecNum->clear();
        if (teRecordat)
            alliberar();
    }
    CbSelec->setCurrentIndex(trobat >= 0 ? trobat : 0);
    alliberar();
}

void Form7::RestablirSeleccioCategories()
{
    ocupar();
    try {
        // Opened on its own connection rather than through m_model, so the reset does not depend
        // on the model being open.
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                   common::connexioPrograma());
        restablirSeleccioCategories(db);
    } catch (const store::StoreError &) {
        // The selection stays as it is.
    }
    alliberar();
}
}  // namespace registry::ui
