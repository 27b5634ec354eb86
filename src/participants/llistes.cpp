/*
 * Reads and edits a competition's coaches, groups and withdrawn participants. The reading
 * functions hand out rows with their rowid and the values they were read with, and callers pass
 * those records back to change, delete or restore them. Another row may hold the same rowid by
 * then, so these writes also test the shown values and report a mismatch instead of touching the
 * row. A deletion call is one transaction for its whole list, while putting withdrawals back opens
 * one per participant, so a failure there leaves the earlier ones restored.
 */
#include "participants/llistes.h"

#include <QDate>
#include <QStringList>

#include "common/textnet.h"
#include "store/copiafiles.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/jetfunctions.h"

namespace participants::llistes {

namespace {

// An empty text becomes a null variant, so a blank optional field is written as no value rather
// than as a zero-length text.
QVariant nul(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Deletes rows of one of the side lists' tables (a fixed name) in one transaction: each row still
// holding every column as it was shown (id, the values of its columns in the schema's order).
// Returns how many rows no longer held them.
int esborrarMostrades(store::Database &db, const QString &taula, const QList<QPair<qint64, QVariantList>> &mostrats)
{
    int fora = 0;
    store::Transaction t(db);
    for (const auto &m : mostrats) {
        QVariantList valors;
        const QString on = store::condicioFila(db, taula, m.second, &valors);
        // The table name cannot be a bound parameter, so it is spliced in. Both texts go in one
        // arg call, so a percent mark inside the condition is not taken for a placeholder. The
        // rowid is bound first because its question mark comes first.
        db.execute(QStringLiteral("delete from [%1] where rowid = ? and %2").arg(taula, on), QVariantList{m.first} + valors);
        // Zero changes means the row is gone or one of its columns differs. A record listed twice
        // is deleted the first time and counted here the second.
        if (db.changes() == 0)
            ++fora;
    }
    t.commit();
    return fora;
}

// The fields of the coaches' list in the order of their columns.
const QStringList ColumnesEntrenador = {QStringLiteral("Entrenador"), QStringLiteral("Equip"), QStringLiteral("Federacio"),
                                        QStringLiteral("Fed"), QStringLiteral("Licencia")};

// The order must match ColumnesEntrenador and the column list of the insert in afegirEntrenador,
// since values are paired with columns by position alone. The name is not turned into null because
// both writers refuse a blank one.
QVariantList valorsEntrenador(const Entrenador &e)
{
    return {e.nom, nul(e.equip), nul(e.federacio), nul(e.fed), e.licencia};
}

}  // namespace

QString textTeclejat(QString text)
{
    // The text is a copy, so the caller's string keeps its apostrophe: D'Or comes back as D´Or.
    return common::textNet(text.replace(QLatin1Char('\''), QChar(0x00B4)));
}

QList<Entrenador> llegirEntrenadors(store::Database &db)
{
    QList<Entrenador> llista;
    // Six columns are selected by name, at positions 0 to 5, and the table's full column list
    // follows them. The rowid breaks ties, so coaches of one team keep a stable order.
    for (const QVariantList &r :
         db.rows(QStringLiteral("select rowid, Entrenador, Equip, Federacio, Fed, Licencia, %1 from Entrenador order by Equip, rowid")
                     .arg(store::llistaColumnes(db, QStringLiteral("Entrenador"))))) {
        Entrenador e;
        e.id = r.value(0).toLongLong();
        e.nom = r.value(1).toString();
        e.equip = r.value(2).toString();
        e.federacio = r.value(3).toString();
        e.fed = r.value(4).toString();
        e.licencia = r.value(5);
        // Skips the six named columns, leaving the full row that condicioFila later turns into a
        // condition. Another named column in the select would have to move this 6 as well.
        e.fila = r.mid(6);
        llista << e;
    }
    return llista;
}

qint64 afegirEntrenador(store::Database &db, const Entrenador &e)
{
    // Trimming serves the test alone: a name of blanks is refused, but an accepted name is stored
    // exactly as passed.
    if (e.nom.trimmed().isEmpty())
        return 0;
    db.execute(QStringLiteral("insert into Entrenador (Entrenador, Equip, Federacio, Fed, Licencia) values (?, ?, ?, ?, ?)"),
               valorsEntrenador(e));
    // Must follow the insert directly, as another insert on this connection would change the id it
    // gives.
    return db.lastInsertRowId();
}

store::Escriptura desarEntrenador(store::Database &db, const Entrenador &mostrat, const Entrenador &ara)
{
    if (ara.nom.trimmed().isEmpty())
        return store::Escriptura::SenseCanvis;
    QVariantList valors;
    const QString on = store::condicioFila(db, QStringLiteral("Entrenador"), mostrat.fila, &valors);
    // The id precedes the row's values to match the order of the question marks. Shown and edited
    // values both pass through valorsEntrenador, so a field empty in both is null in both and does
    // not count as an edit.
    return store::escriureCanvis(db, QStringLiteral("Entrenador"), QStringLiteral("rowid = ? and ") + on,
                                 QVariantList{mostrat.id} + valors,
                                 store::campsEditats(ColumnesEntrenador, valorsEntrenador(mostrat), valorsEntrenador(ara)));
}

int esborrarEntrenadors(store::Database &db, const QList<Entrenador> &mostrats)
{
    QList<QPair<qint64, QVariantList>> files;
    for (const Entrenador &e : mostrats)
        files << qMakePair(e.id, e.fila);
    return esborrarMostrades(db, QStringLiteral("Entrenador"), files);
}

EntrenadorRegistre buscarEntrenador(store::Database &general, qint64 licencia)
{
    EntrenadorRegistre r;
    // Both the code and the Rit flag must match; if several rows do, the first one returned is
    // used. The result keeps id 0 and an empty fila, so it can fill in a new coach but does not
    // identify a stored row.
    const QList<QVariantList> files = general.rows(
        QStringLiteral("select Entrenador, club, fed, licencia from Entrenador where licencia = ? and Rit = ?"), {licencia, true});
    if (files.isEmpty())
        return r;
    r.trobat = true;
    r.dades.nom = files.first().value(0).toString();
    r.dades.equip = files.first().value(1).toString();
    r.dades.fed = files.first().value(2).toString();
    r.dades.licencia = files.first().value(3);
    // The registry row holds just the abbreviation, so the full name needs a second query. Without
    // an abbreviation the full name stays empty.
    if (!r.dades.fed.isEmpty())
        r.dades.federacio = general.scalar(QStringLiteral("select Federacio from Federacio where abre = ?"), {r.dades.fed}).toString();
    return r;
}

QStringList clubsCompeticio(store::Database &db)
{
    QStringList clubs;
    // The comparison with '' also drops null clubs, because in SQL a comparison with null is not
    // true. Grouping gives each club once.
    for (const QVariantList &r : db.rows(QStringLiteral("select Club from gim where Club <> '' group by Club order by Club")))
        clubs << r.value(0).toString();
    return clubs;
}

QList<QPair<QString, QString>> federacions(store::Database &general, const QString &textCap)
{
    QList<QPair<QString, QString>> llista;
    // A federation with a null name fails these comparisons too, so it is left out like an empty
    // one.
    for (const QVariantList &r : general.rows(
             QStringLiteral("select Federacio, abre from Federacio where Federacio <> '' and selec = ? and Federacio <> ? order by Federacio"),
             {true, textCap}))
        llista << qMakePair(r.value(0).toString(), r.value(1).toString());
    return llista;
}

bool nomReservat(const QString &nom)
{
    static const QStringList reservats = {QStringLiteral("(CAP)"), QStringLiteral("(NINGUNO)"), QStringLiteral("(NONE)"),
                                          QStringLiteral("(NENHUM)")};
    // Blanks around the name and its case do not matter: " (none) " becomes (NONE) and is
    // reserved, whatever the language in use.
    return reservats.contains(nom.trimmed().toUpper());
}

QList<QPair<qint64, QString>> llegirGrups(store::Database &db, const QString &textCap)
{
    QList<QPair<qint64, QString>> llista;
    for (const QVariantList &r :
         db.rows(QStringLiteral("select rowid, Grup from Grups where Grup <> ? order by Grup"), {textCap}))
        llista << qMakePair(r.value(0).toLongLong(), r.value(1).toString());
    return llista;
}

qint64 afegirGrup(store::Database &db, const QString &nom)
{
    if (nom.trimmed().isEmpty() || nomReservat(nom))
        return 0;
    db.execute(QStringLiteral("insert into Grups (Grup) values (?)"), {nom});
    return db.lastInsertRowId();
}

store::Escriptura reanomenarGrup(store::Database &db, qint64 id, const QString &mostrat, const QString &nom)
{
    if (nom.trimmed().isEmpty() || nomReservat(nom))
        return store::Escriptura::SenseCanvis;
    // The coalesce lets a null name match the empty text it would be read as; a plain comparison
    // with null would match no row.
    return store::escriureCanvis(db, QStringLiteral("Grups"), QStringLiteral("rowid = ? and coalesce(Grup, '') = ?"), {id, mostrat},
                                 {store::CampEditat{QStringLiteral("Grup"), mostrat, nom}});
}

int esborrarGrups(store::Database &db, const QList<QPair<qint64, QString>> &mostrats)
{
    // A group's row holds its name alone.
    QList<QPair<qint64, QVariantList>> files;
    for (const auto &g : mostrats)
        files << qMakePair(g.first, QVariantList{g.second});
    return esborrarMostrades(db, QStringLiteral("Grups"), files);
}

namespace {

// filaBaixa reads these columns by position, so a column added anywhere but at the end shifts its
// indexes. aLaSevaFila selects the same list, which is what makes its comparison with the stored
// fila valid.
const QString ColumnesBaixa = QStringLiteral(
    "rowid, Cognoms, Dorsal, Categoria, Dataneix, Club, Grup, Licencia, Fed, NoEquip, Institucio, Conjunt, IdGim");

// Unlike a coach's fila, the one kept here includes the rowid in first place, because it is
// compared whole with a fresh read of the same columns. Bib, birth date, licence and key stay
// variants so that null remains distinct from zero; the two flags read null as false.
Baixa filaBaixa(const QVariantList &r)
{
    Baixa b;
    b.id = r.value(0).toLongLong();
    b.cognoms = r.value(1).toString();
    b.dorsal = r.value(2);
    b.categoria = r.value(3).toString();
    b.dataneix = r.value(4);
    b.club = r.value(5).toString();
    b.grup = r.value(6).toString();
    b.licencia = r.value(7);
    b.fed = r.value(8).toString();
    b.noEquip = r.value(9).toInt() != 0;
    b.institucio = r.value(10).toString();
    b.conjunt = r.value(11).toInt() != 0;
    b.clau = r.value(12);
    b.fila = r;
    return b;
}

// A cell and a stored value agree when both are empty or both hold the same text.
bool coincideix(const QVariant &guardat, const QVariant &cella)
{
    const QString a = guardat.isNull() ? QString() : guardat.toString();
    const QString b = cella.isNull() ? QString() : cella.toString();
    return store::jetCompare(a, b) == 0;
}

bool present(store::Database &db, const Baixa &b)
{
    // A participant withdrawn with her key is present only under it: another with the same fields
    // is someone else (her licence, which no two share, is still checked).
    const bool ambClau = !b.clau.isNull() && b.clau.toLongLong() != 0;
    // A key of 0 counts as no key, like null, so such a participant goes on to the comparison by
    // name.
    if (ambClau && db.scalar(QStringLiteral("select count(*) from gim where IdGim = ?"), {b.clau}).toInt() != 0)
        return true;
    // A null, empty or zero licence is no licence and is not looked up; otherwise two participants
    // without one could be taken for the same person.
    if (!b.licencia.isNull() && !b.licencia.toString().isEmpty() && b.licencia.toLongLong() != 0
        && db.scalar(QStringLiteral("select count(*) from gim where Licencia = ?"), {b.licencia}).toInt() != 0)
        return true;
    if (ambClau)
        return false;
    const QList<QVariantList> iguals =
        db.rows(QStringLiteral("select Categoria, Dataneix, Club from gim where Cognoms = ? limit 1"), {b.cognoms});
    if (iguals.isEmpty())
        return false;
    const QVariantList &g = iguals.first();
    // All three must agree as well as the name: the same name and club with another birth date is
    // a different participant.
    return coincideix(g.value(0), b.categoria) && coincideix(g.value(1), b.dataneix) && coincideix(g.value(2), b.club);
}

// The row of a withdrawal shown still holds it: every value as it was read (another withdrawal
// may have taken the row of one put back or deleted elsewhere).
bool aLaSevaFila(store::Database &db, const Baixa &b)
{
    // No row under that id gives an empty list, which counts as no longer there.
    const QList<QVariantList> files = db.rows(QStringLiteral("select %1 from Baixes where rowid = ?").arg(ColumnesBaixa), {b.id});
    return !files.isEmpty() && store::mateixosValors(files.first(), b.fila);
}

}  // namespace

QList<Baixa> llegirBaixes(store::Database &db)
{
    QList<Baixa> llista;
    for (const QVariantList &r : db.rows(QStringLiteral("select %1 from Baixes order by Club, rowid").arg(ColumnesBaixa)))
        llista << filaBaixa(r);
    return llista;
}

int esborrarBaixes(store::Database &db, const QList<Baixa> &mostrades)
{
    int fora = 0;
    store::Transaction t(db);
    for (const Baixa &b : mostrades) {
        // The check and the delete share the transaction, so the rowid alone is enough to name the
        // row once its values have been compared.
        if (aLaSevaFila(db, b))
            db.execute(QStringLiteral("delete from Baixes where rowid = ?"), {b.id});
        else
            ++fora;
    }
    t.commit();
    return fora;
}

Reinsercio reinsertar(store::Database &db, const QList<Baixa> &mostrades,
                      const std::function<void(store::Database &db, qint64 clau)> &tornada)
{
    Reinsercio r;
    for (const Baixa &b : mostrades) {
        const qint64 id = b.id;
        // A withdrawal without surnames is reported as failed before any transaction is opened,
        // and its row stays in Baixes.
        if (b.cognoms.isEmpty()) {
            r.fallits << id;
            continue;
        }
        try {
            store::Transaction t(db);
            // Leaving here skips the commit, and nothing has been written yet for this row.
            if (!aLaSevaFila(db, b)) {
                r.desaparegudes << id;
                continue;
            }
            if (present(db, b)) {
                // Nothing is copied for her, but control still reaches the delete below, so her
                // withdrawal is removed all the same.
                r.presents << id;
            } else {
                qint64 dorsal = b.dorsal.isNull() ? 0 : b.dorsal.toLongLong();
                // A missing, zero, negative or taken bib is replaced. If 12 is taken and the
                // highest is 57, she gets 58, and the next one needing a bib gets 59, as the
                // maximum is read again after each commit. In an empty competition the first new
                // bib is 1.
                if (dorsal <= 0 || db.scalar(QStringLiteral("select count(*) from gim where Dorsal = ?"), {dorsal}).toInt() != 0)
                    dorsal = db.scalar(QStringLiteral("select coalesce(max(Dorsal), 0) from gim")).toLongLong() + 1;
                // She comes back with her whole row as the notebook kept it, her key included (the
                // file gives one to a row withdrawn without).
                store::copiarFiles(db, QStringLiteral("Baixes"), QStringLiteral("rowid = ?"), {id}, QStringLiteral("gim"),
                                   {{QStringLiteral("Dorsal"), dorsal}});
                // Runs after the copy, so the callback finds her row already in gim, and before
                // the commit, so a StoreError it throws keeps both her return and the delete from
                // being committed.
                if (tornada && b.clau.typeId() != QMetaType::UnknownType && !b.clau.isNull() && b.clau.toLongLong() != 0)
                    tornada(db, b.clau.toLongLong());
                r.afegits << dorsal;
            }
            // Has to come after the copy, which reads its source from this same row.
            db.execute(QStringLiteral("delete from Baixes where rowid = ?"), {id});
            t.commit();
            // Set after the commit, so a failed row never gives its name; a row found already
            // present does.
            r.ultimNom = b.cognoms;
        } catch (const store::StoreError &) {
            // The loop goes on with the next withdrawal after a StoreError. Any other exception
            // leaves the function, and the lists gathered so far are lost to the caller, though
            // the rows already committed stay as they are.
            r.fallits << id;
        }
    }
    return r;
}

}  // namespace participants::llistes
