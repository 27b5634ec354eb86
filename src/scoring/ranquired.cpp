#include "scoring/ranquired.h"

#include <QVector>
#include <algorithm>

#include "common/marks.h"
#include "ranking/classificacio.h"
#include "store/database.h"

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

struct Fila {
    qint64 rowid = 0;
    bool teNota = false;
    qint64 nota = 0;
    QString text;
    QVariant rang;
};

}  // namespace

QVector<Desempat> CrearRanquiMantenRed(store::Database &db, const FilaRanquing &fila, const bool ocult[6],
                                       bool perCategoriaOpcio, bool ambDesempat)
{
    QVector<Desempat> desempats;
    const QString categoria = fila.categoria.isNull() ? QString() : fila.categoria.toString();
    const bool perCategoria = perCategoriaOpcio && !categoria.isEmpty();
    const QString categoriaRanquing = perCategoria ? categoria : ranking::marcadorTotaCompeticio();

    // One read of the participants concerned: the kind, within the category when ranking per
    // category. Column names come from the fixed table above; the category and the kind are bound.
    QStringList columnes{QStringLiteral("rowid")};
    for (const Passada &pas : Passades)
        columnes << QStringLiteral("[%1]").arg(QLatin1String(pas.nota)) << QStringLiteral("[%1]").arg(QLatin1String(pas.rang));
    QString sql = QStringLiteral("select ") + columnes.join(QStringLiteral(", ")) + QStringLiteral(" from gim where ");
    QVariantList params;
    if (perCategoria) {
        sql += QStringLiteral("Categoria = ? and ");
        params << categoria;
    }
    sql += QStringLiteral("Conjunt = ?");
    params << fila.conjunt;
    struct Llegida {
        qint64 rowid = 0;
        QString nota[7];
        QVariant rang[7];
    };
    QVector<Llegida> llegides;
    try {
        store::Query q = db.query(sql, params);
        while (q.next()) {
            Llegida r;
            r.rowid = q.value(0).toLongLong();
            for (int p = 0; p < 7; ++p) {
                r.nota[p] = q.text(1 + 2 * p);
                r.rang[p] = q.value(2 + 2 * p);
            }
            llegides << r;
        }
    } catch (const store::StoreError &) {
        return desempats;  // participants that cannot be read keep their places
    }

    for (int p = 0; p < 7; ++p) {
        const Passada &pas = Passades[p];
        if (pas.aparell != 0 && ocult[pas.aparell - 1])
            continue;
        const QString nota = QString::fromLatin1(pas.nota);
        const QString rang = QString::fromLatin1(pas.rang);
        QVector<Fila> files;
        files.reserve(llegides.size());
        for (const Llegida &r : std::as_const(llegides)) {
            Fila f;
            f.rowid = r.rowid;
            f.text = r.nota[p];
            f.teNota = !f.text.trimmed().isEmpty();
            f.nota = f.teNota ? common::markThousandths(f.text) : 0;
            f.rang = r.rang[p];
            files << f;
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
            } else if (ambDesempat && f.nota > 0) {
                Desempat d;
                d.total = pas.aparell == 0;
                d.passadaConjunts = fila.conjunt;
                d.categoriaRanquing = categoriaRanquing;
                d.columnaAparell = nota;
                d.columnaRang = rang;
                d.valorEmpat = files.at(i - 1).text;
                d.rangEmpat = start;
                desempats << d;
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
    return desempats;
}

}  // namespace scoring
