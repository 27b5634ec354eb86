/*
 * Copies one exercise and one participant's results from the competition database into a second
 * database file whose table and key column names depend on the language. The names come first,
 * looked up in the message table, and the copy then uses them for its SQL. The exercise is written
 * before the results, each half by finding the target row, building one Update and running it. No
 * transaction spans the two halves, so an error in the results leaves the exercise already
 * updated.
 */
#include "network/clon.h"

#include <QTime>
#include <QVariant>

#include "common/messages.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace network {

namespace {

// A table or column name of the mirror between brackets; a name that brackets cannot hold is
// refused (the names come from the message table, never from the user).
QString nomClon(const QString &nom)
{
    if (nom.isEmpty() || nom.contains(QLatin1Char(']')) || nom.contains(QLatin1Char('[')))
        throw store::StoreError(3265, QStringLiteral("Item not found in this collection."));
    return QLatin1Char('[') + nom + QLatin1Char(']');
}

QString araText()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

// Only the exercises table has its blanks turned into underscores. The other names keep any blank
// they have, which the brackets put on later allow in SQL.
NomsClon NomsClon::perIdioma(int idioma)
{
    NomsClon n;
    n.taulaExercicis = common::Missatge(754, idioma).replace(QLatin1Char(' '), QLatin1Char('_'));
    n.columnaDorsal = common::Missatge(696, idioma);
    n.columnaAparell = common::Missatge(753, idioma);
    n.taulaResultats = common::Missatge(69, idioma);
    n.columnaNumero = common::Missatge(473, idioma);
    return n;
}

void ENVIARDADESCOMPETICIOCLONADA(store::Database &competicio, const QString &fitxerClon, int dorsal, int aparell,
                                  const NomsClon &noms)
{
    store::Database clon = store::Database::open(fitxerClon);

    // The exercise: fields 10 to 31 by position, then a few by name, and the time of the copy.
    const QStringList colsRot = competicio.columnNames(QStringLiteral("Rot"));
    const QList<QVariantList> rot =
        competicio.rows(QStringLiteral("Select * from Rot not indexed where Num = ? and Aparell = ?;"), {dorsal, aparell});
    // The bracketed form is for SQL text only; columnNames gets the bare name.
    const QString taulaEx = nomClon(noms.taulaExercicis);
    const QStringList colsEx = clon.columnNames(noms.taulaExercicis);
    const QString onEx = QStringLiteral(" where ") + nomClon(noms.columnaDorsal) + QStringLiteral(" = ? and ") +
                         nomClon(noms.columnaAparell) + QStringLiteral(" = ?");
    // The row is pinned by its rowid, so the Update changes a single row even if several share the
    // same bib and apparatus.
    const QVariant rowidEx = clon.scalar(QStringLiteral("Select rowid from ") + taulaEx + onEx + QStringLiteral(" limit 1;"),
                                         {dorsal, aparell});
    if (!rot.isEmpty() && rowidEx.isValid() && !rowidEx.isNull()) {
        const QVariantList &f = rot.first();
        QStringList sets;
        QVariantList valors;
        // Positions count from 0 and are shared by both tables: the value at index 10 of Rot goes
        // to whatever column the mirror has at index 10, under the mirror's own name. A shorter
        // Rot ends the loop early, but a shorter mirror throws before anything is written.
        for (int i = 10; i <= 31 && i < colsRot.size(); ++i) {
            if (i >= colsEx.size())
                throw store::StoreError(3265, QStringLiteral("Item not found in this collection."));
            sets << nomClon(colsEx.at(i)) + QStringLiteral(" = ?");
            valors << f.value(i);
        }
        // These are matched by name, ignoring case, wherever Rot holds them. One that Rot lacks is
        // written as null, while the mirror must have them all or the Update fails.
        for (const char *nom : {"PanalL", "PanalT", "PanalO", "NoPuntuar", "E5", "E6"}) {
            const QString n = QString::fromLatin1(nom);
            qsizetype j = -1;
            for (qsizetype k = 0; k < colsRot.size(); ++k)
                if (colsRot.at(k).compare(n, Qt::CaseInsensitive) == 0)
                    j = k;
            sets << nomClon(n) + QStringLiteral(" = ?");
            valors << (j >= 0 ? f.value(int(j)) : QVariant());
        }
        sets << QStringLiteral("[Time] = ?");
        valors << araText();
        // Values bind in order, so the rowid must come last, for the where clause.
        valors << rowidEx;
        clon.execute(QStringLiteral("Update ") + taulaEx + QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" where rowid = ?;"),
                     valors);
    }

    // The participant's results into fixed positions of the results table.
    static const QPair<const char *, int> posicions[] = {
        {"Corda", 9},       {"Aro", 10},       {"Pilota", 11},    {"Masses", 12},     {"Cinta", 15},   {"Mans", 16},
        {"Total", 17},      {"RanCor", 18},    {"RanAro", 19},    {"RanPil", 20},     {"RanMas", 21},  {"RanCin", 22},
        {"RanMan", 23},     {"RanTot", 24},    {"EquipCor", 25},  {"EquipAro", 26},   {"EquipPil", 27}, {"EquipMas", 28},
        {"EquipCin", 29},   {"EquipMan", 30},  {"EquipTot", 31},  {"EquipTotal", 32}, {"PenEquip", 33}, {"ClasMillor", 34},
        {"RanEquip", 39},   {"QCor", 40},      {"QAro", 41},      {"QPil", 42},       {"QMas", 43},    {"QCin", 44},
        {"QMan", 45},       {"QTot", 46},      {"QEquip", 47},    {"QConjun", 48}};
    // The columns are selected in the order of the table above, so the n-th value read belongs to
    // its n-th pair.
    QStringList fonts;
    for (const auto &p : posicions)
        fonts << QLatin1Char('[') + QString::fromLatin1(p.first) + QLatin1Char(']');
    const QList<QVariantList> gim = competicio.rows(
        QStringLiteral("Select ") + fonts.join(QStringLiteral(", ")) + QStringLiteral(" from Gim where Dorsal = ?;"), {dorsal});
    const QString taulaRes = nomClon(noms.taulaResultats);
    const QStringList colsRes = clon.columnNames(noms.taulaResultats);
    const QVariant rowidRes = clon.scalar(QStringLiteral("Select rowid from ") + taulaRes + QStringLiteral(" where ") +
                                              nomClon(noms.columnaNumero) + QStringLiteral(" = ? limit 1;"),
                                          {dorsal});
    if (!gim.isEmpty() && rowidRes.isValid() && !rowidRes.isNull()) {
        QStringList sets;
        QVariantList valors;
        int i = 0;
        for (const auto &p : posicions) {
            // The highest position is 48, so the mirror's table needs at least 49 columns; with
            // fewer, the results are not written at all.
            if (p.second >= colsRes.size())
                throw store::StoreError(3265, QStringLiteral("Item not found in this collection."));
            sets << nomClon(colsRes.at(p.second)) + QStringLiteral(" = ?");
            // The counter follows the pairs, not the positions: value 0, Corda, goes to column 9,
            // and value 4, Cinta, to column 15.
            valors << gim.first().value(i++);
        }
        sets << QStringLiteral("[Time] = ?");
        valors << araText() << rowidRes;
        clon.execute(QStringLiteral("Update ") + taulaRes + QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" where rowid = ?;"),
                     valors);
    }
}

}  // namespace network
