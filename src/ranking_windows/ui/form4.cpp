/*
 * Shows the all-around ranking in a grid whose cells are computed on demand. PresentarIndividual
 * resets view and reference, lays out the columns and, once connected, runs the query into
 * m_llistat. The cell callbacks given in the constructor then read that list, with VistaAparells
 * choosing which six fields fill the apparatus columns. Changing the order runs the query again,
 * while changing the view only redraws. The title repeats the hidden label LbValor, so the two
 * must be updated together.
 */
#include "ranking_windows/ui/form4.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolBar>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/pictureicons.h"
#include "ranking_windows/consultes.h"
#include "shell/ui/hooks.h"
#include "store/storeerror.h"

namespace st = common::state;

namespace ranking_windows::ui {

namespace {
// Grid fields of the list by view of the apparatus columns.
int campAparell(int vista, int aparell, bool consulta)
{
    // For the first apparatus, view 1 reads field 9 and view 2 field 17. View 2 outside consulta
    // has no such fields to read and falls through to the marks, field 3.
    if (vista == 1)
        return 8 + aparell;
    if (vista == 2 && consulta)
        return 16 + aparell;
    return 2 + aparell;
}
}  // namespace

Form4::Form4(QWidget *parent) : FinestraRanquing(parent)
{
    setObjectName(QStringLiteral("Form4"));
    Grid->setObjectName(QStringLiteral("GdRan"));
    // The apparatus pictures above the apparatus columns, and the hidden name of the value shown.
    auto *fila = qobject_cast<QHBoxLayout *>(FrPanel->layout());
    // The grid columns count apparatus from 1, while PcAparell and its object names count from 0,
    // hence a + 1 for the icon.
    for (int a = 0; a < 6; ++a) {
        PcAparell[a] = new QLabel(FrPanel);
        PcAparell[a]->setObjectName(QStringLiteral("PcAparell%1").arg(a));
        PcAparell[a]->setPixmap(common::apparatusIcon(a + 1).pixmap(16, 16));
        PcAparell[a]->installEventFilter(this);
        // FrPanel must already have a horizontal layout with at least three items, so that the
        // pictures land at positions 3 to 8 in apparatus order.
        fila->insertWidget(3 + a, PcAparell[a]);
    }
    LbValor = new QLabel(this);
    LbValor->setObjectName(QStringLiteral("LbValor"));
    LbValor->hide();
    afegirComandes({Comanda::Diferencial, Comanda::Valors, Comanda::Ordenar, Comanda::Competicions, Comanda::Imprimir, Comanda::Sortir});
    configurarCeles(14, [this](int row, int column) { return textCela(row, column); },
                    [this](int row, int column) { return estilCela(row, column); });
}

int Form4::finestra() const
{
    return shell::RanquingIndividual;
}

void Form4::StringsForm4()
{
    Strings();
    textsComandes();
    // The competitions button carries a mnemonic.
    QString competicio = common::Missatge(63);
    // Language 1 marks the first letter. The others mark the third, so "abcd" becomes "ab&cd";
    // qMin keeps the position inside texts shorter than two letters.
    if (st::Idioma == 1)
        competicio.prepend(QLatin1Char('&'));
    else
        competicio.insert(qMin(2, int(competicio.size())), QLatin1Char('&'));
    boto(Comanda::Competicions)->setToolTip(competicio);
    // Puts the label back to the text of view 0, which PresentarIndividual selects right
    // afterwards.
    LbValor->setText(common::Missatge(118));
}

void Form4::PresentarIndividual()
{
    StringsForm4();
    configurarTimer();
    // Forgets the reference row of the previous presentation, so distances start from a fresh one.
    m_ref = Referencia();
    VistaAparells = 0;
    amagarPopup();
    presentarOrdreICompeticions();
    const bool punts = ambPunts();
    setColumna(0, 615, Qt::AlignRight);
    // With points shown, this column gives up 550 and column 3 gives up 200, together the 750 that
    // column 12 takes, so the total width stays the same.
    setColumna(1, punts ? 1755 : 2305, Qt::AlignLeft);
    setColumna(2, 420, consulta() ? Qt::AlignHCenter : Qt::AlignRight);
    setColumna(3, punts ? 750 : 950, Qt::AlignLeft);
    for (int c = 4; c <= 9; ++c)
        setColumna(c, 600, Qt::AlignHCenter);
    setColumna(10, 800, Qt::AlignRight);
    setColumna(11, 800, Qt::AlignRight);
    setColumna(12, 750, Qt::AlignRight, punts);
    setColumna(13, 0, Qt::AlignLeft, false);
    if (obrirConnexio())
        SeleccionarRecordsetCrearRanquin();
    ajustarColumnes();
}

// Rebuilds the query from the current selection, options and order on each call, so callers change
// the state first and then call this.
void Form4::SeleccionarRecordsetCrearRanquin()
{
    OpcionsConsulta o;
    o.filtre = seleccioAmb(condicioTotal());
    o.fitxerConsulta = consulta();
    o.perPunts = consulta() && perPunts();
    o.conjunts = st::ModeConjunts != 0;
    o.limit = st::NumFilesRanquing;
    o.desempat = st::OpcioDesempat != 0;
    o.qualificacio = st::OpcioQualificacio != 0;
    BuscarImatgeImApa();
    Grid->hide();
    try {
        m_llistat.executar(definicioIndividual(o));
    } catch (const store::StoreError &) {
        // An empty list.
    }
    // The reference is worked out from the new rows before the grid reappears, because the cells
    // show distances to it.
    calcularReferencia(m_ref, m_llistat.recorregut(), m_llistat.files(), o.perPunts);
    Grid->show();
    Grid->setFocus();
}

void Form4::BuscarImatgeImApa()
{
    QString primera = common::Missatge(69);
    QString segona = common::Missatge(st::ModeConjunts ? 981 : 113);
    // Language 3 puts the two words in the opposite order.
    if (st::Idioma == 3)
        std::swap(primera, segona);
    LbClas->setText(primera + QLatin1Char(' ') + segona + QStringLiteral(" - ") + LbValor->text());
}

QString Form4::textCela(int row, int column) const
{
    // The shared columns are answered by the base class; an empty optional means the column
    // belongs to this window.
    if (const std::optional<QString> comuna = textCelaComuna(row, column, 10, 15, 23))
        return *comuna;
    if (column >= 4 && column <= 9)
        return textAparellIndividual(m_llistat.camp(row, campAparell(VistaAparells, column - 3, consulta())));
    if (column == 10)
        return textTotalIndividual(m_llistat.camp(row, 15));
    return QString();
}

Estil Form4::estilCela(int row, int column) const
{
    if (const std::optional<Estil> comuna = estilCelaComuna(row, column, 10))
        return *comuna;
    if (column >= 4 && column <= 9) {
        if (VistaAparells == 2)
            return Estil::NoNagreta;
        // The highlight comes from the rank fields 9 to 14 whatever is displayed, so the first
        // three are also marked in the marks view.
        const int r = int(llegirNombre(m_llistat.camp(row, 8 + column - 3)));
        return r == 1 ? Estil::RanPrimerF : r == 2 ? Estil::RanSegonF : r == 3 ? Estil::RanTercerF : Estil::NoNagreta;
    }
    return Estil::Cap;
}

void Form4::ordreBoto(int k)
{
    switch (comanda(k)) {
    case Comanda::Diferencial:
        triarReferencia(11, 10, 12);
        return;
    case Comanda::Valors:
        // The rows already hold the fields of each view, so a new title and a redraw are enough
        // and no query runs.
        alternarValors(VistaAparells, LbValor);
        BuscarImatgeImApa();
        m_llistat.redibuixar();
        Grid->setFocus();
        return;
    case Comanda::Ordenar:
        OrdreRanquing = alternarOrdre();
        // A named reference is kept as the chosen one, so the new order still measures distances
        // from the same entry.
        m_ref.triada = !m_ref.nom.isEmpty();
        SeleccionarRecordsetCrearRanquin();
        return;
    case Comanda::Competicions: {
        const int fila = filaCompeticions();
        if (fila < 0)
            return;
        mostrarPopup(consultaCompeticions(VistaAparells, llegirNombre(m_llistat.camp(fila, 23)), textCela(fila, 1).trimmed()),
                     110, 9930);
        configurarPopupCompeticions(textCela(fila, 1).trimmed(), st::OpcioSiNoPunts == 1, perPunts());
        return;
    }
    case Comanda::Imprimir:
        // Printing does nothing until a handler is installed. The reference name is passed only
        // when one was chosen.
        if (hooks().imprimir)
            hooks().imprimir({VistaAparells, OrdreRanquing, m_ref.triada ? m_ref.nom : QString(), 0});
        return;
    case Comanda::Sortir:
        tancarMarc();
        return;
    default:
        return;
    }
}

// Translates a horizontal position into an area code, 0 when it falls in none; both ends of a
// range count as inside.
int Form4::ordreArea(int x) const
{
    const auto in = [x](int a, int b) { return x >= a && x <= b; };
    if (ambPunts()) {
        if (in(7950, 8700))
            return 1;
        if (in(2370, 2760))
            return 4;
        // Area 3 moves with the order: with points, x = 7500 gives 3 under order 2 but 0 under
        // order 1.
        if (in(7140, 7905) && OrdreRanquing == 2)
            return 3;
        if (in(8800, 9500) && OrdreRanquing == 1)
            return 3;
        if (in(3600, 7110))
            return 2;
        return 0;
    }
    if (consulta() && in(2925, 3330))
        return 4;
    if (in(8700, 9480))
        return 1;
    if (in(4290, 7860))
        return 2;
    return 0;
}

}  // namespace ranking_windows::ui
