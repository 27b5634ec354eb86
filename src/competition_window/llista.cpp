/*
 * Holds the participant list's edits as free functions over the competition database: marks,
 * names, bibs, identity fields, additions, deletions, withdrawals and renumbering. Participants
 * live in gim, and rows of the order of passage in Rot point to them by bib, so an edit that
 * changes a shared field or the bib writes both tables in one store::Transaction. Member rows in
 * Conjunts are tied to their group by key, or by name when they have none. Typed marks go through
 * normalitzarNota before canviarNota stores them. The callers pass a bib, which ambLaClau resolves
 * from the participant's key within the transaction of the write.
 */
#include "competition_window/llista.h"

#include <QDateTime>
#include <QSet>

#include "common/settings.h"
#include "competition_window/gimmodel.h"
#include "scoring/allaround.h"
#include "scoring/correccions.h"
#include "scoring/identitat.h"
#include "store/copiafiles.h"
#include "store/escripturaexacta.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/jetfunctions.h"

namespace competition_window::llista {

namespace {

// Empty text is stored as Null, so that an emptied cell and one never filled read the same in
// later queries.
QVariant nullSiBuit(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant nullSiBuit(const QVariant &v)
{
    // Only strings are tested for emptiness; a number or a date passes through unchanged, so a
    // zero is not turned into Null.
    if (v.isNull())
        return QVariant();
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
        return QVariant();
    return v;
}

// Two identity values count as equal when both are empty or both hold the same text.
bool iguals(const QVariant &a, const QVariant &b)
{
    // Null becomes an empty string first, so Null against "" counts as equal. The comparison is
    // then jetCompare's, not QString's own.
    const QString ta = a.isNull() ? QString() : a.toString();
    const QString tb = b.isNull() ? QString() : b.toString();
    return store::jetCompare(ta, tb) == 0;
}

// Reads a birth date whether it arrives as a date, a date with time or text. Null and unreadable
// values both give an invalid QDate, and two of those compare equal, so callers treat two missing
// dates as a match.
QDate comData(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    // The fallback keeps the first ten characters, the "2010-05-03" part of a longer ISO text.
    QDate d = v.toDateTime().date();
    if (!d.isValid())
        d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d;
}

// Column names of gim in apparatus order: canviarNota takes apparatus 1 to 6 and reads index
// aparell - 1, so the order must not change. They go into the SQL text as they stand.
const char *const Aparells[6] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};
// These columns exist under the same names in the registry's Categoria table and in
// AparellsConjunts; canviarIdentitat uses this one list to read from the first and write to the
// second.
const char *const ColumnesAparellsConjunts[12] = {"DesCor",  "DesAro",  "DesPil",  "DesMas",  "DesCin",  "DesMan",
                                                  "DesCorI", "DesAroI", "DesPilI", "DesMasI", "DesCinI", "DesManI"};

}  // namespace

// Brings a typed mark to two digits, a point and three decimals, so that stored marks have equal
// width. Blank input stays Buida; the two rejected states leave text empty, and canviarNota
// ignores them.
Nota normalitzarNota(const QString &typed)
{
    Nota n;
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return n;
    const double valor = common::Settings::leadingNumber(t);
    // Tested before the padding below, which has room for only two digits ahead of the point.
    if (valor > 99.999) {
        n.estat = Nota::MassaAlta;
        return n;
    }
    if (t.startsWith(QLatin1Char('.'))) {
        n.estat = Nota::MalFormada;
        return n;
    }
    n.estat = Nota::Valida;
    // A zero is stored as the single character "0" and skips the padding, so it does not become
    // "00.000".
    if (valor == 0) {
        n.text = QStringLiteral("0");
        return n;
    }
    // Puts the point at the third position: "9.5" becomes "09.5", "9" becomes "09." and "10"
    // becomes "10.".
    QString s = t;
    if (s.size() >= 2 && s.at(1) == QLatin1Char('.'))
        s.prepend(QLatin1Char('0'));
    else if (s.size() == 1)
        s = QLatin1Char('0') + s + QLatin1Char('.');
    else if (s.size() == 2)
        s += QLatin1Char('.');
    // Keeps the two digits and the point, then takes three decimals, filling with zeros and
    // cutting without rounding: "09.5" gives "09.500" and "12.3456" gives "12.345".
    QString r = s.left(3);
    for (int i = 3; i < 6; ++i)
        r += i < s.size() ? s.at(i) : QLatin1Char('0');
    n.text = r;
    return n;
}

// A bib is taken while a participant carries it or a row of the order of passage stands under it
// (a row left without its participant must not pass to whoever takes the number next). The rows
// are looked for in the table itself: an index that lost them would free the bib.
static bool dorsalOcupat(store::Database &db, qint64 dorsal)
{
    return db.scalar(QStringLiteral("select exists (select 1 from gim where Dorsal = ?) "
                                    "or exists (select 1 from Rot not indexed where Num = ?)"),
                     {dorsal, dorsal})
        .toInt() != 0;
}

// Tries one number after another from desde, which is itself a candidate. With 10 carried by a
// participant and 11 found only in Rot, a start at 10 gives 12.
int dorsalLliure(store::Database &db, int desde)
{
    int n = desde;
    while (dorsalOcupat(db, n))
        ++n;
    return n;
}

bool nomRepetit(store::Database &db, const QString &nom, qint64 exceptDorsal)
{
    return db.scalar(QStringLiteral("select count(*) from gim where Cognoms = ? and Dorsal <> ?"), {nom, exceptDorsal}).toInt() > 0;
}

bool dorsalRepetit(store::Database &db, qint64 dorsal)
{
    return dorsalOcupat(db, dorsal);
}

bool llicenciaALaCompeticio(store::Database &db, qint64 licencia)
{
    return db.scalar(QStringLiteral("select count(*) from gim where Licencia = ?"), {licencia}).toInt() > 0;
}

bool rotTeFiles(store::Database &db)
{
    return db.scalar(QStringLiteral("select count(*) from Rot")).toInt() > 0;
}

bool rotTeDorsal(store::Database &db, qint64 dorsal)
{
    return db.scalar(QStringLiteral("select count(*) from Rot not indexed where Num = ?"), {dorsal}).toInt() > 0;
}

std::optional<FitxaRegistre> buscarLlicencia(store::Database &general, qint64 licencia)
{
    // The fields below are read by position, so this column list and the value() indexes must
    // change together.
    const QList<QVariantList> rows = general.rows(
        QStringLiteral("select licencia, Gimnasta, Categoria, Club, fed, Dataneix from gimnasta where licencia = ? and Rit = true"),
        {licencia});
    if (rows.isEmpty())
        return std::nullopt;
    const QVariantList &r = rows.first();
    FitxaRegistre f;
    f.licencia = r.value(0).toLongLong();
    f.nom = r.value(1).toString();
    f.categoria = r.value(2).toString();
    f.club = r.value(3).toString();
    f.fed = r.value(4).toString();
    f.dataneix = r.value(5);
    return f;
}

std::optional<qint64> ambLaClau(store::Database &db, qint64 clau, const std::function<void(qint64 dorsal)> &accio)
{
    store::Transaction tx(db);
    const std::optional<qint64> dorsal = scoring::dorsalDeLaClau(db, clau);
    // Leaving before the commit ends the transaction with nothing written, and accio is not
    // called.
    if (!dorsal)
        return std::nullopt;
    accio(*dorsal);
    tx.commit();
    return dorsal;
}

// Inserts the bib as given, without testing it; dorsalLliure and dorsalRepetit are the functions
// that tell whether it is free.
void afegirParticipant(store::Database &db, const QString &nom, qint64 dorsal)
{
    store::Transaction tx(db);
    db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms) values (?, ?)"), {dorsal, nom});
    tx.commit();
}

void afegirDesDeRegistre(store::Database &db, qint64 dorsal, const FitxaRegistre &f)
{
    store::Transaction tx(db);
    db.execute(QStringLiteral("insert into gim (Dorsal, Cognoms, Categoria, Dataneix, Club, Fed, Licencia) "
                              "values (?, ?, ?, ?, ?, ?, ?)"),
               {dorsal, nullSiBuit(f.nom), nullSiBuit(f.categoria), nullSiBuit(f.dataneix), nullSiBuit(f.club),
                nullSiBuit(f.fed), f.licencia});
    tx.commit();
}

// Overwrites all six identity fields, so one that is empty in the registry clears what the row
// held. Marks, group and the other columns stay.
void omplirDesDeRegistre(store::Database &db, qint64 dorsal, const FitxaRegistre &f)
{
    store::Transaction tx(db);
    db.execute(QStringLiteral("update gim set Cognoms = ?, Categoria = ?, Dataneix = ?, Club = ?, Fed = ?, Licencia = ? "
                              "where Dorsal = ?"),
               {nullSiBuit(f.nom), nullSiBuit(f.categoria), nullSiBuit(f.dataneix), nullSiBuit(f.club), nullSiBuit(f.fed),
                f.licencia, dorsal});
    // Her rows of the order of passage show her as her row does, as after an edit of each cell.
    store::executarSobreTotes(db, QStringLiteral("Rot"), QStringLiteral("Nom = ?, Categoria = ?, Club = ?"),
                              {nullSiBuit(f.nom), nullSiBuit(f.categoria), nullSiBuit(f.club)}, QStringLiteral("Num = ?"), {dorsal});
    tx.commit();
}

void canviarNom(store::Database &db, qint64 dorsal, const QString &vell, const QString &nou)
{
    store::Transaction tx(db);
    // The group flag decides whether member rows have to follow; for an individual, Conjunts is
    // not touched.
    const bool conjunt = db.scalar(QStringLiteral("select Conjunt from gim where Dorsal = ?"), {dorsal}).toInt() != 0;
    db.execute(QStringLiteral("update gim set Cognoms = ? where Dorsal = ?"), {nou, dorsal});
    store::executarSobreTotes(db, QStringLiteral("Rot"), QStringLiteral("Nom = ?"), {nou}, QStringLiteral("Num = ?"), {dorsal});
    if (conjunt && !vell.isEmpty())
        seguirMembresDelGrup(db, dorsal, vell, nou);
    tx.commit();
}

void seguirMembresDelGrup(store::Database &db, qint64 dorsal, const QString &vell, const QString &nou)
{
    // Her own member rows (with her key) follow her new name.
    const QVariant clau = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = ?"), {dorsal});
    if (!clau.isNull())
        db.execute(QStringLiteral("update Conjunts set Conjunt = ? where IdGim = ?"), {nou, clau});
    // Rows without a key are kept under the group's name: another group of the old name keeps
    // them, and the renamed one, when it has no rows of its own, takes a copy of them with its key.
    if (db.scalar(QStringLiteral("select count(*) from gim where Conjunt = true and Cognoms = ? and Dorsal <> ?"), {vell, dorsal})
            .toInt() == 0) {
        db.execute(QStringLiteral("update Conjunts set Conjunt = ? where Conjunt = ? and IdGim is null"), {nou, vell});
        return;
    }
    // A group that already has member rows under its key needs no copy of the keyless ones, and
    // copying would list members twice.
    if (!clau.isNull() && db.scalar(QStringLiteral("select count(*) from Conjunts where IdGim = ?"), {clau}).toInt() > 0)
        return;
    db.execute(QStringLiteral("insert into Conjunts (Conjunt, Nom, Licencia, Categoria, ApaCor, ApaAro, ApaPil, ApaMas, ApaCin, "
                              "ApaMan, IdGim) select ?, Nom, Licencia, Categoria, ApaCor, ApaAro, ApaPil, ApaMas, ApaCin, ApaMan, ? "
                              "from Conjunts where Conjunt = ? and IdGim is null"),
               {nou, clau, vell});
}

// Moves gim, Rot and the corrections in one transaction, because the bib is the only link between
// them. It does not test whether the new bib is taken.
void canviarDorsal(store::Database &db, qint64 vell, qint64 nou)
{
    store::Transaction tx(db);
    db.execute(QStringLiteral("update gim set Dorsal = ? where Dorsal = ?"), {nou, vell});
    store::executarSobreTotes(db, QStringLiteral("Rot"), QStringLiteral("Num = ?"), {nou}, QStringLiteral("Num = ?"), {vell});
    // The scorers' corrections stay with their exercises.
    scoring::moureCorreccions(db, {{vell, nou}});
    tx.commit();
}

bool canviarIdentitat(store::Database &db, store::Database *general, const CanviIdentitat &c,
                      const std::function<RespostaRegistre()> &pregunta)
{
    // Indexed by the list's column number; the first two places are blank because the range check
    // below lets only 2 to 5 through. That check also keeps the name put into the SQL to one of
    // these four.
    static const char *const camps[6] = {"", "", "Categoria", "Dataneix", "Club", "Grup"};
    if (c.columna < 2 || c.columna > 5)
        return false;
    const QString camp = QString::fromLatin1(camps[c.columna]);
    QVariant nou = nullSiBuit(c.nou);
    // A birth date is stored as a real date; text that cannot be read as one clears the field.
    if (c.columna == 3 && !nou.isNull()) {
        const QDate d = comData(nou);
        nou = d.isValid() ? QVariant(d) : QVariant();
    }
    // Opened before the first write and kept open while pregunta is asked, so that a Cancel can
    // still undo the changes to gim, Rot and AparellsConjunts.
    store::Transaction tx(db);
    db.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(camp), {nou, c.dorsal});
    // The federation belongs to the club: clearing the club clears it too.
    if (c.columna == 4) {
        if (nou.isNull())
            db.execute(QStringLiteral("update gim set Fed = Null where Dorsal = ?"), {c.dorsal});
        else if (!c.fedClub.isEmpty())
            db.execute(QStringLiteral("update gim set Fed = ? where Dorsal = ?"), {c.fedClub, c.dorsal});
    }
    // The birth date is not carried over to the order of passage; category, club and group have
    // the same column name in both tables.
    if (c.ambRot && c.columna != 3)
        store::executarSobreTotes(db, QStringLiteral("Rot"), QStringLiteral("[%1] = ?").arg(camp), {nou}, QStringLiteral("Num = ?"),
                                  {c.dorsal});
    // A category new to this competition gets its apparatus row here. When the registry knows the
    // category, its twelve apparatus columns are copied; otherwise the row holds just the name.
    if (c.columna == 2 && !nou.isNull() &&
        db.scalar(QStringLiteral("select count(*) from AparellsConjunts where Categoria = ?"), {nou}).toInt() == 0) {
        QVariantList valors{nou};
        QStringList columnes{QStringLiteral("Categoria")};
        if (general) {
            QStringList sel;
            for (const char *col : ColumnesAparellsConjunts)
                sel << QString::fromLatin1(col);
            const QList<QVariantList> cat = general->rows(
                QStringLiteral("select %1 from Categoria where Categoria = ?").arg(sel.join(QLatin1Char(','))), {nou});
            if (!cat.isEmpty()) {
                columnes << sel;
                valors << cat.first();
            }
        }
        // One placeholder per column: 1 without registry data, 13 with it. Columns and values are
        // appended together so that they stay in step.
        QStringList marques;
        for (int i = 0; i < columnes.size(); ++i)
            marques << QStringLiteral("?");
        db.execute(QStringLiteral("insert into AparellsConjunts (%1) values (%2)")
                       .arg(columnes.join(QLatin1Char(',')), marques.join(QLatin1Char(','))),
                   valors);
    }
    // The registry follows a gymnast's category, birth date or club when the user agrees.
    if (general && c.columna <= 4 && !nou.isNull() && c.licencia != 0) {
        const QList<QVariantList> g = general->rows(
            QStringLiteral("select [%1] from gimnasta where licencia = ? and Rit = true").arg(camp), {c.licencia});
        if (!g.isEmpty()) {
            const QVariant actual = g.first().value(0);
            // Dates are compared as dates, so a stored date with time equals the plain date. An
            // empty registry value always counts as different, since the new value is not null
            // here.
            const bool difereix = c.columna == 3 ? comData(actual) != comData(nou) : !iguals(actual, nou) || actual.isNull();
            if (difereix) {
                const RespostaRegistre r = pregunta ? pregunta() : RespostaRegistre::No;
                if (r == RespostaRegistre::Cancel)
                    return false;  // the transaction rolls back
                if (r == RespostaRegistre::Si) {
                    store::Transaction txg(*general);
                    general->execute(QStringLiteral("update gimnasta set [%1] = ? where licencia = ? and Rit = true").arg(camp),
                                     {nou, c.licencia});
                    txg.commit();
                }
            }
        }
    }
    tx.commit();
    return true;
}

void canviarNota(store::Database &db, qint64 dorsal, int aparell, const Nota &nota, const OpcionsTotal &o)
{
    if (aparell < 1 || aparell > 6 || nota.estat == Nota::MalFormada || nota.estat == Nota::MassaAlta)
        return;
    store::Transaction tx(db);
    const QString camp = QString::fromLatin1(Aparells[aparell - 1]);
    db.execute(QStringLiteral("update gim set [%1] = ? where Dorsal = ?").arg(camp), {nullSiBuit(nota.text), dorsal});
    // Read back after the update and inside the same transaction, so that the total includes the
    // mark just written.
    const QList<QVariantList> r =
        db.rows(QStringLiteral("select Corda, Aro, Pilota, Masses, Cinta, Mans from gim where Dorsal = ?"), {dorsal});
    if (!r.isEmpty()) {
        QString cells[6];
        for (int i = 0; i < 6; ++i)
            cells[i] = r.first().value(i).isNull() ? QString() : r.first().value(i).toString();
        const QString total = scoring::CalcularTotalGimnasta(cells, o.selNotes, o.numNotes);
        // An empty total is stored as Null, like an empty mark.
        db.execute(QStringLiteral("update gim set Total = ? where Dorsal = ?"), {nullSiBuit(total), dorsal});
    }
    tx.commit();
}

// Without ambRot the rows in Rot remain, and dorsalOcupat goes on treating their bib as taken.
bool esborrar(store::Database &db, const QList<qint64> &dorsals, bool ambRot)
{
    bool rot = false;
    store::Transaction tx(db);
    for (qint64 d : dorsals) {
        if (ambRot && store::executarSobreTotes(db, QStringLiteral("Rot"), QString(), {}, QStringLiteral("Num = ?"), {d}) > 0)
            rot = true;
        if (ambRot)
            scoring::oblidarCorreccionsDelDorsal(db, d);
        db.execute(QStringLiteral("delete from gim where Dorsal = ?"), {d});
    }
    tx.commit();
    return rot;
}

// Copies the participant into Baixes and leaves her row in gim, whose deletion is a separate step.
// It also returns false when no row has this bib.
bool donarDeBaixa(store::Database &db, qint64 dorsal)
{
    store::Transaction tx(db);
    const QList<QVariantList> g = db.rows(
        QStringLiteral("select Cognoms, Categoria, Dataneix, Club, Grup, Dorsal, Licencia, Fed, NoEquip, Institucio, Conjunt, "
                       "IdGim from gim where Dorsal = ?"),
        {dorsal});
    if (g.isEmpty())
        return false;
    const QVariantList &r = g.first();
    const QVariant licencia = r.value(6);
    // A missing or zero licence identifies nobody, so this test is skipped and the key or the
    // fields decide.
    if (!licencia.isNull() && licencia.toLongLong() != 0 &&
        db.scalar(QStringLiteral("select count(*) from Baixes where Licencia = ?"), {licencia}).toInt() > 0)
        return false;
    // The notebook holds her already under her key; a row withdrawn without a key, by its fields.
    if (!r.value(11).isNull()) {
        if (db.scalar(QStringLiteral("select count(*) from Baixes where IdGim = ?"), {r.value(11)}).toInt() > 0)
            return false;
    } else {
        const QList<QVariantList> mateix = db.rows(
            QStringLiteral("select Categoria, Dataneix, Club from Baixes where Cognoms = ? and IdGim is null"), {r.value(0)});
        for (const QVariantList &b : mateix)
            if (iguals(b.value(0), r.value(1)) && comData(b.value(1)) == comData(r.value(2)) && iguals(b.value(2), r.value(3)))
                return false;
    }
    // She keeps her whole row in the notebook (her key, her free fields, every column the notebook
    // has), so that a return makes her the participant she was.
    store::copiarFiles(db, QStringLiteral("gim"), QStringLiteral("[Dorsal] = ?"), {dorsal}, QStringLiteral("Baixes"));
    tx.commit();
    return true;
}

void renumerar(store::Database &db, const QString &ordre)
{
    // The clause is inserted into the SQL as text, so one that clausulaValida rejects is replaced
    // by the order by name.
    const QString clausula = GimModel::clausulaValida(ordre) ? ordre : QStringLiteral("Cognoms asc");
    store::Transaction tx(db);
    const QList<QVariantList> files = db.rows(
        QStringLiteral("select Dorsal from gim order by (Cognoms is null or Cognoms = ''), %1, Dorsal").arg(clausula));
    // Every bib moves out of the way first (old bib b becomes -b - 1), then takes its new number;
    // the rows of the order of passage follow the same steps.
    // Rows of the order of passage without a participant keep their number, which nobody takes.
    QSet<qint64> orfes;
    for (const QVariantList &r :
         db.rows(QStringLiteral("select distinct Num from Rot where Num is not null and Num not in "
                                "(select Dorsal from gim where Dorsal is not null)")))
        orfes.insert(r.value(0).toLongLong());
    // With bibs 12 and 10 in list order, they become -13 and -11, then 10 and 11. Writing 12 to 10
    // directly would put two participants under 10, and the next update would move both. The extra
    // -1 gives bib 0 a negative form too.
    db.execute(QStringLiteral("update gim set Dorsal = -Dorsal - 1"));
    store::executarSobreTotes(db, QStringLiteral("Rot"), QStringLiteral("Num = -Num - 1"), {}, QStringLiteral("Num is not null"), {});
    // Each bib's rows, counted once from the table itself: every move below must take all of them.
    QHash<qint64, int> filesRot;
    for (const QVariantList &r : db.rows(QStringLiteral("select Num, count(*) from Rot not indexed where Num < 0 group by Num")))
        filesRot.insert(r.value(0).toLongLong(), r.value(1).toInt());
    // The bibs as they move (the first participant of a bib takes its rows), for the scorers'
    // corrections, which follow their exercises.
    QHash<qint64, qint64> nous;
    // The loop adds one before use, so the first number tried is 10.
    int n = 9;
    for (const QVariantList &f : files) {
        // Passes over numbers held by orphan rows: with an orphan under 11, the second participant
        // gets 12.
        do
            ++n;
        while (orfes.contains(n));
        const qint64 temporal = -f.value(0).toLongLong() - 1;
        db.execute(QStringLiteral("update gim set Dorsal = ? where Dorsal = ?"), {n, temporal});
        // The expected number of rows goes with the update; a bib with no rows in Rot expects 0.
        store::executarExacte(db, QStringLiteral("update Rot set Num = ? where Num = ?"), {n, temporal}, filesRot.value(temporal));
        if (!f.value(0).isNull() && !nous.contains(f.value(0).toLongLong()))
            nous.insert(f.value(0).toLongLong(), n);
    }
    // Rows still negative here belong to no participant; the same formula brings them back, -12 to
    // 11.
    store::executarSobreTotes(db, QStringLiteral("Rot"), QStringLiteral("Num = -Num - 1"), {}, QStringLiteral("Num < 0"), {});
    scoring::moureCorreccions(db, nous);
    tx.commit();
}

// Looks only at the last key switched on. After '1', '2' or '6' nothing but that same digit is
// accepted: with "41", '3' is refused and '1' passes, while with "4" both are accepted.
bool clauAcceptada(const QString &codis, QChar d)
{
    if (codis.isEmpty())
        return true;
    const QChar last = codis.back();
    if (d == u'1')
        return last != u'2' && last != u'6';
    if (d == u'2')
        return last != u'1' && last != u'6';
    if (d == u'6')
        return last != u'1' && last != u'2';
    return last != u'1' && last != u'2' && last != u'6';
}

}  // namespace competition_window::llista
