/*
 * Translates the apparatus of a category between the arrays of AparellsCategoria and the Des, Tot
 * and DesI columns of a row. Reading and writing share one coding: the text of Des says both
 * whether the groups perform an apparatus and where its partner stands in a list that leaves the
 * apparatus itself out. Existing rows are saved as differences between two such sets, while a
 * category typed by name is inserted or updated in both files.
 */
#include "registry/aparells.h"

#include <QStringList>
#include <QVariantList>

#include "registry/registre.h"
#include "store/database.h"
#include "store/groupapparatus.h"

namespace registry {

bool AparellsCategoria::complet() const
{
    bool ind = false;
    bool conj = false;
    for (int i = 0; i < 6; ++i) {
        ind = ind || individual[i];
        conj = conj || conjunt[i];
    }
    return ind && conj;
}

int posicioSegonAparell(int a, int b)
{
    // The list of a skips a itself. For a = 3 it holds 1, 2, 4, 5, 6, so b = 2 gives 2 and b = 5
    // gives 4; b = 3 counts as no second apparatus.
    if (b <= 0 || b > 6 || b == a)
        return 0;
    return b < a ? b : b - 1;
}

int aparellDePosicio(int a, int pos)
{
    // For a = 3, position 2 gives 2 and position 4 gives 5. Out of range positions give 0.
    if (pos <= 0 || pos > 5)
        return 0;
    return pos < a ? pos : pos + 1;
}

AparellsCategoria llegirAparellsCategoria(store::Database &general, qint64 rowid)
{
    AparellsCategoria r;
    QStringList columnes;
    // Three columns per apparatus, in this order, fix the offsets used below: apparatus 4 is read
    // from fields 9, 10 and 11.
    for (int n = 1; n <= 6; ++n)
        columnes << store::desColumn(n) << store::desIndividualColumn(n) << store::totColumn(n);
    store::Query q = general.query(QStringLiteral("select %1 from Categoria where rowid = ?").arg(columnes.join(',')), {rowid});
    if (!q.next())
        return r;
    for (int i = 0; i < 6; ++i) {
        const QString des = q.text(i * 3);
        // Any text means performed, even "0", which is an apparatus alone; only an empty one means
        // not performed.
        r.conjunt[i] = !des.isEmpty();
        if (r.conjunt[i])
            r.segon[i] = aparellDePosicio(i + 1, des.trimmed().toInt());
        r.individual[i] = !q.text(i * 3 + 1).isEmpty();
        const int tot = q.value(i * 3 + 2).isNull() ? 0 : int(q.number(i * 3 + 2));
        r.objectes[i] = (tot == 10 || tot == 8 || tot == 5) && r.conjunt[i] ? tot : 0;
    }
    return r;
}

namespace {

// Column name -> value of the apparatus columns; performed only leaves the others out.
QList<QPair<QString, QVariant>> valors(const AparellsCategoria &a, bool nomesFets)
{
    QList<QPair<QString, QVariant>> v;
    // The order Des, Tot, DesI is fixed, and with nomesFets false each apparatus gives three
    // entries. desarAparellsCategoria pairs two such lists by index and depends on both.
    for (int i = 0; i < 6; ++i) {
        const int n = i + 1;
        if (a.conjunt[i]) {
            v << qMakePair(store::desColumn(n), QVariant(QString::number(posicioSegonAparell(n, a.segon[i]))));
            v << qMakePair(store::totColumn(n), QVariant(a.objectes[i]));
        } else if (!nomesFets) {
            v << qMakePair(store::desColumn(n), QVariant(QString()));
            v << qMakePair(store::totColumn(n), QVariant());
        }
        if (a.individual[i])
            v << qMakePair(store::desIndividualColumn(n), QVariant(QStringLiteral("1")));
        else if (!nomesFets)
            v << qMakePair(store::desIndividualColumn(n), QVariant(QString()));
    }
    return v;
}

void inserirOActualitzar(store::Database &db, const QString &taula, const QString &categoria,
                         const QList<QPair<QString, QVariant>> &v, bool ambRit)
{
    // The search and the write share one transaction, so the choice between update and insert
    // still holds when the row is written.
    store::Transaction tx(db);
    const QString condicio = ambRit ? QStringLiteral(" and Rit=true") : QString();
    const QVariant existent =
        db.scalar(QStringLiteral("select rowid from [%1] where Categoria = ?%2").arg(taula, condicio), {categoria});
    QStringList noms;
    QVariantList params;
    for (const auto &p : v) {
        noms << p.first;
        params << p.second;
    }
    if (existent.isValid()) {
        // A row that exists is left as it is when no apparatus is performed.
        if (!noms.isEmpty())
            actualitzarFila(db, taula, existent, noms, params);
    } else {
        noms.prepend(QStringLiteral("Categoria"));
        params.prepend(categoria);
        if (ambRit) {
            noms << QStringLiteral("Rit");
            params << -1;
        }
        inserirFila(db, taula, noms, params);
    }
    tx.commit();
}

}  // namespace

store::Escriptura desarAparellsCategoria(store::Database &general, qint64 rowid, const AparellsCategoria &carregat,
                                         const AparellsCategoria &ara)
{
    // Both lists name every column, in the same order.
    const auto abans = valors(carregat, false);
    const auto despres = valors(ara, false);
    QList<store::CampEditat> camps;
    // Each column travels with its loaded and its present value: a count changed from 10 to 8
    // gives Tot with 10 and 8, an untouched one the same value twice.
    for (qsizetype i = 0; i < despres.size(); ++i)
        camps << store::CampEditat{despres.at(i).first, abans.value(i).second, despres.at(i).second};
    return store::escriureCanvis(general, QStringLiteral("Categoria"), QStringLiteral("rowid = ?"), {rowid}, camps);
}

void crearCategoriaParticipant(store::Database &competicio, store::Database &general, const QString &categoria,
                               const AparellsCategoria &a)
{
    const auto v = valors(a, true);
    // The competition is written and committed first; an error there keeps the registry from being
    // touched. Only the registry row is looked up and created with Rit.
    inserirOActualitzar(competicio, QStringLiteral("AparellsConjunts"), categoria, v, false);
    inserirOActualitzar(general, QStringLiteral("Categoria"), categoria, v, true);
}

}  // namespace registry
