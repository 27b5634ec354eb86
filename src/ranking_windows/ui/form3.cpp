/*
 * Shows the ranking of a single apparatus, fixed when the window is built. PresentarAparells lays
 * out the columns and opens the connection; ConfigurarAparellBaseDades then derives the
 * apparatus's field names and heading, and SeleccionarRecordsetCrearRanquin runs the list. Cells
 * are read from m_llistat through textCela and estilCela, which try the handling shared with the
 * base class first. The field names must be set before the heading is built and before the
 * competitions popup is asked for, since both put them into SQL.
 */
#include "ranking_windows/ui/form3.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

#include "common/apparatus.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/pictureicons.h"
#include "ranking_windows/consultes.h"
#include "store/storeerror.h"

namespace st = common::state;

namespace ranking_windows::ui {

Form3::Form3(int aparell, QWidget *parent) : FinestraRanquing(parent)
{
    setObjectName(QStringLiteral("Form3"));
    Grid->setObjectName(QStringLiteral("GdApa"));
    AparellFinestra = aparell;
    auto *fila = qobject_cast<QHBoxLayout *>(FrPanel->layout());
    LbApa = new QLabel(FrPanel);
    ImApa2 = new QLabel(FrPanel);
    LbApa2 = new QLabel(FrPanel);
    ImApa = new QLabel(FrPanel);
    Lbapa3 = new QLabel(FrPanel);
    QFont gran(QStringLiteral("Verdana"));
    gran.setPointSize(18);
    Lbapa3->setFont(gran);
    // The heading's five widgets go in at positions 0 to 4, ahead of what the panel already holds,
    // in the order of the list below.
    int k = 0;
    for (QLabel *lb : {LbApa, ImApa2, LbApa2, ImApa, Lbapa3}) {
        lb->installEventFilter(this);
        fila->insertWidget(k++, lb);
    }
    LbApa->setObjectName(QStringLiteral("LbApa"));
    ImApa2->setObjectName(QStringLiteral("ImApa2"));
    LbApa2->setObjectName(QStringLiteral("LbApa2"));
    ImApa->setObjectName(QStringLiteral("ImApa"));
    Lbapa3->setObjectName(QStringLiteral("Lbapa3"));
    afegirComandes({Comanda::Diferencial, Comanda::Ordenar, Comanda::Competicions, Comanda::Imprimir, Comanda::Sortir});
    // The grid gets nine columns and calls back for text and style, so both functions must cope
    // with whatever row and column it asks for.
    configurarCeles(9, [this](int row, int column) { return textCela(row, column); },
                    [this](int row, int column) { return estilCela(row, column); });
}

void Form3::StringsForm3()
{
    Strings();
    textsComandes();
}

// Derives heading and field names from the apparatus number. Outside 1 to 6 it returns early and
// leaves them as they were, which also keeps the index into titols in range: apparatus 2 takes
// entry 1, message 831.
void Form3::ConfigurarAparellBaseDades()
{
    const int a = AparellFinestra;
    if (a < 1 || a > 6)
        return;
    static const int titols[] = {65, 831, 833, 68, 67, 66};
    Lbapa3->setText(common::Missatge(titols[a - 1]));
    CampNota = common::apparatusColumn(a);
    // Comes after CampNota is set, because in group mode it may sort by that field.
    BuscarImatgeImApa();
    const QString suf = common::apparatusSuffix(a);
    CampNum = QStringLiteral("Num") + suf;
    CampPunts = QStringLiteral("Punt") + suf;
    CampRan = QStringLiteral("Ran") + suf;
}

void Form3::PresentarAparells()
{
    StringsForm3();
    configurarTimer();
    amagarPopup();
    presentarOrdreICompeticions();
    const bool punts = ambPunts();
    // The visible widths add up to 7760 with points and without:
    // 600+2050+420+1020+1220+850+850+750, or 600+2600+420+1020+1420+850+850. The ranges in
    // ordreArea follow from these edges.
    setColumna(0, 600, Qt::AlignRight);
    setColumna(1, punts ? 2050 : 2600, Qt::AlignLeft);
    setColumna(2, 420, consulta() ? Qt::AlignHCenter : Qt::AlignRight);
    setColumna(3, 1020, Qt::AlignLeft);
    setColumna(4, punts ? 1220 : 1420, Qt::AlignLeft);
    setColumna(5, 850, Qt::AlignRight);
    setColumna(6, 850, Qt::AlignRight);
    setColumna(7, 750, Qt::AlignRight, punts);
    setColumna(8, 0, Qt::AlignLeft, false);
    if (obrirConnexio()) {
        ConfigurarAparellBaseDades();
        SeleccionarRecordsetCrearRanquin();
        Grid->setFocus();
    }
    ajustarColumnes();
}

// Gathers the current options into one query definition and runs it. Ordering by points applies
// only to a query file, and qualification only outside group mode.
void Form3::SeleccionarRecordsetCrearRanquin()
{
    OpcionsConsulta o;
    o.filtre = seleccioAmb(condicioAparell(AparellFinestra));
    o.fitxerConsulta = consulta();
    o.perPunts = consulta() && perPunts();
    o.conjunts = st::ModeConjunts != 0;
    o.limit = st::NumFilesRanquing;
    o.desempat = st::OpcioDesempat != 0;
    o.qualificacio = st::OpcioQualificacio != 0 && !o.conjunts;
    Grid->hide();
    try {
        m_llistat.executar(definicioAparell(AparellFinestra, o));
    } catch (const store::StoreError &) {
    }
    // Comes after the list has run, since the reference is worked out from its rows.
    calcularReferencia(m_ref, m_llistat.recorregut(), m_llistat.files(), o.perPunts, {1, 1, 2});
    Grid->show();
}

// Builds the heading. In group mode it looks up what the category uses on this apparatus and
// passes it to bandaAparell; otherwise, or when nothing is found, the values passed stay empty.
void Form3::BuscarImatgeImApa()
{
    ImApa2->hide();
    LbApa->hide();
    LbApa2->hide();
    QVariant des, tot;
    if (st::ModeConjunts && m_dbObert) {
        try {
            QString categoria;
            // True when a single category is selected: neither the entry of message 9 nor a group
            // of categories.
            const bool una = st::CategoriaSeleccio != common::Missatge(9) && !st::EsGrupCategories;
            if (una) {
                categoria = st::CategoriaSeleccio;
            } else {
                // The category of the best group on this apparatus.
                const common::FiltreSeleccio f = st::FiltreSeleccio;
                store::Query q = m_db.query(QStringLiteral("select categoria from gim where ") + f.sql() + QStringLiteral(" order by ") +
                                                CampNota + QStringLiteral(" desc, Total desc,cognoms limit 1"),
                                            f.values());
                if (q.next())
                    categoria = q.text(0);
            }
            const QString suf = common::apparatusSuffix(AparellFinestra);
            // The category is bound twice, once for the null test and once for the comparison. An
            // empty one is bound as null, which lets rows of any named category through, and the
            // first is used.
            store::Query q = m_db.query(QStringLiteral("select Des%1, Tot%1 from AparellsConjunts where categoria <>'' and "
                                                       "isnull(categoria)=false and (? is null or Categoria = ?)")
                                            .arg(suf),
                                        {categoria.isEmpty() ? QVariant() : QVariant(categoria),
                                         categoria.isEmpty() ? QVariant() : QVariant(categoria)});
            if (q.next()) {
                des = q.value(0);
                tot = q.value(1);
            }
        } catch (const store::StoreError &) {
            des = QVariant();
        }
    }
    const BandaAparell b = bandaAparell(AparellFinestra, des, tot);
    ImApa->setPixmap(common::apparatusIcon(b.imApa).pixmap(24, 24));
    // Zero means there is no second icon, and ImApa2 stays hidden as set at the top.
    if (b.imApa2) {
        ImApa2->setPixmap(common::apparatusIcon(b.imApa2).pixmap(24, 24));
        ImApa2->show();
    }
    LbApa->setText(b.lbApa);
    LbApa->setVisible(!b.lbApa.isEmpty());
    LbApa2->setText(b.lbApa2);
    LbApa2->setVisible(!b.lbApa2.isEmpty());
    QString primera = common::Missatge(69);
    QString segona = common::Missatge(st::ModeConjunts ? 981 : 113);
    // Language 3 puts the two words of the title the other way round.
    if (st::Idioma == 3)
        std::swap(primera, segona);
    LbClas->setText(primera + QLatin1Char(' ') + segona);
}

// The shared handling answers first; what it leaves open is settled here. Grid columns and list
// fields are numbered apart: column 4 shows field 3, and column 5 shows field 4.
QString Form3::textCela(int row, int column) const
{
    if (const std::optional<QString> comuna = textCelaComuna(row, column, 5, 4, 6))
        return *comuna;
    if (column == 4)
        return m_llistat.camp(row, 3).toString();
    if (column == 5)
        return textNotaAparell(m_llistat.camp(row, 4));
    return QString();
}

Estil Form3::estilCela(int row, int column) const
{
    if (const std::optional<Estil> comuna = estilCelaComuna(row, column, 5))
        return *comuna;
    return column == 4 ? Estil::NoNagreta : Estil::Cap;
}

void Form3::ordreBoto(int k)
{
    switch (comanda(k)) {
    case Comanda::Diferencial:
        triarReferencia(6, 5, 7);
        return;
    case Comanda::Ordenar:
        // Done before the reload, so calcularReferencia receives a named reference as a chosen
        // one; Imprimir passes the name on only when this flag is set.
        m_ref.triada = !m_ref.nom.isEmpty();
        OrdreRanquing = alternarOrdre();
        SeleccionarRecordsetCrearRanquin();
        Grid->setFocus();
        return;
    case Comanda::Competicions: {
        const int fila = filaCompeticions();
        if (fila < 0)
            return;
        const QString suf = common::apparatusSuffix(AparellFinestra);
        // The text stops after "where " because consultaNotes is given the licence-like number and
        // the name separately. The points fields are asked for only when that option is 1.
        QString sql = QStringLiteral("Select  Competicio,concurs,") + CampRan + QLatin1Char(',') + CampNota;
        if (st::OpcioSiNoPunts == 1)
            sql += QLatin1Char(',') + CampPunts + QStringLiteral(",SiNoNota") + suf + QStringLiteral(",SiNoPunts") + suf;
        else
            sql += QStringLiteral(",SiNoNota") + suf;
        sql += QStringLiteral("  from Notes where ");
        mostrarPopup(consultaNotes(sql, llegirNombre(m_llistat.camp(fila, 6)), textCela(fila, 1).trimmed()), 200, 7920);
        configurarPopupAparell(textCela(fila, 1).trimmed(), st::OpcioSiNoPunts == 1, perPunts());
        return;
    }
    case Comanda::Imprimir:
        if (hooks().imprimir)
            hooks().imprimir({0, OrdreRanquing, m_ref.triada ? m_ref.nom : QString(), AparellFinestra});
        return;
    case Comanda::Sortir:
        tancarMarc();
        return;
    default:
        return;
    }
}

// Maps a position to a command number, both ends included, or 0 for none. With points, 6500 lies
// in the difference column (6160 to 7010) and gives 1. The order command answers over the mark
// while ordering by points, and over the points while ordering by mark.
int Form3::ordreArea(int x) const
{
    const auto in = [x](int a, int b) { return x >= a && x <= b; };
    if (ambPunts()) {
        if (in(6180, 6990))
            return 1;
        if (in(2670, 2985))
            return 3;
        if (in(5325, 6090) && OrdreRanquing == 2)
            return 2;
        if (in(7080, 7740) && OrdreRanquing == 1)
            return 2;
        return 0;
    }
    if (consulta() && in(3210, 3540))
        return 3;
    if (in(6870, 7740))
        return 1;
    return 0;
}

}  // namespace ranking_windows::ui
