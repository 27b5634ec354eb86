#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "common/replacefile.h"

namespace import_export {

// Horizontal alignment of a whole column, with the spreadsheet's codes.
enum class Alineacio { Defecte = 0, Centre = 3, Dreta = 4 };

// One cell of a worksheet: a text, a number, a date, or the sum of a rectangle of cells (kept as
// positions, so that removing a column moves the cells it adds).
struct Cella {
    enum class Tipus { Text, Nombre, Data, Suma };
    Tipus tipus = Tipus::Text;
    QString text;
    double nombre = 0;
    QDate data;
    int sumaFila1 = 0, sumaCol1 = 0, sumaFila2 = 0, sumaCol2 = 0;  // 1-based
    bool negreta = false;
};

// Settings of a whole column.
struct Columna {
    double amplada = -1;  // characters; -1 keeps the spreadsheet's default
    Alineacio alineacio = Alineacio::Defecte;
    QString format;       // number format ("0.000", "dd/mm/yyyy"); "" = general
};

// A worksheet held in memory until the workbook is saved. Rows and columns count from 1.
class Full {
public:
    QString nom;

    void columna(int col, double amplada, Alineacio a = Alineacio::Defecte, const QString &format = QString());
    // A text longer than the spreadsheet takes (MaximText characters) is cut to the limit and the
    // cell is listed in retallades().
    void text(int fila, int col, const QString &valor, bool negreta = false);
    // A value as the file stores it: numbers as numbers, dates as dates, texts as texts; Null and
    // "" leave the cell empty.
    void valor(int fila, int col, const QVariant &v, bool negreta = false);
    void nombre(int fila, int col, double valor, bool negreta = false);
    void data(int fila, int col, const QDate &d, bool negreta = false);
    // "=sum(<col1><fila1>:<col2><fila2>)"
    void suma(int fila, int col, int fila1, int col1, int fila2, int col2, bool negreta = false);
    void negreta(int fila, int col);
    // Removes a whole column: the cells and settings to its right move one place left, and the sums
    // keep pointing at the cells they added.
    void esborrarColumna(int col);

    const Cella *cella(int fila, int col) const;
    // What a cell computes: a number its value, a sum the total of the numbers (and sums) in its
    // rectangle; 0 for anything else.
    double resultat(int fila, int col) const;
    // The cells whose text was cut to MaximText, as "B6", in the order they were written.
    const QStringList &retallades() const { return m_retallades; }
    // The cell as the spreadsheet shows its content: the text, the number, the date "yyyy-MM-dd", or
    // the formula "=SUM(E7:E9)"; "" for an empty cell.
    QString mostra(int fila, int col) const;
    const QMap<int, Columna> &columnes() const { return m_columnes; }
    const QMap<qint64, Cella> &celles() const { return m_celles; }
    int darreraFila() const;

    static QString lletraColumna(int col);
    static qint64 clau(int fila, int col) { return (qint64(fila) << 20) | col; }

    static constexpr int MaximText = 32767;

private:
    double resultat(int fila, int col, int profunditat) const;

    QMap<qint64, Cella> m_celles;
    QStringList m_retallades;
    QMap<int, Columna> m_columnes;
};

// A workbook: worksheets in order, the first one active when saved.
class Llibre {
public:
    Full &afegirFull();
    QList<Full> &fulls() { return m_fulls; }
    // Every cut text of the workbook, as "SHEET!B6".
    QStringList textosRetallats() const;
    const QList<Full> &fulls() const { return m_fulls; }

    // Writes the ".xlsx" file at path (replacing it). Returns "" on success, else the writer's
    // reason (its cause in `causa`); a target that cannot be written is such a failure.
    QString desar(const QString &path, common::ReplaceFailure *causa = nullptr) const;

private:
    // Writes the whole workbook into a new file at path.
    QString escriure(const QString &path) const;

    QList<Full> m_fulls;
};

}  // namespace import_export
