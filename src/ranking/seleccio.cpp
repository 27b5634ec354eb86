#include "ranking/seleccio.h"

#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "store/database.h"

namespace ranking {

namespace st = common::state;

namespace {

QString textOr(int code, int idioma)
{
    try {
        return common::Missatge(code, idioma);
    } catch (const common::MissingText &) {
        return QString();
    }
}

store::Database obrirGeneral()
{
    return store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                 QStringLiteral(";pwd=") + st::Contrasenya);
}

}  // namespace

common::FiltreSeleccio construirSeleccio(const QString &categoria, const QStringList &membresGrup,
                                         const QString &club, bool conjunts,
                                         const common::CondicioSeleccio &condicio, int idioma)
{
    using F = common::FiltreSeleccio;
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

QStringList membresGrupCategories(const QString &grup)
{
    QStringList out;
    try {
        store::Database db = obrirGeneral();
        store::Query q = db.query(QStringLiteral("select Categoria from CategoriaGrup where Grup = ? and Rit = true order by rowid"),
                                  {grup});
        while (q.next())
            if (!q.value(0).isNull())
                out << q.text(0);
    } catch (const store::StoreError &) {
        // Without the registry no name is a group: the name is taken as one category.
        out.clear();
    }
    return out;
}

void ConstruirSeleccio()
{
    const QStringList membres = membresGrupCategories(st::CategoriaSeleccio);
    st::EsGrupCategories = !membres.isEmpty();
    st::FiltreSeleccio = construirSeleccio(st::CategoriaSeleccio, membres, st::ClubSeleccio, st::ModeConjunts != 0,
                                           st::CondicioFiltre, st::Idioma);
}

int TipusCompeticio()
{
    st::TipusParticipants = 0;
    try {
        store::Database db = store::Database::open(st::NomBaseDades, QStringLiteral(";pwd=") + st::ContrasenyaCompeticio);
        const bool conjunts = db.scalar(QStringLiteral("select count(*) from (select 1 from gim where Conjunt = true limit 1)")).toInt() > 0;
        const bool individus = db.scalar(QStringLiteral("select count(*) from (select 1 from gim where Conjunt = false limit 1)")).toInt() > 0;
        if (individus && !conjunts)
            st::TipusParticipants = 1;
        else if (conjunts && !individus)
            st::TipusParticipants = 2;
    } catch (const store::StoreError &) {
        st::TipusParticipants = 0;
    }
    return st::TipusParticipants;
}

bool ComprovarGrupCategoria(const QString &grup, const QString &categoria)
{
    try {
        store::Database db = obrirGeneral();
        return db.scalar(QStringLiteral("select count(*) from (select 1 from CategoriaGrup where Grup = ? and Categoria = ? limit 1)"),
                         {grup, categoria})
                   .toInt()
            > 0;
    } catch (const store::StoreError &) {
        return false;
    }
}

}  // namespace ranking
