#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "printing/motor.h"

namespace printing {

// One record of a report: its columns by lower-case name.
using Registre = QHash<QString, QVariant>;

// What a report builder adds to the common builder steps.
struct Constructor {
    // The records, in order (SQL over the data file with bound values; column names only from
    // fixed lists).
    QString sql;
    QVariantList params;
    // A value for a code of the builder's own ("$..."); return false to fall back to the
    // record's column.
    std::function<bool(const QString &code, const Registre &record, QString *value)> valor;
    // Six-character values beginning with "0" lose that "0" (marks such as 09.500).
    bool retallarZero = false;
    // The records carry a federation (Fed) for the "$Flags" code.
    bool banderes = false;
    // The builder is a ranking builder: a page break first when a page was begun in this job.
    bool ranquing = false;
};

// The common builder steps in pieces, for builders that print several sections (subdivisions,
// score sheets) one after the other: the settings row and the measure once, then a frame for
// every section and the records row by row.
class CosInforme {
public:
    explicit CosInforme(Motor &motor);
    // Reads the settings row of the chosen format (false when it has none), the body elements,
    // and measures the row.
    bool preparar();
    // The body has elements.
    bool teElements() const;
    // Begins a section: a new page when one was begun before in this run, then the page frame;
    // the row counters start again (the shading runs on).
    void iniciarSeccio();
    // One record: the page-break rule, the row band when shading is on, and every body element.
    // valor gives the value of a text code (false: the record's column); bandera gives the
    // federation of a "$Flags" element ("" none).
    // A record that counts no row (comptar false) keeps the row count of the page. Returns true
    // when the record drew a fixed cell: it then leaves the row offset where it was.
    bool fila(const Registre &record, const std::function<bool(const QString &, QString *)> &valor,
              const std::function<QString()> &bandera, bool retallar, bool comptar = true);
    // Codes a builder draws itself (photos, parent flags), given the element and its place; true
    // when it drew (or skipped) the element.
    std::function<bool(const FormatItem &it, double x, double y)> especial;
    // Text codes placed at the body origin whatever the row (the cells of a judges' panel).
    std::function<bool(const QString &code)> celaFixa;

private:
    Motor &m_motor;
    std::optional<FormatItem> m_settings;
    bool m_seccioIniciada = false;
    bool m_parell = false;  // the next row takes colour set 2
    double m_y = 0;
};

// The common builder steps: read the records and the format's settings row, measure the row,
// begin the first page with its frame, then draw every record's body elements row by row,
// applying the page-break rule. Returns the number of records drawn (0: nothing printed).
int construir(Motor &motor, const Constructor &c);

// The team penalties list (IMPRIMIRCOMPEPENAL), in the order of the competition-lists order box:
// by penalty code on its first entry, by team on any other.
int IMPRIMIRCOMPEPENAL(Motor &motor);

// The records of a query over the data file (an empty list when it fails).
QList<Registre> llegirRegistres(store::Database &db, const QString &sql, const QVariantList &params = {});
// The records of a query over the data file that reads `taula`, `sql` building it from what names
// that table after FROM: the table itself unless its indexes were found whole in the version of the
// file read, all of it inside one read (an empty list when it fails). An entry an index lost, or led
// to another row, after the open would leave a row out of a report or print another in its place.
QList<Registre> llegirRegistresSencers(store::Database &db, const QString &taula,
                                       const std::function<QString(const QString &nom)> &sql, const QVariantList &params = {});
// The text of a stored value (Null and pictures give "", whole numbers print without decimals).
QString textDe(const QVariant &v);
// The whole number at the start of a text, blanks before it allowed; 0 when there is none.
int numeroInicial(const QString &text);
// The year of a stored date (a date value, or the first four digits of a text); "" when there is none.
QString anyDe(const QVariant &v);

// The settings row of the chosen format with the body font it sets, the row measured: what every
// report body begins with (nullopt, and nothing set, without a surface or a settings row).
std::optional<FormatItem> configurarCos(Motor &motor);
// A new page in the middle of a body: the page, its frame, and the row count begun again with the
// row that goes on it.
void saltarPagina(Motor &motor);
// Fills the element of a body text at (X, Y): the value, the item's width, alignment and style, the
// body font and the text colour.
void omplirText(Element &e, const EstatMotor &st, const FormatItem &it, const QString &valor, double X, double Y,
                qint64 colour);

// Draws a body item that is not a text at (X, Y): a picture (IMATGE), a line (LINIA) or a frame
// (REQUADRE, which keeps its own column plus dx). Returns false for any other item.
bool dibuixarGrafic(Primitives &p, Element &e, const FormatItem &it, double X, double Y, double dx);
// Draws the flag of a federation at (X, Y) with the item's size; nothing for an empty code or a
// federation without a flag.
void dibuixarBandera(Primitives &p, Element &e, const FormatItem &it, double X, double Y, const QString &federacio);

// The value a body text prints, after the trimming of six-character values that begin with "0".
QString retallarZero(const QString &value);

}  // namespace printing
