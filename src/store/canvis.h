#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Saving what a window's user changed in a record (or a grid of rows) it loaded, and nothing else:
// a field the user left as it was loaded keeps whatever the file holds at the save, so another
// computer's change made meanwhile stays. A field changed both here and elsewhere takes this
// window's value.
namespace store {

class Database;

// A field of a loaded record: its column, the value the window loaded and the value it holds now.
struct CampEditat {
    QString columna;
    QVariant carregat;
    QVariant ara;
};

// The fields of `columnes` with their loaded values and their values now (in the order of columnes).
QList<CampEditat> campsEditats(const QStringList &columnes, const QVariantList &carregat, const QVariantList &ara);

// Two values of a field are the same for a save: Null and "" alike, texts compared exactly, bytes as
// bytes, numbers by value (an integer exactly: 2^53 and 2^53 + 1 differ), a number and a text by the
// number the text reads as (blanks around it, a point or a comma before the decimals: 9.5 and "9,50"
// are the same; digits alone an integer), anything else as its text.
bool mateixValor(const QVariant &a, const QVariant &b);

// A value held as a whole number (not a double, not a text that reads as one).
bool esEnter(const QVariant &v);

// Two rows of values are the same for a save: as many values, each pair the same (mateixValor).
bool mateixosValors(const QVariantList &a, const QVariantList &b);

// The fields the user changed (value now unlike the value loaded).
QList<CampEditat> campsCanviats(const QList<CampEditat> &camps);

enum class Escriptura {
    Escrita,       // the changed fields are written
    SenseCanvis,   // the user changed nothing: nothing written
    SenseRegistre  // the record is gone (deleted elsewhere): nothing written
};

// Writes, on the record of `taula` that `on` finds (a condition with its "?" values, e.g.
// "rowid = ?"), the fields the user changed and no other. The record is looked up inside the
// write's transaction. Throws StoreError.
Escriptura escriureCanvis(Database &db, const QString &taula, const QString &on, const QVariantList &valorsOn,
                          const QList<CampEditat> &camps);

// A row a window read, kept whole: the columns of `taula` as its schema gives them, bracketed and
// joined by commas, to select after the fields the window uses.
QString llistaColumnes(Database &db, const QString &taula);
// The condition that finds that row again with its row id: every column read holding the value
// read (`is`, Null-safe, compared as the store compares), to follow "rowid = ? and ", with its "?"
// values put in `valors`. A row id is a place and a field two records share is no key; a row alike
// in every column is the same record for anyone who reads it.
QString condicioFila(Database &db, const QString &taula, const QVariantList &llegits, QVariantList *valors);

// A grid a window loaded: each row shown now names the loaded row it came from (-1: added here).
struct FilaGraella {
    int origen = -1;
    QVariantList valors;
};
// A row this window changed, added (origen -1) or removed (treta).
struct CanviFila {
    int origen = -1;
    QVariantList carregada;  // the loaded values; empty for a row added here
    QVariantList ara;        // the values now; empty for a row removed here
    bool treta = false;
};
// The rows changed, added or removed here, as the grid shows them against what it loaded (rows
// left as they were loaded are not listed): changed and added rows first, in the grid's order,
// then the removed rows in their loaded order.
QList<CanviFila> canvisDeGraella(const QList<QVariantList> &carregades, const QList<FilaGraella> &ara);

}  // namespace store
