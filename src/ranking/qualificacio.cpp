/*
 * Decides who goes through to the finals and stores the outcome in gim as flags: 0 for not
 * qualified, 1 for qualified and 2 for reserve. Inside one transaction, carregar reads the
 * participants, calcular walks the sorted candidates of each final, and escriure writes the flags
 * that differ from the stored ones. The order of these steps is fixed, since each works on the
 * participants as the previous one left them. Marks and places are taken as stored, so the places
 * must already match the marks when this runs.
 */
#include "ranking/qualificacio.h"

#include <QHash>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <array>

#include "common/marks.h"
#include "store/jetsql.h"
#include "ranking/lectura_p.h"
#include "store/database.h"
#include "store/jetfunctions.h"

namespace ranking {

using detail::Lectura;
using detail::ColumnesNota;
using detail::ColumnesRang;
using detail::NumSlots;
using detail::SlotTotal;

namespace {

// This slot exists only in the flag arrays, which have one entry more than the scores. The groups'
// final takes its marks and places from SlotTotal.
constexpr int SlotConjunt = 7;  // the groups' flag
const char *const ColumnesFlag[NumSlots + 1] = {"QCor", "QAro", "QPil", "QMas", "QCin", "QMan", "QTot", "QConjun"};

struct Participant {
    qint64 rowid = 0;
    bool conjunt = false;
    int categoria = -1;  // -1: none
    int club = -1;       // -1: none (no limit applies)
    int federacio = -1;
    QString cognoms;
    // In thousandths. A 0 can also mean that there is no mark, so teNota has to be consulted.
    std::array<qint64, NumSlots> nota{};
    std::array<bool, NumSlots> teNota{};
    // Places are read with the same function as marks and so share their scale; they are only
    // compared with one another.
    std::array<qint64, NumSlots> lloc{};
    std::array<bool, NumSlots> teLloc{};
    std::array<QVariant, NumSlots + 1> flag;  // as stored
    // Starts at 0, so a participant that no walk reaches is written as not qualified, which also
    // removes a flag from an earlier run.
    std::array<int, NumSlots + 1> nouFlag{};
};

// Null or text that is no number gives the lower bound, and a fraction is cut off. In the range 1
// to 50, 0 gives 1, 12.7 gives 12 and 80 gives 50.
int dinsRang(const QVariant &v, int lo, int hi)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (v.isNull() || !ok)
        return lo;
    return qBound(lo, int(d), hi);
}

bool booleaOr(const QVariant &v, bool absent)
{
    // Only a missing value takes the default; a stored 0 means false even where the default is
    // true.
    if (v.isNull() || !v.isValid())
        return absent;
    return v.toLongLong() != 0;
}

// Serves a single run: carregar appends to m_p, so calling it twice would enter each participant
// twice.
class Qualificador {
public:
    Qualificador(store::Database &db, const Quotes &q) : m_db(db), m_q(q) {}
    void carregar();
    void calcular();
    int escriure();

private:
    // The candidates of one final in walking order: best score, then best place, then all-around,
    // then name.
    QVector<int> candidats(const QVector<int> &ambit, bool conjunts, int slot) const;
    void caminar(const QVector<int> &cands, int slot, int quota, int reserves, int limit);
    void caminarConjunts(const QVector<int> &cands, int quota);

    store::Database &m_db;
    Quotes m_q;
    QVector<Participant> m_p;
    // A flag whose column the file lacks is still calculated, but left out of the updates.
    std::array<bool, NumSlots + 1> m_flagExisteix{};
    detail::Agrupador m_categories, m_clubs, m_federacions;
};

// The absent argument is an SQL literal that stands in for the missing column, so the positions
// carregar reads by do not shift.
QString col(const QStringList &cols, const char *name, const char *absent)
{
    const QString n = QString::fromLatin1(name);
    return detail::conte(cols, n) ? store::quoteName(n) : QString::fromLatin1(absent);
}

void Qualificador::carregar()
{
    const QStringList cols = detail::columnesDe(m_db, QStringLiteral("gim"));
    QStringList select{QStringLiteral("rowid"), col(cols, "Conjunt", "0"), col(cols, "Categoria", "NULL"),
                       col(cols, "Club", "NULL"), col(cols, "Fed", "NULL"), col(cols, "Cognoms", "NULL")};
    for (int s = 0; s < NumSlots; ++s)
        select << col(cols, ColumnesNota[s], "NULL") << col(cols, ColumnesRang[s], "NULL");
    for (int f = 0; f <= NumSlots; ++f) {
        m_flagExisteix[f] = detail::conte(cols, QString::fromLatin1(ColumnesFlag[f]));
        select << col(cols, ColumnesFlag[f], "NULL");
    }
    Lectura q(m_db, QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM [gim]"));
    auto buit = [](const QString &t) { return t.trimmed().isEmpty(); };
    while (q.next()) {
        Participant p;
        p.rowid = q.integer(0);
        p.conjunt = q.integer(1) != 0;
        if (!q.isNull(2))
            p.categoria = m_categories.grup(q.text(2));
        // A blank club or federation counts as none. Otherwise the participants without one would
        // form a group of their own and fall under its limit.
        if (!q.isNull(3) && !buit(q.text(3)))
            p.club = m_clubs.grup(q.text(3));
        if (!q.isNull(4) && !buit(q.text(4)))
            p.federacio = m_federacions.grup(q.text(4));
        p.cognoms = q.text(5);
        for (int s = 0; s < NumSlots; ++s) {
            // Six fixed columns come first, then a score and a rank for each slot: slot 2 has its
            // score in column 10 and its rank in column 11.
            const int c = 6 + 2 * s;
            const QString nota = q.text(c);
            p.teNota[s] = !q.isNull(c) && !nota.trimmed().isEmpty();
            p.nota[s] = p.teNota[s] ? common::markThousandths(nota) : 0;
            p.teLloc[s] = !q.isNull(c + 1);
            p.lloc[s] = p.teLloc[s] ? common::markThousandths(q.text(c + 1)) : 0;
        }
        for (int f = 0; f <= NumSlots; ++f) {
            // The flags follow the seven pairs, from column 6 + 14 = 20, which puts QConjun in
            // column 27.
            const int c = 6 + 2 * NumSlots + f;
            p.flag[f] = q.isNull(c) ? QVariant() : QVariant(q.integer(c));
        }
        m_p.push_back(std::move(p));
    }
}

QVector<int> Qualificador::candidats(const QVector<int> &ambit, bool conjunts, int slot) const
{
    QVector<int> out;
    for (int i : ambit) {
        const Participant &p = m_p.at(i);
        // A candidate has a mark and a place (a participant without a mark has no place to keep).
        if (p.conjunt == conjunts && p.teNota[slot] && p.teLloc[slot])
            out << i;
    }
    // Marks run from high to low and places from low to high. The all-around serves as a tie-break
    // only in the apparatus finals, and candidates equal in everything keep the order in which
    // they were read.
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        const Participant &x = m_p.at(a);
        const Participant &y = m_p.at(b);
        if (x.nota[slot] != y.nota[slot])
            return x.nota[slot] > y.nota[slot];
        if (x.lloc[slot] != y.lloc[slot])
            return x.lloc[slot] < y.lloc[slot];
        if (slot != SlotTotal && x.nota[SlotTotal] != y.nota[SlotTotal])
            return x.nota[SlotTotal] > y.nota[SlotTotal];
        return store::jetCompare(x.cognoms, y.cognoms) < 0;
    });
    return out;
}

void Qualificador::caminar(const QVector<int> &cands, int slot, int quota, int reserves, int limit)
{
    if (cands.isEmpty())
        return;
    // q counts the qualified, r the reserves and x the places added by ties; ultim is the place of
    // the last one qualified. With quota 2, one reserve and places 1, 2, 2, 4, 5, the first three
    // qualify and x becomes 1, the fourth is the reserve, and the fifth ends the walk because 3 +
    // 1 is not below 2 + 1 + 1.
    int q = 0, r = 0, x = 0;
    qint64 ultim = m_p.at(cands.first()).lloc[slot];
    QHash<int, int> perEntitat;  // flagged (qualified or reserve) of each club or federation
    for (int i : cands) {
        Participant &p = m_p[i];
        const qint64 lloc = p.lloc[slot];
        // The second condition matters when there are no reserves: with quota 1 and places 1, 1,
        // the second candidate finds the count full but still enters through the tie.
        if (!(q + r < quota + reserves + x || lloc == ultim))
            break;
        // The setting decides whether clubs or federations are limited. A limit of 0 means no
        // limit. With a limit of 2, the third candidate of a club is skipped and the place passes
        // to the next one in order.
        const int entitat = m_q.perClub ? p.club : p.federacio;
        if (limit > 0 && entitat >= 0 && perEntitat.value(entitat) >= limit)
            continue;  // passed over: stays 0, no counter changes
        // Once a reserve has been named, nobody further down can qualify, even with the place held
        // in ultim.
        if (q < quota || (r == 0 && lloc == ultim)) {
            if (q >= quota)
                ++x;  // a tie at the cut adds a place and keeps the reserves whole
            p.nouFlag[slot] = 1;
            ++q;
            ultim = lloc;
        } else {
            p.nouFlag[slot] = 2;
            ++r;
        }
        if (entitat >= 0)
            ++perEntitat[entitat];
    }
}

void Qualificador::caminarConjunts(const QVector<int> &cands, int quota)
{
    if (cands.isEmpty())
        return;
    // Groups have neither reserves nor a limit per club. Ties at the cut all enter: quota 1 with
    // places 1, 1, 3 flags the first two.
    int q = 0;
    qint64 ultim = m_p.at(cands.first()).lloc[SlotTotal];
    for (int i : cands) {
        Participant &p = m_p[i];
        const qint64 lloc = p.lloc[SlotTotal];
        if (!(q < quota || lloc == ultim))
            break;
        p.nouFlag[SlotConjunt] = 1;
        ++q;
        ultim = lloc;
    }
}

void Qualificador::calcular()
{
    // Scopes: each category in the file's order, or the whole competition. A participant without a
    // category belongs to no category's final.
    QVector<QVector<int>> ambits;
    if (m_q.perCategoria && !m_p.isEmpty()) {
        QHash<int, QVector<int>> per;
        for (int i = 0; i < m_p.size(); ++i)
            if (m_p.at(i).categoria >= 0)
                per[m_p.at(i).categoria] << i;
        for (int g : m_categories.ordenats())
            if (per.contains(g))
                ambits << per.value(g);
    } else {
        QVector<int> tots(m_p.size());
        for (int i = 0; i < tots.size(); ++i)
            tots[i] = i;
        ambits << tots;
    }
    // The scopes share no participant, and groups are kept apart from individuals, so each flag is
    // set by at most one walk. In the all-around, individuals receive QTot and groups QConjun.
    for (const QVector<int> &ambit : std::as_const(ambits)) {
        for (int slot = 0; slot < 6; ++slot)
            caminar(candidats(ambit, false, slot), slot, m_q.qApa, m_q.qApaRes, m_q.qApaMax);
        caminar(candidats(ambit, false, SlotTotal), SlotTotal, m_q.qInd, m_q.qIndRes, m_q.qIndMax);
        QVector<int> grups = candidats(ambit, true, SlotTotal);
        caminarConjunts(grups, m_q.qConjun);
    }
}

int Qualificador::escriure()
{
    int escrits = 0;
    QHash<int, QString> sqls;
    for (const Participant &p : std::as_const(m_p)) {
        // One bit for each flag column to be changed, used as the key for reusing the UPDATE text.
        // Changes in QAro and QTot give 2 + 64 = 66.
        int mascara = 0;
        QVariantList valors;
        for (int f = 0; f <= NumSlots; ++f) {
            if (!m_flagExisteix[f])
                continue;
            const QVariant &ara = p.flag[f];
            // A Null is replaced even when the new flag is 0, so the stored flags end up as
            // explicit numbers.
            if (ara.isNull() || ara.toLongLong() != p.nouFlag[f]) {
                mascara |= 1 << f;
                valors << p.nouFlag[f];
            }
        }
        if (!mascara)
            continue;
        QString &sql = sqls[mascara];
        if (sql.isEmpty()) {
            QStringList sets;
            // The columns are listed in the same ascending order in which valors was filled, so
            // each placeholder receives its own value, and the rowid comes last.
            for (int f = 0; f <= NumSlots; ++f)
                if (mascara & (1 << f))
                    sets << QStringLiteral("[%1] = ?").arg(QLatin1String(ColumnesFlag[f]));
            sql = QStringLiteral("UPDATE [gim] SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?");
        }
        // Counts flag values, not rows, and does so before the rowid joins the parameters.
        escrits += int(valors.size());
        valors << p.rowid;
        m_db.execute(sql, valors);
    }
    return escrits;
}

}  // namespace

Quotes llegirQuotes(const QVariant &qApa, const QVariant &qApaRes, const QVariant &qApaMax, const QVariant &qInd,
                    const QVariant &qIndRes, const QVariant &qIndMax, const QVariant &qConjun,
                    const QVariant &qAgrupar, const QVariant &ranquinCat)
{
    // Each final keeps at least one place, while reserves and limits may be 0. When the settings
    // are missing, the limit counts by club and the finals cover the whole competition.
    Quotes q;
    q.qApa = dinsRang(qApa, 1, 50);
    q.qApaRes = dinsRang(qApaRes, 0, 9);
    q.qApaMax = dinsRang(qApaMax, 0, 9);
    q.qInd = dinsRang(qInd, 1, 50);
    q.qIndRes = dinsRang(qIndRes, 0, 9);
    q.qIndMax = dinsRang(qIndMax, 0, 9);
    q.qConjun = dinsRang(qConjun, 1, 50);
    q.perClub = booleaOr(qAgrupar, true);
    q.perCategoria = booleaOr(ranquinCat, false);
    return q;
}

ResultatQualificacio calcularQualificats(store::Database &db, const Quotes &quotes)
{
    ResultatQualificacio r;
    try {
        store::Transaction tx(db);
        Qualificador qual(db, quotes);
        qual.carregar();
        qual.calcular();
        r.valorsEscrits = qual.escriure();
        // Reached only when all three steps have succeeded; an error in any of them goes to the
        // handlers below, which report it in the result.
        tx.commit();
    } catch (const store::StoreError &e) {
        r.ok = false;
        r.error = e.description();
        r.numeroError = e.number();
        r.objecteError = e.objecte();
    } catch (const std::exception &e) {
        r.ok = false;
        r.error = QString::fromLocal8Bit(e.what());
    }
    return r;
}

}  // namespace ranking
