/*
 * Rewrites stored format texts from one language to another with SQL updates built from the
 * program's rules. Each rule's recipe is evaluated in both languages, and the two results are
 * paired by position into new and old text. The outer calls check the languages, open the database
 * or transaction, and add up the counts over the lists.
 */
#include "format_language/canvi.h"

#include <QStringList>

#include "printing/recipe.h"
#include "store/database.h"
#include "store/jetsql.h"

namespace format_language {

namespace {

bool idiomaValid(int idioma)
{
    return idioma >= 1 && idioma <= 4;
}

QStringList textsRegla(const Regla &regla, int idioma, const QHash<QString, QString> &noms)
{
    try {
        return printing::Recipe(regla.recepta).evaluate(idioma, noms);
    } catch (const printing::Recipe::Error &e) {
        throw ErrorRegles((regla.origen + QStringLiteral(": ") + QString::fromStdString(e.what())).toStdString());
    }
}

}  // namespace

// The languages are not checked here, and a throw midway leaves the earlier updates to the
// caller's transaction.
void executarLlista(store::Database &db, const LlistaRegles &llista, const OpcionsCanvi &o, ResultatCanvi &r)
{
    const QHash<QString, QString> &noms = reglesPrograma().noms;
    for (const Regla &regla : llista.regles) {
        const QStringList nous = textsRegla(regla, o.nou, noms);
        const QStringList vells = textsRegla(regla, o.anterior, noms);
        if (nous.size() != vells.size())
            throw ErrorRegles((regla.origen + QStringLiteral(": the two languages give different counts")).toStdString());
        const QString taula = store::quoteName(regla.taula);
        for (int i = 0; i < nous.size(); ++i) {
            for (const QString &columna : regla.columnes) {
                const QString c = store::quoteName(columna);
                QString sql = QStringLiteral("Update %1 set %2 = ? where %2 = ?").arg(taula, c);
                if (regla.nomesEstoc)
                    sql += QStringLiteral(" and val(Id) < 10");
                r.files += db.execute(sql, {nous.at(i), vells.at(i)});
                // A rule with 2 columns and 3 texts adds 6.
                ++r.sentencies;
            }
        }
    }
}

ResultatCanvi modificarIdiomaFormats(store::Database &db, const OpcionsCanvi &o)
{
    ResultatCanvi r;
    if (!idiomaValid(o.anterior) || !idiomaValid(o.nou) || o.anterior == o.nou)
        return r;
    // Loaded before the transaction starts, so faulty rules throw with nothing begun.
    const Regles &regles = reglesPrograma();
    store::Transaction tx(db);
    for (const LlistaRegles &llista : regles.llistes)
        executarLlista(db, llista, o, r);
    tx.commit();
    return r;
}

ResultatCanvi modificarIdiomaFormats(const QString &path, const QString &connect, const OpcionsCanvi &o)
{
    // Checked here too, so that the database is not opened when there is nothing to do.
    if (!idiomaValid(o.anterior) || !idiomaValid(o.nou) || o.anterior == o.nou)
        return {};
    store::Database db = store::Database::open(path, connect);
    return modificarIdiomaFormats(db, o);
}

}  // namespace format_language
