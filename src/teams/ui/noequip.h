// NoEquip, gymnasts left out of their club's team.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "store/database.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace teams {

// The exclusion window: the user picks a club and, optionally, one of its categories, and ticks the
// gymnasts who are left out of the club's team (gim.NoEquip). Closing it clears the team columns of
// every excluded gymnast.
class NoEquip : public QDialog {
    Q_OBJECT

public:
    // Who opened the window: the classification options dialog, its modal copy, or any other window.
    enum Obridor { Form10 = 0, Form100 = 1, Altre = 2 };

    // categoriaPrincipal: the main window's category, chosen for the first club when it has gymnasts
    // in it. modificacio: run at each stored change when a classification options dialog opened the
    // window (it marks its options changed).
    NoEquip(QWidget *parent, Obridor obridor, const QString &categoriaPrincipal = QString(),
            std::function<void()> modificacio = {});
    ~NoEquip() override;

    // Rebuilds the category box and the list for the chosen club and category.
    void BuscarClub();
    // Stores the ticks of the list on show.
    // Stores the ticks of the list on show; false (said) when the file refused them.
    bool GravarClub();

    QLabel *LbSeleccio = nullptr;
    QComboBox *CbEquip = nullptr;
    QLabel *LbCate = nullptr;
    QComboBox *CbCate = nullptr;
    QLabel *LbGim = nullptr;
    QTreeWidget *LsImSeleccio = nullptr;
    QPushButton *BtImSortir = nullptr;
    QPushButton *BtSelec = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int r) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's unloading: runs once, however the window is closed.
    void descarregar();
    void tornarAlaLlista();
    void Strings();
    void canviClub();
    void canviCategoria();
    void BtSelec_Click();
    void BtImSortir_Click();
    void senyalarCanvi();
    QString captioSelec(bool totsMarcats) const;

    std::optional<store::Database> m_db;
    Obridor m_obridor;
    QString m_categoriaPrincipal;
    std::function<void()> m_modificacio;
    QString m_club;       // the club of the list on show
    QString m_categoria;  // its category ("" for all)
    bool m_omplint = false;
    bool m_tancat = false;
};

}  // namespace teams
