// Territorial, second-level federations of a federation.
#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

#include "registry/canvis.h"

class QAction;
class QLabel;
class QTableWidget;
class QToolBar;

namespace store {
class Database;
}

namespace registry::ui {

class Form7;

// The second-level federations of one federation (Territorial): their mark, flag, name and
// abbreviation, added, renamed and deleted in the grid, the renames and deletions carried into
// the clubs and judges that name them after the questions.
class Territorial : public QDialog {
    Q_OBJECT

public:
    Territorial(const QString &federacio, const QString &sigla, QWidget *parent = nullptr);
    ~Territorial() override;

    QTableWidget *SgLlistat = nullptr;
    QToolBar *TbEntrena = nullptr;
    QLabel *LbTer = nullptr;
    QLabel *LbSig = nullptr;
    QLabel *ImTer = nullptr;
    QAction *boto(int n) const;
    enum { ColSelec = 0, ColLogo = 1, ColFederacio = 2, ColAbre = 3 };
    // The rows' ids in the grid's order (the new row not stored yet left out).
    const QList<qint64> &files() const { return m_files; }

    // The parent federation's abbreviation, and the caption of the registry window that opened this one.
    QString sigla() const { return m_sigla; }
    QString titolNavegador() const;
    // The names of the rows selected in the grid, in the grid's order.
    QStringList federacionsSeleccionades() const;

    void afegir();
    void esborrar();
    void imprimir();

private:
    void carregar(int fila = 0);
    // Reads the grid again once the current event is over (a write found its row gone or renamed
    // on another computer).
    void mostrarDeNou(int fila);
    void celaCanviada(int fila, int columna);

    QString m_federacio;
    QString m_sigla;
    std::unique_ptr<store::Database> m_db;
    QList<qint64> m_files;
    // Each row's name and abbreviation as the grid shows them (a write checks them against the file).
    QList<FilaMostrada> m_mostrades;
    QHash<QString, QPixmap> m_banderes;
    QList<QAction *> m_botons;
    bool m_carregant = false;
};

// Opens the second-level federations of the browser's federation with abbreviation sigla.
void mostrarTerritorial(Form7 &navegador, const QString &sigla);

}  // namespace registry::ui
