/*
 * Gathers what a start list shows: its rows, its captions and the pictures of its apparatus.
 * llistaSortida reads rot and then adds each gymnast's Fed from gim. Both picture functions rely
 * on rutinaCategoria for group routines and fall back to the plain apparatus when no routine
 * applies or the store throws, whereas llistaSortida lets a StoreError reach its caller.
 */
#include "sortida.h"

#include <QHash>

#include "common/messages.h"
#include "store/database.h"
#include "store/groupapparatus.h"
#include "store/storeerror.h"

namespace display {

namespace {

Presentacio senzilla(int aparell)
{
    Presentacio p;
    p.aparell = aparell;
    return p;
}

QString nomCompte(const QString &n, std::initializer_list<int> valids)
{
    const int v = n.toInt();
    // Converting back and comparing rejects other spellings of a valid number: "5" gives
    // "objects-5", but "05" gives an empty name, as does a number outside the list.
    for (int ok : valids)
        if (v == ok && QString::number(v) == n)
            return QStringLiteral("objects-") + n;
    return QString();
}

Presentacio rutinaCategoria(store::Database &db, int aparell, const QString &categoria)
{
    const QVector<store::GroupSlot> caselles = store::groupSlotsOfCategory(db, categoria);
    // The order of the tests matters: the slot is indexed with aparell - 1, so an empty list or an
    // apparatus outside 1 to 6 must be ruled out first.
    if (caselles.isEmpty() || aparell < 1 || aparell > 6 || !caselles[aparell - 1].performed)
        return senzilla(aparell);
    const store::GroupSlot &s = caselles[aparell - 1];
    Presentacio p = senzilla(aparell);
    p.conjunt = true;
    // A second apparatus changes both the accepted counts and the pictures: objects "3" gives
    // "objects-3" with "objects-2" beside it, while with a single apparatus "3" gives no count
    // picture.
    if (s.second != 0) {
        p.aparell2 = s.second;
        p.compte = nomCompte(s.objects, {3, 6, 8});
        p.compte2 = QStringLiteral("objects-2");
    } else {
        p.compte = nomCompte(s.objects, {5, 8, 10});
    }
    return p;
}

}  // namespace

int numeroDeLEntrada(const QString &entrada)
{
    // The number must be followed by a space: "12 Anna" gives 12, while "12" alone or an entry
    // that begins with a space gives 0.
    const int blanc = int(entrada.indexOf(QLatin1Char(' ')));
    if (blanc < 0)
        return 0;
    bool ok = false;
    const int n = entrada.left(blanc).trimmed().toInt(&ok);
    return ok ? n : 0;
}

QVector<FilaSortida> llistaSortida(store::Database &db, int aparell, int subdivisio, int rotacio)
{
    QVector<FilaSortida> files;
    store::Query q = db.query(QStringLiteral("select club,nom,num,categoria from rot where Aparell = ? and "
                                             "subdivisio = ? and rotacio = ? order by ordrepas"),
                              {aparell, subdivisio, rotacio});
    while (q.next()) {
        FilaSortida f;
        f.club = q.text(0);
        f.nom = q.text(1);
        f.num = q.value(2).toInt();
        f.categoria = q.text(3);
        files << f;
    }
    if (files.isEmpty())
        return files;
    QHash<int, QString> feds;
    store::Query g = db.query(QStringLiteral("select Dorsal, Fed from gim where Dorsal in (select num from rot where "
                                             "Aparell = ? and subdivisio = ? and rotacio = ?)"),
                              {aparell, subdivisio, rotacio});
    while (g.next()) {
        const int dorsal = g.value(0).toInt();
        // The first gim row of a bib wins. A bib without one gets an empty fed below, and its row
        // stays in the list.
        if (!feds.contains(dorsal))
            feds.insert(dorsal, g.text(1));
    }
    for (FilaSortida &f : files)
        f.fed = feds.value(f.num);
    return files;
}

RotulsSortida rotulsSortida(int subdivisio, int rotacio, int idioma)
{
    const auto text = [idioma](int code) { return common::MissatgeOr(code, idioma, QString()); };
    RotulsSortida r;
    if (subdivisio != 0) {
        r.sub = QString::number(subdivisio) + text(260);
        r.rot = QString::number(rotacio) + text(265);
    } else {
        // Rotations 1 to 9 take message codes 332 to 340; another value leaves r.sub empty.
        if (rotacio >= 1 && rotacio <= 9)
            r.sub = text(331 + rotacio).toUpper();
        // The same message follows a number in the other branch; standing alone here, it loses its
        // first two characters.
        r.rot = text(265).mid(2);
    }
    return r;
}

Presentacio imatgesRanquingAparell(store::Database &db, int aparell, bool conjunts, const QString &categoria)
{
    if (!conjunts)
        return senzilla(aparell);
    try {
        return rutinaCategoria(db, aparell, categoria);
    } catch (const store::StoreError &) {
        return senzilla(aparell);
    }
}

Presentacio imatgesSortida(store::Database &db, int aparell, int subdivisio, int rotacio)
{
    try {
        const QString sql = QStringLiteral("select categoria from rot where Aparell = ? and subdivisio = ? and "
                                           "rotacio = ? and Conjunt = %1 order by ordrepas");
        const QVariantList valors{aparell, subdivisio, rotacio};
        // A single row that is not a group is enough for the plain apparatus, even in a mixed
        // rotation.
        if (db.query(sql.arg(QStringLiteral("false")), valors).next())
            return senzilla(aparell);
        store::Query q = db.query(sql.arg(QStringLiteral("true")), valors);
        if (!q.next())
            return senzilla(aparell);
        // The first group in order of passage decides the routine for the whole rotation, whatever
        // categories follow.
        return rutinaCategoria(db, aparell, q.text(0));
    } catch (const store::StoreError &) {
        return senzilla(aparell);
    }
}

}  // namespace display
