/*
 * Keeps the schedule table Horari in step with the subdivisions found in Rot, and reads, writes
 * and interprets its times. sincronitzarHorari adds and removes rows, llegirHorari returns them
 * with their raw key, and gravarHorari takes that key back to find the row to change. The
 * remaining functions work on text alone: they tidy a typed hour and list or convert exercise
 * lengths.
 */
#include "passage_order/horari.h"

#include <QSet>

#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetfunctions.h"

namespace passage_order {

namespace {

// Used for the loaded value as well as the new one, so that "no time" has the same form on both
// sides of a change.
QVariant horaTextONull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

EstatHorari sincronitzarHorari(store::Database &db)
{
    EstatHorari e;
    // Rot and Horari read and written as one state of the file: every row id below is read inside
    // the transaction that writes by it.
    store::Transaction tx(db);
    // The first row decides for the whole table whether the order has subdivisions; null and 0
    // both mean it has none. With Rot empty nothing is written and Horari stays as it is.
    const QList<QVariantList> primera = db.rows(QStringLiteral("select Subdivisio from Rot order by rowid limit 1"));
    if (primera.isEmpty())
        return e;
    e.hiHaRot = true;
    e.senseSubdivisio = primera.first().value(0).isNull() || primera.first().value(0).toInt() == 0;

    // Repeated rows of one subdivision: the first stays.
    const QList<QVariantList> horari = db.rows(QStringLiteral("select rowid, Subdivisio from Horari order by Subdivisio, rowid"));
    // Nulls and zeros sort first, so the repeats are removed only when no row has either. Rowids
    // 3, 5, 8 with subdivisions 1, 1, 2 lose rowid 5.
    if (!horari.isEmpty() && horari.first().value(1).toInt() != 0) {
        for (int i = 1; i < horari.size(); ++i) {
            if (horari.at(i).value(1) == horari.at(i - 1).value(1))
                db.execute(QStringLiteral("delete from Horari where rowid = ?"), {horari.at(i).value(0)});
        }
    }

    // The subdivisions of Rot, read from the table itself unless its indexes were found whole: a
    // subdivision an index lost would have its schedule row, with the times typed in it, deleted.
    const QList<QVariantList> llavors = db.rows(QStringLiteral(
        "select Subdivisio, HEscalfament, HCompeticio from %1 group by Subdivisio, HEscalfament, HCompeticio "
        "order by Subdivisio").arg(store::taulaSencera(db, QStringLiteral("Rot"))));
    const QString inserir = QStringLiteral("insert into Horari (Subdivisio, HE, HC) values (?, ?, ?)");
    QSet<int> ambLlavor;
    // A subdivision with differing times in Rot yields several seeds. The first one inserts the
    // row and the later ones find it there; a row already in Horari keeps its times.
    for (const QVariantList &l : llavors) {
        const int sub = l.value(0).toInt();
        ambLlavor.insert(sub);
        if (!e.senseSubdivisio) {
            if (db.scalar(QStringLiteral("select count(*) from Horari where Subdivisio = ?"), {sub}).toInt() == 0)
                db.execute(inserir, {sub, l.value(1), l.value(2)});
        } else {
            // Without subdivisions one row numbered 0 is enough. A single existing row is kept
            // whatever it holds; two or more are replaced by the first seed, after which the count
            // is 1 and later seeds change nothing.
            const int files = db.scalar(QStringLiteral("select count(*) from Horari")).toInt();
            if (files == 0) {
                db.execute(inserir, {0, l.value(1), l.value(2)});
            } else if (files >= 2) {
                db.execute(QStringLiteral("delete from Horari"));
                db.execute(inserir, {0, l.value(1), l.value(2)});
            }
        }
    }
    if (!e.senseSubdivisio) {
        // Runs after the seeds, when ambLlavor is complete. A null subdivision reads as 0 and
        // could pass for a known one, so it is tested separately.
        const QList<QVariantList> files = db.rows(QStringLiteral("select rowid, Subdivisio from Horari"));
        for (const QVariantList &f : files) {
            if (!ambLlavor.contains(f.value(1).toInt()) || f.value(1).isNull())
                db.execute(QStringLiteral("delete from Horari where rowid = ?"), {f.value(0)});
        }
    }
    tx.commit();
    return e;
}

// Subdivisio is read twice: raw as the key, which keeps a null apart from 0, and as a number.
QVector<FilaHorari> llegirHorari(store::Database &db)
{
    QVector<FilaHorari> out;
    store::Query q = db.query(
        QStringLiteral("select Subdivisio, Subdivisio, HE, HC from Horari order by Subdivisio, HE desc, HC desc, rowid"));
    while (q.next()) {
        FilaHorari f;
        f.clau = q.value(0);
        f.subdivisio = q.value(1).toInt();
        f.he = q.text(2);
        f.hc = q.text(3);
        out.append(f);
    }
    return out;
}

// Column 0 is HE and any other HC. The condition uses "is" because "=" would never match a null
// key.
store::Escriptura gravarHorari(store::Database &db, const QVariant &clau, int columna, const QString &carregat,
                               const QString &valor)
{
    const QString camp = columna == 0 ? QStringLiteral("HE") : QStringLiteral("HC");
    return store::escriureCanvis(db, QStringLiteral("Horari"), QStringLiteral("Subdivisio is ?"), {clau},
                                 {store::CampEditat{camp, horaTextONull(carregat), horaTextONull(valor)}});
}

QString normalitzarHora(const QString &t)
{
    if (t.isEmpty())
        return t;
    // Without a colon only the first two characters count, as the hour: "0905" gives "09:00". With
    // one, a single minute digit is taken as tens, so "9:5" gives "9:50".
    const int dos = t.indexOf(QLatin1Char(':'));
    QString h, m;
    if (dos < 0) {
        h = t.left(2);
    } else {
        h = t.left(dos).left(2);
        m = t.mid(dos + 1, 2);
        if (m.isEmpty())
            m = QStringLiteral("00");
        else if (m.size() == 1)
            m += QLatin1Char('0');
    }
    // hores keeps the value read before h is shortened: "24:10" becomes "0:10" and "25:30" becomes
    // "2:30".
    const int hores = static_cast<int>(store::jetVal(h));
    if (hores == 24)
        h = QStringLiteral("0");
    else if (hores > 23)
        h = h.left(1);
    else if (dos < 0 && h == QLatin1String("00"))
        h = QStringLiteral("0");
    // Minutes of 60 or more are dropped, not carried over: "12:75" gives "12:00".
    if (dos < 0 || store::jetVal(m) >= 60)
        m = QStringLiteral("00");
    // "09:05" keeps its hour as a number before the colon.
    if (dos >= 0 && hores <= 23)
        h = QString::number(hores);
    return h + QLatin1Char(':') + m;
}

// Builds 36 texts, from 1' in steps of ten seconds up to 6'50, in the form segonsExercici reads.
QStringList tempsExercici()
{
    QStringList out;
    for (int minuts = 1; minuts <= 6; ++minuts) {
        out << QString::number(minuts) + QLatin1Char('\'');
        for (int s = 10; s <= 50; s += 10)
            out << QString::number(minuts) + QLatin1Char('\'') + QString::number(s);
    }
    return out;
}

// Converts minutes'seconds: 1'30 gives 60 + 30 = 90. A blank text, or one without an apostrophe
// such as "90", counts as three minutes.
int segonsExercici(const QString &hc)
{
    if (hc.trimmed().isEmpty())
        return 180;
    const int apostrof = hc.indexOf(QLatin1Char('\''));
    if (apostrof < 0)
        return 180;
    return static_cast<int>(store::jetVal(hc.left(apostrof))) * 60 + static_cast<int>(store::jetVal(hc.mid(apostrof + 1)));
}

}  // namespace passage_order
