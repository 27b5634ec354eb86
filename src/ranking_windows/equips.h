#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

// The team ranking list: the rows of each team (its row, then its best gymnasts), the position
// texts of the teams, the differentials, and how stored team values are shown.
namespace ranking_windows {

// The number a stored value begins with, "." the only decimal point ("045,350" reads 45; "" 0).
double valorInicial(const QVariant &v);

// Value forms of the team window's cells.
QString formaCurta(const QVariant &v);       // apparatus values
QString formaPuntuacio(const QVariant &v);   // a team's score ("045,350" -> "45.350")
QString formaTotal(const QVariant &v);       // a gymnast's counted total, a team's penalty ("052,000" -> "52.000")

// The kind of file and order the team list is built for.
enum class ModeEquips {
    Competicio,          // a competition file
    ConsultaResultats,   // a query file ordered by results
    ConsultaPunts,       // a query file with points ordered by points
};

struct OpcionsEquips {
    ModeEquips mode = ModeEquips::Competicio;
    bool ambPunts = false;      // the query counts points (OpcioSiNoPunts)
    int numGm = 0;              // gymnasts listed per team (OpcioNumGm)
    bool desempat = false;
    bool qualificacio = false;
    QString clubReferencia;     // the reference team ("" the first team)
};

// One row of the list: a team row (posicio not empty) or a gymnast row; cells by name.
struct FilaEquip {
    QString posicio;
    QString club;
    QString nom;                 // gymnast rows
    QVariant puntuacio;          // team: ClasMillor; gymnast: EquipTot
    QVariant penal;              // team: PenEquip (competition) / PuntEquipTotal (points)
    QVariant valors[6];          // team: sums of EquipCor ...; gymnast: EquipCor ... (counted marks)
    QVariant punts[6];           // team: sums of PuntEquipCor ...; gymnast: PuntEquipCor ... (counted points)
    QVariant notes[6];           // gymnast: Corda ... (her own marks)
    QVariant rangs[6];           // gymnast: RanCor ...
    QVariant puntsPropis[6];     // gymnast: PuntCor ...
    QVariant puntsEquipTot;      // gymnast: PuntEquipTot
    QVariant numCom;             // gymnast: NumCom (query files)
    QVariant llicencia;          // gymnast: licencia (query files)
    QString diferencial;         // gymnast: distance to the team's best
    bool esEquip() const { return !posicio.isEmpty(); }
};

// The list built from the team query's records (in list order, each a map of field name to value:
// cognoms, club, ClasMillor, RanEquip, QEquip, PenEquip, EquipCor ..., EquipTot, Corda ..., RanCor
// ..., and in query files NumCom, licencia, PuntEquipCor ..., PuntEquipTot, PuntEquipTotal,
// PuntCor ...). suma(column, club) gives a team's sum of a column (Null: none).
struct LlistaEquips {
    QVector<FilaEquip> files;
    QString referencia;          // PuntuacioReferencia
    QString clubReferencia;      // kept only while that team is listed
};
LlistaEquips construirEquips(const QVector<QVariantHash> &registres, const OpcionsEquips &o,
                             const std::function<QVariant(const QString &columna, const QString &club)> &suma);

// A team row's differential against the reference (column 10 of the team window).
QString diferencialEquip(const QString &referencia, const FilaEquip &equip, ModeEquips mode);

}  // namespace ranking_windows
