// The print-format designer's windows: format list, name dialog, format and item editors, copy and align.
#pragma once

// The designer's windows: the format list of one part of a report kind, the name dialog, the
// format editor with its page items and body, the item editor, and the copy and align windows.

#include <QColor>
#include <QDialog>
#include <QList>
#include <memory>
#include <optional>

#include "format_designer/cataleg.h"
#include "format_designer/magatzem.h"
#include "format_designer/ui/sessio.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace format_designer::ui {

class Mostra;

// A preview shape of the item editor's line-and-frame box: a rectangle with a border (color) and a
// fill (fons), or a line that fills its own geometry with its colour.
class Forma : public QWidget {
public:
    Forma(QWidget *parent, const QString &name, bool rectangle);
    QColor color = Qt::black, fons = Qt::white;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    bool m_rectangle;
};

// The formats of one part (body, header or footer) of the report kind chosen in the print dialog.
class FormatLlistat : public QDialog {
    Q_OBJECT
public:
    FormatLlistat(Sessio &sessio, QWidget *parent = nullptr);
    QString taula() const;
    void refrescar(std::optional<int> anarA = std::nullopt);
    // The selected format, or nullopt.
    std::optional<LiniaFormat> seleccionat() const;

    void nou();
    void modificar();
    void esborrar();
    void obrir(bool senseControl = false);
    void sortir();

    QTableWidget *SgFormat = nullptr;
    QToolBar *StFormat = nullptr;
    QAction *acNou = nullptr, *acModificar = nullptr, *acEsborrar = nullptr, *acObrir = nullptr, *acSortir = nullptr;
    bool ShaEsborratelPredetrminat = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refusar(int code, const LiniaFormat &f);
    Sessio &m_s;
    QList<LiniaFormat> m_files;
    int m_inicial = 0;
};

// New format (blank or copied) or new name and orientation of one.
class FormatAlta : public QDialog {
    Q_OBJECT
public:
    FormatAlta(Sessio &sessio, bool nou, QWidget *parent = nullptr);
    void acceptar();
    // The number of the format created or changed (0 when none).
    int numero() const { return m_numero; }

    QLineEdit *TxNum = nullptr, *TxNom = nullptr;
    QRadioButton *OpPagina[2] = {};
    QComboBox *SdFormat = nullptr;
    QLabel *Lb4 = nullptr;
    QPushButton *BtAcord = nullptr, *BtAnular = nullptr;

private:
    void error(int code, QWidget *focus);
    Sessio &m_s;
    bool m_nou;
    QString m_taula;
    std::optional<int> m_esConsulta;
    int m_proposat = 10;
    int m_numero = 0;
    QString m_nomInicial, m_posicioInicial;
};

// One format: its page items and, for a body format, its settings and body elements.
class FormatAcces : public QDialog {
    Q_OBJECT
public:
    FormatAcces(Sessio &sessio, QWidget *parent = nullptr);
    void refrescar(std::optional<qint64> anarA = std::nullopt);
    // The selected item's key on the current tab, or 0.
    qint64 itemSeleccionat() const;

    void afegir();
    void modificar();
    void esborrar();
    void alinear();
    void copiar();
    void previsualitzar();

    QTabWidget *TbFormat = nullptr;
    QTableWidget *SgFormat = nullptr, *SgCos = nullptr;
    QToolBar *StFormat = nullptr;
    QAction *acAfegir = nullptr, *acModificar = nullptr, *acEsborrar = nullptr, *acAlinear = nullptr,
            *acCopiar = nullptr, *acTancar = nullptr, *acPre = nullptr;
    QLineEdit *TxLinI = nullptr, *TxColI = nullptr, *TxMulti = nullptr;
    QComboBox *CbImp = nullptr, *CbTam = nullptr;
    QCheckBox *ChOdd = nullptr;
    QToolButton *SpEvenFont = nullptr, *SpEvenFons = nullptr, *SpOddFont = nullptr, *SpOddFons = nullptr;
    QLabel *SpGim = nullptr, *SpGim2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void canviTab(int index);
    void desarConfiguracio();
    void mostrarColors();
    void triarColor(QToolButton *swatch);
    void omplirGraella(QTableWidget *grid, const QList<LiniaItem> &items, bool pagina);
    Sessio &m_s;
    std::optional<Configuracio> m_conf;
    QString m_midaValida = QStringLiteral("10");
};

// One item of a format: its kind, position and size, font, colours, line, frame or picture.
class FormatPartida : public QDialog {
    Q_OBJECT
public:
    // idAuto 0: a new item.
    FormatPartida(Sessio &sessio, qint64 idAuto, QWidget *parent = nullptr);
    // Stores the item; false when it was refused (the window stays open).
    bool acceptar();
    qint64 desat() const { return m_desat; }
    const Cataleg &cataleg() const { return *m_cataleg; }

    QComboBox *CbTipus = nullptr;
    QGroupBox *FrText = nullptr, *FrDades = nullptr, *FrFont = nullptr, *FrRequadre = nullptr, *FrImatge = nullptr,
              *FrImatgeCombi = nullptr;
    QLineEdit *TxDefinit = nullptr, *TxLinI = nullptr, *TxColI = nullptr, *TxLinF = nullptr, *TxColF = nullptr;
    QLabel *LbDades[4] = {};
    QLabel *LbMm[4] = {};
    QComboBox *CbImp = nullptr, *CbTam = nullptr, *CbAliniacio = nullptr, *TxGruix = nullptr;
    QLabel *LbFont1 = nullptr, *LbFont2 = nullptr, *LbFont3 = nullptr;
    QCheckBox *ChNeg = nullptr, *ChCur = nullptr, *ChSub = nullptr, *ChMulti = nullptr, *ChSombra = nullptr,
              *ChAgrupat = nullptr;
    QLabel *SpGim = nullptr, *SpGim2 = nullptr;
    QToolButton *SpCFont = nullptr, *SpRFont = nullptr, *SpRFons = nullptr, *SpRBorde = nullptr;
    QLabel *ImImatge = nullptr, *LbImatge = nullptr;
    QLabel *ImCombi[6] = {};
    QPushButton *BtImatge = nullptr, *BtAcord = nullptr, *BtAnular = nullptr;
    QString LbImatge1;
    // The previews drawn on FrRequadre at their own places: the frame, and its shadow lines or the
    // line itself.
    Forma *Quadre = nullptr, *Line1 = nullptr, *Line2 = nullptr;

    enum class Tipus { Text, ImatgeCompe, Linia, Requadre, Imatge, ImatgeAparell, Combinades, Fotografia, Banderes, Camp };
    Tipus tipus() const { return m_tipus; }

private:
    void triarTipus();
    void ChSombra_Click();
    void aplicarMostra();
    void posarLinia1(bool ombra, bool vertical);
    void triarColor(QToolButton *swatch);
    QString codiTriat() const;
    Sessio &m_s;
    std::unique_ptr<Cataleg> m_cataleg;
    qint64 m_idAuto;
    QVariantMap m_fila;
    Tipus m_tipus = Tipus::Text;
    QString m_midaValida = QStringLiteral("8");
    QString m_imatgeCami;
    qint64 m_desat = 0;
};

// Copies page items of any format into the open one.
class FormatCopiar : public QDialog {
    Q_OBJECT
public:
    FormatCopiar(Sessio &sessio, QWidget *parent = nullptr);
    void triarLlistat(int index);
    void triarFormat(int index);
    void commutarTots();
    // Copies the ticked items and closes; returns how many were added.
    int aplicar();

    QComboBox *CbLlistat = nullptr, *CbFormat = nullptr;
    QListWidget *LsImSeleccio = nullptr;
    QPushButton *BtSelec = nullptr, *BtAcord = nullptr, *BtAnular = nullptr;

private:
    Sessio &m_s;
    QString m_origen;
    int m_numero = -1;
    QList<ItemOrigen> m_items;
};

// Shifts ticked items of the tab being edited, or centres the whole format on the page.
class FormatAliniar : public QDialog {
    Q_OBJECT
public:
    FormatAliniar(Sessio &sessio, QWidget *parent = nullptr);
    void aplicar();
    // Centres on a page of the given millimetres (the default printer's when 0); asks first.
    void centrar(double amplada = 0, double alcada = 0);

    QListWidget *LsImSeleccio = nullptr;
    QRadioButton *OpFila[2] = {}, *OpSum[2] = {};
    QLineEdit *TxLinI = nullptr;
    QPushButton *BtAcord = nullptr, *BtAnular = nullptr, *BtSelec = nullptr, *BtCentrar = nullptr;

private:
    Sessio &m_s;
    QString m_taula;
    QList<FilaAlinear> m_files;
};

}  // namespace format_designer::ui
