#pragma once

#include <QHash>
#include <QIdentityProxyModel>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace registry {
class LlistatModel;
}

namespace registry::ui {

// How the rows of a registry list look and are edited: the mark column as a check box, the
// group rows of the category list in the yellow bold style, the federation flags, centred and
// date columns, and the edits of the lists edited in place written to the file at once.
class AspecteLlistat : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit AspecteLlistat(QObject *parent = nullptr);

    void setLlistat(LlistatModel *model);
    LlistatModel *llistat() const { return m_llistat; }
    // The list kind shown (the column behaviours come from its layout).
    void setTipus(int tipus);
    int tipus() const { return m_tipus; }
    void setBanderes(const QHash<QString, QPixmap> *banderes) { m_banderes = banderes; }
    void setCaption(int column, const QString &caption);
    void netejarCaptions() { m_captions.clear(); }

    // Writes a cell of a list edited in place (or the mark of any list with marks) on the row's
    // record; false when the file refused the value (the error is signalled) or the record is
    // gone (registrePerdut).
    bool escriure(int row, int column, const QVariant &value);
    // The mark of a row read as the check box shows it.
    static bool marcat(const QVariant &v);
    // Who writes a typed cell (the renames carried through the registry): given the row, the
    // column's name and the value, it writes and returns true, or refuses and returns false.
    // Without one the cell is written as it stands.
    std::function<bool(int row, const QString &columna, const QVariant &valor)> escriptor;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A write the file refused (engine error number and description).
    void errorEscriptura(int numero, const QString &descripcio);
    // A write found no record: another computer deleted it since the list showed it.
    void registrePerdut();

private:
    int comportament(int column) const;

    LlistatModel *m_llistat = nullptr;
    int m_tipus = 20;
    const QHash<QString, QPixmap> *m_banderes = nullptr;
    QHash<int, QString> m_captions;
};

// The editor of a cell of the lists edited in place: a typed apostrophe becomes "´", Enter types
// nothing, the reference difficulty columns take only digits and a point, and the box holds at
// most the column's maximum length. Cells with a button draw it at their right edge.
class DelegatLlistat : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DelegatLlistat(QObject *parent = nullptr);

    void setTipus(int tipus) { m_tipus = tipus; }
    // Shows the cell buttons of the list (when the window they open is in the program).
    void setBotons(bool visibles) { m_botons = visibles; }
    QWidget *editorObert() const { return m_editor; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The rectangle of a cell's button within the cell.
    static QRect rectBoto(const QRect &cell);
    bool teBoto(const QModelIndex &index) const;

signals:
    void botoPremut(const QModelIndex &index);
    // Enter typed in an open editor (the grid toggles the row's mark).
    void enterAlEditor();

private:
    int m_tipus = 20;
    bool m_botons = false;
    mutable QPointer<QWidget> m_editor;
    mutable int m_columnaEditor = -1;
};

// The grid of the browser: a table view that tells whether a cell is being edited and can keep
// or drop that edit.
class GraellaLlistat : public QTableView {
    Q_OBJECT
public:
    explicit GraellaLlistat(QWidget *parent = nullptr);

    void setDelegat(DelegatLlistat *delegat);
    DelegatLlistat *delegat() const { return m_delegat; }
    // A cell is being edited (the row has an unsaved change).
    bool editant() const;
    // Drops the edit in progress (as Esc does).
    void cancel_larEdicio();
    // Writes the edit in progress and closes its editor.
    void desarEdicio();

private:
    DelegatLlistat *m_delegat = nullptr;
};

}  // namespace registry::ui
