/*
 * Builds the gim table from the Notes rows of a query, one licence at a time. executar reads the
 * rows into memory, splits a gymnast into groups when the options ask for it, ranks each group's
 * rows, and adds up marks, points and D values in running totals that escriureGim turns into one
 * inserted row. While it ranks, it clears the "counts" flags of the results left out and may
 * renumber licences, but only in memory; desarCanvis writes those changes to Notes at the end.
 * Reading, inserting and updating share one transaction, so gim and Notes change together or not
 * at all.
 */
#include "queries/millors.h"

#include "queries/construir.h"

#include <QMap>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <optional>

#include "common/marks.h"
#include "store/database.h"
#include "store/jetfunctions.h"

namespace queries {

namespace {

// One result row of Notes, as far as the selection reads and writes it.
struct Resultat {
    qint64 rowid = 0;
    QVariant licencia;
    QVariant club, categoria, cognoms, dataneix, fed, conjunt;
    QVariant total, ranTot;
    QVariant marca[6], rang[6];
    QVariant punts[7];  // 6 = PuntTot
    QVariant d[7];      // 6 = DTotal
    QVariant per[6];
    int idCompe = 0;
    bool siNoNota[7] = {true, true, true, true, true, true, true};
    bool siNoPunts[7] = {true, true, true, true, true, true, true};
    // Marks the row for desarCanvis; it may be set without a real difference, because the values
    // are compared again there.
    bool canviat = false;
    qint64 licenciaOriginal = 0;
    // As read: only what the selection changes is written.
    QVariant licenciaLlegida;
    bool siNoNotaLlegit[7] = {};
    bool siNoPuntsLlegit[7] = {};
};

// Null and empty text both count as empty here, while the comparisons below set only Null apart.
bool esBuit(const QVariant &v)
{
    return v.isNull() || v.toString().isEmpty();
}

// Descending order of texts, Nulls last; 0 when equal.
int compararText(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? 1 : -1);
    // Marks compared as text follow their numeric order only while they are stored padded to one
    // width: "09.500" sorts under "10.200", but an unpadded "9.500" would not.
    return -store::jetCompare(a.toString(), b.toString());
}

// Descending order of numbers, Nulls last.
int compararNombre(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? 1 : -1);
    const double x = common::markValue(a.toString()), y = common::markValue(b.toString());
    return x > y ? -1 : (x < y ? 1 : 0);
}

// Ascending order of a grouping key, Null first.
int compararClau(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    return store::jetCompare(a.toString(), b.toString());
}

bool mateixaClau(const QVariant &a, const QVariant &b)
{
    return compararClau(a, b) == 0;
}

template <typename Cmp>
void ordenar(QVector<Resultat *> &v, Cmp cmp)
{
    // The sort is stable, so rows equal on every key keep the order they came in, in the end that
    // of rowid, and the same data gives the same choice on every run. A negative cmp puts x first.
    std::stable_sort(v.begin(), v.end(), [&](const Resultat *x, const Resultat *y) { return cmp(*x, *y) < 0; });
}

// Rounds halves away from zero: 6633.5 becomes 6634 and -0.5 becomes -1.
qint64 arrodonir(double x)
{
    return x >= 0 ? qint64(std::floor(x + 0.5)) : qint64(std::ceil(x - 0.5));
}

// The running values of one group (marks, counts and points).
struct Acumulats {
    // Sums are in thousandths. nombre also counts marks beyond the best N, which are not in suma,
    // and nuls is the part of nombre that had no mark. The points are optional so that "no points
    // at all" stays different from a sum of 0.
    qint64 suma[6] = {};
    int nombre[6] = {};
    int nuls[6] = {};
    std::optional<double> punts[6];
    std::optional<double> puntsTotal;
};

// The running D values of one group.
struct AcumulatsD {
    QString text[6] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                       QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    int nombre[6] = {};
    QString per[6] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    QString total = QStringLiteral("0");
    QString perTotal = QStringLiteral("0");
};

// Holds the state of a single run. The database and the input are kept by reference and must
// outlive it.
class Seleccio {
public:
    Seleccio(store::Database &db, const EntradaMillors &e) : m_db(db), m_e(e), m_o(e.opcions) {}
    ResultatMillors executar();

private:
    void llegir();
    QVector<Resultat *> perLicencia(qint64 licencia);
    void acumularMarca(Acumulats &acc, const Resultat &r, int a, bool compta) const;
    void acumularPunts(Acumulats &acc, const Resultat &r, int a) const;
    void pasD(const QVector<Resultat *> &grup, AcumulatsD &d);
    const ReferenciaD &referencia(const QString &categoria);
    void escriureGim(const Resultat &identitat, qint64 licencia, const Acumulats &acc, int R, const AcumulatsD *d);
    void desarCanvis();

    store::Database &m_db;
    const EntradaMillors &m_e;
    const OpcionsConsulta &m_o;
    // The lists used in the selection hold pointers into this vector, so nothing may be added to
    // or removed from it once llegir has finished.
    QVector<Resultat> m_files;
    ReferenciaD m_ref;  // the reference row read last
    QMap<QString, ReferenciaD> m_refs;
};

// Loads the rows not excluded, in rowid order, which later settles ties. The fields are taken by
// position, so the column list and the reads below must change together.
void Seleccio::llegir()
{
    static const QString Sql = QStringLiteral(
        "SELECT rowid, Licencia, Club, Categoria, cognoms, Dataneix, Fed, Conjunt, Total, RanTot, "
        "Corda, Aro, Pilota, Masses, Cinta, Mans, RanCor, RanAro, RanPil, RanMas, RanCin, RanMan, "
        "PuntCor, PuntAro, PuntPil, PuntMas, PuntCin, PuntMan, PuntTot, "
        "DCorda, DAro, DPilota, DMasses, DCinta, DMans, DTotal, "
        "PerCorda, PerAro, PerPilota, PerMasses, PerCinta, PerMans, Id_Compe, "
        "SiNoNotaCor, SiNoNotaAro, SiNoNotaPil, SiNoNotaMas, SiNoNotaCin, SiNoNotaMan, SiNoNotaTotal, "
        "SiNoPuntsCor, SiNoPuntsAro, SiNoPuntsPil, SiNoPuntsMas, SiNoPuntsCin, SiNoPuntsMan, SiNoPuntsTotal "
        "FROM Notes WHERE Exclou = false ORDER BY rowid");
    for (const QVariantList &v : m_db.rows(Sql)) {
        Resultat r;
        int i = 0;
        r.rowid = v.value(i++).toLongLong();
        r.licencia = v.value(i++);
        r.licenciaOriginal = r.licencia.toLongLong();
        r.club = v.value(i++);
        r.categoria = v.value(i++);
        r.cognoms = v.value(i++);
        r.dataneix = v.value(i++);
        r.fed = v.value(i++);
        r.conjunt = v.value(i++);
        r.total = v.value(i++);
        r.ranTot = v.value(i++);
        for (int a = 0; a < 6; ++a)
            r.marca[a] = v.value(i++);
        for (int a = 0; a < 6; ++a)
            r.rang[a] = v.value(i++);
        for (int a = 0; a < 7; ++a)
            r.punts[a] = v.value(i++);
        for (int a = 0; a < 7; ++a)
            r.d[a] = v.value(i++);
        for (int a = 0; a < 6; ++a)
            r.per[a] = v.value(i++);
        r.idCompe = v.value(i++).toInt();
        for (int a = 0; a < 7; ++a)
            r.siNoNota[a] = v.value(i++).toInt() != 0;
        for (int a = 0; a < 7; ++a)
            r.siNoPunts[a] = v.value(i++).toInt() != 0;
        r.licenciaLlegida = r.licencia;
        std::copy(std::begin(r.siNoNota), std::end(r.siNoNota), std::begin(r.siNoNotaLlegit));
        std::copy(std::begin(r.siNoPunts), std::end(r.siNoPunts), std::begin(r.siNoPuntsLlegit));
        m_files << r;
    }
}

// Matches the licence as it now stands in memory, not as read: rows already renumbered for an
// earlier split group no longer appear. Rows without a licence are never returned and so reach no
// gim row.
QVector<Resultat *> Seleccio::perLicencia(qint64 licencia)
{
    QVector<Resultat *> out;
    for (Resultat &r : m_files)
        if (!r.licencia.isNull() && r.licencia.toLongLong() == licencia)
            out << &r;
    return out;
}

// compta decides only whether the mark enters the sum; the count rises either way. With the valor
// option a missing mark is counted too and so lowers the mean. For marks 9.000, 8.000 and none
// with N = 3, the mean is 17000 / 3 = 5.667 with valor and 17000 / 2 = 8.500 without.
void Seleccio::acumularMarca(Acumulats &acc, const Resultat &r, int a, bool compta) const
{
    const bool teMarca = !r.marca[a].isNull();
    if (teMarca) {
        if (compta)
            acc.suma[a] += common::markThousandths(r.marca[a].toString());
        ++acc.nombre[a];
    } else if (m_o.valor) {
        ++acc.nombre[a];
        ++acc.nuls[a];
    }
}

// With puntsApa, an a of 0 to 5 adds the points of that apparatus and -1 adds all six. Without it
// a is ignored and PuntTot is added. Null points leave the sum unset.
void Seleccio::acumularPunts(Acumulats &acc, const Resultat &r, int a) const
{
    auto sumar = [](std::optional<double> &s, const QVariant &v) {
        if (!v.isNull())
            s = s.value_or(0) + common::markValue(v.toString());
    };
    if (m_o.puntsApa) {
        if (a >= 0)
            sumar(acc.punts[a], r.punts[a]);
        else
            for (int x = 0; x < 6; ++x)
                sumar(acc.punts[x], r.punts[x]);
    } else {
        sumar(acc.puntsTotal, r.punts[6]);
    }
}

// Leaves the reference in m_ref, which is where pasD reads it. Each category is looked up once per
// run: a failed read is kept as an empty reference, so it neither stops the calculation nor is
// tried again.
const ReferenciaD &Seleccio::referencia(const QString &categoria)
{
    if (!m_e.general)
        return m_ref;
    auto it = m_refs.find(categoria);
    if (it == m_refs.end()) {
        ReferenciaD r;
        try {
            r = llegirReferencia(*m_e.general, categoria);
        } catch (const std::exception &) {
        }
        it = m_refs.insert(categoria, r);
    }
    m_ref = *it;
    return m_ref;
}

// The D marks of one group (a gymnast, or one club and category of a split gymnast), from its own
// results only.
void Seleccio::pasD(const QVector<Resultat *> &grup, AcumulatsD &d)
{
    // Columns 0 to 5 are the apparatus and 6 is the total. The total has to come last because it
    // is built from the six texts filled in before it.
    const int N = m_o.numResultats();
    for (int col = 0; col < 7; ++col) {
        QVector<Resultat *> files;
        for (Resultat *r : grup)
            if (!r->d[col].isNull())
                files << r;
        if (files.isEmpty())
            continue;
        // Best D first, compared as numbers (a D of 10 or more must not rank below a 9).
        ordenar(files, [col](const Resultat &x, const Resultat &y) { return compararNombre(x.d[col], y.d[col]); });
        // perMillor takes the single best D; otherwise up to N are averaged. With N = 0 nothing is
        // taken and the column keeps its starting "0".
        const int K = m_o.perMillor ? 1 : std::min<int>(N, files.size());
        // A result without a category has no reference: another category's must not serve.
        if (files.first()->categoria.isNull())
            m_ref = ReferenciaD();
        else
            referencia(files.first()->categoria.toString());
        if (K < 1)
            continue;
        if (col < 6) {
            qint64 suma = 0;
            for (int i = 0; i < K; ++i) {
                suma += common::markThousandths(files.at(i)->d[col].toString());
                ++d.nombre[col];
            }
            // The mean is rounded to tenths. D values 7.4, 7.1 and 6.9 add up to 21400
            // thousandths; divided by 300 that gives 71, so the mean is 7100 thousandths.
            d.text[col] = common::formatThousandths(common::roundDiv(suma, 100LL * d.nombre[col]) * 100, 1, 1);
            // A single D keeps the percentage already stored with its row. A mean has none, so it
            // is worked out from the reference: 7.1 against 8.0 gives 710000 / 8000, rounded to
            // 89.
            if (d.nombre[col] == 1) {
                d.per[col] = files.at(K - 1)->per[col].toString();
            } else {
                const qint64 ref = m_ref.trobada ? common::markThousandths(m_ref.valors[col]) : 0;
                d.per[col] = ref == 0 ? QStringLiteral("0")
                                      : QString::number(common::roundDiv(common::markThousandths(d.text[col]) * 100, ref));
            }
        } else {
            // The last of the rows taken, which is the best one when K is 1. Only this row decides
            // which apparatus are subtracted below.
            const Resultat &r = *files.at(K - 1);
            qint64 total = 0;
            for (int a = 0; a < 6; ++a)
                total += common::markThousandths(d.text[a]);
            d.total = textD(total);
            qint64 corregit = common::markThousandths(d.total);
            // An apparatus with a D but no percentage in that row is taken out of the total before
            // the percentage is worked out. Each subtraction is rounded to tenths again. d.total
            // itself keeps the full sum.
            for (int a = 0; a < 6; ++a)
                if (esBuit(r.per[a]) && !esBuit(r.d[a]))
                    corregit = common::roundDiv(corregit - common::markThousandths(r.d[a].toString()), 100) * 100;
            // Only apparatus with a D in this group and a reference value enter the divisor. If
            // that leaves 0, the percentage is a null text and there is no division.
            qint64 refTotal = 0;
            for (int a = 0; a < 6; ++a)
                if (d.nombre[a] > 0 && m_ref.trobada && !m_ref.valors[a].isEmpty())
                    refTotal += common::markThousandths(m_ref.valors[a]);
            d.perTotal = refTotal == 0 ? QString() : QString::number(common::roundDiv(corregit * 100, refTotal));
        }
    }
}

// Collects column names and values side by side, so each "?" of the INSERT meets its own value. A
// column without data is left out of the statement instead of being written as zero.
void Seleccio::escriureGim(const Resultat &id, qint64 licencia, const Acumulats &acc, int R, const AcumulatsD *d)
{
    QStringList noms;
    QVariantList valors;
    auto posar = [&](const QString &col, const QVariant &v) {
        noms << QLatin1Char('[') + col + QLatin1Char(']');
        valors << v;
    };
    posar(QStringLiteral("Licencia"), licencia);
    posar(QStringLiteral("Cognoms"), id.cognoms);
    posar(QStringLiteral("Categoria"), id.categoria);
    posar(QStringLiteral("Dataneix"), id.dataneix);
    posar(QStringLiteral("Club"), id.club);
    posar(QStringLiteral("Fed"), id.fed);
    posar(QStringLiteral("Conjunt"), id.conjunt.toInt() != 0);
    const int N = m_o.numResultats();
    const bool mitjana = m_o.opNotes == 0 || m_o.opNotes == 1;
    double total = 0;
    for (int a = 0; a < 6; ++a) {
        // No row inserted for this gymnast names an apparatus without results, or one whose
        // counted results were all missing marks.
        if (acc.nombre[a] == 0 || acc.nombre[a] == acc.nuls[a])
            continue;
        // The mean divides by N, or by the number counted when there are fewer: with N = 3 and
        // five marks by 3, with two marks by 2. The Num column still shows five or two.
        const int divisor = acc.nombre[a] < N ? acc.nombre[a] : N;
        const double valor = mitjana ? (divisor > 0 ? double(acc.suma[a]) / divisor : 0.0) : double(acc.suma[a]);
        // The total adds the unrounded values and is rounded once. Three means of 8333.33 give
        // 25000, where the rounded ones would give 24999.
        total += valor;
        posar(QString::fromLatin1(ColumnesAparell[a]), formaNota(arrodonir(valor)));
        posar(QString::fromLatin1(ColumnesNum[a]), acc.nombre[a]);
    }
    posar(QStringLiteral("Total"), formaTotal(arrodonir(total)));
    posar(QStringLiteral("NumCom"), R);
    if (m_e.modePunts) {
        if (m_o.puntsApa) {
            double suma = 0;
            for (int a = 0; a < 6; ++a)
                if (acc.punts[a]) {
                    posar(QString::fromLatin1(ColumnesPunts[a]), *acc.punts[a]);
                    suma += *acc.punts[a];
                }
            // With points per apparatus PuntTot is written even when no apparatus had points, as
            // 0; in the other branch it is left out when every PuntTot was Null.
            posar(QStringLiteral("PuntTot"), suma);
        } else if (acc.puntsTotal) {
            posar(QStringLiteral("PuntTot"), *acc.puntsTotal);
        }
    }
    if (d) {
        int nombre = 0;
        for (int a = 0; a < 6; ++a)
            if (d->nombre[a] != 0) {
                nombre += d->nombre[a];
                posar(QString::fromLatin1(ColumnesD[a]), d->text[a]);
                posar(QString::fromLatin1(ColumnesPer[a]), d->per[a]);
            }
        // nombre adds up the D values taken over the six apparatus; with none, the totals are left
        // out as well.
        if (nombre != 0) {
            posar(QStringLiteral("DTotal"), d->total);
            posar(QStringLiteral("PerTotal"), d->perTotal);
        }
    }
    QStringList marques;
    for (int i = 0; i < noms.size(); ++i)
        marques << QStringLiteral("?");
    m_db.execute(QStringLiteral("INSERT INTO gim (%1) VALUES (%2)").arg(noms.join(QLatin1Char(',')),
                                                                         marques.join(QLatin1Char(','))),
                 valors);
}

void Seleccio::desarCanvis()
{
    static const char *const Nota[7] = {"SiNoNotaCor", "SiNoNotaAro", "SiNoNotaPil", "SiNoNotaMas",
                                        "SiNoNotaCin", "SiNoNotaMan", "SiNoNotaTotal"};
    static const char *const Punts[7] = {"SiNoPuntsCor", "SiNoPuntsAro", "SiNoPuntsPil", "SiNoPuntsMas",
                                         "SiNoPuntsCin", "SiNoPuntsMan", "SiNoPuntsTotal"};
    // The rows were read inside this transaction (executar): their row ids name them still. Only
    // the values the selection changed are written.
    for (const Resultat &r : m_files) {
        if (!r.canviat)
            continue;
        QStringList sets;
        QVariantList v;
        // Both tests are needed: toLongLong gives 0 for Null, so comparing numbers alone would
        // take a Null licence and a licence 0 as equal.
        if (r.licencia.isNull() != r.licenciaLlegida.isNull() || r.licencia.toLongLong() != r.licenciaLlegida.toLongLong()) {
            sets << QStringLiteral("Licencia = ?");
            v << r.licencia;
        }
        for (int a = 0; a < 7; ++a)
            if (r.siNoNota[a] != r.siNoNotaLlegit[a]) {
                sets << QStringLiteral("%1 = ?").arg(QLatin1String(Nota[a]));
                v << r.siNoNota[a];
            }
        for (int a = 0; a < 7; ++a)
            if (r.siNoPunts[a] != r.siNoPuntsLlegit[a]) {
                sets << QStringLiteral("%1 = ?").arg(QLatin1String(Punts[a]));
                v << r.siNoPunts[a];
            }
        // A row can be marked changed though its flags were already stored as false; an UPDATE
        // with an empty SET list would not be valid SQL.
        if (sets.isEmpty())
            continue;
        // The row id goes in last because its placeholder stands after those of the SET list.
        v << r.rowid;
        m_db.execute(QStringLiteral("UPDATE Notes SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))), v);
    }
}

// Takes the licences in ascending order and each licence's groups in turn. Within a group the
// order is marks, points, D values, identity, renumbering and then the gim row. The changes to
// Notes wait until every group is done.
ResultatMillors Seleccio::executar()
{
    ResultatMillors res;
    const int N = m_o.numResultats();
    const bool perAparell = m_o.seleccioPerAparell();
    const bool perClub = m_o.duplicar;
    // The duplicar option splits by club and category together and takes precedence; the
    // percentages alone split by category only, since the reference D marks belong to a category.
    const bool perCategoria = !m_o.duplicar && m_o.percent;

    // The rows are read and their flags written in one write transaction.
    m_db.beginTransaction();
    try {
        llegir();
        QVector<qint64> licencies;
        for (const Resultat &r : m_files)
            if (!r.licencia.isNull())
                licencies << r.licencia.toLongLong();
        std::sort(licencies.begin(), licencies.end());
        licencies.erase(std::unique(licencies.begin(), licencies.end()), licencies.end());
        if (licencies.isEmpty()) {
            // Nothing has been written at this point; the commit only ends the transaction.
            m_db.commit();
            res.buida = true;
            return res;
        }
        if (m_e.inici)
            m_e.inici();
        for (int li = 0; li < licencies.size(); ++li) {
            const qint64 licencia = licencies.at(li);
            // Whole percent done before this licence: with four licences it reports 0, 25, 50 and
            // 75, never 100.
            if (m_e.progres)
                m_e.progres(li * 100 / licencies.size());
            // The split groups: distinct (club, category) or categories, in ascending order.
            QVector<QPair<QVariant, QVariant>> grups;
            if (perClub || perCategoria) {
                for (Resultat *r : perLicencia(licencia)) {
                    const QVariant club = perClub ? r->club : QVariant();
                    bool trobat = false;
                    for (const auto &g : grups)
                        if ((!perClub || mateixaClau(g.first, club)) && mateixaClau(g.second, r->categoria))
                            trobat = true;
                    if (!trobat)
                        grups.append({club, r->categoria});
                }
                // The order of the groups matters beyond display: the position becomes the leading
                // digit of the split licence further down.
                std::stable_sort(grups.begin(), grups.end(), [](const auto &x, const auto &y) {
                    const int c = compararClau(x.first, y.first);
                    return c != 0 ? c < 0 : compararClau(x.second, y.second) < 0;
                });
            }
            // That leading digit has to be 1 to 9, so a gymnast with ten or more groups is treated
            // as one undivided group, just as with a single group.
            const bool dividit = grups.size() >= 2 && grups.size() <= 9;
            const int G = dividit ? grups.size() : 1;
            for (int g = 0; g < G; ++g) {
                auto delGrup = [&](const Resultat &r) {
                    if (!dividit)
                        return true;
                    if (perClub && !mateixaClau(r.club, grups.at(g).first))
                        return false;
                    return mateixaClau(r.categoria, grups.at(g).second);
                };
                // The group's rows in table order, and sorted best all-around first.
                QVector<Resultat *> grup;
                for (Resultat *r : perLicencia(licencia))
                    if (delGrup(*r))
                        grup << r;
                QVector<Resultat *> files = grup;
                ordenar(files, [](const Resultat &x, const Resultat &y) {
                    const int c = compararText(x.total, y.total);
                    return c != 0 ? c : compararText(x.ranTot, y.ranTot);
                });
                const int R = files.size();
                // Leaves the group before any flag or licence is touched: with N = 3 and two
                // results there is no gim row and her Notes rows stay as read.
                if (m_o.exclou && R < N)
                    continue;
                Acumulats acc;
                // Every selection works on the group's own rows: a split gymnast's other clubs or
                // categories never count in (or take the counted flag from) this group.
                auto seleccioPuntsAparell = [&](int a) {
                    QVector<Resultat *> v = grup;
                    // Ties on points go to the higher mark and then to the higher rank text.
                    // Results past the first N lose only the flag of this apparatus.
                    ordenar(v, [a](const Resultat &x, const Resultat &y) {
                        int c = compararNombre(x.punts[a], y.punts[a]);
                        if (c == 0)
                            c = compararText(x.marca[a], y.marca[a]);
                        return c != 0 ? c : compararText(x.rang[a], y.rang[a]);
                    });
                    for (int i = 0; i < v.size(); ++i) {
                        if (i < N) {
                            acumularPunts(acc, *v.at(i), a);
                        } else {
                            v.at(i)->siNoPunts[a] = false;
                            v.at(i)->canviat = true;
                        }
                    }
                };
                // The N best all-around results supply all six apparatus together, so a better
                // single mark in a lower result does not count. Such a result loses all seven note
                // flags.
                if (!perAparell) {
                    for (int i = 0; i < files.size(); ++i) {
                        const bool compta = i < N;
                        for (int a = 0; a < 6; ++a)
                            acumularMarca(acc, *files.at(i), a, compta);
                        if (!compta) {
                            for (int a = 0; a < 7; ++a)
                                files.at(i)->siNoNota[a] = false;
                            files.at(i)->canviat = true;
                        }
                    }
                } else {
                    // Here each apparatus picks its own N best, so one result can count in Corda
                    // and not in Aro. The flag of the total is not touched in this branch.
                    for (int a = 0; a < 6; ++a) {
                        QVector<Resultat *> v = grup;
                        ordenar(v, [a](const Resultat &x, const Resultat &y) {
                            int c = compararText(x.marca[a], y.marca[a]);
                            if (c == 0)
                                c = compararText(x.rang[a], y.rang[a]);
                            return c != 0 ? c : compararText(x.total, y.total);
                        });
                        for (int i = 0; i < v.size(); ++i) {
                            acumularMarca(acc, *v.at(i), a, i < N);
                            if (i >= N) {
                                v.at(i)->siNoNota[a] = false;
                                v.at(i)->canviat = true;
                            }
                        }
                        if (m_e.modePunts && m_o.puntsApa)
                            seleccioPuntsAparell(a);
                    }
                }
                // Takes the cases the loop above left: the results are chosen by PuntTot as a
                // whole, and acumularPunts with -1 adds either the six apparatus or the total, as
                // puntsApa says.
                if (m_e.modePunts && !(perAparell && m_o.puntsApa)) {
                    QVector<Resultat *> v = grup;
                    ordenar(v, [](const Resultat &x, const Resultat &y) {
                        int c = compararNombre(x.punts[6], y.punts[6]);
                        if (c == 0)
                            c = compararText(x.total, y.total);
                        return c != 0 ? c : compararText(x.ranTot, y.ranTot);
                    });
                    for (int i = 0; i < v.size(); ++i) {
                        if (i < N) {
                            acumularPunts(acc, *v.at(i), -1);
                        } else {
                            for (int a = 0; a < 7; ++a)
                                v.at(i)->siNoPunts[a] = false;
                            v.at(i)->canviat = true;
                        }
                    }
                }
                AcumulatsD d;
                if (m_o.percent)
                    pasD(grup, d);
                // The identity: the group's row of the latest competition.
                QVector<Resultat *> id = files;
                // The highest Id_Compe is taken as the latest. The sort starts from files and is
                // stable, so within one competition the best all-around row gives the identity.
                std::stable_sort(id.begin(), id.end(),
                                 [](const Resultat *x, const Resultat *y) { return x->idCompe > y->idCompe; });
                if (id.isEmpty())
                    continue;
                qint64 licenciaGrup = id.first()->licencia.toLongLong();
                if (dividit) {
                    // The group number goes in front of the licence padded to eight digits:
                    // licence 1234 in the second group becomes 2, 0000, 1234, that is 200001234.
                    // The group's Notes rows get the same number as its gim row, so the two still
                    // match.
                    const QString vella = QString::number(licenciaGrup);
                    const QString zeros = vella.size() < 8 ? QString(8 - vella.size(), QLatin1Char('0')) : QString();
                    licenciaGrup = (QString::number(g + 1) + zeros + vella).toLongLong();
                    for (Resultat *r : files) {
                        r->licencia = licenciaGrup;
                        r->canviat = true;
                    }
                }
                escriureGim(*id.first(), licenciaGrup, acc, R, m_o.percent ? &d : nullptr);
                ++res.files;
            }
        }
        desarCanvis();
        m_db.commit();
    } catch (...) {
        // Undoes the gim rows already inserted as well, then passes the same exception on to the
        // caller.
        m_db.rollback();
        throw;
    }
    return res;
}

}  // namespace

QString formaNota(qint64 milesimes)
{
    // Zero has a short form of its own; the general format would pad it with zeros like any other
    // mark.
    if (milesimes == 0)
        return QStringLiteral("0");
    return common::formatThousandths(milesimes, 3, 2);
}

QString formaTotal(qint64 milesimes)
{
    const QString t = formaNota(milesimes);
    // Below 100 the mark form has six characters, so the space brings it to the seven of "100.000"
    // and the texts line up. The short "0" is left alone.
    return t.size() == 6 ? QLatin1Char(' ') + t : t;
}

ResultatMillors SeleccionarMillorsNotesOPunts(store::Database &consulta, const EntradaMillors &e)
{
    Seleccio s(consulta, e);
    return s.executar();
}

}  // namespace queries
