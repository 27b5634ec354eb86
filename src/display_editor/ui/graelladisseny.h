#pragma once

#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVariant>
#include <QVector>

#include "display_editor/cellesgraella.h"

namespace display_editor::ui {

// One column of a layout grid.
struct Columna {
    enum Tipus { Numero, Casella, Mostra, Font, Oculta };
    QString titol;
    int ampladaTwips = 0;
    Tipus tipus = Numero;
};

// A layout grid of the editor: numbers typed as digits only, check boxes, colour swatches that
// show a hidden colour column, a font column picked from a list, cells a row does not use painted
// grey and skipped by the cursor, visibility boxes that stay ticked.
class GraellaDisseny : public QTableWidget {
    Q_OBJECT
public:
    GraellaDisseny(Graella g, const QVector<Columna> &columnes, QWidget *parent = nullptr);

    Graella graella() const { return m_graella; }
    void setFonts(const QStringList &fonts) { m_fonts = fonts; }
    const QStringList &fonts() const { return m_fonts; }
    const QVector<Columna> &definicio() const { return m_columnes; }

    // Rows are made by the fills only.
    void buidar();
    int afegirFila(const QString &capcalera);

    QVariant valor(int fila, int columna) const;      // "" / invalid when empty
    void setValor(int fila, int columna, const QVariant &v);
    bool marcat(int fila, int columna) const;
    void setMarcat(int fila, int columna, bool marcat);
    QString nomObjecte(int fila) const;
    TipusFila tipus(int fila) const;

    // Paints every row's swatches and grey cells.
    void pintar();
    // The colour dialog for a row's swatch column; true when a colour was chosen.
    bool triarColorCella(int fila, int columna);
    // Every row but the picture rows takes the colour as its background (the layer's panel).
    void posarFonsATotes(qint64 color);

    bool perTeclat() const { return m_perTeclat; }
    // Wide and high enough for every column and row.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A colour was chosen for a cell: the focus goes to the tab's save button.
    void colorTriat();

protected:
    bool event(QEvent *e) override;

private:
    void cellaActualCanviada(int fila, int columna, int filaAnterior, int columnaAnterior);
    void elementCanviat(QTableWidgetItem *item);
    QTableWidgetItem *element(int fila, int columna);

    Graella m_graella;
    QVector<Columna> m_columnes;
    QStringList m_fonts;
    bool m_perTeclat = false;
    bool m_movent = false;
    bool m_omplint = false;
};

// The grid's cell editors: digits only (a beep for anything else) in the number columns, a list of
// the fonts in the font column.
class DelegatDisseny : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegatDisseny(GraellaDisseny *graella);
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    GraellaDisseny *m_graella;
};

}  // namespace display_editor::ui
