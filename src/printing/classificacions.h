#pragma once

#include <QString>

namespace printing {

class Motor;

// The ranking and results reports of the rankings tab. Each reads the selection of the pass
// (EstatMotor::FiltreSeleccio), its records in ranking order and the chosen format, draws its rows
// page by page and returns the number of rows it printed (0: no page begun).

// The all-around ranking of individuals (or groups): positions once per tie, Top N extended over
// the rank of the last row, marks, ranks or points of the apparatus, the exercise totals of the
// category's apparatus, the differential, flags and the qualification marks.
int IMPRMIRCLASINDIVIDUAL(Motor &motor);
// One ranking per pressed apparatus button, each on its own page, with the same rules.
int IMPRIMIRCLASAPARELLS(Motor &motor);
// The team ranking: a team row (sums of the counted marks, place, penalty, differential) and the
// team's best gymnasts below it, after the team-score pass over the selection.
int IMPRIMIRCLASEQUIPS(Motor &motor);
// Every judge's mark, partial total, penalty and final mark of each participant's exercises on
// the category's four apparatus.
int IMPRIMIRNOTESJUTGESSES(Motor &motor);
// The results of a query file: each gymnast's combined row, then one row per competition.
int IMPRIMIRCOMPETICIONSCONSULTES(Motor &motor);

// How each report trims a value before drawing it. The reports differ, so every rule is named
// here and nowhere else.
enum class Retall {
    Individual,          // a 7-character value loses a leading blank; a 6-character one a leading "0"
    Aparells,            // a 6-character value loses a leading "0"
    EquipsEquip,         // up to 7 characters "," becomes "."; 7 then 6 characters lose a leading "0"
    EquipsMembre,        // up to 7 characters "," becomes "."; 6 characters lose a leading "0"
    Jutgesses,           // as Individual
    ConsultaCap,         // as EquipsEquip
    ConsultaCompeticio,  // as EquipsMembre
};
QString retallarValor(Retall politica, const QString &value);

// The number at the start of a text: blanks skipped, an optional sign, digits and "." as the
// decimal point (also "," when coma), 0 when none ("045,350" reads 45, or 45.35 with coma).
double valorNumeric(const QString &text, bool coma = false);
// A ranking value made into the reference text of a differential: "0" when it trims to "0" or is
// empty, else without up to two leading "0" or blank characters.
QString textReferencia(const QString &value);
// The differential of a value against the reference: "0" when their texts (or numbers) are equal;
// otherwise the distance with "+" when the value is above the reference and "-" below, in the
// pattern "0.000" (points: the plain number). coma reads "," as the decimal point too.
QString diferencial(const QString &referencia, const QString &value, bool perPunts, bool coma = false);
// A judge's mark or a penalty as the judges' marks report prints it: its number with the stored
// decimals less the trailing zeros, one decimal kept ("10.000" 10.0, "08.750" 8.75, "0.05" 0.05,
// "0" 0); a text that is no number prints as stored.
QString notaJutge(const QString &stored);
// A licence as the query results print it: nine characters whose second (or else third) character
// is "0" print the number they end with ("A00012345" 12345); any other licence as stored.
QString llicenciaConsulta(const QString &licence);

// The style of a difficulty percentage against the file's limits.
enum class EstilPercentatge { Normal, Negreta, NegretaSubratllat };
EstilPercentatge estilPercentatge(double value, int perMin, int perMax);

}  // namespace printing
