/*
 * Runs the organiser's window: a grid of the order of passage, a bib box, a subdivision list and a
 * toolbar, all working over one model. Form_Load opens the competition and fills the list and the
 * grid; edits go to the model, whose change signal raises ControlGravar, and nothing in the order
 * is written until GravarOrdrePas. The subdivision list mirrors the grid, so each change of
 * headers must refresh it and keep NumSubdivisions in step. Buttons, keys and closing all end in
 * the same few methods, and outside windows are reached through optional hooks.
 */
#include "passage_order/ui/form21.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/hookcheck.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/amplades.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "passage_order/subdivisions.h"
#include "passage_order/ui/form6.h"
#include "common/ui/situar.h"

namespace st = common::state;

namespace passage_order::ui {

namespace {

QString missatgeForm21(int code)
{
    return common::MissatgeOr(code, QString());
}

QString senseAmpersand(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Column widths of the grid in twips (the apparatus columns 400 each).
constexpr int AmpladesTwips[12] = {500, 500, 2180, 1610, 1000, 960, 400, 400, 400, 400, 400, 400};

// Runs a step with the hourglass pointer.
class Rellotge {
public:
    // Override cursors are stacked, so guards may nest: Form_Load holds one while CarregarOrdrePas
    // takes another, and each destructor removes only its own.
    Rellotge() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Rellotge() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

Form21::Form21(QWidget *parent, HooksOrganitzador hooks) : QDialog(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("Form21"));
    setModal(true);
    m_model.setIdioma(st::Idioma);
    crearControls();
    // Every change of the model marks the order as unsaved, also those made while loading. Code
    // that fills the grid from the file therefore sets ControlGravar back to 0 afterwards.
    connect(&m_model, &ModelOrdrePas::canviat, this, [this] { ControlGravar = 1; });
    connect(&m_model, &ModelOrdrePas::filaActualCanviada, this, [this](int) { seleccionarFilaActual(); });
}

Form21::~Form21() = default;

HooksOrganitzador &hooks()
{
    static HooksOrganitzador h;
    return h;
}

QStringList entradesBuides(const HooksOrganitzador &h)
{
    return common::entradesBuides({
        TORVEL_HOOK_ENTRY(h, captioOrdrePas),
        TORVEL_HOOK_ENTRY(h, SeguentGimnasta),
        TORVEL_HOOK_ENTRY(h, BuscarSubdivisions),
        TORVEL_HOOK_ENTRY(h, posarNumActual),
        TORVEL_HOOK_ENTRY(h, mostrarNumSeleccio),
        TORVEL_HOOK_ENTRY(h, AutomaticOriginal),
        TORVEL_HOOK_ENTRY(h, Sorteig),
        TORVEL_HOOK_ENTRY(h, Horari),
        TORVEL_HOOK_ENTRY(h, exercicisNous),
    });
}

void mostrarOrganitzador(QWidget *parent)
{
    // The window is shown only if the competition could be opened; otherwise Form_Load has already
    // given the error and the dialog is dropped.
    Form21 f(parent);
    if (f.Form_Load())
        f.exec();
}

void Form21::crearControls()
{
    auto *layout = new QVBoxLayout(this);

    m_stFormat = new QToolBar(this);
    m_stFormat->setObjectName(QStringLiteral("StFormat"));
    m_stFormat->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (int b = 1; b <= 11; ++b) {
        // Positions 4, 6 and 10 are separators but keep their number, so the buttons are 1, 2, 3,
        // 5, 7, 8, 9 and 11. StFormat_ButtonClick and the captions in Strings use these same
        // numbers.
        if (b == 4 || b == 6 || b == 10) {
            m_stFormat->addSeparator();
            continue;
        }
        QAction *a = m_stFormat->addAction(QString());
        a->setObjectName(QStringLiteral("StFormat%1").arg(b));
        connect(a, &QAction::triggered, this, [this, b] { StFormat_ButtonClick(b); });
        m_botons.insert(b, a);
    }
    layout->addWidget(m_stFormat);

    auto *fila = new QHBoxLayout;
    m_lab5 = new QLabel(this);
    m_cbSub = new QComboBox(this);
    m_cbSub->setObjectName(QStringLiteral("CbSub"));
    m_cbSub->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_cbSub->installEventFilter(this);
    // The activated signal comes only from the user's choice. Moving the index from code, as
    // seleccionarPrimeraEntrada does, does not insert a header.
    connect(m_cbSub, &QComboBox::activated, this, [this](int) { CbSub_Click(); });
    m_lab5->setBuddy(m_cbSub);
    m_lab4 = new QLabel(this);
    m_txNum = new QLineEdit(this);
    m_txNum->setObjectName(QStringLiteral("TxNum"));
    m_txNum->setMaxLength(4);
    m_txNum->setMinimumWidth(m_txNum->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    m_txNum->setMaximumWidth(m_txNum->minimumWidth() * 2);
    m_txNum->installEventFilter(this);
    m_lab4->setBuddy(m_txNum);
    QToolButton *botonsNum[2];
    for (int i = 0; i < 2; ++i) {
        m_btNum[i] = new QAction(this);
        // The two actions are numbered 1 and 3, the values BtNum_ButtonClick expects: 1 adds the
        // bib, 3 searches for it.
        m_btNum[i]->setObjectName(QStringLiteral("BtNum%1").arg(i == 0 ? 1 : 3));
        botonsNum[i] = new QToolButton(this);
        botonsNum[i]->setDefaultAction(m_btNum[i]);
        botonsNum[i]->setAutoRaise(true);
        botonsNum[i]->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    connect(m_btNum[0], &QAction::triggered, this, [this] { BtNum_ButtonClick(1); });
    connect(m_btNum[1], &QAction::triggered, this, [this] { BtNum_ButtonClick(3); });
    m_lab6 = new QLabel(this);
    for (int i = 0; i < 2; ++i) {
        m_chCom[i] = new QCheckBox(i == 0 ? QStringLiteral("2") : QStringLiteral("4"), this);
        m_chCom[i]->setObjectName(QStringLiteral("ChCom%1").arg(i));
        // The clicked signal is not sent by setChecked, so setting the boxes in Form_Load, or
        // clearing the other one in ChCom_Click, does not save the setting again.
        connect(m_chCom[i], &QCheckBox::clicked, this, [this, i] { ChCom_Click(i); });
    }
    fila->addWidget(m_lab5);
    fila->addWidget(m_cbSub);
    fila->addSpacing(12);
    fila->addWidget(m_lab4);
    fila->addWidget(m_txNum);
    fila->addWidget(botonsNum[0]);
    fila->addWidget(botonsNum[1]);
    fila->addSpacing(12);
    fila->addWidget(m_lab6);
    fila->addWidget(m_chCom[0]);
    fila->addWidget(m_chCom[1]);
    fila->addStretch(1);
    layout->addLayout(fila);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel3D2"));
    auto *panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_gdRot = new QTableView(m_panel);
    m_gdRot->setObjectName(QStringLiteral("GdRot"));
    m_gdRot->setModel(&m_model);
    m_gdRot->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_gdRot->setSelectionMode(QAbstractItemView::SingleSelection);
    m_gdRot->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_gdRot->setTabKeyNavigation(false);
    m_gdRot->verticalHeader()->hide();
    m_gdRot->verticalHeader()->setDefaultSectionSize(m_gdRot->fontMetrics().height() + 6);
    m_gdRot->horizontalHeader()->setHighlightSections(false);
    m_gdRot->installEventFilter(this);
    connect(m_gdRot, &QTableView::clicked, this,
            [this](const QModelIndex &index) { GdRot_Click(index.row(), index.column()); });
    // One half of the link between view and model: moving in the grid sets the model's current
    // row. The other half is seleccionarFilaActual, which compares the index before setting it so
    // that the two do not keep calling each other.
    connect(m_gdRot->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_model.setFilaActual(current.row());
            });
    panelLayout->addWidget(m_gdRot);
    layout->addWidget(m_panel, 1);

    m_pnCent = new QProgressBar(this);
    m_pnCent->setObjectName(QStringLiteral("PnCent"));
    m_pnCent->setRange(0, 100);
    m_pnCent->hide();
    layout->addWidget(m_pnCent);

    amplades();
    resize(common::units::twipsToPixels(QSize(10200, 8200)));
}

void Form21::amplades()
{
    QHeaderView *h = m_gdRot->horizontalHeader();
    for (int c = 0; c < 12; ++c) {
        // A column is never narrower than its header text. That text depends on the language, so
        // Strings calls this again after changing it.
        int amplada = qMax(common::units::twipsToPixels(AmpladesTwips[c]), h->sectionSizeHint(c));
        // The order and the bib hold up to five digits in a large competition.
        if (c == ModelOrdrePas::ColOrdrePas || c == ModelOrdrePas::ColNum)
            amplada = qMax(amplada, common::ampladaCella(m_gdRot, QStringLiteral("00000")));
        h->resizeSection(c, amplada);
    }
    h->setSectionResizeMode(ModelOrdrePas::ColNom, QHeaderView::Stretch);
    // These two columns are hidden from the user only; the model still holds their values.
    m_gdRot->setColumnHidden(ModelOrdrePas::ColRotacio, true);
    m_gdRot->setColumnHidden(ModelOrdrePas::ColConjunt, true);
}

QAction *Form21::boto(int button) const
{
    return m_botons.value(button);
}

// The combination in force: 2, 4, or 0 with neither box ticked. ChCom_Click keeps the two boxes
// from being ticked together.
int Form21::combinacio() const
{
    if (m_chCom[0]->isChecked())
        return 2;
    if (m_chCom[1]->isChecked())
        return 4;
    return 0;
}

OpcionsOrganitzador Form21::opcions() const
{
    OpcionsOrganitzador o;
    o.fitxerGeneral = common::Paths::programFile(QStringLiteral("General.mdb"));
    o.combinacio = combinacio();
    return o;
}

void Form21::errorBaseDades(const store::StoreError &e)
{
    common::Dialogs::message(this, QMessageBox::Critical, missatgeForm21(321),
                             QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e));
}

void Form21::Strings()
{
    const QString caption = m_hooks.captioOrdrePas ? m_hooks.captioOrdrePas() : missatgeForm21(195);
    setWindowTitle(senseAmpersand(caption));
    m_lab5->setText(missatgeForm21(311));
    m_lab4->setText(missatgeForm21(314));
    m_lab6->setText(missatgeForm21(983));
    m_btNum[0]->setText(missatgeForm21(405));
    m_btNum[0]->setToolTip(missatgeForm21(405) + QLatin1Char(' ') + missatgeForm21(143) + QStringLiteral(" Key: {Intro}"));
    m_btNum[1]->setText(missatgeForm21(873));
    m_btNum[1]->setToolTip(missatgeForm21(873) + QLatin1Char(' ') + missatgeForm21(143) + QStringLiteral(" Key: {+}"));
    // Button number to message code. Each key must be a button made in crearControls, because a
    // number without one, such as 4, gives a null action that the loop would dereference.
    const QHash<int, int> codis = {{1, 316}, {2, 315}, {3, 95}, {5, 317}, {7, 273}, {8, 310}, {9, 103}, {11, 94}};
    for (auto it = codis.begin(); it != codis.end(); ++it) {
        m_botons.value(it.key())->setText(missatgeForm21(it.value()));
        m_botons.value(it.key())->setToolTip(senseAmpersand(missatgeForm21(it.value())));
    }
    m_model.setIdioma(st::Idioma);
    amplades();
}

bool Form21::Form_Load()
{
    Rellotge rellotge;
    common::situarFinestra(this);
    Strings();
    ControlGravar = 0;
    AutomaticPendent = 0;
    try {
        // The database stays open for the life of the window and is closed in Form_Unload. If
        // opening it or reading the combination fails, the load ends here with false.
        m_db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        const int combi = llegirCombiApa(m_db);
        m_chCom[0]->setChecked(combi == 2);
        m_chCom[1]->setChecked(combi == 4);
    } catch (const store::StoreError &e) {
        errorBaseDades(e);
        return false;
    }
    // The list is filled from the file first; loading the grid then adds the entries for the
    // subdivisions it holds.
    OmplirSubdivisions();
    CarregarOrdrePas();
    // Loading rows may have raised the unsaved mark through the model's signal, so it is lowered
    // last.
    ControlGravar = 0;
    return true;
}

void Form21::Form_Activate()
{
    if (st::AccioOrganitzador == 1) {
        // The request is cleared before the question is asked. The message box takes and returns
        // the activation, and a request still standing would start this method again.
        st::AccioOrganitzador = 0;
        if (common::Dialogs::message(this, QMessageBox::Question, missatgeForm21(321), missatgeForm21(343), QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes)
            == QMessageBox::Yes)
            StFormat_ButtonClick(5);
        else
            AutomaticPendent = 1;
    }
    if (st::AccioOrganitzador == 2) {
        st::AccioOrganitzador = 0;
        recarregar();
        OmplirSubdivisions();
        ControlGravar = 0;
    }
    seleccionarFilaActual();
}

void Form21::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The work waits for the event loop, because Form_Activate can open message boxes and should
    // not do so inside the event. The window may be closed in the meantime, hence the second look
    // at m_tancat.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_tancat && st::AccioOrganitzador != 0)
        QTimer::singleShot(0, this, [this] {
            if (!m_tancat)
                Form_Activate();
        });
}

// ---- Subdivision list ------------------------------------------------------------------------------

namespace {

// The list's entries: first the subdivisions that can still be placed (the entry's number: choosing
// it inserts the header), then, after a separator, those the grid holds (choosing one goes to its
// end). The data of an entry of the second kind is its number, negated.
constexpr int RolSubdivisio = Qt::UserRole;

// Only entries with a positive number count as new. A separator has no such data and reads as 0,
// so scans from the top stop there, before the negative entries of the grid.
bool esEntradaNova(const QComboBox *cb, int i)
{
    return cb->itemData(i, RolSubdivisio).toInt() > 0;
}

}  // namespace

void Form21::afegirEntrada(int n)
{
    const QString text = entradaSubdivisio(n, st::Idioma);
    int at = 0;
    // A subdivision already on offer is not added twice, so callers need not check first.
    for (; at < m_cbSub->count() && esEntradaNova(m_cbSub, at); ++at) {
        if (m_cbSub->itemText(at) == text)
            return;
    }
    // The new ones are sorted: the two leading blanks of 1-9 keep them in numeric order.
    at = 0;
    // Finds the sorted place by text. A blank sorts before a digit, so "  9ª" stays ahead of
    // "10ª", and 10 goes in between 9 and 11.
    while (at < m_cbSub->count() && esEntradaNova(m_cbSub, at) && m_cbSub->itemText(at) < text)
        ++at;
    m_cbSub->insertItem(at, text, n);
}

void Form21::entradesALaGraella()
{
    // The flag's earlier value is put back at the end: OmplirSubdivisions calls this while it is
    // itself filling the list, and clearing the flag here would lift its guard too early.
    const bool omplint = m_omplintLlista;
    m_omplintLlista = true;
    int primera = 0;
    while (primera < m_cbSub->count() && esEntradaNova(m_cbSub, primera))
        ++primera;
    // Removing always at the same index works because the later entries move up. The separator
    // goes with them, and the new entries above are left alone.
    while (m_cbSub->count() > primera)
        m_cbSub->removeItem(primera);
    const QVector<int> subs = m_model.subdivisionsALaGraella();
    // The separator is needed only when both parts have entries.
    if (!subs.isEmpty() && primera > 0)
        m_cbSub->insertSeparator(primera);
    for (int n : subs) {
        // The negated number marks the entry as one to go to: for subdivision 3 the data is -3,
        // and CbSub_Click negates it again to find the row. The leading blanks serve only sorting,
        // so they are trimmed here.
        m_cbSub->addItem(missatgeForm21(1370).arg(entradaSubdivisio(n, st::Idioma).trimmed()), -n);
        m_cbSub->setItemData(m_cbSub->count() - 1, missatgeForm21(1371), Qt::ToolTipRole);
    }
    m_omplintLlista = omplint;
}

void Form21::seleccionarPrimeraEntrada()
{
    // The flag ends as false whatever it was before, so a caller that is filling the list must
    // call this last.
    m_omplintLlista = true;
    m_cbSub->setCurrentIndex(m_cbSub->count() > 0 ? 0 : -1);
    m_omplintLlista = false;
}

void Form21::OmplirSubdivisions()
{
    m_omplintLlista = true;
    m_cbSub->clear();
    SubdivisionsRot s;
    try {
        s = passage_order::OmplirSubdivisions(m_db);
    } catch (const store::StoreError &) {
        // A failed read gives no message; the list then offers all the subdivisions from 1 to 20.
        for (int n = 1; n <= MaxSubdivisions; ++n)
            s.lliures.append(n);
    }
    st::NumSubdivisions = s.numSubdivisions;
    for (int n : s.lliures)
        afegirEntrada(n);
    entradesALaGraella();
    m_omplintLlista = false;
    seleccionarPrimeraEntrada();
}

void Form21::CbSub_Click()
{
    const int entrada = m_cbSub->currentIndex();
    if (!m_omplintLlista && entrada >= 0 && m_cbSub->itemData(entrada, RolSubdivisio).toInt() < 0) {
        // A subdivision the grid holds: its last row becomes current, where Insert adds.
        const int fila = m_model.finalDeSubdivisio(-m_cbSub->itemData(entrada, RolSubdivisio).toInt());
        seleccionarPrimeraEntrada();
        if (fila >= 0)
            m_model.setFilaActual(fila);
        focusTxNum();
        return;
    }
    // Nothing is inserted once there are 20 subdivisions, while the list is being filled, or for
    // an entry that is not new. The focus still returns to the bib box.
    if (st::NumSubdivisions > MaxSubdivisions - 1 || m_omplintLlista || entrada < 0 || !esEntradaNova(m_cbSub, entrada)) {
        focusTxNum();
        return;
    }
    // The number is read before the entry is removed, since removing it changes the current text.
    const int n = subdivisioDEntrada(m_cbSub->currentText());
    m_model.inserirCapcalera(n);
    ++st::NumSubdivisions;
    // The entry moves from one part of the list to the other: it is taken from the new ones here,
    // and the rebuild below finds it among the grid's headers.
    m_cbSub->removeItem(entrada);
    entradesALaGraella();
    seleccionarPrimeraEntrada();
    focusTxNum();
}

void Form21::EsborrarSubdivisio()
{
    // Reads the subdivision of the current row, so it must run before the header is deleted from
    // the model; afterwards the row would no longer tell which number to offer again.
    const int n = m_model.subdivisioDeFila(m_model.filaActual());
    if (n > 0)
        afegirEntrada(n);
    seleccionarPrimeraEntrada();
}

// ---- Grid ----------------------------------------------------------------------------------------

void Form21::CarregarOrdrePas()
{
    Rellotge rellotge;
    try {
        passage_order::CarregarOrdrePas(m_db, m_model);
    } catch (const store::StoreError &e) {
        errorBaseDades(e);
    }
    // Done after a failure too, so that the list shows what the grid really holds.
    entradesALaGraella();
}

void Form21::recarregar()
{
    // The grid is emptied before the rows are read again. Callers lower ControlGravar afterwards,
    // since these changes can raise it.
    m_model.buidar();
    CarregarOrdrePas();
}

void Form21::seleccionarFilaActual()
{
    const int row = m_model.filaActual();
    if (row < 0) {
        m_gdRot->clearSelection();
        return;
    }
    // Keeps the column the user was in; with no current cell it starts at the bib column.
    const int col = m_gdRot->currentIndex().isValid() ? m_gdRot->currentIndex().column() : ModelOrdrePas::ColNum;
    const QModelIndex index = m_model.index(row, col);
    if (m_gdRot->currentIndex() != index)
        m_gdRot->setCurrentIndex(index);
    m_gdRot->selectRow(row);
    m_gdRot->scrollTo(index);
}

void Form21::BuscarGimnasta()
{
    AparellsCategoria aparells;
    try {
        aparells = aparellsCategoria(m_db, opcions().fitxerGeneral, CategoriaGimnasta, ConjuntGimnasta);
    } catch (const store::StoreError &) {
        // When the apparatus cannot be read, the next apparatus is left at 0 and no message is
        // given.
        AparellSeguent = 0;
        return;
    }
    AparellSeguent = passage_order::BuscarGimnasta(m_model.files(), m_model.filaActual(), m_txNum->text(),
                                                   CategoriaGimnasta, combinacio(), aparells);
}

void Form21::CambiarRotacio()
{
    // NumGimnasta is the bib last added by BtNum_ButtonClick or last deleted by EsborrarElement,
    // so this must follow one of them.
    m_model.CambiarRotacio(NumGimnasta);
}

void Form21::BtNum_ButtonClick(int button)
{
    const QString text = m_txNum->text();
    if (button == 1) {
        if (text.isEmpty())
            return;
        Afegiment a;
        {
            // The inner block ends the hourglass before the messages about the result are shown.
            Rellotge rellotge;
            try {
                a = afegirCompetidor(m_db, m_model, text, opcions());
            } catch (const store::StoreError &e) {
                errorBaseDades(e);
            }
        }
        // These are kept whatever the result was; NumGimnasta changes only when a row was really
        // added.
        AparellSeguent = a.aparell;
        CategoriaGimnasta = a.categoria;
        ConjuntGimnasta = a.conjunt;
        if (a.resultat == ResultatAfegir::Afegit) {
            NumGimnasta = m_model.fila(a.fila).numValor();
        } else if (a.resultat == ResultatAfegir::NoExisteix) {
            common::Dialogs::message(this, QMessageBox::Critical, missatgeForm21(321),
                                     missatgeForm21(242) + QLatin1Char(' ') + text + QLatin1Char(' ') + missatgeForm21(243));
        } else if (a.resultat == ResultatAfegir::SenseAparells && !ModeAutomatic) {
            // Reached only outside the automatic mode, where a competitor without apparatus would
            // otherwise stop the run with a message.
            common::Dialogs::message(this, QMessageBox::Critical, missatgeForm21(86) + QLatin1Char(' ') + missatgeForm21(278),
                                     missatgeForm21(170) + QLatin1Char(' ') + text + QLatin1Char(' ') + a.cognoms.toUpper()
                                         + QLatin1Char(' ') + missatgeForm21(984));
        }
    } else if (button == 3) {
        // A search that finds nothing is reported only if a bib was typed; an empty box gives no
        // message.
        if (!m_model.cercar(text) && !text.isEmpty())
            common::Dialogs::message(this, QMessageBox::Critical, missatgeForm21(321),
                                     missatgeForm21(242) + QLatin1Char(' ') + text + QLatin1Char(' ') + missatgeForm21(243));
    }
    focusTxNum();
}

void Form21::EsborrarElement()
{
    const int row = m_model.filaActual();
    if (row >= 0) {
        if (m_model.actualEsCapcalera()) {
            // A header with nothing under it is deleted without asking, with the answer standing
            // at No. Otherwise Yes and No both delete the header and differ in the value passed to
            // esborrarCapcalera, while Cancel leaves everything as it is.
            QMessageBox::StandardButton resposta = QMessageBox::No;
            if (m_model.capcaleraAmbElements()) {
                const QString nom = m_model.fila(row).nom;
                // Takes the ordinal from the header's first word: "PRIMERA SUBDIVISIÓ" gives
                // "primera" for the question.
                const QString ordinalText = nom.left(nom.indexOf(QLatin1Char(' '))).toLower();
                resposta = common::Dialogs::message(
                    this, QMessageBox::Question, missatgeForm21(321),
                    missatgeForm21(327) + QLatin1Char(' ') + missatgeForm21(329) + QLatin1Char(' ') + ordinalText + QLatin1Char(' ') + missatgeForm21(319)
                        + QStringLiteral(" ?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
            }
            if (resposta != QMessageBox::Cancel) {
                // The order matters: the number is offered again while its header still exists,
                // then the header goes, and only then can the list be rebuilt from the grid.
                EsborrarSubdivisio();
                m_model.esborrarCapcalera(resposta == QMessageBox::Yes);
                // The count never falls below 0.
                st::NumSubdivisions = qMax(0, st::NumSubdivisions - 1);
                entradesALaGraella();
                seleccionarPrimeraEntrada();
            }
        } else {
            // The bib is kept before the row is deleted, as it cannot be read from the model
            // afterwards.
            NumGimnasta = m_model.fila(row).numValor();
            m_model.esborrarCompetidor();
        }
    }
    focusTxNum();
}

void Form21::GdRot_Click(int row, int column)
{
    if (row < 0 || row >= m_model.rowCount())
        return;
    const FilaOrdre &f = m_model.fila(row);
    if (column >= ModelOrdrePas::ColCorda && column <= ModelOrdrePas::ColMans) {
        // Header rows have no apparatus to change.
        if (!f.esCompetidor())
            return;
        ControlGravar = 1;
        AparellsCategoria aparells;
        try {
            aparells = aparellsCategoria(m_db, opcions().fitxerGeneral, f.categoria, f.conjunt != QLatin1String("0"));
        } catch (const store::StoreError &) {
            return;
        }
        // The columns are turned into apparatus numbers by taking away 5: column 6 passes 1 and
        // column 11 passes 6.
        m_model.canviarAparell(row, column - 5, aparells);
        return;
    }
    // A click on another column puts the row's bib in the box, ready for Enter or a search.
    m_txNum->setText(f.num);
}

void Form21::ChCom_Click(int index)
{
    // Ticking one box clears the other, but a ticked box can also be unticked; then neither is set
    // and 0 is saved.
    if (m_chCom[index]->isChecked())
        m_chCom[1 - index]->setChecked(false);
    try {
        gravarCombiApa(m_db, combinacio());
    } catch (const store::StoreError &e) {
        errorBaseDades(e);
    }
    focusTxNum();
}

// ---- Saving ----------------------------------------------------------------------------------------

bool Form21::GravarOrdrePas()
{
    // Results are erased only if some exist and the user says Yes to both questions. Each of them
    // defaults to No, and a No to either still saves the order without erasing.
    bool esborrar = false;
    try {
        const int c = comptarAmbResultats(m_db);
        if (c > 0
            && common::Dialogs::message(this, QMessageBox::Warning, missatgeForm21(321),
                                        missatgeForm21(346) + QLatin1Char(' ') + QString::number(c) + QLatin1Char(' ') + missatgeForm21(347),
                                        QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   == QMessageBox::Yes
            && common::Dialogs::message(this, QMessageBox::Warning, missatgeForm21(321), missatgeForm21(348), QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No)
                   == QMessageBox::Yes)
            esborrar = true;
        // Starts after the two questions, so they are shown with the normal pointer.
        Rellotge rellotge;
        m_pnCent->setValue(0);
        m_pnCent->show();
        const ResultatGravar r = passage_order::GravarOrdrePas(m_db, m_model, esborrar, m_hooks.exercicisNous);
        m_pnCent->setValue(100);
        if (r.participantsCanviats || r.ordreCanviat) {
            // The grid's bibs no longer stand for the people it shows, or the order of passage
            // gained or lost exercises elsewhere: nothing was written, and the organiser starts
            // again from the file as it is now.
            m_pnCent->hide();
            m_gdRot->setUpdatesEnabled(true);  // the grid fills the bar's place behind the message
            common::Dialogs::message(this, QMessageBox::Warning, missatgeForm21(321),
                                     missatgeForm21(r.participantsCanviats ? 1240 : 1275));
            recarregar();
            ControlGravar = 0;
            OmplirSubdivisions();
            return false;
        }
    } catch (const store::StoreError &e) {
        m_pnCent->hide();
        errorBaseDades(e);
        return false;
    }
    if (esborrar) {
        // The selection by criterion on a results column no longer holds.
        if (st::ColumnaCriteri != 0 && st::NumFilesSeleccio != 0 && st::ColumnaCriteriDesada > 5
            && st::ColumnaCriteriDesada < 13) {
            st::buidarSeleccio();
            if (m_hooks.mostrarNumSeleccio)
                m_hooks.mostrarNumSeleccio(0);
        }
        st::ResultatsCanviats = 1;
        st::CriteriAplicat = 1;
    }
    // Reached only when the order was written. After a store error ControlGravar keeps its value,
    // so the changes still count as unsaved and closing asks about them.
    ControlGravar = 0;
    m_pnCent->hide();
    OmplirSubdivisions();
    return true;
}

void Form21::gravarIRecarregar()
{
    // The scroll position and the current row are taken before saving, because the reload empties
    // the grid and loses both.
    const int primeraVisible = m_gdRot->verticalScrollBar()->value();
    const int actual = m_model.filaActual();
    // Painting is stopped so that the grid does not flash empty and jump during the reload. It is
    // allowed again at the end, whether or not the save succeeded.
    m_gdRot->setUpdatesEnabled(false);
    if (GravarOrdrePas()) {
        recarregar();
        ControlGravar = 0;
        m_model.setFilaActual(actual);
        m_gdRot->verticalScrollBar()->setValue(primeraVisible);
        seleccionarFilaActual();
    }
    m_gdRot->setUpdatesEnabled(true);
}

// ---- Toolbar -----------------------------------------------------------------------------------------

void Form21::StFormat_ButtonClick(int button)
{
    switch (button) {
    case 1:
        // With no unsaved change the button only returns the focus to the bib box.
        if (ControlGravar == 1)
            gravarIRecarregar();
        focusTxNum();
        break;
    case 2: {
        // Clears the grid only, without touching the file. All twenty subdivisions are on offer
        // again, the count starts from 0, and the empty order is marked as unsaved so that it can
        // be saved or discarded.
        m_model.buidar();
        m_omplintLlista = true;
        m_cbSub->clear();
        for (int n = 1; n <= MaxSubdivisions; ++n)
            afegirEntrada(n);
        entradesALaGraella();
        m_omplintLlista = false;
        seleccionarPrimeraEntrada();
        st::NumSubdivisions = 0;
        ControlGravar = 1;
        AutomaticPendent = 0;
        focusTxNum();
        break;
    }
    case 3:
        EsborrarElement();
        break;
    case 5:
        // A hook that has not been set leaves its button without effect.
        if (m_hooks.AutomaticOriginal)
            m_hooks.AutomaticOriginal(*this);
        break;
    case 7:
        if (m_hooks.Sorteig) {
            m_hooks.Sorteig(*this);
            // Carries out at once whatever request the draw left in AccioOrganitzador, without
            // waiting for the window to be activated.
            Form_Activate();
        }
        break;
    case 8:
        if (m_model.rowCount() > 0 && m_hooks.Horari)
            m_hooks.Horari(*this);
        break;
    case 9: {
        if (ControlGravar == 1
            && common::Dialogs::message(this, QMessageBox::Question, missatgeForm21(321), missatgeForm21(320), QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No)
                   == QMessageBox::Yes)
            gravarIRecarregar();
        {
            // The inner block destroys the control window before Form_Activate runs.
            Form6 control(windowTitle(), this);
            control.exec();
        }
        Form_Activate();
        break;
    }
    case 11:
        // Set before close(), which runs Form_Unload and its hooks on the way out.
        st::AnarAGimnasta = 1;
        close();
        break;
    default:
        break;
    }
}

// ---- Closing -----------------------------------------------------------------------------------------

void Form21::Form_Unload()
{
    // Closing passes here twice, because QDialog::closeEvent calls reject() on a visible dialog
    // and both are overridden. The flag lets the questions and hooks run once.
    if (m_tancat)
        return;
    // Set before the first message, so that the activation changes caused by the messages below do
    // not start Form_Activate on a closing window.
    m_tancat = true;
    if (ControlGravar == 1
        && common::Dialogs::message(this, QMessageBox::Question, missatgeForm21(321), missatgeForm21(320), QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No)
               == QMessageBox::Yes)
        GravarOrdrePas();
    // Pending means that the completion was declined on entering and not run since. It is asked
    // after the save, and here Yes is the default.
    if (AutomaticPendent == 1
        && common::Dialogs::message(this, QMessageBox::Question, missatgeForm21(321), missatgeForm21(344), QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::Yes)
               == QMessageBox::Yes)
        StFormat_ButtonClick(5);
    // Closed only now, because both the save and the automatic completion above work on this
    // connection.
    m_db.close();
    {
        // The control window is always built but shown only when it finds problems.
        Form6 control(windowTitle(), this);
        if (control.teProblemes())
            control.exec();
    }
    Rellotge rellotge;
    // The caller's window is brought up to date last, after any save has been done. Each hook is
    // optional.
    if (m_hooks.SeguentGimnasta)
        m_hooks.SeguentGimnasta();
    if (m_hooks.BuscarSubdivisions)
        m_hooks.BuscarSubdivisions();
    if (m_hooks.posarNumActual)
        m_hooks.posarNumActual(st::NumActual);
}

void Form21::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}

void Form21::reject()
{
    // Escape comes straight here without a close event, so the same closing steps must run from
    // this path too.
    Form_Unload();
    QDialog::reject();
}

// ---- Keyboard and focus ------------------------------------------------------------------------------

void Form21::focusTxNum()
{
    m_txNum->setFocus(Qt::OtherFocusReason);
    // With the text selected, the next bib typed replaces the old one.
    m_txNum->selectAll();
}

bool Form21::teclaTxNum(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is consumed, so it does not reach the dialog, where Enter could press a default
        // button.
        BtNum_ButtonClick(1);
        m_txNum->selectAll();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The focus goes to the grid with the first arrow key, so the following ones are handled
        // by the table itself.
        m_gdRot->setFocus();
        if (m_model.rowCount() > 0)
            m_model.setFilaActual(m_model.filaActual() + (e->key() == Qt::Key_Up ? -1 : 1));
        seleccionarFilaActual();
        return true;
    // Delete acts on the grid's current row, not on the text in the box.
    case Qt::Key_Delete:
        StFormat_ButtonClick(3);
        return true;
    default:
        break;
    }
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c == QLatin1Char('+')) {
        BtNum_ButtonClick(3);
        return true;
    }
    // Digits and erasing keys are left to the line edit, which does the editing.
    if (c.isDigit() || c == QChar(8) || c == QChar(21) || e->key() == Qt::Key_Backspace)
        return false;
    // Any other printable character is refused with a beep. Control characters fall through to the
    // line edit, so keys such as Ctrl+C still work.
    if (c.isPrint()) {
        QApplication::beep();
        return true;
    }
    return false;
}

bool Form21::teclaGdRot(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Adds the bib in the box, which a click on a row may have filled, not the row under the
        // cursor.
        BtNum_ButtonClick(1);
        return true;
    case Qt::Key_Delete:
        StFormat_ButtonClick(3);
        return true;
    case Qt::Key_Backspace:
        m_txNum->clear();
        m_txNum->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        break;
    }
    const QString text = e->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.isDigit()) {
        m_txNum->setFocus(Qt::OtherFocusReason);
        m_txNum->setText(QString(c));
        // Taking the focus selects the box's text in eventFilter. The digit must be left
        // unselected with the cursor after it, so that typing 4 and then 2 gives 42 and not 2.
        m_txNum->deselect();
        m_txNum->setCursorPosition(1);
        return true;
    }
    if (c == QLatin1Char('+')) {
        BtNum_ButtonClick(3);
        return true;
    }
    if (c.isPrint()) {
        QApplication::beep();
        return true;
    }
    // Keys not handled here, such as the arrows, go on to the table; the row it moves to reaches
    // the model through currentRowChanged.
    return false;
}

bool Form21::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_txNum) {
        if (event->type() == QEvent::KeyPress)
            return teclaTxNum(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusIn) {
            // A mouse press places the cursor after the focus arrives and would undo the
            // selection, so in that case the selecting waits for the event loop. By keyboard it
            // can be done at once.
            if (static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, m_txNum, [this] { m_txNum->selectAll(); });
            else
                m_txNum->selectAll();
        }
    } else if (watched == m_gdRot && event->type() == QEvent::KeyPress) {
        return teclaGdRot(static_cast<QKeyEvent *>(event));
    } else if (watched == m_cbSub && event->type() == QEvent::FocusIn && m_cbSub->count() == 0) {
        // An empty list has nothing to choose, so the focus goes to the bib box, once the current
        // focus change has finished.
        QTimer::singleShot(0, this, [this] { focusTxNum(); });
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace passage_order::ui
