/*
 * Builds the columns, condition and order of the ranking lists and names their deciding, rank and
 * qualification fields; no query is run here. The definition functions start from the caller's
 * filter, whose SQL and bound values go together into the query. They do not add the list's own
 * condition, so the caller joins it to the filter first. Columns are appended in the positions the
 * header gives, and a change in the middle would move the later fields.
 */
#include "ranking_windows/consultes.h"

#include <QStringList>

#include "common/apparatus.h"

namespace ranking_windows {

namespace {

// Condition and values come from the same filter, so the placeholders and what is bound to them
// stay in step.
store::PagedModel::Consulta parts(const QStringList &columnes, const common::FiltreSeleccio &f, const QString &ordre)
{
    store::PagedModel::Consulta c;
    c.columnes = columnes;
    c.origen = QStringLiteral("gim");
    c.condicio = f.sql();
    c.valors = f.values();
    c.ordre = ordre;
    return c;
}

// The rank in the order: as text while results wait for the ranking pass, else by its value.
QString ordreRang(const QString &rang, bool comText)
{
    // As text "10" sorts before "2"; val puts 2 first.
    return comText ? rang : QStringLiteral("val(%1)").arg(rang);
}

}  // namespace

common::CondicioSeleccio condicioTotal()
{
    return {QStringLiteral("Isnull(Total) = false"), {}};
}

common::CondicioSeleccio condicioAparell(int aparell)
{
    return {QStringLiteral("Isnull(%1) = false").arg(common::apparatusColumn(aparell)), {}};
}

common::CondicioSeleccio condicioEquips()
{
    // A zero score is stored as text, not Null, so the Isnull test alone would let it through.
    return {QStringLiteral("isnull(ClasMillor)=false and NoEquip=false and ClasMillor<>'000,000'"), {}};
}

DefinicioLlistat definicioIndividual(const OpcionsConsulta &o)
{
    QStringList cols = {QStringLiteral("cognoms"), o.fitxerConsulta ? QStringLiteral("NumCom") : QStringLiteral("dorsal"),
                        QStringLiteral("categoria")};
    for (int a = 1; a <= 6; ++a)
        cols << common::apparatusColumn(a);
    for (int a = 1; a <= 6; ++a)
        cols << QStringLiteral("Ran") + common::apparatusSuffix(a);
    cols << QStringLiteral("Total");
    DefinicioLlistat d;
    d.campNom = QStringLiteral("cognoms");
    d.campRang = QStringLiteral("RanTot");
    QString ordre;
    if (o.fitxerConsulta) {
        cols << QStringLiteral("PuntTot");
        for (int a = 1; a <= 6; ++a)
            cols << QStringLiteral("Punt") + common::apparatusSuffix(a);
        cols << QStringLiteral("licencia");
        // With perPunts the points lead and the total orders equal points. The deciding field set
        // below has to match the first term of this order.
        ordre = o.perPunts ? QStringLiteral("PuntTot desc,total desc,val(RanTot),cognoms")
                           : QStringLiteral("total desc,val(RanTot),cognoms");
        d.campDecisiu = o.perPunts ? QStringLiteral("PuntTot") : QStringLiteral("Total");
    } else {
        cols << QStringLiteral("RanTot") << (o.conjunts ? QStringLiteral("QConjun") : QStringLiteral("QTot"));
        ordre = QStringLiteral("total desc,RanTot,cognoms");
        d.campDecisiu = QStringLiteral("Total");
        if (o.qualificacio)
            d.campQualificacio = o.conjunts ? QStringLiteral("QConjun") : QStringLiteral("QTot");
    }
    d.consulta = parts(cols, o.filtre, ordre);
    d.opcions.limit = o.limit;
    d.opcions.desempat = o.desempat;
    // Follows the field rather than o.qualificacio: a query file sets no qualification field, so
    // this stays off there even when the caller asks for it.
    d.opcions.qualificacio = !d.campQualificacio.isEmpty();
    return d;
}

DefinicioLlistat definicioAparell(int aparell, const OpcionsConsulta &o)
{
    const QString app = common::apparatusColumn(aparell);
    const QString suf = common::apparatusSuffix(aparell);
    const QString ran = QStringLiteral("Ran") + suf;
    DefinicioLlistat d;
    d.campNom = QStringLiteral("cognoms");
    d.campRang = ran;
    QStringList cols = {QStringLiteral("cognoms")};
    QString ordre;
    if (o.fitxerConsulta) {
        const QString punt = QStringLiteral("Punt") + suf;
        cols << QStringLiteral("Num") + suf << QStringLiteral("categoria") << QStringLiteral("club") << app << punt
             << QStringLiteral("licencia");
        ordre = app + QStringLiteral(" desc,val(") + ran + QStringLiteral("),Total desc,cognoms");
        // The points go in front of the order already built, which then settles equal points: for
        // rope PuntCor, Corda, val(RanCor), Total, cognoms.
        if (o.perPunts)
            ordre = punt + QStringLiteral(" desc, ") + ordre;
        d.campDecisiu = o.perPunts ? punt : app;
    } else {
        cols << QStringLiteral("dorsal") << QStringLiteral("categoria") << QStringLiteral("club") << app << ran;
        // Groups get no Q columns, so their list ends at field 5 and qualification stays off.
        if (!o.conjunts) {
            for (int a = 1; a <= 6; ++a)
                cols << QStringLiteral("Q") + common::apparatusSuffix(a);
            if (o.qualificacio)
                d.campQualificacio = QStringLiteral("Q") + suf;
        }
        ordre = app + QStringLiteral(" desc,val(") + ran + QStringLiteral("), Total desc,cognoms");
        d.campDecisiu = app;
    }
    d.consulta = parts(cols, o.filtre, ordre);
    d.opcions.limit = o.limit;
    d.opcions.desempat = o.desempat;
    d.opcions.qualificacio = !d.campQualificacio.isEmpty();
    return d;
}

DefinicioLlistat definicioPestanya(int boto, const OpcionsConsulta &o)
{
    DefinicioLlistat d;
    // The tab takes over the tie-break option but leaves the limit and the qualification at their
    // defaults, whatever o holds.
    d.opcions.desempat = o.desempat;
    if (boto == 2) {
        // Grouping folds the records that share club, score and rank into one line. The statement
        // is given whole because parts has no grouping, and its values must still come from the
        // filter that wrote the condition.
        d.consulta.text = QStringLiteral("Select club,ClasMillor,RanEquip from gim where ") + o.filtre.sql() +
                          QStringLiteral(" group by Club,ClasMillor,RanEquip order by ClasMillor desc,") +
                          ordreRang(QStringLiteral("RanEquip"), o.resultatsCanviats) + QStringLiteral(",Club");
        d.consulta.valors = o.filtre.values();
        d.campDecisiu = QStringLiteral("ClasMillor");
        d.campRang = QStringLiteral("RanEquip");
        return d;
    }
    QStringList cols = {QStringLiteral("dorsal"), QStringLiteral("cognoms"), QStringLiteral("club"), QStringLiteral("categoria")};
    QString ordre;
    if (boto == 1) {
        cols << QStringLiteral("Total") << QStringLiteral("RanTot");
        ordre = QStringLiteral("total desc,") + ordreRang(QStringLiteral("RanTot"), o.resultatsCanviats) + QStringLiteral(",cognoms");
        d.campDecisiu = QStringLiteral("Total");
        d.campRang = QStringLiteral("RanTot");
    } else {
        // Buttons 3 to 8 become apparatus 1 to 6. The number is not checked, so the caller must
        // keep to 1-8.
        const int aparell = boto - 2;
        const QString app = common::apparatusColumn(aparell);
        const QString ran = QStringLiteral("Ran") + common::apparatusSuffix(aparell);
        cols << app << QStringLiteral("total") << ran;
        ordre = app + QStringLiteral(" desc,") + ordreRang(ran, o.resultatsCanviats) + QStringLiteral(", total desc,cognoms");
        d.campDecisiu = app;
        d.campRang = ran;
    }
    d.consulta = parts(cols, o.filtre, ordre);
    return d;
}

}  // namespace ranking_windows
