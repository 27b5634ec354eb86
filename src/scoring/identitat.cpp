#include "scoring/identitat.h"

#include <QDateTime>
#include <QVariant>

#include "common/dates.h"
#include "store/database.h"

namespace scoring {

namespace {

QString textIdentitat(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool mateixText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

Identitat deFitxa(const QVariantList &r)
{
    Identitat i;
    i.buida = false;
    i.licencia = r.value(0).isNull() ? 0 : r.value(0).toLongLong();
    i.nom = textIdentitat(r.value(1));
    i.categoria = textIdentitat(r.value(2));
    i.club = textIdentitat(r.value(3));
    i.dataNaixement = common::dataDesada(r.value(4));
    return i;
}

const QString ColumnesFitxa = QStringLiteral("Licencia, Cognoms, Categoria, Club, Dataneix, Dorsal");

}  // namespace

bool Identitat::operator==(const Identitat &o) const
{
    if (buida || o.buida)
        return buida == o.buida;
    if (senseFitxa != o.senseFitxa || licencia != o.licencia)
        return false;
    if (licencia != 0)
        return true;
    return mateixText(nom, o.nom) && mateixText(categoria, o.categoria) && mateixText(club, o.club) &&
           dataNaixement == o.dataNaixement;
}

Identitat identitatDelDorsal(store::Database &db, qint64 dorsal)
{
    const QList<QVariantList> g =
        db.rows(QStringLiteral("select ") + ColumnesFitxa + QStringLiteral(" from gim where Dorsal = ?"), {dorsal});
    if (!g.isEmpty())
        return deFitxa(g.first());
    const QList<QVariantList> r =
        db.rows(QStringLiteral("select Nom, Categoria, Club from Rot where Num = ? order by OrdrePas"), {dorsal});
    Identitat i;
    if (r.isEmpty())
        return i;
    i.buida = false;
    i.senseFitxa = true;
    i.nom = textIdentitat(r.first().value(0));
    i.categoria = textIdentitat(r.first().value(1));
    i.club = textIdentitat(r.first().value(2));
    return i;
}

std::optional<qint64> dorsalDe(store::Database &db, const Identitat &qui)
{
    if (qui.buida)
        return std::nullopt;
    QList<qint64> dorsals;
    if (qui.senseFitxa) {
        for (const QVariantList &r :
             db.rows(QStringLiteral("select distinct Num, Nom, Categoria, Club from Rot where Num is not null and "
                                    "not exists (select * from gim where gim.Dorsal = Rot.Num)")))
            if (mateixText(textIdentitat(r.value(1)), qui.nom) && mateixText(textIdentitat(r.value(2)), qui.categoria) &&
                mateixText(textIdentitat(r.value(3)), qui.club) && !dorsals.contains(r.value(0).toLongLong()))
                dorsals << r.value(0).toLongLong();
    } else {
        const QList<QVariantList> g =
            qui.licencia != 0
                ? db.rows(QStringLiteral("select ") + ColumnesFitxa + QStringLiteral(" from gim where Licencia = ?"), {qui.licencia})
                : db.rows(QStringLiteral("select ") + ColumnesFitxa +
                          QStringLiteral(" from gim where Licencia is null or Licencia = 0"));
        for (const QVariantList &r : g)
            if (deFitxa(r) == qui)
                dorsals << r.value(5).toLongLong();
    }
    if (dorsals.size() != 1)
        return std::nullopt;
    return dorsals.first();
}

std::optional<qint64> dorsalDeLExercici(store::Database &db, const Identitat &qui, int aparell)
{
    const std::optional<qint64> dorsal = dorsalDe(db, qui);
    if (!dorsal || db.scalar(QStringLiteral("select count(*) from Rot where Num = ? and Aparell = ?"), {*dorsal, aparell}).toInt() != 1)
        return std::nullopt;
    return dorsal;
}

}  // namespace scoring
