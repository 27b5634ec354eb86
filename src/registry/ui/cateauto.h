// CateAuto, CateControl, automatic category control by age, and the gymnasts to correct.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class QPushButton;
class QRadioButton;
class QTableWidget;

namespace store {
class Database;
}

namespace registry::ui {

class Form7;

// The automatic category control (CateAuto): one rule per category (ages from, to, and the
// category it passes to), the cleaning of rules, the choice of the first or second category, and
// the control over the registry's gymnasts.
class CateAuto : public QDialog {
    Q_OBJECT

public:
    CateAuto(Form7 *navegador, QWidget *parent = nullptr);
    ~CateAuto() override;

    QTableWidget *SgAuto = nullptr;
    QPushButton *BtControl = nullptr;
    QPushButton *BtBorrar = nullptr;
    QPushButton *BtSortir = nullptr;
    QRadioButton *OpCate[2] = {nullptr, nullptr};
    // The gymnast column under control: "Categoria" or "Categoria2".
    QString Categ = QStringLiteral("Categoria");

    enum { ColCategoria1 = 0, ColDe = 1, ColA = 2, ColCategoria2 = 3 };
    // The rules' row ids, in the grid's order.
    const QList<qint64> &regles() const { return m_regles; }

    void BtControl_Click();
    void BtBorrar_Click();
    // Writes the current row when it changed; false when the user goes on completing it.
    bool desarFila(int fila);

protected:
    void done(int r) override;

private:
    void carregar(qint64 anarA = -1);
    // Reads the grid again once the current event is over, the cursor on rule anarA.
    void mostrarDeNou(qint64 anarA);

    QPointer<Form7> m_navegador;
    std::unique_ptr<store::Database> m_db;
    QList<qint64> m_regles;
    QList<bool> m_brutes;
    // Each row's "from", "to" and target category as loaded (a save writes only what changed since).
    QList<QVariantList> m_carregades;
    bool m_carregant = false;
    bool m_netejant = false;
};

// The gymnasts to complete or correct (CateControl): their category under control, the other
// category and the date of birth, edited in place.
class CateControl : public QDialog {
    Q_OBJECT

public:
    CateControl(const QString &categ, QWidget *parent = nullptr);
    ~CateControl() override;

    QTableWidget *SgAuto = nullptr;
    QPushButton *BtSortir = nullptr;
    enum { ColGimnasta = 0, ColClub = 1, ColCategoria = 2, ColCategoria2 = 3, ColDataneix = 4 };
    // True when it lists the gymnasts marked by the control (they lose their mark at once).
    bool correccio() const { return m_correccio; }
    const QList<qint64> &gimnastes() const { return m_files; }

private:
    void celaCanviada(int fila, int columna);
    void mostrarCela(int fila, int columna, const QString &text);

    std::unique_ptr<store::Database> m_db;
    QList<qint64> m_files;
    QList<QStringList> m_desats;  // per row, the cells as the file holds them
    bool m_correccio = false;
    bool m_carregant = false;
};

void mostrarCateAuto(Form7 &navegador);

}  // namespace registry::ui
