/*
 * Runs the registry's work on the database: search lists and lookups, counts, selection marks, row
 * inserts and field updates, and clean-up. Most functions take a list kind, check it, and build
 * their SQL from the names and conditions in llistats.cpp, so that counts and searches see the
 * same rows as the grid. A search goes from omplirLlistesCerca, which loads names and codes,
 * through cercar, which matches the typed text in memory, to filaDeCerca, which finds the row id.
 * The functions hold no state between calls; the caller supplies the connection.
 */
#include "registry/registre.h"

#include "registry/registry_detail.h"
#include "store/database.h"
#include "store/jetsql.h"
#include "store/storeerror.h"

namespace registry {

using namespace detail;

namespace {

QString nomTaula(int tipus)
{
    // Throws instead of returning the empty name taulaLlistat gives, which would end up as broken
    // SQL.
    if (!tipusValid(tipus))
        throw store::StoreError(store::jet::MissingTable, QStringLiteral("no list %1").arg(tipus), QString::number(tipus));
    return taulaLlistat(tipus);
}

}  // namespace

QStringList primeraColumna(store::Database &db, const QString &sql, const QVariantList &params)
{
    QStringList out;
    store::Query q = db.query(sql, params);
    while (q.next())
        out << q.text(0);
    return out;
}

void inserirFila(store::Database &db, const QString &taula, const QStringList &columnes, const QVariantList &valors)
{
    // One question mark per column: taula T with columns a and b gives "insert into [T] ([a], [b])
    // values (?, ?)". The values must match columnes in number and order, and columnes must not be
    // empty.
    QStringList marques;
    for (int i = 0; i < columnes.size(); ++i)
        marques << QStringLiteral("?");
    db.execute(QStringLiteral("insert into [%1] ([%2]) values (%3)")
                   .arg(taula, columnes.join(QStringLiteral("], [")), marques.join(QStringLiteral(", "))),
               valors);
}

void actualitzarFila(store::Database &db, const QString &taula, const QVariant &rowid, const QStringList &columnes,
                     QVariantList valors)
{
    QStringList sets;
    for (const QString &c : columnes)
        sets << QStringLiteral("[%1] = ?").arg(c);
    // The row id fills the last question mark, after the SET values. valors is taken by value, so
    // the caller's list is not changed by this.
    valors << rowid;
    db.execute(QStringLiteral("update [%1] set %2 where rowid = ?").arg(taula, sets.join(QStringLiteral(", "))), valors);
}

void assegurarIndexos(store::Database &db)
{
    // Table, index name suffix and the columns after the discipline flag.
    static const char *const indexos[][2] = {
        {"Gimnasta", "Gimnasta"}, {"Gimnasta", "licencia"}, {"Gimnasta", "Club"},
        {"Jutges", "Jutges"},     {"Jutges", "licencia"},   {"Jutges", "Categoria"},
        {"Entrenador", "Entrenador"}, {"Entrenador", "licencia"}, {"Entrenador", "club"},
        {"Club", "Club"},         {"Club", "licencia"},     {"Club", "Federacio"},
    };
    // Rit leads each index because the person and club conditions all require Rit=true, and the
    // second column then serves the sort or the filter. The first entry creates
    // LlistatGimnastaGimnasta on (Rit, Gimnasta). Existing indexes are skipped, so this can run at
    // every opening, and a failure on one does not stop the others.
    for (const auto &ix : indexos) {
        const QString taula = QString::fromLatin1(ix[0]);
        const QString columna = QString::fromLatin1(ix[1]);
        try {
            db.execute(QStringLiteral("create index if not exists [Llistat%1%2] on [%1] ([Rit], [%2])").arg(taula, columna));
        } catch (const store::StoreError &) {
            // A read-only or busy file: the lists are read without the index.
        }
    }
}

Recompte comptarRegistresLlistat(store::Database &db, int tipus, const QString &textCap)
{
    Recompte r;
    // Other kinds return the default Recompte without a query, since they are not kept through
    // record cards with a licence.
    if (!esPersonaOClub(tipus))
        return r;
    const QString taula = taulaLlistat(tipus);
    QString sql = QStringLiteral("select count(*), max(licencia) from %1 where Rit=true").arg(taula);
    QVariantList params;
    if (tipus == Clubs) {
        sql += QStringLiteral(" and club <> ?");
        params << textCap;
    }
    store::Query q = db.query(sql, params);
    if (q.next()) {
        r.registres = static_cast<qint32>(q.value(0).toLongLong());
        // An aggregate without grouping returns a row even when nothing matches; max is then null
        // and is reported as 0.
        r.maximaLlicencia = q.value(1).isNull() ? 0 : static_cast<qint32>(q.value(1).toLongLong());
    }
    return r;
}

LlistesCerca omplirLlistesCerca(store::Database &db, int tipus)
{
    LlistesCerca l;
    const QString t = nomTaula(tipus);
    // The queries for these three tables do not filter by Rit, unlike those for the other kinds.
    const bool ambRit = tipus != Federacions && tipus != CategoriesJutges && tipus != CategoriesEntrenadors;
    l.noms = primeraColumna(db, ambRit ? QStringLiteral("select %1 from %1 where Rit=true order by %1").arg(t)
                                       : QStringLiteral("select %1 from %1 order by %1").arg(t));
    switch (tipus) {
    case Gimnastes:
    case Clubs:
    case Jutges:
    case Entrenadors:
        l.codis = primeraColumna(db, QStringLiteral("select Licencia from %1 where Rit=true order by Licencia").arg(t));
        break;
    case Categories:
        l.codis = primeraColumna(db, QStringLiteral("select categoria from %1 where Rit=true order by categoria").arg(t));
        break;
    case Federacions:
        l.codis = primeraColumna(db, QStringLiteral("select Federacio from %1 where isnull(Ter)=true order by Federacio").arg(t));
        break;
    default:
        // Reached by the two category kinds for judges and trainers, as nomTaula has already
        // rejected invalid ones; their codes are the same list as their names.
        l.codis = primeraColumna(db, QStringLiteral("select %1 from %1 order by %1").arg(t));
        break;
    }
    return l;
}

bool esNumeric(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

ResultatCerca cercar(const LlistesCerca &llistes, int tipus, const QString &text)
{
    ResultatCerca r;
    // Digits search the licence codes for persons and clubs; for the other kinds even a number is
    // looked up among the names.
    r.perCodi = esNumeric(text) && esPersonaOClub(tipus);
    const QStringList &llista = r.perCodi ? llistes.codis : llistes.noms;
    // The first entry that begins with the text wins, ignoring case, so the order of the list
    // decides. With codes 7, 120, 125 and the text "12", the result is 120. Empty text matches the
    // first name, if there is one.
    for (const QString &entrada : llista) {
        if (entrada.size() >= text.size() && entrada.startsWith(text, Qt::CaseInsensitive)) {
            r.trobat = true;
            r.entrada = entrada;
            return r;
        }
    }
    return r;
}

qint64 filaDeCerca(store::Database &db, const DescripcioLlistat &d, const QString &textCap,
                   const ResultatCerca &r)
{
    if (!r.trobat || !tipusValid(d.tipus))
        return -1;
    // The list's own condition is reused, so a match that the current selection hides gives -1
    // instead of a row the grid does not show.
    ConsultaSql c = condicioLlistat(d, textCap);
    QString columna = taulaLlistat(d.tipus);
    QVariant valor = r.entrada;
    if (r.perCodi) {
        columna = QStringLiteral("licencia");
        // Codes were loaded as text; the licence is compared as a number.
        valor = r.entrada.toLongLong();
    }
    // A licence search over all gymnasts becomes "select rowid from gimnasta where Rit=true and
    // licencia = ? order by gimnasta,rowid limit 1". Among equal values, the order picks the one
    // that comes first in the grid. The searched value is appended last because its question mark
    // follows those of the condition.
    const QString sql = QStringLiteral("select rowid from %1 %2 and %3 = ? %4 limit 1")
                            .arg(taulaLlistat(d.tipus), c.sql, columna, ordreLlistat(d));
    c.params << valor;
    const QVariant v = db.scalar(sql, c.params);
    return v.isValid() && !v.isNull() ? v.toLongLong() : -1;
}

QStringList valorsSeleccio(store::Database &db, int tipus)
{
    // Grouping gives each value once, and nulls are left out. Clubs and judges also drop the value
    // that is a single blank.
    switch (tipus) {
    case Gimnastes:
        return primeraColumna(db, QStringLiteral("Select club from gimnasta where Rit=true and Isnull(club)=false "
                                                 "group by club order by club"));
    case Clubs:
        return primeraColumna(db, QStringLiteral("Select federacio from club where Rit=true and Isnull(federacio)=false "
                                                 "and federacio <> ' ' group by federacio order by federacio"));
    case Jutges:
        return primeraColumna(db, QStringLiteral("Select Categoria from Jutges where Rit=true and Isnull(Categoria)=false "
                                                 "and Categoria<> ' ' group by Categoria order by Categoria"));
    case Entrenadors:
        return primeraColumna(db, QStringLiteral("Select club from entrenador where Rit=true and Isnull(club)=false "
                                                 "group by club order by club"));
    default:
        return {};
    }
}

qint32 comptarFiles(store::Database &db, const DescripcioLlistat &d, const QString &textCap)
{
    if (!tipusValid(d.tipus))
        return 0;
    // Shares the condition with the list query, so the count agrees with the rows shown for the
    // same description.
    const ConsultaSql c = condicioLlistat(d, textCap);
    const QVariant v = db.scalar(QStringLiteral("select count(*) from %1 %2").arg(taulaLlistat(d.tipus), c.sql), c.params);
    return static_cast<qint32>(v.toLongLong());
}

int comptarMarcats(store::Database &db, int tipus)
{
    if (!teMarcaSeleccio(tipus))
        return 0;
    const QString t = taulaLlistat(tipus);
    // Clubs and categories count marks under Rit=true, the same split that marcarTots applies when
    // it writes them.
    const QString sql = tipus == Clubs || tipus == Categories
                            ? QStringLiteral("select count(*) from %1 where selec=true and Rit=true").arg(t)
                            : QStringLiteral("select count(*) from %1 where selec=true").arg(t);
    return db.scalar(sql).toInt();
}

int llindarMarcats(int tipus)
{
    return tipus == CategoriesJutges || tipus == CategoriesEntrenadors ? 2 : 1;
}

void marcarTots(store::Database &db, int tipus, bool marcar, const QString &textCap)
{
    if (!teMarcaSeleccio(tipus))
        return;
    const QString t = taulaLlistat(tipus);
    const bool ambRit = tipus == Clubs || tipus == Categories;
    // Clearing leaves the textCap row as it is, while marking makes no exception for it. For
    // categories, marking also passes over groups, whereas clearing includes them.
    if (!marcar) {
        if (ambRit)
            db.execute(QStringLiteral("Update %1 set Selec = False where Rit =true and %1 <> ?").arg(t), {textCap});
        else
            db.execute(QStringLiteral("Update %1 set Selec = False where %1 <> ?").arg(t), {textCap});
        return;
    }
    if (tipus == Clubs)
        db.execute(QStringLiteral("Update %1 set Selec = true where Rit =true").arg(t));
    else if (tipus == Categories)
        db.execute(QStringLiteral("Update %1 set Selec = true where Rit =true and grup=false").arg(t));
    else
        db.execute(QStringLiteral("Update %1 set Selec = true").arg(t));
}

bool restablirSeleccioCategories(store::Database &db)
{
    const QVariant marcades =
        db.scalar(QStringLiteral("Select count(*) from categoria where Selec=true and grup <> -1 and Rit=true"));
    // One marked category that is not a group is enough to keep the present selection. Marks on
    // groups do not count, so with groups alone marked, every non-group category under Rit=true is
    // marked and the result is true.
    if (marcades.toLongLong() > 0)
        return false;
    db.execute(QStringLiteral("Update categoria set Selec = true where grup <> -1 and Rit=true"));
    return true;
}

int esborrarRegistresSenseNom(store::Database &db)
{
    // Table and the column whose empty value leaves the row without a name, in the order they
    // are cleaned.
    static const char *const taules[][2] = {
        {"Categoriaentrena", "categoriaentrena"}, {"Categoria", "categoria"},
        {"CategoriaAuto", "categoria1"},           {"CategoriaGrup", "categoria"},
        {"CategoriaJut", "categoriaJut"},          {"Club", "Club"},
        {"Entrenador", "Entrenador"},              {"Federacio", "Federacio"},
        {"Gimnasta", "Gimnasta"},                  {"Jutges", "Jutges"},
    };
    int esborrades = 0;
    // Each table has its own try block, so the total covers the deletions that succeeded and a
    // failed table adds nothing.
    for (const auto &t : taules) {
        const QString taula = QString::fromLatin1(t[0]);
        const QString columna = QString::fromLatin1(t[1]);
        try {
            esborrades += db.execute(QStringLiteral("Delete from %1 where %2 ='' or isnull(%2) =true").arg(taula, columna));
        } catch (const store::StoreError &) {
            // A table missing from an old file: the others are still cleaned.
        }
    }
    return esborrades;
}

int renumerarOrdrePas(store::Database &competicio)
{
    // The rows are read inside the write: a row id read before it could name another row by then.
    store::Transaction tx(competicio);
    QList<qint64> ids;
    {
        // The ids are collected in full before the first update, since OrdrePas is part of the
        // sort and changing it during the read could disturb the order. Ties in all three columns
        // are settled by rowid.
        store::Query q = competicio.query(QStringLiteral("Select rowid from rot order by Subdivisio,rotacio,ordrepas,rowid"));
        while (q.next())
            ids << q.value(0).toLongLong();
    }
    if (ids.isEmpty())
        return 0;
    int n = 0;
    // Numbers run on through the whole table without restarting at a new Subdivisio or rotacio:
    // steps 2 and 5 of one rotation followed by step 1 of the next become 1, 2 and 3.
    for (qint64 id : ids)
        competicio.execute(QStringLiteral("update rot set OrdrePas = ? where rowid = ?"), {++n, id});
    tx.commit();
    return n;
}

qint64 afegirFila(store::Database &db, int tipus)
{
    if (!esEditatALaGraella(tipus))
        throw store::StoreError(store::jet::UpdateNotEnabled, QStringLiteral("list %1 is not edited in place").arg(tipus));
    const QString t = taulaLlistat(tipus);
    // A new category needs Rit set to fall within its list's condition; the other kinds handled
    // here do not filter by Rit. No name is written, and esborrarRegistresSenseNom deletes rows
    // whose name column is still empty or null.
    if (tipus == Categories)
        db.execute(QStringLiteral("insert into %1 (Rit) values (true)").arg(t));
    else
        db.execute(QStringLiteral("insert into %1 (selec) values (true)").arg(t));
    // Must directly follow the insert on the same connection, since another insert would replace
    // the value.
    return db.lastInsertRowId();
}

QStringList columnesDeLlistat(store::Database &db, int tipus)
{
    // Has to match columnesLlistat in names and order, because grid positions such as columnaNom
    // depend on it.
    if (tipus == Federacions)
        return {QStringLiteral("selec"), QStringLiteral("logo"), QStringLiteral("federacio"), QStringLiteral("abre")};
    // The record key (the row id, which the list reads last) is no field of the list.
    QStringList columnes = db.columnNames(nomTaula(tipus));
    columnes.removeIf([](const QString &c) { return c.compare(QLatin1String("IdAuto"), Qt::CaseInsensitive) == 0; });
    return columnes;
}

int escriureCamp(store::Database &db, int tipus, qint64 rowid, const QString &columna, const QVariant &valor)
{
    // The requested name is looked up among the list's columns, ignoring case, and the spelling
    // found there goes into the SQL. A name outside the list, IdAuto included, throws MissingItem
    // before anything is written, and an invalid kind throws from nomTaula.
    const QStringList columnes = columnesDeLlistat(db, tipus);
    int trobada = -1;
    for (int i = 0; i < columnes.size(); ++i)
        if (columnes.at(i).compare(columna, Qt::CaseInsensitive) == 0)
            trobada = i;
    if (trobada < 0)
        throw store::StoreError(store::jet::MissingItem, columna, columna);
    return db.execute(QStringLiteral("update %1 set %2 = ? where rowid = ?")
                          .arg(store::quoteName(taulaLlistat(tipus)), store::quoteName(columnes.at(trobada))),
                      {valor, rowid});
}

}  // namespace registry
