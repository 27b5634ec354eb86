#pragma once

// The steps of a competition window's list and order of passage that move, give away or take out
// bibs and rewrite the rows of the order of passage, as those windows' engines write them on the
// file: a test's other computer makes them, or a test's own list before it tells its desk.

#include <QString>
#include <QStringList>

#include "competition_window/llista.h"
#include "participants/dades.h"
#include "participants/placament.h"
#include "passage_order/ordrepas.h"
#include "store/database.h"

namespace testsupport::passos {

// Bib `vell` becomes `nou` (a bib typed in the list).
inline void canviarDorsal(store::Database &db, qint64 vell, qint64 nou)
{
    competition_window::llista::canviarDorsal(db, vell, nou);
}

// Bib `a` moves to the free bib `lliure` and the participant of bib `b` takes `a`.
inline void donarDorsal(store::Database &db, qint64 a, qint64 lliure, qint64 b)
{
    canviarDorsal(db, a, lliure);
    canviarDorsal(db, b, a);
}

// Every bib numbered again in the order given.
inline void renumerar(store::Database &db, const QString &ordre = QStringLiteral("Cognoms desc"))
{
    competition_window::llista::renumerar(db, ordre);
}

// The order of passage loaded into its organiser and saved as it stands (the exercises without a
// result are written anew, their judges' marks emptied).
inline void desarOrdre(store::Database &db)
{
    passage_order::ModelOrdrePas model;
    passage_order::CarregarOrdrePas(db, model);
    passage_order::GravarOrdrePas(db, model, false);
}

// The participant of bib `dorsal` deleted with her exercises.
inline void esborrar(store::Database &db, qint64 dorsal)
{
    competition_window::llista::esborrar(db, {dorsal}, true);
}

// The participant of bib `dorsal` placed again, as the participant form does, on the apparatus given
// (subdivision 1): her exercises on the others are taken out, her bib kept.
inline void recollocar(store::Database &db, qint64 dorsal, const QList<int> &aparells)
{
    participants::Identitat qui;
    qui.clau = db.scalar(QStringLiteral("select IdGim from gim where Dorsal = ?"), {dorsal}).toLongLong();
    qui.dorsal = dorsal;
    participants::Lloc l;
    l.subdivisio = 1;
    l.aparells = aparells;
    participants::collocar(db, qui, l);
}

// A newcomer added with the bib `dorsal` (the lowest free one from there, when it is taken) and
// placed on the apparatus given, subdivision 1; returns the bib she was given (-1: her licence is
// another participant's, nothing added).
inline qint64 afegir(store::Database &db, qint64 dorsal, const QString &nom, const QString &categoria, qint64 licencia,
                     const QList<int> &aparells)
{
    participants::Participant p;
    p.nom = nom;
    p.categoria = categoria;
    p.club = QStringLiteral("Club Nou");
    p.licencia = licencia;
    participants::Identitat qui;
    qui.dorsal = participants::afegir(db, p, int(dorsal), &qui.clau);
    if (qui.dorsal < 0)
        return qui.dorsal;
    participants::Lloc l;
    l.subdivisio = 1;
    l.aparells = aparells;
    participants::collocar(db, qui, l);
    return qui.dorsal;
}

// A newcomer added with the bib `dorsal` (the lowest free one from there, when it is taken),
// agreeing in every field with the participant of bib `model` (who has no licence), and placed on
// the apparatus given, subdivision 1; returns the bib she was given.
inline qint64 afegirIgual(store::Database &db, qint64 dorsal, qint64 model, const QList<int> &aparells)
{
    participants::Participant p = participants::llegir(db, model);
    p.dorsal = 0;
    p.licencia = 0;
    participants::Identitat qui;
    const qint64 d = participants::afegir(db, p, int(dorsal), &qui.clau);
    db.execute(QStringLiteral("update gim set (Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, Conjunt, NoEquip) = "
                              "(select Cognoms, Licencia, Dataneix, Categoria, Club, Fed, Institucio, Grup, Conjunt, NoEquip from gim "
                              "where Dorsal = ?) where Dorsal = ?"),
               {model, d});
    qui.dorsal = d;
    participants::Lloc l;
    l.subdivisio = 1;
    l.aparells = aparells;
    participants::collocar(db, qui, l);
    return d;
}

// What breaks the bond between the order of passage and the participants, one text each: a row
// under a bib no participant carries, a participant with two rows on one apparatus. Empty: none.
inline QStringList incoherencies(store::Database &db)
{
    QStringList out;
    for (const QVariantList &r : db.rows(QStringLiteral(
             "select Num, Aparell from Rot where Num not in (select Dorsal from gim where Dorsal is not null) order by Num, Aparell")))
        out << QStringLiteral("row of nobody %1/%2").arg(r.value(0).toString(), r.value(1).toString());
    for (const QVariantList &r : db.rows(QStringLiteral(
             "select Num, Aparell from Rot group by Num, Aparell having count(*) > 1 order by Num, Aparell")))
        out << QStringLiteral("two rows %1/%2").arg(r.value(0).toString(), r.value(1).toString());
    return out;
}

}  // namespace testsupport::passos
