/*
 * Supplies the print dialog with its choices and stores the one setting it writes, the default
 * format of a page table. The format functions pass the table name through taulaSegura and narrow
 * by class through condicioClasse, while the rest query the competition database, some also the
 * general one for groups of categories. The entries built by llistaCategories are what
 * comptarCategories takes back to count participants, and valorsPerGrup gets its column from
 * columnaPerGrup. The reading functions catch StoreError and answer with what they have so far, an
 * empty list, 0 or a fallback text; desarPredeterminat lets it through to the caller.
 */
#include "printing/seleccio.h"

#include <QSet>
#include <algorithm>

#include "common/messages.h"
#include "printing/builders.h"
#include "printing/kinds.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/storeerror.h"
#include "store/jetfunctions.h"

namespace printing {

namespace {

using common::MissatgeOBuit;

// The class condition of a table that has one.
QString condicioClasse(store::Database &formats, const QString &table, std::optional<int> classe, QVariantList *params)
{
    // Without a class, or in a table that has no EsConsulta column, the condition is empty and
    // params stays untouched, so the number of placeholders and of bound values always agree.
    if (!classe || !formats.hasColumn(table, QStringLiteral("EsConsulta")))
        return QString();
    *params << *classe;
    // nz turns a null EsConsulta into 0, so rows that never had the field filled belong to class
    // 0. The text starts with " and" because callers append it to an existing where clause.
    return QStringLiteral(" and val(nz(EsConsulta, 0)) = ?");
}

}  // namespace

QList<FormatDisponible> formatsDisponibles(store::Database &formats, const QString &table, std::optional<int> classe)
{
    QList<FormatDisponible> out;
    // A table name cannot be bound as a parameter and goes into the SQL text itself, so only the
    // name that taulaSegura returns is used; an empty one ends the call before any query.
    const QString safe = taulaSegura(table);
    if (safe.isEmpty())
        return out;
    try {
        QVariantList params;
        // Has to run before the query is built, since it yields the condition text and also fills
        // params with the value for its placeholder.
        const QString cond = condicioClasse(formats, safe, classe, &params);
        store::Query q = formats.query(
            QStringLiteral("Select Id, Nom, Predeterminat from [%1] where Id > 0%2 order by Id, IdAuto").arg(safe, cond),
            params);
        // Several rows may share an Id. The query sorts them by IdAuto within the Id, so the row
        // with the lowest IdAuto supplies the name and the default mark: of rows 3/10 and 3/12
        // (Id/IdAuto) just the first is listed.
        QSet<int> seen;
        while (q.next()) {
            const int id = static_cast<int>(q.number(0));
            if (seen.contains(id))
                continue;
            seen.insert(id);
            out << FormatDisponible{id, q.text(1), q.number(2) != 0};
        }
    } catch (const store::StoreError &) {
    }
    return out;
}

int formatPredeterminat(store::Database &formats, const QString &table, std::optional<int> classe)
{
    const QString safe = taulaSegura(table);
    if (safe.isEmpty())
        return 0;
    try {
        QVariantList params;
        const QString cond = condicioClasse(formats, safe, classe, &params);
        // Should several Ids carry the mark, the lowest wins: with 2 and 5 both marked the answer
        // is 2.
        const QList<QVariantList> rows = formats.rows(
            QStringLiteral("Select Id from [%1] where predeterminat = true%2 order by Id limit 1").arg(safe, cond), params);
        return rows.isEmpty() ? 0 : static_cast<int>(rows.first().value(0).toDouble());
    } catch (const store::StoreError &) {
        return 0;
    }
}

void desarPredeterminat(store::Database &formats, const QString &table, int id, std::optional<int> classe)
{
    const QString safe = taulaSegura(table);
    // Comparing with the stored default first avoids a needless write to the formats file. A
    // failed read gives 0 here, so for any other id the updates still run and report the error
    // themselves.
    if (safe.isEmpty() || formatPredeterminat(formats, safe, classe) == id)
        return;
    QVariantList params;
    const QString cond = condicioClasse(formats, safe, classe, &params);
    // Clearing the old mark and setting the new one are committed together; otherwise a refusal of
    // the second update would leave the table with its former default already cleared.
    store::Transaction t(formats);
    // The id goes before params because its placeholder comes first in the text and the class
    // condition is appended after it. The next statement relies on the same order.
    formats.execute(QStringLiteral("Update [%1] set predeterminat = false where Id <> ?%2").arg(safe, cond),
                    QVariantList{id} + params);
    formats.execute(QStringLiteral("Update [%1] set predeterminat = true where Id = ?%2").arg(safe, cond),
                    QVariantList{id} + params);
    t.commit();
}

// The lists and counts below read the competition's tables from the tables themselves unless their
// indexes were found whole in the version read: a category or subdivision whose rows an index lost
// after the open would be missing from the dialog, or counted short, or given another's marks.
QStringList subdivisionsClassificacio(store::Database &competicio, bool consulta, int idioma)
{
    QStringList out;
    if (!consulta) {
        try {
            // Covers both the taulaSencera check and the query that uses its result, so that what
            // was established about the indexes still holds for the version the rows come from.
            // The other functions below that call taulaSencera do the same.
            store::Transaction lectura(competicio, false);
            const QList<QVariantList> rows = competicio.rows(
                QStringLiteral("Select Subdivisio from %1 where Subdivisio <> 0 and isnull(Total)=false group by Subdivisio")
                    .arg(store::taulaSencera(competicio, QStringLiteral("Rot"))));
            lectura.commit();
            if (!rows.isEmpty()) {
                out << MissatgeOBuit(596, idioma);
                // The number passes through qint64 to print without decimals: 2 becomes "2ª "
                // followed by message 319.
                for (const QVariantList &r : rows)
                    out << QString::number(static_cast<qint64>(r.value(0).toDouble())) + QString(QChar(0x00AA))
                               + QLatin1Char(' ') + MissatgeOBuit(319, idioma);
                return out;
            }
        } catch (const store::StoreError &) {
        }
    }
    // Reached for a query file, for a competition without marked subdivisions and after a failed
    // read alike, so the list is never empty.
    out << QLatin1Char('(') + MissatgeOBuit(256, idioma) + QLatin1Char(')');
    return out;
}

QList<EntradaMarcada> llistaCategories(store::Database &competicio, store::Database *general,
                                       const QString &categoriaSeleccio, bool desDeRanquing)
{
    QList<EntradaMarcada> out;
    QStringList categories;
    try {
        store::Transaction lectura(competicio, false);
        for (const QVariantList &r : competicio.rows(QStringLiteral("Select Categoria from %1 where categoria <> '' group by categoria order by categoria")
                                                         .arg(store::taulaSencera(competicio, QStringLiteral("gim")))))
            categories << r.value(0).toString();
        lectura.commit();
    } catch (const store::StoreError &) {
    }
    QStringList grups;
    if (general) {
        try {
            // A group is listed at its second sighting: vistos holds the keys met once,
            // grupsVistos those already listed, so a third sighting adds nothing. If category A
            // belongs to G1 and B to G1 and G2, G1 is listed and G2 is not. Keys come from
            // jetClau, so groups are matched by the database's notion of equal text and not by
            // QString equality.
            QSet<QString> vistos, grupsVistos;
            for (const QString &c : categories) {
                for (const QVariantList &r :
                     general->rows(QStringLiteral("select Grup from categoriagrup where Categoria = ?"), {c})) {
                    const QString g = r.value(0).toString();
                    if (g.isEmpty())
                        continue;
                    const QString key = store::jetClau(g);
                    if (vistos.contains(key)) {
                        if (!grupsVistos.contains(key)) {
                            grupsVistos.insert(key);
                            grups << g.toUpper();
                        }
                    } else {
                        vistos.insert(key);
                    }
                }
            }
        } catch (const store::StoreError &) {
        }
    }
    // Sorts with the database's own comparison, in line with the categories, whose order comes
    // from the query.
    std::sort(grups.begin(), grups.end(), [](const QString &a, const QString &b) { return store::jetCompare(a, b) < 0; });
    const QString seleccio = categoriaSeleccio.trimmed();
    // Groups are checked by name in both modes; desDeRanquing makes a difference just for the
    // categories below.
    for (const QString &g : grups)
        out << EntradaMarcada{g, store::jetCompare(g, seleccio) == 0};
    for (const QString &c : categories) {
        bool checked = false;
        if (desDeRanquing) {
            checked = store::jetCompare(c, seleccio) == 0;
        } else {
            try {
                store::Transaction lectura(competicio, false);
                // The test is on the sum of the totals, so a category whose totals are all 0 stays
                // unchecked, as does one where every Total is null and the sum itself is null.
                // Totals of 12.5 and null give 12.5 and check it.
                const QVariant sum = competicio.scalar(QStringLiteral("select sum(val(Total)) from %1 where categoria = ? and isnull(Total) = false")
                                                           .arg(store::taulaSencera(competicio, QStringLiteral("gim"))),
                                                       {c});
                lectura.commit();
                checked = !sum.isNull() && sum.toDouble() != 0;
            } catch (const store::StoreError &) {
            }
        }
        out << EntradaMarcada{c, checked};
    }
    return out;
}

int comptarCategories(store::Database &competicio, store::Database *general, const QList<EntradaMarcada> &entries,
                      bool conjunts)
{
    int total = 0;
    // Counts one category's participants of the wanted kind; a failed read counts as 0, so the
    // other entries still add up.
    const auto count = [&](const QString &categoria) {
        try {
            store::Transaction lectura(competicio, false);
            const int n = competicio
                              .scalar(QStringLiteral("select count(*) from %1 where categoria = ? and Conjunt = ?")
                                          .arg(store::taulaSencera(competicio, QStringLiteral("gim"))),
                                      {categoria, conjunts})
                              .toInt();
            lectura.commit();
            return n;
        } catch (const store::StoreError &) {
            return 0;
        }
    };
    for (const EntradaMarcada &e : entries) {
        if (!e.second)
            continue;
        const int n = count(e.first);
        // An entry with participants of its own is a category and is done. With none it is looked
        // up as a group: if its categories A and B have 5 and 3, it adds 8. A category that merely
        // lacks the wanted kind also gets here, and adds nothing unless a group bears its name.
        if (n > 0 || !general) {
            total += n;
            continue;
        }
        try {
            for (const QVariantList &r : general->rows(
                     QStringLiteral("select categoria from categoriagrup where Grup = ? order by categoria"), {e.first}))
                total += count(r.value(0).toString());
        } catch (const store::StoreError &) {
        }
    }
    return total;
}

int comptarIndividus(store::Database &competicio)
{
    try {
        return competicio.scalar(QStringLiteral("select count(*) from gim where conjunt = false")).toInt();
    } catch (const store::StoreError &) {
        return 0;
    }
}

// The same order number stands for different columns in the two lists: 2 is club for participants
// but Categoria for withdrawals. valorsPerGrup puts the result straight into its SQL, so it must
// remain one of these fixed names.
QString columnaPerGrup(bool baixes, int ordre)
{
    if (!baixes)
        return ordre == 2 ? QStringLiteral("club") : ordre == 4 ? QStringLiteral("Categoria")
                                                    : ordre == 6 ? QStringLiteral("grup") : QString();
    return ordre == 1 ? QStringLiteral("club") : ordre == 2 ? QStringLiteral("Categoria")
                                                : ordre == 4 ? QStringLiteral("grup") : QString();
}

QStringList valorsPerGrup(store::Database &competicio, bool baixes, int ordre)
{
    QStringList out;
    const QString column = columnaPerGrup(baixes, ordre);
    if (column.isEmpty())
        return out;
    const QString table = baixes ? QStringLiteral("Baixes") : QStringLiteral("gim");
    try {
        store::Transaction lectura(competicio, false);
        // Grouping by the column gives each value once. Nulls are left out, but an empty string is
        // not null and would be offered.
        for (const QVariantList &r : competicio.rows(QStringLiteral("select [%1] from %2 where [%1] is not null group by [%1] order by [%1]")
                                                         .arg(column, store::taulaSencera(competicio, table))))
            out << r.value(0).toString();
        lectura.commit();
    } catch (const store::StoreError &) {
    }
    return out;
}

// A negative number is treated like 0 and becomes "1".
QString normalitzarCopies(const QString &text)
{
    const int n = numeroInicial(text);
    return QString::number(n > 0 ? n : 1);
}

// Rebuilding the text from the integer is what drops leading zeros: "007" becomes "7". Negative
// numbers give "10".
QString normalitzarTop(const QString &text)
{
    const int n = numeroInicial(text);
    return QString::number(n > 0 ? n : 10);
}

}  // namespace printing
