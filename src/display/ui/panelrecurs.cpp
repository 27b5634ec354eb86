/*
 * Lists the display's resources from RScreen.mdb and lets the operator add, change or delete them.
 * The list window reads the file once when it is built; after that its rows are kept in step by
 * hand, after each successful write. The second dialog works straight on the list window's widget:
 * it reads the selected row, inserts or rewrites a row, and leaves the saved name in TbGrupTag so
 * that the list can select it. Reads go through a connection each window holds, writes through
 * desarRScreen, which opens its own.
 */
#include "panelrecurs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/etiquetacami.h"
#include "common/ui/pictureicons.h"
#include "store/storeerror.h"

namespace display::ui {

namespace st = common::state;
using common::Missatge;

namespace {

// A resource whose name starts with this text is a category jump; such names are built as the
// mark, a space and the category.
const QString Marca = QString::fromLatin1(MarcaRecurs);

// Both windows open centred across the screen with their top at a third of the free height.
void situar(QWidget *w)
{
    // A widget without a screen falls back to the primary one, and with no screen at all it stays
    // where it is.
    const QScreen *s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect r = s->availableGeometry();
    // On a free area 1000 high a window 400 high gets its top at (1000 - 400) / 3 = 200. qMax
    // keeps a window taller than the area from starting above it.
    w->move(r.left() + (r.width() - w->width()) / 2, r.top() + qMax(0, (r.height() - w->height()) / 3));
}

// A missing file or one that cannot be opened gives a Database that is not open, so the callers
// test isOpen() before they read.
store::Database obrirRScreen()
{
    const QString fitxer = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
    if (!QFileInfo(fitxer).isFile())
        return {};
    try {
        return store::Database::open(fitxer, common::connexioPrograma());
    } catch (const store::StoreError &) {
        return {};
    }
}

// Writes RScreen.mdb on a connection opened for the write, so it waits for another computer's lock
// as long as the store's setting says now. A write the file refuses is said with its cause; false
// when nothing was stored. Without the file nothing is written.
bool desarRScreen(QWidget *pare, const QString &titol, const std::function<void(store::Database &)> &escriure)
{
    const QString fitxer = common::Paths::programFile(QStringLiteral("RScreen.mdb"));
    if (!QFileInfo(fitxer).isFile())
        return true;
    try {
        // The connection is local to this call and is gone when it returns. A StoreError thrown by
        // escriure is caught here too, so the callers only look at the result.
        store::Database db = store::Database::open(fitxer, common::connexioPrograma());
        escriure(db);
        return true;
    } catch (const store::StoreError &e) {
        common::Dialogs::message(pare, QMessageBox::Critical, titol, Missatge(1397) + QLatin1Char(' ') + common::causaError(e));
        return false;
    }
}

}  // namespace

// ---- The list ---------------------------------------------------------------------------------------

PanelRecurs::PanelRecurs(QWidget *pare, std::function<void()> alTancar)
    : QDialog(pare), m_alTancar(std::move(alTancar))
{
    setObjectName(QStringLiteral("PanelRecurs"));
    setWindowTitle(Missatge(883) + QStringLiteral(", ") + Missatge(884) + QStringLiteral(" ..."));
    auto *arrel = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    const struct {
        const char *icona;
        int codi;
    } botons[] = {{"add", 267}, {"edit", 410}, {"delete", 95}, {"exit", 198}};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("TbGrup%1").arg(i == 3 ? 5 : i + 1));
        b->setIcon(common::pictureIcon(QLatin1String(botons[i].icona)));
        b->setToolTip(senseAccelerador(Missatge(botons[i].codi)));
        b->setAutoRaise(true);
        // The button numbers are 1, 2, 3 and 5: the last of the four skips 4. They must match the
        // cases of TbGrup_ButtonClick, and the object names use the same numbers.
        const int boto = i == 3 ? 5 : i + 1;
        connect(b, &QToolButton::clicked, this, [this, boto] { TbGrup_ButtonClick(boto); });
        barra->addWidget(b);
        m_botons[i] = b;
    }
    barra->addStretch(1);
    arrel->addLayout(barra);
    LsRecurs = new QListWidget(this);
    LsRecurs->setObjectName(QStringLiteral("LsRecurs"));
    LsRecurs->setMinimumSize(360, 280);
    arrel->addWidget(LsRecurs);
    connect(LsRecurs, &QListWidget::itemDoubleClicked, this, [this] { obrirDialeg(false); });

    m_rscreen = obrirRScreen();
    if (m_rscreen.isOpen()) {
        // A failed read is not reported: the window opens with an empty list.
        try {
            for (const Recurs &r : llistaRecursos(m_rscreen))
                LsRecurs->addItem(entrada(r.tecla, r.nom));
        } catch (const store::StoreError &) {
        }
        // The entry's text begins with the key, so sorting by text orders the list by key and then
        // by name.
        LsRecurs->sortItems();
    }
    // The size must be settled first, because situar works out the position from it.
    adjustSize();
    situar(this);
}

PanelRecurs::~PanelRecurs() = default;

// Builds the row text that the two functions below take apart: key B and name Logo give two
// spaces, B, a TAB and Logo. The key must be one character, as teclaEntrada reads just the one at
// index 2. A change to this layout has to be made in all three.
QString PanelRecurs::entrada(const QString &tecla, const QString &nom)
{
    return QStringLiteral("  ") + tecla + QLatin1Char('\t') + nom;
}

// Cuts at the first TAB, so a TAB inside the name survives. Text without a TAB gives an empty
// name.
QString PanelRecurs::nomEntrada(const QString &e)
{
    const int tab = int(e.indexOf(QLatin1Char('\t')));
    return tab < 0 ? QString() : e.mid(tab + 1);
}

QString PanelRecurs::teclaEntrada(const QString &e)
{
    return e.mid(2, 1);
}

// Each activation selects the last saved resource again, also when a message box over the list
// closes. Code that opens such a box cannot count on the current row staying the same.
bool PanelRecurs::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        seleccionarDesat();
    return QDialog::event(e);
}

void PanelRecurs::keyPressEvent(QKeyEvent *e)
{
    // Enter opens the selected resource only while the list has the focus; elsewhere it keeps its
    // usual dialog meaning.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && LsRecurs->hasFocus()) {
        obrirDialeg(false);
        return;
    }
    QDialog::keyPressEvent(e);
}

// Looks for the name in TbGrupTag and falls back to the first row when no entry has it, for
// example after that resource was deleted. An empty list is left without a selection.
void PanelRecurs::seleccionarDesat()
{
    for (int i = 0; i < LsRecurs->count(); ++i)
        if (nomEntrada(LsRecurs->item(i)->text()) == TbGrupTag) {
            LsRecurs->setCurrentRow(i);
            return;
        }
    if (LsRecurs->count() > 0)
        LsRecurs->setCurrentRow(0);
}

// Runs the add or change dialog. Changing needs a current row, since the dialog takes the
// resource's name from it. A dialog that finds its resource gone is dropped without being shown,
// and the selection is set again whatever the outcome.
void PanelRecurs::obrirDialeg(bool nou)
{
    if (!nou && !LsRecurs->currentItem())
        return;
    PanelRecurs2 d(this, nou);
    if (d.valid())
        d.exec();
    seleccionarDesat();
}

void PanelRecurs::TbGrup_ButtonClick(int boto)
{
    switch (boto) {
    case 1: obrirDialeg(true); break;
    case 2:
        if (LsRecurs->currentItem() && !LsRecurs->currentItem()->text().isEmpty())
            obrirDialeg(false);
        break;
    case 3: {
        if (LsRecurs->count() == 0)
            return;
        if (!LsRecurs->currentItem())
            LsRecurs->setCurrentRow(0);
        // Row and name are taken before the question is asked: when its box closes, the list can
        // become active again and seleccionarDesat may move the selection to another row.
        const int fila = LsRecurs->currentRow();
        const QString nom = nomEntrada(LsRecurs->currentItem()->text());
        const auto resposta = common::Dialogs::message(
            this, QMessageBox::Question, Missatge(96), Missatge(252) + QLatin1Char(' ') + nom.toUpper() + QLatin1Char('?'),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (resposta != QMessageBox::Yes)
            return;
        // The file comes first: if the write is refused, the row stays in the list.
        if (!desarRScreen(this, Missatge(96), [&](store::Database &db) { esborrarRecurs(db, nom); }))
            return;
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete LsRecurs->takeItem(fila);
        // The row above the deleted one is selected: deleting row 3 selects 2, and deleting row 0
        // selects the new row 0.
        if (LsRecurs->count() > 0)
            LsRecurs->setCurrentRow(qMax(0, fila - 1));
        break;
    }
    case 5:
        if (m_alTancar)
            m_alTancar();
        accept();
        break;
    default: break;
    }
}

// ---- The dialog -------------------------------------------------------------------------------------

PanelRecurs2::PanelRecurs2(PanelRecurs *llista, bool nou) : QDialog(llista), m_llista(llista), RecursNou(nou)
{
    setObjectName(QStringLiteral("PanelRecurs2"));
    const int idioma = st::Idioma;
    const QString tecla = Missatge(885);
    // The & marks the letter that, with Alt, takes the focus to the label's buddy set below. For
    // the key's label it goes before the first letter in language 3 and before the third
    // otherwise, so abcde becomes ab&cde.
    const QString titols[5] = {
        QStringLiteral("&") + Missatge(626),
        QStringLiteral("&") + Missatge(562),
        Missatge(4).mid(1),
        idioma == 3 ? QStringLiteral("&") + tecla : tecla.left(2) + QStringLiteral("&") + tecla.mid(2),
        QStringLiteral("&") + Missatge(886),
    };
    auto *graella = new QGridLayout(this);
    QLabel *LbRecurs[5];
    for (int i = 0; i < 5; ++i) {
        LbRecurs[i] = new QLabel(titols[i], this);
        LbRecurs[i]->setObjectName(QStringLiteral("LbRecurs%1").arg(i));
        graella->addWidget(LbRecurs[i], i, 0);
    }
    for (int i = 0; i < 3; ++i) {
        CbRecurs[i] = new QComboBox(this);
        CbRecurs[i]->setObjectName(QStringLiteral("CbRecurs%1").arg(i));
    }
    TxRecurs = new QLineEdit(this);
    TxRecurs->setObjectName(QStringLiteral("TxRecurs0"));
    LbDirec = new common::EtiquetaCami(this);
    LbDirec->setObjectName(QStringLiteral("LbDirec"));
    LbDirec->setFrameShape(QFrame::StyledPanel);
    LbDirec->setMinimumWidth(280);
    BtDir = new QPushButton(QStringLiteral("..."), this);
    BtDir->setObjectName(QStringLiteral("BtDir0"));
    ChComplert = new QCheckBox(idioma == 3 ? Missatge(887) : QStringLiteral("&") + Missatge(887), this);
    ChComplert->setObjectName(QStringLiteral("ChComplert"));
    BtTancar = new QPushButton(Missatge(70), this);
    BtTancar->setObjectName(QStringLiteral("BtTancar"));
    BtTancar->setDefault(true);
    LbRecurs[0]->setBuddy(CbRecurs[0]);
    LbRecurs[1]->setBuddy(TxRecurs);
    LbRecurs[2]->setBuddy(BtDir);
    LbRecurs[3]->setBuddy(CbRecurs[1]);
    LbRecurs[4]->setBuddy(CbRecurs[2]);
    graella->addWidget(CbRecurs[0], 0, 1, 1, 2);
    graella->addWidget(TxRecurs, 1, 1, 1, 2);
    graella->addWidget(LbDirec, 2, 1);
    graella->addWidget(BtDir, 2, 2);
    graella->addWidget(CbRecurs[1], 3, 1, 1, 2);
    graella->addWidget(CbRecurs[2], 4, 1, 1, 2);
    graella->addWidget(ChComplert, 5, 1, 1, 2);
    auto *peu = new QHBoxLayout;
    peu->addStretch(1);
    peu->addWidget(BtTancar);
    graella->addLayout(peu, 6, 0, 1, 3);
    graella->setColumnStretch(1, 1);
    connect(BtDir, &QPushButton::clicked, this, &PanelRecurs2::BtDir_Click);
    connect(BtTancar, &QPushButton::clicked, this, &PanelRecurs2::BtTancar_Click);
    // Leaving the name box puts its caret back at the start.
    connect(TxRecurs, &QLineEdit::editingFinished, this, [this] { TxRecurs->setCursorPosition(0); });

    m_rscreen = obrirRScreen();
    if (RecursNou) {
        setWindowTitle(Missatge(267));
        ChComplert->setChecked(true);
    } else {
        QListWidgetItem *item = m_llista->LsRecurs->currentItem();
        NomRecursEditat = item ? PanelRecurs::nomEntrada(item->text()) : QString();
        std::optional<Recurs> r;
        try {
            if (m_rscreen.isOpen())
                r = recursPerNom(m_rscreen, NomRecursEditat);
        } catch (const store::StoreError &) {
        }
        // Leaves before the boxes are filled; obrirDialeg then sees valid() false and does not run
        // the dialog.
        if (!r) {
            m_valid = false;
            return;
        }
        setWindowTitle(Missatge(410) + QStringLiteral(" : ") + NomRecursEditat);
        // These two must be set before OmplirLlistesRecurs, which picks the type and the link from
        // them.
        m_recurs = r->recurs;
        m_enllas = r->enllas;
        TxRecurs->setText(r->nom);
        // The name identifies the resource when it is saved, so it cannot be edited here.
        TxRecurs->setEnabled(false);
        if (!r->direccio.isEmpty()) {
            LbDirec->setCami(r->direccio);
            ChComplert->setChecked(r->completa);
        }
    }
    OmplirLlistesRecurs();
    // activated is sent only for a choice made by the user, not for setCurrentIndex. That is why
    // OmplirLlistesRecurs calls triarTipus itself at its end.
    connect(CbRecurs[0], &QComboBox::activated, this, &PanelRecurs2::triarTipus);
    adjustSize();
    situar(this);
    BtTancar->setFocus();
}

PanelRecurs2::~PanelRecurs2() = default;

bool PanelRecurs2::esCategoria(const QString &tipus) const
{
    return tipus.startsWith(Marca);
}

// Fills the type, key and link boxes from the resource being changed, or with defaults for a new
// one, then lets triarTipus enable what fits the type.
void PanelRecurs2::OmplirLlistesRecurs()
{
    // The type.
    CbRecurs[0]->clear();
    // An existing resource keeps its type, so the box gets that single entry and is disabled.
    if (!RecursNou) {
        if (NomRecursEditat.startsWith(Marca))
            CbRecurs[0]->addItem(NomRecursEditat);
        else
            CbRecurs[0]->addItem(Missatge(m_recurs != QLatin1String("Imatge") ? 884 : 883));
        CbRecurs[0]->setEnabled(false);
    } else {
        CbRecurs[0]->addItem(Missatge(883));
        CbRecurs[0]->addItem(Missatge(884));
        // Categories that already have a jump in the list are not offered again. If the
        // competition's file is missing or cannot be read, only pictures and videos can be chosen.
        QStringList existents;
        for (int i = 0; i < m_llista->LsRecurs->count(); ++i)
            existents << PanelRecurs::nomEntrada(m_llista->LsRecurs->item(i)->text());
        if (!st::NomBaseDades.isEmpty() && QFileInfo(st::NomBaseDades).isFile()) {
            try {
                store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
                for (const QString &c : categoriesCompeticio(db)) {
                    const QString nom = Marca + QLatin1Char(' ') + c;
                    if (!existents.contains(nom))
                        CbRecurs[0]->addItem(nom);
                }
            } catch (const store::StoreError &) {
            }
        }
    }
    CbRecurs[0]->setCurrentIndex(0);
    // The key.
    CbRecurs[1]->clear();
    for (char c = 'A'; c <= 'Z'; ++c)
        CbRecurs[1]->addItem(QString(QLatin1Char(c)));
    int tecla = 0;
    if (!RecursNou && m_llista->LsRecurs->currentItem()) {
        // findText is case sensitive and the box holds capitals, hence toUpper. Key d gives index
        // 3; a key outside A to Z gives -1, which becomes 0, the letter A.
        const QString t = PanelRecurs::teclaEntrada(m_llista->LsRecurs->currentItem()->text()).toUpper();
        tecla = qMax(0, CbRecurs[1]->findText(t));
    }
    CbRecurs[1]->setCurrentIndex(tecla);
    // The link: none, the eight ranking views, the pictures.
    CbRecurs[2]->clear();
    CbRecurs[2]->addItem(Missatge(8));
    for (int v = 1; v <= 8; ++v)
        CbRecurs[2]->addItem(textEnllasVista(v, st::Idioma));
    try {
        if (m_rscreen.isOpen())
            CbRecurs[2]->addItems(nomsImatges(m_rscreen));
    } catch (const store::StoreError &) {
    }
    if (RecursNou || m_enllas.isEmpty()) {
        CbRecurs[2]->setCurrentIndex(0);
    } else {
        // The search starts at 1 to pass over the entry for no link. Views take indexes 1 to 8 and
        // pictures start at 9. A link that is no longer offered leaves the box with no selection.
        int trobat = -1;
        for (int i = 1; i < CbRecurs[2]->count() && trobat < 0; ++i)
            if (CbRecurs[2]->itemText(i) == m_enllas)
                trobat = i;
        CbRecurs[2]->setCurrentIndex(trobat);
    }
    triarTipus();
}

// Sets the controls to match the chosen type. The enabled states matter beyond the screen:
// BtTancar_Click passes those of BtDir and ChComplert on to the write.
void PanelRecurs2::triarTipus()
{
    const QString tipus = CbRecurs[0]->currentText();
    // A category jump takes its type text as its name and has no file, so everything but the key
    // is switched off.
    if (esCategoria(tipus)) {
        TxRecurs->setText(tipus);
        TxRecurs->setEnabled(false);
        LbDirec->setCami(QString());
        BtDir->setEnabled(false);
        CbRecurs[2]->setEnabled(false);
        ChComplert->setEnabled(false);
        return;
    }
    if (RecursNou) {
        TxRecurs->setEnabled(true);
        // Coming back from a category, the name it filled in is cleared. A name typed by the user
        // is kept when switching between picture and video.
        if (esCategoria(TxRecurs->text()))
            TxRecurs->clear();
    }
    BtDir->setEnabled(true);
    ChComplert->setEnabled(tipus == Missatge(883));
    CbRecurs[2]->setEnabled(tipus == Missatge(884));
}

void PanelRecurs2::BtDir_Click()
{
    const bool imatge = CbRecurs[0]->currentText() == Missatge(883);
    const QString fitxer = common::Dialogs::openFile(this, Missatge(53), QString(),
                                                     imatge ? filtreImatges(st::Idioma) : filtreVideos(st::Idioma));
    // Cancelling the file dialog keeps the path chosen before.
    if (!fitxer.isEmpty())
        LbDirec->setCami(fitxer);
}

// Checks the fields, writes the resource, updates the list's row and closes. Each early return
// leaves the dialog open with what was typed.
void PanelRecurs2::BtTancar_Click()
{
    const QString nom = TxRecurs->text();
    const QString tipus = CbRecurs[0]->currentText();
    if (nom.isEmpty()) {
        TxRecurs->setFocus();
        return;
    }
    // A picture or video needs a file. Without one the file dialog opens and this call ends, so
    // the button has to be pressed again to save.
    if (LbDirec->cami().isEmpty() && !esCategoria(tipus)) {
        BtDir_Click();
        return;
    }
    Recurs r;
    r.nom = nom;
    r.tecla = CbRecurs[1]->currentText();
    // The stored type is a fixed word for pictures and videos, independent of the language of the
    // box; a category jump stores its own text.
    r.recurs = tipus == Missatge(883) ? QStringLiteral("Imatge") : tipus == Missatge(884) ? QStringLiteral("Video") : tipus;
    r.direccio = LbDirec->cami();
    // Index 0 is the entry for no link and -1 is no selection; both give an empty link.
    r.enllas = CbRecurs[2]->currentIndex() <= 0 ? QString() : CbRecurs[2]->currentText();
    r.completa = ChComplert->isChecked();
    const bool ambFitxer = BtDir->isEnabled();
    const bool ambCompleta = ChComplert->isEnabled();
    QListWidget *ls = m_llista->LsRecurs;
    if (RecursNou) {
        // Whether the name is taken is read inside the write that adds it. Not stored: said, and
        // the dialog stays open with what was typed.
        bool existeix = false;
        if (!desarRScreen(this, windowTitle(), [&](store::Database &db) {
                store::Transaction tx(db);
                existeix = existeixRecurs(db, nom);
                if (!existeix)
                    afegirRecurs(db, r, ambFitxer, ambCompleta);
                tx.commit();
            }))
            return;
        // The write ran but added nothing because the name is taken. A write that failed has
        // already been reported and has returned above.
        if (existeix) {
            common::Dialogs::message(this, QMessageBox::Critical, Missatge(191), nom.toUpper() + Missatge(35));
            TxRecurs->setFocus();
            return;
        }
        // The list keeps its order.
        const QString text = PanelRecurs::entrada(r.tecla, nom);
        // Stops at the first row whose text is not less than the new one: between keys A and C, a
        // new B goes in at row 1. An empty list gives row 0.
        int fila = 0;
        while (fila < ls->count() && ls->item(fila)->text() < text)
            ++fila;
        ls->insertItem(fila, text);
    } else {
        r.nom = NomRecursEditat;
        if (!desarRScreen(this, windowTitle(), [&](store::Database &db) { modificarRecurs(db, r, ambFitxer, ambCompleta); }))
            return;
        QListWidgetItem *item = ls->currentItem();
        // The name cannot change here, so the row's text needs rewriting only when the key did.
        if (item && PanelRecurs::teclaEntrada(item->text()) != r.tecla)
            item->setText(PanelRecurs::entrada(r.tecla, NomRecursEditat));
    }
    // Set before closing, because seleccionarDesat looks for this name as soon as the dialog is
    // done.
    m_llista->TbGrupTag = RecursNou ? nom : NomRecursEditat;
    accept();
}

// Opens the resource list modal (from the display layout editor).
void mostrarPanelRecurs(QWidget *pare, std::function<void()> alTancar)
{
    PanelRecurs llista(pare, std::move(alTancar));
    llista.exec();
}

}  // namespace display::ui
