#pragma once

#include <QString>

namespace store {
class Database;
}

namespace network {

// The names of the mirror file's tables and key columns: words of the message table in the
// language in use (the exercises table with "_" for every blank).
struct NomsClon {
    QString taulaExercicis;   // "Ordre_de_Pas", "Working_Order", ...
    QString columnaDorsal;    // "Dorsal", "Number", ...
    QString columnaAparell;   // "Aparell", "Apparatus", ...
    QString taulaResultats;   // "Classificació", "Classification", ...
    QString columnaNumero;    // "Número", "Number", ...
    static NomsClon perIdioma(int idioma);
};

// Copies one exercise (bib, apparatus) of the competition file and the participant's current
// results into the mirror file's existing rows (rows are never added: a missing row is skipped).
// The copy stops at the first failing step and throws; what was saved before stays.
void ENVIARDADESCOMPETICIOCLONADA(store::Database &competicio, const QString &fitxerClon, int dorsal, int aparell,
                                  const NomsClon &noms);

}  // namespace network
