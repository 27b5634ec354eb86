#pragma once

// The print formats of format.mdb as the designer changes them: the list of a table's formats,
// new, copied, renamed and deleted formats, the page items, body elements and settings row of one
// format, the copy of items between formats and the shifting and centring of items.

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace store {
class Database;
}

namespace format_designer {

// The designer's tables: every format table of the print engine and the schedule pair, which is
// offered as a copy source. Returns the name as listed, or "" for any other name.
QString taulaDisseny(const QString &table);

// One line per format of a table.
struct LiniaFormat {
    int id = 0;
    QString nom;
    QString posicioPaper;
    bool predeterminat = false;
};

// The formats of a page table (or FormatCap / FormatPeu), the default first and the others by
// number. esConsulta filters on the column of that name; senseZero leaves out format 0.
QList<LiniaFormat> llistarFormats(store::Database &db, const QString &table, std::optional<int> esConsulta,
                                  bool senseZero);
// The copy sources of the name dialog: every format but 0, by number.
QList<LiniaFormat> formatsOrigen(store::Database &db, const QString &table, std::optional<int> esConsulta);
// The number proposed for a new format: the highest number of the table + 1, at least 10.
int proposarNumero(store::Database &db, const QString &table);
// True when the number cannot name a new format: 0 or already used by a row of the table.
bool numeroRefusat(store::Database &db, const QString &table, int id);

struct NouFormat {
    int id = 0;
    QString nom;
    QString posicioPaper;            // the caption of the chosen orientation
    std::optional<int> esConsulta;   // written only where the table has the column
};
// A blank format: its settings row alone.
void crearFormatBlanc(store::Database &db, const QString &table, const NouFormat &format);
// Copies format origen of the page table (and of the body table when one is named) under a new
// number and name; the copy keeps every other column and is not the default. False (nothing
// written) when the source has no page rows.
bool copiarFormat(store::Database &db, const QString &pageTable, const QString &bodyTable, int origen, int id,
                  const QString &nom);
// New name, new orientation caption: on every row of the format.
void renombrarFormat(store::Database &db, const QString &table, int id, const QString &nom);
void canviarOrientacio(store::Database &db, const QString &table, int id, const QString &posicio);
// Deletes a format: its body rows first (when a body table is named), then its page rows.
void esborrarFormat(store::Database &db, const QString &pageTable, const QString &bodyTable, int id);

// One line of the editor's lists.
struct LiniaItem {
    qint64 idAuto = 0;
    QString titol;
    double linia = 0, columna = 0;
    QString tipus;
    QString lletra;
    QString mida;
};
// Page items (rows with a title; the settings row is left out) or body elements (every row) of a
// format, by position.
QList<LiniaItem> llegirItems(store::Database &db, const QString &table, int id, bool pagina);

// The settings row of a format: body origin, lines per page, body font and the line colours.
struct Configuracio {
    qint64 idAuto = 0;
    double linia = 0, columna = 0;
    std::optional<int> totalLinies;
    QString lletra;
    QString mida;
    bool multilinia = false;
    std::optional<qint64> cfont1, cfons1, cfont2, cfons2;
};
std::optional<Configuracio> llegirConfiguracio(store::Database &db, const QString &table, int id);
void desarConfiguracio(store::Database &db, const QString &table, const Configuracio &c);
// Lines per page as the settings box keeps them: empty or below 1 gives 1, above 100 gives 100.
int limitarLinies(const QString &text);

// One row by key, with its columns by name; an empty map when there is none.
QVariantMap llegirFila(store::Database &db, const QString &table, qint64 idAuto);
// Adds a row with the given columns (names the table lacks are passed over); returns its key.
qint64 afegirFila(store::Database &db, const QString &table, const QVariantMap &values);
// Changes the given columns of one row.
void actualitzarFila(store::Database &db, const QString &table, qint64 idAuto, const QVariantMap &values);
void esborrarItem(store::Database &db, const QString &table, qint64 idAuto);

// The items of a source format offered by the copy window: every row but the settings row.
struct ItemOrigen {
    qint64 idAuto = 0;
    QString titol;
};
QList<ItemOrigen> itemsOrigen(store::Database &db, const QString &table, int id);
// Adds the chosen source rows (by key) to the target format, column by column in column order:
// the target's number, name, orientation, default flag and EsConsulta (taken from its first row),
// the item's own columns from the source. Returns how many rows were added.
int copiarItems(store::Database &db, const QString &sourceTable, int sourceId, const QList<qint64> &triats,
                const QString &targetTable, int targetId, const QString &targetNom);

// The rows the align window lists: the settings row (tipus "999999") included.
struct FilaAlinear {
    qint64 idAuto = 0;
    QString titol;
    QString tipus;
    double liniaInicial = 0, liniaFinal = 0, columnaInicial = 0, columnaFinal = 0;
    bool configuracio() const { return tipus == QLatin1String("999999"); }
};
QList<FilaAlinear> filesAlinear(store::Database &db, const QString &table, int id);
// Adds quantitat (negative to subtract) to ColumnaInicial (columna) or LiniaInicial of the rows.
void moureFiles(store::Database &db, const QString &table, const QList<qint64> &files, bool columna,
                double quantitat);
// The shifts that centre the rows on a page of amplada x alcada millimetres: positive to the right
// and down, negative to the left and up, 0 when already centred.
struct Centratge {
    double horitzontal = 0;
    double vertical = 0;
};
Centratge calcularCentratge(const QList<FilaAlinear> &files, double amplada, double alcada);

}  // namespace format_designer
