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
    // Her row, or the bib's rows of the order and what the table holds under it, as one reading.
    store::Transaction lectura(db, false);
    const QList<QVariantList> g =
        db.rows(QStringLiteral("select ") + ColumnesFitxa + QStringLiteral(" from gim where Dorsal = ?"), {dorsal});
    if (!g.isEmpty()) {
        lectura.commit();
        return deFitxa(g.first());
    }
    const QList<QVariantList> r =
        db.rows(QStringLiteral("select Nom, Categoria, Club, rowid from Rot where Num = ? order by OrdrePas"), {dorsal});
    // The rows the order's index finds are the table's own: one damaged since the file was opened
    // that lost them, or leads an entry of the bib to another bib's row, is the damaged file, never
    // nobody under the bib nor another's name taken for its.
    QList<qint64> trobades;
    for (const QVariantList &f : r)
        trobades << f.value(3).toLongLong();
    store::confirmarFiles(db, QStringLiteral("Rot"), QStringLiteral("Num = ?"), {dorsal}, trobades);
    lectura.commit();
    Identitat i;
    if (r.isEmpty())
        return i;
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
    // What the index finds and the table's own rows, as one reading of the file.
    store::Transaction lectura(db, false);
    const QList<QVariantList> g = db.rows(QStringLiteral("select Dorsal, rowid from gim where IdGim = ?"), {clau});
    // Her key is gone only when the table itself holds no row with it, and the bib found is the one
    // the table holds it under: a key index that lost her entry after the file was opened, or leads
    // it to another participant's row, is the damaged file, never a participant deleted or
    // withdrawn nor another's bib taken for hers.
    QList<qint64> trobades;
    for (const QVariantList &r : g)
        trobades << r.value(1).toLongLong();
    store::confirmarFiles(db, QStringLiteral("gim"), QStringLiteral("IdGim = ?"), {clau}, trobades);
    lectura.commit();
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
    store::Transaction lectura(db, false);
    QList<qint64> trobades;
    for (const QVariantList &r : db.rows(QStringLiteral("select rowid from Rot where Num = ? and Aparell = ?"), {*dorsal, aparell}))
        trobades << r.value(0).toLongLong();
    // An exercise the order's index no longer finds while the table holds it, or one whose entry
    // leads to another bib's row, is the damaged file.
    store::confirmarFiles(db, QStringLiteral("Rot"), QStringLiteral("Num = ? and Aparell = ?"), {*dorsal, aparell}, trobades);
    lectura.commit();
    const int files = int(trobades.size());
    if (files != 1)
        return std::nullopt;
    return dorsal;
}

}  // namespace scoring
