#include "scoring/ranquired.h"

#include <QSet>
#include <QVector>
#include <algorithm>
#include <optional>

#include "common/marks.h"
#include "ranking/classificacio.h"
#include "store/database.h"
#include "store/escripturaexacta.h"

namespace scoring {

namespace {

// The passes in their fixed order: mark column, rank column, apparatus (0 = all-around).
struct Passada {
    const char *nota;
    const char *rang;
    int aparell;
};
constexpr Passada Passades[7] = {{"Corda", "RanCor", 1}, {"Mans", "RanMan", 6},   {"Cinta", "RanCin", 5},
                                 {"Masses", "RanMas", 4}, {"Aro", "RanAro", 2},   {"Pilota", "RanPil", 3},
                                 {"Total", "RanTot", 0}};

// A stored place as the loop compares it: NoRang for Null, 0 for "", n for the text of the
// number n, AltreText for any other text (it differs from every place the loop writes).
constexpr int NoRang = -1;
constexpr int AltreText = -2;

int codiRang(const QVariant &v)
{
    if (v.isNull())
        return NoRang;
    const QString t = v.toString();
    if (t.isEmpty())
        return 0;
    if (t.size() > 9 || t.at(0) == QLatin1Char('0'))
        return AltreText;
    int n = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return AltreText;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// One participant on one pass, in the order of the pass.
struct Fila {
    qint64 rowid = 0;
    bool teNota = false;
    qint64 nota = 0;
    const QString *text = nullptr;
    int rang = NoRang;
    int slot = -1;  // the participant's place in the memory, -1 without one
};

// Participants whose mark is higher come first; those without a mark last; equal marks in the
// order the file gives them when it reads the kind and category (rowid).
bool abans(bool teA, qint64 notaA, qint64 rowidA, bool teB, qint64 notaB, qint64 rowidB)
{
    if (teA != teB)
        return teA;
    if (teA && notaA != notaB)
        return notaA > notaB;
    return rowidA < rowidB;
}

// `gim` names the table after FROM (store::taulaSencera's answer).
QString columnesSelect(const QString &gim)
{
    QStringList columnes{QStringLiteral("rowid")};
    for (const Passada &pas : Passades)
        columnes << QStringLiteral("[%1]").arg(QLatin1String(pas.nota)) << QStringLiteral("[%1]").arg(QLatin1String(pas.rang));
    return QStringLiteral("select ") + columnes.join(QStringLiteral(", ")) + QStringLiteral(" from ") + gim + QStringLiteral(" where ");
}

// The participants of one kind, within the category when ranking per category. Column names come
// from the fixed table above; the category and the kind are bound.
QString condicioAmbit(bool perCategoria)
{
    return perCategoria ? QStringLiteral("Categoria = ? and Conjunt = ?") : QStringLiteral("Conjunt = ?");
}

QVariantList valorsAmbit(bool perCategoria, const QString &categoria, bool conjunt)
{
    QVariantList params;
    if (perCategoria)
        params << categoria;
    params << conjunt;
    return params;
}

struct Llegida {
    qint64 rowid = 0;
    QString nota[7];
    int rang[7];
};

Llegida llegir(const store::Query &q)
{
    Llegida r;
    r.rowid = q.value(0).toLongLong();
    for (int p = 0; p < 7; ++p) {
        r.nota[p] = q.text(1 + 2 * p);
        r.rang[p] = codiRang(q.value(2 + 2 * p));
    }
    return r;
}

struct Context {
    store::Database &db;
    bool conjunt;
    QString categoriaRanquing;
    bool ambDesempat;
    QVector<Desempat> desempats;
};

// The ranking loop of one pass over its participants in order: equal marks share the place of the
// first, rows without a mark get none; with tie-breaks on, a tied mark above zero is handed to a
// tie-break round and its run is left to it. Writes only the places that differ; `escrit` hears of
// every place written.
template <typename Escrit>
void ranquejarPassada(Context &c, const Passada &pas, const QVector<Fila> &files, Escrit escrit)
{
    const QString nota = QString::fromLatin1(pas.nota);
    const QString rang = QString::fromLatin1(pas.rang);
    const QString update = QStringLiteral("update gim set [%1] = ? where rowid = ?").arg(rang);
    int start = 0;
    bool enDesempat = false;
    for (int i = 0; i < files.size(); ++i) {
        const Fila &f = files.at(i);
        const int posicio = i + 1;
        int nouRang = 0;  // 0: no place
        const bool empat = i > 0 && f.teNota && files.at(i - 1).teNota && files.at(i - 1).nota == f.nota;
        if (!empat) {
            enDesempat = false;
            if (f.teNota) {
                start = posicio;
                nouRang = posicio;
            }
        } else if (enDesempat) {
            continue;  // the run belongs to the tie-break round
        } else if (c.ambDesempat && f.nota > 0) {
            Desempat d;
            d.total = pas.aparell == 0;
            d.passadaConjunts = c.conjunt;
            d.categoriaRanquing = c.categoriaRanquing;
            d.columnaAparell = nota;
            d.columnaRang = rang;
            d.valorEmpat = *files.at(i - 1).text;
            d.rangEmpat = start;
            c.desempats << d;
            enDesempat = true;
            continue;
        } else {
            nouRang = start;
        }
        const bool canvi = f.rang == NoRang ? nouRang != 0 : f.rang != nouRang;
        if (!canvi)
            continue;
        try {
            c.db.execute(update, {nouRang == 0 ? QVariant() : QVariant(QString::number(nouRang)), f.rowid});
            escrit(f, nouRang);
        } catch (const store::StoreError &) {
            // a rank that cannot be written keeps its old value
        }
    }
}

}  // namespace

// ---- The memory kept between re-rankings -------------------------------------------------------

struct MemoriaRanquing::Ambit {
    struct Participant {
        qint64 rowid = 0;  // 0: free slot
        QString text[7];
        qint64 nota[7] = {};
        bool teNota[7] = {};
        int rang[7];
    };
    store::ChangeMark marca;
    QHash<qint64, int> llocs;  // rowid -> index in participants
    QVector<Participant> participants;
    QVector<int> lliures;
    QVector<int> ordre[7];  // slots in the order of each pass

    bool abansSlot(int p, int a, int b) const
    {
        const Participant &x = participants.at(a);
        const Participant &y = participants.at(b);
        return abans(x.teNota[p], x.nota[p], x.rowid, y.teNota[p], y.nota[p], y.rowid);
    }

    void treure(int slot)
    {
        for (int p = 0; p < 7; ++p) {
            QVector<int> &o = ordre[p];
            auto it = std::lower_bound(o.begin(), o.end(), slot, [&](int a, int b) { return abansSlot(p, a, b); });
            if (it != o.end() && *it == slot)
                o.erase(it);
            else
                o.removeOne(slot);  // not where its marks say: found by search
        }
    }

    void posar(int slot)
    {
        for (int p = 0; p < 7; ++p) {
            QVector<int> &o = ordre[p];
            auto it = std::lower_bound(o.begin(), o.end(), slot, [&](int a, int b) { return abansSlot(p, a, b); });
            o.insert(it, slot);
        }
    }

    static void omplir(Participant &d, const Llegida &r)
    {
        d.rowid = r.rowid;
        for (int p = 0; p < 7; ++p) {
            d.text[p] = r.nota[p];
            d.teNota[p] = !d.text[p].trimmed().isEmpty();
            d.nota[p] = d.teNota[p] ? common::markThousandths(d.text[p]) : 0;
            d.rang[p] = r.rang[p];
        }
    }

    // The row as the file gives it now, or gone from the kind and category.
    void actualitzar(qint64 rowid, const Llegida *r)
    {
        const auto it = llocs.constFind(rowid);
        if (it != llocs.cend()) {
            const int slot = it.value();
            treure(slot);
            if (!r) {
                participants[slot] = Participant();
                lliures << slot;
                llocs.remove(rowid);
                return;
            }
            omplir(participants[slot], *r);
            posar(slot);
            return;
        }
        if (!r)
            return;
        int slot;
        if (!lliures.isEmpty()) {
            slot = lliures.takeLast();
        } else {
            slot = int(participants.size());
            participants.append(Participant());
        }
        omplir(participants[slot], *r);
        llocs.insert(rowid, slot);
        posar(slot);
    }

    void carregar(const QVector<Llegida> &llegides)
    {
        llocs.clear();
        lliures.clear();
        participants.clear();
        participants.resize(llegides.size());
        for (int i = 0; i < llegides.size(); ++i) {
            omplir(participants[i], llegides.at(i));
            llocs.insert(llegides.at(i).rowid, i);
        }
        for (int p = 0; p < 7; ++p) {
            QVector<int> &o = ordre[p];
            o.resize(participants.size());
            for (int i = 0; i < o.size(); ++i)
                o[i] = i;
            std::sort(o.begin(), o.end(), [&](int a, int b) { return abansSlot(p, a, b); });
        }
    }
};

MemoriaRanquing::MemoriaRanquing() = default;

MemoriaRanquing::~MemoriaRanquing()
{
    oblidar();
}

void MemoriaRanquing::oblidar()
{
    qDeleteAll(m_ambits);
    m_ambits.clear();
    m_darrera = Lectura::Cap;
}

// ---- The re-ranking ----------------------------------------------------------------------------

QVector<Desempat> CrearRanquiMantenRed(store::Database &db, const FilaRanquing &fila, const bool ocult[6],
                                       bool perCategoriaOpcio, bool ambDesempat, MemoriaRanquing *memoria)
{
    const QString categoria = fila.categoria.isNull() ? QString() : fila.categoria.toString();
    const bool perCategoria = perCategoriaOpcio && !categoria.isEmpty();
    Context c{db, fila.conjunt, perCategoria ? categoria : ranking::marcadorTotaCompeticio(), ambDesempat, {}};
    const QVariantList params = valorsAmbit(perCategoria, categoria, fila.conjunt);
    // The participants are read and their places written inside one write (a savepoint of the
    // caller's when it holds one): whoever holds a row when its place is written is the participant
    // it was ranked for. A file that cannot be locked keeps every place.
    std::optional<store::Transaction> tx;
    try {
        tx.emplace(db);
    } catch (const store::StoreError &) {
        return c.desempats;
    }
    // The participants are read from gim itself unless its indexes were found whole: one a category
    // index lost would keep her place while the others were ranked as if she were not there.
    const QString sql = columnesSelect(store::taulaSencera(db, QStringLiteral("gim"))) + condicioAmbit(perCategoria);

    if (!memoria) {
        // One read of the participants concerned, ranked pass by pass.
        QVector<Llegida> llegides;
        try {
            store::Query q = db.query(sql, params);
            while (q.next())
                llegides << llegir(q);
        } catch (const store::StoreError &) {
            return c.desempats;  // participants that cannot be read keep their places
        }
        for (int p = 0; p < 7; ++p) {
            const Passada &pas = Passades[p];
            if (pas.aparell != 0 && ocult[pas.aparell - 1])
                continue;
            QVector<Fila> files;
            files.reserve(llegides.size());
            for (const Llegida &r : std::as_const(llegides)) {
                Fila f;
                f.rowid = r.rowid;
                f.text = &r.nota[p];
                f.teNota = !f.text->trimmed().isEmpty();
                f.nota = f.teNota ? common::markThousandths(*f.text) : 0;
                f.rang = r.rang[p];
                files << f;
            }
            // Marks are compared as numbers (an all-around of 100 or more is wider than one
            // below); equal marks stay in the order read.
            std::stable_sort(files.begin(), files.end(), [](const Fila &a, const Fila &b) {
                if (a.teNota != b.teNota)
                    return a.teNota;
                return a.nota > b.nota;
            });
            ranquejarPassada(c, pas, files, [](const Fila &, int) {});
        }
        tx->commit();
        return c.desempats;
    }

    // The kind and category as kept, brought up to date with the rows changed since.
    const QString clau = (perCategoria ? QStringLiteral("C") + categoria : QStringLiteral("T")) + (fila.conjunt ? u'1' : u'0');
    MemoriaRanquing::Ambit *&ambit = memoria->m_ambits[clau];
    if (!ambit)
        ambit = new MemoriaRanquing::Ambit;
    MemoriaRanquing::Ambit &a = *ambit;
    QVector<qint64> canviades;
    bool alDia = a.marca.log != 0 && db.changedRows(a.marca, &canviades);
    // A large change is read whole: one read costs less than many.
    if (alDia && canviades.size() > qMax<qsizetype>(64, a.llocs.size() / 4))
        alDia = false;
    try {
        const store::ChangeMark marca = db.watchChanges(QStringLiteral("gim"));
        if (alDia) {
            const QString perFila = sql + QStringLiteral(" and rowid = ?");
            for (const qint64 rowid : std::as_const(canviades)) {
                QVariantList v = params;
                v << rowid;
                store::Query q = db.query(perFila, v);
                if (q.next()) {
                    const Llegida r = llegir(q);
                    a.actualitzar(rowid, &r);
                } else {
                    a.actualitzar(rowid, nullptr);
                }
            }
            memoria->m_darrera = MemoriaRanquing::Lectura::Canvis;
        } else {
            QVector<Llegida> llegides;
            store::Query q = db.query(sql, params);
            while (q.next())
                llegides << llegir(q);
            a.carregar(llegides);
            memoria->m_darrera = MemoriaRanquing::Lectura::Completa;
        }
        a.marca = marca;
    } catch (const store::StoreError &) {
        a.marca = store::ChangeMark();  // read whole next time
        return c.desempats;             // participants that cannot be read keep their places
    }

    QSet<qint64> escrites;
    for (int p = 0; p < 7; ++p) {
        const Passada &pas = Passades[p];
        if (pas.aparell != 0 && ocult[pas.aparell - 1])
            continue;
        const QVector<int> &o = a.ordre[p];
        QVector<Fila> files;
        files.reserve(o.size());
        for (const int slot : o) {
            const MemoriaRanquing::Ambit::Participant &d = a.participants.at(slot);
            Fila f;
            f.rowid = d.rowid;
            f.text = &d.text[p];
            f.teNota = d.teNota[p];
            f.nota = d.nota[p];
            f.rang = d.rang[p];
            f.slot = slot;
            files << f;
        }
        ranquejarPassada(c, pas, files, [&](const Fila &f, int nouRang) {
            a.participants[f.slot].rang[p] = nouRang == 0 ? NoRang : nouRang;
            escrites.insert(f.rowid);
        });
    }
    // The places just written are kept as written: when nothing but them changed since the mark,
    // the mark moves past them.
    QVector<qint64> despres;
    if (db.changedRows(a.marca, &despres)) {
        bool nomesEscrites = true;
        for (const qint64 rowid : std::as_const(despres))
            nomesEscrites = nomesEscrites && escrites.contains(rowid);
        if (nomesEscrites)
            a.marca = db.watchChanges(QStringLiteral("gim"));
    }
    tx->commit();
    return c.desempats;
}

}  // namespace scoring
