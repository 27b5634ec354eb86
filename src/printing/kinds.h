#pragma once

#include <QString>
#include <QStringList>

namespace printing {

// The report kinds: each prints from a page table (band and settings row) and a body table of
// format.mdb. Table names used in SQL come only from this list.
struct TipusInforme {
    int numero;            // TipusFormatEditat, 1 to 21
    const char *format;    // TipusFormat
    const char *cos;       // TipusCos
    int tab;               // print dialog tab: 0 rankings, 1 competition lists, 2 registry lists
    int opcio;             // OpClas / OpCom index, registry list number on tab 2
};

// The 21 kinds in the order of their numbers.
const QList<TipusInforme> &tipusInformes();
// The kind of a number (1-21), or nullptr.
const TipusInforme *tipusPerNumero(int numero);
// The kind of a tab and option, or nullptr.
const TipusInforme *tipusPerOpcio(int tab, int opcio);
// The kind whose page or body table is the given name (compared without case), or nullptr.
const TipusInforme *tipusPerTaula(const QString &table);

// Every format table: the page header and footer tables and the two tables of every kind.
QStringList taulesFormat();
// The name as listed in taulesFormat() when table is one of them (without case), else "".
QString taulaSegura(const QString &table);

inline const QString FormatCap = QStringLiteral("FormatCap");
inline const QString FormatPeu = QStringLiteral("FormatPeu");

}  // namespace printing
