#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// The rules the ranking lists share: the position text of each row, the reference of the
// differential column and the differential itself, how stored marks and totals are shown, where
// the popup grid opens, and the header band of an apparatus window. Plain functions of values, so
// that the three lists (all-around, apparatus, the competition window's tab) read the same.
namespace ranking_windows {

// One row of a ranking as the position walk reads it.
struct FilaRanquing {
    QVariant valor;         // the value the list is ordered by (total, mark, points, team score)
    QVariant rang;          // the stored rank of that value (RanTot, RanCor ..., RanEquip)
    QVariant qualificacio;  // 1 qualified, 2 reserve, 0 neither; null without qualification
    QString nom;            // the participant's name (the reference of the differential)
};

struct OpcionsPosicions {
    // Rows listed: the first `limit` and the rows tied with the last of them; negative: no limit.
    int limit = -1;
    bool desempat = false;      // tie-breaks on: a tie with a new stored rank takes its own place
    bool qualificacio = false;  // texts carry "Q" / "R"
};

// The position text of each listed row, in list order; the list ends at the first row whose
// deciding value is empty or blank, and after the limit (ties with the last row included).
// Without qualification a new place reads " 1.-", a shared place ""; with qualification "1.Q",
// "1.R", "1.  " and, for a shared place, "Q", "R" or "". A row whose qualification flag is none of
// 0, 1, 2 takes the previous row's text.
QStringList textosPosicio(const QVector<FilaRanquing> &files, const OpcionsPosicions &o);

// Whether a value counts as empty for the walk (null, "" or blanks).
bool valorBuit(const QVariant &v);

// The reference of the differential column after a walk over `listades` rows.
struct Referencia {
    QString nom;          // the chosen participant ("" = the first row)
    bool triada = false;  // a participant was chosen
    QString valor;        // the value the differential is measured against
};
// How many leading "0" or blank characters a reference value loses: on the first row, on the
// chosen participant's row, and on the first row when the chosen one is no longer listed. Values
// ordered by points are taken as stored.
struct TallsReferencia {
    int primera = 2;
    int triada = 1;
    int recanvi = 2;
};
// Sets the reference value from the rows: the chosen participant's row (the last one of that
// name) or, when none was chosen or it is not listed (then the choice is dropped), the first row.
void calcularReferencia(Referencia &ref, const QVector<FilaRanquing> &files, int listades, bool perPunts,
                        const TallsReferencia &talls = {});
// A value without up to n leading "0" or blank characters; "0" when it reads "0" trimmed.
QString treureZerosInicials(const QString &valor, int n);

// The differential cell of a row of value v against the reference: "0" when equal; in an order by
// result "-2.250" for a row 2.250 below the reference and "+1.100" for a row 1.100 above it (the
// pattern "00.000" with the locale's decimal point and one leading zero dropped); in an order by
// points the plain difference.
QString diferencial(const QString &referencia, const QVariant &valor, bool perPunts);

// Number a stored mark or total text reads as (comma or point as decimal point; 0 when none).
double llegirNombre(const QVariant &v);

// Cells as the lists show stored values.
QString textAparellIndividual(const QVariant &v);  // all-around window, apparatus columns
QString textTotalIndividual(const QVariant &v);    // all-around window, total column
QString textNotaAparell(const QVariant &v);        // apparatus window, mark column
QString textValorPestanya(const QVariant &v);      // the competition window's tab, value column

// The popup grid under or over the current row, in twips.
struct PlacaPopup {
    int top = 0;
    int height = 0;
    bool scroll = false;  // vertical scroll bar
};
// rows: the popup's rows; filaVisible: the current row counted from the first visible row (0 =
// first); gridTop: the ranking grid's top.
PlacaPopup situarPopup(int rows, int filaVisible, int gridTop);

// The apparatus window's header band: the picture ImApa (apparatus 1-6), the second picture
// ImApa2 (0 = hidden), the count labels LbApa (left) and LbApa2 ("" = hidden).
struct BandaAparell {
    int imApa = 0;
    int imApa2 = 0;
    QString lbApa;
    QString lbApa2;
};
// From the category's group description of the window's apparatus (DesCor ...; null = none) and
// its object count (TotCor ...); individual rankings pass a null description.
BandaAparell bandaAparell(int aparell, const QVariant &descripcio, const QVariant &objectes);
// The object share of the window's apparatus in a two-apparatus group exercise: 10 -> 8, 8 -> 6, 5 -> 3.
QString repartirObjectes(const QString &objectes);

// The named cell styles of the ranking grids: the text colour and the weight.
enum class Estil {
    Cap,
    RanPrimer, RanSegon, RanTercer,     // position cell of places 1-3
    RanPrimerF, RanSegonF, RanTercerF,  // apparatus cell of apparatus rank 1-3
    Competicio, NoNagreta, SiNagreta, Diferencial, NoEntra, NoNota, NoNotaBold,
};
// The colour of a style (invalid: the grid's own) and whether it sets bold (true/false) or leaves
// the weight (-1).
QColor colorEstil(Estil e);
int negretaEstil(Estil e);
// The position style of a position text: places 1, 2, 3 by the number the text starts with.
Estil estilPosicio(const QString &text);

}  // namespace ranking_windows
