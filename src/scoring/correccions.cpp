#include "scoring/correccions.h"

#include <QVariant>

#include "scoring/identitat.h"
#include "scoring/rutesmobils.h"
#include "store/clauparticipants.h"
#include "store/database.h"
#include "store/escripturaexacta.h"

namespace scoring {

namespace {

const QString TaulaCorreccions = QStringLiteral("Correccions");

// The mark columns in the order of the strip's boxes: the only names the record keeps.
const QStringList &columnesDeNota()
{
    static const QStringList c{QStringLiteral("D1"),     QStringLiteral("D2"),     QStringLiteral("D3"),
                               QStringLiteral("D4"),     QStringLiteral("E1"),     QStringLiteral("E2"),
                               QStringLiteral("E3"),     QStringLiteral("E4"),     QStringLiteral("E5"),
                               QStringLiteral("E6"),     QStringLiteral("PANALL"), QStringLiteral("PANALT"),
                               QStringLiteral("PANALO"), QStringLiteral("TEMPS")};
    return c;
}

// The record names the exercise by its participant's key (IdGim) and apparatus, so that it stays
// hers through every bib change without being moved; rows of the order of passage without a
// participant are named by their bib (Num) and keep no key. Every row also keeps the bib it was
// noted under. A file whose record is from before the key gets it at the upgrade (or on the first
// write, for a table the upgrade did not meet): each row then names the participant holding its
// bib, which the record's moves kept true.
void crearCorreccions(store::Database &db)
{
    if (db.hasTable(TaulaCorreccions)) {
        store::clauCorreccions(db);
        return;
    }
    store::crearTaulaCorreccions(db);
}

// The rows of the exercise of the bib on any apparatus: its participant's by her key; rows
// without a participant by their bib (also the record a participant gone left under the bib with
// its rows, which stayed there). Appends the values to bind.
QString onDelDorsal(store::Database &db, qint64 dorsal, QVariantList &valors)
{
    if (!db.hasColumn(TaulaCorreccions, QStringLiteral("IdGim"))) {
        valors << dorsal;
        return QStringLiteral("Num = ?");
    }
    if (const qint64 clau = clauDelDorsal(db, dorsal); clau != 0) {
        valors << clau;
        return QStringLiteral("IdGim = ?");
    }
    valors << dorsal;
    // (A participant whose entry the key index lost is still there: her record is hers.)
    return QStringLiteral("(Num = ? and (IdGim is null or not exists (Select * from gim g not indexed where g.IdGim = Correccions.IdGim)))");
}

// Notes the column (Num, Aparell, Columna, IdGim) unless the table itself already holds it: a
// unique index that lost the row's entry would let a second one in, and one that holds an entry
// of no row would ignore the new one: both are refused as the damaged file.
void anotarUna(store::Database &db, const QVariantList &fila)
{
    const bool seva = !fila.value(3).isNull();
    const int ja = store::comptarSenseIndex(
        db, TaulaCorreccions,
        seva ? QStringLiteral("IdGim = ? and Aparell = ? and Columna = ?") : QStringLiteral("IdGim is null and Num = ? and Aparell = ? and Columna = ?"),
        seva ? QVariantList{fila.value(3), fila.value(1), fila.value(2)} : QVariantList{fila.value(0), fila.value(1), fila.value(2)});
    if (ja == 0)
        store::executarExacte(db, QStringLiteral("Insert or ignore into Correccions (Num, Aparell, Columna, IdGim) values (?, ?, ?, ?)"),
                              fila, 1);
}

}  // namespace

void anotarCorreccions(store::Database &db, qint64 dorsal, int aparell, const QStringList &columnes)
{
    if (columnes.isEmpty())
        return;
    store::Transaction tx(db);
    crearCorreccions(db);
    const qint64 clau = clauDelDorsal(db, dorsal);
    for (const QString &c : columnes)
        if (columnesDeNota().contains(c))
            anotarUna(db, {dorsal, aparell, c, clau != 0 ? QVariant(clau) : QVariant()});
    tx.commit();
}

void oblidarCorreccions(store::Database &db, qint64 dorsal, int aparell)
{
    if (!db.hasTable(TaulaCorreccions))
        return;
    // Every row of the record on the apparatus, not only those its indexes still find: one left
    // behind would reach the exercise again, or a newcomer's on the bib.
    QVariantList valors;
    const QString on = onDelDorsal(db, dorsal, valors);
    store::executarSobreTotes(db, TaulaCorreccions, QString(), {}, QStringLiteral("(") + on + QStringLiteral(") and Aparell = ?"),
                              valors << aparell);
}

QStringList correccionsDesades(store::Database &db, qint64 dorsal, int aparell)
{
    if (!db.hasTable(TaulaCorreccions))
        return {};
    QVariantList valors;
    const QString on = onDelDorsal(db, dorsal, valors);
    QStringList desades;
    for (const QVariantList &r : db.rows(QStringLiteral("Select Columna from Correccions not indexed where ") + on +
                                             QStringLiteral(" and Aparell = ?"),
                                         valors << aparell))
        desades << r.value(0).toString();
    QStringList out;
    for (const QString &c : columnesDeNota())
        if (desades.contains(c, Qt::CaseInsensitive))
            out << c;
    return out;
}

namespace {

// Takes out the record `fila` read from the table itself (its key, then its row id) by the delete
// `sql` of its key: the index the delete finds it through must lead to that very row. An entry that
// leads to another record's row (another bib's correction) refuses the write as the damaged file,
// never taking that record out in its place.
void treureLaSeva(store::Database &db, const QString &sql, const QVariantList &fila)
{
    store::executarSobreFiles(db, sql, fila.mid(0, 3), {fila.value(3).toLongLong()});
}

}  // namespace

void moureCorreccions(store::Database &db, const QHash<qint64, qint64> &nous)
{
    if (nous.isEmpty())
        return;
    // The phones' routes without a key follow the same rows, in the same write: a move refused
    // moves neither.
    store::Transaction tx(db);
    seguirRutesMobils(db, nous);
    if (!db.hasTable(TaulaCorreccions)) {
        tx.commit();
        return;
    }
    store::clauCorreccions(db);
    // Only the record of rows without a participant moves: a participant's stays hers by her key.
    // Every record that moves is taken out first and then put under its new bib, so that a bib
    // moving onto one that moves away in the same call never meets its old record.
    // The records are read from the table itself: an index that lost entries while the file was
    // open would leave some behind under the old bib. Each is taken out by its index, which must
    // lead to that very row, or the move is refused as the damage it shows.
    QList<QVariantList> mogudes;
    for (const QVariantList &r :
         db.rows(QStringLiteral("Select Num, Aparell, Columna, rowid from Correccions not indexed where IdGim is null")))
        if (nous.contains(r.value(0).toLongLong()))
            mogudes << r;
    for (const QVariantList &r : mogudes)
        treureLaSeva(db, QStringLiteral("Delete from Correccions where IdGim is null and Num = ? and Aparell = ? and Columna = ?"), r);
    for (const QVariantList &r : mogudes)
        anotarUna(db, {nous.value(r.value(0).toLongLong()), r.value(1), r.value(2), QVariant()});
    tx.commit();
}

void oblidarCorreccionsDelDorsal(store::Database &db, qint64 dorsal)
{
    // The phones' routes without a key to the bib's rows lead nowhere; a route with her key leads
    // nowhere by itself once she is gone.
    store::Transaction tx(db);
    perdreRutesMobilsDelDorsal(db, dorsal);
    if (db.hasTable(TaulaCorreccions)) {
        // Her exercises go with her: no record of hers reaches a newcomer on the bib, not even one
        // an index that lost entries would pass over.
        QVariantList valors;
        const QString on = onDelDorsal(db, dorsal, valors);
        store::executarSobreTotes(db, TaulaCorreccions, QString(), {}, on, valors);
        if (db.hasColumn(TaulaCorreccions, QStringLiteral("IdGim")))
            store::executarSobreTotes(db, TaulaCorreccions, QString(), {}, QStringLiteral("IdGim is null and Num = ?"), {dorsal});
    }
    tx.commit();
}

void oblidarTotesLesCorreccions(store::Database &db)
{
    if (!db.hasTable(TaulaCorreccions))
        return;
    db.execute(QStringLiteral("Delete from Correccions"));
}

void oblidarCorreccionsSenseExercici(store::Database &db)
{
    if (!db.hasTable(TaulaCorreccions))
        return;
    store::Transaction tx(db);
    // Each record found without its exercise is taken out by its own key only once the tables
    // themselves, through no index, confirm it: an index of the order that lost the exercise's
    // entries while the file was open would take a record whose exercise is still there. Such a
    // record refuses the whole write as the damaged file.
    if (!db.hasColumn(TaulaCorreccions, QStringLiteral("IdGim"))) {
        const QString senseExercici = QStringLiteral("not exists (Select * from Rot%1 where Rot.Num = Correccions.Num and "
                                                     "Rot.Aparell = Correccions.Aparell)");
        const auto senseElSeu =
            db.rows(QStringLiteral("Select Num, Aparell, Columna, rowid from Correccions not indexed where ") + senseExercici.arg(QString()));
        for (const QVariantList &r : senseElSeu)
            treureLaSeva(db,
                         QStringLiteral("Delete from Correccions where Num = ? and Aparell = ? and Columna = ? and ") +
                             senseExercici.arg(QStringLiteral(" not indexed")),
                         r);
        tx.commit();
        return;
    }
    // A participant's record goes when she has no exercise on the apparatus under the bib she holds
    // (or, gone, her rows left under the bib are gone too, or another holds it); one of rows without
    // a participant when its rows are gone, or a participant holds the bib now (the record was not
    // hers).
    const QString seva = QStringLiteral(
        "not exists (Select * from Rot%1 where Rot.Aparell = Correccions.Aparell and Rot.Num in (Select g.Dorsal from gim g%1 "
        "where g.IdGim = Correccions.IdGim)) and (exists (Select * from gim g%1 where g.IdGim = Correccions.IdGim) or exists "
        "(Select * from gim g where g.Dorsal = Correccions.Num) or not exists (Select * from Rot%1 where Rot.Num = "
        "Correccions.Num and Rot.Aparell = Correccions.Aparell))");
    const auto deSeves = db.rows(QStringLiteral("Select IdGim, Aparell, Columna, rowid from Correccions not indexed where IdGim is not null and ") +
                                 seva.arg(QString()));
    for (const QVariantList &r : deSeves)
        treureLaSeva(db,
                     QStringLiteral("Delete from Correccions where IdGim = ? and Aparell = ? and Columna = ? and ") +
                         seva.arg(QStringLiteral(" not indexed")),
                     r);
    const QString sense = QStringLiteral("(not exists (Select * from Rot%1 where Rot.Num = Correccions.Num and Rot.Aparell = "
                                         "Correccions.Aparell) or exists (Select * from gim g where g.Dorsal = Correccions.Num))");
    const auto senseParticipant =
        db.rows(QStringLiteral("Select Num, Aparell, Columna, rowid from Correccions not indexed where IdGim is null and ") + sense.arg(QString()));
    for (const QVariantList &r : senseParticipant)
        treureLaSeva(db,
                     QStringLiteral("Delete from Correccions where IdGim is null and Num = ? and Aparell = ? and Columna = ? and ") +
                         sense.arg(QStringLiteral(" not indexed")),
                     r);
    tx.commit();
}

}  // namespace scoring
