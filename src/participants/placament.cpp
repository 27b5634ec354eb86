#include "participants/placament.h"

#include <QHash>
#include <QVariant>
#include <algorithm>

#include "scoring/correccions.h"
#include "scoring/identitat.h"
#include "store/database.h"
#include "store/escripturaexacta.h"

namespace participants {

namespace {
const char *const ColumnesGrup[6] = {"DesCor", "DesAro", "DesPil", "DesMas", "DesCin", "DesMan"};
const char *const ColumnesIndividual[6] = {"DesCorI", "DesAroI", "DesPilI", "DesMasI", "DesCinI", "DesManI"};

QString textPlacament(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

QList<EntradaAparell> aparellsCategoria(store::Database &db, const QString &categoria, bool conjunt, const QStringList &noms)
{
    QList<EntradaAparell> entrades;
    QStringList columnes;
    for (int a = 0; a < 6; ++a)
        columnes << QString::fromLatin1(conjunt ? ColumnesGrup[a] : ColumnesIndividual[a]);
    const QList<QVariantList> r = db.rows(
        QStringLiteral("select %1 from AparellsConjunts where Categoria = ?").arg(columnes.join(QLatin1Char(','))), {categoria});
    if (r.isEmpty())
        return entrades;
    for (int a = 1; a <= 6; ++a) {
        const QString v = textPlacament(r.first().value(a - 1)).trimmed();
        if (!conjunt) {
            if (v == QLatin1String("1"))
                entrades << EntradaAparell{noms.value(a - 1), a};
            continue;
        }
        if (v.isEmpty())
            continue;
        bool ok = false;
        const int k = v.toInt(&ok);
        if (!ok)
            continue;
        if (k == 0) {
            entrades << EntradaAparell{QStringLiteral("5 ") + noms.value(a - 1), a};
        } else if (k >= 1 && k <= 5) {
            // The k-th of the other five apparatus, in apparatus order.
            QList<int> altres;
            for (int b = 1; b <= 6; ++b)
                if (b != a)
                    altres << b;
            entrades << EntradaAparell{QStringLiteral("3 ") + noms.value(a - 1) + QStringLiteral(" 2 ") + noms.value(altres.at(k - 1) - 1), a};
        }
    }
    return entrades;
}

QList<FilaRotacio> primeraRotacio(store::Database &db, int subdivisio)
{
    QList<FilaRotacio> files;
    for (const QVariantList &r :
         db.rows(QStringLiteral("select r.OrdrePas, r.Num, r.Nom, r.Club, r.Aparell, g.IdGim from Rot r not indexed left join gim g on g.Dorsal = r.Num "
                                "where r.Subdivisio = ? and r.Rotacio = 1 order by r.OrdrePas, r.rowid"),
                 {subdivisio}))
        files << FilaRotacio{r.value(0).toInt(), r.value(1).toLongLong(), textPlacament(r.value(2)), textPlacament(r.value(3)),
                             r.value(4).toInt(), r.value(5).toLongLong()};
    return files;
}

int subdivisioCategoria(store::Database &db, const QString &categoria)
{
    return db.scalar(QStringLiteral("select min(Subdivisio) from Rot not indexed where Categoria = ?"), {categoria}).toInt();
}

QList<int> exercicisPerdudes(store::Database &db, qint64 dorsal, const QList<int> &aparells)
{
    QList<int> perdudes;
    for (const QVariantList &r : db.rows(QStringLiteral("select Aparell, Control, D1 from Rot not indexed where Num = ? order by OrdrePas"), {dorsal})) {
        const int a = r.value(0).toInt();
        const bool resultat = r.value(1).toInt() != 0 || !textPlacament(r.value(2)).trimmed().isEmpty();
        if (resultat && !aparells.contains(a))
            perdudes << a;
    }
    return perdudes;
}

qint64 collocar(store::Database &db, const Identitat &qui, const Lloc &l,
                const std::function<void(store::Database &db, qint64 clau)> &exercicisNous)
{
    if (l.aparells.isEmpty())
        return 0;
    store::Transaction tx(db);
    // Her bib is read again, by her key, with the rows it writes: another computer may have moved
    // it, or given hers to another participant, since.
    const std::optional<qint64> bib = scoring::dorsalDeLaClau(db, qui.clau);
    if (!bib)
        return 0;
    const qint64 dorsal = *bib;
    // Her new rows carry her name, category, club and institution as the file holds them now: what
    // the form saved, and what another computer changed that the form left alone.
    const QVariantList fitxa =
        db.rows(QStringLiteral("select Cognoms, Categoria, Club, Institucio, Conjunt from gim where Dorsal = ?"), {dorsal}).value(0);
    // The participant's present rows, by apparatus (their marks go to the new row of the same
    // apparatus).
    QStringList columnes;
    QHash<int, QVariantList> abans;
    {
        store::Query q = db.query(QStringLiteral("select * from Rot not indexed where Num = ? order by OrdrePas"), {dorsal});
        for (int i = 0; i < q.columnCount(); ++i)
            columnes << q.columnName(i);
        while (q.next()) {
            QVariantList v;
            for (int i = 0; i < q.columnCount(); ++i)
                v << q.value(i);
            const int a = v.value(columnes.indexOf(QStringLiteral("Aparell"))).toInt();
            if (!abans.contains(a))
                abans.insert(a, v);
        }
    }
    store::executarSobreTotes(db, QStringLiteral("Rot"), QString(), {}, QStringLiteral("Num = ?"), {dorsal});
    // The scorers' corrections stay only on the exercises that keep their marks.
    for (int a = 1; a <= 6; ++a)
        if (!abans.contains(a) || !l.aparells.contains(a))
            scoring::oblidarCorreccions(db, int(dorsal), a);

    // The order of the others; the new rows are put in as markers (-1 - rotation index).
    QList<qint64> ordre;
    QHash<qint64, int> numeros;
    QHash<qint64, qint64> nums;
    for (const QVariantList &r : db.rows(QStringLiteral("select rowid, OrdrePas, Num from Rot not indexed order by Subdivisio, OrdrePas, rowid"))) {
        ordre << r.value(0).toLongLong();
        numeros.insert(r.value(0).toLongLong(), r.value(1).isNull() ? -1 : r.value(1).toInt());
        nums.insert(r.value(0).toLongLong(), r.value(2).toLongLong());
    }
    // The reference gymnast's bib now: another computer may have moved hers too.
    qint64 referencia = l.referencia;
    if (l.clauReferencia != 0)
        referencia = scoring::dorsalDeLaClau(db, l.clauReferencia).value_or(0);
    QList<qint64> filesReferencia;
    if (referencia != 0)
        for (qint64 id : ordre)
            if (nums.value(id) == referencia)
                filesReferencia << id;
    for (int k = 0; k < l.aparells.size(); ++k) {
        const qint64 marca = -1 - k;
        if (k < filesReferencia.size()) {
            const int pos = int(ordre.indexOf(filesReferencia.at(k))) + (l.despres ? 1 : 0);
            ordre.insert(pos, marca);
        } else {
            ordre << marca;
        }
    }
    // Numbered 1 to n; a row is written only when its number changes.
    const QStringList fixes = {QStringLiteral("Num"),        QStringLiteral("Aparell"),   QStringLiteral("Rotacio"),
                               QStringLiteral("Subdivisio"), QStringLiteral("OrdrePas"),  QStringLiteral("Nom"),
                               QStringLiteral("Categoria"),  QStringLiteral("Club"),      QStringLiteral("Institucio"),
                               QStringLiteral("Conjunt")};
    for (int i = 0; i < ordre.size(); ++i) {
        const int n = i + 1;
        const qint64 id = ordre.at(i);
        if (id >= 0) {
            if (numeros.value(id) != n)
                db.execute(QStringLiteral("update Rot set OrdrePas = ? where rowid = ?"), {n, id});
            continue;
        }
        const int k = int(-1 - id);
        const int aparell = l.aparells.at(k);
        QStringList cols = fixes;
        const auto text = [&fitxa](int i) {
            const QVariant v = fitxa.value(i);
            return v.isNull() || v.toString().isEmpty() ? QVariant() : QVariant(v.toString());
        };
        QVariantList valors = {dorsal,       aparell, k + 1,   l.subdivisio, n, fitxa.value(0).toString(),
                               text(1), text(2), text(3), fitxa.value(4).toInt() != 0};
        if (abans.contains(aparell)) {
            // The exercise stays: its marks and acceptance come along.
            const QVariantList &v = abans.value(aparell);
            for (int c = 0; c < columnes.size(); ++c)
                if (!fixes.contains(columnes.at(c), Qt::CaseInsensitive)) {
                    cols << columnes.at(c);
                    valors << v.value(c);
                }
        }
        QStringList noms, marques;
        for (const QString &c : cols) {
            // The column names are the table's own.
            noms << QLatin1Char('[') + c + QLatin1Char(']');
            marques << QStringLiteral("?");
        }
        db.execute(QStringLiteral("insert into Rot (%1) values (%2)").arg(noms.join(QLatin1Char(',')), marques.join(QLatin1Char(','))),
                   valors);
    }
    // An exercise she had none on: whatever was owed her there (the phones' marks named while she
    // had no exercise) is owed again, in this write.
    if (exercicisNous && qui.clau != 0 &&
        std::any_of(l.aparells.begin(), l.aparells.end(), [&abans](int a) { return !abans.contains(a); }))
        exercicisNous(db, qui.clau);
    tx.commit();
    return dorsal;
}

}  // namespace participants
