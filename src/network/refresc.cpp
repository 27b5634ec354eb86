/*
 * Follows a shared file by its modification time to notice exercises accepted or replaced in it.
 * Taking the queue records that time, calPassada compares it with the present one, the two
 * searches look in Rot for what changed, and assentar sets what the next comparison will see. The
 * caller holds the queue, the results seen and the state between calls.
 */
#include "network/refresc.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>
#include <QVariant>

#include "store/database.h"

namespace network {

QString tempsModificacio(const QString &path)
{
    QFileInfo fi(path);
    fi.setCaching(false);
    if (!fi.exists())
        return QString();
    return fi.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

void buidarCua(CuaExercicis &cua)
{
    while (cua.size() > 1)
        cua.removeLast();
    if (cua.isEmpty())
        cua.append({0, 0});
    else
        cua[0] = {0, 0};
}

void CREARMATRIUACTUALITZAR(store::Database &db, const QString &path, CuaExercicis &cua, EstatRefresc &estat,
                            AcceptatsVistos *vistos)
{
    // Emptied before the reads, so a query that throws cannot leave the previous queue standing.
    buidarCua(cua);
    if (vistos) {
        vistos->clear();
        for (const QVariantList &f :
             db.rows(QStringLiteral("Select Num, Aparell, TOTAL from Rot not indexed where Control = 1 and Aparell < 7;")))
            vistos->insert({f.value(0).toInt(), f.value(1).toInt()}, f.value(2).toString());
    }
    const QList<QVariantList> files =
        db.rows(QStringLiteral("Select Num, Aparell from Rot not indexed where Control = 0 and Aparell < 7 order by ordrepas;"));
    if (files.isEmpty()) {
        estat.DataFitxerVista.clear();
        return;
    }
    estat.DataFitxerVista = tempsModificacio(path);
    estat.PassadesSenseTrobar = 0;
    bool primera = true;
    for (const QVariantList &f : files) {
        const QPair<int, int> e{f.value(0).toInt(), f.value(1).toInt()};
        // The first row overwrites the {0, 0} entry; appended after it, cuaBuida would still take
        // the queue for empty.
        if (primera)
            cua[0] = e;
        else
            cua.append(e);
        primera = false;
    }
}

bool calPassada(const QString &path, const EstatRefresc &estat)
{
    // SegueixRotant equals no time text, so it forces a pass; so does a missing file, whose time
    // is "".
    return !estat.DataFitxerVista.isEmpty() && estat.DataFitxerVista != tempsModificacio(path);
}

std::optional<QPair<int, int>> primerAcceptat(store::Database &db, const CuaExercicis &cua)
{
    if (cuaBuida(cua))
        return std::nullopt;
    // One read of the accepted exercises, then the queue in its order.
    QSet<QPair<int, int>> acceptats;
    for (const QVariantList &f : db.rows(QStringLiteral("Select Num, Aparell from Rot not indexed where Control = 1;")))
        acceptats.insert({f.value(0).toInt(), f.value(1).toInt()});
    // Walking the queue rather than the rows makes the earliest queued exercise win, since the set
    // has no order.
    for (const QPair<int, int> &e : cua)
        if (acceptats.contains(e))
            return e;
    return std::nullopt;
}

std::optional<QPair<int, int>> primerReemplacat(store::Database &db, const AcceptatsVistos &vistos)
{
    if (vistos.isEmpty())
        return std::nullopt;
    store::Query q = db.query(
        QStringLiteral("Select Num, Aparell, TOTAL from Rot not indexed where Control = 1 and Aparell < 7 order by ordrepas;"));
    while (q.next()) {
        const QPair<int, int> e{int(q.number(0)), int(q.number(1))};
        const auto it = vistos.constFind(e);
        if (it != vistos.cend() && it.value() != q.text(2))
            return e;
    }
    return std::nullopt;
}

void treureDeCua(CuaExercicis &cua, const QPair<int, int> &entrada)
{
    const qsizetype i = cua.indexOf(entrada);
    if (i < 0)
        return;
    // The last entry is blanked, not removed, because a queue keeps at least one entry.
    if (cua.size() == 1)
        cua[0] = {0, 0};
    else
        cua.removeAt(i);
}

void assentar(EstatRefresc &estat, bool trobat, const QString &T, const QString &tempsAra)
{
    if (trobat) {
        estat.PassadesSenseTrobar = 0;
        return;
    }
    // Passes that find nothing raise the count from 0 to 11. From then on the times decide: equal
    // ones rest on T and restart the count, while a changed file takes it to 12, so the next pass
    // compares again at once.
    if (estat.PassadesSenseTrobar < 11) {
        ++estat.PassadesSenseTrobar;
        estat.DataFitxerVista = SegueixRotant;
    } else if (tempsAra == T) {
        estat.DataFitxerVista = T;
        estat.PassadesSenseTrobar = 0;
    } else {
        ++estat.PassadesSenseTrobar;
        estat.DataFitxerVista = SegueixRotant;
    }
}

}  // namespace network
