#include "scoring/rutesmobils.h"

#include <QCryptographicHash>
#include <QPair>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <limits>
#include <optional>

#include "scoring/identitat.h"
#include "store/clauparticipants.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetsql.h"
#include "store/storeerror.h"
#include "store/taulesprograma.h"

namespace scoring {

namespace {

const QString TaulaRutes = QStringLiteral("RutesMobils");

void assegurarServei(store::Database &db, const QString &taula);

// What a doubt is noted as: the value earlier versions of the program read as a doubt no shared
// time tells the end of, so that they too keep it until their own watch ends it. This version
// reads only whether one is noted.
constexpr qint64 DubteNotat = std::numeric_limits<qint64>::max();

// A route: the participant (by her key, gim.IdGim) that a bib the phones know meant on an
// apparatus; a route to no participant (only order of passage rows held the bib) keeps the bib
// instead, and one to nobody neither. In force (Vigent), pending while its export waits for the
// service (Exportacio, the export's mark), or out of force and kept only for the records taken by
// it. A route a re-export gave to another participant than the one before is in doubt while
// DubteFins holds anything (DubteBase, the time base earlier versions noted the doubt's end on, is
// kept empty); DubteMarca names the doubt (the mark of the export that made it: a route's Id may be
// given again, a doubt's mark never is) and DubteServei the service address the export was
// confirmed by, whose passes alone can bring the marks given under the earlier list (both empty for
// a doubt an earlier version noted). Servei: the canonical address of the service whose confirmed
// export made the route (empty: made by a record taken, or by an earlier version); the route of a
// service's last export of a bib and apparatus is kept, out of force too, while it is its latest:
// it tells which participant that service's phones know the bib for.
void assegurarColumnesRutes(store::Database &db)
{
    // A table of a file from before the key, which the upgrade did not meet, takes it now.
    store::clauRutesMobils(db);
    if (!db.hasColumn(TaulaRutes, QStringLiteral("DubteFins")))
        db.execute(QStringLiteral("Alter table RutesMobils add column DubteFins INTEGER"));
    if (!db.hasColumn(TaulaRutes, QStringLiteral("DubteBase")))
        db.execute(QStringLiteral("Alter table RutesMobils add column DubteBase TEXT"));
    for (const char *columna : {"DubteMarca", "DubteServei"})
        if (!db.hasColumn(TaulaRutes, QLatin1String(columna)))
            db.execute(QStringLiteral("Alter table RutesMobils add column %1 TEXT").arg(QLatin1String(columna)));
    assegurarServei(db, TaulaRutes);
}

// A table of the phones' from before its rows named their service takes the column (and, for the
// taken marks, the key that holds it), its rows noted by no service: made again as the program
// makes it now by a copy of every row and column, in one transaction, so that every row has the
// table's one shape.
void assegurarServei(store::Database &db, const QString &taula)
{
    if (!db.hasTable(taula) || db.hasColumn(taula, QStringLiteral("Servei")))
        return;
    std::optional<store::Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    const QString nova = taula + QStringLiteral("$nova");
    db.execute(QStringLiteral("Drop table if exists [%1]").arg(nova));
    QString creacio = store::creacioTaulaPrograma(taula);
    creacio.replace(QStringLiteral("if not exists %1 (").arg(taula), QStringLiteral("[%1] (").arg(nova));
    db.execute(creacio);
    const QStringList novaColumnes = db.columnNames(nova);
    QStringList columnes;
    for (const QString &c : db.columnNames(taula)) {
        bool hiEs = false;
        for (const QString &n : novaColumnes)
            hiEs = hiEs || n.compare(c, Qt::CaseInsensitive) == 0;
        // A column the table held beyond the program's own is kept too.
        if (!hiEs)
            db.execute(QStringLiteral("Alter table [%1] add column %2").arg(nova, store::quoteName(c)));
        columnes << store::quoteName(c);
    }
    db.execute(QStringLiteral("Insert into [%1] (%2) select %2 from %3").arg(nova, columnes.join(QStringLiteral(", ")), taula));
    db.execute(QStringLiteral("Drop table %1").arg(taula));
    db.execute(QStringLiteral("Alter table [%1] rename to %2").arg(nova, taula));
    for (const QString &index : store::indexosTaulaPrograma(taula))
        db.execute(index);
    if (tx)
        tx->commit();
}

// The taken marks' table from before they named their service: its notes stand for a record of
// that number from any service, as they did (and now are told apart as another address's).
void assegurarServeiPreses(store::Database &db)
{
    assegurarServei(db, QStringLiteral("NotesMobilsPreses"));
}

void crearTaulesRutes(store::Database &db)
{
    db.execute(store::creacioTaulaPrograma(QStringLiteral("RutesMobils")));
    assegurarColumnesRutes(db);
    for (const QString &index : store::indexosTaulaPrograma(QStringLiteral("RutesMobils")))
        db.execute(index);
    db.execute(store::creacioTaulaPrograma(QStringLiteral("NotesMobilsPreses")));
    assegurarServeiPreses(db);
    for (const QString &index : store::indexosTaulaPrograma(QStringLiteral("NotesMobilsPreses")))
        db.execute(index);
}

// A whole number as the file stores one (a value of another kind, damaged, is none).
bool enterDeLaRuta(const QVariant &v, qint64 *out)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
        *out = v.toLongLong();
        return true;
    default:
        return false;
    }
}

// The route's participant, as two routes are compared: her key, or the bib of a route to rows
// without a participant; null for a route to nobody.
QVariant participantDeLaRuta(const QVariant &clau, const QVariant &dorsal)
{
    if (!clau.isNull())
        return QStringLiteral("k") + clau.toString();
    if (!dorsal.isNull())
        return QStringLiteral("d") + dorsal.toString();
    return {};
}

// Where a route leads: to the participant of its key under the bib she holds now (none when no
// participant holds the key: she was deleted or withdrawn), or for a route without a key to the
// rows of its bib while no participant holds it (one who does now is a newcomer, not the one it
// was noted for), or nowhere.
void seguirRuta(store::Database &db, RutaMobil &out, const QVariant &clau, const QVariant &dorsal)
{
    out.tipus = RutaMobil::Perduda;
    qint64 n = 0;
    if (!clau.isNull()) {
        if (!enterDeLaRuta(clau, &n) || n == 0)
            return;
        out.clau = n;
        if (const std::optional<qint64> ara = dorsalDeLaClau(db, n)) {
            out.tipus = RutaMobil::Participant;
            out.dorsal = *ara;
        }
        return;
    }
    if (dorsal.isNull() || !enterDeLaRuta(dorsal, &n) || clauDelDorsal(db, n) != 0)
        return;
    out.tipus = RutaMobil::Participant;
    out.dorsal = n;
}

// A record's value as its note keeps it: as the phone sent it when short (every judge's mark is), a
// longer one as a digest of fixed size, which no value kept as sent can be, so that a note takes
// the same room whatever the value.
constexpr int ValorNotatMax = 32;
QString valorNotat(const QString &valor)
{
    if (valor.size() <= ValorNotatMax)
        return valor;
    return QLatin1Char('#') + QString::fromLatin1(QCryptographicHash::hash(valor.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The record's key, for a note looked for: a note made before values were kept short holds a long
// value as it came, so both forms are looked for ("Valor in (?, ?)"). The service that gave it by
// its canonical address: this service's own notes (CondicioRegistre), or those of any other
// address and of an earlier version, which noted no service (CondicioRegistreAltres: the program
// cannot tell whether two addresses are one service, nor whose an earlier version's note was). A
// caller that names no service finds any service's note as its own.
const QString CondicioRegistre = QStringLiteral(
    "Competicio = ? and (? = '' or Servei = ?) and Id = ? and Num = ? and Aparell = ? and Funcio = ? and Valor in (?, ?)");
const QString CondicioRegistreAltres = QStringLiteral(
    "Competicio = ? and ? <> '' and Servei <> ? and Id = ? and Num = ? and Aparell = ? and Funcio = ? and Valor in (?, ?)");
QVariantList clauRegistre(const QString &competicio, const QString &servei, const RegistreMobil &r)
{
    const QString s = serveiCanonic(servei);
    return {competicio, s, s, r.id, r.num, r.aparell, r.funcio, valorNotat(r.valor), r.valor};
}

// The notes of a record (CondicioRegistre or CondicioRegistreAltres), each with the participant of
// the route it was taken by (participantDeLaRuta; null for a record left out).
struct NotaPresa {
    qint64 ruta = 0;
    bool dita = false;
    QVariant clau, dorsal;
};
// The notes are found through an index; one that lost entries since the file was opened, or whose
// entry leads to another note, would take a record for one never taken, sent by the routes in force
// rather than the way it went, or for another record. So each note found is read again by its row,
// through no index, as the record's own; and a record of a named service whose notes the search
// finds none of (its own, or the other addresses') is looked for again by the whole of its key (the
// key's own index, one look per address, where the search goes by the bib and apparatus): a note
// found so is the damaged file (3049), and the pass fails as one. (The table read whole for every new record would cost a pass of many records
// the square of them; a caller naming no service, whose key has no whole, is not looked for again.)
QVector<NotaPresa> notesDelRegistre(store::Database &db, const QString &condicio, const QVariantList &clau)
{
    QVector<NotaPresa> out;
    for (const QVariantList &p : db.rows(QStringLiteral("Select p.Ruta, p.Dita, r.IdGim, r.Dorsal, p.Fila from (Select rowid as Fila, "
                                                        "Ruta, Dita from NotesMobilsPreses where %1) p left join RutesMobils r "
                                                        "on r.Id = p.Ruta")
                                             .arg(condicio),
                                         clau)) {
        if (db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses not indexed where rowid = ? and ") + condicio,
                      QVariantList{p.value(4)} + clau)
                .toInt() != 1)
            throw store::jetError(store::jet::Damaged, db.path());
        out << NotaPresa{p.value(0).toLongLong(), p.value(1).toInt() != 0, p.value(2), p.value(3)};
    }
    if (!out.isEmpty() || clau.value(1).toString().isEmpty())
        return out;
    const QString perClau = QStringLiteral("Competicio = ? and Servei = ? and Id = ? and Num = ? and Aparell = ? and "
                                           "Funcio = ? and Valor in (?, ?)");
    const auto perLaClau = [&](const QVariant &servei) {
        const QVariantList valors = QVariantList{clau.value(0), servei} + clau.mid(3);
        for (const QVariantList &f : db.rows(QStringLiteral("Select rowid from NotesMobilsPreses where ") + perClau, valors))
            if (db.scalar(QStringLiteral("Select count(*) from NotesMobilsPreses not indexed where rowid = ? and ") + perClau,
                          QVariantList{f.value(0)} + valors)
                    .toInt() > 0)
                throw store::jetError(store::jet::Damaged, db.path());
    };
    if (condicio == CondicioRegistre) {
        perLaClau(clau.value(1));
        return out;
    }
    // Another address's note is looked for again under each other address the competition's
    // notes name (an earlier version's, empty, among them), each found by the key's index in a
    // look or two: the addresses in their order, then the whole key under each.
    QVariant altra = db.scalar(QStringLiteral("Select min(Servei) from NotesMobilsPreses where Competicio = ?"), {clau.value(0)});
    while (altra.typeId() == QMetaType::QString) {
        if (altra.toString() != clau.value(1).toString())
            perLaClau(altra);
        altra = db.scalar(QStringLiteral("Select min(Servei) from NotesMobilsPreses where Competicio = ? and Servei > ?"),
                          {clau.value(0), altra});
    }
    return out;
}

// The routes of a bib of the phones' list (Id, IdGim, Dorsal, Aparell, DubteFins, Vigent, Servei,
// Exportacio), by apparatus and Id. They are found through the index of the bib and apparatus, and must be the
// ones the table holds: an index that lost a route's entry after the file was opened, or leads it
// to another bib's route, would send a record by the bib as it is held now, or by another's route.
// Such an index is the damaged file (3049).
QList<QVariantList> rutesDelDorsal(store::Database &db, const QString &competicio, qint64 num)
{
    const QString condicio = QStringLiteral("Competicio = ? and Num = ?");
    std::optional<store::Transaction> lectura;
    if (!db.inTransaction())
        lectura.emplace(db, false);
    const QList<QVariantList> rutes =
        db.rows(QStringLiteral("Select Id, IdGim, Dorsal, Aparell, DubteFins, Vigent, Servei, Exportacio from RutesMobils where ") +
                    condicio + QStringLiteral(" order by Aparell, Id"),
                {competicio, num});
    QList<qint64> trobades;
    for (const QVariantList &ruta : rutes)
        trobades << ruta.value(0).toLongLong();
    store::confirmarFiles(db, TaulaRutes, condicio, {competicio, num}, trobades);
    if (lectura)
        lectura->commit();
    return rutes;
}

// The way of a record not taken yet, by the routes in force among `delDorsal` (rutesDelDorsal());
// *qui: the participant it leads to (participantDeLaRuta; null when she cannot be told).
RutaMobil rutaEnVigor(store::Database &db, const QList<QVariantList> &delDorsal, const RegistreMobil &r, RutaMobil out, QVariant *qui)
{
    // The route in force for the bib on the apparatus. Without one, a bib of the phones' list means
    // one participant on every apparatus: the one its routes on the other apparatus follow; when they
    // lead to different ones, she cannot be told. A route in doubt leads nowhere while it is.
    QList<QVariantList> rutes;
    for (const QVariantList &ruta : delDorsal)
        if (ruta.value(5).toLongLong() != 0)
            rutes << ruta;
    // Whatever the doubt holds, and whenever the record comes: it may have been given under the
    // earlier list until a window ends the doubt.
    const auto enDubte = [](const QVariantList &ruta) { return !ruta.value(4).isNull(); };
    for (const QVariantList &ruta : rutes)
        if (ruta.value(3).toLongLong() == r.aparell) {
            out.ruta = ruta.value(0).toLongLong();
            *qui = participantDeLaRuta(ruta.value(1), ruta.value(2));
            if (enDubte(ruta)) {
                out.tipus = RutaMobil::Perduda;
                out.dubte = true;
                return out;
            }
            seguirRuta(db, out, ruta.value(1), ruta.value(2));
            return out;
        }
    if (rutes.isEmpty()) {
        // The exercise under the bib now: its participant, or its rows without one.
        const qint64 clau = clauDelDorsal(db, r.num);
        *qui = clau != 0 ? participantDeLaRuta(clau, QVariant()) : participantDeLaRuta(QVariant(), r.num);
        return out;
    }
    *qui = participantDeLaRuta(rutes.first().value(1), rutes.first().value(2));
    for (const QVariantList &ruta : rutes) {
        if (enDubte(ruta)) {
            out.tipus = RutaMobil::Perduda;
            out.dubte = true;
            return out;
        }
        if (participantDeLaRuta(ruta.value(1), ruta.value(2)) != *qui) {
            *qui = QVariant();
            out.tipus = RutaMobil::Perduda;
            return out;
        }
    }
    seguirRuta(db, out, rutes.first().value(1), rutes.first().value(2));
    return out;
}

}  // namespace

bool taulesRutesMobils(store::Database &db)
{
    const bool taules = db.scalar(QStringLiteral("Select count(*) from sqlite_master where type = 'table' and "
                                                 "lower(name) in ('rutesmobils', 'notesmobilspreses')"))
                            .toInt() == 2;
    // Tables of a file from before the participant's key take it now.
    if (taules) {
        assegurarColumnesRutes(db);
        assegurarServeiPreses(db);
    }
    return taules;
}

RutaMobil rutaRegistreMobil(store::Database &db, const QString &competicio, const QString &servei, const RegistreMobil &r,
                            bool taules)
{
    RutaMobil out;
    out.dorsal = r.num;
    out.taules = taules;
    // A few reads a record: this runs for every record of every pass.
    if (!taules)
        return out;
    const QVariantList clau = clauRegistre(competicio, servei, r);
    QVariant qui;
    const QList<QVariantList> delDorsal = rutesDelDorsal(db, competicio, r.num);
    const RutaMobil enVigor = rutaEnVigor(db, delDorsal, r, out, &qui);
    // The list this address was last given (its export's latest route of the bib and apparatus):
    // when the route in force (another address's export made it since) leads its bib to another
    // participant, this address's phones may hold that list still, or be the other address's
    // service: a record of that bib cannot be told.
    bool altraLlista = false;
    if (const QString s = clau.value(1).toString(); !s.isEmpty()) {
        const QVariantList *darrera = nullptr;
        for (const QVariantList &l : delDorsal)
            if (l.value(3).toLongLong() == r.aparell && l.value(6).typeId() == QMetaType::QString && l.value(6).toString() == s &&
                l.value(7).isNull())
                darrera = &l;
        if (darrera)
            altraLlista = participantDeLaRuta(darrera->value(1), darrera->value(2)) != qui;
    }
    // A mark that cannot be told: left out, named once with its value, stored on nobody.
    const auto noEsPotDir = [&out](bool presa, bool dita) {
        out.tipus = RutaMobil::Perduda;
        out.presa = presa;
        out.dita = dita;
        out.dubte = true;
        return out;
    };
    // Taken before from this service: the way it went then (a record left out was noted with no
    // route: it leads nowhere for good). The same service may send a new record that is the same
    // in every field as one taken long ago (started afresh at the same address, numbering from 1
    // again), so a record whose route has since been given to another participant than the route
    // in force for its bib follows neither: it is named once, and left out from then on (it went
    // to the earlier participant when it was taken).
    if (const QVector<NotaPresa> seves = notesDelRegistre(db, CondicioRegistre, clau); !seves.isEmpty()) {
        const NotaPresa &n = seves.first();
        out.ruta = n.ruta;
        if (n.ruta == 0 || altraLlista)
            return noEsPotDir(true, n.dita);
        if (n.ruta != enVigor.ruta && participantDeLaRuta(n.clau, n.dorsal) != qui)
            return noEsPotDir(true, n.dita);
        out.presa = true;
        out.dita = n.dita;
        seguirRuta(db, out, n.clau, n.dorsal);
        return out;
    }
    // Noted from another address, or by an earlier version without one: the same record only if
    // the route in force, not in doubt, leads to the participant it went to (then it is taken, and
    // goes there again by that route); any other way it cannot be told, and is noted under this
    // service as left out.
    const QVector<NotaPresa> altres = notesDelRegistre(db, CondicioRegistreAltres, clau);
    if (altraLlista)
        return noEsPotDir(false, false);
    if (altres.isEmpty())
        return enVigor;
    for (const NotaPresa &n : altres)
        if (n.ruta == 0 || enVigor.dubte || qui.isNull() || participantDeLaRuta(n.clau, n.dorsal) != qui)
            return noEsPotDir(false, false);
    out = enVigor;
    out.presa = true;
    out.altra = true;
    out.dita = altres.first().dita;
    return out;
}

void anotarRegistreMobil(store::Database &db, const QString &competicio, const QString &servei, const RegistreMobil &r,
                         const RutaMobil &ruta)
{
    const bool perduda = ruta.tipus == RutaMobil::Perduda;
    std::optional<store::Transaction> tx;
    if (!db.inTransaction())
        tx.emplace(db);
    if (ruta.presa) {
        // Every note of the record, as the table itself holds them.
        if (perduda && !ruta.dita)
            store::executarSobreTotes(db, QStringLiteral("NotesMobilsPreses"), QStringLiteral("Dita = 1"), {},
                                      ruta.altra ? CondicioRegistreAltres : CondicioRegistre, clauRegistre(competicio, servei, r));
        if (tx)
            tx->commit();
        return;
    }
    if (!ruta.taules)
        crearTaulesRutes(db);
    qint64 id = ruta.ruta;
    if (id == 0 && !ruta.dubte) {
        // The participant holding the bib now, by her key; rows without a participant by their bib.
        QVariant clau, dorsal;
        if (!perduda) {
            const qint64 k = ruta.clau != 0 ? ruta.clau : clauDelDorsal(db, ruta.dorsal);
            if (k != 0)
                clau = k;
            dorsal = ruta.dorsal;
        }
        db.execute(QStringLiteral("Insert into RutesMobils (Competicio, Num, Aparell, Dorsal, Vigent, IdGim) "
                                  "values (?, ?, ?, ?, 1, ?)"),
                   {competicio, r.num, r.aparell, dorsal, clau});
        id = db.lastInsertRowId();
    }
    // A record in doubt is noted by no route: it never goes anywhere afterwards.
    // The table holds no note of the record (rutaRegistreMobil read it so): one the key's index
    // ignores is the damaged file.
    if (db.execute(QStringLiteral("Insert or ignore into NotesMobilsPreses (Competicio, Servei, Id, Num, Aparell, Funcio, Valor, "
                                  "Ruta, Dita) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {competicio, serveiCanonic(servei), r.id, r.num, r.aparell, r.funcio, valorNotat(r.valor), ruta.dubte ? 0 : id,
                    perduda ? 1 : 0}) != 1)
        throw store::jetError(store::jet::Damaged, db.path());
    if (tx)
        tx->commit();
}

QVector<qint64> dorsalsRutesMobils(store::Database &db, const QString &competicio)
{
    QVector<qint64> out;
    if (!db.hasTable(TaulaRutes))
        return out;
    for (const QVariantList &r : db.rows(QStringLiteral("Select distinct Num from RutesMobils where Competicio = ?"), {competicio}))
        out << r.value(0).toLongLong();
    return out;
}

namespace {

// The condition on a taken record's service, and its values, for the records of one bib and
// apparatus as a service counts them (nomesSeus: its own only, not a note of an earlier version
// that named no service, as every note of a table from before the column is; a caller naming no
// service: all).
QString condicioServei(store::Database &db, const QString &servei, bool nomesSeus, QVariantList &valors)
{
    const QString s = serveiCanonic(servei);
    if (s.isEmpty())
        return QString();
    if (!db.hasColumn(QStringLiteral("NotesMobilsPreses"), QStringLiteral("Servei")))
        return nomesSeus ? QStringLiteral(" and 1 = 0") : QString();
    valors << s;
    return nomesSeus ? QStringLiteral(" and Servei = ?") : QStringLiteral(" and Servei in ('', ?)");
}

}  // namespace

int registresMobilsPresos(store::Database &db, const QString &competicio, const QString &servei, qint64 num, int aparell)
{
    if (!db.hasTable(QStringLiteral("NotesMobilsPreses")))
        return 0;
    db.execute(QStringLiteral("Create index if not exists NotesMobilsPresesNum on NotesMobilsPreses (Competicio, Num, Aparell)"));
    QVariantList valors{competicio, num, aparell};
    const QString condicio = QStringLiteral("Competicio = ? and Num = ? and Aparell = ?") + condicioServei(db, servei, true, valors);
    // Counted through an index: the notes it found must be those the table holds, else one that
    // lost entries since the file was opened would let records beyond the cap in. One reading.
    std::optional<store::Transaction> lectura;
    if (!db.inTransaction())
        lectura.emplace(db, false);
    QList<qint64> trobades;
    for (const QVariantList &r : db.rows(QStringLiteral("Select rowid from NotesMobilsPreses where ") + condicio, valors))
        trobades << r.value(0).toLongLong();
    store::confirmarFiles(db, QStringLiteral("NotesMobilsPreses"), condicio, valors, trobades);
    if (lectura)
        lectura->commit();
    return int(trobades.size());
}

ClausPreses clausRegistresMobilsPresos(store::Database &db, const QString &competicio, const QString &servei, qint64 num, int aparell)
{
    ClausPreses out;
    if (!db.hasTable(QStringLiteral("NotesMobilsPreses")))
        return out;
    // Through the index of the bib and apparatus: the key's own index, which holds every column
    // read here, would go through every record of the competition.
    db.execute(QStringLiteral("Create index if not exists NotesMobilsPresesNum on NotesMobilsPreses (Competicio, Num, Aparell)"));
    QVariantList valors{competicio, num, aparell};
    const QString condicio = QStringLiteral("Competicio = ? and Num = ? and Aparell = ?") + condicioServei(db, servei, false, valors);
    // The notes it found must be those the table holds: an entry lost, or leading to another
    // exercise's note, would take a record taken before for one beyond the cap. One reading.
    std::optional<store::Transaction> lectura;
    if (!db.inTransaction())
        lectura.emplace(db, false);
    QList<qint64> trobades;
    for (const QVariantList &r : db.rows(QStringLiteral("Select Id, Funcio, Valor, rowid from NotesMobilsPreses indexed by "
                                                        "NotesMobilsPresesNum where ") + condicio,
                                         valors)) {
        out.insert(ClauPresa{r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString()});
        trobades << r.value(3).toLongLong();
    }
    store::confirmarFiles(db, QStringLiteral("NotesMobilsPreses"), condicio, valors, trobades);
    if (lectura)
        lectura->commit();
    return out;
}

bool registreMobilEntre(const ClausPreses &claus, const RegistreMobil &r)
{
    return claus.contains(ClauPresa{r.id, r.funcio, valorNotat(r.valor)}) ||
           (r.valor.size() > ValorNotatMax && claus.contains(ClauPresa{r.id, r.funcio, r.valor}));
}

QString prepararRutesExportades(store::Database &db, const QString &competicio, const QVector<ExerciciExportat> &exercicis)
{
    const QString marca = QUuid::createUuid().toString(QUuid::WithoutBraces);
    store::Transaction tx(db);
    crearTaulesRutes(db);
    // An export whose answer never came, or that this computer did not live to confirm.
    db.execute(QStringLiteral("Delete from RutesMobils where Competicio = ? and Exportacio is not null"), {competicio});
    for (const ExerciciExportat &e : exercicis) {
        // The participant whose row was read, by her key; rows without a participant by their bib,
        // when they still show the name and category read.
        QVariant clau, dorsal;
        if (e.clau != 0) {
            clau = e.clau;
            dorsal = e.num;
        } else if (clauDelDorsal(db, e.num) == 0 &&
                   db.scalar(QStringLiteral("Select count(*) from Rot where Num = ? and Aparell = ? and Nom is ? and "
                                            "Categoria is ?"),
                             {e.num, e.aparell, e.nom, e.categoria})
                           .toInt() > 0) {
            dorsal = e.num;
        }
        db.execute(QStringLiteral("Insert into RutesMobils (Competicio, Num, Aparell, Dorsal, Vigent, Exportacio, IdGim) "
                                  "values (?, ?, ?, ?, 0, ?, ?)"),
                   {competicio, e.num, e.aparell, dorsal, marca, clau});
    }
    tx.commit();
    return marca;
}

namespace {

// A route out of force that no record was taken by is of no further use, unless it is the last a
// service's export gave its bib and apparatus: the list that service's phones hold.
void oblidarRutesSenseUs(store::Database &db)
{
    db.execute(QStringLiteral("Delete from RutesMobils where Vigent = 0 and Exportacio is null and not exists "
                              "(Select * from NotesMobilsPreses p where p.Ruta = RutesMobils.Id) and (Servei = '' or "
                              "exists (Select * from RutesMobils d where d.Competicio = RutesMobils.Competicio and d.Num = "
                              "RutesMobils.Num and d.Aparell = RutesMobils.Aparell and d.Servei = RutesMobils.Servei and "
                              "d.Exportacio is null and d.Id > RutesMobils.Id))"));
}

// The entries of the index `index` of `taula` for the rows `condicio` selects are the table's own:
// each leads to its row and holds the values (`columnes`, the index's) the row holds. A write whose
// statements find rows through the index (their conditions, their EXISTS) then finds those the
// table holds; an index that lost an entry after the file was opened, or leads one to another row,
// is the damaged file (3049) rather than a row passed over or another taken for it.
void confirmarIndex(store::Database &db, const QString &taula, const QString &index, const QString &columnes,
                    const QString &condicio, const QVariantList &valors)
{
    const auto llegir = [&](const QString &font) {
        return db.rows(QStringLiteral("Select rowid, %1 from [%2] %3 where %4 order by rowid").arg(columnes, taula, font, condicio), valors);
    };
    if (llegir(QStringLiteral("indexed by [%1]").arg(index)) != llegir(QStringLiteral("not indexed")))
        throw store::jetError(store::jet::Damaged, db.path());
}

// Whether the route v leads to the participant of the route RutesMobils (the row being written).
const QString MateixParticipant =
    QStringLiteral("((RutesMobils.IdGim is not null and v.IdGim = RutesMobils.IdGim) or (RutesMobils.IdGim is null and "
                   "v.IdGim is null and RutesMobils.Dorsal is not null and v.Dorsal = RutesMobils.Dorsal))");

}  // namespace

void confirmarRutesExportades(store::Database &db, const QString &competicio, const QString &exportacio, const QString &servei)
{
    store::Transaction tx(db);
    crearTaulesRutes(db);
    const QString canonic = serveiCanonic(servei);
    // The statements below find the competition's routes by their bib and apparatus, and the notes
    // naming a route by it, through those indexes: they must hold the tables' own entries.
    confirmarIndex(db, TaulaRutes, QStringLiteral("RutesMobilsNum"), QStringLiteral("Competicio, Num, Aparell"),
                   QStringLiteral("Competicio = ?"), {competicio});
    confirmarIndex(db, QStringLiteral("NotesMobilsPreses"), QStringLiteral("NotesMobilsPresesRuta"), QStringLiteral("Ruta"),
                   QStringLiteral("Ruta is not null"), {});
    // A route in force the export sends again to the participant it follows, whose bib this
    // service's phones knew for another (the list it was last given, before another service's
    // exports changed it): a record not taken yet may have been given under that list. In doubt.
    if (!canonic.isEmpty())
        db.execute(QStringLiteral("Update RutesMobils set DubteFins = ?, DubteBase = null, DubteMarca = ?, DubteServei = ? where "
                                  "Competicio = ? and Vigent <> 0 and exists (Select * from RutesMobils p where p.Exportacio = ? "
                                  "and p.Competicio = RutesMobils.Competicio and p.Num = RutesMobils.Num and p.Aparell = "
                                  "RutesMobils.Aparell) and exists (Select * from RutesMobils v where v.Competicio = "
                                  "RutesMobils.Competicio and v.Num = RutesMobils.Num and v.Aparell = RutesMobils.Aparell and "
                                  "v.Servei = ? and v.Exportacio is null and not exists (Select * from RutesMobils d where "
                                  "d.Competicio = v.Competicio and d.Num = v.Num and d.Aparell = v.Aparell and d.Servei = "
                                  "v.Servei and d.Exportacio is null and d.Id > v.Id) and not ") +
                       MateixParticipant + QStringLiteral(")"),
                   {DubteNotat, exportacio, servei, competicio, exportacio, canonic});
    // Sent again to the participant it follows: the route in force stays, with the records taken by
    // it; the export's own route stays out of force as the list this service was given.
    db.execute((canonic.isEmpty() ? QStringLiteral("Delete from RutesMobils where ")
                                  : QStringLiteral("Update RutesMobils set Vigent = 0, Exportacio = null, Servei = ? where ")) +
                   QStringLiteral("Exportacio = ? and Competicio = ? and (IdGim is not null or Dorsal is not null) and exists "
                                  "(Select * from RutesMobils v where v.Competicio = RutesMobils.Competicio and v.Num = "
                                  "RutesMobils.Num and v.Aparell = RutesMobils.Aparell and v.Vigent <> 0 and ") +
                   MateixParticipant + QStringLiteral(")"),
               canonic.isEmpty() ? QVariantList{exportacio, competicio} : QVariantList{canonic, exportacio, competicio});
    // A bib the phones knew for another participant (on the apparatus, or on the others when no
    // route knew it there): a record not taken yet may have been given under the earlier list,
    // during the export or before the phones have the new one, and come at any later poll. The
    // route is in doubt until a window ends it.
    db.execute(QStringLiteral("Update RutesMobils set DubteFins = ?, DubteBase = null, DubteMarca = ?, DubteServei = ? where "
                              "Exportacio = ? and Competicio = ? and exists "
                              "(Select * from RutesMobils v where v.Competicio = RutesMobils.Competicio and v.Num = "
                              "RutesMobils.Num and v.Vigent <> 0 and (v.Aparell = RutesMobils.Aparell or not exists "
                              "(Select * from RutesMobils w where w.Competicio = v.Competicio and w.Num = v.Num and "
                              "w.Aparell = RutesMobils.Aparell and w.Vigent <> 0)) and not ") +
                   MateixParticipant + QStringLiteral(")"),
               {DubteNotat, exportacio, servei.isEmpty() ? QVariant() : QVariant(servei), exportacio, competicio});
    // A route out of force is in doubt no more: it leads no record not taken yet.
    db.execute(QStringLiteral("Update RutesMobils set Vigent = 0, DubteFins = null, DubteBase = null, DubteMarca = null, "
                              "DubteServei = null where Vigent <> 0 and exists (Select * from RutesMobils p "
                              "where p.Exportacio = ? and p.Competicio = RutesMobils.Competicio and p.Num = RutesMobils.Num "
                              "and p.Aparell = RutesMobils.Aparell)"),
               {exportacio});
    db.execute(QStringLiteral("Update RutesMobils set Vigent = 1, Exportacio = null, Servei = ? where Exportacio = ?"),
               {canonic, exportacio});
    // The phones a doubt concerns are those of the service the list goes to now: every doubt of the
    // competition in force (one this export sent again to the participant its route follows, or
    // left as it was) is renewed under this export's mark and service address, so that it is
    // watched afresh and ended by whole passes of that service, however the address of the export
    // that made it was written. A renewed doubt only lasts longer.
    db.execute(QStringLiteral("Update RutesMobils set DubteFins = ?, DubteBase = null, DubteMarca = ?, DubteServei = ? where "
                              "Competicio = ? and Vigent <> 0 and DubteFins is not null"),
               {DubteNotat, exportacio, servei.isEmpty() ? QVariant() : QVariant(servei), competicio});
    oblidarRutesSenseUs(db);
    tx.commit();
}

namespace {

// Whether a doubt noted for the service address `notat` (none: by an earlier version, for any)
// is one a pass of `servei` can end: the two addresses as one service, however each was written
// (serveiCanonic).
bool delServei(const QVariant &notat, const QString &servei)
{
    const QString n = notat.typeId() == QMetaType::QString ? notat.toString() : QString();
    return notat.isNull() || n.isEmpty() || serveiCanonic(n) == serveiCanonic(servei);
}

}  // namespace

QString serveiCanonic(const QString &servei)
{
    QUrl url(servei.trimmed());
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return servei.trimmed();
    url = url.adjusted(QUrl::StripTrailingSlash | QUrl::NormalizePathSegments | QUrl::RemoveUserInfo |
                       QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QString esquema = url.scheme().toLower();
    url.setScheme(esquema);
    QString host = url.host().toLower();
    // A fully qualified name's final dot names the same host.
    if (host.size() > 1 && host.endsWith(QLatin1Char('.')))
        host.chop(1);
    url.setHost(host);
    if ((esquema == QLatin1String("https") && url.port() == 443) || (esquema == QLatin1String("http") && url.port() == 80))
        url.setPort(-1);
    QString cami = url.path();
    while (cami.endsWith(QLatin1Char('/')))
        cami.chop(1);
    url.setPath(cami);
    return url.toString(QUrl::FullyEncoded);
}

QVector<DubteRuta> rutesMobilsEnDubte(store::Database &db, const QString &competicio, const QString &servei)
{
    QVector<DubteRuta> out;
    if (!db.hasTable(TaulaRutes) || !db.hasColumn(TaulaRutes, QStringLiteral("DubteFins")))
        return out;
    const bool ambMarca = db.hasColumn(TaulaRutes, QStringLiteral("DubteMarca")) && db.hasColumn(TaulaRutes, QStringLiteral("DubteServei"));
    const QString consulta = ambMarca ? QStringLiteral("Select Id, DubteMarca, DubteServei from RutesMobils where Competicio = ? and "
                                                       "Vigent <> 0 and DubteFins is not null")
                                      : QStringLiteral("Select Id from RutesMobils where Competicio = ? and Vigent <> 0 and "
                                                       "DubteFins is not null");
    for (const QVariantList &r : db.rows(consulta, {competicio}))
        if (delServei(r.value(2), servei))
            out << DubteRuta{r.value(0).toLongLong(), r.value(1).typeId() == QMetaType::QString ? r.value(1).toString() : QString()};
    return out;
}

QStringList serveisDeDubtesAltres(store::Database &db, const QString &competicio, const QString &servei)
{
    QStringList out;
    if (!db.hasTable(TaulaRutes) || !db.hasColumn(TaulaRutes, QStringLiteral("DubteFins")) ||
        !db.hasColumn(TaulaRutes, QStringLiteral("DubteServei")))
        return out;
    for (const QVariantList &r : db.rows(QStringLiteral("Select distinct DubteServei from RutesMobils where Competicio = ? and "
                                                        "Vigent <> 0 and DubteFins is not null"),
                                         {competicio}))
        if (!delServei(r.value(0), servei) && !out.contains(r.value(0).toString()))
            out << r.value(0).toString();
    return out;
}

int acabarDubtesRutesMobils(store::Database &db, const QString &competicio, const QString &servei, const QVector<DubteRuta> &acabades)
{
    if (acabades.isEmpty() || !db.hasTable(TaulaRutes) || !db.hasColumn(TaulaRutes, QStringLiteral("DubteFins")))
        return 0;
    int n = 0;
    store::Transaction tx(db);
    assegurarColumnesRutes(db);
    // The very doubt watched, read inside the write: a route whose Id was given again, or a doubt
    // made again on it since, or noted for another service address, stays in doubt.
    for (const DubteRuta &d : acabades) {
        const QList<QVariantList> r = db.rows(QStringLiteral("Select DubteMarca, DubteServei from RutesMobils where Id = ? and "
                                                             "Competicio = ? and DubteFins is not null"),
                                              {d.ruta, competicio});
        if (r.isEmpty() || !delServei(r.first().value(1), servei))
            continue;
        const QString marca = r.first().value(0).typeId() == QMetaType::QString ? r.first().value(0).toString() : QString();
        if (marca != d.marca)
            continue;
        n += db.execute(QStringLiteral("Update RutesMobils set DubteFins = null, DubteBase = null, DubteMarca = null, "
                                       "DubteServei = null where Id = ? and Competicio = ? and DubteFins is not null"),
                        {d.ruta, competicio});
    }
    if (n > 0)
        tx.commit();
    return n;
}

QVector<std::pair<QString, QString>> serveisAmbRutesDeLaClau(store::Database &db, qint64 clau)
{
    QVector<std::pair<QString, QString>> out;
    if (clau == 0 || !db.hasTable(TaulaRutes) || !db.hasColumn(TaulaRutes, QStringLiteral("IdGim")))
        return out;
    const bool ambServei = db.hasTable(QStringLiteral("NotesMobilsPreses")) &&
                           db.hasColumn(QStringLiteral("NotesMobilsPreses"), QStringLiteral("Servei"));
    const QString consulta =
        ambServei ? QStringLiteral("Select distinct r.Competicio, coalesce(p.Servei, '') from RutesMobils r left join "
                                   "NotesMobilsPreses p on p.Ruta = r.Id and p.Competicio = r.Competicio where r.IdGim = ? "
                                   "order by 1, 2")
                  : QStringLiteral("Select distinct Competicio, '' from RutesMobils where IdGim = ? order by 1");
    for (const QVariantList &r : db.rows(consulta, {clau}))
        out.append({r.value(0).toString(), r.value(1).toString()});
    return out;
}

bool rutesMobilsEnVigor(store::Database &db, const QString &competicio)
{
    return db.hasTable(TaulaRutes) &&
           db.scalar(QStringLiteral("Select count(*) from RutesMobils where Competicio = ? and Vigent <> 0"), {competicio}).toInt() > 0;
}

void descartarRutesExportades(store::Database &db, const QString &exportacio)
{
    if (!db.hasTable(TaulaRutes))
        return;
    db.execute(QStringLiteral("Delete from RutesMobils where Exportacio = ?"), {exportacio});
}

void oblidarRutesMobils(store::Database &db, const QString &competicio, const QString &servei)
{
    if (!db.hasTable(TaulaRutes))
        return;
    store::Transaction tx(db);
    crearTaulesRutes(db);
    const QString canonic = serveiCanonic(servei);
    if (canonic.isEmpty()) {
        db.execute(QStringLiteral("Delete from NotesMobilsPreses where Competicio = ?"), {competicio});
        db.execute(QStringLiteral("Delete from RutesMobils where Competicio = ?"), {competicio});
    } else {
        // Only that service's: its records taken, and the routes its exports or no other service's
        // records made that no record taken is left on. What the other services gave and were given
        // stays.
        db.execute(QStringLiteral("Delete from NotesMobilsPreses where Competicio = ? and Servei = ?"), {competicio, canonic});
        db.execute(QStringLiteral("Delete from RutesMobils where Competicio = ? and Servei in ('', ?) and Exportacio is null and "
                                  "not exists (Select * from NotesMobilsPreses p where p.Ruta = RutesMobils.Id)"),
                   {competicio, canonic});
    }
    tx.commit();
}

void seguirRutesMobils(store::Database &db, const QHash<qint64, qint64> &nous)
{
    if (nous.isEmpty() || !db.hasTable(TaulaRutes))
        return;
    store::Transaction tx(db);
    assegurarColumnesRutes(db);
    // Only a route without a key moves: one with a key finds her under whatever bib she holds.
    // Every route that moves is read first and then written by its row, so that a bib moving onto
    // one that moves away in the same call never takes the other's routes. The routes are read from
    // the table itself: an index on the bib that lost entries while the file was open would leave
    // some behind under the old bib. Each write must change its row, or the move is refused as the
    // damage it shows.
    QList<QPair<qint64, qint64>> mogudes;
    for (const QVariantList &r :
         db.rows(QStringLiteral("Select Id, Dorsal from RutesMobils not indexed where Dorsal is not null and IdGim is null")))
        if (nous.contains(r.value(1).toLongLong()))
            mogudes << qMakePair(r.value(0).toLongLong(), nous.value(r.value(1).toLongLong()));
    for (const auto &[id, dorsal] : mogudes)
        store::executarExacte(db, QStringLiteral("Update RutesMobils set Dorsal = ? where Id = ? and IdGim is null"), {dorsal, id}, 1);
    tx.commit();
}

void perdreRutesMobilsDelDorsal(store::Database &db, qint64 dorsal)
{
    if (!db.hasTable(TaulaRutes))
        return;
    store::Transaction tx(db);
    assegurarColumnesRutes(db);
    // A route with a key leads nowhere once her key is gone, and to her again when she returns.
    // Every one of them, not only those its index on the bib still finds.
    store::executarSobreTotes(db, TaulaRutes, QStringLiteral("Dorsal = null"), {}, QStringLiteral("Dorsal = ? and IdGim is null"),
                              {dorsal});
    tx.commit();
}

}  // namespace scoring
