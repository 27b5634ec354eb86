/*
 * Moves gymnasts between categories by age, following rules held in CategoriaAuto, and keeps those
 * rules in step with the category list. sincronitzarRegles supplies the rows, desarRegla fills
 * them and netejarRegles empties them, so that controlCategories can look up the rule of a
 * gymnast's category and then the rule of its destination. Gymnasts who fit neither get a "%" in
 * front of their name, which treureMarques takes off again. The text functions turn the totals of
 * a control into the messages shown after it.
 */
#include "registry/edats.h"

#include "common/dates.h"

#include <QHash>
#include <QStringList>

#include "common/messages.h"
#include "registry/registry_detail.h"
#include "store/canvis.h"
#include "store/database.h"

namespace registry {

using namespace detail;

namespace {

// The result is spliced into SQL text, because a column name cannot be bound as a parameter.
// Whatever comes in, one of two fixed names goes out, and anything but Categoria2 falls back to
// Categoria.
QString columnaControlada(const QString &columna)
{
    return columna.compare(QLatin1String("Categoria2"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Categoria2")
                                                                                   : QStringLiteral("Categoria");
}

struct Regla {
    QVariant de;
    QVariant a;
    QString desti;
    bool conte(int edat) const
    {
        // An empty bound would read as 0 through toInt, so a half-open range is treated as holding
        // no age at all.
        if (de.isNull() || a.isNull() || de.toString().isEmpty() || a.toString().isEmpty())
            return false;
        // Both ends belong to the range: 8 to 10 holds 8 and 10 but not 11.
        return de.toInt() <= edat && edat <= a.toInt();
    }
};

}  // namespace

QDate llegirData(const QVariant &v)
{
    return common::dataDesada(v);
}

int edat(const QDate &naixement, const QDate &avui)
{
    // Month and day play no part: born in December 2015 and checked in January 2025 gives 10.
    return avui.year() - naixement.year();
}

void sincronitzarRegles(store::Database &db, const QString &textCap)
{
    store::Transaction tx(db);
    // The not exists test leaves a category's existing rule, with its range and destination,
    // untouched.
    db.execute(QStringLiteral("insert into CategoriaAuto (Categoria1, Rit) select Categoria, -1 from Categoria c where "
                              "Grup=false and Rit=true and Categoria <> ? and not exists (select 1 from CategoriaAuto r "
                              "where r.Categoria1 = c.Categoria and r.Rit=true)"),
               {textCap});
    // A null Categoria1 needs its own test, since null not in (...) is never true. The comparison
    // with textCap also drops null categories from the inner list, where a single null would stop
    // every deletion.
    db.execute(QStringLiteral("delete from CategoriaAuto where Rit=true and (Categoria1 is null or Categoria1 not in "
                              "(select Categoria from Categoria where Grup=false and Rit=true and Categoria <> ?))"),
               {textCap});
    tx.commit();
}

bool reglaValida(const QVariant &de, const QVariant &a, const QString &desti)
{
    // A bound of 0 counts as filled in; only null or empty text is missing. So 8, 10 and no
    // destination is refused, while three empty fields pass.
    const bool d = !de.isNull() && !de.toString().isEmpty();
    const bool b = !a.isNull() && !a.toString().isEmpty();
    const bool c = !desti.isEmpty();
    return (d && b && c) || (!d && !b && !c);
}

DesatRegla desarRegla(store::Database &db, qint64 id, const QVariantList &carregada, const QVariantList &ara,
                      QVariantList *desada)
{
    const QStringList columnes{QStringLiteral("de"), QStringLiteral("a"), QStringLiteral("Categoria2")};
    const QList<store::CampEditat> canviats = store::campsCanviats(store::campsEditats(columnes, carregada, ara));
    store::Transaction tx(db);
    const QList<QVariantList> files =
        db.rows(QStringLiteral("select de, a, Categoria2 from CategoriaAuto where rowid = ?"), {id});
    if (files.isEmpty())
        return DesatRegla::SenseRegistre;
    QVariantList regla = files.first();
    if (canviats.isEmpty()) {
        if (desada)
            *desada = regla;
        return DesatRegla::SenseCanvis;
    }
    QStringList sets;
    QVariantList valors;
    for (const store::CampEditat &c : canviats) {
        // The edits are laid over the row just read, so the check below judges the merged rule. If
        // the file's rule has been emptied meanwhile and only "de" was changed here to 9, the
        // merge is 9, null, empty and is refused. Positions in columnes must match the select's
        // column order.
        regla[columnes.indexOf(c.columna)] = c.ara;
        sets << c.columna + QStringLiteral(" = ?");
        valors << c.ara;
    }
    if (!reglaValida(regla.at(0), regla.at(1), regla.at(2).toString()))
        return DesatRegla::Incompleta;
    valors << id;
    db.execute(QStringLiteral("update CategoriaAuto set %1 where rowid = ?").arg(sets.join(QStringLiteral(", "))), valors);
    tx.commit();
    if (desada)
        *desada = regla;
    return DesatRegla::Desada;
}

bool netejarRegles(store::Database &db, const QList<qint64> &rowids, const QString &textCap)
{
    store::Transaction tx(db);
    // Every key is checked before the first write, so a missing rule is found while nothing has
    // been changed.
    for (qint64 id : rowids)
        if (db.scalar(QStringLiteral("select count(*) from CategoriaAuto where rowid = ?"), {id}).toLongLong() == 0)
            return false;
    for (qint64 id : rowids) {
        const QString cat = db.scalar(QStringLiteral("select Categoria1 from CategoriaAuto where rowid = ?"), {id}).toString();
        // Listed means the same here as in sincronitzarRegles, so a rule kept and emptied is one
        // that function would keep too.
        const qint64 llistada = db.scalar(QStringLiteral("select count(*) from Categoria where Categoria = ? and Grup=false "
                                                         "and Rit=true and Categoria <> ?"),
                                          {cat, textCap})
                                    .toLongLong();
        if (llistada == 0)
            db.execute(QStringLiteral("delete from CategoriaAuto where rowid = ?"), {id});
        else
            db.execute(QStringLiteral("update CategoriaAuto set de = null, a = null, Categoria2 = '' where rowid = ?"), {id});
    }
    tx.commit();
    return true;
}

int comptarSenseDades(store::Database &db, const QString &columna)
{
    const QString c = columnaControlada(columna);
    // These are the gymnasts that the select in controlCategories leaves out for a null category
    // or birth date.
    return db.scalar(QStringLiteral("select count(*) from Gimnasta where (%1 is null or Dataneix is null) and Rit=true").arg(c))
        .toInt();
}

ResultatControl controlCategories(store::Database &db, const QString &columna, const QDate &avui)
{
    const QString c = columnaControlada(columna);
    // What the control reads is what it writes on: another computer's change to a gymnast's
    // category or birth date comes before the control or after it, never in between.
    store::Transaction tx(db);
    // The first rule of each category, whatever its discipline flags.
    QHash<QString, Regla> regles;
    {
        store::Query q = db.query(QStringLiteral("select Categoria1, de, a, Categoria2 from CategoriaAuto order by rowid"));
        while (q.next()) {
            // Keys are lower case so that categories match whatever their capitals; with the order
            // by rowid, the lowest rowid wins among duplicates.
            const QString clau = q.text(0).toLower();
            if (!regles.contains(clau))
                regles.insert(clau, Regla{q.value(1), q.value(2), q.text(3)});
        }
    }
    ResultatControl r;
    struct Canvi {
        qint64 rowid;
        QString categoria;
        bool marcar;
    };
    // Changes are collected first and written once the select is finished, because updating
    // Gimnasta while it is still being read could affect the rows the query returns.
    QList<Canvi> canvis;
    {
        store::Query q = db.query(QStringLiteral("select rowid, %1, Dataneix from Gimnasta where %1 is not null and "
                                                 "Dataneix is not null and Rit=true")
                                      .arg(c));
        while (q.next()) {
            const QDate naix = llegirData(q.value(2));
            // Gymnasts skipped for an unreadable date or a category without a rule enter none of
            // the three totals.
            if (!naix.isValid())
                continue;
            const int anys = edat(naix, avui);
            const auto it = regles.constFind(q.text(1).toLower());
            if (it == regles.constEnd())
                continue;
            const Regla &regla = it.value();
            // A rule without a destination keeps its gymnasts at any age.
            if (regla.desti.isEmpty() || regla.conte(anys)) {
                ++r.mantinguts;
                continue;
            }
            const auto desti = regles.constFind(regla.desti.toLower());
            // Only one step is tried. With A 8 to 10 leading to B, and B 11 to 13, a gymnast of 11
            // in A moves to B, but one of 14 is marked even if B leads on to a category that holds
            // 14. A destination without a rule of its own also ends in a mark.
            if (desti != regles.constEnd() && desti.value().conte(anys)) {
                canvis << Canvi{q.value(0).toLongLong(), regla.desti, false};
                ++r.canviats;
            } else {
                canvis << Canvi{q.value(0).toLongLong(), QString(), true};
                ++r.marcats;
            }
        }
    }
    for (const Canvi &k : canvis) {
        // A marked gymnast keeps her category; only the name changes, by one leading character.
        if (k.marcar)
            db.execute(QStringLiteral("update Gimnasta set Gimnasta = '%' || Gimnasta where rowid = ?"), {k.rowid});
        else
            db.execute(QStringLiteral("update Gimnasta set %1 = ? where rowid = ?").arg(c), {k.categoria, k.rowid});
    }
    tx.commit();
    return r;
}

QString textResumControl(const ResultatControl &r, int idioma)
{
    return msgRegistre(576, idioma) + QStringLiteral(" : ") + QString::number(r.canviats) + QLatin1Char(' ')
           + msgRegistre(99, idioma).toLower() + QStringLiteral(".\t\n") + msgRegistre(577, idioma) + QStringLiteral(" : ")
           + QString::number(r.mantinguts) + QLatin1Char('.');
}

QString textPreguntaMarcats(const ResultatControl &r, int idioma)
{
    QString t = textResumControl(r, idioma);
    // Drops the full stop that ends the summary, since the separator added next brings its own.
    // textResumControl must therefore keep ending in exactly one closing character.
    t.chop(1);
    return t + QStringLiteral(".\t\n") + msgRegistre(578, idioma) + QLatin1Char(' ')
           + QString::number(r.marcats) + QLatin1Char(' ') + msgRegistre(579, idioma) + common::finalPregunta(idioma);
}

void treureMarques(store::Database &db)
{
    // substr counts from 1, so "%Anna" becomes "Anna"; one "%" is removed per call.
    db.execute(QStringLiteral("update Gimnasta set Gimnasta = substr(Gimnasta, 2) where substr(Gimnasta, 1, 1) = '%' and Rit=true"));
}

}  // namespace registry
