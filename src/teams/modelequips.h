#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace store {
class Database;
}

// The participants' rows that the team engines work on, read once from gim, changed in memory and
// written back, column by column only where the value changed, inside the write transaction they
// were read in (gim's row id is the bib, a place another computer may give to someone else).
namespace teams {

// The team columns the engines write, in this order.
enum Columna {
    EquipCor = 0, EquipAro, EquipPil, EquipMas, EquipCin, EquipMan,  // apparatus 1-6 = index 0-5
    EquipTot,
    EquipTotal,
    ClasMillor,
    RanEquip,
    Desempat,
    QEquip,
    NumColumnes
};

// Name of a written column in gim.
QString nomColumna(Columna c);

// Sort key of a mark or an all-around as the file holds it: marks first, highest first; then the
// empty text (or blanks); Null last.
struct ClauNota {
    int classe = 2;  // 0 a value, 1 the empty text, 2 Null
    qint64 valor = 0;
};
ClauNota clauNota(const QString &text);

// A value of a mark or a team column, as a number standing for it in its model: every distinct value
// (Null or a text) is kept once by the model, with its numeric reading taken once. Two values are
// the same stored value when their numbers are equal.
using Valor = int;
constexpr Valor Nul = 0;

// One participant's row, with only what the team engines use.
struct FilaEquip {
    qint64 rowid = 0;
    qint64 dorsal = 0;
    QString cognoms;        // Null reads as the empty text
    QString categoria;      // as the file spells it; the empty text when Null
    // The club as the teams group it: Null reads as the empty text; two spellings that the file
    // takes as equal (case) are one club.
    QString clauClub;
    // The category the same way; categoriaNull when the row has no category at all.
    QString clauCategoria;
    qint64 penEquip = 0;    // the club's team penalty in thousandths
    Valor penDesat = Nul;   // gim.PenEquip as read from the row
    Valor penValor = Nul;   // gim.PenEquip as the club's penalty gives it
    ClauNota clauTotal;     // the all-around
    int ordreClub = 0;      // the club's place among the clubs of the model, in the file's text order
    bool conjunt = false;
    bool noEquip = false;
    bool categoriaNull = true;
    Valor nota[6] = {};               // Corda ... Mans
    Valor valor[NumColumnes] = {};    // the values being computed
    Valor desat[NumColumnes] = {};    // the values as read from the file

    // An individual with a name.
    bool teNom() const { return !cognoms.isEmpty(); }
    // A member of a team: an individual with a name, not left out of the teams.
    bool membreEquip() const;
};

class ModelEquips {
public:
    ModelEquips();

    // Reads the gim rows that satisfy where (engine SQL with "?" placeholders; empty = every row),
    // in bib order. Columns missing from an older file read as Null and are never written.
    // A competition file's club penalty is its rows of PenEquip, whatever a row's gim.PenEquip holds,
    // and a row whose gim.PenEquip differs from it is written with it (a file without the table, a
    // query file, takes each row's own value).
    // Throws store::StoreError when gim cannot be read.
    void carregar(store::Database &db, const QString &where = QString(), const QVariantList &values = {});

    // Writes every changed value by the row ids read, in the transaction the rows were read in
    // (carregar inside the caller's write transaction, desar before it ends): outside it nothing is
    // written and the answer is -1. A statement that fails is skipped (its row keeps its old values);
    // returns the number of rows written, or -1 when nothing could be written.
    int desar(store::Database &db);

    // Rows whose values differ from the file.
    int filesCanviades() const;

    QVector<FilaEquip> files;
    bool teColumna(Columna c) const { return m_present[c]; }
    bool teNoEquip() const { return m_teNoEquip; }

    // The number of a text (the same text, the same number); of Null, Nul.
    Valor valor(const QString &text);
    Valor valor(const QVariant &v) { return v.isNull() ? Nul : valor(v.toString()); }
    // The text of a value (the empty text for Null).
    const QString &text(Valor v) const { return m_valors[v].text; }
    // Null or the empty text (a team column that holds no counted mark).
    bool buit(Valor v) const { return m_valors[v].text.isEmpty(); }
    // The numeric reading in thousandths, as llegirMilesimes reads the text (0 for Null).
    qint64 milesimes(Valor v) const { return m_valors[v].milesimes; }
    const ClauNota &clau(Valor v) const { return m_valors[v].clau; }

private:
    struct Entrada {
        QString text;
        qint64 milesimes = 0;
        ClauNota clau;
    };
    QVector<Entrada> m_valors;
    QHash<QString, Valor> m_index;
    bool m_present[NumColumnes] = {};
    bool m_teNoEquip = true;
    bool m_penTaula = false;  // the penalties come from PenEquip, and gim.PenEquip follows them
    quint64 m_transaccio = 0;  // the transaction the rows were read in
};

// The rows of the model that take part in a team: individuals with a name, in a competition file
// (not consulta) not left out of the teams.
QVector<int> filesMembres(const ModelEquips &model, bool consulta);

// Runs pas (which reads a model, changes it and writes it) inside one write transaction of db, a
// savepoint of the caller's when it has one: the rows are read and written under one write lock
// whoever calls. False when pas fails or the file cannot be read or written (nothing is written then).
bool dinsTransaccio(store::Database &db, const std::function<bool()> &pas);

// Rows of a unit of work grouped by club, clubs in the file's text order, each club's rows in the
// order given.
QVector<QVector<int>> agruparPerClub(const ModelEquips &model, const QVector<int> &files);

// Orders two club or category keys (store::jetClau) as the file orders their texts.
bool clubAbans(const QString &a, const QString &b);

}  // namespace teams
