/*
 * Runs the editor window of one print format, with a tab of page items and, for a body format, a
 * tab of settings and body elements. The session's tabEditor says which list the actions work on:
 * 0 for the page items, 2 for the body. Adding, changing, deleting, aligning and copying go
 * through a child dialog or the store, after which refrescar reads the lists again and puts the
 * selection back by key. The body settings live in m_conf, loaded once by the constructor; each
 * finished change in a box copies the boxes into it and writes the settings as a whole.
 */
#include <algorithm>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "common/units.h"
#include "format_designer/ui/colors.h"
#include "format_designer/ui/finestres.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace format_designer::ui {

namespace st = common::state;

namespace {

// The action has no text, so the tooltip carries the caption and the key letter. That letter is
// only words here: eventFilter is what makes the key work.
QAction *accioEditor(QToolBar *bar, const QString &icon, const QString &tooltip)
{
    QAction *a = bar->addAction(common::pictureIcon(icon), QString());
    a->setToolTip(tooltip);
    return a;
}

// The number of captions fixes the number of columns, so omplirGraella must supply cells in the
// same order. Selection is one whole row at a time, which lets itemSeleccionat answer with a
// single key.
QTableWidget *graella(QWidget *parent, const QString &name, const QStringList &captions)
{
    auto *g = new QTableWidget(0, int(captions.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(captions);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return g;
}

// Both colours go through the style sheet as #rrggbb names; it sets no font, so the font given to
// the label by mostrarColors still applies.
void posarMostra(QLabel *sample, qint64 font, qint64 fons)
{
    sample->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid gray; }")
                              .arg(common::units::vbColorToQColor(font).name(), common::units::vbColorToQColor(fons).name()));
}

}  // namespace

// Builds the widgets first, then loads the settings, and connects the settings boxes last, so that
// filling them does not write the same values back to the database.
FormatAcces::FormatAcces(Sessio &sessio, QWidget *parent) : QDialog(parent), m_s(sessio)
{
    setObjectName(QStringLiteral("FormatAcces"));
    setWindowTitle(m_s.nom);
    // The session outlives this window and is shared with its child dialogs, so what an earlier
    // editor left there is reset. tabEditor 0 matches the tab shown first.
    m_s.colorFontPerDefecte = 0;
    m_s.colorFonsPerDefecte = 0;
    m_s.tabEditor = 0;
    const QString partida = m(621);
    auto *layout = new QVBoxLayout(this);
    auto *bars = new QHBoxLayout;
    StFormat = new QToolBar(this);
    StFormat->setObjectName(QStringLiteral("StFormat"));
    acAfegir = accioEditor(StFormat, QStringLiteral("add"), m(279) + QLatin1Char(' ') + partida + QStringLiteral(" (A) "));
    acModificar = accioEditor(StFormat, QStringLiteral("edit"), m(410) + QLatin1Char(' ') + partida + QStringLiteral(" (M) "));
    acEsborrar = accioEditor(StFormat, QStringLiteral("delete"), m(603) + QLatin1Char(' ') + partida + QStringLiteral(" (E) "));
    StFormat->addSeparator();
    acAlinear = accioEditor(StFormat, QStringLiteral("columns"), m(622) + QLatin1Char(' ') + partida + QStringLiteral(" (L) "));
    acCopiar = accioEditor(StFormat, QStringLiteral("import"), m(149));
    StFormat->addSeparator();
    acTancar = accioEditor(StFormat, QStringLiteral("exit"), m(605) + QStringLiteral(" (S) "));
    bars->addWidget(StFormat, 1);
    auto *pre = new QToolBar(this);
    pre->setObjectName(QStringLiteral("TbPre"));
    pre->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    acPre = pre->addAction(common::pictureIcon(QStringLiteral("print")), m(1049));
    bars->addWidget(pre);
    layout->addLayout(bars);

    TbFormat = new QTabWidget(this);
    TbFormat->setObjectName(QStringLiteral("TbFormat"));
    SgFormat = graella(TbFormat, QStringLiteral("SgFormat"), {m(562), m(625), m(396), m(626), m(627), m(628)});
    TbFormat->addTab(SgFormat, QStringLiteral("&") + m(623));

    auto *cos = new QWidget(TbFormat);
    auto *cosLayout = new QVBoxLayout(cos);
    auto *top = new QHBoxLayout;
    auto *frDades = new QGroupBox(m(631), cos);
    auto *dades = new QGridLayout(frDades);
    TxLinI = new QLineEdit(frDades);
    TxLinI->setObjectName(QStringLiteral("TxLinI"));
    TxColI = new QLineEdit(frDades);
    TxColI->setObjectName(QStringLiteral("TxColI"));
    TxMulti = new QLineEdit(frDades);
    TxMulti->setObjectName(QStringLiteral("TxMulti"));
    prepararCaixaNombre(TxLinI);
    prepararCaixaNombre(TxColI);
    prepararCaixaNombre(TxMulti, false);
    // In language 3 the word m(629) stands before the row or column caption, in the others after
    // it.
    const bool angles = st::Idioma == 3;
    const QString fila = angles ? m(629) + QLatin1Char(' ') + m(625) : m(625) + QLatin1Char(' ') + m(629);
    const QString columna = angles ? m(629) + QLatin1Char(' ') + m(396) : m(396) + QLatin1Char(' ') + m(629);
    dades->addWidget(new QLabel(fila, frDades), 0, 0);
    dades->addWidget(TxLinI, 0, 1);
    dades->addWidget(new QLabel(QStringLiteral("m.m"), frDades), 0, 2);
    dades->addWidget(new QLabel(columna, frDades), 1, 0);
    dades->addWidget(TxColI, 1, 1);
    dades->addWidget(new QLabel(QStringLiteral("m.m"), frDades), 1, 2);
    dades->addWidget(new QLabel(m(630), frDades), 2, 0);
    dades->addWidget(TxMulti, 2, 1);
    top->addWidget(frDades);
    auto *frFont = new QGroupBox(m(560) + QLatin1Char(' ') + m(627), cos);
    auto *font = new QGridLayout(frFont);
    CbImp = new QComboBox(frFont);
    CbImp->setObjectName(QStringLiteral("CbImp"));
    // Sorted in a copy, so the session's own font list keeps its order.
    QStringList fonts = m_s.dialeg.fonts;
    fonts.sort(Qt::CaseInsensitive);
    CbImp->addItems(fonts);
    CbTam = new QComboBox(frFont);
    CbTam->setObjectName(QStringLiteral("CbTam"));
    // Sizes outside the list can be typed. This must come before the lineEdit() connection below,
    // because a combo box that is not editable has no line edit.
    CbTam->setEditable(true);
    CbTam->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                     QStringLiteral("18"), QStringLiteral("24")});
    ChOdd = new QCheckBox(m(1008), frFont);
    ChOdd->setObjectName(QStringLiteral("ChOdd"));
    SpEvenFont = nouSwatch(frFont, QStringLiteral("SpEvenFont"), m(1009));
    SpEvenFons = nouSwatch(frFont, QStringLiteral("SpEvenFons"), m(1010));
    SpOddFont = nouSwatch(frFont, QStringLiteral("SpOddFont"), m(1009));
    SpOddFons = nouSwatch(frFont, QStringLiteral("SpOddFons"), m(1010));
    SpGim = new QLabel(QStringLiteral("AaBbCc 12,500"), frFont);
    SpGim->setObjectName(QStringLiteral("SpGim"));
    SpGim2 = new QLabel(QStringLiteral("AaBbCc 12,500"), frFont);
    SpGim2->setObjectName(QStringLiteral("SpGim2"));
    for (QLabel *l : {SpGim, SpGim2}) {
        l->setMinimumHeight(26);
        l->setAlignment(Qt::AlignCenter);
    }
    font->addWidget(new QLabel(m(626) + QLatin1Char(' ') + m(627), frFont), 0, 0);
    font->addWidget(CbImp, 0, 1, 1, 3);
    font->addWidget(new QLabel(m(628), frFont), 1, 0);
    font->addWidget(CbTam, 1, 1);
    font->addWidget(ChOdd, 2, 0, 1, 4);
    font->addWidget(SpEvenFont, 3, 0);
    font->addWidget(SpEvenFons, 3, 1);
    font->addWidget(SpGim, 3, 2, 1, 2);
    font->addWidget(SpOddFont, 4, 0);
    font->addWidget(SpOddFons, 4, 1);
    font->addWidget(SpGim2, 4, 2, 1, 2);
    top->addWidget(frFont, 1);
    cosLayout->addLayout(top);
    SgCos = graella(cos, QStringLiteral("SgCos"), {m(562), m(625), m(396), m(626)});
    cosLayout->addWidget(SgCos, 1);
    TbFormat->addTab(cos, QStringLiteral("&") + m(624));
    layout->addWidget(TbFormat, 1);

    connect(acAfegir, &QAction::triggered, this, &FormatAcces::afegir);
    connect(acModificar, &QAction::triggered, this, &FormatAcces::modificar);
    connect(acEsborrar, &QAction::triggered, this, &FormatAcces::esborrar);
    connect(acAlinear, &QAction::triggered, this, &FormatAcces::alinear);
    connect(acCopiar, &QAction::triggered, this, &FormatAcces::copiar);
    connect(acTancar, &QAction::triggered, this, &QDialog::accept);
    connect(acPre, &QAction::triggered, this, &FormatAcces::previsualitzar);
    // Connected after both tabs were added: the first addTab already emits currentChanged, and
    // canviTab is not meant to run while the window is being built.
    connect(TbFormat, &QTabWidget::currentChanged, this, &FormatAcces::canviTab);
    // The filter sits on the grids, the tab widget and its bar, so the letter keys work wherever
    // the focus is among them, while letters typed in a text box remain text.
    for (QTableWidget *g : {SgFormat, SgCos}) {
        g->installEventFilter(this);
        connect(g, &QTableWidget::cellDoubleClicked, this, &FormatAcces::modificar);
    }
    TbFormat->installEventFilter(this);
    TbFormat->tabBar()->installEventFilter(this);

    // A format that is not a body has no settings to load: m_conf stays empty, refrescar skips the
    // second grid and the copy action is hidden.
    if (!m_s.esCos()) {
        TbFormat->setTabVisible(1, false);
        TbFormat->setTabEnabled(1, false);
        acCopiar->setVisible(false);
    } else {
        // If the read fails or finds no settings row, m_conf stays empty. desarConfiguracio then
        // returns at once, so the blank boxes are never written out.
        try {
            store::Database db = obrirFormats();
            m_conf = llegirConfiguracio(db, m_s.tipusFormat, m_s.id);
        } catch (const store::StoreError &) {
        }
        if (m_conf) {
            TxLinI->setText(unDecimal(m_conf->linia));
            TxColI->setText(unDecimal(m_conf->columna));
            TxMulti->setText(m_conf->totalLinies ? QString::number(*m_conf->totalLinies) : QString());
            // A stored font the list does not have is kept as it is.
            if (!m_conf->lletra.isEmpty() && CbImp->findText(m_conf->lletra) < 0)
                CbImp->addItem(m_conf->lletra);
            // findText gives -1 for a name not in the list, which an empty stored font normally
            // is; the first font is then selected.
            CbImp->setCurrentIndex(std::max(0, CbImp->findText(m_conf->lletra)));
            CbTam->setCurrentText(m_conf->mida);
            // The last usable size, to which the size box returns when it is left empty or at
            // zero.
            m_midaValida = m_conf->mida.isEmpty() ? QStringLiteral("10") : m_conf->mida;
            ChOdd->setChecked(m_conf->multilinia);
            // An empty colour column is shown in its starting colour; desarConfiguracio relies on
            // that same value to recognise an untouched swatch.
            posarColor(SpEvenFont, m_conf->cfont1.value_or(ColorTextFinestra));
            posarColor(SpEvenFons, m_conf->cfons1.value_or(Blanc));
            posarColor(SpOddFont, m_conf->cfont2.value_or(ColorTextFinestra));
            posarColor(SpOddFons, m_conf->cfons2.value_or(Blanc));
        }
        mostrarColors();
        for (QLineEdit *b : {TxLinI, TxColI})
            connect(b, &QLineEdit::editingFinished, this, &FormatAcces::desarConfiguracio);
        // The limited number is put back in the box before saving, so the user sees what is
        // stored: 0 becomes 1 and 250 becomes 100. Setting the text from code does not emit
        // editingFinished, so this does not call itself again.
        connect(TxMulti, &QLineEdit::editingFinished, this, [this] {
            TxMulti->setText(QString::number(limitarLinies(TxMulti->text())));
            desarConfiguracio();
        });
        // activated comes only from the user's choice, not from setCurrentIndex.
        connect(CbImp, &QComboBox::activated, this, [this] {
            mostrarColors();
            desarConfiguracio();
        });
        // Runs at each keystroke, so it only remembers the size and redraws the samples; typing 14
        // passes through 1 and then 14. Saving waits until the edit is finished or a list entry is
        // chosen.
        connect(CbTam, &QComboBox::currentTextChanged, this, [this](const QString &t) {
            if (!t.isEmpty() && llegirNombre(t) != 0) {
                m_midaValida = t;
                mostrarColors();
            }
        });
        // An empty or zero size is replaced by the last usable one before saving, so it does not
        // reach the settings row from here.
        connect(CbTam->lineEdit(), &QLineEdit::editingFinished, this, [this] {
            if (CbTam->currentText().isEmpty() || llegirNombre(CbTam->currentText()) == 0)
                CbTam->setCurrentText(m_midaValida);
            desarConfiguracio();
        });
        connect(CbTam, &QComboBox::activated, this, &FormatAcces::desarConfiguracio);
        // toggled also fires for setChecked, which is why the stored state was set before this
        // connection.
        connect(ChOdd, &QCheckBox::toggled, this, [this] {
            mostrarColors();
            desarConfiguracio();
        });
        for (QToolButton *b : {SpEvenFont, SpEvenFons, SpOddFont, SpOddFons})
            connect(b, &QToolButton::clicked, this, [this, b] { triarColor(b); });
    }
    // Fills the grids; it needs tabEditor and the id of the session, both settled by now.
    refrescar();
    SgFormat->setFocus();
    resize(760, 480);
}

// Brings the samples in line with the swatches, font and size. Without ChOdd only the first font
// swatch and the first sample are shown; the hidden swatches keep their colours, and the first
// sample still uses SpEvenFons as its background.
void FormatAcces::mostrarColors()
{
    const bool odd = ChOdd->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(SpEvenFons), static_cast<QWidget *>(SpOddFont),
                       static_cast<QWidget *>(SpOddFons), static_cast<QWidget *>(SpGim2)})
        w->setVisible(odd);
    QFont f(CbImp->currentText());
    // Taken from m_midaValida and not from the box, so a half-typed or emptied size does not
    // disturb the samples. Qt requires a point size above 0, hence the lower limit of 1.
    f.setPointSizeF(std::max(1.0, llegirNombre(m_midaValida)));
    SpGim->setFont(f);
    SpGim2->setFont(f);
    posarMostra(SpGim, colorSwatch(SpEvenFont), colorSwatch(SpEvenFons));
    posarMostra(SpGim2, colorSwatch(SpOddFont), colorSwatch(SpOddFons));
}

// A cancelled choice returns before anything is redrawn or stored.
void FormatAcces::triarColor(QToolButton *swatch)
{
    if (!triarColorSwatch(this, swatch))
        return;
    mostrarColors();
    desarConfiguracio();
}

// Gathers all the boxes into m_conf and writes them together, whichever box changed. m_conf keeps
// the new values even when the write fails.
void FormatAcces::desarConfiguracio()
{
    if (!m_conf)
        return;
    m_conf->linia = llegirNombre(TxLinI->text());
    m_conf->columna = llegirNombre(TxColI->text());
    // An empty box keeps the column empty. That happens when no number was stored and another
    // setting is changed; once the lines box itself is left, its own handler has already turned an
    // empty text into 1.
    m_conf->totalLinies = TxMulti->text().trimmed().isEmpty() ? std::nullopt
                                                              : std::optional<int>(limitarLinies(TxMulti->text()));
    m_conf->lletra = CbImp->currentText();
    m_conf->mida = CbTam->currentText().isEmpty() ? m_midaValida : CbTam->currentText();
    m_conf->multilinia = ChOdd->isChecked();
    // A swatch left on its starting colour keeps the column empty.
    const auto valor = [](QToolButton *b, const std::optional<qint64> &before, qint64 start) -> std::optional<qint64> {
        const qint64 v = colorSwatch(b);
        // The starting colour counts as untouched only while the column is empty. With nothing
        // stored, 16777215 on a background swatch stays empty; with 255 stored before, choosing
        // 16777215 stores 16777215.
        if (!before && v == start)
            return std::nullopt;
        return v;
    };
    m_conf->cfont1 = valor(SpEvenFont, m_conf->cfont1, ColorTextFinestra);
    m_conf->cfons1 = valor(SpEvenFons, m_conf->cfons1, Blanc);
    m_conf->cfont2 = valor(SpOddFont, m_conf->cfont2, ColorTextFinestra);
    m_conf->cfons2 = valor(SpOddFons, m_conf->cfons2, Blanc);
    try {
        store::Database db = obrirFormats();
        // The namespace is needed: inside the class, the plain name finds this member function and
        // not the store function.
        format_designer::desarConfiguracio(db, m_s.tipusFormat, *m_conf);
    } catch (const store::StoreError &e) {
        // Not stored: said with its cause; the boxes keep what was typed, and the next change
        // stores every setting again.
        common::Dialogs::message(this, QMessageBox::Critical, windowTitle(),
                                 m(1397) + QLatin1Char(' ') + common::causaError(e));
    }
}

// Replaces the whole content of a grid. Page rows get six cells and body rows four, matching the
// captions the two grids were made with. setItem hands each cell to the table, which deletes the
// one it replaces.
void FormatAcces::omplirGraella(QTableWidget *grid, const QList<LiniaItem> &items, bool pagina)
{
    grid->setRowCount(int(items.size()));
    for (int r = 0; r < items.size(); ++r) {
        const LiniaItem &i = items[r];
        QStringList cells{i.titol, unDecimal(i.linia), unDecimal(i.columna), i.tipus};
        if (pagina)
            cells << i.lletra << i.mida;
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The key travels with the cell, so a row can be traced to its database row without
            // keeping the item list.
            item->setData(Qt::UserRole, i.idAuto);
            grid->setItem(r, c, item);
        }
    }
    // Column 0 is left out because it stretches over the remaining width.
    for (int c = 1; c < grid->columnCount(); ++c)
        grid->resizeColumnToContents(c);
}

// Reads both lists again, whichever tab is open. The key anarA is looked for only in the list
// being edited; the other grid stays at its row number.
void FormatAcces::refrescar(std::optional<qint64> anarA)
{
    for (int tab : {0, 2}) {
        if (tab == 2 && !m_s.esCos())
            continue;
        QTableWidget *grid = tab == 0 ? SgFormat : SgCos;
        // Read before the grid is refilled, since changing the row count can move the current row.
        const int previous = grid->currentRow();
        QList<LiniaItem> items;
        try {
            store::Database db = obrirFormats();
            items = llegirItems(db, tab == 0 ? m_s.tipusFormat : m_s.dialeg.tipusCos, m_s.id, tab == 0);
        } catch (const store::StoreError &) {
        }
        omplirGraella(grid, items, tab == 0);
        // Keeps the old row number within the new list: row 4 of a list now 4 long becomes 3, no
        // previous row becomes 0, and an empty list gives -1, which selects nothing.
        int fila = std::min(std::max(previous, 0), int(items.size()) - 1);
        if (anarA && tab == m_s.tabEditor)
            for (int r = 0; r < items.size(); ++r)
                if (items[r].idAuto == *anarA)
                    fila = r;
        if (fila >= 0)
            grid->selectRow(fila);
    }
}

// Returns 0 for "no item", which the callers test for and which refrescar, given as a key,
// normally finds in no row.
qint64 FormatAcces::itemSeleccionat() const
{
    QTableWidget *grid = m_s.tabEditor == 0 ? SgFormat : SgCos;
    const int r = grid->currentRow();
    // Qt keeps the current cell apart from the selection, so a current row can exist with nothing
    // selected; that also counts as no item.
    if (r < 0 || !grid->item(r, 0) || grid->selectionModel()->selectedRows().isEmpty())
        return 0;
    return grid->item(r, 0)->data(Qt::UserRole).toLongLong();
}

// Turns the tab index into the session's value: index 1 becomes 2, anything else 0. Copying is
// offered on the page items alone, the same condition copiar checks.
void FormatAcces::canviTab(int index)
{
    m_s.tabEditor = index == 1 ? 2 : 0;
    acCopiar->setEnabled(m_s.tabEditor == 0);
    (m_s.tabEditor == 0 ? SgFormat : SgCos)->setFocus();
}

// Key 0 opens the item dialog for a new item. desat() stays 0 when nothing was stored, and the
// lists are then left as they are; otherwise the new item is selected.
void FormatAcces::afegir()
{
    FormatPartida w(m_s, 0, this);
    w.exec();
    if (w.desat())
        refrescar(w.desat());
}

void FormatAcces::modificar()
{
    const qint64 k = itemSeleccionat();
    QTableWidget *grid = m_s.tabEditor == 0 ? SgFormat : SgCos;
    // A row with an empty title is not opened, even though it has a key.
    if (!k || grid->item(grid->currentRow(), 0)->text().isEmpty())
        return;
    FormatPartida w(m_s, k, this);
    w.exec();
    if (w.desat())
        refrescar(w.desat());
}

// Asks first, with No as the default button, so a stray Enter deletes nothing.
void FormatAcces::esborrar()
{
    QTableWidget *grid = m_s.tabEditor == 0 ? SgFormat : SgCos;
    const qint64 k = itemSeleccionat();
    if (!k)
        return;
    const int r = grid->currentRow();
    const QString pregunta = m(252) + QLatin1Char(' ') + m(391).toLower() + QLatin1Char(' ') + m(621).toLower() +
                             QLatin1Char(' ') + grid->item(r, 0)->text().toUpper() + QStringLiteral("?.");
    if (common::Dialogs::message(this, QMessageBox::Warning, m(96), pregunta, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) != QMessageBox::Yes)
        return;
    // The neighbour's key is taken while the row is still there. Deleting row 3 selects the item
    // of row 2; for row 0 the key is the deleted item's own, no longer found, so refrescar stays
    // on row 0, now the next item.
    const qint64 anterior = grid->item(std::max(0, r - 1), 0)->data(Qt::UserRole).toLongLong();
    try {
        store::Database db = obrirFormats();
        esborrarItem(db, m_s.taulaEditada(), k);
    } catch (const store::StoreError &e) {
        // Not deleted: said with its cause; the list shows the file, the item still there.
        common::Dialogs::message(this, QMessageBox::Critical, m(96), m(1397) + QLatin1Char(' ') + common::causaError(e));
        refrescar(k);
        return;
    }
    refrescar(anterior);
}

// The align window gets the body origin boxes through the session, so the pointers must be set
// before it is built.
void FormatAcces::alinear()
{
    m_s.txLinI = TxLinI;
    m_s.txColI = TxColI;
    FormatAliniar w(m_s, this);
    w.exec();
    // Selected by key and not by row number, since the lists are ordered by position and a shift
    // can move an item to another row.
    refrescar(itemSeleccionat());
    if (m_conf) {
        // The align window may have moved the body origin.
        try {
            store::Database db = obrirFormats();
            // Only the origin is taken over; the other settings in m_conf stay as this window
            // holds them.
            if (auto c = llegirConfiguracio(db, m_s.tipusFormat, m_s.id)) {
                m_conf->linia = c->linia;
                m_conf->columna = c->columna;
            }
        } catch (const store::StoreError &) {
        }
    }
}

// Checks the tab and the kind of format itself, because the method is public and can be called
// without the action, which is hidden or disabled in those cases.
void FormatAcces::copiar()
{
    if (m_s.tabEditor != 0 || !m_s.esCos())
        return;
    FormatCopiar w(m_s, this);
    w.exec();
    // Lets queued events run, such as repainting the area the closed dialog covered, before the
    // lists are read again.
    QCoreApplication::processEvents();
    refrescar(itemSeleccionat());
}

// The preview is a callback of the print dialog and may be unset; then nothing happens. It
// receives only the format number.
void FormatAcces::previsualitzar()
{
    if (m_s.dialeg.provarFormat)
        m_s.dialeg.provarFormat(m_s.id);
}

// Handles the letters named in the tooltips. Returning true stops the key there, so a grid does
// not also use the letter for its own search by typing.
bool FormatAcces::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == SgFormat || watched == SgCos || watched == TbFormat || watched == TbFormat->tabBar()) &&
        event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        const bool grid = watched == SgFormat || watched == SgCos;
        switch (k->key()) {
        case Qt::Key_A: afegir(); return true;
        case Qt::Key_M: modificar(); return true;
        case Qt::Key_E: esborrar(); return true;
        case Qt::Key_L: alinear(); return true;
        case Qt::Key_S: accept(); return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter opens the item only from a grid; on the tab widget or its bar it goes on to
            // the usual handling.
            if (grid) {
                modificar();
                return true;
            }
            break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace format_designer::ui
