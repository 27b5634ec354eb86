#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The totals of one exercise, computed from the texts of the marks strip. Pure functions: marks are
// read as integer thousandths (the numeric reading of a mark text), results are formatted with
// rounding half away from zero and "." as the decimal point.
namespace scoring {

// Options of the open competition that the totals use (from its Dades row).
struct OpcionsTotals {
    qint64 notaMaximaD = 0;       // cap of the D total in thousandths; 0 means no cap
    qint64 notaMaximaE = 10000;   // base of the execution deductions in thousandths
    bool notaEDeduccio = false;   // artistry and execution boxes hold deductions
    // From the competition's maximum marks as stored (10 for 10.000; 0 means no cap).
    static OpcionsTotals de(double notaMaximaD, double notaMaximaE, bool notaEDeduccio);
};

// The D total with its two pair sub-totals (TOTALD1, TOTALD2, TOTALD).
struct TotalD {
    QString totalD1;
    QString totalD2;
    QString totalD;
};

// Difficulty: d holds the four D boxes (pairs 1-2 and 3-4).
TotalD SumarResultatNotaD(const QString d[4], const OpcionsTotals &o);
// Artistry from the two artistry boxes (TOTALA).
QString SumaResultatNotaA(const QString &a1, const QString &a2, const OpcionsTotals &o);
// Execution from the four execution boxes (TOTALE): the mean of up to three marks; with four, the
// lowest and the highest are dropped.
QString SumaResultatNotaE(const QString e[4], const OpcionsTotals &o);
// Penalty total (PANAL) with two decimals; "" when every penalty box is empty (the minus sign
// beside it is shown exactly when it is not empty).
QString SumaResultatNotaPanal(const QString pen[3]);

// The final mark (TOTAL) from the four totals: "" without a D total; "0" when zero or below;
// otherwise the judge's-mark form "00.000". tooLarge is set when the value reached 100 (the mark is
// then refused and left empty, as a typed mark of 100 would be).
struct TotalFinal {
    QString text;
    bool tooLarge = false;
};
TotalFinal SumaResultatNotaTotal(const QString &totalD, const QString &totalA, const QString &totalE,
                                 const QString &panal);

// Every total of an exercise at once, in the order D, artistry, execution, penalty, final.
struct Caselles {
    QString D[4];     // TxD(0) .. TxD(3): D1 .. D4
    QString E[6];     // TxE(0) .. TxE(5): E1 (artistry 1), E2 (artistry 2), E3 .. E6 (execution 1-4)
    QString Pen[3];   // TxPenal(0) .. TxPenal(2): PANALL, PANALT, PANALO
};
// The boxes of an exercise's row, read from `row` at `first` on in the order of its columns D1 .. D4,
// E1 .. E6, PANALL, PANALT, PANALO.
Caselles casellesDeFila(const QVariantList &row, int first = 0);
struct Totals {
    QString totalD1, totalD2, totalD, totalA, totalE, panal, total;
    bool totalTooLarge = false;
    // In the order of the row's columns TOTALD1, TOTALD2, TOTALD, TOTALA, TOTALE, PANAL, TOTAL.
    QStringList enOrdre() const { return {totalD1, totalD2, totalD, totalA, totalE, panal, total}; }
};
Totals calcularTotals(const Caselles &c, const OpcionsTotals &o);

}  // namespace scoring
