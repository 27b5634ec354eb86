/*
 * Shows the team ranking as a grid of team rows followed by their gymnasts. PresentarEquips sets
 * texts, mode and columns; SeleccionarRecordsetCrearRanquin then has the team scores computed,
 * reads them from gim in ranking order and lets construirEquips turn them into m_llista. The model
 * keeps no copy and asks textCela and estilCela for cell contents, so a new view or reference
 * needs a repaint, while a new order needs a reload. Column numbers depend on consulta(): a query
 * file has an additional column 2, which moves the apparatus from columns 2-7 to 3-8 and the score
 * from 8 to 9.
 */
#include "ranking_windows/ui/form16.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "common/apparatus.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/pictureicons.h"
#include "ranking_windows/consultes.h"
#include "shell/ui/hooks.h"
#include "store/storeerror.h"
#include "teams/ui/procediments.h"

namespace st = common::state;

namespace ranking_windows::ui {

// The grid's rows: the window's table of team and gymnast rows.
class Form16::Model : public QAbstractTableModel {
public:
    explicit Model(Form16 *f) : QAbstractTableModel(f), w(f) {}
    // For use after m_llista has been replaced: the row count may differ, so the view must forget
    // its indexes, the current row included.
    void reiniciar()
    {
        beginResetModel();
        endResetModel();
    }
    // Repaints the cells over an unchanged list, which keeps the current row. With no rows the
    // last index would be row -1, hence the guard.
    void redibuixar()
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(w->m_llista.files.size()); }
    // Columns 0 to 13; the last two are hidden by PresentarEquips, but 13 still answers with the
    // licence, which the Competicions command reads.
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 14; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (!i.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return w->textCela(i.row(), i.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(w->m_alineacio.value(i.column(), Qt::AlignLeft) | Qt::AlignVCenter);
        if (role == Qt::ForegroundRole || role == Qt::FontRole)
            return w->estilRol(w->estilCela(i.row(), i.column()), role);
        return {};
    }
    Form16 *w;
};

Form16::Form16(QWidget *parent) : FinestraRanquing(parent)
{
    setObjectName(QStringLiteral("Form16"));
    Grid->setObjectName(QStringLiteral("GdClub"));
    m_model = new Model(this);
    // Has to come before the connect below: setModel gives the grid a new selection model, and a
    // connection to an earlier one would not follow the rows.
    Grid->setModel(m_model);
    auto *fila = qobject_cast<QHBoxLayout *>(FrPanel->layout());
    // Positions 0 to 2 of the panel's row are left to what it already holds. The three labels go
    // in at 3 to 5 and the six apparatus icons at 6 to 11.
    int k = 3;
    for (QLabel **lb : {&LbMGim, &LbParti, &LbMNota}) {
        *lb = new QLabel(FrPanel);
        (*lb)->installEventFilter(this);
        fila->insertWidget(k++, *lb);
    }
    for (int a = 0; a < 6; ++a) {
        PcAparell[a] = new QLabel(FrPanel);
        PcAparell[a]->setObjectName(QStringLiteral("PcAparell%1").arg(a));
        // The array counts from 0 but apparatus numbers run from 1 to 6, so PcAparell[0] shows
        // apparatus 1.
        PcAparell[a]->setPixmap(common::apparatusIcon(a + 1).pixmap(16, 16));
        PcAparell[a]->installEventFilter(this);
        fila->insertWidget(k++, PcAparell[a]);
    }
    LbMGim->setObjectName(QStringLiteral("LbMGim"));
    LbParti->setObjectName(QStringLiteral("LbParti"));
    LbMNota->setObjectName(QStringLiteral("LbMNota"));
    // Stays hidden and serves as storage: it holds the name of the values on view, which
    // alternarValors is handed to change and titol copies into the caption.
    LbValor = new QLabel(this);
    LbValor->hide();
    // The order matters: the numbers ordreArea returns line up with places in this list, 1 for
    // Diferencial, 2 for Valors, up to 5 for Competicions. The buttons must also exist before
    // boto() is used on them.
    afegirComandes({Comanda::Diferencial, Comanda::Valors, Comanda::Penalitzacio, Comanda::Ordenar, Comanda::Competicions,
                    Comanda::Imprimir, Comanda::Sortir});
    // The commands that fit the current row.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &cur) {
        if (!cur.isValid() || cur.row() >= m_llista.files.size())
            return;
        // A reference can only be a team, and competitions are listed for a gymnast, so the two
        // buttons exclude one another in a query file. In a competition file the penalty button
        // needs a team whose penalty cell has text.
        const FilaEquip &f = m_llista.files.at(cur.row());
        boto(Comanda::Diferencial)->setEnabled(f.esEquip());
        if (consulta())
            boto(Comanda::Competicions)->setEnabled(!f.esEquip());
        else
            boto(Comanda::Penalitzacio)->setEnabled(f.esEquip() && !textCela(cur.row(), 9).isEmpty());
    });
}

Form16::~Form16() = default;

int Form16::finestra() const
{
    return shell::RanquingEquips;
}

// ModeOrdre counts only in a query file; a competition file gives Competicio whatever its value.
ModeEquips Form16::mode() const
{
    if (!consulta())
        return ModeEquips::Competicio;
    return ModeOrdre == 2 ? ModeEquips::ConsultaPunts : ModeEquips::ConsultaResultats;
}

// Reads the setting anew at each call; when it is absent the text is empty and the window counts
// as one that may write.
bool Form16::nomesLectura() const
{
    const QString t = common::Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal")).trimmed();
    return t == QLatin1String("2") || t == QLatin1String("3");
}

// Joins the window's name, message 353 and the text of LbValor, so LbValor must be up to date
// before the call. Language 3 puts message 353 first; the others put it after the name.
void Form16::titol()
{
    const QString w = common::Missatge(consulta() ? 64 : 63);
    if (st::Idioma == 3)
        LbClas->setText(common::Missatge(353) + QStringLiteral("  ") + w + QStringLiteral(" - ") + LbValor->text());
    else
        LbClas->setText(QLatin1Char(' ') + w + QLatin1Char(' ') + common::Missatge(353) + QStringLiteral(" - ") + LbValor->text());
}

void Form16::StringsForm16()
{
    Strings();
    // Message 130 is shortened to its first three letters in lower case, followed by a full stop.
    LbMGim->setText(common::Missatge(129) + QLatin1Char(' ') + QString::number(st::OpcioNumGm) + QLatin1Char(' ') +
                    common::Missatge(130).left(3).toLower() + QLatin1Char('.'));
    LbParti->setText(common::Missatge(131) + QLatin1Char(' ') + QString::number(st::OpcioNumPar));
    LbMNota->setText(common::Missatge(132) + QLatin1Char(' ') + QString::number(st::OpcioNumNt) + QLatin1Char(' ') +
                     common::Missatge(133));
    LbValor->setText(common::Missatge(118));
    titol();
    textsComandes();
}

// Sets the window up from scratch. Mode and buttons come before the load because the query's
// fields, order and team list depend on ModeOrdre; the column widths are fitted last.
void Form16::PresentarEquips()
{
    StringsForm16();
    configurarTimer();
    VistaAparells = 0;
    // Drops the club chosen earlier, so the load starts without a reference and takes back the one
    // the built list names.
    m_clubReferencia.clear();
    amagarPopup();
    const bool q = consulta();
    for (QLabel *lb : {LbMGim, LbParti, LbMNota})
        lb->setVisible(!q);
    QAction *penalitzacio = boto(Comanda::Penalitzacio), *ordenar = boto(Comanda::Ordenar), *competicions = boto(Comanda::Competicions);
    if (q) {
        competicions->setEnabled(false);
        // A query with points opens ordered by points (2), one without by results (1). The order
        // button is shown only in the first case, where there are two orders to switch between.
        ModeOrdre = ambPunts() ? 2 : 1;
        penalitzacio->setVisible(false);
        ordenar->setVisible(ambPunts());
        ordenar->setEnabled(true);
    } else {
        ModeOrdre = 0;
        ordenar->setVisible(false);
        penalitzacio->setVisible(true);
    }
    competicions->setVisible(q);
    boto(Comanda::Diferencial)->setEnabled(true);
    // Column layout by file kind.
    const bool punts = ambPunts();
    // The visible widths add up to 10075 in the three layouts; a competition file gives
    // 550+2575+6*750+950+600+900. ordreArea repeats the resulting column edges as fixed numbers,
    // so a width changed here must be changed there too.
    setColumna(0, 550, Qt::AlignRight);
    setColumna(1, q ? (punts ? 2175 : 2675) : 2575, Qt::AlignLeft);
    setColumna(2, q ? 420 : 750, Qt::AlignHCenter);
    for (int c = 3; c <= 7; ++c)
        setColumna(c, 750, Qt::AlignHCenter);
    setColumna(8, q ? 750 : 950, q ? Qt::AlignHCenter : Qt::AlignRight);
    setColumna(9, q ? (punts ? 850 : 1030) : 600, q ? Qt::AlignRight : Qt::AlignHCenter);
    setColumna(10, 900, Qt::AlignRight);
    setColumna(11, 680, Qt::AlignRight, punts);
    setColumna(12, 0, Qt::AlignLeft, false);
    setColumna(13, 0, Qt::AlignLeft, false);
    if (obrirConnexio())
        SeleccionarRecordsetCrearRanquin();
    ajustarColumnes();
    // Repeats the row handler's test for the state after loading, when there may be no current
    // row; the button is then disabled.
    if (!q) {
        const QModelIndex cur = Grid->currentIndex();
        penalitzacio->setEnabled(cur.isValid() && !textCela(cur.row(), 9).isEmpty());
    }
}

// Looks at the first row by descending team points: if that is null or zero, no team has points to
// order by. The change goes through the button's own toggle, so it expects the points order to be
// still in force. An empty selection or a failed query changes nothing.
void Form16::comprovarOrdrePunts()
{
    if (!ambPunts() || !m_dbObert)
        return;
    try {
        const common::FiltreSeleccio f = st::FiltreSeleccio;
        store::Query q = m_db.query(QStringLiteral("Select PuntEquipTotal from gim where ") + f.sql() +
                                        QStringLiteral(" order by PuntEquipTotal desc,ClasMillor desc,Club,PuntEquipTot desc,EquipTot desc"),
                                    f.values());
        if (q.next() && (q.value(0).isNull() || valorInicial(q.value(0)) == 0.0)) {
            ordreBoto(numero(Comanda::Ordenar));
            boto(Comanda::Ordenar)->setEnabled(false);
        }
    } catch (const store::StoreError &) {
    }
}

void Form16::SeleccionarRecordsetCrearRanquin()
{
    const bool q = consulta();
    // Group mode is switched off only while the filter is built, then put back. The variable is
    // shared state, so an exit added between these lines would leave it at 0 for other users.
    const int modeConjunts = st::ModeConjunts;
    st::ModeConjunts = 0;
    const common::FiltreSeleccio f = seleccioAmb(
        q ? common::CondicioSeleccio{QStringLiteral("isnull(ClasMillor)=false and ClasMillor<>'000,000'"), {}} : condicioEquips());
    st::ModeConjunts = modeConjunts;
    QString camps = q ? QStringLiteral("cognoms,NumCom,club,EquipCor,EquipAro,EquipPil,EquipMas,EquipCin,EquipMan,EquipTot,ClasMillor,"
                                       "Corda,Aro,Pilota,Masses,Cinta,Mans,RanCor,RanAro,RanPil,RanMas,RanCin,RanMan")
                      : QStringLiteral("cognoms,club,EquipCor,EquipAro,EquipPil,EquipMas,EquipCin,EquipMan,EquipTot,ClasMillor,"
                                       "Corda,Aro,Pilota,Masses,Cinta,Mans,PenEquip,RanCor,RanAro,RanPil,RanMas,RanCin,RanMan,RanEquip,QEquip");
    if (ambPunts())
        camps += QStringLiteral(",PuntEquipCor,PuntEquipAro,PuntEquipPil,PuntEquipMas,PuntEquipCin,PuntEquipMan,PuntEquipTot,"
                                "PuntEquipTotal,PuntCor,PuntAro,PuntPil,PuntMas,PuntCin,PuntMan,PuntTot");
    if (q)
        camps += QStringLiteral(",licencia");
    // Club stands ahead of the gymnasts' own totals so that two teams tied on ClasMillor keep
    // their rows together; sorted by EquipTot straight away, their gymnasts would mix.
    QString ordre;
    if (!q)
        ordre = QStringLiteral("ClasMillor desc,val(RanEquip),Club,EquipTot desc,cognoms");
    else if (ModeOrdre == 2)
        ordre = QStringLiteral("PuntEquipTotal desc,ClasMillor desc,Club,PuntEquipTot desc,EquipTot desc,cognoms");
    else
        ordre = QStringLiteral("ClasMillor desc,Club,EquipTot desc,cognoms");
    OpcionsEquips o;
    o.mode = mode();
    o.ambPunts = ambPunts();
    o.numGm = st::OpcioNumGm;
    o.desempat = st::OpcioDesempat != 0;
    o.qualificacio = st::OpcioQualificacio != 0 && !q;
    o.clubReferencia = m_clubReferencia;
    // Emptied first, so that without an open database the grid shows no rows instead of the
    // previous ranking.
    m_llista = LlistaEquips();
    if (m_dbObert) {
        try {
            // A viewer's or apparatus terminal's window computes the team scores for its own reading
            // and leaves the file as it was.
            std::unique_ptr<store::Transaction> lectura;
            // The transaction lives to the end of the try block, so the select and the sums below
            // still see the computed scores. Nothing here commits it.
            if (nomesLectura())
                lectura = std::make_unique<store::Transaction>(m_db, false);
            // Must run before the select, which reads the team columns these calls work out.
            teams::CreraMillorEquipResultats(m_db, teams::FinestraEquips::Classificacio, teams::categoriaDeLEstat());
            if (ambPunts())
                teams::CreraMillorEquipPunts(m_db, teams::FinestraPunts::Classificacio);
            QVector<QVariantHash> registres;
            store::Query qr = m_db.query(QStringLiteral("Select ") + camps + QStringLiteral(" from gim where ") + f.sql() +
                                             QStringLiteral(" order by ") + ordre,
                                         f.values());
            while (qr.next()) {
                QVariantHash h;
                // Hash keys are case-sensitive, so names are stored in lower case and have to be
                // looked up that way, whatever case the select used.
                for (int i = 0; i < qr.columnCount(); ++i)
                    h.insert(qr.columnName(i).toLower(), qr.value(i));
                registres << h;
            }
            const QString cond = f.sql();
            const QVariantList valors = f.values();
            // Lets construirEquips ask for the sum of a column over a club within the same
            // selection. The column goes into the SQL as text and must be a field name; the club
            // is bound last because its placeholder follows those of the condition. The
            // parentheses keep an "or" in the condition from bypassing the club test.
            m_llista = construirEquips(registres, o, [&](const QString &columna, const QString &club) -> QVariant {
                QVariantList v = valors;
                v << club;
                return m_db.scalar(QStringLiteral("select sum(val(%1)) from gim where (%2) and club = ? and isnull(%1)=false")
                                       .arg(columna, cond),
                                   v);
            });
        } catch (const store::StoreError &) {
            // A failure part way gives an empty ranking, not a partial one.
            m_llista = LlistaEquips();
        }
    }
    m_clubReferencia = m_llista.clubReferencia;
    m_referencia = m_llista.referencia;
    m_model->reiniciar();
    Grid->setFocus();
}

// Besides painting, the commands read their data from here: the club or name from column 1, the
// penalty from 9, the licence from 13. A change to a cell's text can therefore change what a
// command does.
QString Form16::textCela(int row, int column) const
{
    if (row < 0 || row >= m_llista.files.size())
        return QString();
    const FilaEquip &f = m_llista.files.at(row);
    const bool q = consulta();
    const int primerAparell = q ? 3 : 2;
    const int puntuacio = columnaPuntuacio();
    if (column == 0)
        return f.esEquip() ? f.posicio.trimmed().isEmpty() ? QString() : f.posicio : QString();
    // Gymnasts are indented with eight spaces, which is why callers trim this column before using
    // it as a name.
    if (column == 1)
        return f.esEquip() ? f.club : QStringLiteral("        ") + f.nom;
    if (column >= primerAparell && column < primerAparell + 6) {
        // Turns the column into an apparatus index: column 4 is index 1 in a query file and 2 in a
        // competition file.
        const int a = column - primerAparell;
        if (f.esEquip())
            return formaCurta(VistaAparells == 2 ? f.punts[a] : f.valors[a]);
        if (VistaAparells == 1)
            return formaCurta(f.rangs[a]);
        // A gymnast's cell shows the value that counts for the team. When that is blank, or zero
        // not written as "0", it shows her own mark instead: with valors empty and a mark of 12
        // the cell reads 12, and estilCela greys it.
        const QVariant compta = VistaAparells == 2 ? f.punts[a] : f.valors[a];
        const QString t = formaCurta(compta);
        if (t.isEmpty() || (valorInicial(compta) == 0.0 && t != QLatin1String("0")))
            return formaCurta(VistaAparells == 2 ? f.puntsPropis[a] : f.notes[a]);
        return t;
    }
    if (column == puntuacio) {
        if (f.esEquip())
            return formaPuntuacio(f.puntuacio);
        return valorInicial(f.puntuacio) == 0.0 ? QStringLiteral("0") : formaTotal(f.puntuacio);
    }
    if (q && column == 2)
        return f.esEquip() ? QString() : f.numCom.toString();
    if (!q && column == 9)
        return f.esEquip() && !f.penal.toString().trimmed().isEmpty() ? formaTotal(f.penal) : QString();
    // A team's difference is worked out from m_referencia at each call, so choosing another
    // reference takes only a repaint. A gymnast's comes ready from the list.
    if (column == 10)
        return f.esEquip() ? diferencialEquip(m_referencia, f, mode()) : f.diferencial;
    // A team's penal field serves twice: as the penalty in column 9 of a competition file, and
    // here, where Diferencial takes its reference in points order.
    if (column == 11)
        return f.esEquip() ? f.penal.toString() : (ambPunts() ? f.puntsEquipTot.toString() : QString());
    if (column == 13)
        return f.llicencia.toString();
    return QString();
}

// The columns styled alike for teams and gymnasts are settled first, then the two row kinds part.
// The bold score of a team moves from the score column to column 11 in points order.
Estil Form16::estilCela(int row, int column) const
{
    if (row < 0 || row >= m_llista.files.size())
        return Estil::Cap;
    const FilaEquip &f = m_llista.files.at(row);
    const bool q = consulta();
    const int primerAparell = q ? 3 : 2;
    if (column == 0)
        return st::OpcioQualificacio ? Estil::Cap : estilPosicio(f.posicio);
    if (q && column == 2)
        return Estil::Competicio;
    if (!q && column == 9)
        return Estil::RanTercerF;  // the penalty, light red
    if (f.esEquip()) {
        if (column == 1 || (column >= primerAparell && column < primerAparell + 6))
            return Estil::SiNagreta;
        if (column == columnaPuntuacio())
            return mode() == ModeEquips::ConsultaPunts ? Estil::NoNagreta : Estil::SiNagreta;
        if (column == 10)
            return Estil::Diferencial;
        if (column == 11)
            return mode() == ModeEquips::ConsultaPunts ? Estil::SiNagreta : Estil::NoNagreta;
        return Estil::Cap;
    }
    if (column == 1 || column == columnaPuntuacio())
        return Estil::NoNagreta;
    if (column == 10)
        return Estil::Diferencial;
    if (column >= primerAparell && column < primerAparell + 6) {
        const int a = column - primerAparell;
        if (VistaAparells == 2)
            return valorBuit(f.punts[a]) ? Estil::NoNota : Estil::NoNagreta;
        // A value that does not count for the team is grey.
        if (valorBuit(f.valors[a]))
            return Estil::NoNota;
        // Ranks 1, 2 and 3 get their own style; a missing rank reads as 0 and falls to the plain
        // one.
        const int r = int(valorInicial(f.rangs[a]));
        return r == 1 ? Estil::RanPrimerF : r == 2 ? Estil::RanSegonF : r == 3 ? Estil::RanTercerF : Estil::NoNagreta;
    }
    return Estil::Cap;
}

void Form16::ordreBoto(int k)
{
    const QModelIndex cur = Grid->currentIndex();
    switch (comanda(k)) {
    case Comanda::Diferencial:
        if (cur.isValid() && textCela(cur.row(), 8).trimmed() != QLatin1String("0")) {
            // The club is kept for later loads and for printing, the score for the repaint that
            // follows. In points order the score comes from column 11.
            m_clubReferencia = textCela(cur.row(), 1).trimmed();
            if (mode() == ModeEquips::ConsultaPunts)
                m_referencia = textCela(cur.row(), 11).trimmed();
            else
                m_referencia = textCela(cur.row(), columnaPuntuacio()).trimmed();
            m_model->redibuixar();
        }
        Grid->setFocus();
        return;
    case Comanda::Valors:
        // The list already holds values, ranks and points, so no reload is needed; titol follows
        // because it reads the label just changed.
        alternarValors(VistaAparells, LbValor);
        titol();
        m_model->redibuixar();
        Grid->setFocus();
        return;
    case Comanda::Penalitzacio: {
        // A second press closes the popup.
        if (popupVisible()) {
            amagarPopup();
            return;
        }
        if (!cur.isValid() || consulta())
            return;
        store::PagedModel::Consulta c;
        c.text = QStringLiteral("Select VarPen,descripcio from PenEquip where club= ?");
        c.valors = {textCela(cur.row(), 1)};
        mostrarPopup(c, 3100, 6255);
        SgPen->horizontalHeader()->hide();
        return;
    }
    case Comanda::Ordenar:
        // Order and mode both enter the query and the team list, so a repaint would not do.
        ModeOrdre = alternarOrdre();
        SeleccionarRecordsetCrearRanquin();
        return;
    case Comanda::Competicions: {
        const int fila = filaCompeticions();
        if (fila < 0)
            return;
        mostrarPopup(consultaCompeticions(VistaAparells, valorInicial(textCela(fila, 13)), textCela(fila, 1).trimmed()),
                     150, 9930);
        configurarPopupCompeticions(textCela(fila, 1).trimmed(), st::OpcioSiNoPunts == 1, ModeOrdre == 2);
        return;
    }
    case Comanda::Imprimir:
        if (hooks().imprimir) {
            Presets p;
            p.equips = true;
            p.valorMostrat = VistaAparells;
            // A competition file's order 0 is sent to print as 1; 1 and 2 go unchanged.
            p.ordre = ModeOrdre == 0 ? 1 : ModeOrdre;
            p.referencia = m_clubReferencia;
            hooks().imprimir(p);
        }
        return;
    case Comanda::Sortir:
        tancarMarc();
        return;
    default:
        return;
    }
}

// Maps a horizontal position, in the units of the setColumna widths, to a command number, or 0 for
// none. In a competition file the penalty and difference ranges overlap: 9150 gives 3 when the
// penalty button is enabled, otherwise 1 if that one is.
int Form16::ordreArea(int x) const
{
    const auto entre = [x](int a, int b) { return x > a && x < b; };
    if (!consulta()) {
        if (entre(8540, 9175) && boto(3)->isEnabled())
            return 3;
        if (x >= 3121 && x < 7600)
            return 2;
        if (entre(9140, 10030) && boto(1)->isEnabled())
            return 1;
        return 0;
    }
    if (!ambPunts()) {
        if (entre(3225, 3630) && boto(5)->isEnabled())
            return 5;
        if (x >= 3631 && x < 8115)
            return 2;
        if (entre(9140, 10030) && boto(1)->isEnabled())
            return 1;
        return 0;
    }
    if (entre(2725, 3140) && boto(5)->isEnabled())
        return 5;
    if (entre(3145, 7620))
        return 2;
    if (entre(8480, 9360) && boto(1)->isEnabled())
        return 1;
    // The order command answers only over the column that is not ruling the order: the score while
    // ordering by points, the points while ordering by results.
    if (entre(7625, 8475) && ModeOrdre == 2 && boto(4)->isEnabled())
        return 4;
    if (entre(9380, 10030) && ModeOrdre == 1 && boto(4)->isEnabled())
        return 4;
    return 0;
}

}  // namespace ranking_windows::ui
