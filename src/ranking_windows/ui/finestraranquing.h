// FinestraRanquing, frame the ranking windows share (header strip, toolbar, grid, timer).
#pragma once

#include <QFont>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

#include "ranking_windows/llistat.h"
#include "ranking_windows/posicions.h"
#include "common/filtreseleccio.h"
#include "store/database.h"
#include "store/pagedmodel.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTableView;
class QToolBar;
class QAction;
class QStyledItemDelegate;

namespace store {
class PagedModel;
}

namespace ranking_windows::ui {

// What the ranking windows ask of the rest of the program.
struct Presets {
    int valorMostrat = 0;    // 0 marks, 1 ranks, 2 points
    int ordre = 1;           // 1 by result, 2 by points
    QString referencia;      // the reference participant ("" none)
    int aparell = 0;         // the apparatus window's apparatus (0: the all-around window)
    bool equips = false;     // the team ranking window
};
struct Hooks {
    // The print dialog, preset with the window's value shown, order, reference and apparatus.
    std::function<void(const Presets &)> imprimir;
    // A window closed (its own close box, its close button or the main window's command).
    std::function<void(int finestra)> tancada;
    // The main window's MDI area the windows open in (nullptr, or left empty: each window opens
    // top-level, as in the tests of one window).
    std::function<QMdiArea *()> areaPrincipal;
    // The caption of the main window's print command (the windows' print button takes it).
    std::function<QString()> captioImprimir;
};
Hooks &hooks();

// The frame the ranking windows share: a window without a caption bar, dragged by its header strip,
// whose header states the selection shown and carries a close picture; a command toolbar; one
// ranking grid over the window's list; a title; a popup grid that opens over the ranking grid; and a
// refresh timer that requeries only while the window is the main window's active child.
class FinestraRanquing : public QWidget {
    Q_OBJECT
public:
    explicit FinestraRanquing(QWidget *parent = nullptr);
    ~FinestraRanquing() override;

    // The window's place among the ranking windows (shell::FinestraRanquing).
    virtual int finestra() const = 0;
    // Preparing (captions, timer, toolbar, columns, connection, the first query) and the query.
    virtual void Presentar() = 0;
    virtual void SeleccionarRecordsetCrearRanquin() = 0;
    virtual void BuscarImatgeImApa() {}
    // The settings keys of the window's position in section ClasCompe.
    virtual QString clauTop() const = 0;
    virtual QString clauLeft() const = 0;

    // Wide enough for the header strip's texts and every column shown, and high enough for a
    // good part of the list.
    QSize sizeHint() const override;

    // The timer's tick: requeries when the window is the active child.
    void Timer_Timer();
    bool esActiva() const;
    // Reads and writes the position keys (twips) of the window's frame.
    void llegirPosicio();
    void desarPosicio();

    // Controls (tests drive them).
    QFrame *FrPanel = nullptr;
    QLabel *LbCate = nullptr, *LbClub = nullptr, *LbNum = nullptr;
    QLabel *Image1 = nullptr;
    QToolBar *StFormat = nullptr;
    QTableView *Grid = nullptr;
    QLabel *LbClas = nullptr;
    QTableView *SgPen = nullptr;
    QTimer Timer;
    // The toolbar commands the ranking windows share.
    enum class Comanda { Cap, Diferencial, Valors, Penalitzacio, Ordenar, Competicions, Imprimir, Sortir };
    // The toolbar button at place k (1-based), and a command's button (null when the window has none).
    QAction *boto(int k) const;
    QAction *boto(Comanda c) const { return boto(numero(c)); }
    // A command's place on the toolbar (0 none), and the command at place k (Cap none).
    int numero(Comanda c) const;
    Comanda comanda(int k) const;

    Llistat &llistat() { return m_llistat; }
    int posicioClic() const { return PosicioClic; }
    Referencia referencia() const { return m_ref; }

protected:
    // The toolbar: the window's commands in their order, numbered from 1, with a separator (which
    // takes a number too) before printing and before closing.
    void afegirComandes(std::initializer_list<Comanda> comandes);
    // The buttons' tooltips in the current language.
    void textsComandes();
    virtual void ordreBoto(int k) = 0;
    // The order button switches between "by result" and "by points"; returns the new order (1 by
    // result, 2 by points).
    int alternarOrdre();
    // The values button steps through marks, ranks and (with points) points; vista takes the view
    // (0 marks, 1 ranks, 2 points) and valor the name of the value shown.
    void alternarValors(int &vista, QLabel *valor);
    // The order and competitions buttons of a list by participant: the order only with points (the
    // window then orders by points), the competitions in a query file.
    void presentarOrdreICompeticions();
    // The window's frame (the main window's child, or the window itself) and its closing.
    QWidget *marc();
    void tancarMarc();
    // The cells the lists by participant share: the rank (column 0), the participant's first three
    // fields (1-3), and after the window's mark or total (column total, list field campTotal, with
    // the points in the next field) the difference from the reference, the points (files with
    // points) and the licence (query files, list field campLlicencia). No value for the window's own
    // columns.
    std::optional<QString> textCelaComuna(int row, int column, int total, int campTotal, int campLlicencia) const;
    // Their styles: the rank by its place (none while qualifying), the club's in a query file, the
    // mark or total in bold unless a query file is ordered by points (then the points are).
    std::optional<Estil> estilCelaComuna(int row, int column, int total) const;
    // The difference button of a list by participant: the current row becomes the reference unless
    // its difference column shows 0; the reference value is the mark column, or the points column in
    // a query file ordered by points. The grid keeps the focus.
    void triarReferencia(int columnaDiferencia, int columnaNota, int columnaPunts);
    // The competitions button: hides the popup when shown; otherwise the current row of a query file,
    // whose competitions the popup is to show (-1 none).
    int filaCompeticions();
    // The file kind: a query file, and one with points.
    static bool consulta();
    static bool ambPunts();
    bool perPunts() const { return OrdreRanquing == 2; }
    // The list's cells by the window's text and style of a cell.
    void configurarCeles(int columnes, std::function<QString(int, int)> text, std::function<Estil(int, int)> estil);
    // One participant's results per competition in the query file (by licence, else by name), from a
    // select text that ends with "where ".
    static store::PagedModel::Consulta consultaNotes(const QString &select, double llicencia, const QString &nom);
    // The same for the all-around values of a view (0 marks, 1 ranks, 2 points).
    static store::PagedModel::Consulta consultaCompeticions(int vista, double llicencia, const QString &nom);
    // The command of a click at x twips from the grid's left edge (0 none).
    virtual int ordreArea(int x) const = 0;
    void Strings();  // the header's captions
    // The caption of the main window's print command.
    static QString captioImprimir();
    void configurarTimer();
    bool obrirConnexio();
    // The popup over the ranking grid: shown with the rows of a query, or hidden.
    void mostrarPopup(const store::PagedModel::Consulta &consulta, int left, int width);
    void amagarPopup();
    // The columns of the popup of one participant's results per competition (query files): the
    // competition, the contest, the six values of the view, the rank, the total and, with points, the
    // points; the count flags hidden, the values that did not count in grey.
    void configurarPopupCompeticions(const QString &nom, bool ambPunts, bool perPunts);
    // The same popup of an apparatus window: competition, contest, rank, mark and, with points, the
    // points.
    void configurarPopupAparell(const QString &nom, bool ambPunts, bool perPunts);
    // A style as the popup shows it.
    QVariant estilPopup(Estil e, int role) const;
    bool popupVisible() const;
    // The selection with a condition of the list (the program-wide filter is left as it was).
    common::FiltreSeleccio seleccioAmb(const common::CondicioSeleccio &condicio);
    void setColumna(int c, int twips, Qt::Alignment a, bool visible = true);
    void ajustarColumnes();
    QVariant estilRol(Estil e, int role) const;
    // A style's colour or font (from the given one) for a cell role.
    static QVariant estilAmb(Estil e, int role, QFont f);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    store::Database m_db;
    bool m_dbObert = false;
    Llistat m_llistat;
    Referencia m_ref;
    int PosicioClic = 0;
    int OrdreRanquing = 1;
    std::unique_ptr<store::PagedModel> m_popup;
    QHash<int, QAction *> m_botons;
    QHash<int, Comanda> m_comandes;
    QHash<int, Qt::Alignment> m_alineacio;
    QHash<int, int> m_ampladesMinimes;
    QPoint m_arrossegar;
    bool m_tancat = false;
};

}  // namespace ranking_windows::ui
