/*
 * Keeps points criteria in the Puntuacio table, where a criterion is simply the rows sharing one
 * Nom. crearCriteri inserts a row per place without points, posarPunts fills them in afterwards,
 * and llocsCriteri reads them back in place order. The stock criterion can be read but is neither
 * changed nor deleted here.
 */
#include "queries/criteris.h"

#include "store/database.h"

namespace queries {

QString criteriEstoc()
{
    return QStringLiteral("(Torvel)");
}

QStringList nomsCriteris(store::Database &general)
{
    QStringList noms;
    for (const QVariantList &r : general.rows(QStringLiteral(
             "SELECT Nom FROM Puntuacio WHERE isnull(Nom) = false AND Nom <> '' GROUP BY Nom ORDER BY Nom")))
        noms << r.value(0).toString();
    return noms;
}

QVector<PuntsLloc> llocsCriteri(store::Database &general, const QString &nom)
{
    QVector<PuntsLloc> out;
    // NumVal stays a QVariant, so a Null remains distinct from 0 points.
    for (const QVariantList &r : general.rows(
             QStringLiteral("SELECT NumPunt, NumVal FROM Puntuacio WHERE Nom = ? ORDER BY NumPunt"), {nom}))
        out.append({r.value(0).toInt(), r.value(1)});
    return out;
}

void posarPunts(store::Database &general, const QString &nom, int lloc, const QVariant &punts)
{
    if (nom == criteriEstoc())
        return;
    // Only an existing row is updated; a place the criterion lacks is not added.
    general.execute(QStringLiteral("UPDATE Puntuacio SET NumVal = ? WHERE Nom = ? AND NumPunt = ?"),
                    {punts, nom, lloc});
}

ResultatNouCriteri crearCriteri(store::Database &general, const QString &nom, int llocs)
{
    if (nom.isEmpty() || llocs <= 0)
        return ResultatNouCriteri::Res;
    // Uppercasing refuses the stock name in any casing, with or without parentheses, such as
    // "Torvel".
    const QString m = nom.toUpper();
    if (m == QLatin1String("(TORVEL)") || m == QLatin1String("TORVEL"))
        return ResultatNouCriteri::NomReservat;
    // Read inside the write: a criterion of that name another process made meanwhile is a duplicate.
    store::Transaction t(general);
    if (general.scalar(QStringLiteral("SELECT count(*) FROM Puntuacio WHERE Nom = ?"), {nom}).toInt() > 0)
        return ResultatNouCriteri::Duplicat;
    // With llocs = 3 this adds places 1, 2 and 3, kept together by the one commit.
    for (int lloc = 1; lloc <= llocs; ++lloc)
        general.execute(QStringLiteral("INSERT INTO Puntuacio (Nom, NumPunt) VALUES (?, ?)"), {nom, lloc});
    t.commit();
    return ResultatNouCriteri::Creat;
}

void esborrarCriteri(store::Database &general, const QString &nom)
{
    if (nom == criteriEstoc())
        return;
    general.execute(QStringLiteral("DELETE FROM Puntuacio WHERE Nom = ?"), {nom});
}

}  // namespace queries
