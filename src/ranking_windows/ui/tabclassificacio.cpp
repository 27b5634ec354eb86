/*
 * Fills the competition window's ranking grid and keeps its caption, buttons and current row in
 * step. A button or category click settles the caption and the mode, then rebuilds the list. The
 * rebuild lends the shared selection state its own club, category and mode, has the filter built,
 * runs the query of the view and puts the state back. The grid draws from m_llistat through a cell
 * callback that reads m_vista, so the view number and the loaded list have to change together.
 */
#include "ranking_windows/ui/tabclassificacio.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QTableView>

#include "common/state.h"
#include "common/ui/amplades.h"
#include "common/ui/current.h"
#include "common/units.h"
#include "ranking/ui/procediments.h"
#include "ranking_windows/consultes.h"
#include "store/storeerror.h"
#include "teams/ui/procediments.h"

namespace st = common::state;
using common::units::twipsToPixels;

namespace ranking_windows::ui {

TabClassificacio::TabClassificacio(const Controls &controls, QObject *parent) : QObject(parent), c(controls)
{
    m_llistat.setColumnes(6);
    m_llistat.setCela([this](int row, int column, int role) -> QVariant {
        if (role == Qt::DisplayRole)
            return textCela(row, column);
        if (role == Qt::TextAlignmentRole) {
            // Numbers go to the right: the place in each view, the score in column 2 of the team
            // view, the bib (1) and the value (5) in the others.
            if (column == 0 || (m_vista == 2 && column == 2) || (m_vista != 2 && (column == 1 || column == 5)))
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
        // The row of the participant (or team) selected in the list is marked by its background.
        bool actual = false;
        // Field 0 of a row is the club in the team view and the bib elsewhere; bibs are compared
        // as numbers, not as text. Without the matching callback no row is marked.
        if (m_vista == 2)
            actual = c.clubSeleccionat && m_llistat.camp(row, 0).toString() == c.clubSeleccionat();
        else if (c.dorsalSeleccionat)
            actual = llegirNombre(m_llistat.camp(row, 0)) == llegirNombre(c.dorsalSeleccionat());
        if (role == Qt::BackgroundRole)
            return actual ? QVariant(c.grid->palette().color(QPalette::Dark)) : QVariant();
        if (role == Qt::ForegroundRole && column == 0) {
            // The place is read back from its displayed text, so the three colours follow the
            // place the list shows; from 4 on the default colour stays.
            const int n = int(llegirNombre(m_llistat.textPosicio(row)));
            if (n == 1)
                return QColor(255, 255, 0);
            if (n == 2)
                return QColor(128, 128, 128);
            if (n == 3)
                return QColor(255, 0, 0);
        }
        return {};
    });
    if (c.grid) {
        c.grid->setModel(&m_llistat);
        c.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        c.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        c.grid->horizontalHeader()->hide();
        c.grid->installEventFilter(this);
        c.grid->setWordWrap(false);
        c.grid->horizontalHeader()->setResizeContentsPrecision(64);
        // The grid is hidden while it is rebuilt and when nothing is ranked; its place stays, so the
        // toolbar, caption and category box above it keep theirs.
        QSizePolicy politica = c.grid->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        c.grid->setSizePolicy(politica);
    }
}

bool TabClassificacio::eventFilter(QObject *watched, QEvent *event)
{
    // A "+" typed in the grid goes back to the bib box.
    if (watched == c.grid && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QLatin1String("+")) {
        // The key is consumed even when no focusNumero was given.
        if (c.focusNumero)
            c.focusNumero();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

int TabClassificacio::botoPremut() const
{
    // The lowest checked button wins; 9, the switch between individuals and groups, is the answer
    // when none of 1 to 8 is checked.
    for (int b = 1; b <= 8; ++b)
        if (c.botons[b] && c.botons[b]->isChecked())
            return b;
    return 9;
}

void TabClassificacio::TbClas_ButtonClick(int b)
{
    QString captio;
    // The team view disables the switch, button 9; the next other view enables it again, provided
    // TipusParticipants is 0.
    if (b == 2) {
        if (c.botons[9])
            c.botons[9]->setEnabled(false);
        const QString t = common::Missatge(17);
        // Only the first & is dropped, the shortcut mark of Qt captions: "E&quips" would become
        // "Equips".
        const int amp = t.indexOf(QLatin1Char('&'));
        captio = amp < 0 ? t : t.left(amp) + t.mid(amp + 1);
    } else {
        if (c.botons[9] && !c.botons[9]->isEnabled() && st::TipusParticipants == 0)
            c.botons[9]->setEnabled(true);
        if (b == 9)
            ConjuntsClas = !ConjuntsClas;
        // The caption names the mode now shown and the tooltip the opposite one, which the next
        // press brings, so ConjuntsClas has to be flipped before either text is made.
        captio = common::Missatge(69) + QLatin1Char(' ') + common::Missatge(ConjuntsClas ? 981 : 113);
        if (c.botons[9])
            c.botons[9]->setToolTip(common::Missatge(69) + QLatin1Char(' ') + common::Missatge(ConjuntsClas ? 113 : 981));
    }
    if (c.captio)
        c.captio->setText(captio);
    // With no category chosen the caption still changes but the list is not rebuilt.
    if (c.categoria && c.categoria->currentIndex() >= 0)
        ACTUALITZARLLISTATSCOMPETICIONS();
    if (c.focusLlista)
        c.focusLlista();
}

void TabClassificacio::CbCateg_Click()
{
    TbClas_ButtonClick(botoPremut());
}

void TabClassificacio::ACTUALITZARLLISTATSCOMPETICIONS()
{
    const int b = botoPremut();
    m_vista = b <= 8 ? b : 1;
    c.grid->setEnabled(true);
    c.grid->hide();
    // These copies go back into the shared state at the end of the method. A return added in
    // between would leave the rest of the program with this tab's club, category and mode.
    const int modeConjunts = st::ModeConjunts;
    const common::FiltreSeleccio filtre = st::FiltreSeleccio;
    const QString club = st::ClubSeleccio;
    const QString categoria = st::CategoriaSeleccio;
    st::ModeConjunts = ConjuntsClas ? 1 : 0;
    st::ClubSeleccio = common::Missatge(10);
    st::CategoriaSeleccio = c.categoria ? c.categoria->currentText() : QString();
    store::Database *db = c.baseDades ? c.baseDades() : nullptr;
    OpcionsConsulta o;
    o.desempat = st::OpcioDesempat != 0;
    o.resultatsCanviats = st::ResultatsCanviats == 1;
    try {
        if (m_vista == 2) {
            // The team results are made anew before the list reads them, and still under the mode
            // chosen above; ModeConjunts drops to 0 only afterwards, for the filter.
            if (db)
                teams::CreraMillorEquipResultats(*db, teams::FinestraEquips::Competicio, teams::categoriaDeLEstat());
            st::ModeConjunts = 0;
            st::CondicioFiltre = condicioEquips();
        } else {
            // Views 3 to 8 are the apparatus 1 to 6: view 5 asks for apparatus 3.
            st::CondicioFiltre = m_vista == 1 ? condicioTotal() : condicioAparell(m_vista - 2);
        }
        ranking::ConstruirSeleccio();
        o.filtre = st::FiltreSeleccio;
        m_llistat.setDatabase(db);
        if (db)
            m_llistat.executar(definicioPestanya(m_vista, o));
        else
            m_llistat.buidar();
    } catch (const store::StoreError &) {
        // A failed query ends as an empty list, so the grid stays hidden and the state below is
        // still restored.
        m_llistat.buidar();
    }
    // Columns: teams club and score; otherwise bib, name, club, category and the value.
    c.grid->setColumnWidth(0, twipsToPixels(550));
    if (m_vista == 2) {
        c.grid->setColumnWidth(1, twipsToPixels(2700));
        c.grid->setColumnWidth(2, twipsToPixels(1100));
        for (int col = 3; col <= 5; ++col)
            c.grid->setColumnHidden(col, true);
    } else {
        c.grid->setColumnWidth(1, twipsToPixels(400));
        c.grid->setColumnWidth(2, twipsToPixels(1300));
        for (int col = 3; col <= 5; ++col) {
            c.grid->setColumnHidden(col, false);
            c.grid->setColumnWidth(col, twipsToPixels(700));
        }
    }
    // The designed widths, widened where a text would be clipped; the place as wide as the last
    // place can be, whichever rows are on screen.
    for (int col = 0; col <= 5; ++col)
        if (!c.grid->isColumnHidden(col))
            c.grid->setColumnWidth(col, qMax(c.grid->columnWidth(col), static_cast<QAbstractItemView *>(c.grid)->sizeHintForColumn(col)));
    // The size hints above measure a limited number of rows, so the longest place text is sought
    // in the whole list: with 120 rows a "100" counts although only "1" to "20" are on screen.
    QString mesLlarg;
    for (int row = 0; row < m_llistat.files(); ++row)
        if (m_llistat.textPosicio(row).size() > mesLlarg.size())
            mesLlarg = m_llistat.textPosicio(row);
    c.grid->setColumnWidth(0, qMax(c.grid->columnWidth(0), common::ampladaCella(c.grid, mesLlarg)));
    if (m_llistat.files() > 0)
        c.grid->show();
    st::ClubSeleccio = club;
    st::CategoriaSeleccio = categoria;
    st::FiltreSeleccio = filtre;
    st::ModeConjunts = modeConjunts;
}

QString TabClassificacio::textCela(int row, int column) const
{
    if (column == 0)
        return m_llistat.textPosicio(row);
    // Column 0 is the place and no field of the query, hence column n shows field n - 1: the value
    // in column 5 is field 4, and the team score in column 2 is field 1.
    const int ultima = m_vista == 2 ? 2 : 5;
    if (column > ultima)
        return QString();
    const QVariant v = m_llistat.camp(row, column - 1);
    return column == ultima ? textValorPestanya(v) : v.toString();
}

void TabClassificacio::ACTUALITZARLLISTATSCOMPEBUSCARREGISTRE(const QVariant &dorsal, const QString &club)
{
    c.grid->hide();
    int fila = m_vista == 2 ? m_llistat.filaDe(0, club) : m_llistat.filaDe(0, dorsal);
    // In an empty list this gives -1, and then no row is made current.
    if (fila < 0)
        fila = m_llistat.files() - 1;
    if (fila >= 0) {
        c.grid->setCurrentIndex(m_llistat.index(fila, 0));
        c.grid->scrollTo(m_llistat.index(fila, 0));
    }
    if (m_llistat.files() > 0)
        c.grid->show();
}

PestanyaClassificacio *crearPestanyaClassificacio(const ControlsTabClassificacio &controls, QObject *parent)
{
    return new TabClassificacio(controls, parent);
}

}  // namespace ranking_windows::ui
