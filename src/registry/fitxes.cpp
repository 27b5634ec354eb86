/*
 * Loads, checks, saves and deletes the records behind the cards. A save works out the display name
 * and code, then passes a chain of checks; the writes that go with it are queued as closures and
 * run together with the record in one transaction, so a refusal on the way leaves the tables
 * untouched. Taking over a record of other disciplines has a transaction of its own. A deletion
 * asks its questions on one reading of the record and acts on a second one made inside the
 * transaction. Originals must describe the record as loaded, since the key checks, renames and
 * column comparison rest on it.
 */
#include "registry/fitxes.h"

#include <QStringList>

#include "common/messages.h"
#include "registry/registre.h"
#include "registry/registry_detail.h"
#include "store/canvis.h"
#include "store/database.h"

namespace registry {

using namespace detail;

namespace {

QString text(const Registre &r, const QString &columna)
{
    return r.value(columna).toString();
}

bool marcat(const QVariant &v)
{
    // Any non-zero number counts as set, so -1 and 1 are the same here; null counts as not set.
    return !v.isNull() && v.toLongLong() != 0;
}

// The columns of the card's table, in declared order: the only names a save writes.
QStringList columnesDe(store::Database &db, TipusFitxa t)
{
    return db.columnNames(taulaFitxa(t));
}

// Finds the table's own spelling of a column name, ignoring case, or an empty string when the
// table has no such column. desar relies on the empty result to drop values that have no column.
QString columnaReal(const QStringList &columnes, const QString &nom)
{
    for (const QString &c : columnes)
        if (c.compare(nom, Qt::CaseInsensitive) == 0)
            return c;
    return QString();
}

QVariant valorDe(const Registre &r, const QString &columna)
{
    // The keys of a QVariantMap are case-sensitive, while a record read from the file carries the
    // file's own spelling of its columns, so the lookup has to walk the map.
    for (auto it = r.cbegin(); it != r.cend(); ++it)
        if (it.key().compare(columna, Qt::CaseInsensitive) == 0)
            return it.value();
    return QVariant();
}

// The values of a stored record that differ from what the card loaded: the rest keeps what the
// file holds now. A person's display name is built again from the name and surnames as they
// will stand, when either changed.
Registre canviats(store::Database &db, TipusFitxa t, qint64 rowid, const Registre &valors, const Registre &carregat)
{
    Registre r;
    for (auto it = valors.cbegin(); it != valors.cend(); ++it)
        if (!carregat.contains(it.key()) || !store::mateixValor(carregat.value(it.key()), it.value()))
            r.insert(it.key(), it.value());
    const QString taula = taulaFitxa(t);
    // For a club this column is the name box itself, so its change is kept as typed. For a person
    // it is derived, and is dropped here to be built again below only if one of its parts changed.
    if (t == TipusFitxa::Club || !r.contains(taula))
        return r;
    r.remove(taula);
    const QString nom = QStringLiteral("Nom"), cognoms = QStringLiteral("Cognom1");
    if (r.contains(nom) || r.contains(cognoms)) {
        const Registre ara = llegirRegistre(db, t, rowid);
        Registre n;
        // The part that was not edited comes from the file, not from the card. If the card changed
        // Nom while another computer changed Cognom1, the display name gets the new Nom and the
        // other computer's Cognom1, which matches what the row will hold after the write.
        n.insert(nom, r.contains(nom) ? r.value(nom) : valorDe(ara, nom));
        n.insert(cognoms, r.contains(cognoms) ? r.value(cognoms) : valorDe(ara, cognoms));
        r.insert(taula, nomVisible(t, n));
    }
    return r;
}

// Stores the values on the record (a new record is added with Rit, and a club with its mark).
qint64 desar(store::Database &db, TipusFitxa t, qint64 rowid, Registre valors, const Registre &carregat)
{
    // Only a stored record with loaded boxes is cut down to its changes; a new one, or one without
    // caixes, writes each value that has a column.
    if (rowid >= 0 && !carregat.isEmpty())
        valors = canviats(db, t, rowid, valors, carregat);
    const QStringList columnes = columnesDe(db, t);
    QStringList noms;
    QVariantList params;
    for (auto it = valors.cbegin(); it != valors.cend(); ++it) {
        const QString c = columnaReal(columnes, it.key());
        // The test for repeats works on the table's spelling, so two keys that differ only in case
        // end up as one column, and the first in map order wins.
        if (c.isEmpty() || noms.contains(c))
            continue;
        noms << c;
        params << it.value();
    }
    const QString taula = taulaFitxa(t);
    if (rowid < 0) {
        for (const char *flag : {"Rit", "selec"}) {
            // Either flag is set only when the table has that column and the card gave no value
            // for it, so a value passed by the caller is kept.
            const QString c = columnaReal(columnes, QLatin1String(flag));
            if (!c.isEmpty() && !noms.contains(c, Qt::CaseInsensitive)) {
                noms << c;
                params << -1;
            }
        }
        inserirFila(db, taula, noms, params);
        return db.lastInsertRowId();
    }
    // With nothing changed there is no column to set, and the update is skipped.
    if (noms.isEmpty())
        return rowid;
    actualitzarFila(db, taula, rowid, noms, params);
    return rowid;
}

// A federation licence that another record holds: a notice, the save goes on.
void avisLlicencia(store::Database &db, TipusFitxa t, const Originals &o, const QString &llicencia, int idioma,
                   const Preguntador &preguntar)
{
    // An empty licence or the one the record already had needs no query. A new record has row id
    // -1, so the exclusion in the query below leaves out no stored row.
    if (llicencia.isEmpty() || llicencia == o.llicenciaFed)
        return;
    const QVariant n = db.scalar(QStringLiteral("select count(*) from [%1] where LicenciaFed = ? and rowid <> ?")
                                     .arg(taulaFitxa(t)),
                                 {llicencia, o.rowid});
    if (n.toLongLong() == 0)
        return;
    Avis a;
    a.icona = Avis::Icona::Informacio;
    a.titol = msgRegistre(435, idioma);
    a.text = (msgRegistre(829, idioma) + QLatin1Char(' ') + llicencia + QLatin1Char(' ') + msgRegistre(35, idioma)).toUpper();
    // The answer is ignored, which is what makes this a notice and not a check.
    preguntar(a);
}

ResultatGravar refusat(int focus, bool seleccionar = false)
{
    ResultatGravar r;
    r.estat = ResultatGravar::Estat::Refusat;
    r.focus = focus;
    r.seleccionar = seleccionar;
    return r;
}

// A club's change of federation reaches the gymnasts that name it.
void portarFederacio(store::Database &db, const QString &club, const QString &fed, const Originals &o)
{
    // Gymnasts are linked to a club by its name, not its code, so the caller must pass the name
    // their rows hold at the moment this runs.
    if (fed == o.fed || club.isEmpty())
        return;
    db.execute(QStringLiteral("update Gimnasta set fed = ? where Club = ?"), {fed, club});
}

}  // namespace

TipusFitxa fitxaDeLlistat(int tipus)
{
    switch (tipus) {
    case Clubs: return TipusFitxa::Club;
    case Jutges: return TipusFitxa::Jutge;
    case Entrenadors: return TipusFitxa::Entrenador;
    // Any other list number, not just the gymnasts' own, falls back to the gymnast card.
    default: return TipusFitxa::Gimnasta;
    }
}

int llistatDeFitxa(TipusFitxa t)
{
    switch (t) {
    case TipusFitxa::Club: return Clubs;
    case TipusFitxa::Jutge: return Jutges;
    case TipusFitxa::Entrenador: return Entrenadors;
    case TipusFitxa::Gimnasta: break;
    }
    return Gimnastes;
}

// The result is placed straight into the SQL text, because a table or column name cannot be bound
// as a parameter. It therefore has to stay one of these fixed names.
QString taulaFitxa(TipusFitxa t)
{
    switch (t) {
    case TipusFitxa::Club: return QStringLiteral("Club");
    case TipusFitxa::Jutge: return QStringLiteral("Jutges");
    case TipusFitxa::Entrenador: return QStringLiteral("Entrenador");
    case TipusFitxa::Gimnasta: break;
    }
    return QStringLiteral("Gimnasta");
}

QString columnaSeleccioFitxa(TipusFitxa t)
{
    switch (t) {
    case TipusFitxa::Club: return QStringLiteral("Federacio");
    case TipusFitxa::Jutge: return QStringLiteral("Categoria");
    case TipusFitxa::Entrenador: return QStringLiteral("club");
    case TipusFitxa::Gimnasta: break;
    }
    return QStringLiteral("Club");
}

QString columnaFed(TipusFitxa t)
{
    // The spelling matters: gravarFitxa uses it as a key into the card's values, where case
    // counts.
    return t == TipusFitxa::Club ? QStringLiteral("Fed") : QStringLiteral("fed");
}

Registre llegirRegistre(store::Database &db, TipusFitxa t, qint64 rowid)
{
    Registre r;
    store::Query q = db.query(QStringLiteral("select * from [%1] where rowid = ?").arg(taulaFitxa(t)), {rowid});
    // The empty map is how gravarFitxa and esborrarFitxa learn that the row is gone.
    if (!q.next())
        return r;
    for (int i = 0; i < q.columnCount(); ++i)
        r.insert(q.columnName(i), q.value(i));
    return r;
}

QList<qint64> registresDeLlistat(store::Database &db, const DescripcioLlistat &d, const QString &textCap)
{
    QList<qint64> ids;
    const ConsultaSql c = condicioLlistat(d, textCap);
    // The condition's text and its parameters come from the same ConsultaSql, so the placeholders
    // and bound values stay in step.
    store::Query q = db.query(QStringLiteral("select rowid from [%1] %2 %3")
                                  .arg(taulaLlistat(d.tipus), c.sql, ordreLlistat(d)),
                              c.params);
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

QString nomVisible(TipusFitxa t, const Registre &r)
{
    if (t == TipusFitxa::Club)
        return text(r, QStringLiteral("Club")).trimmed();
    // The separator is always added, so a person's display name is never empty: with both parts
    // blank it is just a comma and a space. The unchanged-keys test in gravarFitxa leans on this
    // for new records.
    return text(r, QStringLiteral("Cognom1")) + QStringLiteral(", ") + text(r, QStringLiteral("Nom"));
}

qint32 codiDeText(const QString &t)
{
    bool ok = false;
    // Parsed as 64 bits so that a number too large for the code is seen and turned into 0 instead
    // of wrapping: 2147483647 is kept and 2147483648 gives 0, as do -5 and letters. Outer spaces
    // are ignored.
    const qint64 v = t.trimmed().toLongLong(&ok);
    if (!ok || v <= 0 || v > 2147483647LL)
        return 0;
    return qint32(v);
}

// The names come in a fixed order whatever the map's order: a gymnast with Fem and Tra set gives
// "Femenina, Trampolin". With no flag set the text is empty.
QString disciplinesDe(TipusFitxa t, const Registre &r)
{
    QStringList d;
    if (marcat(r.value(QStringLiteral("Mas"))))
        d << QStringLiteral("Masculina");
    if (marcat(r.value(QStringLiteral("Fem"))))
        d << QStringLiteral("Femenina");
    if (marcat(r.value(QStringLiteral("Air"))))
        d << QStringLiteral("Aeròbic");
    if (marcat(r.value(QStringLiteral("Tra"))))
        d << (t == TipusFitxa::Gimnasta ? QStringLiteral("Trampolin") : QStringLiteral("Trampoli"));
    return d.join(QStringLiteral(", "));
}

int canviRecompteSeleccio(const QString &seleccio, const QString &antic, const QString &nou)
{
    if (antic == nou)
        return 0;
    // With "A" selected, a change from "A" to "B" gives -1, one from "B" to "A" gives +1, and one
    // from "B" to "C" leaves the count alone.
    if (seleccio == antic && seleccio != nou)
        return -1;
    if (seleccio == nou)
        return 1;
    return 0;
}

ResultatGravar gravarFitxa(store::Database &db, TipusFitxa t, const Originals &orig, Registre valors, int idioma,
                           const Preguntador &preguntar)
{
    Originals o = orig;
    const bool nou = o.rowid < 0;
    // A new record may come with a proposed name. Clearing it makes the comparison of names below
    // see a change, so a new record goes through all the checks.
    if (nou)
        o.nom.clear();
    const bool club = t == TipusFitxa::Club;
    const QString taula = taulaFitxa(t);
    const QString textCodi = text(valors, QStringLiteral("licencia")).trimmed();
    qint32 codi = codiDeText(textCodi);
    // Trimmed before use, so that the name compared, the name stored and the name written into the
    // gymnasts are the same.
    if (club)
        valors.insert(QStringLiteral("Club"), text(valors, QStringLiteral("Club")).trimmed());
    const QString nom = nomVisible(t, valors);
    const QString llicencia = text(valors, QStringLiteral("LicenciaFed"));
    const QString fed = text(valors, columnaFed(t));
    // The table name is also the key of the display-name column, so the derived name is saved
    // along with its parts.
    if (!club)
        valors.insert(taula, nom);

    // Writes wait until every question is answered, then run in one transaction.
    QList<std::function<void()>> pendents;
    // The single way to store the card's values. It captures by reference, as do the queued
    // closures, so all of them see the final state of the values and must run before gravarFitxa
    // returns. Leaving it before tx.commit() stores nothing.
    auto commit = [&](qint32 codiDesat) {
        store::Transaction tx(db);
        // A record deleted on another computer since the card loaded it: nothing is stored.
        if (!nou && db.scalar(QStringLiteral("select count(*) from [%1] where rowid = ?").arg(taula), {o.rowid}).toLongLong() == 0) {
            Avis a;
            a.icona = Avis::Icona::Error;
            a.titol = msgRegistre(530, idioma);
            a.text = msgRegistre(1330, idioma);
            preguntar(a);
            return refusat(-1);
        }
        // These run before desar, in the order they were queued, and inside the transaction: if
        // one throws, the record is not stored either.
        for (const auto &p : pendents)
            p();
        // The checked number replaces the box's text. It can differ from what was typed, when a
        // duplicate code made the save fall back to the record's own.
        valors.insert(QStringLiteral("licencia"), codiDesat);
        ResultatGravar r;
        r.estat = ResultatGravar::Estat::Desat;
        r.nou = nou;
        r.rowid = desar(db, t, o.rowid, valors, o.caixes);
        // The teams of a club stay with it when its code changes.
        if (club && !nou && o.codi != 0 && codiDesat != o.codi)
            db.execute(QStringLiteral("update Equips set Id = ? where Id = ?"), {codiDesat, o.codi});
        tx.commit();
        return r;
    };

    // Unchanged keys: stored without the checks.
    const bool nomBuit = club ? nom.isEmpty() : false;
    // For a gymnast it is enough that the box has text, so a stored code of 0 shown as "0" can be
    // saved again unchanged. For the other cards a code of 0 must go on to the refusal below.
    const bool codiPresent = club || t != TipusFitxa::Gimnasta ? codi != 0 : !textCodi.isEmpty();
    if (nom == o.nom && codiPresent && codi == o.codi && llicencia == o.llicenciaFed && !nomBuit) {
        if (club)
            pendents << [&] { portarFederacio(db, o.nom, fed, o); };
        return commit(codi);
    }

    // The mandatory boxes.
    auto refusar = [&](int codiMissatge, int caixa) {
        Avis a;
        a.icona = Avis::Icona::Error;
        a.titol = msgRegistre(530, idioma);
        a.text = msgRegistre(codiMissatge, idioma);
        preguntar(a);
        return refusat(caixa);
    };
    // This also catches negative, non-numeric and too large codes, since codiDeText turns them all
    // into 0.
    if (codi == 0)
        return refusar(529, 0);
    if (club ? nom.isEmpty() : text(valors, QStringLiteral("Nom")).isEmpty())
        return refusar(531, 1);
    if (!club && text(valors, QStringLiteral("Cognom1")).isEmpty())
        return refusar(532, 2);

    // A code another record holds: the record's own code goes back into the box. A new record
    // stays unsaved; a stored one goes on being saved under its own code.
    ResultatGravar restaurat;
    const QVariant altre =
        db.scalar(QStringLiteral("select count(*) from [%1] where licencia = ? and rowid <> ?").arg(taula),
                  {codi, o.rowid});
    if (altre.toLongLong() > 0) {
        Avis a;
        a.icona = Avis::Icona::Error;
        a.titol = msgRegistre(435, idioma);
        a.text = (msgRegistre(483, idioma) + QLatin1Char(' ') + QString::number(codi) + QLatin1Char(' ') + msgRegistre(35, idioma))
                     .toUpper();
        preguntar(a);
        ResultatGravar r = refusat(0, true);
        r.caixaRestaurada = 0;
        // For a new record this is the code that was proposed to it.
        r.valorRestaurat = o.codi;
        if (nou)
            return r;
        // Remembered for later: the save goes on, and acabar adds the restored code to whatever
        // result it ends with.
        restaurat = r;
        codi = o.codi;
    }
    // Adds a pending code restoration to a result and moves the focus to the code box. A
    // caixaRestaurada of -1 means there is nothing to restore, and the result passes through as it
    // came.
    auto acabar = [&](ResultatGravar r) {
        if (restaurat.caixaRestaurada >= 0) {
            r.caixaRestaurada = restaurat.caixaRestaurada;
            r.valorRestaurat = restaurat.valorRestaurat;
            r.focus = 0;
            r.seleccionar = true;
        }
        return r;
    };

    if (club) {
        // The comparison respects case, so a change of capitals alone is treated as a rename and
        // reaches the gymnasts too.
        if (nom != o.nom) {
            // Another club of that name (the club itself, renamed in other capitals, is not one).
            const QVariant n = db.scalar(QStringLiteral("select count(*) from Club where Club = ? and rowid <> ?"),
                                         {nom, o.rowid});
            if (n.toLongLong() > 0) {
                Avis a;
                a.icona = Avis::Icona::Error;
                a.titol = msgRegistre(191, idioma);
                a.text = msgRegistre(89, idioma) + QStringLiteral("  ") + nom.toUpper() + QLatin1Char(' ') + msgRegistre(35, idioma);
                preguntar(a);
                ResultatGravar r = refusat(1);
                r.caixaRestaurada = 1;
                r.valorRestaurat = o.nom;
                return r;
            }
            avisLlicencia(db, t, o, llicencia, idioma, preguntar);
            // The gymnasts of a stored club follow its new name when the user says so.
            if (!nou && !o.nom.isEmpty()) {
                // Counted under the old name, which is the one the gymnasts' rows still hold.
                const qint64 gimnastes =
                    db.scalar(QStringLiteral("select count(*) from Gimnasta where Club = ?"), {o.nom}).toLongLong();
                if (gimnastes > 0) {
                    Avis a;
                    a.icona = Avis::Icona::Exclamacio;
                    a.botons = Avis::Botons::SiNoCancel;
                    a.perDefecte = Resposta::Cancel;
                    a.titol = msgRegistre(490, idioma);
                    a.text = msgRegistre(442, idioma) + QLatin1Char(' ') + QString::number(gimnastes) + QLatin1Char(' ')
                             + msgRegistre(533, idioma) + QStringLiteral(" : ") + o.nom.toUpper() + QStringLiteral("\t\n\n")
                             + msgRegistre(179, idioma);
                    const Resposta resposta = preguntar(a);
                    if (resposta == Resposta::Si) {
                        pendents << [&] {
                            // The rename has to come before the federation update, which looks for
                            // the gymnasts under the new name and would find none of them
                            // otherwise.
                            db.execute(QStringLiteral("update Gimnasta set Club = ? where Club = ?"), {nom, o.nom});
                            portarFederacio(db, nom, fed, o);
                        };
                    } else if (resposta != Resposta::No) {
                        // Cancel, or any answer other than Yes and No, stops the save and gives
                        // the old name back. With No the save goes on for the club alone: the
                        // gymnasts keep the old club name and the federation is not carried to
                        // them.
                        ResultatGravar r = refusat(1);
                        r.caixaRestaurada = 1;
                        r.valorRestaurat = o.nom;
                        return r;
                    }
                }
            }
            return acabar(commit(codi));
        }
        avisLlicencia(db, t, o, llicencia, idioma, preguntar);
        // The name has not changed, so the gymnasts are found under the old one. The closure does
        // nothing when the federation is the same as before.
        pendents << [&] { portarFederacio(db, o.nom, fed, o); };
        return acabar(commit(codi));
    }

    // Persons.
    if (nom == o.nom) {
        avisLlicencia(db, t, o, llicencia, idioma, preguntar);
        return acabar(commit(codi));
    }
    QList<Registre> iguals;
    {
        store::Query q = db.query(QStringLiteral("select rowid from [%1] where [%1] = ? and rowid <> ?").arg(taula),
                                  {nom, o.rowid});
        QList<qint64> ids;
        while (q.next())
            ids << q.value(0).toLongLong();
        for (qint64 id : ids) {
            Registre r = llegirRegistre(db, t, id);
            // The row id is stored under its own key because the take-over reads it back from the
            // record further down.
            r.insert(QStringLiteral("rowid"), id);
            iguals << r;
        }
    }
    if (iguals.isEmpty()) {
        avisLlicencia(db, t, o, llicencia, idioma, preguntar);
        return acabar(commit(codi));
    }
    for (const Registre &igual : iguals) {
        // Namesakes without Rit are passed over. The first one that has it decides the outcome,
        // since every path below returns; the take-over is reached only when none has it.
        if (!marcat(igual.value(QStringLiteral("Rit"))))
            continue;
        // Another record of this discipline with that name.
        Avis a;
        a.titol = msgRegistre(191, idioma);
        if (t == TipusFitxa::Gimnasta) {
            a.icona = Avis::Icona::Informacio;
            a.botons = Avis::Botons::SiNo;
            a.perDefecte = Resposta::No;
            a.text = msgRegistre(170, idioma) + QLatin1Char(' ') + nom.toUpper() + QLatin1Char(' ') + msgRegistre(35, idioma)
                     + QStringLiteral("\t\n\n") + msgRegistre(167, idioma);
            // Two gymnasts may share a name if the user says Yes. Judges and coaches get an error
            // and no such choice.
            if (preguntar(a) == Resposta::Si)
                return acabar(commit(codi));
        } else {
            a.icona = Avis::Icona::Error;
            a.text = t == TipusFitxa::Jutge ? msgRegistre(391, idioma) + QLatin1Char(' ') + msgRegistre(144, idioma)
                                            : msgRegistre(505, idioma) + QLatin1Char(' ') + msgRegistre(145, idioma);
            a.text += QLatin1Char(' ') + nom.toUpper() + QLatin1Char(' ') + msgRegistre(35, idioma);
            preguntar(a);
        }
        ResultatGravar r = acabar(refusat(1, true));
        // Set again because acabar moves the focus to the code box when a code was restored, and
        // here the name is what has to be corrected.
        r.focus = 1;
        r.seleccionar = true;
        return r;
    }

    // A record that only other disciplines use: offered for take-over.
    const Registre &altra = iguals.first();
    Avis a;
    a.icona = Avis::Icona::Pregunta;
    a.botons = Avis::Botons::SiNo;
    a.perDefecte = Resposta::No;
    a.titol = QStringLiteral("Control gravar fitxa");
    a.text = QStringLiteral("La fitxa ") + nom.toUpper() + QStringLiteral(" està associada a altres disciplines (")
             + disciplinesDe(t, altra).toUpper() + QStringLiteral(")") + QStringLiteral("\n\nVols incloure-la en aquesta disciplina ?");
    if (preguntar(a) != Resposta::Si) {
        ResultatGravar r = acabar(refusat(2, true));
        r.focus = 2;
        r.seleccionar = true;
        return r;
    }
    const qint64 id = altra.value(QStringLiteral("rowid")).toLongLong();
    bool presa = false;
    {
        // The record taken over is found by its key inside the write; gone (deleted on another
        // computer meanwhile), nothing is written and the card's own record stays.
        store::Transaction tx(db);
        presa = db.execute(QStringLiteral("update [%1] set Rit = true where rowid = ?").arg(taula), {id}) > 0;
        if (presa) {
            // The record taken over stands in for the card's own, so a stored one is deleted in
            // the same transaction. A new card has no row to delete.
            if (!nou)
                db.execute(QStringLiteral("delete from [%1] where rowid = ?").arg(taula), {o.rowid});
            tx.commit();
        }
    }
    if (!presa) {
        Avis p;
        p.icona = Avis::Icona::Exclamacio;
        p.titol = msgRegistre(530, idioma);
        p.text = msgRegistre(1330, idioma);
        preguntar(p);
        return acabar(refusat(1, true));
    }
    ResultatGravar r;
    r.estat = ResultatGravar::Estat::PresaControl;
    r.rowid = id;
    r.nou = nou;
    return r;
}

ResultatEsborrar esborrarFitxa(store::Database &db, TipusFitxa t, qint64 rowid, int idioma,
                               const Preguntador &preguntar)
{
    ResultatEsborrar resultat;
    // A record deleted on another computer since the card showed it: nothing to delete, said.
    const auto perdut = [&] {
        Avis p;
        p.icona = Avis::Icona::Exclamacio;
        p.titol = msgRegistre(96, idioma);
        p.text = msgRegistre(1330, idioma);
        preguntar(p);
        return resultat;
    };
    Registre r = llegirRegistre(db, t, rowid);
    if (r.isEmpty())
        return perdut();
    Avis a;
    a.icona = Avis::Icona::Exclamacio;
    a.botons = Avis::Botons::SiNo;
    a.perDefecte = Resposta::No;
    a.titol = msgRegistre(96, idioma);
    switch (t) {
    case TipusFitxa::Gimnasta: a.text = msgRegistre(528, idioma); break;
    case TipusFitxa::Jutge:
    case TipusFitxa::Entrenador:
    case TipusFitxa::Club: {
        const int paraula = t == TipusFitxa::Jutge ? 144 : t == TipusFitxa::Entrenador ? 145 : 117;
        a.text = msgRegistre(252, idioma) + QLatin1Char(' ') + msgRegistre(537, idioma).toLower() + QLatin1Char(' ')
                 + msgRegistre(paraula, idioma) + QStringLiteral(" ?");
        break;
    }
    }
    // Kept because the second question, for a club with gymnasts, ends with this same text.
    const QString pregunta = a.text;
    if (preguntar(a) != Resposta::Si)
        return resultat;

    const QString taula = taulaFitxa(t);
    bool independents = false;
    if (t == TipusFitxa::Club) {
        const QString nom = text(r, QStringLiteral("Club"));
        const qint64 n = db.scalar(QStringLiteral("select count(*) from Gimnasta where Club = ?"), {nom}).toLongLong();
        if (n > 0) {
            // The copy keeps the icon, the Yes/No buttons and No as the default answer; only the
            // text changes.
            Avis b = a;
            b.text = msgRegistre(442, idioma) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ') + msgRegistre(533, idioma)
                     + QStringLiteral("\t\n") + msgRegistre(534, idioma) + QLatin1Char(' ') + nom.trimmed().toUpper()
                     + QLatin1Char(' ') + msgRegistre(535, idioma) + QStringLiteral("\t\n\n") + pregunta;
            if (preguntar(b) != Resposta::Si)
                return resultat;
            // Only noted here; the gymnasts are moved inside the transaction, under the club name
            // read there.
            independents = true;
        }
    }
    // The record is read again inside the write (its key is never given again): its disciplines,
    // name and code as they stand now, another computer's change meanwhile included.
    {
        store::Transaction tx(db);
        r = llegirRegistre(db, t, rowid);
        if (!r.isEmpty()) {
            // Placed before the choice below, so the gymnasts are moved both when the club is
            // deleted and when it only loses its Rit.
            if (independents)
                db.execute(QStringLiteral("update Gimnasta set Club = ? where Club = ?"),
                           {msgRegistre(536, idioma), text(r, QStringLiteral("Club"))});
            const bool altres = marcat(r.value(QStringLiteral("Fem"))) || marcat(r.value(QStringLiteral("Mas")))
                                || marcat(r.value(QStringLiteral("Air"))) || marcat(r.value(QStringLiteral("Tra")));
            // One other discipline flag is enough to keep the row: with Fem set, only Rit is
            // cleared, and a club also keeps its teams.
            if (altres) {
                db.execute(QStringLiteral("update [%1] set Rit = false where rowid = ?").arg(taula), {rowid});
                resultat.nomesRit = true;
            } else {
                // The teams are found by the code from the fresh reading, so a code changed while
                // the question was open still leads to the right rows.
                if (t == TipusFitxa::Club)
                    db.execute(QStringLiteral("delete from Equips where Id = ?"), {r.value(QStringLiteral("licencia"))});
                db.execute(QStringLiteral("delete from [%1] where rowid = ?").arg(taula), {rowid});
            }
            tx.commit();
        }
    }
    // An empty second reading means the row vanished while the questions were open; the block
    // above then wrote nothing.
    if (r.isEmpty())
        return perdut();
    resultat.esborrat = true;
    return resultat;
}

}  // namespace registry
