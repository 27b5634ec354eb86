#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QVariant>

#include "store/canvis.h"

namespace store {
class Database;
}

// The side lists of a competition: its coaches (Entrenador), its groups (Grups) and its
// withdrawals (Baixes), with what the registry gives them.
//
// A row id is a place in its table, not a record: a row added after the last one was deleted takes
// its id again, and a name two records share is no key. A change to a coach or a group the list
// showed is written on the row that still holds every column as it was shown (a group renamed: the
// name it was shown with, its one column), looked up inside the write; a withdrawal is put back or
// deleted only while its row holds every value it was shown with. Otherwise nothing is written.
namespace participants::llistes {

// A text typed in a cell of the lists (coaches, groups, judges) as they store it: as the cell shows
// it (common::textNet: a tab or line break is a blank, trimmed), and a typed apostrophe as the
// acute accent.
QString textTeclejat(QString text);

// ---- Coaches ------------------------------------------------------------------------------------
struct Entrenador {
    qint64 id = 0;  // rowid; 0 not stored
    QString nom, equip, federacio, fed;
    QVariant licencia;  // null: none
    QVariantList fila;  // every column of its row as read, in the schema's order
};
QList<Entrenador> llegirEntrenadors(store::Database &db);
// Stores a new coach; returns its id. A coach without a name is refused (0).
qint64 afegirEntrenador(store::Database &db, const Entrenador &e);
// Stores the fields of coach `mostrat` (as the list loaded it) that differ in `ara`, and no other; a
// coach without a name is refused (SenseCanvis). SenseRegistre: no row holds that coach any more.
store::Escriptura desarEntrenador(store::Database &db, const Entrenador &mostrat, const Entrenador &ara);
// Deletes the coaches shown; returns how many were no longer there (none of those is deleted).
int esborrarEntrenadors(store::Database &db, const QList<Entrenador> &mostrats);
// A rhythmic coach of the registry by code; trobat false when there is none. The federation's
// full name comes from the registry's federations.
struct EntrenadorRegistre {
    bool trobat = false;
    Entrenador dades;
};
EntrenadorRegistre buscarEntrenador(store::Database &general, qint64 licencia);
// The clubs of the competition's participants.
QStringList clubsCompeticio(store::Database &db);
// The selected federations of the registry (full name, abbreviation), without the none entry.
QList<QPair<QString, QString>> federacions(store::Database &general, const QString &textCap);

// ---- Groups -------------------------------------------------------------------------------------
// The none entry of any language, in any case: never a group's name.
bool nomReservat(const QString &nom);
// The groups in order, without the none entry of the language in use.
QList<QPair<qint64, QString>> llegirGrups(store::Database &db, const QString &textCap);
// Stores a new group; returns its id. A reserved or empty name is refused (0).
qint64 afegirGrup(store::Database &db, const QString &nom);
// Renames the group shown as (id, mostrat); a reserved or empty name is refused (SenseCanvis).
store::Escriptura reanomenarGrup(store::Database &db, qint64 id, const QString &mostrat, const QString &nom);
// Deletes the groups shown (id, name); returns how many were no longer there.
int esborrarGrups(store::Database &db, const QList<QPair<qint64, QString>> &mostrats);

// ---- Withdrawals --------------------------------------------------------------------------------
struct Baixa {
    qint64 id = 0;
    QString cognoms, categoria, club, grup, fed, institucio;
    QVariant dorsal, dataneix, licencia;
    QVariant clau;  // her key (IdGim) when she was withdrawn with one
    bool noEquip = false, conjunt = false;
    QVariantList fila;  // every value of her row as read
};
QList<Baixa> llegirBaixes(store::Database &db);
// Deletes the withdrawals shown; returns how many were no longer there (none of those is deleted).
int esborrarBaixes(store::Database &db, const QList<Baixa> &mostrades);

// Puts the withdrawn participants shown back into the competition, in the order given. A participant already
// present (her key, or the same licence; withdrawn without a key, the same name with the same
// category, birth date and club) is not added; she comes back with her key.
// The bib is kept when free, else the highest bib plus 1. The rows put back or found present leave
// Baixes; a row that could not be put back stays. Returns the bibs added. tornada, when given, runs
// inside the write that brings back a participant withdrawn with her key, with that key (a write of
// its own that fails leaves her withdrawn).
struct Reinsercio {
    QList<qint64> afegits;     // bibs of the participants added
    QList<qint64> presents;    // Baixes rows already present in the competition
    QList<qint64> fallits;     // Baixes rows that could not be put back
    QList<qint64> desaparegudes;  // rows shown that no longer hold that withdrawal (nothing done)
    QString ultimNom;          // name of the last row put back
};
Reinsercio reinsertar(store::Database &db, const QList<Baixa> &mostrades,
                      const std::function<void(store::Database &db, qint64 clau)> &tornada = {});

}  // namespace participants::llistes
