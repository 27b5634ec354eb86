/*
 * Checks the participants' marks in gim, repairs what it can and lists who lacks a mark on each
 * apparatus. verificarResultats cleans the table, chooses a mode and then walks either gim itself
 * or the rotation rows in Rot, all in one transaction. Each participant's Total is recomputed
 * through totalVerificat once the marks are settled. The lines built by liniaFalta are later taken
 * apart by dorsalDeLinia, so the two must keep the same layout.
 */
#include "ranking/verificacio.h"

#include <algorithm>
#include <functional>

#include "common/apparatus.h"
#include "common/marks.h"
#include "common/messages.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace ranking {

namespace {

// Null and empty text both count as a missing mark; a zero written as text is a mark.
bool present(const QVariant &v)
{
    return !v.isNull() && !v.toString().isEmpty();
}

// A step that fails is passed over; the check goes on.
template <typename F>
void pas(F &&f)
{
    // Only StoreError is swallowed. Variables the step had not yet assigned keep their earlier
    // value, so callers give them a meaningful start.
    try {
        f();
    } catch (const store::StoreError &) {
    }
}

const char *const columnesNetejades[] = {
    "Pilota", "Masses", "Aro", "Cinta", "Mans", "Corda", "Total", "RanAro", "RanPil", "RanMas", "RanCin", "RanMan",
    "RanCor", "RanTot", "RanEquip", "Desempat", "ClasMillor", "EquipAro", "EquipPil", "EquipMas", "EquipCin",
    "EquipMan", "EquipCor", "EquipTot", "EquipTotal", "QCor", "QAro", "QPil", "QMas", "QCin", "QMan", "QTot",
    "QConjun", "QEquip", "PenEquip"};

}  // namespace

// Returns Null when no mark is present, which keeps "no marks" apart from a total of zero. With
// selNotes and numNotes 2, values 9500, 8250 and 9000 give 9500 + 9000 = 18500. A numNotes outside
// 1 to 5, or not below the number of marks, sums them all.
QVariant totalVerificat(const QVariant marks[6], bool selNotes, int numNotes)
{
    QVector<qint64> valors;
    for (int i = 0; i < 6; ++i)
        if (present(marks[i]))
            valors << common::markThousandths(marks[i].toString());
    if (valors.isEmpty())
        return QVariant();
    // The best marks by value (the stored marks have one width, so this is also their text order).
    if (selNotes && numNotes >= 1 && numNotes <= 5 && valors.size() > numNotes) {
        std::sort(valors.begin(), valors.end(), std::greater<qint64>());
        valors.resize(numNotes);
    }
    qint64 suma = 0;
    for (qint64 v : valors)
        suma += v;
    return common::allAroundText(suma);
}

// Returns true only after a write, so the caller can count corrections; an unknown row or an
// unchanged Total gives false.
bool verificarGravarTotal(store::Database &db, qint64 rowid, bool selNotes, int numNotes)
{
    const QList<QVariantList> files =
        db.rows(QStringLiteral("select Corda, Aro, Pilota, Masses, Cinta, Mans, Total from gim where rowid = ?"), {rowid});
    if (files.isEmpty())
        return false;
    const QVariantList &f = files.first();
    QVariant marks[6];
    for (int i = 0; i < 6; ++i)
        marks[i] = f.value(i);
    const QVariant total = totalVerificat(marks, selNotes, numNotes);
    const QVariant actual = f.value(6);
    // Totals are compared as text, so one equal in value but written differently is rewritten.
    // When no mark is left, any non-null Total is replaced by Null.
    const bool canvia = total.isNull() ? !actual.isNull() : actual.isNull() || actual.toString() != total.toString();
    if (!canvia)
        return false;
    db.execute(QStringLiteral("update gim set Total = ? where rowid = ?"), {total, rowid});
    return true;
}

QString liniaFalta(int aparell, int idioma, const QString &dorsal, const QString &nom, const QString &club,
                   const QString &categoria)
{
    const QString nomAparell = common::apparatusName(aparell, idioma).toUpper();
    const QString falta = common::Missatge(463, idioma);
    // Language 3 puts the apparatus name before the message; the others put it after.
    const QString cap = idioma == 3 ? nomAparell + QLatin1Char(' ') + falta : falta + QLatin1Char(' ') + nomAparell;
    return cap + QStringLiteral(" : ") + dorsal.toUpper() + QStringLiteral("  ") + nom.toUpper() + QStringLiteral("  ")
           + club.toUpper() + QStringLiteral("  ") + categoria.toUpper();
}

QString dorsalDeLinia(const QString &linia)
{
    const int dos = linia.indexOf(QLatin1Char(':'));
    if (dos < 0)
        return QString();
    // Skips the colon and the blank after it, then reads up to the next blank: "X : 12  Y" leaves
    // "12  Y" and returns "12".
    const QString resta = linia.mid(dos + 2);
    const int blanc = resta.indexOf(QLatin1Char(' '));
    return (blanc < 0 ? resta : resta.left(blanc)).trimmed();
}

std::function<void()> &verificacioHook()
{
    static std::function<void()> hook;
    return hook;
}

ResultatVerificacio verificarResultats(store::Database &db, const OpcionsVerificacio &o)
{
    ResultatVerificacio r;
    // Every row id below (gim's is the participant's bib) is read inside the transaction that
    // writes by it.
    store::Transaction tx(db);
    // Clean-up: participants without bib or surname go; empty result texts become Null.
    pas([&] { db.execute(QStringLiteral("delete from gim where Dorsal is null or trim(Dorsal) = ''")); });
    // Deleting comes before any reading, so these participants appear in no list.
    pas([&] { db.execute(QStringLiteral("delete from gim where Cognoms is null or trim(Cognoms) = ''")); });
    for (const char *c : columnesNetejades) {
        const QString col = QString::fromLatin1(c);
        // Both %1 marks take the same column name. Each column is its own step, so one that fails
        // does not stop the rest.
        pas([&] { db.execute(QStringLiteral("update gim set %1 = null where %1 = ''").arg(col)); });
    }

    // Ordered by Num because the loop below treats consecutive rows with one Num as one
    // participant. If Rot cannot be read the list stays empty and the mode is not changed.
    QList<QVariantList> exercicis;
    pas([&] {
        exercicis = db.rows(QStringLiteral("select Num, Aparell, Nom, club, Categoria, TOTAL from Rot order by Num, Aparell"));
    });
    // Runs inside the open transaction and after Rot was read, so changes it makes to Rot are not
    // seen by this check.
    if (verificacioHook())
        verificacioHook()();
    if (o.seguentTrobat && !exercicis.isEmpty())
        r.mode = o.jutgesComptats ? ModeVerificacio::Escriptori : ModeVerificacio::NomesOrdre;

    auto afegir = [&](int aparell, const QVariant &dorsal, const QVariant &nom, const QVariant &club,
                      const QVariant &categoria) {
        // Lines and bibs are added in pairs, so the same index serves both.
        LlistaVerificacio &l = r.llistes[aparell - 1];
        l.linies << liniaFalta(aparell, o.idioma, dorsal.toString(), nom.toString(), club.toString(), categoria.toString());
        l.dorsals << dorsal.toLongLong();
    };
    auto recalcular = [&](qint64 rowid) {
        pas([&] {
            // A failed write throws before the increment and is not counted.
            if (verificarGravarTotal(db, rowid, o.selNotes, o.numNotes))
                ++r.correccions;
        });
    };

    if (r.mode == ModeVerificacio::Llista) {
        QList<QVariantList> gim;
        pas([&] {
            gim = db.rows(QStringLiteral("select rowid, Dorsal, Cognoms, club, Categoria, Corda, Aro, Pilota, Masses, "
                                         "Cinta, Mans from gim order by Dorsal"));
        });
        for (const QVariantList &g : gim) {
            for (int a = 1; a <= 6; ++a) {
                // Columns 5 to 10 of the query hold the marks, so apparatus 1 is Corda at 5 and
                // apparatus 6 is Mans at 10. Changing the select order breaks this.
                if (!o.acces[a - 1])
                    r.llistes[a - 1].senseAcces = true;
                else if (!present(g.value(4 + a)))
                    afegir(a, g.value(1), g.value(2), g.value(3), g.value(4));
            }
            recalcular(g.value(0).toLongLong());
        }
    } else {
        qint64 rowid = -1;
        QVariant numActual;
        bool primer = true;
        for (const QVariantList &e : exercicis) {
            const QVariant num = e.value(0);
            // primer forces the first row to open a participant even when its Num is null, like
            // the initial numActual.
            if (primer || num != numActual) {
                // The previous participant is totalled only now, after all its marks were updated.
                // For Num 5, 5, 7 the row of 7 triggers the total of 5, and 7 is totalled after
                // the loop.
                if (rowid >= 0)
                    recalcular(rowid);
                primer = false;
                numActual = num;
                rowid = -1;
                pas([&] {
                    const QVariant id = db.scalar(QStringLiteral("select rowid from gim where Dorsal = ?"), {num});
                    // A bib not found in gim, or a failed query, leaves -1 and all rows of that
                    // Num are skipped.
                    rowid = id.isNull() ? -1 : id.toLongLong();
                });
            }
            if (rowid < 0)
                continue;
            const int a = e.value(1).toInt();
            // Keeps the array index below within its six entries; a non-numeric Aparell converts
            // to 0 and is skipped too.
            if (a < 1 || a > 6)
                continue;
            if (!o.acces[a - 1]) {
                r.llistes[a - 1].senseAcces = true;
                continue;
            }
            const QString col = common::apparatusColumn(a);
            QVariant marca;
            pas([&] { marca = db.scalar(QStringLiteral("select %1 from gim where rowid = ?").arg(col), {rowid}); });
            const QVariant total = e.value(5);
            if (r.mode == ModeVerificacio::Escriptori) {
                // At the desk the TOTAL in Rot decides: without it the participant is listed and
                // any mark in gim is cleared, otherwise a differing mark is overwritten. Clearing
                // a mark does not itself add to correccions.
                if (!present(total)) {
                    afegir(a, num, e.value(2), e.value(3), e.value(4));
                    if (!marca.isNull())
                        pas([&] { db.execute(QStringLiteral("update gim set %1 = null where rowid = ?").arg(col), {rowid}); });
                } else if (marca.isNull() || marca.toString() != total.toString()) {
                    pas([&] {
                        db.execute(QStringLiteral("update gim set %1 = ? where rowid = ?").arg(col), {total.toString(), rowid});
                        ++r.correccions;
                    });
                }
            } else if (!present(marca)) {
                // In this mode Rot only says who should have a mark; the mark in gim is reported
                // when missing, not changed.
                afegir(a, num, e.value(2), e.value(3), e.value(4));
            }
        }
        if (rowid >= 0)
            recalcular(rowid);
    }

    // Closing lines of the lists that hold no participant.
    for (int a = 1; a <= 6; ++a) {
        LlistaVerificacio &l = r.llistes[a - 1];
        if (!l.linies.isEmpty())
            continue;
        const QString nom = common::apparatusName(a, o.idioma).toUpper();
        // Message 826 is for an apparatus without access, 460 for one where nobody is missing.
        l.linies << nom + QStringLiteral(" : ") + common::Missatge(l.senseAcces ? 826 : 460, o.idioma).toUpper();
        l.dorsals << 0;
        l.tancada = true;
    }
    // Not wrapped in pas, so a StoreError thrown here reaches the caller instead of a result.
    tx.commit();
    return r;
}

}  // namespace ranking
