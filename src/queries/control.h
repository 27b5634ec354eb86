#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {
class Database;
}

// The identity control of the combined results: provisional licence codes for the gymnasts
// without one, the scan that finds one gymnast entered differently in two competitions, the
// corrections of the result rows and their write-back into the source competitions.
namespace queries {

// Gives every result row without a code (Null or 0) a provisional one, above the largest code by
// 10: one number per name, in name order. Returns the number of rows coded.
int assignarCodisProvisionals(store::Database &consulta);

// One row of the control grid. Columns: 0 competition, 1 excluded, 2 name, 3 code, 4 date of
// birth, 5 category, 6 team, 7 federation, 8 competition number.
struct FilaControl {
    qint64 rowid = 0;
    QString competicio;
    bool exclou = false;
    QVariant valors[6];  // columns 2 to 7
    int idCompe = 0;
    QString text(int columna) const;  // columns 2-7 as the grid shows them
};
// The rows in the grid's order: name, code, competition.
QVector<FilaControl> llegirFilesControl(store::Database &consulta);
// Whether the row a grid shows is still in the file as shown: 0 it is, 1330 it is gone, 1336 its
// row holds another competition, name or code now (renamed, or deleted and its row id given again).
int estatFilaControl(store::Database &consulta, const FilaControl &mostrada);
// Stores one cell of columns 1-7 into the row the grid shows, when its value differs from the one
// shown; the row is found and checked inside the write. Returns 0, or 1330 / 1336 as
// estatFilaControl when nothing was written.
int escriureCella(store::Database &consulta, const FilaControl &mostrada, int columna, const QVariant &valor);
// Excludes every row (or none).
void excloureTots(store::Database &consulta, bool exclou);
// Rows still without a code.
int filesSenseCodi(store::Database &consulta);

// Where a scan stands between two steps.
struct EstatControl {
    int fila = 0;
    QVector<QPair<QString, QString>> parells;  // (code, name) met so far
    bool pendents[6] = {};                     // columns 2-7 with a difference still to show
    void reiniciar() { *this = EstatControl(); }
};
// What one step found.
struct PasControl {
    enum Tipus { Diferencia, CodiDeDosNoms, NomAmbDosCodis, Complet } tipus = Complet;
    int fila = 0;
    int columna = 0;            // the cell to correct
    QStringList nomsConflicte;  // for CodiDeDosNoms: the names the code already belongs to
    QString codi;
};
PasControl BuscarErrors(const QVector<FilaControl> &files, EstatControl &estat);

enum class Correccio { Feta, CodiExisteix, Res, Perduda };
// Writes a corrected cell into the source competition's participant the grid's row shows: column 2
// name, 3 code (refused when another participant there already has the new code), 4 date of birth,
// 5 category, 6 club (or institution when teams are institutions), 7 federation. She is the one
// holding the row's code and every other field as the row shows it; when none does (her code
// corrected or given to another there meanwhile), nothing is written (Perduda). One without a code
// there (the copy gave her a provisional one) is written nothing (Res), after the new code's check.
Correccio GravarBaseDades(const QString &font, const QString &connect, int columna, const FilaControl &mostrada,
                          const QVariant &nouValor, bool equipsClub);

}  // namespace queries
