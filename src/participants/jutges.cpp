/*
 * Keeps the competition's judges panel in order: reads it, locks judges who have given marks,
 * hands out function codes and draws judges onto the apparatus. Changes to the code or apparatus
 * of a judge on screen, and deletions, open a transaction, find the judge's present row with
 * actual(), and work out the renumbering of those left behind before writing. A refusal therefore
 * returns ahead of the first update. The locks they obey are the SiNoRes values stored by
 * calcularBloquejos, so that must have run after the latest marks. The draw builds exactly as many
 * places as it has candidates, then deals them out at random.
 */
#include "participants/jutges.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

#include "common/messages.h"
#include "scoring/jutges.h"
#include "scoring/layout.h"
#include "store/database.h"

namespace participants::jutges {

namespace {

QString m(int code, int idioma)
{
    return common::MissatgeOr(code, idioma, QString());
}

// Message codes of the apparatus names 0 (every apparatus) to 6.
const int CodisAparell[7] = {10, 65, 831, 833, 68, 67, 66};

// An empty code gives a null QChar, which renumeracio takes as "no letter, nothing to renumber".
QChar lletra(const QString &codi)
{
    return codi.isEmpty() ? QChar() : codi.at(0);
}

// The number of a code ("E-3" gives 3); 0 when it has none.
int numero(const QString &codi)
{
    // Skips two characters whatever they are, so "E-12" gives 12 while "E3", written without the
    // dash, gives 0.
    return codi.mid(2).trimmed().toInt();
}

// The most judges one letter may have on an apparatus. Callers ask only for D or E, so 6 is the E
// limit.
int limit(QChar l)
{
    return l == QLatin1Char('D') ? 4 : 6;
}

// The order is a contract with fila(), which reads these nine fields by position and takes
// whatever follows from position 9 as the whole row. A field added here shifts both.
const QString Columnes = QStringLiteral("rowid, Nom, Fed, Club, Aparell, NumAparell, NumJut, TipusCom, SiNoRes");

// A null NumAparell becomes -1 because 0 is a real choice, every apparatus. Jutge::fila is filled
// only when the query used columnesMostrat; with Columnes alone it stays empty.
Jutge fila(const QVariantList &r)
{
    Jutge j;
    j.id = r.value(0).toLongLong();
    j.nom = r.value(1).toString();
    j.fed = r.value(2).toString();
    j.club = r.value(3).toString();
    j.aparell = r.value(4).toString();
    j.numAparell = r.value(5).isNull() ? -1 : r.value(5).toInt();
    j.numJut = r.value(6).toString().trimmed();
    j.tipusCom = r.value(7).toInt();
    j.bloquejat = r.value(8).toInt() != 0;
    j.fila = r.mid(9);
    return j;
}

// The fields the panel uses followed by every column of the row, as a window keeps a judge it shows.
QString columnesMostrat(store::Database &db)
{
    return Columnes + QStringLiteral(", ") + store::llistaColumnes(db, QStringLiteral("Jutges"));
}

// The judges of one letter on one apparatus, in the order of their numbers, leaving out `fora`.
QList<Jutge> delaLletra(store::Database &db, int aparell, QChar l, const QSet<qint64> &fora)
{
    // Judges in `fora` are treated as already gone although their rows are still in the table,
    // which lets callers work out the result before writing anything.
    QList<Jutge> llista;
    for (const QVariantList &r : db.rows(QStringLiteral("select %1 from Jutges where NumAparell = ? and substr(NumJut, 1, 1) = ?")
                                             .arg(Columnes),
                                         {aparell, QString(l)})) {
        Jutge j = fila(r);
        if (!fora.contains(j.id) && lletra(j.numJut) == l)
            llista << j;
    }
    // Compares by number, since as text "E-10" would come before "E-2". Codes with equal numbers,
    // such as "E-01" and "E-1", are settled by their text.
    std::stable_sort(llista.begin(), llista.end(), [](const Jutge &a, const Jutge &b) {
        return numero(a.numJut) != numero(b.numJut) ? numero(a.numJut) < numero(b.numJut) : a.numJut < b.numJut;
    });
    return llista;
}

// A code change worked out but not yet written, so the caller can still refuse.
struct CanviCodi {
    qint64 id;
    QString codi;
};

// The renumbering of a letter on an apparatus once the judges in `fora` have left it: the new code
// of every judge whose code changes. bloqueja is set when one of them has given marks.
QList<CanviCodi> renumeracio(store::Database &db, int aparell, QChar l, const QSet<qint64> &fora, bool *bloqueja)
{
    QList<CanviCodi> canvis;
    // A judge without an apparatus or without a code leaves no gap behind.
    if (aparell < 0 || l.isNull())
        return canvis;
    int n = 0;
    for (const Jutge &j : delaLletra(db, aparell, l, fora)) {
        // The counter advances for every judge, changed or not. With E-1 to E-4 and E-2 leaving,
        // E-1 stays, E-3 becomes E-2 and E-4 becomes E-3; gaps that were there before are closed
        // as well.
        const QString nou = QString(l) + QStringLiteral("-") + QString::number(++n);
        if (nou != j.numJut) {
            canvis << CanviCodi{j.id, nou};
            // Only ever set to true, so one flag can gather several calls; the caller must start
            // it at false. A locked judge's code has to stay because it leads to the column
            // holding her marks.
            if (j.bloquejat && bloqueja)
                *bloqueja = true;
        }
    }
    return canvis;
}

// Run after the leaving judge's own row has been updated or deleted. The changes come in ascending
// number, so with distinct codes each new one has been vacated by the time it is written.
void aplicar(store::Database &db, const QList<CanviCodi> &canvis)
{
    for (const CanviCodi &c : canvis)
        db.execute(QStringLiteral("update Jutges set NumJut = ? where rowid = ?"), {c.codi, c.id});
}

// Leaves out the judge being placed, so the result is how many others hold the letter there.
int comptar(store::Database &db, int aparell, QChar l, qint64 excepte)
{
    return int(delaLletra(db, aparell, l, {excepte}).size());
}

// Needed besides the count: where codes have a gap, the next number by count may already belong to
// someone.
bool codiOcupat(store::Database &db, int aparell, const QString &codi, qint64 excepte)
{
    return db.scalar(QStringLiteral("select count(*) from Jutges where NumAparell = ? and NumJut = ? and rowid <> ?"),
                     {aparell, codi, excepte})
               .toInt()
        != 0;
}

Resposta bloquejat(int idioma)
{
    return {285, m(285, idioma)};
}

// The sentence is put together from message 286, the apparatus name and message 287; the code
// reported to the caller is 287.
Resposta ple(int aparell, int idioma)
{
    return {287, m(286, idioma) + QLatin1Char(' ') + nomAparell(aparell, idioma) + QLatin1Char(' ') + m(287, idioma)};
}

// Shares its opening, message 286, with ple(); the code in dispute and the closing bracket are
// appended here.
Resposta duplicat(int aparell, const QString &codi, int idioma)
{
    return {291, m(286, idioma) + QLatin1Char(' ') + nomAparell(aparell, idioma) + QLatin1Char(' ') + m(291, idioma) + codi
                     + QStringLiteral(").")};
}

Resposta desaparegut(int idioma)
{
    return {1336, m(1336, idioma)};
}

// The judge shown, as the file holds it now: the judge of its row while that row holds every column
// as it was shown (a newcomer of the same name on a freed row id is someone else); else one with
// id 0. Read inside the write that follows.
Jutge actual(store::Database &db, const Jutge &mostrat)
{
    // condicioFila fills `valors` for its own placeholders, which follow the one for rowid, so the
    // id has to be bound first. The judge returned is read with Columnes and has an empty `fila`:
    // use it for the decisions of this write, not as a judge shown.
    QVariantList valors;
    const QString on = store::condicioFila(db, QStringLiteral("Jutges"), mostrat.fila, &valors);
    const QList<QVariantList> r =
        db.rows(QStringLiteral("select %1 from Jutges where rowid = ? and %2").arg(Columnes, on), QVariantList{mostrat.id} + valors);
    return r.isEmpty() ? Jutge() : fila(r.first());
}

QVariant nulSiBuit(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The TipusCom stored with a code: 1 for D and 3 for E, which puts D judges ahead of E judges in
// llegir(). Other letters give null.
QVariant tipusDe(QChar l)
{
    if (l == QLatin1Char('D'))
        return 1;
    if (l == QLatin1Char('E'))
        return 3;
    return QVariant();
}

}  // namespace

QString nomAparell(int aparell, int idioma)
{
    return aparell >= 0 && aparell <= 6 ? m(CodisAparell[aparell], idioma) : QString();
}

int numAparell(const QString &nom, int idioma)
{
    // The empty test keeps a blank name from matching an apparatus whose text came back empty.
    for (int a = 0; a <= 6; ++a)
        if (!nom.isEmpty() && nom == nomAparell(a, idioma))
            return a;
    return -1;
}

QList<Jutge> llegir(store::Database &db)
{
    QList<Jutge> llista;
    // NumJut is ordered as text here, so J-10 would precede J-2, unlike the numeric order used for
    // renumbering.
    for (const QVariantList &r :
         db.rows(QStringLiteral("select %1 from Jutges order by NumAparell, TipusCom, NumJut").arg(columnesMostrat(db))))
        llista << fila(r);
    return llista;
}

Jutge llegirJutge(store::Database &db, qint64 id)
{
    const QList<QVariantList> r = db.rows(QStringLiteral("select %1 from Jutges where rowid = ?").arg(columnesMostrat(db)), {id});
    // A missing row gives a default Jutge, recognised by id 0.
    return r.isEmpty() ? Jutge() : fila(r.first());
}

bool posarNomsAparells(store::Database &db, int idioma)
{
    // One named judge stands for the whole table: if her stored name matches the language, nothing
    // is written. Blank and null names are passed over because they tell nothing about the
    // language.
    const QList<QVariantList> r = db.rows(
        QStringLiteral("select Aparell, NumAparell from Jutges where Aparell <> '' order by NumAparell limit 1"));
    if (r.isEmpty() || r.first().value(0).toString() == nomAparell(r.first().value(1).toInt(), idioma))
        return false;
    store::Transaction t(db);
    for (int a = 0; a <= 6; ++a)
        db.execute(QStringLiteral("update Jutges set Aparell = ? where NumAparell = ?"), {nomAparell(a, idioma), a});
    t.commit();
    return true;
}

void calcularBloquejos(store::Database &db)
{
    // Read inside the write: a total stored meanwhile by another computer locks its judges now.
    store::Transaction t(db);
    // Without any total the marks need not be looked at: every lock is released in one update.
    const int ambTotal =
        db.scalar(QStringLiteral("select count(*) from gim where length(trim(coalesce(Total, ''))) <> 0")).toInt();
    if (ambTotal == 0) {
        db.execute(QStringLiteral("update Jutges set SiNoRes = ?"), {false});
        t.commit();
        return;
    }
    // The mark columns of Rot, from a fixed list.
    QSet<QString> columnes;
    for (const QString &c : db.columnNames(QStringLiteral("Rot")))
        columnes.insert(c.toUpper());
    // A D or E judge's marks stand in the box the desk gives her for her apparatus's panel (the second
    // of two D judges in D3; with 2 to 5 E judges the second in E3, the first execution box), where
    // the desk typing every mark and the phones write them. Without phones, a terminal at the
    // apparatus that types only some judges' boxes writes her marks in the column of her code (D2,
    // E2), so there both are looked at.
    const scoring::RecompteJutges recompte = scoring::ComptarJutges(db);
    // A file whose Dades lacks the XarxaMobil column counts as judged without phones; the test for
    // the column must come first or the query would name a column that does not exist.
    const bool ambMobils = db.hasColumn(QStringLiteral("Dades"), QStringLiteral("XarxaMobil")) &&
                           db.scalar(QStringLiteral("select coalesce(max(XarxaMobil), 0) from Dades")).toInt() != 0;
    for (const Jutge &j : llegir(db)) {
        bool bloc = false;
        // Joins the letter and the digit after the dash: "D-2" gives "D2". A code under three
        // characters gives an empty key, which is not among the marks, so that judge ends up
        // unlocked.
        const QString clau = j.numJut.size() >= 3 ? QString(j.numJut.at(0)) + j.numJut.at(2) : QString();
        static const QSet<QString> marques = {"D1", "D2", "D3", "D4", "A1", "A2", "A3", "A4",
                                              "E1", "E2", "E3", "E4", "E5", "E6"};
        if (marques.contains(clau) && columnes.contains(clau) && j.numAparell >= 0 && j.numAparell <= 6) {
            QStringList condicions;
            QVariantList valors;
            // A judge of apparatus 0 is checked on all six, since the size of each panel may put
            // her marks in a different box; the others are checked on their own apparatus only.
            for (int a = 1; a <= 6; ++a) {
                if (j.numAparell != 0 && j.numAparell != a)
                    continue;
                QString columna = clau;
                const int k = clau.mid(1).toInt();
                // The box index counts from zero, hence the + 1 below: index 2 is column D3.
                // Letter A has no box rule and gets -1, which leaves the column of the code
                // itself.
                const int caixa = clau.at(0) == QLatin1Char('D')   ? scoring::caixaJutgeD(k, recompte.numD(a))
                                  : clau.at(0) == QLatin1Char('E') ? scoring::caixaJutgeE(k, recompte.numE(a))
                                                                   : -1;
                if (caixa >= 0)
                    columna = QString(clau.at(0)) + QString::number(caixa + 1);
                // Example: D-2 on a panel of two is looked for in D3, and without phones in D2
                // too.
                QStringList llocs{columna};
                if (!ambMobils && columna != clau)
                    llocs << clau;
                for (const QString &c : llocs) {
                    if (!columnes.contains(c))
                        continue;
                    condicions << QStringLiteral("(Aparell = ? and [%1] is not null and [%1] <> '')").arg(c);
                    valors << a;
                }
            }
            // One matching exercise is enough to lock. The empty test matters because no condition
            // would leave the query ending in a bare "where".
            bloc = !condicions.isEmpty() &&
                   db.scalar(QStringLiteral("select count(*) from Rot where ") + condicions.join(QStringLiteral(" or ")),
                             valors)
                           .toInt()
                       != 0;
        }
        // Written for unlocked judges too, so a lock goes away once the marks behind it are gone.
        db.execute(QStringLiteral("update Jutges set SiNoRes = ? where rowid = ?"), {bloc, j.id});
    }
    t.commit();
}

// The judge starts without apparatus or code, which makes her a candidate in a draw of
// undesignated judges. Blank federation and club are stored as null.
qint64 afegir(store::Database &db, const QString &nom, const QString &fed, const QString &club)
{
    if (nom.trimmed().isEmpty())
        return 0;
    db.execute(QStringLiteral("insert into Jutges (Nom, Fed, Club, SiNoRes) values (?, ?, ?, ?)"),
               {nom, fed.isEmpty() ? QVariant() : QVariant(fed), club.isEmpty() ? QVariant() : QVariant(club), false});
    return db.lastInsertRowId();
}

store::Escriptura desarDades(store::Database &db, const Jutge &mostrat, const QString &nom, const QString &fed,
                             const QString &club)
{
    if (nom.trimmed().isEmpty())
        return store::Escriptura::SenseCanvis;
    // The lock is not consulted: name, federation and club play no part in finding a judge's mark
    // column.
    QVariantList valors;
    const QString on = store::condicioFila(db, QStringLiteral("Jutges"), mostrat.fila, &valors);
    // Old and new values both pass through nulSiBuit, so an empty box and a null column compare as
    // equal instead of as an edit.
    return store::escriureCanvis(
        db, QStringLiteral("Jutges"), QStringLiteral("rowid = ? and ") + on, QVariantList{mostrat.id} + valors,
        store::campsEditats({QStringLiteral("Nom"), QStringLiteral("Fed"), QStringLiteral("Club")},
                            {mostrat.nom, nulSiBuit(mostrat.fed), nulSiBuit(mostrat.club)}, {nom, nulSiBuit(fed), nulSiBuit(club)}));
}

Resposta triarFuncio(store::Database &db, const Jutge &mostrat, QChar l, int idioma)
{
    // Opened before the judge is read, so that the lock, the count, the free code and the write
    // all belong to one transaction.
    store::Transaction t(db);
    const Jutge j = actual(db, mostrat);
    if (j.id == 0)
        return desaparegut(idioma);
    if (j.bloquejat)
        return bloquejat(idioma);
    // The empty answer has codi 0, so fet() is true here although nothing was written; the same
    // goes for choosing the letter she already has.
    if (j.numAparell < 0)
        return {};
    l = l.toUpper();
    const QChar abans = lletra(j.numJut);
    if (abans == l || (l != QLatin1Char('D') && l != QLatin1Char('E')))
        return {};
    const int n = comptar(db, j.numAparell, l, j.id);
    if (n + 1 > limit(l))
        return ple(j.numAparell, idioma);
    // The new code is one past the number of other judges with the letter: two D judges give D-3.
    // If those two hold D-1 and D-3, the count still gives D-3 and the choice is refused as
    // duplicate.
    const QString codi = QString(l) + QStringLiteral("-") + QString::number(n + 1);
    if (codiOcupat(db, j.numAparell, codi, j.id))
        return duplicat(j.numAparell, codi, idioma);
    bool bloc = false;
    // Closes the gap under the letter she leaves. When she had no code, `abans` is null and the
    // list is empty.
    const QList<CanviCodi> canvis = renumeracio(db, j.numAparell, abans, {j.id}, &bloc);
    if (bloc)
        return bloquejat(idioma);
    // Her own row goes first, freeing the old code before the others move down.
    db.execute(QStringLiteral("update Jutges set NumJut = ?, TipusCom = ? where rowid = ?"), {codi, tipusDe(l), j.id});
    aplicar(db, canvis);
    t.commit();
    return {};
}

Resposta triarAparell(store::Database &db, const Jutge &mostrat, int aparell, int idioma)
{
    store::Transaction t(db);
    const Jutge j = actual(db, mostrat);
    if (j.id == 0)
        return desaparegut(idioma);
    if (j.bloquejat)
        return bloquejat(idioma);
    // Clearing applies only to a judge without a code, since codes are numbered within an
    // apparatus. With a code the row stays as it is, and the answer still reads as done.
    if (aparell < 0) {
        if (j.numJut.isEmpty())
            db.execute(QStringLiteral("update Jutges set Aparell = null, NumAparell = null where rowid = ?"), {j.id});
        t.commit();
        return {};
    }
    // The same number with a name in another language passes this test, so the row is written
    // again with the right name and its code unchanged.
    if (aparell > 6 || (aparell == j.numAparell && j.aparell == nomAparell(aparell, idioma)))
        return {};
    const QChar l = lletra(j.numJut);
    QString codi = j.numJut;
    QVariant tipus = j.tipusCom ? QVariant(j.tipusCom) : QVariant();
    // D and E judges take the next number at the new apparatus: E-1 moving to one with three E
    // judges becomes E-4. Codes with other letters are carried over as they are, and the move is
    // refused if the code is taken there.
    if (aparell != j.numAparell && (l == QLatin1Char('D') || l == QLatin1Char('E'))) {
        const int n = comptar(db, aparell, l, j.id);
        if (n + 1 > limit(l))
            return ple(aparell, idioma);
        codi = QString(l) + QStringLiteral("-") + QString::number(n + 1);
        tipus = tipusDe(l);
    }
    if (!codi.isEmpty() && codiOcupat(db, aparell, codi, j.id))
        return duplicat(aparell, codi, idioma);
    bool bloc = false;
    QList<CanviCodi> canvis;
    // The apparatus left behind is renumbered for any letter, not only D and E.
    if (aparell != j.numAparell && !j.numJut.isEmpty())
        canvis = renumeracio(db, j.numAparell, l, {j.id}, &bloc);
    if (bloc)
        return bloquejat(idioma);
    db.execute(QStringLiteral("update Jutges set Aparell = ?, NumAparell = ?, NumJut = ?, TipusCom = ? where rowid = ?"),
               {nomAparell(aparell, idioma), aparell, codi.isEmpty() ? QVariant() : QVariant(codi), tipus, j.id});
    aplicar(db, canvis);
    t.commit();
    return {};
}

Resposta esborrarCodi(store::Database &db, const Jutge &mostrat, int idioma)
{
    store::Transaction t(db);
    const Jutge j = actual(db, mostrat);
    if (j.id == 0)
        return desaparegut(idioma);
    if (j.bloquejat)
        return bloquejat(idioma);
    if (j.numJut.isEmpty())
        return {};
    bool bloc = false;
    const QList<CanviCodi> canvis = renumeracio(db, j.numAparell, lletra(j.numJut), {j.id}, &bloc);
    if (bloc)
        return bloquejat(idioma);
    // The apparatus is kept; only the function is taken away, so another can be chosen straight
    // afterwards.
    db.execute(QStringLiteral("update Jutges set NumJut = null, TipusCom = null where rowid = ?"), {j.id});
    aplicar(db, canvis);
    t.commit();
    return {};
}

ResultatEsborrar esborrar(store::Database &db, const QList<Jutge> &mostrats)
{
    ResultatEsborrar r;
    // Everyone leaving is gathered before any renumbering. Deleting E-1 and E-3 out of four must
    // turn E-2 into E-1 and E-4 into E-2, which judge by judge calculation on the unchanged table
    // would not give.
    QSet<qint64> fora;
    QList<Jutge> sortints;
    store::Transaction t(db);
    for (const Jutge &m : mostrats) {
        const Jutge j = actual(db, m);
        if (j.id == 0) {
            ++r.desapareguts;
            continue;
        }
        if (j.bloquejat) {
            ++r.bloquejats;
            continue;
        }
        fora.insert(j.id);
        sortints << j;
    }
    // Every letter and apparatus that loses a judge is renumbered without the judges leaving.
    QSet<QString> fets;
    QList<CanviCodi> canvis;
    bool bloc = false;
    for (const Jutge &j : sortints) {
        // One key per apparatus and letter, such as "3E". The table has not changed yet, so a
        // second pass over the same key would only list the same changes again.
        const QString clau = QString::number(j.numAparell) + lletra(j.numJut);
        if (j.numJut.isEmpty() || fets.contains(clau))
            continue;
        fets.insert(clau);
        canvis += renumeracio(db, j.numAparell, lletra(j.numJut), fora, &bloc);
    }
    // A refusal keeps the counts of locked and vanished judges, while esborrats stays 0.
    if (bloc) {
        r.refusat = true;
        return r;
    }
    for (qint64 id : fora)
        db.execute(QStringLiteral("delete from Jutges where rowid = ?"), {id});
    aplicar(db, canvis);
    t.commit();
    // Counted from the set, so a judge listed twice is deleted and counted once.
    r.esborrats = int(fora.size());
    return r;
}

Figures llegirFigures(store::Database &db)
{
    Figures f;
    for (const QVariantList &r : db.rows(QStringLiteral("select Aparell, NumAparell, NumJut from Jutges"))) {
        const QString codi = r.value(2).toString().trimmed();
        const QChar l = lletra(codi);
        const bool senseAparell = r.value(0).toString().isEmpty();
        // Counts codes with E, C or J, plus anyone without an apparatus name whatever the code. A
        // D judge with an apparatus is therefore left out of the totals.
        if (l != QLatin1Char('E') && l != QLatin1Char('C') && l != QLatin1Char('J') && !senseAparell)
            continue;
        ++f.total;
        if (!senseAparell)
            ++f.designades;
        const int a = r.value(1).isNull() ? -1 : r.value(1).toInt();
        // Apparatus 0 enters the totals but no per-apparatus figure; index 0 of both arrays stays
        // unused.
        if (a >= 1 && a <= 6) {
            if (l == QLatin1Char('E'))
                ++f.expertes[a];
            else if (l == QLatin1Char('J'))
                ++f.jutges[a];
        }
    }
    return f;
}

ResultatSorteig sortejar(store::Database &db, const OpcionsSorteig &o)
{
    const int idioma = o.idioma;
    // Message 301 stands alone; the others are wrapped around the number, with message 303 after
    // it.
    auto refusar = [idioma](int codi, int n) {
        ResultatSorteig r;
        r.codi = codi;
        r.n = n;
        r.text = codi == 301 ? m(301, idioma)
                             : m(codi, idioma) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ') + m(303, idioma);
        return r;
    };
    // The judges are read inside the write that gives them their places.
    store::Transaction t(db);
    const Figures figures = llegirFigures(db);

    // Candidates, in the order of their codes; the others keep theirs.
    QList<Jutge> candidats;
    QHash<int, QSet<QString>> retinguts;  // codes kept per apparatus
    QList<Jutge> tots;
    for (const QVariantList &r : db.rows(QStringLiteral("select %1 from Jutges order by NumJut, rowid").arg(Columnes)))
        tots << fila(r);
    for (const Jutge &j : tots) {
        const QChar l = lletra(j.numJut);
        bool candidat;
        // The lock comes first and overrules every option. Without `totes` only judges without a
        // code are drawn; with it, coded judges join except L and T, and E-1 and E-2 only when
        // their option is on.
        if (j.bloquejat)
            candidat = false;
        else if (!o.totes)
            candidat = j.numJut.isEmpty();
        else if (j.numJut.isEmpty())
            candidat = true;
        else if (l == QLatin1Char('L') || l == QLatin1Char('T'))
            candidat = false;
        else if (j.numJut == QLatin1String("E-1"))
            candidat = o.expertes1;
        else if (j.numJut == QLatin1String("E-2"))
            candidat = o.expertes2;
        else
            candidat = true;
        if (candidat)
            candidats << j;
        else if (!j.numJut.isEmpty() && j.numAparell >= 1 && j.numAparell <= 6)
            retinguts[j.numAparell].insert(j.numJut);
    }
    const int n = int(candidats.size());
    if (n == 0)
        return refusar(301, 0);

    // The highest judge number kept on each apparatus: new judge places come after it.
    int ultimJ[7] = {};
    // Gaps are not filled: with J-2 and J-4 kept, new places start at J-5.
    for (int a = 1; a <= 6; ++a)
        for (const QString &c : retinguts.value(a))
            if (lletra(c) == QLatin1Char('J'))
                ultimJ[a] = std::max(ultimJ[a], numero(c));

    struct Lloc {
        int aparell;
        QString codi;
    };
    QList<Lloc> expertes1, expertes2;
    int jutgesPer[7] = {};
    if (o.totes) {
        for (int a = 1; a <= 6; ++a) {
            if (o.expertes1 && !retinguts.value(a).contains(QStringLiteral("E-1")))
                expertes1 << Lloc{a, QStringLiteral("E-1")};
            if (o.expertes2 && !retinguts.value(a).contains(QStringLiteral("E-2")))
                expertes2 << Lloc{a, QStringLiteral("E-2")};
        }
        // What the expert places leave must divide equally among six apparatus, at most six each.
        // With 12 expert places, 30 candidates leave 18, three judges each; 31 leave 19 and are
        // refused with 5 missing; 50 leave 38 and are refused with 2 too many.
        const int e = int(expertes1.size() + expertes2.size());
        const int resta = n - e;
        if (resta < 0)
            return refusar(304, -resta);
        if (resta > 36)
            return refusar(302, resta - 36);
        if (resta % 6 != 0)
            return refusar(304, 6 - resta % 6);
        for (int a = 1; a <= 6; ++a)
            jutgesPer[a] = resta / 6;
    } else {
        for (int a = 1; a <= 6; ++a) {
            if (o.expertes1 && figures.expertes[a] == 0)
                expertes1 << Lloc{a, QStringLiteral("E-1")};
            // Every apparatus without an expert Nº 2 gets the place, so no code is given twice.
            if (o.expertes2 && !retinguts.value(a).contains(QStringLiteral("E-2")))
                expertes2 << Lloc{a, QStringLiteral("E-2")};
        }
        const int c = int(expertes1.size() + expertes2.size());
        if (n < c)
            return refusar(304, c - n);
        // Levels the panels: in round r each apparatus starting with fewer than r judges gains
        // one, up to eight. If the first has 2 and the others none, 7 candidates give five places
        // in round one and two in round two, ending at 2, 2, 2, 1, 1, 1. Anyone left after round
        // eight is too many.
        int resta = n - c;
        for (int r = 1; r <= 8 && resta > 0; ++r)
            for (int a = 1; a <= 6 && resta > 0; ++a)
                if (figures.jutges[a] < r) {
                    ++jutgesPer[a];
                    --resta;
                }
        if (resta > 0)
            return refusar(302, resta);
    }

    // There are now as many places as candidates, which the loop below relies on: every place
    // finds a free candidate and nobody is left over.
    QList<Lloc> llocs = expertes1 + expertes2;
    for (int a = 1; a <= 6; ++a)
        for (int k = 1; k <= jutgesPer[a]; ++k)
            llocs << Lloc{a, QStringLiteral("J-") + QString::number(ultimJ[a] + k)};

    // The random order: each place takes the candidate at a position not drawn before.
    const std::function<double()> aleatori =
        o.aleatori ? o.aleatori : std::function<double()>([] { return QRandomGenerator::global()->generateDouble(); });
    QList<bool> pres(n, false);
    for (const Lloc &lloc : llocs) {
        int p = -1;
        for (int intent = 0; intent < 1000 * n && p < 0; ++intent) {
            // The clamp covers a supplied source that returns 1: with n = 5 that would be position
            // 5, and it becomes 4. A position already taken is simply drawn again.
            const int q = std::clamp(int(aleatori() * n), 0, n - 1);
            if (!pres[q])
                p = q;
        }
        if (p < 0)  // a source that keeps repeating itself: the first free position
            p = int(pres.indexOf(false));
        pres[p] = true;
        db.execute(QStringLiteral("update Jutges set Aparell = ?, NumAparell = ?, NumJut = ? where rowid = ?"),
                   {nomAparell(lloc.aparell, idioma), lloc.aparell, lloc.codi, candidats[p].id});
    }
    t.commit();
    // A default result has codi 0, which fet() reads as done.
    return {};
}

}  // namespace participants::jutges
