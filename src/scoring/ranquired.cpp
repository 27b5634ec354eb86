#include "scoring/ranquired.h"

#include <QVector>
#include <algorithm>
#include <optional>

#include "common/marks.h"
#include "common/state.h"
#include "ranking/classificacio.h"
#include "store/database.h"

namespace scoring {

namespace {

namespace st = common::state;

// The passes in their fixed order: mark column, rank column, apparatus (0 = all-around).
struct Passada {
    const char *nota;
    const char *rang;
    int aparell;
};
constexpr Passada Passades[7] = {{"Corda", "RanCor", 1}, {"Mans", "RanMan", 6},   {"Cinta", "RanCin", 5},
                                 {"Masses", "RanMas", 4}, {"Aro", "RanAro", 2},   {"Pilota", "RanPil", 3},
                                 {"Total", "RanTot", 0}};

// A tie-break round to run once the caller's transaction is over.
struct DesempatPendent {
    bool total = false;
    bool passadaConjunts = false;
    QString categoriaRanquing, columnaAparell, columnaRang, valorEmpat;
    int rangEmpat = 0;
};
QVector<DesempatPendent> &pendents()
{
    static QVector<DesempatPendent> p;
    return p;
}

// Keeps a tie-break round for executarDesempatsPendents(), run once the caller's transaction is over.
template <class Db>
void desempat(Db &, bool total)
{
    DesempatPendent p;
    p.total = total;
    p.passadaConjunts = st::PassadaConjunts;
    p.categoriaRanquing = st::CategoriaRanquing;
    p.columnaAparell = st::ColumnaAparell;
    p.columnaRang = st::ColumnaRang;
    p.valorEmpat = st::ValorEmpat;
    p.rangEmpat = st::RangEmpat;
    pendents().append(p);
}

struct Fila {
    qint64 rowid = 0;
    bool teNota = false;
    qint64 nota = 0;
    QString text;
    QVariant rang;
};

}  // namespace

void CrearRanquiMantenRed(store::Database &db, const FilaRanquing &fila, const bool ocult[6])
{
    // Rounds kept by an earlier run that never reached its commit are stale.
    pendents().clear();
    const QString categoria = fila.categoria.isNull() ? QString() : fila.categoria.toString();
    const bool perCategoria = st::OpcioRanquinCat != 0 && !categoria.isEmpty();
    st::PassadaConjunts = fila.conjunt;
    st::CategoriaRanquing = perCategoria ? categoria : ranking::marcadorTotaCompeticio();

    for (int p = 0; p < 7; ++p) {
        const Passada &pas = Passades[p];
        st::AparellActual = p + 1;
        if (pas.aparell != 0 && ocult[pas.aparell - 1])
            continue;
        const QString nota = QString::fromLatin1(pas.nota);
        const QString rang = QString::fromLatin1(pas.rang);
        // Column names come from the fixed table above; the category and the kind are bound.
        QString sql = QStringLiteral("select rowid, [%1], [%2] from gim where ").arg(nota, rang);
        QVariantList params;
        if (perCategoria) {
            sql += QStringLiteral("Categoria = ? and ");
            params << categoria;
        }
        sql += QStringLiteral("Conjunt = ?");
        params << fila.conjunt;

        QVector<Fila> files;
        try {
            store::Query q = db.query(sql, params);
            while (q.next()) {
                Fila f;
                f.rowid = q.value(0).toLongLong();
                f.text = q.text(1);
                f.teNota = !f.text.trimmed().isEmpty();
                f.nota = f.teNota ? common::markThousandths(f.text) : 0;
                f.rang = q.value(2);
                files << f;
            }
        } catch (const store::StoreError &) {
            continue;  // a pass that cannot be read writes nothing
        }
        // Marks are compared as numbers (an all-around of 100 or more is wider than one below);
        // participants without a mark come last and get no place.
        std::stable_sort(files.begin(), files.end(), [](const Fila &a, const Fila &b) {
            if (a.teNota != b.teNota)
                return a.teNota;
            return a.nota > b.nota;
        });

        int start = 0;
        bool enDesempat = false;
        for (int i = 0; i < files.size(); ++i) {
            const Fila &f = files.at(i);
            const int posicio = i + 1;
            QString nouRang;
            const bool empat = i > 0 && f.teNota && files.at(i - 1).teNota && files.at(i - 1).nota == f.nota;
            if (!empat) {
                enDesempat = false;
                if (f.teNota) {
                    start = posicio;
                    nouRang = QString::number(posicio);
                }
            } else if (enDesempat) {
                continue;  // the run belongs to the tie-break round
            } else if (st::OpcioDesempat != 0 && f.nota > 0) {
                st::ValorEmpat = files.at(i - 1).text;
                st::ColumnaAparell = nota;
                st::ColumnaRang = rang;
                st::RangEmpat = start;
                desempat(db, pas.aparell == 0);
                enDesempat = true;
                continue;
            } else {
                nouRang = QString::number(start);
            }
            const bool canvi = f.rang.isNull() ? !nouRang.isEmpty() : f.rang.toString() != nouRang;
            if (!canvi)
                continue;
            try {
                db.execute(QStringLiteral("update gim set [%1] = ? where rowid = ?").arg(rang),
                           {nouRang.isEmpty() ? QVariant() : QVariant(nouRang), f.rowid});
            } catch (const store::StoreError &) {
                // a rank that cannot be written keeps its old value
            }
        }
    }
    st::ResultatsCanviats = 0;
}

int executarDesempatsPendents()
{
    const QVector<DesempatPendent> llista = std::exchange(pendents(), {});
    if (llista.isEmpty())
        return 0;
    ranking::Opcions opcions;
    opcions.perCategoria = st::OpcioRanquinCat != 0;
    opcions.desempat = st::OpcioDesempat != 0;
    opcions.consulta = st::ModeConsulta != 0;
    std::optional<store::Database> db;
    try {
        db.emplace(store::Database::open(st::NomBaseDades, QStringLiteral(";pwd=") + st::ContrasenyaCompeticio));
    } catch (const store::StoreError &) {
        // A file that cannot be opened takes no tie-break: the places stay as the pass left them.
    }
    for (const DesempatPendent &p : llista) {
        st::PassadaConjunts = p.passadaConjunts;
        st::CategoriaRanquing = p.categoriaRanquing;
        st::ColumnaAparell = p.columnaAparell;
        st::ColumnaRang = p.columnaRang;
        st::ValorEmpat = p.valorEmpat;
        st::RangEmpat = p.rangEmpat;
        if (!db)
            continue;
        const ranking::Empat e{p.passadaConjunts, p.categoriaRanquing, p.columnaAparell, p.valorEmpat, p.rangEmpat};
        if (p.total)
            ranking::desempatTotal(*db, opcions, e);
        else
            ranking::desempatAparell(*db, opcions, e);
    }
    return int(llista.size());
}

}  // namespace scoring
