/*
 * Stores print formats as table rows: a format is the set of rows sharing one Id in a page table,
 * and a caller may name a body table that holds more rows under the same number. Name, paper
 * position and default flag are repeated along a format's page rows, so listings group on them and
 * edits of them go by Id, while single items are reached by IdAuto. Table names pass through the
 * fixed list before they join the SQL text, and values are bound. Copies, deletion of a format and
 * moves run several statements in one transaction, finished by its commit.
 */
#include "format_designer/magatzem.h"

#include <algorithm>
#include <QStringList>
#include <QVariant>
#include <cmath>

#include "printing/kinds.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace format_designer {

namespace {

// Type code of a format's settings row, as opposed to its items. llegirConfiguracio spells the
// same code out inside its SQL, so the two must change together.
const QString ConfigTipus = QStringLiteral("999999");

// The table's name from the fixed list; anything else is refused before SQL is built.
QString taula(const QString &table)
{
    // The result has the list's own spelling, not the caller's: a table name cannot be a bound
    // parameter, so the text joined to the SQL has to come from the list.
    const QString t = taulaDisseny(table);
    if (t.isEmpty())
        throw store::StoreError(3011, QStringLiteral("Unknown format table: ") + table, table);
    return t;
}

// Keeps "no colour" apart from colour 0: NULL or a blank text gives nullopt, while "0" gives 0.
std::optional<qint64> colorOpcional(const QVariant &v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return std::nullopt;
    return v.toLongLong();
}

// The reverse of colorOpcional: no colour becomes an invalid QVariant instead of 0, so that black
// and unset do not merge on saving.
QVariant colorVariant(const std::optional<qint64> &c)
{
    return c ? QVariant(*c) : QVariant();
}

// Expects the id and name in columns 0 and 1. The flag and paper position are passed as indexes
// because the two listings select them in opposite order: 3 and 2 in llistarFormats, 2 and 3 in
// formatsOrigen.
QList<LiniaFormat> llegirLinies(store::Database &db, const QString &sql, const QVariantList &params, int colPred,
                                int colPos)
{
    QList<LiniaFormat> out;
    for (const QVariantList &r : db.rows(sql, params)) {
        LiniaFormat f;
        f.id = r.value(0).toInt();
        f.nom = r.value(1).toString();
        f.posicioPaper = r.value(colPos).toString();
        f.predeterminat = r.value(colPred).toInt() != 0;
        out << f;
    }
    return out;
}

}  // namespace

// Matches without regard to case and returns the listed spelling, or an empty string for an
// unknown table, which taula() turns into an exception. The list is built once, on the first call.
QString taulaDisseny(const QString &table)
{
    static const QStringList all = [] {
        QStringList l = printing::taulesFormat();
        l << QStringLiteral("FormatTiming") << QStringLiteral("CosLlistatTiming");
        return l;
    }();
    for (const QString &t : all)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

// One line per format, although a format has many rows: the group by folds rows with equal number,
// name, paper position and flag. Rows of one number that differ in any of these would show as
// separate lines. Sorting by the flag first puts formats with flag 0 before those with 1.
QList<LiniaFormat> llistarFormats(store::Database &db, const QString &table, std::optional<int> esConsulta,
                                  bool senseZero)
{
    QString sql = QStringLiteral("Select id,nom,posiciopaper,predeterminat from ") + taula(table);
    QStringList where;
    QVariantList params;
    if (senseZero)
        where << QStringLiteral("id <> 0");
    // Some tables have no EsConsulta column, so it enters the SQL only when a value is given; pass
    // nullopt for those tables.
    if (esConsulta) {
        where << QStringLiteral("EsConsulta = ?");
        params << *esConsulta;
    }
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" and "));
    sql += QStringLiteral(" group by id,nom,posiciopaper,predeterminat");
    if (esConsulta)
        sql += QStringLiteral(",Esconsulta");
    sql += QStringLiteral(" order by predeterminat,id;");
    return llegirLinies(db, sql, params, 3, 2);
}

// Like llistarFormats, but number 0 is left out in all cases and the order is by number alone,
// whatever the default flag.
QList<LiniaFormat> formatsOrigen(store::Database &db, const QString &table, std::optional<int> esConsulta)
{
    QString sql = QStringLiteral("Select id,nom,Predeterminat,PosicioPaper from ") + taula(table) +
                  QStringLiteral(" where id <> 0");
    QVariantList params;
    if (esConsulta) {
        sql += QStringLiteral(" and EsConsulta = ?");
        params << *esConsulta;
    }
    sql += QStringLiteral(" group by id,nom,Predeterminat,PosicioPaper");
    if (esConsulta)
        sql += QStringLiteral(",Esconsulta");
    sql += QStringLiteral(" order by id;");
    return llegirLinies(db, sql, params, 2, 3);
}

// Proposes one more than the highest number in use, with 10 as the floor: an empty table or a
// highest number of 7 gives 10, 10 gives 11, 23 gives 24. Gaps are not reused, and the number is
// not reserved until a row is written.
int proposarNumero(store::Database &db, const QString &table)
{
    const QList<QVariantList> rows =
        db.rows(QStringLiteral("Select Id,Nom,Predeterminat,PosicioPaper from ") + taula(table) +
                QStringLiteral(" group by Id,Nom,Predeterminat,PosicioPaper order by id;"));
    if (rows.isEmpty())
        return 10;
    const int last = rows.last().value(0).toInt();
    return last < 10 ? 10 : last + 1;
}

// Number 0 is refused without a query, since the listings can leave it out as a special number;
// another number is refused once any row carries it.
bool numeroRefusat(store::Database &db, const QString &table, int id)
{
    if (id == 0)
        return true;
    return db.scalar(QStringLiteral("Select count(*) from ") + taula(table) + QStringLiteral(" where Id = ?"), {id})
               .toInt() > 0;
}

// A format exists only through its rows, so a blank one needs this single settings row to appear
// in the listings. The number is taken as given: ask numeroRefusat first, or the row joins the
// format already there. Columns the table lacks are dropped by afegirFila.
void crearFormatBlanc(store::Database &db, const QString &table, const NouFormat &format)
{
    QVariantMap v;
    v[QStringLiteral("Id")] = format.id;
    v[QStringLiteral("Nom")] = format.nom;
    if (format.esConsulta)
        v[QStringLiteral("EsConsulta")] = *format.esConsulta;
    v[QStringLiteral("Tipus")] = ConfigTipus;
    v[QStringLiteral("LiniaInicial")] = 0.0;
    v[QStringLiteral("ColumnaInicial")] = 0.0;
    v[QStringLiteral("Temany")] = 10;
    v[QStringLiteral("TipusLletre")] = QStringLiteral("Arial");
    v[QStringLiteral("PosicioPaper")] = format.posicioPaper;
    afegirFila(db, table, v);
}

namespace {

// Adds every row of one format again, column by column in column order, with the new number (and,
// on a page table, the new name and No as the default flag).
void copiarFiles(store::Database &db, const QString &table, int origen, int id, const QString *nom)
{
    // The table name goes into the SQL as it is, so callers must pass the result of taula(). Names
    // and values are paired by position, which relies on columnNames giving the order of select *.
    const QStringList cols = db.columnNames(table);
    // Inserting in IdAuto order lets items at the same line and column keep their relative order,
    // because the readers use IdAuto to break ties.
    const QList<QVariantList> rows =
        db.rows(QStringLiteral("Select * from ") + table + QStringLiteral(" where id = ? order by IdAuto;"), {origen});
    for (const QVariantList &r : rows) {
        QStringList names;
        QVariantList values;
        // Column 0 is the row's own key and is skipped so that the database gives the copy a new
        // one. Column 1 is the format number; columns 2 and 4, name and default flag, are replaced
        // only when nom is given, so body rows keep theirs.
        for (int c = 1; c < cols.size() && c < r.size(); ++c) {
            QVariant v = r.value(c);
            if (c == 1)
                v = id;
            else if (nom && c == 2)
                v = *nom;
            else if (nom && c == 4)
                v = false;
            names << QLatin1Char('[') + cols[c] + QLatin1Char(']');
            values << v;
        }
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        db.execute(QStringLiteral("Insert into ") + table + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                       QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                   values);
    }
}

}  // namespace

// Returns false, with nothing written, when the source number has no page rows. The new number
// must be free beforehand, as copied rows would mix with any already under it. An empty bodyTable
// copies the page alone.
bool copiarFormat(store::Database &db, const QString &pageTable, const QString &bodyTable, int origen, int id,
                  const QString &nom)
{
    const QString page = taula(pageTable);
    if (db.scalar(QStringLiteral("Select count(*) from ") + page + QStringLiteral(" where id = ?"), {origen})
            .toInt() == 0)
        return false;
    store::Transaction tx(db);
    copiarFiles(db, page, origen, id, &nom);
    if (!bodyTable.isEmpty())
        copiarFiles(db, taula(bodyTable), origen, id, nullptr);
    // Reached only after both copies succeed, so that a page is not committed without its body.
    tx.commit();
    return true;
}

// Updates all rows of the number, not just one: the name is part of the grouping in
// llistarFormats, and a partial change would split the format into two lines.
void renombrarFormat(store::Database &db, const QString &table, int id, const QString &nom)
{
    db.execute(QStringLiteral("Update ") + taula(table) + QStringLiteral(" set Nom = ? where Id = ?;"), {nom, id});
}

// As with the name, the paper position has to stay equal on all rows of the format or the listings
// would show it twice.
void canviarOrientacio(store::Database &db, const QString &table, int id, const QString &posicio)
{
    db.execute(QStringLiteral("Update ") + taula(table) + QStringLiteral(" set PosicioPaper = ? where Id = ?;"),
               {posicio, id});
}

// Removes the body rows and the page rows of one number together; an empty bodyTable means the
// page alone. The page name is checked before the transaction opens.
void esborrarFormat(store::Database &db, const QString &pageTable, const QString &bodyTable, int id)
{
    const QString page = taula(pageTable);
    store::Transaction tx(db);
    if (!bodyTable.isEmpty())
        db.execute(QStringLiteral("delete from ") + taula(bodyTable) + QStringLiteral(" where Id= ?;"), {id});
    db.execute(QStringLiteral("delete from ") + page + QStringLiteral(" where Id= ?;"), {id});
    tx.commit();
}

QList<LiniaItem> llegirItems(store::Database &db, const QString &table, int id, bool pagina)
{
    QList<LiniaItem> out;
    // Both queries return seven columns in the same positions so that one loop reads either; a
    // body table gets empty texts in place of font and size. In SQL a comparison with NULL is not
    // true, so on a page the Titol test drops rows with a NULL title as well as an empty one.
    const QString sql =
        pagina ? QStringLiteral("Select titol,liniaInicial,ColumnaInicial,Tipus,TipusLletre,Temany,IdAuto from ") +
                     taula(table) +
                     QStringLiteral(" where Id = ? and Titol <> '' order by LiniaInicial,ColumnaInicial,IdAuto;")
               : QStringLiteral("Select titol,liniaInicial,ColumnaInicial,Tipus,'','',IdAuto from ") + taula(table) +
                     QStringLiteral(" where Id = ? order by LiniaInicial,ColumnaInicial,IdAuto;");
    for (const QVariantList &r : db.rows(sql, {id})) {
        LiniaItem i;
        i.titol = r.value(0).toString();
        i.linia = r.value(1).toDouble();
        i.columna = r.value(2).toDouble();
        i.tipus = r.value(3).toString();
        i.lletra = r.value(4).toString();
        // Going through a number gives the short form: 10.0 reads "10" and 9.5 reads "9.5". NULL
        // stays an empty text.
        i.mida = r.value(5).isNull() ? QString() : QString::number(r.value(5).toDouble());
        i.idAuto = r.value(6).toLongLong();
        out << i;
    }
    return out;
}

// Returns nullopt when the format has no settings row. If it has several, the first by line and
// then column is used, and its IdAuto goes along so that desarConfiguracio updates that same row.
std::optional<Configuracio> llegirConfiguracio(store::Database &db, const QString &table, int id)
{
    const QList<QVariantList> rows = db.rows(
        QStringLiteral("Select liniaInicial,ColumnaInicial,TotalLinies,TipusLletre,Temany,MultiLinia,CFont1,CFons1,"
                       "CFont2,Cfons2,IdAuto from ") +
            taula(table) + QStringLiteral(" where Id = ? and Tipus = '999999' order by LiniaInicial,ColumnaInicial;"),
        {id});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.first();
    Configuracio c;
    c.linia = r.value(0).toDouble();
    c.columna = r.value(1).toDouble();
    // An unset total stays distinct from a stored 0, and is written back as unset.
    if (!r.value(2).isNull() && !r.value(2).toString().isEmpty())
        c.totalLinies = r.value(2).toInt();
    c.lletra = r.value(3).toString();
    c.mida = r.value(4).isNull() ? QString() : QString::number(r.value(4).toDouble());
    c.multilinia = r.value(5).toInt() != 0;
    c.cfont1 = colorOpcional(r.value(6));
    c.cfons1 = colorOpcional(r.value(7));
    c.cfont2 = colorOpcional(r.value(8));
    c.cfons2 = colorOpcional(r.value(9));
    c.idAuto = r.value(10).toLongLong();
    return c;
}

// Overwrites the row named by c.idAuto, so c should come from llegirConfiguracio on the same
// table. All the listed fields are written, including the unset ones, which clear what was stored.
void desarConfiguracio(store::Database &db, const QString &table, const Configuracio &c)
{
    QVariantMap v;
    v[QStringLiteral("LiniaInicial")] = c.linia;
    v[QStringLiteral("ColumnaInicial")] = c.columna;
    v[QStringLiteral("TotalLinies")] = c.totalLinies ? QVariant(*c.totalLinies) : QVariant();
    v[QStringLiteral("TipusLletre")] = c.lletra;
    v[QStringLiteral("Temany")] = c.mida.isEmpty() ? QVariant() : QVariant(c.mida.toDouble());
    v[QStringLiteral("Multilinia")] = c.multilinia;
    v[QStringLiteral("CFont1")] = colorVariant(c.cfont1);
    v[QStringLiteral("CFons1")] = colorVariant(c.cfons1);
    v[QStringLiteral("CFont2")] = colorVariant(c.cfont2);
    v[QStringLiteral("CFons2")] = colorVariant(c.cfons2);
    actualitzarFila(db, table, c.idAuto, v);
}

// Turns typed text into a line count from 1 to 100, with comma or point as decimal mark and the
// fraction cut off: "12,7" gives 12, "250" gives 100, and "0", an empty text or letters give 1.
int limitarLinies(const QString &text)
{
    bool ok = false;
    // Works on a copy because replace() changes the string in place.
    const double v = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    if (!ok || v < 1)
        return 1;
    if (v > 100)
        return 100;
    return int(v);
}

// Returns the row keyed by column name, or an empty map when the key is not found. The map
// includes IdAuto, yet it can go straight to afegirFila to duplicate the row, since that key is
// ignored on writing.
QVariantMap llegirFila(store::Database &db, const QString &table, qint64 idAuto)
{
    const QString t = taula(table);
    const QStringList cols = db.columnNames(t);
    const QList<QVariantList> rows =
        db.rows(QStringLiteral("select * from ") + t + QStringLiteral(" where IdAuto = ?;"), {idAuto});
    QVariantMap out;
    if (rows.isEmpty())
        return out;
    for (int c = 0; c < cols.size(); ++c)
        out[cols[c]] = rows.first().value(c);
    return out;
}

namespace {

// The given columns that the table has, as bracketed names with their values.
void columnesConegudes(store::Database &db, const QString &t, const QVariantMap &values, QStringList *names,
                       QVariantList *vals)
{
    // Keys match regardless of case and the table's spelling is used, so "Multilinia" finds
    // MultiLinia. Keys without a column are passed over silently, which lets callers send one set
    // of values to tables of different shape. Names and values grow in step and must stay paired.
    const QStringList cols = db.columnNames(t);
    for (auto it = values.begin(); it != values.end(); ++it) {
        for (const QString &c : cols) {
            // The second compare is non-zero for any column but IdAuto, which keeps the row key
            // out of inserts and updates.
            if (c.compare(it.key(), Qt::CaseInsensitive) == 0 && c.compare(QLatin1String("IdAuto"), Qt::CaseInsensitive)) {
                *names << QLatin1Char('[') + c + QLatin1Char(']');
                *vals << it.value();
                break;
            }
        }
    }
}

}  // namespace

// Returns the key of the new row, read directly after the insert because a later insert would
// replace it.
qint64 afegirFila(store::Database &db, const QString &table, const QVariantMap &values)
{
    const QString t = taula(table);
    QStringList names;
    QVariantList vals;
    columnesConegudes(db, t, values, &names, &vals);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    // An insert with an empty column list is not valid SQL, so with no known column the row is
    // made from the table's defaults.
    if (names.isEmpty())
        db.execute(QStringLiteral("Insert into ") + t + QStringLiteral(" default values"));
    else
        db.execute(QStringLiteral("Insert into ") + t + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                       QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                   vals);
    return db.lastInsertRowId();
}

// Changes only the columns given; the others keep their values. With no known column it returns
// early, as an empty set clause would not be valid SQL.
void actualitzarFila(store::Database &db, const QString &table, qint64 idAuto, const QVariantMap &values)
{
    const QString t = taula(table);
    QStringList names;
    QVariantList vals;
    columnesConegudes(db, t, values, &names, &vals);
    if (names.isEmpty())
        return;
    QStringList sets;
    for (const QString &n : names)
        sets << n + QStringLiteral(" = ?");
    // The key goes last because its placeholder follows those of the set clause.
    vals << idAuto;
    db.execute(QStringLiteral("Update ") + t + QStringLiteral(" set ") + sets.join(QLatin1Char(',')) +
                   QStringLiteral(" where IdAuto = ?"),
               vals);
}

// Deletes one row only. Taking away the last row of a number also makes that format vanish from
// the listings.
void esborrarItem(store::Database &db, const QString &table, qint64 idAuto)
{
    db.execute(QStringLiteral("delete from ") + taula(table) + QStringLiteral(" where IdAuto= ?;"), {idAuto});
}

// Offers the rows that can be picked for copiarItems, in reading order, with the keys it expects
// in triats.
QList<ItemOrigen> itemsOrigen(store::Database &db, const QString &table, int id)
{
    QList<ItemOrigen> out;
    for (const QVariantList &r :
         db.rows(QStringLiteral("select Titol,tipus,IdAuto from ") + taula(table) +
                     QStringLiteral(" where Id = ? order by LiniaInicial,ColumnaInicial,IdAuto;"),
                 {id})) {
        // The settings row is held back so that copying items does not give the target a second
        // one. Testing here keeps rows with a NULL type, which an SQL <> would drop.
        if (r.value(1).toString() == ConfigTipus)
            continue;
        out << ItemOrigen{r.value(2).toLongLong(), r.value(0).toString()};
    }
    return out;
}

// Copies the chosen rows of one format into another, perhaps in a different table, and returns how
// many were added. Keys in triats that do not belong to sourceId are ignored. From the item
// columns on, values are matched by position, so both tables must have those columns in the same
// order.
int copiarItems(store::Database &db, const QString &sourceTable, int sourceId, const QList<qint64> &triats,
                const QString &targetTable, int targetId, const QString &targetNom)
{
    const QString source = taula(sourceTable);
    const QString target = taula(targetTable);
    if (triats.isEmpty())
        return 0;
    const QStringList scols = db.columnNames(source);
    const QStringList tcols = db.columnNames(target);
    // Each table has EsConsulta as its sixth column or not at all; the item's own columns follow.
    const bool sourceEs = scols.value(5).compare(QLatin1String("EsConsulta"), Qt::CaseInsensitive) == 0;
    const bool targetEs = tcols.value(5).compare(QLatin1String("EsConsulta"), Qt::CaseInsensitive) == 0;
    const QList<QVariantList> first = db.rows(QStringLiteral("select * from ") + target +
                                              QStringLiteral(" where Id = ? order by LiniaInicial,ColumnaInicial,IdAuto;"),
                                              {targetId});
    // The target's first row lends its paper position, default flag and EsConsulta, so that the
    // new rows group with the existing ones. With no row yet, the flag is false and the other two
    // stay unfilled.
    const QVariantList head = first.isEmpty() ? QVariantList{} : first.first();
    const QList<QVariantList> rows = db.rows(QStringLiteral("select * from ") + source +
                                             QStringLiteral(" where Id = ? order by LiniaInicial,ColumnaInicial,IdAuto;"),
                                             {sourceId});
    int added = 0;
    store::Transaction tx(db);
    for (const QVariantList &r : rows) {
        if (!triats.contains(r.value(0).toLongLong()))
            continue;
        // Indexed by target column. Entry 0, the key, is left for the database to assign.
        QVector<QVariant> values(tcols.size());
        values[1] = targetId;
        values[2] = targetNom;
        values[3] = head.value(3);
        values[4] = head.isEmpty() ? QVariant(false) : head.value(4);
        if (targetEs)
            values[5] = head.value(5);
        const int sFirst = sourceEs ? 6 : 5;
        // The shift makes up for EsConsulta being in only one of the tables. With it only in the
        // source, column 6 goes to 5 (shift -1); only in the target, column 5 goes to 6 (shift
        // +1); otherwise the positions are equal.
        const int shift = (targetEs ? 6 : 5) - sFirst;
        for (int j = sFirst; j < r.size(); ++j) {
            const int k = j + shift;
            // Source columns past the end of the target table are dropped.
            if (k > 0 && k < values.size())
                values[k] = r.value(j);
        }
        QStringList names, marks;
        QVariantList vals;
        for (int c = 1; c < tcols.size(); ++c) {
            // An invalid value marks a column nothing has filled; leaving it out of the insert
            // lets the table's default apply.
            if (!values[c].isValid())
                continue;
            names << QLatin1Char('[') + tcols[c] + QLatin1Char(']');
            marks << QStringLiteral("?");
            vals << values[c];
        }
        db.execute(QStringLiteral("Insert into ") + target + QStringLiteral(" (") + names.join(QLatin1Char(',')) +
                       QStringLiteral(") values (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                   vals);
        ++added;
    }
    tx.commit();
    return added;
}

// Returns all rows of the format, the settings row included; tipus lets the caller tell it from
// the items. NULL positions and sizes read as 0.
QList<FilaAlinear> filesAlinear(store::Database &db, const QString &table, int id)
{
    QList<FilaAlinear> out;
    for (const QVariantList &r :
         db.rows(QStringLiteral("select Titol,tipus,LiniaInicial,LiniaFinal,ColumnaInicial,ColumnaFinal,IdAuto from ") +
                     taula(table) + QStringLiteral(" where Id = ? order by LiniaInicial,ColumnaInicial,IdAuto;"),
                 {id})) {
        FilaAlinear f;
        f.titol = r.value(0).toString();
        f.tipus = r.value(1).toString();
        f.liniaInicial = r.value(2).toDouble();
        f.liniaFinal = r.value(3).toDouble();
        f.columnaInicial = r.value(4).toDouble();
        f.columnaFinal = r.value(5).toDouble();
        f.idAuto = r.value(6).toLongLong();
        out << f;
    }
    return out;
}

// Adds quantitat to the start column or start line of the given rows, so a negative amount moves
// them left or up. The end columns are not touched.
void moureFiles(store::Database &db, const QString &table, const QList<qint64> &files, bool columna,
                double quantitat)
{
    const QString t = taula(table);
    const QString col = columna ? QStringLiteral("ColumnaInicial") : QStringLiteral("LiniaInicial");
    store::Transaction tx(db);
    // NULL plus a number is NULL in SQL, so ifnull makes a row without a position start from 0.
    for (qint64 k : files)
        db.execute(QStringLiteral("Update ") + t + QStringLiteral(" set ") + col + QStringLiteral(" = ifnull(") + col +
                       QStringLiteral(",0) + ? where IdAuto = ?"),
                   {quantitat, k});
    tx.commit();
}

// Returns how far to move the rows, as one block, to centre them; the result suits moureFiles.
// LiniaFinal and ColumnaFinal count as height and width, being added to the start. On a width of
// 200, items at 10 (width 50) and 80 (width 40) span 10 to 120: the shift is (200 - 130) / 2 = 35,
// which leaves 45 on both sides.
Centratge calcularCentratge(const QList<FilaAlinear> &files, double amplada, double alcada)
{
    const double W = std::round(amplada), H = std::round(alcada);
    // With no rows these starting values give L + R = W and T + B = H, so both shifts come out as
    // 0.
    double L = W, R = 0, T = H, B = 0;
    for (const FilaAlinear &f : files) {
        L = std::min(L, std::round(f.columnaInicial));
        R = std::max(R, std::round(f.columnaInicial) + std::round(f.columnaFinal));
        T = std::min(T, std::round(f.liniaInicial));
        B = std::max(B, std::round(f.liniaInicial) + std::round(f.liniaFinal));
    }
    Centratge c;
    // Positions are rounded but the half is not, so a shift can end in .5: a width of 199 with the
    // span 10 to 120 gives 34.5.
    c.horitzontal = (W - (L + R)) / 2;
    c.vertical = (H - (T + B)) / 2;
    return c;
}

}  // namespace format_designer
