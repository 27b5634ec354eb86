/*
 * Compares the order of passage (Rot) with the participants (gim) and with the apparatus each
 * category performs, and fills three lists: gymnasts without rows, apparatus lacking, and
 * duplicated rows. Rot is read into memory first and indexed by number; the participants are then
 * walked against it, and redundant rows are only noted on the way. The deletions and the
 * renumbering come last, within the same transaction. A list with nothing to report gets a "none"
 * message, which is what teProblemes later looks for, so both must be given the same language.
 */
#include "passage_order/control.h"

#include <QHash>
#include <QVector>

#include "common/apparatus.h"
#include "store/groupapparatus.h"
#include "common/messages.h"
#include "passage_order/ordrepas.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetfunctions.h"

namespace passage_order {

namespace {

constexpr int CodiNoFalta = 460, CodiNoIncomplerta = 461, CodiNoDuplicada = 462;
constexpr int CodiFaltaAparell = 463, CodiFaltaGimnasta = 464, CodiDuplicat = 465, CodiEsborrat = 982;
constexpr int IdiomaAngles = 3;

using common::MissatgeOBuit;

// A row of Rot as read at the start; rowid is what a deletion goes by, and ambResultats protects
// the row from being deleted.
struct FilaRot {
    qint64 rowid = 0;
    int num = 0;
    int aparell = 0;
    QString nom, club, categoria;
    bool ambResultats = false;
};

// An empty value keeps its two separators: "12", "Puig", "", "Juvenil" gives "12  PUIG
// JUVENIL".
QString camps(const QStringList &valors)
{
    QStringList upper;
    for (const QString &v : valors)
        upper << v.toUpper();
    return upper.join(QStringLiteral("  "));
}

QString campsRot(const FilaRot &f)
{
    return camps({QString::number(f.num), f.nom, f.club, f.categoria});
}

}  // namespace

// The first line of each list is enough, since a "none" message is put only in an empty list.
// Duplicates already deleted still count as problems.
bool ResultatControl::teProblemes(int idioma) const
{
    return llista1.value(0) != MissatgeOBuit(CodiNoFalta, idioma) || llista2.value(0) != MissatgeOBuit(CodiNoIncomplerta, idioma)
        || llista3.value(0) != MissatgeOBuit(CodiNoDuplicada, idioma);
}

ResultatControl ControlOrdrePas(store::Database &db, int idioma)
{
    ResultatControl r;
    // What the check reads and the rows it deletes are one state of the file: a mark another
    // computer stores meanwhile is never deleted with a row read without it.
    store::Transaction tx(db);

    // The order of passage, each competitor's rows by apparatus in order of passage. Rot is read,
    // here and for the renumbering, from the table itself unless its indexes were found whole: an
    // order index that lost a row would report it missing, or leave it out of the numbering; one
    // that led a row's entry to another row would show that row doubled and delete it.
    QVector<FilaRot> rot;
    // Positions in rot by competitor number, in order of passage; the first position is the
    // competitor's earliest row.
    QHash<int, QVector<int>> perNum;
    {
        store::Query q = db.query(
            QStringLiteral("select rowid, Num, Aparell, Nom, Club, Categoria, %1 from %2 order by OrdrePas, rowid")
                .arg(CondicioAmbResultat(), store::taulaSencera(db, QStringLiteral("Rot"))));
        while (q.next()) {
            FilaRot f;
            f.rowid = q.value(0).toLongLong();
            f.num = q.value(1).toInt();
            f.aparell = q.value(2).toInt();
            f.nom = q.text(3);
            f.club = q.text(4);
            f.categoria = q.text(5);
            f.ambResultats = q.value(6).toInt() != 0;
            // The position is taken before the append, when the size is still the index the row is
            // about to get.
            perNum[f.num].append(rot.size());
            rot.append(f);
        }
    }

    // The apparatus each category performs, for individuals and for groups (read once).
    struct Descripcio {
        // Tells a category without a record from one whose apparatus are all blank; the absence is
        // cached too.
        bool trobada = false;
        bool individual[6] = {};
        bool conjunt[6] = {};
    };
    QHash<QString, Descripcio> categories;
    // The reference points into the hash, where a later insertion may move the entries: use it
    // before the next call.
    const auto descripcio = [&](const QString &categoria) -> const Descripcio & {
        const QString clau = store::jetClau(categoria);
        auto it = categories.find(clau);
        if (it != categories.end())
            return *it;
        QStringList cols;
        // Individual and group columns alternate, so apparatus 3 (x = 2 below) is read from values
        // 4 and 5.
        for (int x = 1; x <= 6; ++x)
            cols << store::desIndividualColumn(x) << store::desColumn(x);
        const QList<QVariantList> rows = db.rows(
            QStringLiteral("select %1 from AparellsConjunts where Categoria = ?").arg(cols.join(QStringLiteral(", "))),
            {categoria});
        Descripcio d;
        if (!rows.isEmpty()) {
            d.trobada = true;
            // Any text that is not empty marks the apparatus as performed, even "0".
            const auto fa = [](const QVariant &v) { return !v.isNull() && !v.toString().isEmpty(); };
            for (int x = 0; x < 6; ++x) {
                d.individual[x] = fa(rows.first().value(2 * x));
                d.conjunt[x] = fa(rows.first().value(2 * x + 1));
            }
        }
        return *categories.insert(clau, d);
    };

    QVector<qint64> esborrar;
    store::Query gim = db.query(QStringLiteral(
        "select Dorsal, Cognoms, Club, Categoria, Grup, Conjunt from gim "
        "where Dorsal is not null and len(Dorsal) > 0 and Cognoms is not null and len(Cognoms) > 0"));
    while (gim.next()) {
        const int dorsal = gim.value(0).toInt();
        const QVector<int> files = perNum.value(dorsal);
        if (files.isEmpty()) {
            r.llista1 << MissatgeOBuit(CodiFaltaGimnasta, idioma) + QStringLiteral(" : ")
                             + camps({gim.text(0), gim.text(1), gim.text(2), gim.text(3), gim.text(4)});
            continue;
        }
        // The category comes from the competitor's first row in Rot, while individual or group
        // comes from gim.
        const FilaRot &primera = rot.at(files.first());
        const Descripcio &d = descripcio(primera.categoria);
        // Without a description of the category, neither lacking apparatus nor duplicates are
        // looked for.
        if (!d.trobada)
            continue;
        const bool conjunt = gim.value(5).toInt() != 0;
        for (int a = 1; a <= 6; ++a) {
            // Rows on an apparatus the category does not perform are passed over, duplicated or
            // not.
            if (!(conjunt ? d.conjunt[a - 1] : d.individual[a - 1]))
                continue;
            QVector<int> delAparell;
            for (int i : files) {
                if (rot.at(i).aparell == a)
                    delAparell.append(i);
            }
            const QString nomAparell = MissatgeOBuit(common::apparatusMessage(a), idioma).toUpper();
            if (delAparell.isEmpty()) {
                const QString falta = MissatgeOBuit(CodiFaltaAparell, idioma);
                r.llista2 << (idioma == IdiomaAngles ? nomAparell + QLatin1Char(' ') + falta
                                                     : falta + QLatin1Char(' ') + nomAparell)
                                 + QStringLiteral(" : ") + campsRot(primera);
                continue;
            }
            if (delAparell.size() < 2)
                continue;
            // The row that stays: the first with results, else the first in order of passage.
            int queda = delAparell.first();
            // With rows A (no results), B and C (both with results), B stays, A is deleted and C
            // is only reported.
            for (int i : delAparell) {
                if (rot.at(i).ambResultats) {
                    queda = i;
                    break;
                }
            }
            const QString duplicat = MissatgeOBuit(CodiDuplicat, idioma) + QLatin1Char(' ') + nomAparell + QStringLiteral(" : ");
            bool esborrada = false;
            QStringList ambResultats;
            for (int i : delAparell) {
                if (i == queda)
                    continue;
                if (rot.at(i).ambResultats) {
                    ambResultats << duplicat + campsRot(rot.at(i));
                } else {
                    esborrar.append(rot.at(i).rowid);
                    esborrada = true;
                }
            }
            // One line covers all the rows deleted for this apparatus, and it shows the row that
            // stays. When every other row has results nothing is deleted, and just those rows are
            // listed.
            if (esborrada || ambResultats.isEmpty())
                r.llista3 << MissatgeOBuit(CodiEsborrat, idioma) + QStringLiteral(" ... ") + duplicat + campsRot(rot.at(queda));
            r.llista3 << ambResultats;
        }
    }

    if (r.llista1.isEmpty())
        r.llista1 << MissatgeOBuit(CodiNoFalta, idioma);
    if (r.llista2.isEmpty())
        r.llista2 << MissatgeOBuit(CodiNoIncomplerta, idioma);
    if (r.llista3.isEmpty())
        r.llista3 << MissatgeOBuit(CodiNoDuplicada, idioma);

    if (!esborrar.isEmpty()) {
        // Done after the walk, because rot and its positions describe the table as it was before
        // any deletion.
        for (qint64 rowid : esborrar)
            db.execute(QStringLiteral("delete from Rot where rowid = ?"), {rowid});
        // The order is read whole before the first update, so that the new numbers cannot disturb
        // the reading.
        QVector<qint64> ordre;
        {
            store::Query q = db.query(
                QStringLiteral("select rowid from %1 order by OrdrePas, rowid").arg(store::taulaSencera(db, QStringLiteral("Rot"))));
            while (q.next())
                ordre.append(q.value(0).toLongLong());
        }
        // Closes the gaps: rows left at 1, 2, 4 and 7 become 1, 2, 3 and 4.
        for (int i = 0; i < ordre.size(); ++i)
            db.execute(QStringLiteral("update Rot set OrdrePas = ? where rowid = ?"), {i + 1, ordre.at(i)});
        r.esborrats = true;
    }
    tx.commit();
    return r;
}

}  // namespace passage_order
