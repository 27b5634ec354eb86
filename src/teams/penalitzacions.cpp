/*
 * Turns typed team penalties into stored rows of PenEquip and carries their per-club sums into
 * gim.PenEquip. A value is checked key by key while it is typed, then brought to a fixed form with
 * a point, and the row is inserted or its edited cells updated. Deleting rows renumbers the
 * remaining ones. None of these edits touches gim: its column changes only when gravarPenalEquip
 * runs afterwards with its flags set. The caller holds the penalty counter and the separator flag
 * between calls.
 */
#include "teams/penalitzacions.h"

#include <QHash>

#include "store/canvis.h"
#include "store/database.h"
#include "teams/valorsequip.h"
#include "store/jetfunctions.h"

namespace teams {

ValorPenalitzacio normalitzarPenalitzacio(const QString &typed)
{
    ValorPenalitzacio r;
    QString v = typed;
    if (v.startsWith(QLatin1Char('.'))) {
        r.valid = false;
        return r;
    }
    // An empty value stays valid with empty text, so it remains distinct from a typed zero, which
    // becomes "0".
    if (v.isEmpty())
        return r;
    // A value that reads as zero is kept as "0".
    if (llegirMilesimes(v) == 0) {
        r.text = QStringLiteral("0");
        return r;
    }
    const int punt = int(v.indexOf(QLatin1Char('.')));
    // Two integer digits at most: a longer value does not fit the stored form.
    if ((punt < 0 ? v.size() : punt) > 2) {
        r.valid = false;
        return r;
    }
    // From here the point has to sit at index 2, because the decimals are cut from index 3: "1.5"
    // becomes "01.5", "5" becomes "05." and "12" becomes "12.".
    if (v.size() > 1 && v.at(1) == QLatin1Char('.'))
        v.prepend(QLatin1Char('0'));
    if (v.size() == 1)
        v = QLatin1Char('0') + v + QLatin1Char('.');
    if (v.size() == 2)
        v += QLatin1Char('.');
    // Extra decimals are cut, not rounded, and missing ones filled with zeros: "12.3456" gives
    // "345", "01.5" gives "500".
    QString decimals = v.mid(3, 3);
    while (decimals.size() < 3)
        decimals += QLatin1Char('0');
    r.text = v.left(3) + decimals;
    return r;
}

JudiciTecla jutjarTecla(const QString &textActual, bool &separador, QChar tecla, bool backspace, bool escape,
                        bool enter)
{
    // The flag outlives each key, so it is cleared once the text is too short to hold a separator:
    // at most one character, or two with no point second. With "1." it stays set; from three
    // characters on it is left as it was.
    if (textActual.size() <= 1 || (textActual.size() < 3 && textActual.at(1) != QLatin1Char('.')))
        separador = false;
    JudiciTecla j;
    if (enter) {
        j.judici = TeclaPenalitzacio::Seguent;
    } else if (backspace || escape || tecla.isDigit()) {
        j.judici = TeclaPenalitzacio::Acceptada;
        j.caracter = tecla;
    } else if (tecla == QLatin1Char('.') || tecla == QLatin1Char(',')) {
        if (!separador && !textActual.isEmpty()) {
            separador = true;
            j.judici = TeclaPenalitzacio::Acceptada;
            j.caracter = QLatin1Char('.');
        }
    }
    return j;
}

QString numeroPenalitzacio(int n)
{
    return QStringLiteral("PEN") + QString::number(n);
}

QList<Penalitzacio> llegirPenalitzacions(store::Database &db)
{
    QList<Penalitzacio> out;
    // NumPen is text and may repeat, so IdAuto settles the order of equal numbers.
    store::Query q = db.query(QStringLiteral("select IdAuto, NumPen, Club, VarPen, Descripcio from PenEquip order by NumPen, IdAuto"));
    while (q.next()) {
        Penalitzacio p;
        p.id = q.value(0).toLongLong();
        p.numero = q.text(1);
        p.club = q.text(2);
        p.valor = q.text(3);
        p.descripcio = q.text(4);
        out << p;
    }
    return out;
}

int comptarPenalitzacions(store::Database &db)
{
    try {
        return db.scalar(QStringLiteral("select count(*) from PenEquip")).toInt();
    } catch (const store::StoreError &) {
        return 0;
    }
}

QStringList clubsPenalitzables(store::Database &db)
{
    QStringList out;
    try {
        // The comparison with '' also leaves out rows whose club is null.
        store::Query q = db.query(QStringLiteral("select club from gim where club <> '' group by club order by club"));
        while (q.next())
            out << q.text(0);
    } catch (const store::StoreError &) {
    }
    return out;
}

bool desarPenalitzacio(store::Database &db, Penalitzacio &p, int &comptador)
{
    if (p.club.isEmpty())
        return false;
    // A new penalty takes the next number once it is stored: a write that fails uses none up.
    const QString numero = p.numero.isEmpty() ? numeroPenalitzacio(comptador + 1) : p.numero;
    db.execute(QStringLiteral("insert into PenEquip (NumPen, Club, VarPen, Descripcio) values (?, ?, ?, ?)"),
               {numero, p.club, p.valor, p.descripcio});
    if (p.numero.isEmpty())
        ++comptador;
    p.numero = numero;
    // Must follow the insert on the same connection, before any other insert, or p would take
    // another row's key.
    p.id = db.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
    return true;
}

bool desarCanvisPenalitzacio(store::Database &db, const Penalitzacio &carregada, const Penalitzacio &ara)
{
    const QStringList columnes{QStringLiteral("Club"), QStringLiteral("VarPen"), QStringLiteral("Descripcio")};
    // Only SenseRegistre gives false; every other outcome of the write counts as stored.
    return store::escriureCanvis(db, QStringLiteral("PenEquip"), QStringLiteral("IdAuto = ?"), {carregada.id},
                                 store::campsEditats(columnes, {carregada.club, carregada.valor, carregada.descripcio},
                                                     {ara.club, ara.valor, ara.descripcio})) != store::Escriptura::SenseRegistre;
}

int renumerarPenalitzacions(store::Database &db)
{
    store::Transaction tx(db);
    // The keys are read in full before the first update. IdAuto keeps the order of entry: if keys
    // 3, 7 and 9 remain, they become PEN1, PEN2 and PEN3.
    const QList<QVariantList> ids = db.rows(QStringLiteral("select IdAuto from PenEquip order by IdAuto"));
    int k = 0;
    for (const QVariantList &r : ids)
        db.execute(QStringLiteral("update PenEquip set NumPen = ? where IdAuto = ?"), {numeroPenalitzacio(++k), r.value(0)});
    tx.commit();
    return k;
}

int esborrarPenalitzacions(store::Database &db, const QList<qint64> &ids)
{
    store::Transaction tx(db);
    for (qint64 id : ids)
        db.execute(QStringLiteral("delete from PenEquip where IdAuto = ?"), {id});
    // Runs before the outer commit and opens its own Transaction inside this one, so Transaction
    // has to support nesting.
    const int n = renumerarPenalitzacions(db);
    tx.commit();
    return n;
}

QList<PenalitzacioClub> penalitzacionsPerClub(store::Database &db)
{
    // Clubs are told apart as the file compares names (without case); each keeps the spelling of
    // its first penalty.
    QList<PenalitzacioClub> out;
    // Maps a folded club name to its position in out; positions stay valid when the list grows,
    // while pointers to its elements might not.
    QHash<QString, qsizetype> index;
    store::Query q = db.query(QStringLiteral("select Club, VarPen from PenEquip order by Club"));
    while (q.next()) {
        const QString club = q.text(0);
        if (club.isEmpty())
            continue;
        const QString clau = store::jetClau(club);
        auto it = index.constFind(clau);
        if (it == index.constEnd()) {
            it = index.insert(clau, out.size());
            out.push_back({club, clau, 0});
        }
        out[*it].milesimes += llegirMilesimes(q.value(1));
    }
    return out;
}

QVariant valorPenEquip(qint64 milesimes)
{
    // The null keeps a string type. A sum of 1500 thousandths is written as "01,500", with a
    // comma, unlike the point in VarPen.
    return milesimes == 0 ? QVariant(QMetaType(QMetaType::QString)) : QVariant(formatEquipCurt(milesimes));
}

bool gravarPenalEquip(store::Database &db, int siHiHaCanviPen, int siSHaEsborrat)
{
    bool canviat = false;
    store::Transaction tx(db);
    // Clearing has to come before the sums are written, or it would wipe them. With this flag
    // alone the column ends up null for every club.
    if (siSHaEsborrat == 1) {
        db.execute(QStringLiteral("update gim set PenEquip = null"));
        canviat = true;
    }
    if (siHiHaCanviPen == 1) {
        canviat = true;
        // Reaches only clubs that still have a row in PenEquip; a club whose last penalty was
        // deleted keeps its old sum unless the clearing step ran.
        for (const PenalitzacioClub &p : penalitzacionsPerClub(db))
            db.execute(QStringLiteral("update gim set PenEquip = ? where club = ?"), {valorPenEquip(p.milesimes), p.club});
    }
    tx.commit();
    return canviat;
}

}  // namespace teams
