#include "scoring/identitat.h"

#include <QDateTime>
#include <QVariant>

#include "common/dates.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetfunctions.h"

namespace scoring {

namespace {

QString textIdentitat(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool mateixText(const QString &a, const QString &b)
{
    return store::jetCompare(a, b) == 0;
}

Identitat deFitxa(const QVariantList &r)
{
    Identitat i;
    i.buida = false;
    i.clau = r.value(6).isNull() ? 0 : r.value(6).toLongLong();
    i.dorsal = r.value(5).toLongLong();
    i.licencia = r.value(0).isNull() ? 0 : r.value(0).toLongLong();
    i.nom = textIdentitat(r.value(1));
    i.categoria = textIdentitat(r.value(2));
    i.club = textIdentitat(r.value(3));
    i.dataNaixement = common::dataDesada(r.value(4));
    return i;
}

const QString ColumnesFitxa = QStringLiteral("Licencia, Cognoms, Categoria, Club, Dataneix, Dorsal, IdGim");

}  // namespace

bool Identitat::operator==(const Identitat &o) const
{
    if (buida || o.buida)
        return buida == o.buida;
    if (senseFitxa != o.senseFitxa)
        return false;
    if (!senseFitxa)
        return clau == o.clau;
    return dorsal == o.dorsal && mateixText(nom, o.nom) && mateixText(categoria, o.categoria) && mateixText(club, o.club);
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
    if (r.isEmpty()) {
        // Nobody under the bib, as the order's index tells: the table itself confirms it.
        store::confirmarSenseFiles(db, QStringLiteral("Rot"), QStringLiteral("Num = ?"), {dorsal});
        return i;
    }
    i.buida = false;
    i.senseFitxa = true;
    i.dorsal = dorsal;
    i.nom = textIdentitat(r.first().value(0));
    i.categoria = textIdentitat(r.first().value(1));
    i.club = textIdentitat(r.first().value(2));
    return i;
}

std::optional<qint64> dorsalDeLaClau(store::Database &db, qint64 clau)
{
    if (clau == 0)
        return std::nullopt;
    const QList<QVariantList> g = db.rows(QStringLiteral("select Dorsal from gim where IdGim = ?"), {clau});
    // Her key is gone only when the table itself holds no row with it: a key index that lost her
    // entry after the file was opened is the damaged file, never a participant deleted or withdrawn.
    if (g.isEmpty())
        store::confirmarSenseFiles(db, QStringLiteral("gim"), QStringLiteral("IdGim = ?"), {clau});
    if (g.size() != 1)
        return std::nullopt;
    return g.first().value(0).toLongLong();
}

qint64 clauDelDorsal(store::Database &db, qint64 dorsal)
{
    const QVariant v = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = ?"), {dorsal});
    return v.isNull() ? 0 : v.toLongLong();
}

std::optional<qint64> dorsalDe(store::Database &db, const Identitat &qui)
{
    if (qui.buida)
        return std::nullopt;
    if (!qui.senseFitxa)
        return dorsalDeLaClau(db, qui.clau);
    // Rows without a participant stay under their bib: they are still there, or gone.
    if (identitatDelDorsal(db, qui.dorsal) == qui)
        return qui.dorsal;
    return std::nullopt;
}

std::optional<qint64> dorsalDeLExercici(store::Database &db, const Identitat &qui, int aparell)
{
    const std::optional<qint64> dorsal = dorsalDe(db, qui);
    if (!dorsal)
        return std::nullopt;
    const int files = db.scalar(QStringLiteral("select count(*) from Rot where Num = ? and Aparell = ?"), {*dorsal, aparell}).toInt();
    // An exercise the order's index no longer finds while the table holds it is the damaged file.
    if (files == 0)
        store::confirmarSenseFiles(db, QStringLiteral("Rot"), QStringLiteral("Num = ? and Aparell = ?"), {*dorsal, aparell});
    if (files != 1)
        return std::nullopt;
    return dorsal;
}

}  // namespace scoring
