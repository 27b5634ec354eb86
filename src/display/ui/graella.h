// GraellaRanquing, the display's ranking grid.
#pragma once

#include <QColor>
#include <QFont>
#include <QMap>
#include <QPixmap>
#include <QStringList>
#include <QVector>
#include <QWidget>

namespace display::ui {

// The ranking grid of the display: rows of cell texts drawn a page at a time, without headers,
// scroll bars or keyboard focus. The place column is coloured by place, the flag column shows the
// flag of the row's federation, and the row of the exercise just shown can be marked.
class GraellaRanquing : public QWidget {
    Q_OBJECT
public:
    explicit GraellaRanquing(QWidget *parent = nullptr);

    struct Columna {
        int amplada = 0;   // pixels; 0 hides the column
        Qt::Alignment alineacio = Qt::AlignLeft;
    };
    struct Fila {
        QStringList cells;
        int color = 0;        // place 1-3 coloured in the place column
        QString bandera;      // the code naming the flag of the flag column
    };

    void setColumnes(const QVector<Columna> &columnes, int columnaBandera);
    void setFiles(const QVector<Fila> &files);
    const QVector<Fila> &files() const { return m_files; }
    int columnaBandera() const { return m_columnaBandera; }
    const QVector<Columna> &columnes() const { return m_columnes; }

    // The rows per page and the height of a row (pixels).
    void setPagina(int filesPerPagina, int alcadaFila);
    int filesPerPagina() const { return m_perPagina; }
    int alcadaFila() const { return m_alcadaFila; }
    // The row height the grid takes for the one asked: never less than the row font needs.
    int alcadaAcceptada(int demanada) const;

    // The first row shown (from 0).
    int primeraFila() const { return m_primera; }
    void setPrimeraFila(int fila);

    // The marked row (-1 none).
    int filaMarcada() const { return m_marcada; }
    void setFilaMarcada(int fila) { m_marcada = fila; update(); }

    void setColors(const QColor &text, const QColor &fons);
    void setBanderes(const QMap<QString, QPixmap> &banderes) { m_banderes = banderes; update(); }
    const QMap<QString, QPixmap> &banderes() const { return m_banderes; }

    // The cell text at (row, column) of the whole list.
    QString text(int fila, int columna) const;
    // The font a cell is drawn in: the grid's, or a smaller one for a place, mark or total too wide
    // for its column, so that no digit is cut (other texts keep the grid's font).
    QFont fontCella(int fila, int columna) const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    QVector<Columna> m_columnes;
    QVector<Fila> m_files;
    QMap<QString, QPixmap> m_banderes;
    int m_columnaBandera = -1;
    int m_perPagina = 10;
    int m_alcadaFila = 20;
    int m_primera = 0;
    int m_marcada = -1;
    QColor m_text = Qt::white, m_fons = Qt::black;
};

}  // namespace display::ui
