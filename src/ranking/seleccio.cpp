/*
 * Turns a choice of category, club and kind of participant into a filter made of alternatives, and
 * answers short questions about category groups and kinds of participant from the databases.
 * construirSeleccio reads no database: its caller supplies the group's members, which
 * membresGrupCategories can fetch from the registry. The functions that do read catch StoreError
 * and answer with an empty list, 0 or false, so a caller gets the same answer for a failed read as
 * for a search that found nothing.
 */
#include "ranking/seleccio.h"

#include "common/messages.h"
#include "store/database.h"

namespace ranking {

namespace {

QString textOr(int code, int idioma)
{
    try {
        return common::Missatge(code, idioma);
    } catch (const common::MissingText &) {
        return QString();
    }
}

}  // namespace

common::FiltreSeleccio construirSeleccio(const QString &categoria, const QStringList &membresGrup,
                                         const QString &club, bool conjunts,
                                         const common::CondicioSeleccio &condicio, int idioma)
{
    using F = common::FiltreSeleccio;
    // A text that is missing comes back empty, and the two tests below then take the choice as one
    // concrete category or club instead of "all".
    const QString totesCategories = textOr(9, idioma);
    const QString totsClubs = textOr(10, idioma);
    const bool unClub = totsClubs.isEmpty() || club != totsClubs;
    const bool unaCategoria = totesCategories.isEmpty() || categoria != totesCategories;

    F f;
    auto alternativa = [&](const QVector<common::CondicioSeleccio> &conds) {
        QVector<common::CondicioSeleccio> alt{F::conjunts(conjunts)};
        alt += conds;
        if (!condicio.sql.trimmed().isEmpty())
            alt << condicio;
        f.alternatives << alt;
    };
    // The members replace categoria, which is not used in this branch. Two members with one club
    // give two alternatives, each holding kind, member, club and then condicio.
    if (!membresGrup.isEmpty()) {
        for (const QString &m : membresGrup) {
            if (unClub)
                alternativa({F::categoria(m), F::club(club)});
            else
                alternativa({F::categoria(m)});
        }
    } else if (unaCategoria && unClub) {
        alternativa({F::categoria(categoria), F::club(club)});
    } else if (unaCategoria) {
        alternativa({F::categoria(categoria)});
    } else if (unClub) {
        alternativa({F::club(club)});
    } else {
        alternativa({F::ambNom()});
    }
    return f;
}

QStringList membresGrupCategories(store::Database &general, const QString &grup)
{
    QStringList out;
    try {
        store::Query q = general.query(
            QStringLiteral("select Categoria from CategoriaGrup where Grup = ? and Rit = true order by rowid"), {grup});
        while (q.next())
            if (!q.value(0).isNull())
                out << q.text(0);
    } catch (const store::StoreError &) {
        // Without the registry no name is a group: the name is taken as one category.
        out.clear();
    }
    return out;
}

int tipusCompeticio(store::Database &db)
{
    try {
        // The inner limit 1 stops at the first matching row, so the count is 0 or 1 however long
        // the table is.
        const bool conjunts = db.scalar(QStringLiteral("select count(*) from (select 1 from gim where Conjunt = true limit 1)")).toInt() > 0;
        const bool individus = db.scalar(QStringLiteral("select count(*) from (select 1 from gim where Conjunt = false limit 1)")).toInt() > 0;
        if (individus && !conjunts)
            return 1;
        if (conjunts && !individus)
            return 2;
    } catch (const store::StoreError &) {
    }
    return 0;
}

bool comprovarGrupCategoria(store::Database &general, const QString &grup, const QString &categoria)
{
    try {
        return general.scalar(QStringLiteral("select count(*) from (select 1 from CategoriaGrup where Grup = ? and Categoria = ? limit 1)"),
                              {grup, categoria})
                   .toInt()
            > 0;
    } catch (const store::StoreError &) {
        return false;
    }
}

}  // namespace ranking
