/*
 * Holds the fixed table that ties each report kind's number to its two format tables and its place
 * in the print dialog, and the lookups over it. A lookup for a kind walks the table and takes the
 * first match, so numbers, tab and option pairs and table names have to stay unique. Names meant
 * for SQL go through taulaSegura, which answers only with names of this table and the two page
 * band tables.
 */
#include "printing/kinds.h"

namespace printing {

const QList<TipusInforme> &tipusInformes()
{
    // Kept for the whole run, so the pointers the lookups return stay valid. Kind 21 is option 8
    // of tab 1 although it stands last.
    static const QList<TipusInforme> kinds = {
        {1, "FormatIndividual", "CosIndividual", 0, 0},
        {2, "FormatAparells", "CosAparells", 0, 1},
        {3, "FormatEquips", "CosEquips", 0, 2},
        {4, "FormatJutgesses", "CosJutgesses", 0, 3},
        {5, "FormatLlistatGim", "CosLlistatGim", 1, 0},
        {6, "FormatLlistatEquip", "CosLlistatEquip", 1, 1},
        {7, "FormatLlistatEntrena", "CosLlistatEntrena", 1, 2},
        {8, "FormatLlistatJut", "CosLlistatJut", 1, 3},
        {9, "FormatLlistatGrup", "CosLlistatGrup", 1, 4},
        {10, "FormatLlistatPenal", "CosLlistatPenal", 1, 5},
        {11, "FormatLlistatPas", "CosLlistatPas", 1, 6},
        {12, "FormatLlistatPaper", "CosLlistatPaper", 1, 7},
        {13, "FormatGeneralGim", "CosGeneralGim", 2, 0},
        {14, "FormatGeneralEquip", "CosGeneralEquip", 2, 1},
        {15, "FormatGeneralCateGim", "CosGeneralCateGim", 2, 2},
        {16, "FormatGeneralJutges", "CosGeneralJutges", 2, 3},
        {17, "FormatGeneralFed", "CosGeneralFed", 2, 4},
        {18, "FormatGeneralCateJut", "CosGeneralCateJut", 2, 5},
        {19, "FormatGeneralEntrena", "CosGeneralEntrena", 2, 6},
        {20, "FormatGeneralCateEnt", "CosGeneralCateEnt", 2, 7},
        {21, "FormatLlistatBaixes", "CosLlistatBaixes", 1, 8},
    };
    return kinds;
}

const TipusInforme *tipusPerNumero(int numero)
{
    for (const TipusInforme &k : tipusInformes())
        if (k.numero == numero)
            return &k;
    return nullptr;
}

const TipusInforme *tipusPerOpcio(int tab, int opcio)
{
    for (const TipusInforme &k : tipusInformes())
        if (k.tab == tab && k.opcio == opcio)
            return &k;
    return nullptr;
}

const TipusInforme *tipusPerTaula(const QString &table)
{
    for (const TipusInforme &k : tipusInformes())
        if (table.compare(QLatin1String(k.format), Qt::CaseInsensitive) == 0
            || table.compare(QLatin1String(k.cos), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

QStringList taulesFormat()
{
    QStringList out{FormatCap, FormatPeu};
    for (const TipusInforme &k : tipusInformes())
        out << QLatin1String(k.format) << QLatin1String(k.cos);
    return out;
}

QString taulaSegura(const QString &table)
{
    static const QStringList all = taulesFormat();
    // The listed spelling is returned, not the caller's: "formatcap" gives "FormatCap", while "
    // FormatCap" with a leading blank matches nothing and gives "".
    for (const QString &t : all)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    return QString();
}

}  // namespace printing
