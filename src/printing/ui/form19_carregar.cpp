// Loading the print dialog: the tab of the window that opened it, its boxes and stored choices,
// the summary of the program's selection, and its captions in the language in use.
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/settings.h"
#include "common/ui/botons.h"
#include "common/ui/dialogs.h"
#include "common/ui/situar.h"
#include "printing/kinds.h"
#include "printing/ui/form19.h"
#include "printing/ui/form19_detail.h"

namespace printing::ui {

namespace st = common::state;
using namespace form19_detail;

namespace {

// part is a message number, not the part 0 to 2 used by the format buttons. Its text is put in
// lower case because it stands in the middle of the phrase.
QString etiquetaFormat(int part)
{
    // "Seleccionar encapçalament :", "Seleccionar peu de pàgina :", "Seleccionar format d'impressió :"
    return m(406) + QLatin1Char(' ') + m(part).toLower() + QStringLiteral(" :");
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading

void Form19::carregar()
{
    // Holds back the summary refresh in changeEvent() and setVisible() until the boxes and options
    // are filled; it is cleared near the end.
    m_carregant = true;
    const Obridor o = m_obertura.obridor;
    ChQ->setVisible(st::ModeConsulta != 1);
    ChQ->setEnabled(st::OpcioQualificacio != 0);

    // Tab 0 serves the main window, task 16 and the ranking windows; the other openers are picked
    // out below.
    int tab = 0;
    if (o == Obridor::Competicio)
        tab = 1;
    else if (o == Obridor::Registre || o == Obridor::Territorial)
        tab = 2;
    // Leaves just the opener's tab among the first three. The printer tab, index 3, is outside the
    // loop and stays available whoever opens the dialog.
    for (int i = 0; i < 3; ++i) {
        TbImprimir->setTabVisible(i, i == tab);
        TbImprimir->setTabEnabled(i, i == tab);
        TbImprimir->widget(i)->setEnabled(i == tab);
    }
    ChGrup->setEnabled(tab == 1);
    // Must come before Strings(), which reads the current index to decide which tab's captions to
    // set.
    TbImprimir->setCurrentIndex(tab);

    TbClasCon->setEnabled(st::TipusParticipants == 0);
    // Set before Strings() and before the ChCate choice further down, as both depend on it.
    ImpressioConjunts = st::ModeConjunts != 0;
    // The tooltip names the other kind of participant, the one a click switches to: m(113) while
    // groups are on show, m(981) otherwise. Strings() uses the same two texts the other way round
    // for the kind on show.
    TbClasCon->setToolTip(m(69) + QLatin1Char(' ') + (ImpressioConjunts ? m(113) : m(981)));
    // Makes the summary name the ranking window's category instead of the general caption;
    // PRESENTAROPCIONSALFORMULARI() clears it when no category is selected.
    m_tagImprimir = o == Obridor::Ranquing;
    if (o == Obridor::Ranquing)
        PRESENTAROPCIONSALFORMULARI();
    Strings();

    if (tab == 0) {
        CbValor->clear();
        CbValor->addItem(m(118));
        CbValor->addItem(m(119));
        if (st::ModeConsulta == 1) {
            m_lbSub->setEnabled(false);
            CbSub->setEnabled(false);
            // The third value exists only in this mode and with this option, so the presets below
            // check their index against count() before using it.
            if (st::OpcioSiNoPunts == 1)
                CbValor->addItem(m(123));
        }
        CbValor->setCurrentIndex(0);
    }
    TxCopia->setText(QStringLiteral("1"));
    // Override cursors are stacked, so this call needs the matching restoreOverrideCursor()
    // further down.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (tab != 2)
        BUSCARSUBROT();

    // A failure to read the printers is reported and the rest of the loading goes on.
    try {
        carregarImpressores();
    } catch (const std::exception &) {
        common::Dialogs::message(this, QMessageBox::Critical, m(593), m(592));
    }

    if (tab == 1) {
        OpCom_Click(0);
    } else if (tab == 0) {
        OpClas_Click(0);
    } else {
        // The registry window's list: its selected rows, or all of them when none is selected.
        const bool selected = !m_obertura.registre.claus.isEmpty();
        OpSelec[0]->setEnabled(selected);
        // With three selected rows button 0 is checked; with none, button 0 is disabled and button
        // 1 is checked. setChecked() does not emit clicked, so OpSelec_Click() is called directly
        // to write the total.
        OpSelec[selected ? 0 : 1]->setChecked(true);
        OpSelec_Click(selected ? 0 : 1);
        OpGeneral_Click(m_obertura.registre.tipus);
    }

    // The class narrows the header formats to those of the current mode; the footers are filled
    // without one.
    const int classe = st::ModeConsulta == 1 ? 1 : 0;
    if (tab == 0) {
        BUSCARCATEGORIA();
        if (ImpressioConjunts) {
            // Groups are always split by category here, so the box is checked and locked; for
            // individuals it starts from the program's option.
            ChCate->setChecked(true);
            ChCate->setEnabled(false);
        } else {
            ChCate->setChecked(st::OpcioRanquinCat != 0);
        }
        m_ValorCategoriesIndividual = ChCate->isChecked();
        // The second page follows the state just given to ChCate.
        PnClas->setTabEnabled(1, ChCate->isChecked());
        const QString stored = common::Settings::read(Preferencies, QStringLiteral("TopGym"));
        // A missing or blank setting gives 10. A stored one is normalised, because done() saves
        // the box's text unchanged.
        TxTop->setText(stored.trimmed().isEmpty() ? QStringLiteral("10") : normalitzarTop(stored));
        omplirFormats(SdFormat0, FormatCap, classe, 1044, 0);
        omplirFormats(SdFormat2, FormatPeu, std::nullopt, 1046, 0);
    } else if (tab == 1) {
        omplirFormats(SdFormatCom0, FormatCap, classe, 1044, 0);
        omplirFormats(SdFormatCom2, FormatPeu, std::nullopt, 1046, 0);
        QString ordreSub = common::Settings::read(Preferencies, QStringLiteral("OrdreSub"));
        // On first use the default "1" is also written, so the setting exists from then on. Any
        // stored value other than "1" leaves the box unchecked.
        if (ordreSub.isEmpty()) {
            ordreSub = QStringLiteral("1");
            common::Settings::write(Preferencies, QStringLiteral("OrdreSub"), ordreSub);
        }
        ChOrdreSub->setChecked(ordreSub == QLatin1String("1"));
    }
    QString centrar = common::Settings::read(Preferencies, QStringLiteral("CentrarDocument"));
    if (centrar.isEmpty()) {
        centrar = QStringLiteral("1");
        common::Settings::write(Preferencies, QStringLiteral("CentrarDocument"), centrar);
    }
    ChCentrar->setChecked(centrar == QLatin1String("1"));
    PnClas->setCurrentIndex(0);
    TbClas->setCurrentIndex(0);
    QGuiApplication::restoreOverrideCursor();

    // A ranking window's presets, after its kind.
    if (o == Obridor::Ranquing) {
        const PresetsRanquing &p = m_obertura.presets;
        // The kind goes first, because OpClas_Click() sets up the options for it and the presets
        // after it have to act on that result.
        if (p.kind >= 0 && p.kind < 4) {
            OpClas[p.kind]->setChecked(true);
            OpClas_Click(p.kind);
        }
        // The default -1 fails the lower bound, so the box keeps its value; an index past the end
        // or a disabled box is skipped as well.
        if (p.valor >= 0 && p.valor < CbValor->count() && CbValor->isEnabled())
            CbValor->setCurrentIndex(p.valor);
        if (p.ordre >= 0 && p.ordre < CbOrdre->count())
            CbOrdre->setCurrentIndex(p.ordre);
        if (p.kind == 1 && p.aparell >= 0 && p.aparell < 6) {
            // All six buttons are released first so that one apparatus remains: aparell 2 leaves
            // just TbGim[2] checked.
            for (QToolButton *b : TbGim)
                b->setChecked(false);
            TbGim[p.aparell]->setChecked(true);
        }
        if (!p.dif.isEmpty()) {
            const int i = CbDif->findText(p.dif, Qt::MatchExactly);
            // A text that is not in the list gives -1 and leaves the current choice.
            if (i >= 0)
                CbDif->setCurrentIndex(i);
        }
    }
    // Taken once the printers are in the box, so that the size hint covers their names.
    CbImpresora->setMinimumWidth(CbImpresora->sizeHint().width());
    m_carregant = false;
    common::ajustarAbansDeMostrar(this);
}

// Rewrites the six summary labels from the program's current selection, so it can be called again
// whenever that may have changed. An empty category or club is treated like the texts m(9) and
// m(10).
void Form19::PRESENTAROPCIONSALFORMULARI()
{
    if (st::CategoriaSeleccio == m(9) || st::CategoriaSeleccio.isEmpty()) {
        LbCate->setText(m(114));
        // Once cleared here the flag stays off for this dialog, so a category chosen later shows
        // the general caption.
        m_tagImprimir = false;
    } else if (m_tagImprimir) {
        LbCate->setText(m(115) + QStringLiteral(" : ") + st::CategoriaSeleccio);
    } else {
        LbCate->setText(classificacioPerCategoria());
    }
    LbClub->setText(st::ClubSeleccio == m(10) || st::ClubSeleccio.isEmpty() ? m(116)
                                                                             : m(117) + QStringLiteral(" : ") + st::ClubSeleccio);
    LbNum->setText(m(91) + QString::number(st::NumFilesRanquing));
    LbMGim->setText(m(129) + QLatin1Char(' ') + QString::number(st::OpcioNumGm) + QLatin1Char(' ') + m(130).toLower());
    LbPorta->setText(m(131) + QLatin1Char(' ') + QString::number(st::OpcioNumPar));
    LbMNota->setText(m(132) + QLatin1Char(' ') + QString::number(st::OpcioNumNt) + QLatin1Char(' ') + m(133));
}

// Sets the shared captions, then those of the current tab alone, so the tab has to be selected
// beforehand.
void Form19::Strings()
{
    const bool consulta = st::ModeConsulta == 1;
    const int idioma = st::Idioma;
    setWindowTitle(senseAmpersand(m(6)));
    BtImprimir->setText(m(6));
    BtAnular->setText(m(94));
    TbImprimir->setTabText(3, m(807));
    m_frPrede->setText(m(808) + QStringLiteral(" :"));
    m_frImpresora->setText(m(809) + QStringLiteral(" :"));
    BtPrede->setText(m(810));
    // Called after the captions are set, since the widths depend on them.
    common::ampladaBotons({BtImprimir, BtAnular, BtPrede});
    m_lbCopia->setText(m(937));
    ChCentrar->setText(m(939));
    ChFitxersSeparats->setText(text(FitxersSeparats, idioma));
    const int tab = TbImprimir->currentIndex();
    if (tab == 0) {
        TbImprimir->setTabText(0, consulta ? m(64) : m(69));
        PnClas->setTabText(0, consulta ? m(64) : m(69));
        PnClas->setTabText(1, m(99));
        ChQ->setText(senseAmpersand(m(6)) + QLatin1Char(' ') + m(1028) + QStringLiteral(" (Q - R)"));
        m_lbFormat0->setText(etiquetaFormat(1045));
        m_lbFormat2->setText(etiquetaFormat(1047));
        m_lbFormat->setText(etiquetaFormat(147));
        m_lbSub->setText(m(319));
        m_lbValor->setText(m(584) + QStringLiteral(" :"));
        m_lbDif->setText(senseAmpersand(m(120)));
        m_lbOrdre->setText(m(274) + QStringLiteral(" :"));
        const QString kind = ImpressioConjunts ? m(981) : m(113);
        // Language 3 puts the kind of participant before the noun, the others after it.
        const QString first = idioma == 3 ? kind + QLatin1Char(' ') + m(69) : m(69) + QLatin1Char(' ') + kind;
        OpClas[0]->setText(first);
        m_lbClas->setText(first);
        OpClas[1]->setText(m(69) + QLatin1Char(' ') + m(354) + QLatin1Char(' ') + m(278));
        OpClas[2]->setText(m(69) + QLatin1Char(' ') + m(354) + QLatin1Char(' ') + m(353));
        OpClas[3]->setText(consulta ? m(488) + QLatin1Char(' ') + m(376) + QLatin1Char(' ') + m(479) : m(585));
        ChCate->setText(classificacioPerCategoria());
        ChTop->setText(text(ImprimirTop, idioma));
    } else if (tab == 2) {
        const LlistatRegistre &r = m_obertura.registre;
        TbImprimir->setTabText(2, r.titol);
        m_sfFormat2->setText(etiquetaFormat(147));
        m_sfOpcions->setText(senseAmpersand(m(22)) + QLatin1Char(' ') + m(384));
        OpSelec[0]->setText(m(418));
        OpSelec[1]->setText(m(587));
        // These four lists show the order and selection texts of the registry window; the others
        // get a fixed order text and an empty selection line.
        if (r.tipus == 0 || r.tipus == 1 || r.tipus == 3 || r.tipus == 6) {
            LbOpOrdre->setText(m(588) + QStringLiteral(" : ") + r.ordre);
            LbOpSelec->setText(m(589) + QStringLiteral(" : ") + r.seleccio);
        } else {
            LbOpOrdre->setText(m(590) + QLatin1Char(' ') + m(591));
            LbOpSelec->clear();
        }
    } else if (tab == 1) {
        TbImprimir->setTabText(1, m(63));
        TbClas->setTabText(0, m(63));
        TbClas->setTabText(1, m(599));
        m_stFormat0->setText(etiquetaFormat(1045));
        m_stFormat2->setText(etiquetaFormat(1047));
        m_sfFormat1->setText(etiquetaFormat(147));
        const QString llistat = m(384) + QLatin1Char(' ') + m(376) + QLatin1Char(' ');
        OpCom[0]->setText(llistat + m(130).toLower());
        OpCom[3]->setText(llistat + m(283).toLower());
        OpCom[4]->setText(llistat + m(305).toLower());
        // In language 1 the prefix gets no trailing space, so the lower-case noun of OpCom[1] and
        // OpCom[2] joins it directly.
        const QString de = m(384) + QLatin1Char(' ') + m(383) + (idioma == 1 ? QString() : QStringLiteral(" "));
        OpCom[1]->setText(de + m(353).toLower());
        OpCom[2]->setText(de + m(270).toLower());
        OpCom[5]->setText(llistat + m(308).toLower() + QLatin1Char(' ') + m(353).toLower());
        OpCom[6]->setText(m(754));
        OpCom[7]->setText(m(586));
        OpCom[8]->setText(m(817));
        m_sfOrdre->setText(m(588));
        OpSelec1[0]->setText(m(418));
        OpSelec1[1]->setText(m(587));
        ChGrup->setText(m(818));
        ChOrdreSub->setText(text(OrdreSub, idioma));
    }
}

}  // namespace printing::ui
