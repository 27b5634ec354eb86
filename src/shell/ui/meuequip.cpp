/*
 * Builds a modal window that edits one stored profile row as a column of labelled boxes plus a
 * logo. The constructor lays out the fixed parts, then creates the boxes from a table and fills
 * them from General.mdb. Boxes report focus and arrow moves by signals, and typing or a different
 * logo raises a shared "changed" flag. Closing goes through done, which calls desar once per
 * showing; desar writes only if the row was read and the flag is up. The profile as last read or
 * stored is kept beside the boxes, because the write takes both the old and the new values.
 */
#include "shell/ui/meuequip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "common/ui/dialogs.h"
#include "common/ui/current.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/situar.h"
#include "common/units.h"
#include "shell/ui/form23.h"
#include "shell/openfile.h"
#include "shell/organisationprofile.h"
#include "shell/ui/fitxerobert.h"
#include "shell/ui/prefedir.h"
#include "store/database.h"
#include "shell/ui/text.h"

namespace shell {

namespace {

// One box of the profile (in the profile's field order): its maximum length, the message codes of
// its label, and its place (label 250 twips above the box, same left).
struct Camp {
    int maxim;
    int codi;
    int codi2;  // a second word after a blank (the telephones), 0 when none
    // boxWidth serves both as the minimum width and as the box's share of its row; boxTop is only
    // compared with the previous entry to see where a new row begins.
    int left, labelWidth, boxWidth, boxTop;
};

// The position here is also the box index and the index into PerfilOrganitzacio::camps, so entries
// cannot be reordered alone; clicDire also reads box 2 by number. Entries with the same boxTop
// must stay adjacent. The tops 350, 1000, 1650, 2300 and 2950 give rows of 3, 3, 1, 3 and 2 boxes.
const Camp Camps[MeuEquip::NumCaixes] = {
    {8, 419, 0, 1520, 800, 1100, 350},
    {60, 117, 0, 2920, 2800, 3200, 350},
    {4, 268, 0, 6420, 900, 900, 350},
    {20, 428, 0, 1520, 1500, 1600, 1000},
    {60, 422, 0, 3420, 2100, 2700, 1000},
    {10, 423, 0, 6420, 1000, 900, 1000},
    {200, 421, 0, 1520, 4800, 5800, 1650},
    {20, 431, 425, 1520, 1700, 1700, 2300},
    {20, 432, 425, 3520, 1700, 1700, 2300},
    {20, 429, 0, 5520, 1800, 1800, 2300},
    {250, 426, 0, 1520, 3500, 3500, 2950},
    {250, 427, 0, 5320, 2000, 2000, 2950},
};

// Holds the wait cursor for the length of a scope. Qt stacks override cursors, so each set needs
// its restore, and the destructor provides it on an early return or an exception too.
struct CursorEsperaMeuEquip {
    CursorEsperaMeuEquip() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEsperaMeuEquip() { QApplication::restoreOverrideCursor(); }
};

const QChar AccentAgut(0x00B4);

QString generalMdb()
{
    return common::Paths::programFile(QStringLiteral("General.mdb"));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Boxes

CaixaFitxa::CaixaFitxa(int index, QWidget *parent)
    : QLineEdit(parent)
    , m_index(index)
{
}

// Handles Enter, the apostrophe and the plain arrows itself and accepts those events, so they do
// not travel on to the dialog; every other key gets the normal line edit behaviour.
void CaixaFitxa::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        focusNextChild();
        event->accept();
        return;
    }
    if (event->text() == QLatin1String("'")) {
        // Typed apostrophes are kept as the acute accent, as every text of the registry is.
        insert(QString(AccentAgut));
        event->accept();
        return;
    }
    // Shift or Ctrl with an arrow must reach QLineEdit, which extends the selection or jumps by
    // words. The keypad flag is allowed because some platforms set it on ordinary arrow keys.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        // With a selection its start counts as the caret. Entering a box selects its text, so for
        // "ABC" Left leaves at once (0), while the first Right only drops the selection (0 < 3)
        // and the next one leaves (3 >= 3).
        const int caret = hasSelectedText() ? selectionStart() : cursorPosition();
        if (key == Qt::Key_Right && caret >= text().size() && tag.isEmpty()) {
            emit anarA(m_index + 1);
            event->accept();
            return;
        }
        if (key == Qt::Key_Left && caret == 0 && m_index > 0) {
            emit anarA(m_index - 1);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// Selecting comes after the base handler has done its own focus work. The signal is sent when the
// application already reports this box as the focus widget, which MarcarEtiquetaFitxa depends on.
void CaixaFitxa::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
    emit entrada(m_index);
}

// ---------------------------------------------------------------------------------------------
// MeuEquip

MeuEquip::MeuEquip(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MeuEquip"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The default arrangement of the profile card: the logo and the notice on the left, the boxes in
    // rows on the right, the two buttons under the card; the window may be resized and every label
    // shows whole in every language.
    m_panell = new QFrame(this);
    m_panell->setFrameShape(QFrame::Panel);
    m_panell->setFrameShadow(QFrame::Raised);

    m_pnFoto = new QFrame(m_panell);
    m_pnFoto->setObjectName(QStringLiteral("PnFoto"));
    m_pnFoto->setFrameShape(QFrame::Box);
    m_pnFoto->setFixedSize(common::units::twipsToPixels(QSize(1095, 1275)));
    m_imFoto = new QLabel(m_pnFoto);
    m_imFoto->setObjectName(QStringLiteral("ImFoto"));
    // The picture is stretched to fill the frame, whatever its own proportions.
    m_imFoto->setScaledContents(true);
    // The label is in no layout, so it is placed by hand, and this must follow the frame's fixed
    // size.
    m_imFoto->setGeometry(m_pnFoto->contentsRect());
    // QLabel has no double click signal, so eventFilter picks the event up.
    m_imFoto->installEventFilter(this);

    m_lbAtencio = new QLabel(m_panell);
    m_lbAtencio->setObjectName(QStringLiteral("LbAtencio"));
    m_lbAtencio->setWordWrap(true);
    m_lbAtencio->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lbAtencio->setFixedWidth(common::units::twipsToPixels(1275));

    m_btFoto = new QPushButton(this);
    m_btFoto->setObjectName(QStringLiteral("BtFoto"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press one
    // while the user is filling in the card.
    m_btFoto->setAutoDefault(false);
    m_btFoto->setMinimumSize(common::units::twipsToPixels(QSize(1335, 375)));
    m_btDire = new QPushButton(this);
    m_btDire->setObjectName(QStringLiteral("BtDire"));
    m_btDire->setAutoDefault(false);
    m_btDire->setMinimumSize(common::units::twipsToPixels(QSize(1335, 375)));
    m_btFoto->installEventFilter(this);
    m_btDire->installEventFilter(this);

    auto *esquerra = new QVBoxLayout;
    esquerra->addWidget(m_pnFoto);
    esquerra->addWidget(m_lbAtencio, 1);
    m_files = new QVBoxLayout;
    auto *cos = new QHBoxLayout(m_panell);
    cos->addLayout(esquerra);
    cos->addLayout(m_files, 1);
    auto *botons = new QHBoxLayout;
    botons->addStretch(1);
    botons->addWidget(m_btFoto);
    botons->addWidget(m_btDire);
    auto *tot = new QVBoxLayout(this);
    tot->addWidget(m_panell, 1);
    tot->addLayout(botons);

    setWindowTitle(text(146));
    m_btDire->setText(text(94));
    m_btFoto->setText(text(136));

    connect(m_btFoto, &QPushButton::clicked, this, &MeuEquip::clicFoto);
    connect(m_btDire, &QPushButton::clicked, this, &MeuEquip::clicDire);

    // Must come last: it adds to m_panell and m_files and ends the tab chain at the two buttons.
    CrearCampsFitxa();
}

QString MeuEquip::columna(int index)
{
    return columnaPerfil(index);
}

// Creates each label and box in table order, chains the tab order, then loads the row. A new row
// leaves the boxes empty; a failed read does too, and also bars desar from writing.
void MeuEquip::CrearCampsFitxa()
{
    CursorEsperaMeuEquip espera;
    QWidget *anterior = nullptr;
    QHBoxLayout *fila = nullptr;
    for (int i = 0; i < NumCaixes; ++i) {
        const Camp &c = Camps[i];
        auto *lb = new QLabel(m_panell);
        lb->setObjectName(QStringLiteral("LbFitxa(%1)").arg(i));
        QString caption = text(c.codi);
        if (c.codi2)
            caption += QLatin1Char(' ') + text(c.codi2);
        lb->setText(caption);
        // Label over its box; the boxes of one row share the row by their design widths.
        auto *box = new CaixaFitxa(i, m_panell);
        box->setObjectName(QStringLiteral("TxFitxa(%1)").arg(i));
        box->setMaxLength(c.maxim);
        box->setMinimumWidth(common::units::twipsToPixels(c.boxWidth));
        // The test for 0 comes first so that entry -1 is never read. Box 3 has top 1000 against
        // 350 for box 2, so it opens the second row.
        if (i == 0 || Camps[i - 1].boxTop != c.boxTop) {
            fila = new QHBoxLayout;
            m_files->addLayout(fila);
        }
        auto *camp = new QVBoxLayout;
        camp->setSpacing(2);
        camp->addWidget(lb);
        camp->addWidget(box);
        // The design width is the stretch factor, so the first row shares spare width as 1100 :
        // 3200 : 900.
        fila->addLayout(camp, c.boxWidth);
        if (i == NumCaixes - 1)
            box->tag = QStringLiteral("Ultim");
        lb->setBuddy(box);
        if (anterior)
            QWidget::setTabOrder(anterior, box);
        anterior = box;
        // The boxes ask for a neighbour by number without knowing whether it exists, so the range
        // is checked here.
        connect(box, &CaixaFitxa::anarA, this, [this](int j) {
            if (j >= 0 && j < m_caixes.size())
                m_caixes.at(j)->setFocus(Qt::OtherFocusReason);
        });
        connect(box, &CaixaFitxa::entrada, this, [this](int) { MarcarEtiquetaFitxa(); });
        // textEdited follows the user's edits and is not sent by setText, so filling the boxes
        // from the row does not count as a change.
        connect(box, &QLineEdit::textEdited, this, [this] { m_canviat = true; });
        m_etiquetes << lb;
        m_caixes << box;
    }
    m_files->addStretch(1);
    QWidget::setTabOrder(anterior, m_btFoto);
    QWidget::setTabOrder(m_btFoto, m_btDire);

    try {
        const PerfilOrganitzacio perfil = llegirPerfil(generalMdb(), connexioPrograma());
        m_perfil = perfil;
        m_filaNova = perfil.filaNova;
        if (!perfil.filaNova) {
            for (int i = 0; i < NumCaixes; ++i)
                m_caixes.at(i)->setText(perfil.camps[i]);
            setLogo(perfil.fotos);
        }
        m_carregat = true;
    } catch (const store::StoreError &) {
        // No data can be shown and nothing will be stored.
        m_carregat = false;
    }
    // setLogo raises the flag when the stored logo is not empty, so it is lowered again once
    // loading is over; otherwise closing an untouched window would write the row.
    m_canviat = false;
}

// The bytes are kept as given and decoded separately. Bytes that cannot be decoded leave a null
// image, so teLogo is false although logo() still returns them.
void MeuEquip::setLogo(const QByteArray &dades)
{
    // Compared before m_fotos is replaced; choosing the same picture again is therefore no change.
    if (dades != m_fotos)
        m_canviat = true;
    m_fotos = dades;
    m_logo = QImage();
    if (!dades.isEmpty())
        m_logo.loadFromData(dades);
    mostrarLogo();
}

void MeuEquip::mostrarLogo()
{
    if (m_logo.isNull())
        m_imFoto->clear();
    else
        m_imFoto->setPixmap(QPixmap::fromImage(m_logo));
}

// Restyles every label from the current focus widget, so the one left behind is reset without
// being remembered. With the focus on a button no box matches and all turn plain.
void MeuEquip::MarcarEtiquetaFitxa()
{
    QWidget *focus = QApplication::focusWidget();
    for (int i = 0; i < m_etiquetes.size(); ++i) {
        QLabel *lb = m_etiquetes.at(i);
        const bool actiu = focus == m_caixes.at(i);
        QFont f = lb->font();
        f.setUnderline(actiu);
        lb->setFont(f);
        QPalette p = lb->palette();
        p.setColor(QPalette::WindowText, actiu ? QColor(0, 0, 255) : QColor(0, 0, 0));
        lb->setPalette(p);
    }
}

// Runs at each showing and again after the picture chooser, since the logo decides whether the
// notice has text.
void MeuEquip::activar()
{
    m_caixes.at(0)->setFocus(Qt::OtherFocusReason);
    m_lbAtencio->setText(teLogo() ? QString() : text(43));
    // The notice shows whole: as wide as the logo's column or its longest word, and as tall as its
    // wrapped text.
    int amplada = common::units::twipsToPixels(1275);
    const QFontMetrics fm(m_lbAtencio->font());
    const QStringList paraules = m_lbAtencio->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Wrapping breaks between words, so the width must hold the longest one. With a column of 85
    // pixels, a word of 100 and no margin, the result is 104.
    for (const QString &paraula : paraules)
        amplada = qMax(amplada, fm.horizontalAdvance(paraula) + 2 * m_lbAtencio->margin() + 4);
    m_lbAtencio->setFixedWidth(amplada);
    // The height depends on the width just fixed. An empty notice gives up its minimum height.
    m_lbAtencio->setMinimumHeight(m_lbAtencio->text().isEmpty() ? 0 : m_lbAtencio->heightForWidth(amplada));
}

void MeuEquip::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Lets done save again when the same window object is shown another time.
    m_desat = false;
    activar();
    // Placed once its notice has its final size.
    common::ajustarAbansDeMostrar(this);
    common::situarFinestra(this);
}

// The double click is consumed here, while focus events go on to the button after the labels are
// restyled, because it still has to take the focus.
bool MeuEquip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_imFoto && event->type() == QEvent::MouseButtonDblClick) {
        clicFoto();
        return true;
    }
    if ((watched == m_btFoto || watched == m_btDire) && event->type() == QEvent::FocusIn)
        MarcarEtiquetaFitxa();
    return QDialog::eventFilter(watched, event);
}

// The chooser reports its outcome through the callback: remove, replace or leave the logo. Any
// change passes through setLogo, so it is marked for saving like an edit in a box.
void MeuEquip::clicFoto()
{
    Form23 triador(CallerImatge::MeuEquip,
                   [this](const ImatgeTriada &r) {
                       switch (r.efecte()) {
                       case ImatgeTriada::Efecte::Treure: setLogo(QByteArray()); break;
                       case ImatgeTriada::Efecte::Posar: setLogo(r.dades); break;
                       case ImatgeTriada::Efecte::Deixar: break;
                       }
                   },
                   this);
    triador.exec();
    activar();
}

void MeuEquip::clicDire()
{
    {
        CursorEsperaMeuEquip espera;
        // The comparison is exact: "QFV" gives -1, while "qfv" or an empty box gives 0.
        common::state::FederacioResultatsWeb = m_caixes.at(2)->text() == QLatin1String("QFV") ? -1 : 0;
    }
    // accept calls done, which does the saving.
    accept();
}

// Nothing to store counts as success. The changed flag and the old profile are updated only after
// a successful write, so after a failure another call tries again from the same starting values.
bool MeuEquip::desar()
{
    if (!m_carregat || !m_canviat)
        return true;
    const QString path = generalMdb();
    try {
        PerfilOrganitzacio perfil;
        for (int i = 0; i < NumCaixes; ++i)
            perfil.camps[i] = m_caixes.at(i)->text();
        perfil.fotos = m_fotos;
        // Takes the profile as last read or stored together with the new one, so m_perfil must not
        // be overwritten before this call returns.
        desarPerfil(path, connexioPrograma(), m_perfil, perfil);
        m_perfil = perfil;
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, windowTitle(),
                                 path + QStringLiteral("\n\n") + QString::number(e.number()) + QLatin1Char(' ') +
                                     common::causaError(e),
                                 QMessageBox::Ok);
        return false;
    }
    m_canviat = false;
    m_filaNova = false;
    return true;
}

// Accepting and rejecting both end here, so either way of closing saves.
void MeuEquip::done(int r)
{
    if (!m_desat) {
        // Set before saving because an error message in desar runs its own event loop, and a
        // second close during it must not save again.
        m_desat = true;
        desar();
    }
    QDialog::done(r);
}

}  // namespace shell
