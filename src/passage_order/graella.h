#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace passage_order {

// Which apparatus a category performs (index 0 rope ... 5 free hands) for the kind of competitor
// asked for; no value when the category has a row in neither table that describes it.
using AparellsCategoria = std::optional<std::array<bool, 6>>;

// One row of the organiser grid: a competitor on one apparatus, or a subdivision header (empty
// bib, the header text in the name column).
struct FilaOrdre {
    QString ordrePas;   // the order of passage as loaded ("" on rows added since)
    QString num;        // the bib; "" for a header
    QString nom;        // name, or the header's text
    QString club;
    QString categoria;
    QString grup;
    int aparell = 0;    // 1-6: the apparatus column holding "X"; 0 none
    QString rotacio;    // the competitor's rotation on this row
    QString conjunt;    // "1" a group, "0" an individual

    bool esCompetidor() const { return !num.isEmpty(); }
    int numValor() const;  // the bib as a number (0 when it is not one)
    int rotacioValor() const;
};

// A row's bib as a number, read once: its value (0 for a header) and whether the text is a whole
// number as it stands.
struct ClauNum {
    int valor = 0;
    bool numeric = false;
    static ClauNum de(const QString &num);
};

// The organiser grid: the whole order of passage as the window edits it, one row per exercise and
// one per subdivision header, with the current row every edit starts from. Fourteen columns:
// order of passage, bib, name (or header), club, category, group, the six apparatus ("X" in the
// row's), the rotation and the kind (both hidden by the window). Headers are drawn grey and bold;
// a competitor's apparatus cells take the colour of its rotation (1-6).
class ModelOrdrePas : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna {
        ColOrdrePas = 0, ColNum = 1, ColNom = 2, ColClub = 3, ColCategoria = 4, ColGrup = 5,
        ColCorda = 6, ColMans = 11, ColRotacio = 12, ColConjunt = 13, NumColumnes = 14
    };
    static constexpr int columnaAparell(int aparell) { return aparell + 5; }

    explicit ModelOrdrePas(QObject *parent = nullptr);

    // The language of the header texts the grid writes and reads back.
    void setIdioma(int idioma) { m_idioma = idioma; }
    int idioma() const { return m_idioma; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // The apparatus columns are headed by the apparatus (its short name, the full name as tip).
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const QVector<FilaOrdre> &files() const { return m_files; }
    // The bib of each row as a number, in step with files().
    const QVector<ClauNum> &claus() const { return m_claus; }
    // How many rows hold the bib of this number.
    int comptarNum(int valor) const { return m_perValor.value(valor); }
    const FilaOrdre &fila(int row) const { return m_files.at(row); }
    int filaActual() const { return m_actual; }
    void setFilaActual(int row);

    // The participants the file's bibs stood for when the grid was loaded (bib -> her key, name,
    // category, club and group as the participants' list held them), and the exercises the order of
    // passage held then (bib and apparatus of each row, in order). Emptying the grid keeps them; a
    // grid never loaded from the file has none.
    void setTitulars(const QHash<int, QString> &titulars, const QVector<QPair<int, int>> &exercicis)
    {
        m_titulars = titulars;
        m_exercicis = exercicis;
    }
    const std::optional<QHash<int, QString>> &titulars() const { return m_titulars; }
    const std::optional<QVector<QPair<int, int>>> &exercicis() const { return m_exercicis; }

    // ---- Loading -------------------------------------------------------------------------------
    void buidar();                          // every row removed
    void setFiles(const QVector<FilaOrdre> &files);  // the rows loaded; the first becomes current

    // ---- Edits (each one signals canviat()) ------------------------------------------------------
    // An empty row after the current one (the first row of an empty grid); it becomes current.
    int inserirFila();
    void setFila(int row, const FilaOrdre &f);
    // The rows of bib num get rotations 1, 2, 3 ... in grid order.
    void CambiarRotacio(int num);
    // The next row whose bib equals text (an empty text finds the next header), stepping on from
    // the current row and wrapping, the current row compared last. Found: it becomes current.
    bool cercar(const QString &text);
    // Inserts the header of subdivision n: first row when the grid is empty or its first row is
    // current, at the end when the last row is current, else after the current row.
    int inserirCapcalera(int n);
    // Whether the current row reads as a header, and whether it is followed by a competitor row.
    bool actualEsCapcalera() const;
    bool capcaleraAmbElements() const;
    // The subdivision named by a header row (0 when its text names none).
    int subdivisioDeFila(int row) const;
    // Deletes the current header and, when ambElements, every row below it up to the next header
    // or the end. Returns the subdivision that goes back into the list (0 none).
    int esborrarCapcalera(bool ambElements);
    // Deletes the current row (EsborrarFila).
    void esborrarFila();
    // Deletes the current competitor row and renumbers that competitor's other rows.
    void esborrarCompetidor();
    // Moves a competitor row to another apparatus, unless the category is described and does not
    // perform it. Returns whether the row changed.
    bool canviarAparell(int row, int aparell, const AparellsCategoria &aparells);

    // The subdivision each row stands in (headers included), in grid order: the last header above
    // it whose text names one, 0 above the first.
    QVector<int> subdivisions() const;
    // The subdivisions that have a header in the grid, in increasing order.
    QVector<int> subdivisionsALaGraella() const;
    // The last row of subdivision n (its header when no competitor follows it): a competitor added
    // after it goes at the end of that subdivision. -1 when the grid has no header of n.
    int finalDeSubdivisio(int n) const;

signals:
    void canviat();                      // the grid holds changes not yet saved
    void filaActualCanviada(int row);

private:
    void emetreFila(int row);
    QVector<FilaOrdre> m_files;
    QVector<ClauNum> m_claus;
    QHash<int, int> m_perValor;  // rows per bib number (competitor rows)
    int m_actual = -1;
    mutable QImage m_imatges[6];
    mutable bool m_imatgesLlegides = false;
    int m_idioma = 1;
    std::optional<QHash<int, QString>> m_titulars;
    std::optional<QVector<QPair<int, int>>> m_exercicis;
};

// The next apparatus of the competitor whose bib is txNum (BuscarGimnasta): scanned over the grid
// from the current row; combinacio is 0, 2 (by two) or 4 (by four). 0 when none is left.
// claus, when given, holds the bibs of files as numbers (ModelOrdrePas::claus()); senseFiles tells
// that the competitor has no row yet (the scan for its rows is skipped).
int BuscarGimnasta(const QVector<FilaOrdre> &files, int actual, const QString &txNum, const QString &categoria,
                   int combinacio, const AparellsCategoria &aparells, const QVector<ClauNum> *claus = nullptr,
                   bool senseFiles = false);

}  // namespace passage_order
