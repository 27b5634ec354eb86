/*
 * Finds what changed between loaded values and present ones, and writes a record's changes back.
 * campsEditats pairs the two values of each column, campsCanviats keeps the pairs that mateixValor
 * finds different, and escriureCanvis updates just those columns in a transaction. canvisDeGraella
 * applies the same comparison to grid rows and returns the changes without writing them.
 * llistaColumnes and condicioFila build the SQL to read a row and to find it again by its values.
 */
#include "store/canvis.h"

#include <QByteArray>
#include <cmath>
#include <optional>

#include "store/database.h"

namespace store {

QList<CampEditat> campsEditats(const QStringList &columnes, const QVariantList &carregat, const QVariantList &ara)
{
    QList<CampEditat> camps;
    // The lists are matched by position; value(i) gives an invalid QVariant where a list is
    // shorter than columnes, and mateixValor treats that as empty.
    for (qsizetype i = 0; i < columnes.size(); ++i)
        camps << CampEditat{columnes.at(i), carregat.value(i), ara.value(i)};
    return camps;
}

bool esEnter(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

namespace {

bool esNombre(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}


// A number exactly: an integer as itself (no integer beyond 2^53 meets its neighbour through a
// double), any other as its double.
struct NombreExacte {
    bool enter = false;
    bool negatiu = false;  // an integer below zero
    quint64 magnitud = 0;  // an integer's absolute value
    double real = 0;
};

NombreExacte nombreEnterCanvi(qint64 i)
{
    NombreExacte n;
    n.enter = true;
    n.negatiu = i < 0;
    // Subtracting as unsigned also covers the lowest qint64, whose positive counterpart does not
    // fit in a qint64: -5 gives 5, and -2^63 gives 2^63.
    n.magnitud = i < 0 ? quint64(0) - quint64(i) : quint64(i);
    return n;
}

NombreExacte nombreExacteDe(const QVariant &v)
{
    // Unsigned values are taken apart first, since those above 2^63 - 1 do not fit the
    // toLongLong() used below.
    if (v.metaType().id() == QMetaType::ULongLong || v.metaType().id() == QMetaType::UInt) {
        NombreExacte n;
        n.enter = true;
        n.magnitud = v.toULongLong();
        return n;
    }
    if (esEnter(v))
        return nombreEnterCanvi(v.toLongLong());
    NombreExacte n;
    n.real = v.toDouble();
    return n;
}

bool mateixNombre(const NombreExacte &a, const NombreExacte &b)
{
    if (a.enter && b.enter)
        return a.negatiu == b.negatiu && a.magnitud == b.magnitud;
    if (!a.enter && !b.enter)
        return a.real == b.real;
    // An integer and a real: the same when the real is that very integer.
    const NombreExacte &e = a.enter ? a : b;
    const double d = a.enter ? b.real : a.real;
    // A fraction, an infinity, a NaN or an opposite sign cannot equal the integer: 2.5 against 2
    // ends here as different.
    if (!std::isfinite(d) || std::trunc(d) != d || (d < 0) != e.negatiu)
        return d == 0 && e.magnitud == 0;
    const double m = std::fabs(d);
    // 2^64: beyond every integer held.
    if (m >= 18446744073709551616.0)
        return false;
    // The conversion is defined because m is whole and below 2^64. The signs already agree, so
    // -3.0 against -3 compares 3 with 3.
    return quint64(m) == e.magnitud;
}

// A number as a box shows it: blanks around it, a point or a comma before the decimals; a text
// of digits alone is that very integer.
std::optional<NombreExacte> nombreDeText(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 i = t.toLongLong(&ok);
    if (ok)
        return nombreEnterCanvi(i);
    // Reached by whole numbers from 2^63 to 2^64 - 1, which would lose digits if read as a double.
    const quint64 u = t.toULongLong(&ok);
    if (ok) {
        NombreExacte n;
        n.enter = true;
        n.magnitud = u;
        return n;
    }
    // "9,50" is read as 9.5. "1.234,5" turns into a text with two points, which is no number, so
    // mateixValor reports it as different from any number.
    const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    NombreExacte n;
    n.real = d;
    return n;
}

}  // namespace

bool mateixValor(const QVariant &a, const QVariant &b)
{
    const auto buit = [](const QVariant &v) {
        return v.isNull() || !v.isValid() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()) ||
               (v.metaType().id() == QMetaType::QByteArray && v.toByteArray().isEmpty());
    };
    // Null, an empty text and empty bytes are one and the same value, so a blank box over a null
    // field is no change. Zero is not empty: 0 against "" is a change.
    if (buit(a) || buit(b))
        return buit(a) && buit(b);
    if (a.metaType().id() == QMetaType::QByteArray || b.metaType().id() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    // A number loaded from the file and the text of the box that shows it.
    if (esNombre(a) != esNombre(b)) {
        const QVariant &nombre = esNombre(a) ? a : b;
        const std::optional<NombreExacte> text = nombreDeText((esNombre(a) ? b : a).toString());
        return text && mateixNombre(*text, nombreExacteDe(nombre));
    }
    if (esNombre(a)) {
        // Two integers, or an integer and a real, exactly; two reals by value or by their text
        // (a single and the double it was read as).
        if (esEnter(a) || esEnter(b))
            return mateixNombre(nombreExacteDe(a), nombreExacteDe(b));
        return a.toString() == b.toString() || a.toDouble() == b.toDouble();
    }
    return a.toString() == b.toString();
}

bool mateixosValors(const QVariantList &a, const QVariantList &b)
{
    // Lists of different length differ even when the extra values are empty, unlike the rows in
    // canvisDeGraella.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!mateixValor(a.at(i), b.at(i)))
            return false;
    return true;
}

QList<CampEditat> campsCanviats(const QList<CampEditat> &camps)
{
    QList<CampEditat> canviats;
    for (const CampEditat &c : camps)
        if (!mateixValor(c.carregat, c.ara))
            canviats << c;
    return canviats;
}

Escriptura escriureCanvis(Database &db, const QString &taula, const QString &on, const QVariantList &valorsOn,
                          const QList<CampEditat> &camps)
{
    const QList<CampEditat> canviats = campsCanviats(camps);
    Transaction tx(db);
    // The record is looked for before the changes are considered, so one that is gone gives
    // SenseRegistre even when nothing was edited. Both early returns leave with nothing written.
    if (db.scalar(QStringLiteral("select count(*) from [%1] where %2").arg(taula, on), valorsOn).toLongLong() == 0)
        return Escriptura::SenseRegistre;
    if (canviats.isEmpty())
        return Escriptura::SenseCanvis;
    QStringList sets;
    QVariantList valors;
    for (const CampEditat &c : canviats) {
        sets << QStringLiteral("[%1] = ?").arg(c.columna);
        valors << c.ara;
    }
    // The values follow the order of the question marks: those of the set list first, then those
    // of the where condition. Columns that were not edited are left out and keep what the file
    // holds now.
    db.execute(QStringLiteral("update [%1] set %2 where %3").arg(taula, sets.join(QStringLiteral(", ")), on), valors + valorsOn);
    tx.commit();
    return Escriptura::Escrita;
}

QString llistaColumnes(Database &db, const QString &taula)
{
    QStringList c;
    for (const QString &n : db.columnNames(taula))
        c << QStringLiteral("[%1]").arg(n);
    return c.join(QStringLiteral(", "));
}

QString condicioFila(Database &db, const QString &taula, const QVariantList &llegits, QVariantList *valors)
{
    // Gives the joined condition a first term. If there are no columns or no values read, it stays
    // alone and matches every row.
    QStringList on{QStringLiteral("1 = 1")};
    valors->clear();
    const QStringList columnes = db.columnNames(taula);
    for (qsizetype i = 0; i < columnes.size() && i < llegits.size(); ++i) {
        // "is" matches a null with a null, which "=" would not. The values must come in the order
        // of columnNames, as a select with llistaColumnes returns them; rows with identical
        // contents all match.
        on << QStringLiteral("[%1] is ?").arg(columnes.at(i));
        *valors << llegits.at(i);
    }
    return on.join(QStringLiteral(" and "));
}

QList<CanviFila> canvisDeGraella(const QList<QVariantList> &carregades, const QList<FilaGraella> &ara)
{
    QList<CanviFila> canvis;
    QList<bool> vistes(carregades.size(), false);
    for (const FilaGraella &f : ara) {
        // A loaded row can be claimed once. An origen out of range, or one already used by an
        // earlier grid row, makes the row a new one.
        const bool carregada = f.origen >= 0 && f.origen < carregades.size() && !vistes.at(f.origen);
        if (!carregada) {
            canvis << CanviFila{-1, {}, f.valors, false};
            continue;
        }
        vistes[f.origen] = true;
        const QVariantList &abans = carregades.at(f.origen);
        bool igual = true;
        // The shorter row is padded with invalid values, so extra columns count as a change when
        // they hold something.
        for (qsizetype c = 0; c < qMax(abans.size(), f.valors.size()); ++c)
            igual = igual && mateixValor(abans.value(c), f.valors.value(c));
        if (!igual)
            canvis << CanviFila{f.origen, abans, f.valors, false};
    }
    // Loaded rows that no grid row claimed are deletions, listed after the rest. With three rows
    // loaded and grid origins 0, 2, 2, the second 2 is an addition and row 1 a deletion.
    for (qsizetype i = 0; i < carregades.size(); ++i)
        if (!vistes.at(i))
            canvis << CanviFila{int(i), carregades.at(i), {}, true};
    return canvis;
}

}  // namespace store
