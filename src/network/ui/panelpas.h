// PanelPas, the network panel: web-service password, participants export, disconnections.
#pragma once

#include <QFrame>
#include <QStringList>
#include <functional>

#include "network/peticio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QToolButton;

namespace competition_window {
class FinestraXarxa;
}

namespace network::ui {

// The network panel's contents (inside the competition window's SpPas): the web-service password
// of the competition, the export of the participants to the web service (whole competition or one
// subdivision) and the disconnection of chosen judges' phones; OK confirms the page, KO cancels.
// Above every page it says when the connection to the service is not encrypted and shows the
// notice of the network work (Avis, a page of its own when the panel was closed).
class PanelPas : public QWidget {
    Q_OBJECT
public:
    enum class Pagina { Password, Exportar, Desconnectar, Avis, Espera };
    explicit PanelPas(competition_window::FinestraXarxa &form, QWidget *parent = nullptr);

    void obrir(Pagina pagina);
    Pagina pagina() const { return m_pagina; }

    QLabel *LbPas = nullptr, *LbPas2 = nullptr, *LbExport = nullptr;
    QLabel *LbXifrat = nullptr;  // the connection to the service is not encrypted
    QLabel *LbAvis = nullptr;    // the notice of the network work, when there is one
    QLineEdit *TxPas1 = nullptr, *TxPas2 = nullptr;
    QComboBox *CbSub = nullptr;
    QListWidget *LsDesc = nullptr;
    QToolButton *OK = nullptr, *KO = nullptr;
    QToolButton *BtCancel = nullptr;  // beside the wait notice (LbExport): ends the request
    QProgressBar *PgExport = nullptr;

    void OK_Click();
    void KO_Click();
    // Runs feina while the page shows text with the Cancel button (see esperarServei).
    void esperar(const QString &text, const std::function<void(const LimitsPeticio &limits)> &feina);
    void setAvis(const QString &text);
    // Grows the panel to the height its wrapped notices need at its width.
    void ajustarAlcada();
    QString avis() const;

    // The disconnection list's lines: "TOTS", then per apparatus a header (TAB + name) and one line
    // per judge (TAB TAB + "D1".. / "E1"..).
    static QStringList liniesDesconnexio(const QStringList &nomsAparells, const int numD[7], const int numE[7]);
    // The entries ticked in the disconnection list: apparatus number + function ("2E1").
    QStringList entradesMarcades() const;

private:
    void LsDesc_ItemCheck(QListWidgetItem *item);
    void guardarPassword();
    void exportar();
    void desconnectar();
    void tancar();
    void mostrarDeNou(Pagina pagina);
    competition_window::FinestraXarxa &m_form;
    Pagina m_pagina = Pagina::Password;
    bool m_marcant = false;
};

}  // namespace network::ui
