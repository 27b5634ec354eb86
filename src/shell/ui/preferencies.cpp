/*
 * Runs the options dialog: folders, interface language and the team defaults kept in a template
 * database. The constructor builds the controls, fills them from the settings and the template,
 * and leaves Apply disabled; user changes then enable it. Both Apply and OK go through aplicar(),
 * which writes folders, team defaults and language in that order and stops at the first failure.
 * m_aplicat holds the team values last read or written and is the baseline for deciding what
 * changed, while m_plantilla keeps the template open between reading and writing and is null when
 * it could not be read. On a first run only the language page and OK are shown, and OK also adds a
 * starting set of categories.
 */
#include "shell/ui/preferencies.h"
#include "common/ui/tecles.h"
#include "common/ui/current.h"

#include <QDebug>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "common/ui/dialogs.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/causaerror.h"
#include "common/state.h"
#include "common/ui/situar.h"
#include "common/units.h"
#include "shell/ui/hooks.h"
#include "shell/ui/idioma.h"
#include "shell/ui/meuequip.h"
#include "shell/openfile.h"
#include "shell/ui/prefedir.h"
#include "store/database.h"
#include "store/recordset.h"
#include "shell/ui/text.h"

namespace shell {

namespace st = common::state;

// Fills only the hooks that are still empty, so a window installed earlier stays in place and a
// second call changes nothing. Each dialog lives on the stack of its lambda and is gone when
// exec() returns.
void installOptionWindows()
{
    Hooks &h = hooks();
    if (!h.mostrarPreferencies)
        h.mostrarPreferencies = [](bool primeraVegada) {
            Preferencies d(primeraVegada, QApplication::activeWindow());
            d.exec();
        };
    if (!h.mostrarMeuEquip)
        h.mostrarMeuEquip = [] {
            MeuEquip d(QApplication::activeWindow());
            d.exec();
        };
}

namespace {

// Ties the wait cursor to a scope. Qt stacks override cursors, so each set needs exactly one
// restore; the destructor gives it on every return path of aplicar().
struct CursorEsperaPreferencies {
    CursorEsperaPreferencies() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEsperaPreferencies() { QApplication::restoreOverrideCursor(); }
};

const QString SeccioPreferencies = QStringLiteral("Preferencies");
// The order matches the folder boxes: the key at index i belongs to m_txCompe.at(i), both when
// loading and when applying.
const char *const ClausCarpeta[3] = {"Competicio", "Consulta", "Imatges"};

// The flags beside the language options, drawn: 0 United Kingdom, 1 Spain, 2 Catalonia, 3 Brazil.
QPixmap bandera(int quina, const QSize &mida)
{
    QPixmap pm(mida);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = mida.width();
    const int h = mida.height();
    switch (quina) {
    case 0: {  // United Kingdom
        p.fillRect(pm.rect(), QColor(1, 33, 105));
        // The diagonals are drawn twice, the wide white pen first and the narrow red one over it,
        // so that white edges remain. Swapping the two passes would hide the red.
        p.setPen(QPen(Qt::white, h / 4.0));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        p.setPen(QPen(QColor(200, 16, 46), h / 10.0));
        p.drawLine(0, 0, w, h);
        p.drawLine(0, h, w, 0);
        // The upright cross works the same way: the white band covers 0.35 to 0.65 of the height
        // and the red one 0.41 to 0.59, which leaves a white edge of 0.06 on each side.
        p.fillRect(QRectF(0, h * 0.35, w, h * 0.3), Qt::white);
        p.fillRect(QRectF(w / 2.0 - h * 0.15, 0, h * 0.3, h), Qt::white);
        p.fillRect(QRectF(0, h * 0.41, w, h * 0.18), QColor(200, 16, 46));
        p.fillRect(QRectF(w / 2.0 - h * 0.09, 0, h * 0.18, h), QColor(200, 16, 46));
        break;
    }
    case 1:  // Spain
        p.fillRect(QRectF(0, 0, w, h), QColor(170, 21, 27));
        p.fillRect(QRectF(0, h / 4.0, w, h / 2.0), QColor(241, 191, 0));
        break;
    case 2:  // Catalonia: nine stripes, yellow and red
        // Each stripe is one pixel taller than a ninth of the height, so rounding leaves no gap
        // between stripes; the next stripe paints over the excess.
        for (int i = 0; i < 9; ++i)
            p.fillRect(QRectF(0, h * i / 9.0, w, h / 9.0 + 1), i % 2 ? QColor(218, 18, 26) : QColor(252, 221, 9));
        break;
    case 3: {  // Brazil
        p.fillRect(pm.rect(), QColor(0, 156, 59));
        QPainterPath losange;
        losange.moveTo(w * 0.5, h * 0.1);
        losange.lineTo(w * 0.92, h * 0.5);
        losange.lineTo(w * 0.5, h * 0.9);
        losange.lineTo(w * 0.08, h * 0.5);
        losange.closeSubpath();
        p.fillPath(losange, QColor(255, 223, 0));
        p.setBrush(QColor(0, 39, 118));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(w * 0.5, h * 0.5), h * 0.25, h * 0.25);
        break;
    }
    default:
        break;
    }
    return pm;
}

// The option each flag stands for (by the flag's index) and the flag of each option.
const int OpcioDeBandera[4] = {2, 1, 0, 3};

// Limits v to the range de..a, so entre(12, 1, 10) gives 10 and entre(0, 1, 10) gives 1. The lower
// bound is tested first and wins if the range is reversed.
int entre(int v, int de, int a)
{
    return v < de ? de : (v > a ? a : v);
}

}  // namespace

// Returns a reference to one function object shared by all instances, so assigning to the result
// installs the listener. It is empty until then, and aplicar() tests it before calling.
std::function<void(const QString &)> &Preferencies::onCarpetaCompeticio()
{
    static std::function<void(const QString &)> f;
    return f;
}

// Drops the first ampersand only: "&Options" becomes "Options". Captions carry it as a shortcut
// mark, which a window title would show as a plain character.
QString Preferencies::sensePrimerAmpersand(const QString &caption)
{
    const int i = caption.indexOf(QLatin1Char('&'));
    if (i < 0)
        return caption;
    return caption.left(i) + caption.mid(i + 1);
}

// The order matters: Strings() and the loading steps write into controls that crearControls() has
// to create first, and the first-run form hides parts of the finished dialog.
Preferencies::Preferencies(bool primeraVegada, QWidget *parent)
    : QDialog(parent)
    , m_primeraVegada(primeraVegada)
{
    setObjectName(QStringLiteral("Preferencies"));
    // No control box: the dialog closes through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(common::units::twipsToPixels(QSize(6450, 4560)));
    crearControls();
    common::situarFinestra(this);
    Strings();

    // The language.
    const int idioma = st::Idioma;
    for (int i = 0; i < 4; ++i) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted
        // while each state is set. A language outside 1 to 4 leaves all four unchecked, and
        // idiomaTriat() then returns 0.
        m_opIdioma.at(i)->setAutoExclusive(false);
        m_opIdioma.at(i)->setChecked(i == idioma - 1);
        m_opIdioma.at(i)->setAutoExclusive(true);
    }
    m_idiomaActual = idioma;
    m_tabs->setCurrentIndex(0);

    carregarPlantilla();

    // The folders; an empty setting shows the program folder.
    for (int i = 0; i < 3; ++i) {
        QString c = common::Settings::read(SeccioPreferencies, QString::fromLatin1(ClausCarpeta[i]));
        if (c.isEmpty())
            c = common::Paths::programFolder();
        m_txCompe.at(i)->setText(c);
    }
    // Filling the boxes above fired textChanged, which enables Apply. It is disabled again here
    // because nothing has been changed by the user yet.
    m_btAplica->setEnabled(false);

    if (m_primeraVegada)
        modePrimeraVegada();
}

Preferencies::~Preferencies() = default;

// Builds the pages without their translated texts, which Strings() sets. Page positions are fixed:
// Strings(), modePrimeraVegada() and carregarPlantilla() address tabs 0, 1 and 2 by number.
void Preferencies::crearControls()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TbOpcions"));

    m_btAcord = new QPushButton(this);
    m_btAcord->setObjectName(QStringLiteral("BtAcord"));
    m_btCancelar = new QPushButton(this);
    m_btCancelar->setObjectName(QStringLiteral("BtCancelar"));
    m_btAplica = new QPushButton(this);
    m_btAplica->setObjectName(QStringLiteral("BtAplica"));
    m_btAplica->setEnabled(false);
    for (QPushButton *b : {m_btAcord, m_btCancelar, m_btAplica}) {
        // Push buttons in a dialog are auto-default in Qt, so Enter could press one of them
        // unasked. Only the first-run form makes OK the default.
        b->setAutoDefault(false);
        b->setMinimumWidth(common::units::twipsToPixels(1215));
    }
    // The tabs over the button row (OK, Cancel, Apply at the right); the window may be resized.
    auto *tot = new QVBoxLayout(this);
    tot->addWidget(m_tabs, 1);
    auto *botons = new QHBoxLayout;
    botons->addStretch(1);
    botons->addWidget(m_btAcord);
    botons->addWidget(m_btCancelar);
    botons->addWidget(m_btAplica);
    tot->addLayout(botons);
    connect(m_btAcord, &QPushButton::clicked, this, &Preferencies::acordar);
    connect(m_btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btAplica, &QPushButton::clicked, this, [this] { aplicar(); });

    // Tab 0: the folders.
    auto *general = new QWidget;
    auto *g0 = new QGridLayout(general);
    // Addresses of the member pointers, so that the loop can create each label and store it in its
    // own member.
    QLabel **etiquetes[3] = {&m_lbCompe, &m_lbConsulta, &m_lbImatge};
    const char *nomsEtiquetes[3] = {"LbCompe", "LbConsulta", "LbImatge"};
    for (int i = 0; i < 3; ++i) {
        *etiquetes[i] = new QLabel(general);
        (*etiquetes[i])->setObjectName(QString::fromLatin1(nomsEtiquetes[i]));
        auto *tx = new QLineEdit(general);
        tx->setObjectName(QStringLiteral("TxCompe(%1)").arg(i));
        // The boxes take no typing: a folder comes from the folder chooser.
        tx->setReadOnly(true);
        tx->installEventFilter(this);
        auto *bt = new QToolButton(general);
        bt->setObjectName(QStringLiteral("BtDir(%1)").arg(i));
        bt->setText(QStringLiteral("..."));
        // Every folder takes two grid rows: the caption across both columns, then the box and its
        // button. Folder 2 thus uses rows 4 and 5, and row 6 takes the spare height.
        g0->addWidget(*etiquetes[i], i * 2, 0, 1, 2);
        g0->addWidget(tx, i * 2 + 1, 0);
        g0->addWidget(bt, i * 2 + 1, 1);
        // textChanged also fires for setText() from code, which is how a folder brought back by
        // clicDir() enables Apply. Choosing the same folder again emits nothing.
        connect(tx, &QLineEdit::textChanged, this, [this] { activarAplica(); });
        connect(bt, &QToolButton::clicked, this, [this, i] { clicDir(i); });
        m_txCompe << tx;
        m_btDir << bt;
    }
    g0->setRowStretch(6, 1);
    m_tabs->addTab(general, QString());

    // Tab 1: the language, flags top to bottom English, Español, Català, Português.
    auto *idioma = new QWidget;
    auto *g1 = new QGridLayout(idioma);
    // The order follows the language numbers, not the rows on screen: option i stands for language
    // i + 1.
    const QStringList noms{QStringLiteral("Català"), QStringLiteral("Español"), QStringLiteral("English"),
                           QStringLiteral("Português")};
    for (int i = 0; i < 4; ++i) {
        auto *op = new QRadioButton(noms.at(i), idioma);
        op->setObjectName(QStringLiteral("OpIdioma(%1)").arg(i));
        connect(op, &QRadioButton::clicked, this, [this, i] { clicIdioma(i); });
        m_opIdioma << op;
    }
    const QSize midaBandera = common::units::twipsToPixels(QSize(480, 320));
    for (int i = 0; i < 4; ++i) {
        auto *im = new QLabel(idioma);
        im->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        im->setPixmap(bandera(i, midaBandera));
        im->installEventFilter(this);
        m_image << im;
        g1->addWidget(im, i, 0);
        // Rows follow the flags while the options keep their own order, so the table translates:
        // row 0 holds flag 0 and option 2, English.
        g1->addWidget(m_opIdioma.at(OpcioDeBandera[i]), i, 1);
    }
    g1->setColumnStretch(1, 1);
    g1->setRowStretch(4, 1);
    m_tabs->addTab(idioma, QString());

    // Tab 2: the team defaults.
    auto *equip = new QWidget;
    auto *g2 = new QGridLayout(equip);
    QLabel **etEquip[3] = {&m_lbNumEquip, &m_lbConcur, &m_lbNotes};
    const char *nomsEquip[3] = {"LbNumEquip", "LbConcur", "LbNotes"};
    for (int i = 0; i < 3; ++i) {
        *etEquip[i] = new QLabel(equip);
        (*etEquip[i])->setObjectName(QString::fromLatin1(nomsEquip[i]));
        auto *cb = new QComboBox(equip);
        cb->setObjectName(QStringLiteral("CbEquip(%1)").arg(i));
        (*etEquip[i])->setBuddy(cb);
        g2->addWidget(*etEquip[i], i, 0);
        g2->addWidget(cb, i, 1);
        // activated comes only from a choice by the user, not from filling the list in code. It
        // also comes when the current entry is picked again, so clicEquip() compares values before
        // enabling Apply.
        connect(cb, &QComboBox::activated, this, [this, i] { clicEquip(i); });
        m_cbEquip << cb;
    }
    m_chSelNotes = new QCheckBox(equip);
    m_chSelNotes->setObjectName(QStringLiteral("ChSelNotesEquip"));
    m_cbNotes = new QComboBox(equip);
    m_cbNotes->setObjectName(QStringLiteral("CbNotesEquip"));
    g2->addWidget(m_chSelNotes, 3, 0);
    g2->addWidget(m_cbNotes, 3, 1);
    g2->setRowStretch(4, 1);
    connect(m_cbNotes, &QComboBox::activated, this, [this] { activarAplica(); });
    // clicked is not emitted by setChecked(), so loading the template sets the box without
    // enabling Apply; carregarPlantilla() sets the list's enabled state itself.
    connect(m_chSelNotes, &QCheckBox::clicked, this, [this](bool on) {
        m_cbNotes->setEnabled(on);
        activarAplica();
    });
    m_tabs->addTab(equip, QString());
}

// Runs once during construction and again after a language switch, so it must set every text that
// depends on the language and keep no state of its own.
void Preferencies::Strings()
{
    setWindowTitle(sensePrimerAmpersand(text(5)));
    m_tabs->setTabText(0, text(73));
    m_tabs->setTabText(1, text(107));
    m_tabs->setTabText(2, text(75));
    m_btAcord->setText(text(70));
    m_btCancelar->setText(text(71));
    m_btAplica->setText(text(72));
    const QString ubicacio = text(108) + QLatin1Char(' ');
    m_lbCompe->setText(ubicacio + text(63).toLower());
    m_lbConsulta->setText(ubicacio + text(64).toLower());
    m_lbImatge->setText(ubicacio + text(109).toLower());
    m_lbNumEquip->setText(text(81));
    m_lbConcur->setText(text(82));
    m_lbNotes->setText(text(83));
    m_chSelNotes->setText(text(1001));
    common::teclesLliuresPestanyes(m_tabs);
}

void Preferencies::modePrimeraVegada()
{
    m_tabs->setTabVisible(0, false);
    m_tabs->setTabVisible(2, false);
    m_tabs->setCurrentIndex(1);
    // Hidden, Apply still carries its enabled state. acordar() reads that state to learn whether a
    // language was picked, so the button must not be removed in this form.
    m_btAplica->hide();
    m_btCancelar->hide();
    // OK stands alone at the right end of the row, where Apply stands otherwise.
    m_btAcord->setDefault(true);
}

// Reads the team defaults and fills the lists. If the template cannot be read, fixed values are
// shown, the team page is disabled and the error text is kept for showEvent(), so the other two
// pages remain usable.
void Preferencies::carregarPlantilla()
{
    const QString path = common::Paths::programFile(QStringLiteral("Gim~¬.mdb"));
    ValorsEquip v;
    try {
        auto db = std::make_unique<store::Database>(
            store::Database::open(path, common::connexioPrograma()));
        store::Recordset rs = db->openRecordset(QStringLiteral("Select * from Dades;"));
        auto enter = [&rs](const char *camp) {
            return static_cast<int>(common::Settings::leadingNumber(rs.text(QString::fromLatin1(camp))));
        };
        v.numGm = enter("NumGm");
        v.numPar = enter("NumPar");
        v.numNt = enter("NumNt");
        v.numNotesEquips = enter("NumNotesEquips");
        v.selNotesEquips = rs.value(QStringLiteral("SelNotesEquips")).toInt() != 0;
        // Stored only after every field has been read, so a non-null m_plantilla means the values
        // came from the template. Moving the unique_ptr does not move the Database itself, which
        // rs still uses.
        m_plantilla = std::move(db);
    } catch (const store::StoreError &e) {
        m_errorPlantilla = path + QStringLiteral("\n\n") + QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e);
        // Replaces the whole set, since an exception part of the way through may have left some
        // fields read and others not.
        v = ValorsEquip{5, 4, 3, 10, false};
        m_tabs->widget(2)->setEnabled(false);
    }
    // The lists keep marks counted <= competing <= gymnasts per team <= 10; a template outside
    // those bounds is shown at the nearest values inside them.
    v.numGm = entre(v.numGm, 1, 10);
    // Each bound uses the value limited just before it, so the order of these lines matters. For
    // example 12, 11, 0 and 50 become 10, 10, 1 and 4.
    v.numPar = entre(v.numPar, 1, v.numGm);
    v.numNt = entre(v.numNt, 1, v.numPar);
    v.numNotesEquips = entre(v.numNotesEquips, 1, 4 * v.numNt);
    // The baseline is taken after limiting. A value that was only pulled into range therefore does
    // not count as a change, and applying leaves the stored one alone unless the whole set has to
    // be written.
    m_aplicat = v;

    m_carregant = true;
    for (QComboBox *cb : m_cbEquip)
        cb->clear();
    // Each list offers only what the other two allow. With 5 gymnasts, 4 competing and 3 counted,
    // the lists run 4 to 10, 3 to 5 and 1 to 4, and the marks list below runs 1 to 12.
    omplir(m_cbEquip.at(0), v.numPar, 10, v.numGm);
    omplir(m_cbEquip.at(1), v.numNt, v.numGm, v.numPar);
    omplir(m_cbEquip.at(2), 1, v.numPar, v.numNt);
    m_carregant = false;

    omplir(m_cbNotes, 1, 4 * v.numNt, v.numNotesEquips);
    m_cbNotes->setEnabled(v.selNotesEquips);
    m_chSelNotes->setChecked(v.selNotesEquips);
}

// Rebuilds a list with the numbers de to a and selects mostrar, moved to the nearest end when it
// lies outside. The old selection is lost in clear(), so callers read it first. Signals are
// blocked so that a refill is not taken for a choice. A reversed range leaves the list empty with
// nothing selected.
void Preferencies::omplir(QComboBox *cb, int de, int a, int mostrar)
{
    const QSignalBlocker bloqueig(cb);
    cb->clear();
    for (int n = de; n <= a; ++n)
        cb->addItem(QString::number(n));
    cb->setCurrentIndex(cb->findText(QString::number(entre(mostrar, de, a))));
}

// Gives 0 for a list without a selection, because toInt() fails on an empty text.
int Preferencies::valor(const QComboBox *cb)
{
    return cb->currentText().toInt();
}

ValorsEquip Preferencies::valorsEquip() const
{
    ValorsEquip v;
    v.numGm = valor(m_cbEquip.at(0));
    v.numPar = valor(m_cbEquip.at(1));
    v.numNt = valor(m_cbEquip.at(2));
    v.numNotesEquips = valor(m_cbNotes);
    v.selNotesEquips = m_chSelNotes->isChecked();
    return v;
}

// Returns the language number, 1 to 4, or 0 when no option is checked; aplicar() treats 0 as no
// change of language.
int Preferencies::idiomaTriat() const
{
    for (int i = 0; i < 4; ++i)
        if (m_opIdioma.at(i)->isChecked())
            return i + 1;
    return 0;
}

void Preferencies::activarAplica()
{
    m_btAplica->setEnabled(true);
}

// Narrows or widens the neighbouring lists after a choice, so that counted <= competing <= team
// size holds for whatever can be picked next. The list the user chose from is not refilled.
void Preferencies::clicEquip(int index)
{
    if (m_carregant)
        return;
    // All three values are read before any refill, since omplir() clears the list it fills.
    const int gm = valor(m_cbEquip.at(0));
    const int par = valor(m_cbEquip.at(1));
    const int nt = valor(m_cbEquip.at(2));
    // The refills keep each list's value; the refilled lists raise no choice of their own.
    switch (index) {
    case 0:
        omplir(m_cbEquip.at(1), nt, gm, par);
        break;
    case 1:
        // The competing number limits both neighbours: it is the smallest team size and the
        // largest counted number. Both current values already fit, because the choice came from a
        // list bounded by them.
        omplir(m_cbEquip.at(0), par, 10, gm);
        omplir(m_cbEquip.at(2), 1, par, nt);
        break;
    case 2: {
        omplir(m_cbEquip.at(1), nt, gm, par);
        const int darrera = 4 * nt;
        const int abans = valor(m_cbNotes);
        int mostrar;
        // A marks value at or above the new maximum is cut to it; a lower one stays if the maximum
        // is under the applied value, else the applied value returns. With 10 applied, going from
        // 3 to 2 counted marks gives a maximum of 8 and shows 8; going back to 3 gives a maximum
        // of 12 and shows 10 again.
        if (abans >= darrera)
            mostrar = darrera;
        else if (darrera < m_aplicat.numNotesEquips)
            mostrar = abans;
        else
            mostrar = m_aplicat.numNotesEquips;
        omplir(m_cbNotes, 1, darrera, mostrar);
        break;
    }
    default:
        return;
    }
    // Enables Apply only when a size differs from the baseline. Returning to the applied values
    // does not disable it again; aplicar() then finds nothing to write for them.
    if (valor(m_cbEquip.at(0)) != m_aplicat.numGm || valor(m_cbEquip.at(1)) != m_aplicat.numPar ||
        valor(m_cbEquip.at(2)) != m_aplicat.numNt)
        activarAplica();
}

// Serves both the option's own click and a click on its flag. For the flag the option still has to
// be checked here; for the option itself that changes nothing.
void Preferencies::clicIdioma(int i)
{
    if (i < 0 || i >= 4)
        return;
    m_opIdioma.at(i)->setChecked(true);
    activarAplica();
}

void Preferencies::clicBandera(int i)
{
    if (i < 0 || i >= 4)
        return;
    clicIdioma(OpcioDeBandera[i]);
}

void Preferencies::clicDir(int i)
{
    // value() yields a null pointer for an index outside the list, where at() would assert.
    QLineEdit *tx = m_txCompe.value(i);
    if (!tx)
        return;
    PrefeDir triador(this);
    const QString actual = tx->text();
    const QString inici = actual.isEmpty() ? common::Paths::programFolder() : actual;
    // The place goes first, because setCarpeta() shows a folder of the place selected at that
    // moment.
    triador.setDrive(inici);
    triador.setCarpeta(inici);
    triador.exec();
    // The folder keeps its letter case: on this system a path in other letters is another path.
    if (triador.acceptat())
        tx->setText(triador.carpeta());
}

// Joins the parts that are present: file, translated message, error number and description. An
// empty fitxer, a zero missatge or a zero numero is left out, so callers pass those for what they
// do not have.
void Preferencies::informarError(const QString &fitxer, int numero, const QString &descripcio, int missatge)
{
    QString t = fitxer;
    if (!t.isEmpty())
        t += QStringLiteral("\n\n");
    if (missatge)
        t += text(missatge) + QStringLiteral("\n\n");
    if (numero)
        t += QString::number(numero) + QLatin1Char(' ');
    t += descripcio;
    common::Dialogs::message(this, QMessageBox::Critical, windowTitle(), t, QMessageBox::Ok);
}

// Returns false at the first step that fails. Earlier steps stay written and Apply stays enabled,
// so the user can try again. Folders and language are handled even when there is no template.
bool Preferencies::aplicar()
{
    CursorEsperaPreferencies espera;
    // 1. The folders.
    for (int i = 0; i < 3; ++i)
        common::Settings::write(SeccioPreferencies, QString::fromLatin1(ClausCarpeta[i]), m_txCompe.at(i)->text());
    // Called on every apply, whether or not the folder changed, and before the steps that can
    // return early.
    if (onCarpetaCompeticio())
        onCarpetaCompeticio()(m_txCompe.at(0)->text());

    // 2. The team defaults of the template.
    const ValorsEquip v = valorsEquip();
    if (m_plantilla) {
        try {
            // Only the defaults changed here since they were read (or last applied) are written: one
            // another process changed meanwhile and left alone here keeps its value.
            QList<QPair<QString, QVariant>> canvis;
            // Collects a field only if its value differs from the one given as abans. Passing an
            // invalid QVariant there forces the field in, as it differs from any number.
            const auto canvi = [&canvis](const char *camp, const QVariant &ara, const QVariant &abans) {
                if (ara != abans)
                    canvis << qMakePair(QString::fromLatin1(camp), ara);
            };
            canvi("NumGm", v.numGm, m_aplicat.numGm);
            canvi("NumPar", v.numPar, m_aplicat.numPar);
            canvi("NumNt", v.numNt, m_aplicat.numNt);
            canvi("NumNotesEquips", v.numNotesEquips, m_aplicat.numNotesEquips);
            canvi("SelNotesEquips", v.selNotesEquips, m_aplicat.selNotesEquips);
            if (!canvis.isEmpty()) {
                // The transaction opens before the row is read, so the check of the sizes and the
                // write belong together. A StoreError leaves this block before the commit.
                store::Transaction tx(*m_plantilla);
                store::Recordset rs = m_plantilla->openRecordset(QStringLiteral("Select * from Dades;"));
                // The sizes hang together (counted at most competing, competing at most the team,
                // best marks at most four per counted): when another process's apply and this one's
                // would leave them apart, the whole set goes in as this dialog shows it.
                static const char *const mides[4] = {"NumGm", "NumPar", "NumNt", "NumNotesEquips"};
                const int mostrades[4] = {v.numGm, v.numPar, v.numNt, v.numNotesEquips};
                int junts[4];
                for (int i = 0; i < 4; ++i) {
                    // junts becomes the row as it would stand after this write: the stored size,
                    // replaced by this dialog's value where one was changed.
                    junts[i] = rs.value(QString::fromLatin1(mides[i])).toInt();
                    for (const auto &[camp, valor] : std::as_const(canvis))
                        if (camp == QLatin1String(mides[i]))
                            junts[i] = valor.toInt();
                }
                // Say the dialog read 5, 4, 3, 10 and the user raised the counted number to 4,
                // while another process lowered competing to 3. The merged row would be 5, 3, 4,
                // 10, with more counted than competing, so 5, 4, 4, 10 is written. A field already
                // in canvis is then set twice, with the same value.
                if (!(junts[2] <= junts[1] && junts[1] <= junts[0] && junts[3] <= 4 * junts[2]))
                    for (int i = 0; i < 4; ++i)
                        canvi(mides[i], mostrades[i], QVariant());
                rs.edit();
                for (const auto &[camp, valor] : std::as_const(canvis))
                    rs.setValue(camp, valor);
                rs.update();
                tx.commit();
            }
        } catch (const store::StoreError &e) {
            informarError(m_plantilla->path(), e.number(), common::causaError(e));
            return false;
        }
        // Moved forward only once the write has succeeded. If the language step then fails, a new
        // attempt does not write the same team values again.
        m_aplicat = v;
    }

    // 3. The language.
    const int n = idiomaTriat();
    if (n == 0 || n == m_idiomaActual) {
        m_btAplica->setEnabled(false);
        return true;
    }
    const idioma::Resultat r = idioma::canviarIdioma(m_idiomaActual, n);
    // m_idiomaActual is left unchanged on failure, so the same option still counts as a change at
    // the next attempt.
    if (!r.ok) {
        // A failure no engine number tells is told in the user's words; its own (English) goes to
        // the log.
        if (!r.numero)
            qWarning().noquote() << "language switch failed:" << r.descripcio;
        informarError(r.fitxer, r.numero,
                      r.numero ? common::causaErrorBaseDades(r.numero, r.objecte, r.descripcio, st::Idioma) : text(1618), r.missatge);
        return false;
    }
    m_idiomaActual = n;
    // The dialog stays open after Apply, so its own captions must be set again in the new
    // language.
    Strings();
    m_btAplica->setEnabled(false);
    return true;
}

void Preferencies::acordar()
{
    // OK goes on after a failing step: the failure has been reported, what was applied stays written and
    // the dialog closes.
    if (m_btAplica->isEnabled())
        aplicar();
    // The category names follow the language in st::Idioma rather than the option checked. This
    // runs after aplicar(), so a language picked in this dialog has been dealt with first. Outside
    // 1 to 4 there is no list of names and the step is skipped.
    if (m_primeraVegada && st::Idioma >= 1 && st::Idioma <= 4) {
        QString error;
        if (!afegirCategoriesPrimeraVegada(st::Idioma, &error))
            informarError(common::Paths::programFile(QStringLiteral("General.mdb")), 0, error);
    }
    accept();
}

// Cancel and the Escape key both arrive here, so this one test covers them.
void Preferencies::reject()
{
    // In the first-run form the only way out is OK.
    if (m_primeraVegada)
        return;
    QDialog::reject();
}

void Preferencies::closeEvent(QCloseEvent *event)
{
    // accept() sets the result to Accepted, which lets the dialog close after OK; until then a
    // close request from the window system is ignored.
    if (m_primeraVegada && result() != QDialog::Accepted) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Reports a template that could not be read once the dialog is on screen, as the constructor has
// no visible window to put the message over. The first-run form, where the team page is hidden,
// stays silent.
void Preferencies::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_plantilla && !m_primeraVegada && !m_avisPlantilla) {
        // Set before the message, whose own event loop could bring another show event while it is
        // open.
        m_avisPlantilla = true;
        common::Dialogs::message(this, QMessageBox::Warning, windowTitle(), m_errorPlantilla, QMessageBox::Ok);
    }
}

// Handles events of the folder boxes and the flags; returning true keeps an event from its widget.
// The lists are searched by their current size because the filter is installed before a widget is
// appended, so an early event simply finds no index.
bool Preferencies::eventFilter(QObject *watched, QEvent *event)
{
    int caixa = -1;
    for (int i = 0; i < m_txCompe.size(); ++i)
        if (m_txCompe.at(i) == watched)
            caixa = i;
    if (caixa >= 0) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            clicDir(caixa);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            // Focus goes to OK, so a click leaves no cursor in a box that takes no text. A double
            // click begins with such a press and still arrives afterwards as its own event.
            m_btAcord->setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            // Nothing typed reaches a folder box; Tab still moves on.
            auto *ke = static_cast<QKeyEvent *>(event);
            // Shift+Tab arrives as Key_Backtab, so both keys are let through to move the focus in
            // either direction.
            if (ke->key() != Qt::Key_Tab && ke->key() != Qt::Key_Backtab)
                return true;
        }
    }
    int flag = -1;
    for (int i = 0; i < m_image.size(); ++i)
        if (m_image.at(i) == watched)
            flag = i;
    if (flag >= 0 && event->type() == QEvent::MouseButtonPress) {
        clicBandera(flag);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QStringList Preferencies::categoriesPrimeraVegada(int idioma)
{
    switch (idioma) {
    case 1:
        return {QStringLiteral("Benjamí"), QStringLiteral("Aleví"), QStringLiteral("Infantil"), QStringLiteral("Junior"),
                QStringLiteral("Senior")};
    case 2:
        return {QStringLiteral("Benjamín"), QStringLiteral("Alevín"), QStringLiteral("Infantil"), QStringLiteral("Junior"),
                QStringLiteral("Senior")};
    case 3:
        // The double blank keeps these names in numeric order when compared by character: "Lavel
        // 9" comes before "Lavel 10", which a single blank would reverse.
        return {QStringLiteral("Lavel  8"), QStringLiteral("Lavel  9"), QStringLiteral("Lavel 10"), QStringLiteral("Junior"),
                QStringLiteral("Senior")};
    case 4:
        return {QStringLiteral("Pré-Infantil Iniciante"), QStringLiteral("Pré-Infantil Intermediário"),
                QStringLiteral("Infantil"), QStringLiteral("Juvenil"), QStringLiteral("Adulto")};
    default:
        return {};
    }
}

// Returns true when every name was added or was already there, and also for a language without
// names, in which case the database is not opened. The inserts are independent, so one failure
// does not undo or stop the others. error may be null; it should come in empty, because only an
// empty string receives an insert failure.
bool Preferencies::afegirCategoriesPrimeraVegada(int idioma, QString *error)
{
    const QStringList noms = categoriesPrimeraVegada(idioma);
    if (noms.isEmpty())
        return true;
    const QString path = common::Paths::programFile(QStringLiteral("General.mdb"));
    bool ok = true;
    try {
        store::Database db = store::Database::open(path, common::connexioPrograma());
        // Every row: individuals on hoop, ball, clubs and ribbon; groups with five clubs, and
        // five balls combined with ribbons.
        const QString sql = QStringLiteral(
            "Insert into [Categoria] ([Selec], [Categoria], [Rit], [Grup], [DesAroI], [DesPilI], [DesMasI], [DesCinI], "
            "[DesMas], [TotMas], [DesPil], [TotPil]) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const QString &nom : noms) {
            try {
                // Values are bound by position, so their order must match the column list in the
                // statement above.
                db.execute(sql, {true, nom, true, false, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                                 QStringLiteral("1"), QStringLiteral("0"), 5, QStringLiteral("4"), 5});
            } catch (const store::StoreError &e) {
                // A name already in the registry is passed over; the others are still added.
                if (e.number() != store::jet::DuplicateKey) {
                    // The result turns false for any real failure, but only the first one is
                    // described, since later ones find the text already filled.
                    ok = false;
                    if (error && error->isEmpty())
                        *error = QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e);
                }
            }
        }
    } catch (const store::StoreError &e) {
        // Insert failures are caught inside the loop, so this handler serves errors outside it,
        // such as a database that does not open, when no category has been added.
        if (error)
            *error = QString::number(e.number()) + QLatin1Char(' ') + common::causaError(e);
        return false;
    }
    return ok;
}

}  // namespace shell
