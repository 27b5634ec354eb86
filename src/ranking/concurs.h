#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {
class Database;
}

// The contest of each category, kept in the competition's Concurs table.
namespace ranking {

// The registry's contest names (General.mdb), in stored order or alphabetically. Never throws
// (empty when the registry cannot be read).
QStringList nomsConcursRegistre(store::Database &general, bool alfabetic = false);

// One row of the per-category table as the window shows it. A category has one row: its name is
// what the window's writes find it by (a row id is given again to another category's row).
struct FilaConcurs {
    QString categoria;
    QString nomConcurs;
    QVariant concurs, opti, control;
};
// The rows by category. Throws store::StoreError.
QVector<FilaConcurs> llegirConcursos(store::Database &db);

// A contest name chosen for the row of a category, found inside the write: the name is kept, and
// with the contest's number (1-5) also the number, Opti (2 for 1-4, 1 for 5) and Control 0. False
// when the category has no row any more (another computer's opening of the window took it out
// with the category): nothing is written. Throws store::StoreError.
bool triarConcurs(store::Database &db, const QString &categoria, const QString &nom, int numero);

// The rows of these categories cleared, in one transaction: no name, number or Opti, Control 1.
// Returns the categories that have no row any more (nothing written for them). Throws
// store::StoreError.
QStringList netejarConcursos(store::Database &db, const QStringList &categories);

// Opening the per-category window: every category in use gets a row, the names of the numbered
// rows follow the registry's contest names (noms, in stored order: number k is noms[k - 1]), rows
// of categories no longer in use go, and Control = 1 marks the categories in use without a contest.
// Categories are bound values, so a name with an apostrophe is only a name. Throws store::StoreError;
// the table is left as it was then.
void obrirConcursos(store::Database &db, const QStringList &noms);

// What closing the window does.
struct TancamentConcurs {
    enum Opcio { ConcursI, PerCategoria, Preguntar } opcio = ConcursI;
    QStringList senseConcurs;  // the categories without a contest (Preguntar)
};

// Closing: no contest name at all selects contest I; every category with a contest selects the
// per-category option; otherwise the categories without a contest are asked about. Control is
// cleared in the first two cases. Throws store::StoreError.
TancamentConcurs tancarConcursos(store::Database &db);

// The answer No to the closing question: every contest name is removed (numbers stay), Control
// cleared. Throws store::StoreError.
void renunciarConcursos(store::Database &db);

}  // namespace ranking
