/*
 * Computes the places of every participant in gim and writes them back, together with the
 * tie-break value Desempat. The public functions all go through executar, which opens a
 * transaction, builds a Motor, lets a lambda load rows and rank them, then calls escriure and
 * commits. Rows live in Motor::files, and every set, tie or group is a list of indexes into it.
 * Ranking only fills nouRang and nouDesempat in those rows; nothing reaches the database before
 * escriure compares them with the stored values. Exercise totals from Rot are read the first time
 * a tie-break asks for them.
 */
#include "ranking/classificacio.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

#include "common/marks.h"
#include "store/jetsql.h"
#include "ranking/lectura_p.h"
#include "ranking/ordenar.h"
#include "store/database.h"
#include "store/escripturaexacta.h"

namespace ranking {

using detail::Lectura;
using detail::ColumnesNota;
using detail::ColumnesRang;
using detail::NumSlots;
using detail::SlotTotal;

namespace {


// New place of a row: a place (1, 2 ...), the empty place (no score), Null (not ranked: no category
// while ranking per category), or untouched by this run.
constexpr int RangIntacte = -2;
// Real places start at 1, which leaves zero and the negative numbers free as markers in nouRang.
constexpr int RangNull = -1;
constexpr int RangBuit = 0;

// One participant as stored plus the outcome of the run. Scores are kept both as whole
// thousandths, so that ties are exact comparisons, and as the stored text, which is what
// EstatPassada reports for a tie.
struct Fila {
    qint64 rowid = 0;
    qint64 dorsal = 0;
    bool teDorsal = false;
    bool conjunt = false;
    bool categoriaNull = true;
    // Stays -1 when the category is NULL; passada tests categoriaNull first, so -1 is not used as
    // a group.
    int grupCategoria = -1;
    std::array<qint64, NumSlots> nota{};  // thousandths
    std::array<bool, NumSlots> teNota{};
    std::array<QString, NumSlots> textNota;
    std::array<QString, NumSlots> rang;
    // Kept apart from rang because NULL and an empty text are different stored values, and
    // escriure decides differently for each.
    std::array<bool, NumSlots> rangNull{};
    QString desempat;
    bool desempatNull = true;
    // Every slot has to be listed: one left out would start at 0, which is RangBuit, and escriure
    // would blank its stored place.
    std::array<int, NumSlots> nouRang{RangIntacte, RangIntacte, RangIntacte, RangIntacte,
                                      RangIntacte, RangIntacte, RangIntacte};
    QString nouDesempat;
    // Set by posar. Without it, escriure would overwrite the Desempat of rows that were in no
    // tie-break.
    bool desempatTocat = false;
};

// The execution and difficulty totals of one exercise.
struct Exercici {
    qint64 e = 0;
    qint64 d = 0;
    // Tells an exercise whose totals are 0 from one with no row in Rot.
    bool existeix = false;
};
using Exercicis = std::array<Exercici, 6>;

// A set of participants ranked together (one kind, one category or the whole competition).
struct Conjunt {
    // Indexes into Motor::files, not rowids.
    QVector<int> membres;
    int teExercicis = -1;  // -1 not known yet, 0 no exercise of any member, 1 some
};

// The state of one run. carregar must come first, because it finds out which columns exist, and it
// appends to files, so a second call would add its rows to the first ones. escriure comes last.
class Motor {
public:
    Motor(store::Database &db, const Opcions &opcions, EstatPassada &estat, ProgressoRanquing *progress)
        : m_db(db), m_o(opcions), m_estat(estat), m_progress(progress)
    {
    }

    // Reads the participants (all, or those matching where/params) in one statement.
    void carregar(const QString &where = QString(), const QVariantList &params = QVariantList());

    // A full pass over one kind: per category or over the whole competition.
    void passada(bool conjunts, bool perCategoria, const QVector<int> &seleccio);
    // Ranks one set on the given seleccio (in the fixed order of the steps).
    void classificar(Conjunt &c, const QVector<int> &seleccio);
    // Clears the places of rows that cannot be ranked.
    void esborrar(const QVector<int> &membres, const QVector<int> &seleccio);

    void desempatAparell(const QVector<int> &empatats, int rang, int slot);
    void desempatTotal(Conjunt &c, const QVector<int> &empatats, int rang);

    // Writes the values that changed; returns how many were written.
    int escriure();

    QVector<Fila> files;
    detail::Agrupador categories;
    bool slotLlegible(int slot) const { return m_slotLlegible[slot]; }

    // The progress counter of a pass.
    void iniciComptador() { m_comptador = 0; }
    // Lets the lambdas that rank without passada record the kind and category themselves.
    EstatPassada &estat() { return m_estat; }

private:
    void carregarRot();
    const Exercici *exercici(const Fila &f, int aparell);
    bool teExercicis(Conjunt &c);
    // Gives places from start upwards to rows ordered by value (descending); a row whose value
    // equals the previous row's shares its place. Writes Desempat. Returns the places that
    // repeated, in the order found.
    QVector<int> posar(QVector<int> rows, const QVector<qint64> &values, int start, int slot);
    void avancar(int files);

    store::Database &m_db;
    const Opcions &m_o;
    // Refers to the state inside the caller's result, so what was recorded before a failure is
    // still there afterwards.
    EstatPassada &m_estat;
    ProgressoRanquing *m_progress;
    bool m_hiHaDorsal = false;
    bool m_hiHaDesempat = false;
    std::array<bool, NumSlots> m_slotLlegible{};
    bool m_rotCarregat = false;
    // Keyed by Dorsal; the array index is the apparatus number minus 1.
    QHash<qint64, Exercicis> m_rot;
    int m_comptador = 0;
    int m_ultimPercent = -1;
    // UPDATE texts by mask of written columns, so rows that change the same columns share one
    // statement text.
    QHash<int, QString> m_sqlEscriptura;
};

// Replaces a column the table lacks with a literal, so the SELECT keeps the same number of columns
// and carregar can read by fixed position.
QString columna(const QStringList &columns, const char *name, const char *absent)
{
    const QString n = QString::fromLatin1(name);
    return detail::conte(columns, n) ? store::quoteName(n) : QString::fromLatin1(absent);
}

// The result columns are rowid, Dorsal, Conjunt, Categoria, then the scores from position 4, the
// places from 4 + NumSlots, and Desempat last. With seven slots the places start at 11 and
// Desempat is 18. Changing the SELECT means changing these offsets too.
void Motor::carregar(const QString &where, const QVariantList &params)
{
    const QStringList cols = detail::columnesDe(m_db, QStringLiteral("gim"));
    m_hiHaDorsal = detail::conte(cols, QStringLiteral("Dorsal"));
    m_hiHaDesempat = detail::conte(cols, QStringLiteral("Desempat"));
    QStringList select{QStringLiteral("rowid"), columna(cols, "Dorsal", "NULL"), columna(cols, "Conjunt", "0"),
                       columna(cols, "Categoria", "NULL")};
    for (int s = 0; s < NumSlots; ++s) {
        // A slot needs both its score and its place column. With either one missing it is read as
        // NULL, not ranked and never written.
        m_slotLlegible[s] = detail::conte(cols, QString::fromLatin1(ColumnesNota[s]))
            && detail::conte(cols, QString::fromLatin1(ColumnesRang[s]));
        select << (m_slotLlegible[s] ? columna(cols, ColumnesNota[s], "NULL") : QStringLiteral("NULL"));
    }
    for (int s = 0; s < NumSlots; ++s)
        select << (m_slotLlegible[s] ? columna(cols, ColumnesRang[s], "NULL") : QStringLiteral("NULL"));
    select << columna(cols, "Desempat", "NULL");
    // gim is read from the table itself unless its indexes were found whole: a category index that
    // lost a participant would leave her out of her category's places, which are then written.
    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + store::taulaSencera(m_db, QStringLiteral("gim"));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;

    Lectura q(m_db, sql, params);
    while (q.next()) {
        Fila f;
        f.rowid = q.integer(0);
        f.teDorsal = !q.isNull(1);
        f.dorsal = q.integer(1);
        f.conjunt = q.integer(2) != 0;
        f.categoriaNull = q.isNull(3);
        if (!f.categoriaNull)
            f.grupCategoria = categories.grup(q.text(3));
        for (int s = 0; s < NumSlots; ++s) {
            const int c = 4 + s;
            if (!q.isNull(c)) {
                f.textNota[s] = q.text(c);
                // A blank score is no mark, the same as a missing one.
                f.teNota[s] = !f.textNota[s].trimmed().isEmpty();
                f.nota[s] = f.teNota[s] ? common::markThousandths(f.textNota[s]) : 0;
            }
            const int r = 4 + NumSlots + s;
            f.rangNull[s] = q.isNull(r);
            if (!f.rangNull[s])
                f.rang[s] = q.text(r);
        }
        const int d = 4 + 2 * NumSlots;
        f.desempatNull = q.isNull(d);
        if (!f.desempatNull)
            f.desempat = q.text(d);
        files.push_back(std::move(f));
    }
}

// Loads the exercise totals once per run, and only when a tie-break needs them.
void Motor::carregarRot()
{
    if (m_rotCarregat)
        return;
    // Set before the early return, so that a file without Rot or Dorsal is not examined again at
    // each call.
    m_rotCarregat = true;
    if (!m_hiHaDorsal || !m_db.hasTable(QStringLiteral("Rot")))
        return;
    const QStringList cols = detail::columnesDe(m_db, QStringLiteral("Rot"));
    const QString e = columna(cols, "TOTALE", "NULL");
    const QString d = columna(cols, "TOTALD", "NULL");
    Lectura q(m_db, QStringLiteral("SELECT [Num], [Aparell], %1, %2 FROM [Rot] WHERE [Aparell] BETWEEN 1 AND 6").arg(e, d));
    while (q.next()) {
        if (q.isNull(0))
            continue;
        const int aparell = int(q.integer(1));
        // The index stays within 0 to 5 because the WHERE clause admits only apparatus 1 to 6. If
        // two rows share number and apparatus, the one read last stands.
        Exercici &x = m_rot[q.integer(0)][aparell - 1];
        x.existeix = true;
        // An empty or missing total counts 0.
        x.e = q.isNull(2) ? 0 : common::markThousandths(q.text(2));
        x.d = q.isNull(3) ? 0 : common::markThousandths(q.text(3));
    }
}

// Returns nullptr when the participant has no number or no such exercise; the tie-breaks count
// that as 0. The pointer goes into m_rot, which must not be modified while it is in use.
const Exercici *Motor::exercici(const Fila &f, int aparell)
{
    carregarRot();
    if (!f.teDorsal)
        return nullptr;
    const auto it = m_rot.constFind(f.dorsal);
    if (it == m_rot.constEnd() || !(*it)[aparell - 1].existeix)
        return nullptr;
    return &(*it)[aparell - 1];
}

// Tells whether any member of the set has a row in Rot, on whatever apparatus. The answer is
// stored in the set, so members must not be added after the first call.
bool Motor::teExercicis(Conjunt &c)
{
    if (c.teExercicis < 0) {
        carregarRot();
        c.teExercicis = 0;
        for (int i : std::as_const(c.membres)) {
            const Fila &f = files.at(i);
            if (f.teDorsal && m_rot.contains(f.dorsal)) {
                c.teExercicis = 1;
                break;
            }
        }
    }
    return c.teExercicis == 1;
}

void Motor::avancar(int n)
{
    // The counter runs over every step and category of the pass; the fill is full well before the
    // pass ends and then stays as it is.
    for (int k = 0; k < n; ++k) {
        ++m_comptador;
        if (!m_progress)
            continue;
        // Five steps over a set fill the bar, although a full run has seven. For a single set of
        // 20 the divisor is 100: the first row gives 1 %, the fifth step ends at 100 %, and the
        // values above 100 of the last two steps are not reported. An empty set never enters the
        // loop, so there is no division by zero.
        const int percent = int(std::lround(100.0 * m_comptador / (5.0 * n)));
        if (percent <= 100 && percent != m_ultimPercent) {
            m_ultimPercent = percent;
            m_progress->percentatge(percent);
        }
    }
}

// For example, values 9000, 9500 and 9000 with start 4 give places 5, 4 and 5, and the returned
// list is {5}. Each later tie-break stage calls this again on the rows still sharing a place and
// overwrites both their place and their Desempat.
QVector<int> Motor::posar(QVector<int> rows, const QVector<qint64> &values, int start, int slot)
{
    QVector<int> order(rows.size());
    for (int k = 0; k < order.size(); ++k)
        order[k] = k;
    // Sorts positions instead of rows, so that rows and values stay aligned with each other.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] > values[b]; });
    QVector<int> repetits;
    int comptador = start;
    int anterior = 0;
    // The counter also advances on shared places, so the row after a tie of two at 5 gets 7.
    for (int k = 0; k < order.size(); ++k, ++comptador) {
        Fila &f = files[rows[order[k]]];
        const qint64 v = values[order[k]];
        int lloc = comptador;
        if (k > 0 && v == values[order[k - 1]]) {
            lloc = anterior;
            if (!repetits.contains(lloc))
                repetits << lloc;
        }
        f.nouRang[slot] = lloc;
        f.nouDesempat = textDesempat(v);
        f.desempatTocat = true;
        anterior = lloc;
    }
    return repetits;
}

// Splits one tie on an apparatus. Three rows tied at place 2 with execution 7000, 6500 and 6500
// become 2, 3 and 3; the last two are then ordered by difficulty from 3 upwards, and still share 3
// if that is equal too.
void Motor::desempatAparell(const QVector<int> &empatats, int rang, int slot)
{
    const int aparell = slot + 1;
    // First stage: execution totals.
    QVector<qint64> values;
    values.reserve(empatats.size());
    for (int i : empatats) {
        const Exercici *x = exercici(files.at(i), aparell);
        values << (x ? x->e : 0);
    }
    const QVector<int> pendents = posar(empatats, values, rang, slot);
    // Second stage, for each place still shared: difficulty totals.
    for (int lloc : pendents) {
        QVector<int> grup;
        QVector<qint64> v2;
        for (int i : empatats) {
            // The place alone identifies the group. Reordering m rows from lloc upwards uses at
            // most lloc to lloc + m - 1, and the next group starts at lloc + m, so groups already
            // handled cannot mix with later ones.
            if (files.at(i).nouRang[slot] != lloc)
                continue;
            grup << i;
            const Exercici *x = exercici(files.at(i), aparell);
            v2 << (x ? x->d : 0);
        }
        posar(grup, v2, lloc, slot);
    }
}

// Splits an all-around tie in up to five stages, each one working only on the places the previous
// stage left shared. Rows that remain equal after the last stage keep the same place.
void Motor::desempatTotal(Conjunt &c, const QVector<int> &empatats, int rang)
{
    // The best apparatus of each tied participant, in the order the shared sort gives them.
    QHash<int, QVector<int>> millors;
    QHash<int, QVector<double>> notesMillors;
    for (int i : empatats) {
        const Fila &f = files.at(i);
        QVector<double> keys(6);
        QVector<int> aparells(6);
        for (int a = 0; a < 6; ++a) {
            // A missing score takes part as 0, so each participant has six values to sort.
            keys[a] = double(f.teNota[a] ? f.nota[a] : 0);
            aparells[a] = a + 1;
        }
        OrdenarParelles(keys, aparells);
        millors.insert(i, aparells);
        notesMillors.insert(i, keys);
    }
    // Adds the first k scores after sorting. The keys are doubles holding whole thousandths, so
    // converting them back loses nothing.
    auto sumaNotes = [&](int i, int k) {
        qint64 s = 0;
        const QVector<double> &keys = notesMillors[i];
        for (int n = 0; n < k; ++n)
            s += qint64(keys[n]);
        return s;
    };

    // Stage 1: the two best scores.
    QVector<qint64> values;
    for (int i : empatats)
        values << sumaNotes(i, 2);
    QVector<int> pendents = posar(empatats, values, rang, SlotTotal);
    // In a query, ties left by the first stage stay shared and Rot is not read.
    if (pendents.isEmpty() || m_o.consulta)
        return;

    // Stages 2-5: execution on the three and two best apparatus, then difficulty on the same.
    const bool senseExercicis = !teExercicis(c);
    for (int etapa = 2; etapa <= 5; ++etapa) {
        const int k = (etapa == 2 || etapa == 4) ? 3 : 2;
        const bool execucio = etapa <= 3;
        QVector<int> seguents;
        for (int lloc : std::as_const(pendents)) {
            QVector<int> grup;
            QVector<qint64> v;
            for (int i : empatats) {
                if (files.at(i).nouRang[SlotTotal] != lloc)
                    continue;
                grup << i;
                qint64 s = 0;
                if (senseExercicis) {
                    // With no exercises in the whole set, scores replace the totals: the best
                    // three, then the best one, since the best two were already compared in stage
                    // 1. Stages 4 and 5 then repeat the same sums and split nothing more.
                    s = sumaNotes(i, k == 3 ? 3 : 1);
                } else {
                    const QVector<int> &ap = millors[i];
                    for (int n = 0; n < k; ++n) {
                        if (const Exercici *x = exercici(files.at(i), ap[n]))
                            s += execucio ? x->e : x->d;
                    }
                }
                v << s;
            }
            const QVector<int> r = posar(grup, v, lloc, SlotTotal);
            // Ties found in the last stage are not carried on; there is nothing left to separate
            // them.
            if (etapa < 5)
                seguents += r;
        }
        pendents = seguents;
        if (pendents.isEmpty())
            return;
    }
}

// Ranks the set in each selected slot. seleccio only filters: the order is that of passosRanquing,
// so the all-around tie-break overwrites the Desempat left by an apparatus.
void Motor::classificar(Conjunt &c, const QVector<int> &seleccio)
{
    const int n = int(c.membres.size());
    const auto &passos = passosRanquing();
    for (int pas = 0; pas < passos.size(); ++pas) {
        const int slot = passos[pas].slot;
        if (!seleccio.contains(slot))
            continue;
        // Recorded before the column check, so a step whose columns are missing still counts as
        // reached.
        m_estat.pas = pas + 1;
        m_estat.columnaAparell = QString::fromLatin1(ColumnesNota[slot]);
        m_estat.columnaRang = QString::fromLatin1(ColumnesRang[slot]);
        if (!m_slotLlegible[slot]) {
            // Skipped steps advance the progress too, which keeps the percentage in step with the
            // passes.
            avancar(n);
            continue;
        }
        QVector<int> ordre;
        ordre.reserve(n);
        for (int i : std::as_const(c.membres)) {
            if (files.at(i).teNota[slot])
                ordre << i;
            else
                files[i].nouRang[slot] = RangBuit;
        }
        std::stable_sort(ordre.begin(), ordre.end(),
                         [&](int a, int b) { return files.at(a).nota[slot] > files.at(b).nota[slot]; });
        // In a query only the all-around ties are broken; apparatus ties keep a shared place.
        const bool desempat = m_o.desempat && (slot == SlotTotal || !m_o.consulta);
        // Each turn takes one run of equal scores, from i up to j. Scores 9500, 9200, 9200 and
        // 9000 give places 1, 2, 2 and 4, because the place is the position of the first row of
        // the run plus 1.
        for (int i = 0; i < ordre.size();) {
            const qint64 v = files.at(ordre[i]).nota[slot];
            int j = i + 1;
            while (j < ordre.size() && files.at(ordre[j]).nota[slot] == v)
                ++j;
            const int lloc = i + 1;
            // Ties at 0 are not broken; those rows all share the place.
            if (j - i > 1 && desempat && v > 0) {
                m_estat.valorEmpat = files.at(ordre[i]).textNota[slot];
                m_estat.rangEmpat = lloc;
                const QVector<int> empatats = ordre.mid(i, j - i);
                if (slot == SlotTotal)
                    desempatTotal(c, empatats, lloc);
                else
                    desempatAparell(empatats, lloc, slot);
            } else {
                for (int k = i; k < j; ++k)
                    files[ordre[k]].nouRang[slot] = lloc;
            }
            i = j;
        }
        avancar(n);
    }
}

// Marks the places to become NULL, unlike a missing score, which gets the empty place.
void Motor::esborrar(const QVector<int> &membres, const QVector<int> &seleccio)
{
    for (int i : membres)
        for (int s : seleccio)
            if (m_slotLlegible[s])
                files[i].nouRang[s] = RangNull;
}

// Ranks the participants of one kind. The progress counter restarts here, so each pass fills the
// bar anew.
void Motor::passada(bool conjunts, bool perCategoria, const QVector<int> &seleccio)
{
    m_estat.conjunts = conjunts;
    iniciComptador();
    QVector<int> delTipus;
    for (int i = 0; i < files.size(); ++i)
        if (files.at(i).conjunt == conjunts)
            delTipus << i;
    if (!perCategoria) {
        m_estat.categoria = marcadorTotaCompeticio();
        Conjunt c{delTipus};
        classificar(c, seleccio);
        return;
    }
    // Per category, in the file's text order; a participant without a category is ranked in none
    // and has no place.
    QHash<int, Conjunt> perGrup;
    QVector<int> senseCategoria;
    for (int i : std::as_const(delTipus)) {
        if (files.at(i).categoriaNull)
            senseCategoria << i;
        else
            perGrup[files.at(i).grupCategoria].membres << i;
    }
    esborrar(senseCategoria, seleccio);
    // The groups come from all the rows loaded, so one may have no participant of this kind and is
    // skipped.
    for (int g : categories.ordenats()) {
        auto it = perGrup.find(g);
        if (it == perGrup.end())
            continue;
        m_estat.categoria = categories.representant(g);
        classificar(*it, seleccio);
    }
}

// Writes one UPDATE per row that has a change, setting only the changed columns.
int Motor::escriure()
{
    int escrits = 0;
    for (const Fila &f : std::as_const(files)) {
        // Bit s stands for the place of slot s, and bit NumSlots for Desempat. Changes in slots 0
        // and 6 give 1 + 64 = 65; with Desempat as well, 193.
        int mascara = 0;
        QVariantList valors;
        for (int s = 0; s < NumSlots; ++s) {
            const int nr = f.nouRang[s];
            if (nr == RangIntacte)
                continue;
            QVariant v;
            bool canvi = false;
            if (nr == RangNull) {
                // v is left as an invalid QVariant here, which stands for NULL.
                canvi = !f.rangNull[s];
            } else if (nr == RangBuit) {
                v = QString(QLatin1String(""));
                // A stored NULL already means no place, so it is left alone.
                canvi = !f.rangNull[s] && !f.rang[s].isEmpty();
            } else {
                const QString t = QString::number(nr);
                v = t;
                canvi = f.rangNull[s] || f.rang[s] != t;
            }
            if (canvi) {
                mascara |= 1 << s;
                valors << v;
            }
        }
        if (m_hiHaDesempat && f.desempatTocat && (f.desempatNull || f.desempat != f.nouDesempat)) {
            mascara |= 1 << NumSlots;
            valors << f.nouDesempat;
        }
        if (!mascara)
            continue;
        QString &sql = m_sqlEscriptura[mascara];
        if (sql.isEmpty()) {
            // The assignments must follow the order in which valors was filled: slots ascending,
            // then Desempat, then the rowid of the WHERE clause.
            QStringList sets;
            for (int s = 0; s < NumSlots; ++s)
                if (mascara & (1 << s))
                    sets << QStringLiteral("[%1] = ?").arg(QLatin1String(ColumnesRang[s]));
            if (mascara & (1 << NumSlots))
                sets << QStringLiteral("[Desempat] = ?");
            sql = QStringLiteral("UPDATE [gim] SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?");
        }
        // Counted before the rowid is appended, since that is a key and not a written value.
        escrits += int(valors.size());
        valors << f.rowid;
        m_db.execute(sql, valors);
    }
    return escrits;
}

QVector<int> totsElsSlots()
{
    return {0, 1, 2, 3, 4, 5, 6};
}

// The common frame of every run: fn loads and ranks, then the changes are written and committed.
// Exceptions thrown inside the try block become fields of the result, and fi is called after a
// failure too, so the caller's progress display is closed either way.
template <class Fn>
ResultatRanquing executar(store::Database &db, const Opcions &opcions, ProgressoRanquing *progress, Fn &&fn)
{
    ResultatRanquing r;
    if (progress)
        progress->inici();
    try {
        store::Transaction tx(db);
        Motor m(db, opcions, r.estat, progress);
        fn(m);
        r.valorsEscrits = m.escriure();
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
    if (progress)
        progress->fi();
    return r;
}

// Gives the slot of a score column, ignoring case, or -1 when the name is none of them.
int slotDeColumna(const QString &column)
{
    for (int s = 0; s < NumSlots; ++s)
        if (column.compare(QLatin1String(ColumnesNota[s]), Qt::CaseInsensitive) == 0)
            return s;
    return -1;
}

// Breaks a single tie described by the caller, without ranking the rest of the set.
ResultatRanquing desempatSol(store::Database &db, const Opcions &opcions, const Empat &e, bool total)
{
    const int slot = total ? SlotTotal : slotDeColumna(e.columnaAparell);
    // The all-around slot is refused for an apparatus tie-break: it would ask for apparatus 7,
    // beyond the six exercises kept per participant.
    if (slot < 0 || (!total && slot == SlotTotal)) {
        ResultatRanquing r;
        r.ok = false;
        r.error = QStringLiteral("unknown score column");
        return r;
    }
    return executar(db, opcions, nullptr, [&](Motor &m) {
        const bool totaCompeticio = e.categoria == marcadorTotaCompeticio();
        QString where = QStringLiteral("[Conjunt] = ?");
        QVariantList params{e.conjunts};
        if (!totaCompeticio) {
            where += QStringLiteral(" AND [Categoria] = ?");
            params << e.categoria;
        }
        m.carregar(where, params);
        if (!m.slotLlegible(slot))
            return;
        if (e.valor.trimmed().isEmpty())
            return;
        // The tied score is matched as a number, so differently written texts of the same mark
        // belong to the same tie.
        const qint64 v = common::markThousandths(e.valor);
        Conjunt c;
        QVector<int> empatats;
        for (int i = 0; i < m.files.size(); ++i) {
            // The set holds everyone loaded, not just the tied rows, because teExercicis has to
            // look at the whole set to choose between exercise totals and scores.
            c.membres << i;
            if (m.files.at(i).teNota[slot] && m.files.at(i).nota[slot] == v)
                empatats << i;
        }
        if (empatats.isEmpty())
            return;
        if (slot == SlotTotal)
            m.desempatTotal(c, empatats, e.rang);
        else
            m.desempatAparell(empatats, e.rang, slot);
    });
}

}  // namespace

// The position in this list is not the slot number: Mans is step 2 but slot 5. Code that indexes
// the arrays of Fila must use slot.
const QVector<PasRanquing> &passosRanquing()
{
    static const QVector<PasRanquing> passos{
        {0, "Corda", "RanCor"}, {5, "Mans", "RanMan"}, {4, "Cinta", "RanCin"}, {3, "Masses", "RanMas"},
        {1, "Aro", "RanAro"},   {2, "Pilota", "RanPil"}, {6, "Total", "RanTot"}};
    return passos;
}

// Compared as plain text with Empat::categoria, so both sides have to obtain it from here.
QString marcadorTotaCompeticio()
{
    return QStringLiteral("&+`[-?");
}

// The sign is split off first, because division and remainder would each carry it: -50 gives
// "-000.050" with a point as separator. Three digits is a minimum width, so 1000000 gives
// "1000.000".
QString textDesempat(qint64 thousandths)
{
    const bool negative = thousandths < 0;
    const qint64 a = negative ? -thousandths : thousandths;
    return QStringLiteral("%1%2%3%4")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(a / 1000, 3, 10, QLatin1Char('0'))
        .arg(QLocale().decimalPoint())
        .arg(a % 1000, 3, 10, QLatin1Char('0'));
}

// Ranks individuals first and groups second, so when both exist the recorded state is that of the
// groups.
ResultatRanquing classificar(store::Database &db, const Opcions &opcions, ProgressoRanquing *progress)
{
    return executar(db, opcions, progress, [&](Motor &m) {
        m.carregar();
        // Both kinds are ranked whenever the file has them (a pass over a kind the file does not
        // hold changes nothing), so a stale kind-of-competition value never leaves stale places.
        bool individus = false;
        bool conjunts = false;
        for (const Fila &f : std::as_const(m.files))
            (f.conjunt ? conjunts : individus) = true;
        // With no participants at all both conditions hold, and both passes run over empty sets.
        if (individus || !conjunts)
            m.passada(false, opcions.perCategoria, totsElsSlots());
        if (conjunts || !individus)
            m.passada(true, opcions.perCategoria, totsElsSlots());
    });
}

ResultatRanquing reclassificarCategoria(store::Database &db, const Opcions &opcions, bool conjunts,
                                        const QVariant &categoria, const QVector<int> &seleccio)
{
    const QVector<int> quins = seleccio.isEmpty() ? totsElsSlots() : seleccio;
    return executar(db, opcions, nullptr, [&](Motor &m) {
        // passada normally records the kind; this function calls classificar directly and has to
        // do it itself.
        m.estat().conjunts = conjunts;
        if (!opcions.perCategoria) {
            m.carregar(QStringLiteral("[Conjunt] = ?"), {conjunts});
            m.estat().categoria = marcadorTotaCompeticio();
            Conjunt c;
            for (int i = 0; i < m.files.size(); ++i)
                c.membres << i;
            m.classificar(c, quins);
            return;
        }
        if (categoria.isNull() || !categoria.isValid()) {
            m.carregar(QStringLiteral("[Conjunt] = ? AND [Categoria] IS NULL"), {conjunts});
            QVector<int> tots;
            for (int i = 0; i < m.files.size(); ++i)
                tots << i;
            m.esborrar(tots, quins);
            return;
        }
        // The whole category is loaded, not just the changed participant, because classificar
        // counts places from 1 among the rows it is given.
        m.carregar(QStringLiteral("[Conjunt] = ? AND [Categoria] = ?"), {conjunts, categoria.toString()});
        m.estat().categoria = categoria.toString();
        Conjunt c;
        for (int i = 0; i < m.files.size(); ++i)
            c.membres << i;
        m.classificar(c, quins);
    });
}

ResultatRanquing desempatAparell(store::Database &db, const Opcions &opcions, const Empat &empat)
{
    return desempatSol(db, opcions, empat, false);
}

ResultatRanquing desempatTotal(store::Database &db, const Opcions &opcions, const Empat &empat)
{
    // With true the slot is fixed to the all-around one and empat.columnaAparell is not looked at.
    return desempatSol(db, opcions, empat, true);
}

}  // namespace ranking
