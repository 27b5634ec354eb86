#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace store {
class Database;
}

// The options of a query across competitions and the query file's own records: what the options
// dialog holds while a query is put together, how they are stored in the query's Dades row, and
// the competitions a saved query combines.
namespace queries {

// The options of the query being built (the options dialog's controls).
struct OpcionsConsulta {
    bool punts = true;        // rank by the points of the points criterion
    bool puntsCate = true;    // points per category
    bool puntsApa = true;     // points per apparatus
    QString txNum;            // number of best results counted per gymnast ("" while none is listed)
    int opNotes = 0;          // 0 mean of final marks, 1 mean of apparatus marks, 2 sum of final marks,
                              // 3 sum of apparatus marks; -1 none selected
    bool exclou = false;      // leave out gymnasts with fewer results than txNum
    bool valor = true;        // a missing mark counts as zero in the means
    bool desempat = false;    // tie-break rounds in the query's ranking
    bool duplicar = false;    // split a gymnast whose club or category differs
    bool marcar = false;      // exclude gymnasts who took no part in the team competition
    bool equipsClub = true;   // the club column carries the club as entered (else the institution)
    bool percent = true;      // D marks and their percentage of the category's reference
    bool perMillor = true;    // only the best D of each apparatus
    QString perMin = QStringLiteral("79%");
    QString perMax = QStringLiteral("99%");

    // N: the number of counted results (the leading number of txNum).
    int numResultats() const;
    // The selection of marks goes apparatus by apparatus (means or sums of apparatus marks while a
    // number of results is given); otherwise it goes by the all-around.
    bool seleccioPerAparell() const;
};

// The text of a percentage box after it is left: a value of 0 gives "0"; a text without "%" is cut
// to its first three characters and gets "%".
QString normalitzarPercentatge(const QString &text);

// The kind of a database file as its Dades.Model tells it.
enum class TipusFitxer {
    Competicio,       // "ARIT", or any kind the program does not know
    Consulta,         // "CRIT"
    Rebutjat,         // a sister discipline's competition or query
};
struct ModelFitxer {
    TipusFitxer tipus = TipusFitxer::Competicio;
    QString titol;        // Dades.Titol ("" for a kind the program does not know)
    int missatgeTipus = 0;  // for a refused kind: the message that names it
};
// Reads Dades.Model and Dades.Titol of an open file. Throws store::StoreError when the file has no
// Dades table or no Model column.
ModelFitxer llegirModel(store::Database &db);

// One competition of a saved query.
struct CompeticioDesada {
    QString titol;     // Competicio.Competicio
    QString path;      // Competicio.Path
    int idCompe = 0;   // Competicio.Id_Compe
    bool teExcloses = false;  // Notes of this competition hold excluded gymnasts
};
QVector<CompeticioDesada> llegirCompeticions(store::Database &db);

// A saved query's title, points criterion and options as its Dades row holds them. Options whose
// column is Null keep the value they have in `opcions`.
struct DadesConsulta {
    QString titol;
    QString criteri;
};
DadesConsulta llegirDadesConsulta(store::Database &db, OpcionsConsulta &opcions);

// Writes the options into the Dades row of a query file (the percentage thresholds only when their
// box holds a text), with the title and the organisation's logo (a Null logo leaves the column
// empty).
void escriureOpcions(store::Database &db, const OpcionsConsulta &o, const QString &titol, const QVariant &logo);

// The reference D marks of one registry category: the value of apparatus 1-6, 0 when missing.
struct ReferenciaD {
    bool trobada = false;
    QString valors[6];  // DCorda ... DMans as stored ("" for Null)
};
ReferenciaD llegirReferencia(store::Database &general, const QString &categoria);

// The registry's individual rhythmic categories (without the none entry) with their reference D
// marks, by name.
struct CategoriaReferencia {
    qint64 id = 0;  // IdAuto: the category's key, never given again
    QString categoria;
    QString valors[6];
};
QVector<CategoriaReferencia> llistarReferencies(store::Database &general, const QString &textCap);
// Stores one reference D mark (apparatus 0-5) on the category of key `id`; false when that category
// is no longer there (deleted elsewhere), nothing stored.
bool posarReferencia(store::Database &general, qint64 id, int aparell, const QString &valor);
// A reference D mark after it is typed: a comma becomes a point; a text of two characters, or of
// three that is not digit, point, digit, is emptied.
QString normalitzarReferencia(const QString &text);

// The organisation's logo (El Meu Equip.Fotos of General.mdb); Null when there is none.
QVariant logoOrganitzacio(store::Database &general);

// The apparatus columns in the order rope, hoop, ball, clubs, ribbon, free hands.
extern const char *const ColumnesAparell[6];   // Corda ... Mans
extern const char *const ColumnesRang[6];      // RanCor ... RanMan
extern const char *const ColumnesPunts[6];     // PuntCor ... PuntMan
extern const char *const ColumnesD[6];         // DCorda ... DMans
extern const char *const ColumnesPer[6];       // PerCorda ... PerMans
extern const char *const ColumnesNum[6];       // NumCor ... NumMan
extern const char *const ColumnesSiNoNota[6];  // SiNoNotaCor ... SiNoNotaMan
extern const char *const ColumnesSiNoPunts[6]; // SiNoPuntsCor ... SiNoPuntsMan

}  // namespace queries
