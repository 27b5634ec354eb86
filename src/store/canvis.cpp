#include "store/canvis.h"

#include <QByteArray>
#include <optional>

#include "store/database.h"

namespace store {

QList<CampEditat> campsEditats(const QStringList &columnes, const QVariantList &carregat, const QVariantList &ara)
{
    QList<CampEditat> camps;
    for (qsizetype i = 0; i < columnes.size(); ++i)
        camps << CampEditat{columnes.at(i), carregat.value(i), ara.value(i)};
    return camps;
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

// A number as a box shows it: blanks around it, a point or a comma before the decimals.
std::optional<double> nombreDeText(const QString &text)
{
    bool ok = false;
    const double d = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

}  // namespace

bool mateixValor(const QVariant &a, const QVariant &b)
{
    const auto buit = [](const QVariant &v) {
        return v.isNull() || !v.isValid() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty()) ||
               (v.metaType().id() == QMetaType::QByteArray && v.toByteArray().isEmpty());
    };
    if (buit(a) || buit(b))
        return buit(a) && buit(b);
    if (a.metaType().id() == QMetaType::QByteArray || b.metaType().id() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    // A number loaded from the file and the text of the box that shows it.
    if (esNombre(a) != esNombre(b)) {
        const QVariant &nombre = esNombre(a) ? a : b;
        const std::optional<double> text = nombreDeText((esNombre(a) ? b : a).toString());
        return text && *text == nombre.toDouble();
    }
    if (esNombre(a))
        return a.toString() == b.toString() || a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

bool mateixosValors(const QVariantList &a, const QVariantList &b)
{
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
    db.execute(QStringLiteral("update [%1] set %2 where %3").arg(taula, sets.join(QStringLiteral(", ")), on), valors + valorsOn);
    tx.commit();
    return Escriptura::Escrita;
}

QList<CanviFila> canvisDeGraella(const QList<QVariantList> &carregades, const QList<FilaGraella> &ara)
{
    QList<CanviFila> canvis;
    QList<bool> vistes(carregades.size(), false);
    for (const FilaGraella &f : ara) {
        const bool carregada = f.origen >= 0 && f.origen < carregades.size() && !vistes.at(f.origen);
        if (!carregada) {
            canvis << CanviFila{-1, {}, f.valors, false};
            continue;
        }
        vistes[f.origen] = true;
        const QVariantList &abans = carregades.at(f.origen);
        bool igual = true;
        for (qsizetype c = 0; c < qMax(abans.size(), f.valors.size()); ++c)
            igual = igual && mateixValor(abans.value(c), f.valors.value(c));
        if (!igual)
            canvis << CanviFila{f.origen, abans, f.valors, false};
    }
    for (qsizetype i = 0; i < carregades.size(); ++i)
        if (!vistes.at(i))
            canvis << CanviFila{int(i), carregades.at(i), {}, true};
    return canvis;
}

}  // namespace store
