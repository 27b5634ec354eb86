#pragma once

#include <QString>
#include <array>
#include <functional>

#include "import_export/llibre.h"

namespace store {
class Database;
}

namespace import_export {

// The worksheets of the export, in the order they are written (and the boxes of the export window).
enum FullExportacio {
    FullGimnastes = 0,
    FullBaixes,
    FullEntrenadors,
    FullJutgesses,
    FullOrdrePas,
    FullHorari,
    FullIndividual,
    FullEquips,
    FullAparells,
    NombreFulls
};

struct OpcionsExportacio {
    int idioma = 1;
    bool consulta = false;     // a query file is open
    bool siNoPunts = false;    // the query ranks by points
    bool desempat = false;     // tie-breaking of the competition
    std::array<bool, NombreFulls> fulls{};  // the ticked lists
    bool perCategoria = true;  // classifications and team passes per category
    bool perPunts = false;     // classifications ordered by points (query files that rank by points)
    bool conjunts = false;     // groups instead of individuals in the participant lists
    // Progress of the worksheet being written (value, maximum), and the list being written (-1 done).
    std::function<void(int valor, int maxim)> progres;
    std::function<void(int full)> fullEnCurs;
};

// The name of a worksheet in a language.
QString nomFull(int full, int idioma);

// A mark text as the classification sheets write it: a seven-character text that begins with a
// blank loses the blank, then a six-character text that begins with "0" loses the zero.
QString treureZeros(const QString &valor);

// The team passes that the team sheet and the database copy run first: team marks per club (and
// category when perCategoria), the cap when the competition asks for it, the team ranking of a
// competition file, and the team points of a query that ranks by points. Failures are passed over.
void passadesEquips(store::Database &db, const OpcionsExportacio &o);

// Builds the workbook of the ticked lists from the open file. Every list goes on after a failed
// read (a missing table or column leaves its cells empty); nothing is reported.
Llibre construirLlibre(store::Database &db, const OpcionsExportacio &o);

// The single builders, each on its own worksheet.
void llistatGimnastes(store::Database &db, const OpcionsExportacio &o, Full &f);
void llistatBaixes(store::Database &db, const OpcionsExportacio &o, Full &f);
void llistatEntrenadors(store::Database &db, const OpcionsExportacio &o, Full &f);
void llistatJutgesses(store::Database &db, const OpcionsExportacio &o, Full &f);
void llistatOrdreDePas(store::Database &db, const OpcionsExportacio &o, Full &f);
void llistatHorari(store::Database &db, const OpcionsExportacio &o, Full &f);
void clasIndividual(store::Database &db, const OpcionsExportacio &o, Full &f);
void clasEquips(store::Database &db, const OpcionsExportacio &o, Full &f);
void clasAparells(store::Database &db, const OpcionsExportacio &o, Full &f);

// The ordinal word of a subdivision or rotation number (1 to 20), in a language; the number itself
// above 20, "" for 0.
QString paraulaOrdinal(int n, int idioma);

}  // namespace import_export
