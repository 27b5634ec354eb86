#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <exception>
#include <functional>
#include <optional>

#include "common/workingfolder.h"
#include "queries/opcions.h"

namespace store {
class Database;
}
namespace ranking {
class ProgressoRanquing;
}

// Building a query: a fresh working file from the query template, each listed competition read
// through a copy brought up to date (and ranked under the query's per-category choice when its own
// differs), one result row per participant and competition, the categories' apparatus merged. The
// competition files themselves are only read.
namespace queries {

// The points of each place under one points criterion.
struct CriteriPunts {
    QString nom;
    QVector<QPair<int, double>> punts;  // (place, points), in the table's order
    bool buit() const { return punts.isEmpty(); }
    // The points of a place; nullopt when the criterion has no row for it.
    std::optional<double> puntsDe(int lloc) const;
};
// The rows of a criterion in General.mdb (empty when it has none).
CriteriPunts llegirCriteri(store::Database &general, const QString &nom);

// One competition of the query window's list.
struct CompeticioLlista {
    QString titol;
    QString path;
    QString idBase;               // its Id_Compe in the base query ("" when added since)
    bool exclusionsBase = false;  // the base query excluded gymnasts of it
};

struct EntradaConstruccio {
    QString plantilla;        // Consulta.mdb
    QString temp;             // the working file, overwritten
    QString connect;          // ";pwd=" text of competition and query files
    QString identificadorInstallacio;  // for the upgrade of old competition files
    QVector<CompeticioLlista> competicions;
    QString consultaBase;     // the saved query the new one starts from ("" when none)
    OpcionsConsulta opcions;
    bool modePunts = false;
    CriteriPunts criteri;          // read beforehand when modePunts
    QString general;          // General.mdb, read for the reference D marks when opcions.percent
    QString connectGeneral;
    // Asked for each competition whose exclusions the base query holds: keep them (true)?
    std::function<bool(const QString &titol)> mantenirExclusions;
    // Progress: the competition k of the list is being copied, and the share of its participants done.
    std::function<void(int k)> competicio;
    std::function<void(int percent)> progres;
};

struct ResultatConstruccio {
    bool categoriesDiferents = false;  // one category with different apparatus in two competitions
    int competicions = 0;              // competitions with participants (rows of Competicio)
    int files = 0;                     // result rows written
    QStringList omesos;                // competition files that could not be read or were refused, in list order
    QList<std::exception_ptr> causes;  // why each of them was left out (store::textRefus tells it)
};

// The build up to the identity control. Throws store::StoreError when the working file cannot be
// made; a competition that cannot be read, that the check every reader makes refuses (damaged, or
// of a newer version: store::comprovarFitxer) or that cannot be brought up to date contributes
// nothing and is named in `omesos` with its cause.
ResultatConstruccio construirNotes(const EntradaConstruccio &e);

// The private working folder of one query window, made in `carpeta` (the program folder) and held
// while the window lasts, with the window's working file (temp(), named "temp.mdb"), where its
// builds are made and its save copies from: query windows of this program or of another copy of it
// each have their own, and never touch this one. It goes, with everything in it, when the window
// does; what a window that was stopped left is removed at the next start.
class CarpetaConsulta : public common::WorkingFolder {
public:
    explicit CarpetaConsulta(const QString &carpeta);
    // The working file's path; one outside any folder, where nothing can be made, when !valid().
    QString temp() const;
};

// Removes the copies that builds stopped by a crash left, in the temporary folder and in
// `carpetaTreball` (the program folder, where builds fall back when the temporary folder cannot be
// written), and the working folders of query windows that were stopped there; never what a
// build or a window running now holds.
void escombrarConstruccionsAturades(const QString &carpetaTreball);

// Test hook: told each competition copy of a build once it is made.
std::function<void(const QString &copia)> &pasConstruccioHook();

// The best-results step writes the query's gim; then the query is ranked. Ranks the working file
// with the query's per-category and tie-break choices. A file that cannot be opened or ranked is
// left as it was: the cause is returned (empty when ranked), a database error's, or the program's
// own failure, in the language idioma (0: the engine's text).
QString classificarConsulta(const QString &temp, const QString &connect, bool perCategoria, bool desempat,
                            ranking::ProgressoRanquing *progres = nullptr, int idioma = 0);

// The D text of an exercise: one decimal, "." as the decimal point.
QString textD(qint64 milesimes);
// The first "," of a text becomes ".".
QString BuscarCadenaNotaD(const QString &CadenaNotaD);

}  // namespace queries
