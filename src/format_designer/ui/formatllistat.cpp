/*
 * Lists the print formats of the current report and lets the user create, rename, delete and open
 * them, with a second dialog that asks for a format's number, name and paper orientation. Both
 * dialogs share one session object: its dialog settings choose the table and the filter, and its
 * id, name and position carry the picked format into the name dialog and the editor. The grid is
 * rebuilt from the store after a creation, an edit or a deletion. On leaving, callbacks in the
 * session refresh the caller and may hand it the selected format. The entry point at the end fills
 * the session before it runs the list, whose constructor already reads the table.
 */
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "format_designer/ui/finestres.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace format_designer::ui {

namespace st = common::state;

namespace {

QString titolControl()
{
    return m(103) + QLatin1Char(' ') + m(560);
}

// The action has an icon and no text, so the tooltip is where its name and shortcut letter appear.
// The letter is only shown here; the keys themselves are handled in eventFilter.
QAction *accio(QToolBar *bar, const QString &icon, const QString &tooltip)
{
    QAction *a = bar->addAction(common::pictureIcon(icon), QString());
    a->setToolTip(tooltip);
    return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The format list

FormatLlistat::FormatLlistat(Sessio &sessio, QWidget *parent) : QDialog(parent), m_s(sessio)
{
    setObjectName(QStringLiteral("FormatLlistat"));
    auto *layout = new QVBoxLayout(this);
    StFormat = new QToolBar(this);
    StFormat->setObjectName(QStringLiteral("StFormat"));
    acNou = accio(StFormat, QStringLiteral("new"), m(267) + QLatin1Char(' ') + m(560) + QStringLiteral(" (A) "));
    acModificar = accio(StFormat, QStringLiteral("edit"), m(410) + QLatin1Char(' ') + m(560) + QStringLiteral(" (M) "));
    acEsborrar = accio(StFormat, QStringLiteral("delete"), m(603) + QLatin1Char(' ') + m(560) + QStringLiteral(" (E) "));
    StFormat->addSeparator();
    acObrir = accio(StFormat, QStringLiteral("open"), m(604) + QStringLiteral(" (P) "));
    StFormat->addSeparator();
    acSortir = accio(StFormat, QStringLiteral("exit"), m(605) + QStringLiteral(" (S) "));
    layout->addWidget(StFormat);
    // The columns are number, name and paper position, in the order refrescar fills them. The name
    // column takes the spare width.
    SgFormat = new QTableWidget(0, 3, this);
    SgFormat->setObjectName(QStringLiteral("SgFormat"));
    SgFormat->setHorizontalHeaderLabels({m(233) + QLatin1Char(' ') + m(560), m(560), m(606)});
    SgFormat->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgFormat->setSelectionMode(QAbstractItemView::SingleSelection);
    SgFormat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgFormat->verticalHeader()->hide();
    SgFormat->horizontalHeader()->setStretchLastSection(false);
    SgFormat->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The table has the focus, so key presses reach it first. The filter lets the dialog see Enter
    // and the letter shortcuts before the table takes them for its own search by typing.
    SgFormat->installEventFilter(this);
    layout->addWidget(SgFormat);
    connect(acNou, &QAction::triggered, this, &FormatLlistat::nou);
    connect(acModificar, &QAction::triggered, this, &FormatLlistat::modificar);
    connect(acEsborrar, &QAction::triggered, this, &FormatLlistat::esborrar);
    // triggered sends a checked state, which a direct connection would pass to obrir as
    // senseControl. The lambda drops it, so the declared default applies.
    connect(acObrir, &QAction::triggered, this, [this] { obrir(); });
    connect(acSortir, &QAction::triggered, this, &FormatLlistat::sortir);
    connect(SgFormat, &QTableWidget::cellDoubleClicked, this, [this] { obrir(); });

    QString titol;
    if (m_s.dialeg.partFormat == 1)
        titol = m(1045);
    else if (m_s.dialeg.partFormat == 2)
        titol = m(1047);
    else
        titol = titolTipus(m_s, false);
    setWindowTitle(m(607) + QStringLiteral(" : ") + titol);
    // Kept for sortir, which compares the selected format with the one the caller had when the
    // list was opened.
    m_inicial = m_s.dialeg.valorCaixa;
    refrescar(m_inicial);
    SgFormat->setFocus();
    resize(620, 380);
}

QString FormatLlistat::taula() const
{
    return m_s.tipusFormat;
}

// Reloads m_files and rebuilds the grid so that grid row r shows m_files[r], which seleccionat
// relies on. The row with id anarA is selected afterwards; without anarA, or when that id is not
// found, the first row is, and an empty list selects nothing. With ids 1, 4 and 12 and anarA 12,
// fila ends as 2.
void FormatLlistat::refrescar(std::optional<int> anarA)
{
    const int part = m_s.dialeg.partFormat;
    // Part 1 filters by the current consultation mode on tab 0 and by 0 on the other tabs. Part 0
    // filters on tab 0 alone. In the remaining cases es has no value.
    std::optional<int> es;
    if (part == 1)
        es = m_s.dialeg.tab == 0 ? st::ModeConsulta : 0;
    else if (part == 0 && m_s.dialeg.tab == 0)
        es = m_s.dialeg.esConsultaRanquing;
    try {
        store::Database db = obrirFormats();
        m_files = llistarFormats(db, taula(), es, part != 0);
    } catch (const store::StoreError &) {
        // A failed read leaves an empty list instead of the old rows, so seleccionat returns
        // nothing and no action can start from outdated data.
        m_files.clear();
    }
    SgFormat->setRowCount(int(m_files.size()));
    int fila = m_files.isEmpty() ? -1 : 0;
    for (int r = 0; r < m_files.size(); ++r) {
        const LiniaFormat &f = m_files[r];
        // The table owns its items and deletes those that setItem replaces, so a reload needs no
        // clean-up.
        SgFormat->setItem(r, 0, new QTableWidgetItem(QString::number(f.id)));
        SgFormat->setItem(r, 1, new QTableWidgetItem(f.nom));
        SgFormat->setItem(r, 2, new QTableWidgetItem(f.posicioPaper));
        if (anarA && f.id == *anarA)
            fila = r;
    }
    SgFormat->resizeColumnToContents(0);
    SgFormat->resizeColumnToContents(2);
    if (fila >= 0)
        SgFormat->selectRow(fila);
}

// Returns a copy of the selected format, or nothing. The current row can remain set while no row
// is selected, hence the test on selectedRows. Because it is a copy, callers may keep using it
// after refrescar has replaced m_files.
std::optional<LiniaFormat> FormatLlistat::seleccionat() const
{
    const int r = SgFormat->currentRow();
    if (r < 0 || r >= m_files.size() || SgFormat->selectionModel()->selectedRows().isEmpty())
        return std::nullopt;
    return m_files[r];
}

// The code picks the opening words for the refused operation: 612 from modificar, 613 from
// esborrar and 608 from obrir. The number, the name and the ending are common to the three.
void FormatLlistat::refusar(int code, const LiniaFormat &f)
{
    common::Dialogs::message(this, QMessageBox::Critical, titolControl(),
                             m(code) + QLatin1Char(' ') + QString::number(f.id) + QStringLiteral("  ") +
                                 f.nom.toUpper() + QStringLiteral(". ") + m(609) + QLatin1Char('.'));
}

// The list is read again only when the dialog reports a number, and the new format is then
// selected. After a cancel the grid and its selection stay as they were.
void FormatLlistat::nou()
{
    FormatAlta alta(m_s, true, this);
    alta.exec();
    if (alta.numero())
        refrescar(alta.numero());
}

void FormatLlistat::modificar()
{
    const auto f = seleccionat();
    if (!f)
        return;
    // Formats numbered 9 or lower cannot be changed here: 9 is refused, 10 goes through. esborrar
    // and obrir use the same bound, and FormatAlta replaces a lower number typed for a new format.
    if (f->id <= 9) {
        refusar(612, *f);
        return;
    }
    // In edit mode FormatAlta takes the format from the session and not from arguments, so these
    // three must be set before it is constructed.
    m_s.id = f->id;
    m_s.nom = f->nom;
    m_s.posicio = f->posicioPaper;
    FormatAlta alta(m_s, false, this);
    alta.exec();
    refrescar(f->id);
}

void FormatLlistat::esborrar()
{
    const auto f = seleccionat();
    if (!f)
        return;
    if (f->id <= 9) {
        refusar(613, *f);
        return;
    }
    const QString pregunta = m(252) + QLatin1Char(' ') + m(505).toLower() + QLatin1Char(' ') + m(560).toLower() +
                             QLatin1Char(' ') + QString::number(f->id) + QLatin1Char(' ') + f->nom.toUpper() +
                             QStringLiteral("?.");
    // No is the preset button, so pressing Enter at once deletes nothing.
    if (common::Dialogs::message(this, QMessageBox::Warning, titolControl(), pregunta,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (f->predeterminat)
        ShaEsborratelPredetrminat = true;
    try {
        store::Database db = obrirFormats();
        // The body type goes along only for partFormat 0; the other parts pass an empty string.
        esborrarFormat(db, taula(), m_s.dialeg.partFormat == 0 ? m_s.dialeg.tipusCos : QString(), f->id);
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, titolControl(), common::causaError(e));
    }
    // Reloading without a target selects the first row. The loop then moves the selection to the
    // first format marked as default, if the list has one.
    refrescar();
    for (int r = 0; r < m_files.size(); ++r)
        if (m_files[r].predeterminat) {
            SgFormat->selectRow(r);
            break;
        }
}

// senseControl lifts the bound on numbers up to 9. Callers other than the P key in eventFilter
// leave it at its default.
void FormatLlistat::obrir(bool senseControl)
{
    const auto f = seleccionat();
    if (!f)
        return;
    if (f->id <= 9 && !senseControl) {
        refusar(608, *f);
        return;
    }
    // The session carries the chosen format to the editor, so it is filled before the editor
    // window is constructed.
    m_s.id = f->id;
    m_s.nom = f->nom;
    m_s.posicio = f->posicioPaper;
    FormatAcces editor(m_s, this);
    editor.exec();
}

// Leaves the list in a fixed order: the caller refreshes, then may receive the selected format,
// then the dialog closes. Both callbacks are optional and are tested before they are called.
void FormatLlistat::sortir()
{
    if (m_s.dialeg.refrescar)
        m_s.dialeg.refrescar();
    const auto f = seleccionat();
    if (f && m_s.dialeg.posarFormat) {
        // With the flag from esborrar set, the selected format is handed over without a question,
        // even if its number equals m_inicial. Otherwise the user is asked, and only when the
        // number differs.
        if (ShaEsborratelPredetrminat) {
            m_s.dialeg.posarFormat(f->id);
        } else if (f->id != m_inicial) {
            const QString pregunta = m(610) + QLatin1Char(' ') + QString::number(f->id) + QStringLiteral("  ") +
                                     f->nom.toUpper() + QLatin1Char(' ') + m(611) + QStringLiteral(" ?");
            if (common::Dialogs::message(this, QMessageBox::Question, titolControl(), pregunta,
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes)
                m_s.dialeg.posarFormat(f->id);
        }
    }
    accept();
}

// Enter is consumed here, so it opens the format and goes no further. The letters are matched by
// key code, so upper and lower case both work; after its action a letter other than S still goes
// on to the base class filter.
bool FormatLlistat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SgFormat && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            obrir();
            return true;
        }
        switch (k->key()) {
        case Qt::Key_A: nou(); break;
        case Qt::Key_M: modificar(); break;
        case Qt::Key_E: esborrar(); break;
        // Shift becomes senseControl: P on format 5 is refused, while Shift+P opens it.
        case Qt::Key_P: obrir(k->modifiers() & Qt::ShiftModifier); break;
        case Qt::Key_S: sortir(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The name dialog

FormatAlta::FormatAlta(Sessio &sessio, bool nou, QWidget *parent) : QDialog(parent), m_s(sessio), m_nou(nou)
{
    setObjectName(QStringLiteral("FormatAlta"));
    m_taula = m_s.tipusFormat;
    const int part = m_s.dialeg.partFormat;
    // m_esConsulta is the value a blank new format is stored with, while filtre limits the formats
    // offered as a source. They differ for part 2 and for part 0 on tabs other than 0: the stored
    // value is 0 but the filter is left open.
    if (part == 1)
        m_esConsulta = st::ModeConsulta;
    else if (part == 0 && m_s.dialeg.tab == 0)
        m_esConsulta = m_s.dialeg.esConsultaRanquing;
    else
        m_esConsulta = 0;
    const std::optional<int> filtre = (part == 1 || (part == 0 && m_s.dialeg.tab == 0)) ? m_esConsulta : std::nullopt;

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    TxNum = new QLineEdit(this);
    TxNum->setObjectName(QStringLiteral("TxNum"));
    TxNum->setMaxLength(4);
    TxNum->setValidator(new QIntValidator(0, 9999, TxNum));
    TxNom = new QLineEdit(this);
    TxNom->setObjectName(QStringLiteral("TxNom"));
    auto *pagina = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        OpPagina[i] = new QRadioButton(m(614 + i), this);
        OpPagina[i]->setObjectName(QStringLiteral("OpPagina%1").arg(i));
        pagina->addWidget(OpPagina[i]);
    }
    pagina->addStretch();
    // One button is checked from the start, since acceptar takes the second orientation whenever
    // the first button is off.
    OpPagina[0]->setChecked(true);
    SdFormat = new QComboBox(this);
    SdFormat->setObjectName(QStringLiteral("SdFormat"));
    Lb4 = new QLabel(m(616) + QStringLiteral(" :"), this);
    Lb4->setBuddy(SdFormat);
    auto *lb1 = new QLabel(QStringLiteral("&") + m(473) + QLatin1Char(' ') + m(560), this);
    lb1->setBuddy(TxNum);
    auto *lb2 = new QLabel(m(562) + QStringLiteral(" &") + m(560), this);
    lb2->setBuddy(TxNom);
    form->addRow(lb1, TxNum);
    form->addRow(lb2, TxNom);
    auto *lb3 = new QLabel(QStringLiteral("&") + m(606), this);
    lb3->setBuddy(OpPagina[0]);
    form->addRow(lb3, pagina);
    form->addRow(Lb4, SdFormat);
    layout->addLayout(form);
    layout->addLayout(filaAcordAnular(this, BtAcord, BtAnular));
    for (QWidget *w : {static_cast<QWidget *>(TxNum), static_cast<QWidget *>(TxNom),
                       static_cast<QWidget *>(OpPagina[0]), static_cast<QWidget *>(OpPagina[1]),
                       static_cast<QWidget *>(SdFormat)})
        enterMouFocus(w);
    connect(BtAcord, &QPushButton::clicked, this, &FormatAlta::acceptar);
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);
    // The validator admits 0 to 9999, so the lower numbers are handled here: 7 typed for a new
    // format turns into the proposed number when the field is left.
    connect(TxNum, &QLineEdit::editingFinished, this, [this] {
        if (m_nou && TxNum->text().toInt() < 10)
            TxNum->setText(QString::number(m_proposat));
    });

    const QString titol = titolTipus(m_s, true);
    setWindowTitle(m(m_nou ? 267 : 410) + QLatin1Char(' ') + m(560).toLower() + QStringLiteral(" : ") + titol);

    // Entry 0 is the blank choice, which acceptar reads as creating an empty format. The entries
    // after it carry the id of the format to copy as their data.
    SdFormat->addItem(QString(), 0);
    try {
        store::Database db = obrirFormats();
        for (const LiniaFormat &f : formatsOrigen(db, m_taula, filtre))
            SdFormat->addItem(QString::number(f.id) + QStringLiteral("  ") + f.nom + QStringLiteral("  (") +
                                  f.posicioPaper + QLatin1Char(')'),
                              f.id);
        m_proposat = proposarNumero(db, m_taula);
    } catch (const store::StoreError &) {
    }
    if (m_nou) {
        TxNum->setText(QString::number(m_proposat));
        TxNum->setFocus();
        TxNum->selectAll();
    } else {
        TxNum->setText(QString::number(m_s.id));
        // acceptar works with m_s.id when editing, so the number is only displayed: read-only,
        // grey and unable to take the focus.
        TxNum->setReadOnly(true);
        TxNum->setFocusPolicy(Qt::NoFocus);
        QPalette p = TxNum->palette();
        p.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        TxNum->setPalette(p);
        TxNom->setText(m_s.nom);
        m_nomInicial = m_s.nom;
        (m_s.posicio == OpPagina[0]->text() ? OpPagina[0] : OpPagina[1])->setChecked(true);
        // Read back from the buttons instead of from m_s.posicio. A stored position that matches
        // neither caption counts as the second one, and is not taken for a change unless the user
        // switches.
        m_posicioInicial = OpPagina[0]->isChecked() ? OpPagina[0]->text() : OpPagina[1]->text();
        Lb4->hide();
        SdFormat->hide();
        TxNom->setFocus();
    }
}

// Returns nothing, so acceptar can report and leave in one statement. The dialog stays open with
// the focus on the field to correct.
void FormatAlta::error(int code, QWidget *focus)
{
    common::Dialogs::message(this, QMessageBox::Critical, titolControl(), m(code));
    focus->setFocus();
}

void FormatAlta::acceptar()
{
    const QString posicio = OpPagina[0]->isChecked() ? OpPagina[0]->text() : OpPagina[1]->text();
    if (m_nou) {
        if (TxNum->text().trimmed().isEmpty())
            return error(617, TxNum);
        if (TxNom->text().trimmed().isEmpty())
            return error(618, TxNom);
        const int numero = TxNum->text().toInt();
        try {
            store::Database db = obrirFormats();
            // The number is tested before either way of creating the format, so a refusal leaves
            // the dialog open with nothing created.
            if (numeroRefusat(db, m_taula, numero))
                return error(619, TxNum);
            const int origen = SdFormat->currentData().toInt();
            if (SdFormat->currentIndex() <= 0) {
                crearFormatBlanc(db, m_taula, {numero, TxNom->text(), posicio, m_esConsulta});
            } else if (!copiarFormat(db, m_taula, m_s.dialeg.partFormat == 0 ? m_s.dialeg.tipusCos : QString(),
                                     origen, numero, TxNom->text())) {
                return error(620, SdFormat);
            }
            // Set after the creation has gone through; it is the number the list uses to find and
            // select the new format.
            m_numero = numero;
        } catch (const store::StoreError &e) {
            common::Dialogs::message(this, QMessageBox::Critical, titolControl(), common::causaError(e));
        }
        accept();
        return;
    }
    if (TxNom->text().trimmed().isEmpty())
        return error(618, TxNom);
    try {
        store::Database db = obrirFormats();
        // Name and orientation are compared with their values at opening and written separately,
        // so a field left alone causes no write.
        if (TxNom->text() != m_nomInicial)
            renombrarFormat(db, m_taula, m_s.id, TxNom->text());
        if (posicio != m_posicioInicial)
            canviarOrientacio(db, m_taula, m_s.id, posicio);
        m_numero = m_s.id;
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, titolControl(), common::causaError(e));
    }
    accept();
}

// ---------------------------------------------------------------------------------------------

void mostrarFormatLlistat(QWidget *parent, const printing::ui::ObrirFormats &dialeg)
{
    Sessio s;
    // The session holds its own copy of the settings, so the fonts added below do not reach the
    // caller's.
    s.dialeg = dialeg;
    // The fonts the stock formats name are offered whether or not they are installed: they are
    // stored as named and printed with a metric-compatible font.
    for (const char *f : {"Arial", "Arial Narrow", "MS Sans Serif", "Verdana"})
        if (!s.dialeg.fonts.contains(QLatin1String(f)))
            s.dialeg.fonts << QLatin1String(f);
    // Parts 1 and 2 have fixed tables; otherwise the caller names the table. This must be settled
    // before the list is constructed, because its constructor already reads from it.
    s.tipusFormat = dialeg.partFormat == 1   ? QStringLiteral("FormatCap")
                    : dialeg.partFormat == 2 ? QStringLiteral("FormatPeu")
                                             : dialeg.tipusFormat;
    // The windows keep a reference to this local session. exec returns only when the list is
    // closed, so the session outlives them.
    FormatLlistat w(s, parent);
    w.exec();
}

}  // namespace format_designer::ui
