#include "scoring/correccions.h"

#include <QVariant>

#include "scoring/rutesmobils.h"
#include "store/database.h"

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

}  // namespace

void anotarCorreccions(store::Database &db, int dorsal, int aparell, const QStringList &columnes)
{
    if (columnes.isEmpty())
        return;
    store::Transaction tx(db);
    db.execute(QStringLiteral("Create table if not exists Correccions (Num INTEGER NOT NULL, Aparell INTEGER NOT NULL, "
                              "Columna TEXT COLLATE JET NOT NULL, primary key (Num, Aparell, Columna))"));
    for (const QString &c : columnes)
        if (columnesDeNota().contains(c))
            db.execute(QStringLiteral("Insert or ignore into Correccions (Num, Aparell, Columna) values (?, ?, ?)"),
                       {dorsal, aparell, c});
    tx.commit();
}

void oblidarCorreccions(store::Database &db, int dorsal, int aparell)
{
    if (!db.hasTable(TaulaCorreccions))
        return;
    db.execute(QStringLiteral("Delete from Correccions where Num = ? and Aparell = ?"), {dorsal, aparell});
}

QStringList correccionsDesades(store::Database &db, int dorsal, int aparell)
{
    if (!db.hasTable(TaulaCorreccions))
        return {};
    QStringList desades;
    for (const QVariantList &r :
         db.rows(QStringLiteral("Select Columna from Correccions where Num = ? and Aparell = ?"), {dorsal, aparell}))
        desades << r.value(0).toString();
    QStringList out;
    for (const QString &c : columnesDeNota())
        if (desades.contains(c, Qt::CaseInsensitive))
            out << c;
    return out;
}

void moureCorreccions(store::Database &db, const QHash<qint64, qint64> &nous)
{
    if (nous.isEmpty())
        return;
    // The phones' routes follow the same participants.
    seguirRutesMobils(db, nous);
    store::Transaction tx(db);
    if (!db.hasTable(TaulaCorreccions))
        return;
    // Every record that moves is taken out first and then put under its new bib, so that a bib
    // moving onto one that moves away in the same call never meets its old record.
    QList<QVariantList> mogudes;
    for (const QVariantList &r : db.rows(QStringLiteral("Select Num, Aparell, Columna from Correccions")))
        if (nous.contains(r.value(0).toLongLong()))
            mogudes << r;
    for (const QVariantList &r : mogudes)
        db.execute(QStringLiteral("Delete from Correccions where Num = ? and Aparell = ? and Columna = ?"), r);
    for (const QVariantList &r : mogudes)
        db.execute(QStringLiteral("Insert or ignore into Correccions (Num, Aparell, Columna) values (?, ?, ?)"),
                   {nous.value(r.value(0).toLongLong()), r.value(1), r.value(2)});
    tx.commit();
}

void oblidarCorreccionsDelDorsal(store::Database &db, qint64 dorsal)
{
    // Her bib's exercises go with her: no phone's mark given for her reaches a newcomer on the bib.
    perdreRutesMobilsDelDorsal(db, dorsal);
    if (!db.hasTable(TaulaCorreccions))
        return;
    db.execute(QStringLiteral("Delete from Correccions where Num = ?"), {dorsal});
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
    db.execute(QStringLiteral("Delete from Correccions where not exists (Select * from Rot where Rot.Num = Correccions.Num "
                              "and Rot.Aparell = Correccions.Aparell)"));
}

}  // namespace scoring
