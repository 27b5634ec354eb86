#pragma once

#include <QString>
#include <QVector>

#include "common/filtreseleccio.h"

// The program-wide state of the one open competition or query file and of the work in progress.
// One instance for the whole process; every window and engine reads it.
namespace common::state {

// Language and open file.
inline int Idioma = 0;                 // 1 Catalan, 2 Spanish, 3 English, 4 Portuguese; 0 none yet
inline QString NomBaseDades;           // full path of the open file; "" when none
inline int ModeConsulta = 0;           // 1 while the open file is a query file
inline bool NomesLectura = false;      // the open file may not be written here (read-only or locked):
                                       // it is viewed and printed, never written
inline QString TitolCompeticio;
inline QString Contrasenya;            // database password of the program's own files
inline QString ContrasenyaCompeticio;  // the same value, used with competition and query files

// Counting options cached from the open file's Dades row.
inline int OpcioNumGm = 0;
inline int OpcioNumPar = 0;
inline int OpcioNumNt = 0;
inline int OpcioSelNotesIndividual = 0;
inline int OpcioNumNotesIndividual = 0;
inline int OpcioSelNotesEquips = 0;
inline int OpcioNumNotesEquips = 0;
inline int OpcioDesempat = 0;
inline int OpcioQualificacio = 0;
inline int OpcioRanquinCat = 0;
inline int OpcioSiNoPunts = 0;
inline float OpcioNotaMaximaD = 10;
inline float OpcioNotaMaximaE = 10;
inline int OpcioNotaEDeduccio = 0;
inline float OpcioXarxaMobil = 0;

// Start-up values.
inline int Format12Hores = 0;
inline QString CodisOrdreGim = QStringLiteral("1");
inline int ModeCopia = 0;
inline int FederacioResultatsWeb = 0;
inline QString IdentificadorInstallacio;  // begins every Id_Compe the program writes
inline QString TextCap;                   // the none entry of lists in the current language

// Selection over the participants.
inline QString CategoriaSeleccio;
inline QString ClubSeleccio;
inline int ModeConjunts = 0;
inline common::FiltreSeleccio FiltreSeleccio = common::FiltreSeleccio::base();

// Exercise in progress.
inline int SeguentTrobat = 0;
inline int NumActual = 0;
inline int OrdrePasActual = 0;
inline int PosicioLlistaGim = 0;
inline int NumFilesRanquing = 0;

// Results changed since the last ranking pass.
inline int ResultatsCanviats = 0;

// Selection helpers: the extra condition that ends every selection filter (set by the caller before
// ConstruirSeleccio), whether the last selection named a group of categories, and the kind of
// participants of the open file (1 only individuals, 2 only groups, 0 both or none).
inline common::CondicioSeleccio CondicioFiltre;
inline bool EsGrupCategories = false;
inline int TipusParticipants = 0;

// Ranking passes: set by the ranking engines before they call a tie-break.
inline bool PassadaConjunts = false;   // true during the groups' pass
inline QString CategoriaRanquing;      // the category ranked, or the whole-competition marker
inline QString ColumnaAparell;         // score column of the step ("Corda" ... "Total")
inline QString ColumnaRang;            // its rank column ("RanCor" ... "RanTot")
inline QString ValorEmpat;             // the tied score text
inline int RangEmpat = 0;              // the place the tied participants share
inline int AparellActual = 0;          // step counter 1-7 of a ranking run, left at 7

// Judges per apparatus (difficulty and execution), counted from the judges panel; JutgesComptats is
// 1 when the last count found at least one judge with a function code.
inline int JutgesComptats = 0;
inline int NumJutgesDCor = 0, NumJutgesECor = 0;
inline int NumJutgesDAro = 0, NumJutgesEAro = 0;
inline int NumJutgesDPil = 0, NumJutgesEPil = 0;
inline int NumJutgesDMas = 0, NumJutgesEMas = 0;
inline int NumJutgesDCin = 0, NumJutgesECin = 0;
inline int NumJutgesDMan = 0, NumJutgesEMan = 0;

// Object counts of one group exercise slot: the count of the slot's apparatus and "2" when the
// exercise combines a second apparatus ("" when it does not), as store::repartirObjectes splits them.
inline QString ObjectesConjunt;
inline QString SegonAparellConjunt;
// The open competition's group apparatus descriptions, per apparatus (index 0 rope ... 5 free
// hands): the first non-empty DesCor ... DesMan of AparellsConjunts, and the category of the first
// row whose value differs from it ("" when every row agrees). Read by LlegirAparellsConjunts.
inline QString DescripcioAparellConjunt[6];
inline QString CategoriaAparellConjuntDiferent[6];

// The competition window: the bib proposed for the next participant added to the list (10 for a
// competition without participants, else the last bib + 1), the request left for its next
// activation (1 open the exercise of the bib in the number box, 2 place the list on the column
// the results check left, 0 none), the tasks-checklist item being acted on (1-25, 0 none), the
// competition's web-service key, and the ORDER BY clause of the participant list.
inline int SeguentDorsal = 10;
inline int AnarAGimnasta = 0;
inline int TascaActual = 0;
inline QString ClauWebCompeticio;
inline QString ClausulaOrdreGim = QStringLiteral("Cognoms asc");

// Selection by criterion: the list column tested (0 none), the operator (0 "=", 1 "<>", 2 ">=",
// 3 "<="), the value as typed or chosen, and 1 once the dialog closed with a criterion that the
// competition window has not applied yet.
inline int ColumnaCriteri = 0;
inline int OperadorCriteri = 0;
inline QString TextCriteri;
inline int CriteriAplicat = 0;
// The column code kept for the selection dialog, the number of participants the selection by
// criterion holds, their row indexes in the participant list when it was built, and their keys
// (gim.IdGim) in the list's order: the participants the list marks and steps through, whatever
// bibs they carry afterwards.
inline int ColumnaCriteriDesada = 0;
inline int NumFilesSeleccio = 0;
inline QVector<int> FilesSeleccio;
inline QVector<qint64> ClausSeleccio;
// The gim column the selection by criterion tests, the value it compares with ("" = no criterion)
// and the participant of the selection (her place in FilesSeleccio and ClausSeleccio) that the
// competition window's list last stepped to.
inline QString CampCriteri;
inline QString ValorCriteri;
inline int PosicioSeleccio = 0;

// No participant selected by the criterion.
inline void buidarSeleccio()
{
    NumFilesSeleccio = 0;
    FilesSeleccio.clear();
    ClausSeleccio.clear();
    PosicioSeleccio = 0;
}

// No criterion: what the selection's Deselect leaves, and what a competition opened starts with.
inline void treureCriteri()
{
    TextCriteri.clear();
    ValorCriteri.clear();
    OperadorCriteri = 0;
    ColumnaCriteri = 0;
    ColumnaCriteriDesada = 0;
    buidarSeleccio();
}

// The order-of-passage organiser: the request left for its next activation (1 offer the automatic
// completion after a draw, 2 reload the grid after the consistency check deleted rows, 0 none) and
// the number of subdivision headers in its grid (at most 20).
inline int AccioOrganitzador = 0;
inline int NumSubdivisions = 0;

// The general registry's browser: the list shown (0 gymnasts, 1 clubs, 2 gymnast categories,
// 3 judges, 4 federations, 5 judge categories, 6 coaches, 7 coach categories, 20 none), the rows
// of the person or club list shown and the highest code among them, the rows of the chosen
// selection entry, and what a record card does when it loads (0 modify, 1 new, 2 delete).
inline int TipusLlistatGeneral = 20;
inline qint32 NumRegistresLlistat = 0;
inline qint32 MaximaLlicencia = 0;
inline qint32 NumRegistresSeleccio = 0;
inline int ModeFitxa = 0;

}  // namespace common::state
