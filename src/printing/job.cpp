/*
 * Turns the print dialog's choices into finished documents. BtImprimir_Click finds the report kind
 * of the tab and option, settles orientation and centring, then opens one document per copy and
 * runs the kind's builder in it, directly or through a pass per category or group. Builders are
 * given nothing but the motor, so a pass has to put the selection, the category and the list
 * condition in m_estat before it calls executar. The outcome is judged at the end from the output
 * and from DocumentIniciat, not from the builders' row counts.
 */
#include "printing/job.h"

#include "common/messages.h"
#include "printing/builders.h"
#include "printing/kinds.h"
#include "printing/llistes.h"
#include "printing/classificacions.h"
#include "printing/passage.h"

namespace printing {

// The column name enters the text only when it is one of the three listed, while the value goes
// through the placeholder. params() tests the same three names, and the two tests must stay alike
// or placeholders and values no longer match: "club" gives one of each, an empty column none.
QString CondicioLlistat::sql() const
{
    QString s = QStringLiteral("isnull(cognoms)=false and cognoms<>''");
    if (columna == QLatin1String("club") || columna == QLatin1String("Categoria") || columna == QLatin1String("grup"))
        s += QStringLiteral(" and [%1] = ?").arg(columna);
    return s;
}

QVariantList CondicioLlistat::params() const
{
    if (columna == QLatin1String("club") || columna == QLatin1String("Categoria") || columna == QLatin1String("grup"))
        return {valor};
    return {};
}

// A number too large for an int also gives 1, because toInt then returns 0; so does "-2", since
// the scan stops at the sign. "3 x" gives 3.
int copiesDe(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    while (i < t.size() && t.at(i).isDigit())
        ++i;
    const int n = t.left(i).toInt();
    return n > 0 ? n : 1;
}

// m_estat is declared before m_motor in the class and so exists when the motor is given it. The
// map keys are the numero values of tipusInformes(); a kind without an entry prints nothing.
TreballImpressio::TreballImpressio(store::Database &formats, store::Database &dades, Dialeg &dialeg, Output &output,
                                   OpcionsTreball opcions)
    : m_dialeg(dialeg),
      m_output(output),
      m_opcions(std::move(opcions)),
      m_motor(formats, dades, dialeg, m_estat)
{
    m_builders[10] = [](Motor &m) { return IMPRIMIRCOMPEPENAL(m); };
    m_builders[5] = [](Motor &m) { return IMPRIMIRCOMPEGIMNASTES(m); };
    m_builders[6] = [](Motor &m) { return IMPRIMIRCOMPEEQUIPS(m); };
    m_builders[7] = [](Motor &m) { return IMPRIMIRCOMPEENTRENADORS(m); };
    m_builders[8] = [](Motor &m) { return IMPRIMIRCOMPEJUTGESSES(m); };
    m_builders[9] = [](Motor &m) { return IMPRIMIRCOMPEGRUPS(m); };
    m_builders[21] = [](Motor &m) { return IMPRIMIRCOMPEBAIXES(m); };
    m_builders[11] = [](Motor &m) { return IMPRIMIRORDREDEPAS(m); };
    // These eight lists share a builder that tells them apart by the dialog's llistatGeneral, not
    // by this number.
    for (int kind = 13; kind <= 20; ++kind)
        m_builders[kind] = [](Motor &m) { return IMPRIMIRLLISTATGENERAL(m); };
    m_builders[12] = [](Motor &m) { return IMPRIMIRACTESDEPUNTUACIO(m); };
    m_builders[1] = [](Motor &m) { return IMPRMIRCLASINDIVIDUAL(m); };
    m_builders[2] = [](Motor &m) { return IMPRIMIRCLASAPARELLS(m); };
    m_builders[3] = [](Motor &m) { return IMPRIMIRCLASEQUIPS(m); };
    // In a query file the fourth ranking kind is the results of the combined competitions.
    m_builders[4] = [](Motor &m) {
        return m.dialeg().consulta ? IMPRIMIRCOMPETICIONSCONSULTES(m) : IMPRIMIRNOTESJUTGESSES(m);
    };
}

void TreballImpressio::setConstructor(int kind, Builder builder)
{
    m_builders[kind] = std::move(builder);
}

void TreballImpressio::executar(int kind)
{
    auto it = m_builders.find(kind);
    if (it != m_builders.end() && it->second)
        it->second(m_motor);
}

ResultatImpressio TreballImpressio::BtImprimir_Click()
{
    ResultatImpressio r;
    m_estat.SubdivisioConjunts = false;
    m_estat.DocumentIniciat = true;

    // The kind chosen on the tab shown.
    const TipusInforme *kind = nullptr;
    if (m_dialeg.tab == 0)
        kind = tipusPerOpcio(0, m_dialeg.opClas);
    else if (m_dialeg.tab == 1)
        kind = tipusPerOpcio(1, m_dialeg.opCom);
    else
        kind = tipusPerOpcio(2, m_dialeg.llistatGeneral);
    if (kind) {
        m_estat.TipusFormat = QLatin1String(kind->format);
        m_estat.TipusCos = QLatin1String(kind->cos);
    }

    // Orientation from the format's settings row; portrait when it cannot be read.
    m_estat.orientacio = Orientation::Portrait;
    if (kind) {
        const std::optional<FormatItem> settings = m_motor.configuracio(m_estat.TipusFormat, m_motor.formatId());
        if (settings && !settings->PosicioPaper.startsWith(QLatin1Char('V')))
            m_estat.orientacio = Orientation::Landscape;
    }

    // Centring needs the page size of the orientation, so it comes after it. Without centring the
    // shifts are zeroed, because m_estat outlives a run and would carry over those of the last
    // one.
    if (m_dialeg.ChCentrar && kind)
        m_motor.CENTRARDOCUMENT(m_output.pageSize(m_estat.orientacio));
    else
        m_estat.DesplacamentX = m_estat.DesplacamentY = 0;

    const int copies = copiesDe(m_dialeg.TxCopia);
    if (copies == 1)
        m_dialeg.TxCopia = QStringLiteral("1");
    bool ok = true;
    for (int copy = 0; copy < copies; ++copy) {
        m_motor.setSurface(m_output.beginDocument(m_estat.orientacio));
        m_estat.ComptadorPagines = 0;
        if (kind) {
            if (m_dialeg.tab == 0)
                passadaClassificacions();
            else if (m_dialeg.tab == 1)
                passadaLlistats();
            else
                executar(kind->numero);
        }
        // A failed copy does not stop the others; the failure is kept in ok and reported after
        // finish().
        if (!m_output.endDocument())
            ok = false;
        ++r.documents;
    }
    m_motor.setSurface(nullptr);
    if (!m_output.finish())
        ok = false;
    r.pagines = m_output.pagesDrawn();
    // The order of these tests matters: a device failure may also leave no pages, and has to be
    // reported as a failure, not as an empty report.
    if (!ok) {
        r.estat = ResultatImpressio::ErrorDispositiu;
        r.error = m_output.error();
        r.causa = m_output.failure();
        r.escrits = m_output.written();
        r.noEscrits = m_output.notWritten();
    } else if (m_dialeg.tab == 0 && !m_estat.DocumentIniciat) {
        r.estat = ResultatImpressio::SenseClassificacions;
    } else if (r.pagines == 0) {
        // The order of passage and the score sheets say so as the rankings do.
        const bool fulls = m_dialeg.tab == 1 && (m_dialeg.opCom == 6 || m_dialeg.opCom == 7);
        r.estat = fulls ? ResultatImpressio::SenseClassificacions : ResultatImpressio::ResPerImprimir;
    }
    return r;
}

TreballImpressio::Seleccio TreballImpressio::seleccio(const QString &categoria, bool conjunts,
                                                       const common::CondicioSeleccio &condicio)
{
    if (construirSeleccio)
        return construirSeleccio(categoria, conjunts, condicio);
    Seleccio s;
    s.filtre = common::FiltreSeleccio::base();
    s.filtre.addToEvery(common::FiltreSeleccio::conjunts(conjunts));
    if (!categoria.isEmpty())
        s.filtre.addToEvery(common::FiltreSeleccio::categoria(categoria));
    s.filtre.addToEvery(condicio);
    return s;
}

// Runs a ranking for the whole selection or once per checked category. The third label and
// ImpressioConjunts are saved first and put back at the end, so what a builder does to them does
// not reach the next copy.
void TreballImpressio::passadaClassificacions()
{
    m_estat.DocumentIniciat = false;
    m_estat.PaginaIniciada = false;
    const int kind = m_dialeg.opClas + 1;
    if (kind < 1 || kind > 4)
        return;
    const QString lbNum = m_dialeg.etiquetes[2];
    const bool equips = kind == 3;
    const bool conjunts = m_estat.ImpressioConjunts;
    // The team report always ranks individual gymnasts.
    const bool conjuntsPassada = equips ? false : conjunts;
    common::CondicioSeleccio condicio{QStringLiteral("Isnull(Total) = false"), {}};
    // Teams are picked by ClasMillor instead of Total, and both an empty text and "000,000" count
    // as no mark. The NoEquip test is left out for query files.
    if (equips)
        condicio.sql = m_dialeg.consulta
            ? QStringLiteral("isnull(ClasMillor)=false and ClasMillor<>'000,000' and ClasMillor<>''")
            : QStringLiteral("isnull(ClasMillor)=false and NoEquip=false and ClasMillor<>'000,000' and ClasMillor<>''");
    if (m_opcions.ChCate && m_opcions.LsImSeleccio.isEmpty())
        m_opcions.ChCate = false;
    if (!m_opcions.ChCate) {
        m_estat.FiltreSeleccio = seleccio(QString(), conjuntsPassada, condicio).filtre;
        if (kind != 2) {
            m_estat.CategoriaImpresa = m_opcions.darreraCategoria.trimmed();
            BUSCARAPARELLCATEGORIES(m_motor.dades(), m_estat, equips);
        }
        executar(kind);
        // The hook is called here as well, because seleccio() may have had the window side build a
        // selection for the whole pass too.
        if (restaurarSeleccio)
            restaurarSeleccio();
    } else {
        const QString lbCate = m_dialeg.etiquetes[0];
        std::optional<common::FiltreSeleccio> anterior;
        for (const EntradaLlista &entry : m_opcions.LsImSeleccio) {
            if (!entry.second)
                continue;
            const QString trimmed = entry.first.trimmed();
            const Seleccio s = seleccio(trimmed, conjuntsPassada, condicio);
            m_estat.FiltreSeleccio = s.filtre;
            // A group of categories prints the apparatus columns of its first member.
            const QString categoria = s.grup ? s.filtre.firstCategory().trimmed() : trimmed;
            if (kind == 2) {
                m_estat.CategoriaImpresa = categoria;
            } else if (!anterior || !(*anterior == s.filtre)) {
                // Neighbouring entries that give the same filter keep the category and apparatus
                // found for the first; the lookup runs again only when the filter changes.
                m_estat.CategoriaImpresa = categoria;
                BUSCARAPARELLCATEGORIES(m_motor.dades(), m_estat, equips);
            }
            anterior = s.filtre;
            QString caption;
            // If the message cannot be read the caption stays empty and the label becomes " : "
            // and the category, so the ranking still prints.
            try {
                caption = common::Missatge(115, m_dialeg.idioma);
            } catch (const std::exception &) {
            }
            m_dialeg.etiquetes[0] = caption + QStringLiteral(" : ") + trimmed;
            executar(kind);
            m_estat.ComptadorPagines = 0;
        }
        m_dialeg.etiquetes[0] = lbCate;
        if (restaurarSeleccio)
            restaurarSeleccio();
    }
    m_dialeg.etiquetes[2] = lbNum;
    m_estat.ImpressioConjunts = conjunts;
}

// Only participants (option 0) and withdrawals (option 8) can be split by group. The condition is
// cleared first, since the previous copy may have left its last group in it.
void TreballImpressio::passadaLlistats()
{
    const int option = m_dialeg.opCom;
    const TipusInforme *kind = tipusPerOpcio(1, option);
    if (!kind)
        return;
    m_condicio = CondicioLlistat{};
    m_estat.condicio = m_condicio;
    if (option != 0 && option != 8) {
        executar(kind->numero);
        return;
    }
    const bool perGrup = m_opcions.ChGrup && (option == 8 || m_opcions.totsSeleccionats);
    if (!perGrup || m_opcions.ImCate.isEmpty()) {
        if (perGrup)
            m_opcions.ChGrup = false;
        executar(kind->numero);
        return;
    }
    // The column of the chosen order: participants 2 team, 4 category, 6 group; withdrawals 1,
    // 2 and 4.
    QString column;
    // These indexes follow the ORDER BY lists of ordreLlista(): for participants index 4 sorts by
    // categoria first, for withdrawals index 2 does. A change there needs the same change here, or
    // pages are split by a column the list is not sorted by.
    const int order = m_dialeg.CbOrdreCom;
    if (option == 0)
        column = order == 2 ? QStringLiteral("club") : order == 4 ? QStringLiteral("Categoria")
                                                       : order == 6 ? QStringLiteral("grup") : QString();
    else
        column = order == 1 ? QStringLiteral("club") : order == 2 ? QStringLiteral("Categoria")
                                                       : order == 4 ? QStringLiteral("grup") : QString();
    for (int i = 0; i < m_opcions.ImCate.size(); ++i) {
        const EntradaLlista &entry = m_opcions.ImCate.at(i);
        if (!entry.second)
            continue;
        m_condicio = CondicioLlistat{column, entry.first.trimmed()};
        m_estat.condicio = m_condicio;
        executar(kind->numero);
        m_estat.ComptadorPagines = 0;
        if (i + 1 < m_opcions.ImCate.size() && m_motor.surface())
            m_motor.surface()->newPage();
    }
}

}  // namespace printing
