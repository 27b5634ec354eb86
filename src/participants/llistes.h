#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QVariant>

namespace store {
class Database;
}

// The side lists of a competition: its coaches (Entrenador), its groups (Grups) and its
// withdrawals (Baixes), with what the registry gives them.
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
};
QList<Entrenador> llegirEntrenadors(store::Database &db);
// Stores a new coach or the changes of one (id set); a coach without a name is refused (0).
qint64 desarEntrenador(store::Database &db, const Entrenador &e);
void esborrarEntrenadors(store::Database &db, const QList<qint64> &ids);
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
// Stores a new group or renames one (id set); a reserved or empty name is refused (0).
qint64 desarGrup(store::Database &db, qint64 id, const QString &nom);
void esborrarGrups(store::Database &db, const QList<qint64> &ids);

// ---- Withdrawals --------------------------------------------------------------------------------
struct Baixa {
    qint64 id = 0;
    QString cognoms, categoria, club, grup, fed, institucio;
    QVariant dorsal, dataneix, licencia;
    QVariant clau;  // her key (IdGim) when she was withdrawn with one
    bool noEquip = false, conjunt = false;
};
QList<Baixa> llegirBaixes(store::Database &db);
void esborrarBaixes(store::Database &db, const QList<qint64> &ids);

// Puts withdrawn participants back into the competition, in the order given. A participant already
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
    QString ultimNom;          // name of the last row put back
};
Reinsercio reinsertar(store::Database &db, const QList<qint64> &ids,
                      const std::function<void(store::Database &db, qint64 clau)> &tornada = {});

}  // namespace participants::llistes
