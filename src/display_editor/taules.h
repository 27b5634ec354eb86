#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {
class Database;
}

// The three layout tables of the display resources file (Notes, Llistats, Crono) as the layout
// editor reads and writes them: only the stock layout "(Torvel)", its rows in stored order (the
// growing key IdAuto), never a row added or removed. Positions and sizes in twips, font sizes in
// points, colours as stored colour values.
namespace display_editor {

enum class Taula { Notes, Llistats, Crono };

// One stored row. Numbers, the font and the colours keep a null as an invalid QVariant.
struct Fila {
    qint64 id = 0;
    QString nomObjecte;
    bool nomNul = false;
    QVariant left, top, tamany, llarg;
    bool bold = false, italic = false, under = false;
    bool transparent = true;   // Notes only; a missing value counts as drawn without a box
    QVariant font;
    bool visible = false;
    QVariant cfons, cfont;
};

// The stock layout's name.
inline constexpr char NomDisseny[] = "(Torvel)";

// The rows of the stock layout, in stored order. Throws StoreError.
QVector<Fila> llegirFiles(store::Database &rscreen, Taula t);
// The keys of `files`, in order.
QVector<qint64> clausDe(const QVector<Fila> &files);
// Writes every column of a row back by its key (NomRecurs is never touched); a row gone throws
// StoreError 3167. Throws StoreError.
void escriureFila(store::Database &rscreen, Taula t, const Fila &f);

// The score screen's rows by position: 0-20 the objects, 21-24 the free texts, 25 the background.
inline constexpr int FilesGraellaNotes = 25;
inline constexpr int PrimerTextLliure = 21;
inline constexpr int FilaFons = 25;
// The object names of rows 0-20, in stored order.
const QStringList &objectesNotes();
// Picture rows of the score screen (their font is never stored).
bool esImatgeNotes(const QString &nomObjecte);
// The stored name of an emptied free text: "Free Text", "Free Text 2" ... for texts 1-4.
QString textLliurePerDefecte(int n);

// The default wallpaper, stored relative to the parent folder of the program folder.
inline constexpr char FonsPerDefecte[] = "Flags\\Wallpaper\\Wallpaper_1.jpg";
// The background picture name as stored: the relative default wallpaper when the shown name ends
// with it, else the name itself ("(none)" for no picture).
QString fonsDesat(const QString &mostrat);
// The background name as the editor shows it: "(none)", an existing file as it stands, else the
// name under the parent folder of the program folder (parentFolder ends with a separator).
QString fonsMostrat(const QString &desat, const QString &parentFolder);

// The save of the score screen: grid lines 0-24 (the editor's working copy, by position), the four
// free texts and the background as shown. Writes the stored rows in order, line n onto row n and the
// background onto row 25: the font is never written for a picture row and kept when empty, an empty
// Left, Top or size keeps the stored number, an empty Width or colour is stored null. Emptied free
// texts get their default name, which is written back into `texts`. Throws StoreError.
// `mostrades`, when given, are the keys of the rows the window showed, in order: a save finding other
// rows (deleted, renamed or added elsewhere since) stores nothing and throws StoreError 3167, as it
// does when the grid holds rows and the file none.
void desarNotes(store::Database &rscreen, const QVector<Fila> &graella, QStringList &texts, const QString &fons,
                const QVector<qint64> *mostrades = nullptr);

// The ranking pages' table grid (rows "Llistat" and "Llistat2"), the initials and flags rows.
struct GraellaLlistat {
    QVariant left, top, alcada, amplada, files, mida;
    bool bold = false;
    QVariant font, cfont;
    bool fed = false;        // the initials row's tick (individual view only)
    QVariant banderaAlcada, banderaAmplada;
    bool banderes = false;
};
// The percentage rows of one view: individual "%RanI", "%NomI", "%EquI", "%TotI", team "%RanE",
// "%NomE", "%TotE".
QStringList filesPercentatge(bool equips);

// The reading of the ranking pages: rows 0-6 for the upper grid, the table grid and the percentages
// of the view.
struct DissenyLlistatsEditor {
    QVector<Fila> superior;        // rows 0-6
    GraellaLlistat llistat;
    QStringList percentatges;      // the view's boxes, as text
    bool teFiles = false;
    QVector<qint64> claus;         // the keys of the rows read, in order
};
DissenyLlistatsEditor llegirLlistats(store::Database &rscreen, bool equips);
// The save: rows 0-6 from `superior` (font never for row 0, kept when empty; an emptied free text
// becomes "Free Text", written back into `textLliure`), the table rows by name, the initials and
// flags ticks (in the individual view flags off when the initials are off; the team view has no
// initials row and leaves it as stored), the view's percentage rows. Throws StoreError.
void desarLlistats(store::Database &rscreen, const QVector<Fila> &superior, QString &textLliure,
                   const GraellaLlistat &llistat, bool equips, const QStringList &percentatges,
                   const QVector<qint64> *mostrades = nullptr);

// The countdown save: rows in order from the grid; the font is written for rows 1 and 2 when not
// empty; row 3's name is the free text ("Free Text" when emptied, written back). Throws StoreError.
void desarCrono(store::Database &rscreen, const QVector<Fila> &graella, QString &textLliure,
                const QVector<qint64> *mostrades = nullptr);

}  // namespace display_editor
