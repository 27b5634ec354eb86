/*
 * Draws the scoring desk and passes what the user does in it to DeskEngine, which holds the values
 * and decides what each key, button and focus change means. Keys in a CaixaEdit are offered to the
 * engine before the box changes, and the resulting text is handed back to it. In the other
 * direction the engine's canviat signal runs refrescar, which copies values, visibility and
 * captions from the engine to the widgets, and the engine reaches focus, messages and beeps
 * through the DeskUi methods. The engine must exist before the boxes are built, and the register
 * of marks before Strings is called.
 */
#include "common/ui/current.h"
#include "common/ui/pictureicons.h"
#include "scoring/ui/deskwidget.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLayout>
#include <QVBoxLayout>

#include "common/apparatus.h"
#include "common/messages.h"
#include "common/units.h"
#include "common/ui/dialogs.h"
#include "scoring/ui/registrenotes.h"

namespace scoring {

namespace {

// Positions in the strip are given in twips (1/1440 of an inch) and converted here, so the layout
// figures below are not pixels.
QRect tw(int left, int top, int width, int height)
{
    return common::units::twipsToPixels(QRect(left, top, width, height));
}

// A null label is accepted because construir gives the bib box no label, yet its focus events come
// through here like those of the others.
void pintar(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

// Visibility is asked relative to the parent: isVisible() would be false for every control while
// the window or its panel is hidden, and the comparison would then be wrong.
void visible(QWidget *w, bool v)
{
    // A control is only touched when its visibility has to change.
    if (w && w->isVisibleTo(w->parentWidget()) != v)
        w->setVisible(v);
}

// Setting the text moves the cursor to the end and drops the selection. Since refrescar runs after
// each change in the engine, an equal text must be left alone or typing in the middle of a mark
// would be disturbed.
void posarText(QLineEdit *e, const QString &t)
{
    if (e->text() != t)
        e->setText(t);
}

}  // namespace

// ---- A box -----------------------------------------------------------------------------------

CaixaEdit::CaixaEdit(DeskWidget *desk, const Caixa &caixa, QWidget *parent) : QLineEdit(parent), m_desk(desk), m_caixa(caixa)
{
    // Six characters hold a mark in its full form, such as "12.345"; a bib has at most four.
    setMaxLength(caixa.kind == Caixa::Num ? 4 : 6);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAlignment(Qt::AlignCenter);
    // textEdited does not fire on setText, so the values refrescar writes into the box are not
    // sent back to the engine as if typed.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &t) { m_desk->desk().setText(m_caixa, t); });
}

void CaixaEdit::keyPressEvent(QKeyEvent *event)
{
    DeskEngine &desk = m_desk->desk();
    const int key = event->key();
    // Enter belongs to the engine, which is told which box it was pressed in. Accepting the event
    // keeps it from travelling on to the parent widgets.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_caixa.kind == Caixa::Num)
            desk.enterNum();
        else
            desk.enterCaixa(m_caixa);
        event->accept();
        return;
    }
    // Navigation keys keep their meaning; pasting is not a way into a mark box.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Left || key == Qt::Key_Right ||
        key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Up || key == Qt::Key_Down) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) {
        event->accept();
        return;
    }
    // Handled by name because its key text is a control character, which the check for printable
    // characters further down would discard.
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        event->accept();
        return;
    }
    // Stays null for keys that carry no text, such as function keys or Shift alone; these are
    // dropped below.
    QChar ch;
    if (key == Qt::Key_Backspace)
        ch = Backspace;
    else if (!event->text().isEmpty())
        ch = event->text().at(0);
    if (key == Qt::Key_Delete) {
        // The key code is discarded in a locked box and always in the total box.
        if (m_caixa.kind != Caixa::Nota && !(m_caixa.kind != Caixa::Num && desk.v().NotesBloquejades) &&
            desk.v().TipusTerminal != 2)
            QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    if (ch.isNull() || (!ch.isPrint() && ch != Backspace)) {
        event->accept();
        return;
    }
    // The engine judges the key against the present text and is told whether all of it is
    // selected, since the key would then replace the mark instead of extending it. In an empty box
    // that flag is false.
    const ResultatTecla r = m_caixa.kind == Caixa::Num
                                ? desk.teclaNum(ch)
                                : desk.teclaCaixa(m_caixa, ch, text(), !selectedText().isEmpty() && selectedText() == text());
    event->accept();
    if (r.verdict != Tecla::Accept)
        return;
    // What goes into the box is r.typed, the engine's character, which need not be the key
    // pressed.
    if (r.typed == Backspace) {
        backspace();
    } else {
        insert(QString(r.typed));
    }
    // The text is read back from the box because the insertion may have replaced a selection or
    // been stopped by the maximum length.
    desk.setText(m_caixa, text());
}

void CaixaEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    pintar(m_etiqueta, Qt::red);
    DeskEngine &desk = m_desk->desk();
    if (m_caixa.kind == Caixa::Num)
        desk.entrarNum();
    else
        desk.entrarCaixa(m_caixa);
    // Selecting comes last, after the engine has handled the entry, so that the next key replaces
    // the whole mark.
    selectAll();
    // On a mouse click the focus arrives before the press, and the press would clear the selection
    // just made. The flag asks mousePressEvent to select again.
    m_seleccionarAlClicar = event->reason() == Qt::MouseFocusReason;
}

void CaixaEdit::mousePressEvent(QMouseEvent *event)
{
    // The flag is used up by the first press, so a second click in a box that already has the
    // focus places the cursor as usual.
    const bool seleccionar = m_seleccionarAlClicar;
    m_seleccionarAlClicar = false;
    QLineEdit::mousePressEvent(event);
    if (seleccionar && event->button() == Qt::LeftButton)
        selectAll();
}

void CaixaEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A mark is one word: a double-click takes it whole, point and decimals, so that what is typed
    // next replaces it.
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        selectAll();
}

void CaixaEdit::focusOutEvent(QFocusEvent *event)
{
    m_seleccionarAlClicar = false;
    QLineEdit::focusOutEvent(event);
    // The box's own text colour is put back on the label, undoing the red set when the focus came
    // in.
    pintar(m_etiqueta, palette().color(QPalette::WindowText));
    // Switching to another window or opening a popup does not count as leaving the box, as the
    // focus comes back to it afterwards. The bib box has no leaving step at all.
    if (m_caixa.kind != Caixa::Num && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason)
        m_desk->desk().sortirCaixa(m_caixa);
}

// ---- The desk widget -------------------------------------------------------------------------

DeskWidget::DeskWidget(QWidget *parent, VariablesForm2 *variables) : QWidget(parent)
{
    // The order matters: construir connects widgets to the engine, the register is built on the
    // engine, and Strings writes to both the widgets and the register. The final refrescar shows
    // the starting state.
    m_desk = new DeskEngine(m_entorn, variables, this);
    m_desk->setUi(this);
    construir();
    m_registre = new RegistreNotes(m_desk, nullptr);
    // The register is brought up to date only while it is shown.
    m_desk->hooks().registreCanviat = [this] {
        if (v().RegistreVisible)
            m_registre->ActualitzarRegistreNotesDacort();
    };
    connect(m_desk, &DeskEngine::canviat, this, &DeskWidget::refrescar);
    Strings();
    refrescar();
}

DeskWidget::~DeskWidget()
{
    // The engine is a child object and is destroyed after this destructor has finished, so it must
    // let go of the interface first or it could call into a widget already gone.
    m_desk->setUi(nullptr);
    // The register is created without a parent so that it can be placed elsewhere. Whoever gave it
    // a parent owns it; otherwise it is deleted here.
    if (m_registre && !m_registre->parent())
        delete m_registre;
}

void DeskWidget::construir()
{
    setObjectName(QStringLiteral("Desk"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // Locator panel.
    m_pnLocal = new QFrame(this);
    m_pnLocal->setObjectName(QStringLiteral("PnLocal"));
    m_pnLocal->setFixedHeight(common::units::twipsToPixels(600));
    auto *local = new QHBoxLayout(m_pnLocal);
    local->setContentsMargins(4, 2, 4, 2);
    m_txNum = new CaixaEdit(this, {Caixa::Num, 0}, m_pnLocal);
    m_txNum->setObjectName(QStringLiteral("TxNum"));
    m_txNum->setFixedWidth(common::units::twipsToPixels(800));
    // Passes the tag the engine already holds, so typing changes the bib text and leaves the tag
    // as it was.
    connect(m_txNum, &QLineEdit::textEdited, this, [this](const QString &t) { m_desk->setTxNum(t, m_desk->TxNumTag()); });
    m_btNum = new QToolButton(m_pnLocal);
    m_btNum->setObjectName(QStringLiteral("BtNum"));
    m_btNum->setText(QStringLiteral("..."));
    // The filter sees the mouse press, so the engine's mouseBtNum runs before the click that
    // starts BuscarNum.
    m_btNum->installEventFilter(this);
    connect(m_btNum, &QToolButton::clicked, this, [this] { m_desk->BuscarNum(); });
    m_tbAparells = new QToolBar(m_pnLocal);
    m_tbAparells->setObjectName(QStringLiteral("TbAparells"));
    // Button numbers run one ahead of the apparatus numbers: button 2 is apparatus 1 and button 7
    // is apparatus 6. The engine expects the button number.
    for (int index = 2; index <= 7; ++index) {
        QAction *a = m_tbAparells->addAction(common::apparatusIcon(index - 1), common::apparatusColumn(index - 1));
        connect(a, &QAction::triggered, this, [this, index] { m_desk->TbAparells_ButtonClick(index); });
        m_botonsAparell.insert(index, a);
    }
    m_lbApa = new QLabel(m_pnLocal);
    m_lbApa->setObjectName(QStringLiteral("LbApa"));
    m_imApa2 = new QLabel(m_pnLocal);
    m_imApa2->setObjectName(QStringLiteral("ImApa2"));
    m_lbApa2 = new QLabel(m_pnLocal);
    m_lbApa2->setObjectName(QStringLiteral("LbApa2"));
    m_imApa = new QLabel(m_pnLocal);
    m_imApa->setObjectName(QStringLiteral("ImApa"));
    for (QLabel *l : {m_lbApa, m_lbApa2}) {
        QFont f(QStringLiteral("Arial"));
        f.setBold(true);
        f.setPointSizeF(20.25);
        l->setFont(f);
        pintar(l, Qt::gray);
        l->hide();
    }
    for (QLabel *im : {m_imApa, m_imApa2}) {
        im->setFixedSize(common::units::twipsToPixels(QSize(435, 435)));
        im->setScaledContents(true);
    }
    m_imApa2->hide();
    m_lbNom = new QLabel(m_pnLocal);
    m_lbNom->setObjectName(QStringLiteral("LbNom"));
    m_lbPunts = new QLabel(m_pnLocal);
    m_lbPunts->setObjectName(QStringLiteral("LbPunts"));
    for (QLabel *l : {m_lbNom, m_lbPunts}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(13.5);
        l->setFont(f);
    }
    local->addWidget(m_txNum);
    local->addWidget(m_btNum);
    local->addWidget(m_tbAparells);
    // Left to right as drawn: own count, own picture, "2", partner picture (a group on two
    // apparatus), or the object count and the picture (one apparatus).
    local->addWidget(m_lbApa);
    local->addWidget(m_imApa2);
    local->addWidget(m_lbApa2);
    local->addWidget(m_imApa);
    local->addWidget(m_lbNom);
    local->addSpacing(common::units::twipsToPixels(300));
    local->addWidget(m_lbPunts);
    local->addStretch(1);
    layout->addWidget(m_pnLocal);

    // Marks strip.
    m_frNotes = new QFrame(this);
    m_frNotes->setObjectName(QStringLiteral("FrNotes"));
    m_frNotes->setFrameShape(QFrame::StyledPanel);
    m_frNotes->setMinimumSize(common::units::twipsToPixels(QSize(12000, 2050)));
    m_frNotes->installEventFilter(this);
    // The strip has no layout; its panels are placed by hand, each row of boxes under a narrow row
    // of labels. The labels at 210 are 255 high and end at 465, just above the boxes at 480.
    auto panel = [this](const char *name, const QRect &twips) {
        auto *w = new QWidget(m_frNotes);
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(common::units::twipsToPixels(twips));
        return w;
    };
    m_spDp = panel("SpDp", {120, 210, 6340, 255});
    m_spD = panel("SpD", {120, 480, 6340, 495});
    m_spPp = panel("SpPp", {6460, 210, 3975, 255});
    m_spP = panel("SpP", {6460, 480, 3975, 495});
    m_spEp = panel("SpEp", {120, 1170, 8140, 255});
    m_spE = panel("SpE", {120, 1440, 8140, 495});
    m_spTmp = panel("SpTmp", {8260, 1170, 1095, 255});
    m_spTm = panel("SpTm", {8260, 1440, 1095, 495});
    m_spTp = panel("SpTp", {9360, 1170, 1075, 255});
    m_spT = panel("SpT", {9350, 1440, 1085, 495});
    // A slot is 880 twips wide, 800 of box and 80 of gap, after a margin of 60: slot 3 starts at
    // 60 + 3 * 880 = 2700. Labels and totals use the same steps, which keeps them aligned with the
    // boxes.
    auto caixaA = [this](QWidget *parent, const Caixa &c, const QString &name, int slot) {
        auto *e = new CaixaEdit(this, c, parent);
        e->setObjectName(name);
        e->setGeometry(tw(60 + slot * 880, 40, 800, 400));
        return e;
    };
    auto etiqueta = [](QWidget *parent, const QString &name, int slot) {
        auto *l = new QLabel(parent);
        l->setObjectName(name);
        l->setGeometry(tw(60 + slot * 880, 0, 800, 255));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    auto total = [](QWidget *parent, const QString &name, int slot) {
        auto *l = new QLabel(parent);
        l->setObjectName(name);
        l->setGeometry(tw(60 + slot * 880, 40, 800, 400));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    // D panel: D1 D2 (pair A) D3 D4 (pair B) D total.
    static const int dSlot[4] = {0, 1, 3, 4};
    // Slots 2 and 5 are skipped for the sub-totals of the two pairs, and slot 6 takes the D total.
    for (int i = 0; i < 4; ++i) {
        m_txD[i] = caixaA(m_spD, {Caixa::D, i}, QStringLiteral("TxD%1").arg(i), dSlot[i]);
        m_lbD[i] = etiqueta(m_spDp, QStringLiteral("LbD%1").arg(i), dSlot[i]);
        m_txD[i]->setEtiqueta(m_lbD[i]);
    }
    m_txD1 = total(m_spD, QStringLiteral("TxD1"), 2);
    m_txD2 = total(m_spD, QStringLiteral("TxD2"), 5);
    m_lbNE[0] = total(m_spD, QStringLiteral("LbNE0"), 6);
    // Penalty panel.
    for (int i = 0; i < 3; ++i) {
        m_txPenal[i] = caixaA(m_spP, {Caixa::Penal, i}, QStringLiteral("TxPenal%1").arg(i), i);
        m_lbPen[i] = etiqueta(m_spPp, QStringLiteral("LbPen%1").arg(i), i);
        m_txPenal[i]->setEtiqueta(m_lbPen[i]);
    }
    m_signe = new QLabel(QStringLiteral("-"), m_spP);
    m_signe->setObjectName(QStringLiteral("Signe"));
    m_signe->setGeometry(tw(60 + 3 * 880, 40, 200, 400));
    m_lbNE[3] = total(m_spP, QStringLiteral("LbNE3"), 3);
    // The total shares slot 3 with the minus sign, which is 200 twips wide; moving it 220 to the
    // right clears the sign.
    m_lbNE[3]->move(m_lbNE[3]->x() + common::units::twipsToPixels(220), m_lbNE[3]->y());
    // Artistry and execution panel: A1 A2 (artistry total) E1 .. E4 (execution total).
    static const int eSlot[6] = {0, 1, 3, 4, 5, 6};
    // Slot 2 is left for the artistry total, so execution starts at slot 3 and its total follows
    // in slot 7.
    for (int i = 0; i < 6; ++i) {
        m_txE[i] = caixaA(m_spE, {Caixa::E, i}, QStringLiteral("TxE%1").arg(i), eSlot[i]);
        m_lbE[i] = etiqueta(m_spEp, QStringLiteral("LbE%1").arg(i), eSlot[i]);
        m_txE[i]->setEtiqueta(m_lbE[i]);
    }
    m_lbNE[1] = total(m_spE, QStringLiteral("LbNE1"), 2);
    m_lbNE[2] = total(m_spE, QStringLiteral("LbNE2"), 7);
    // Time and total.
    m_txTemps = caixaA(m_spTm, {Caixa::Temps, 0}, QStringLiteral("TxTemps"), 0);
    m_lbTemps = etiqueta(m_spTmp, QStringLiteral("LbTemps"), 0);
    m_txTemps->setEtiqueta(m_lbTemps);
    m_txNota = caixaA(m_spT, {Caixa::Nota, 0}, QStringLiteral("TxNota"), 0);
    m_lbTotal = etiqueta(m_spTp, QStringLiteral("LbTotal"), 0);
    m_txNota->setEtiqueta(m_lbTotal);
    // Progress of the subdivision.
    m_lbSub = new QLabel(m_frNotes);
    m_lbSub->setObjectName(QStringLiteral("LbSub"));
    m_lbSub->setGeometry(tw(10560, 210, 3000, 400));
    m_lbPortemRot = new QLabel(m_frNotes);
    m_lbPortemRot->setObjectName(QStringLiteral("LbPortemRot"));
    m_lbPortemRot->setGeometry(tw(10560, 700, 3000, 400));
    for (QLabel *l : {m_lbSub, m_lbPortemRot})
        l->installEventFilter(this);
    // Widens the minimum set earlier: the progress labels start at 10560 and are 3000 wide, so
    // they end at 13560 and would be cut off at 12000.
    m_frNotes->setMinimumWidth(common::units::twipsToPixels(13700));
    layout->addWidget(m_frNotes);

    // Acceptance bar.
    m_pnNavegar = new QFrame(this);
    m_pnNavegar->setObjectName(QStringLiteral("PnNavegar"));
    m_pnNavegar->installEventFilter(this);
    auto *nav = new QHBoxLayout(m_pnNavegar);
    nav->setContentsMargins(0, 0, 0, 0);
    m_tbAceptar = new QToolBar(m_pnNavegar);
    m_tbAceptar->setObjectName(QStringLiteral("TbAceptar"));
    // The bar is one button high (372 twips in the window's design): small pictures, no margins.
    m_tbAceptar->setIconSize(QSize(14, 14));
    m_tbAceptar->setContentsMargins(0, 0, 0, 0);
    m_tbAceptar->layout()->setContentsMargins(0, 0, 0, 0);
    static const char *const texts[] = {"|<", "<", "<A", "OK", "A>", ">", ">|"};
    static const char *const pictures[] = {"first", "previous", "apparatus-previous", "validate", "apparatus-next", "next", "last"};
    // The numbers by which the engine knows the buttons, odd ones only. The three tables are read
    // in parallel, so a new button needs an entry in each and a higher loop limit.
    static const int indexes[] = {1, 3, 5, 7, 9, 11, 13};
    for (int k = 0; k < 7; ++k) {
        const int index = indexes[k];
        QAction *a = m_tbAceptar->addAction(common::pictureIcon(QString::fromLatin1(pictures[k])), QString::fromLatin1(texts[k]));
        connect(a, &QAction::triggered, this, [this, index] { m_desk->TbAceptar_ButtonClick(index); });
        m_botonsAceptar.insert(index, a);
    }
    m_tbAceptar->addSeparator();
    // Added without caption or picture, since both depend on whether the exercise is scored;
    // refrescar sets them.
    QAction *pun = m_tbAceptar->addAction(QString());
    pun->setData(QStringLiteral("Pun"));
    connect(pun, &QAction::triggered, this, [this] { m_desk->TbAceptar_ButtonClick(17); });
    m_botonsAceptar.insert(17, pun);
    // The do-not-score button shows its caption beside its picture.
    if (auto *b = qobject_cast<QToolButton *>(m_tbAceptar->widgetForAction(pun)))
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    nav->addWidget(m_tbAceptar);
    nav->addStretch(1);
    layout->addWidget(m_pnNavegar);
    layout->addStretch(1);
    m_pnLocal->installEventFilter(this);
}

void DeskWidget::Strings()
{
    using common::MissatgeOr;
    // The labels the desk's messages name the boxes by; the first box of each panel takes the
    // panel's access key.
    const auto etiquetar = [](QLabel *label, CaixaEdit *box, bool tecla) {
        // The ampersand turns the label's first letter into an access key, and the buddy is the
        // box that receives the focus when it is pressed.
        const QString text = etiquetaCamp(campDeCaixa(box->caixa()));
        label->setText(tecla ? QLatin1Char('&') + text : text);
        label->setBuddy(box);
    };
    for (int i = 0; i < 4; ++i)
        etiquetar(m_lbD[i], m_txD[i], i == 0);
    // Boxes 0 and 2 are the first of artistry and of execution, which share one panel but get an
    // access key each.
    for (int i = 0; i < 6; ++i)
        etiquetar(m_lbE[i], m_txE[i], i == 0 || i == 2);
    for (int i = 0; i < 3; ++i)
        etiquetar(m_lbPen[i], m_txPenal[i], i == 0);
    m_lbTemps->setText(MissatgeOr(976, QStringLiteral("Temps")));
    m_lbTotal->setText(QStringLiteral("&Total"));
    m_lbTotal->setBuddy(m_txNota);
    const QString tecla = MissatgeOr(885, QStringLiteral("Tecla"));
    const QString gimnasta = MissatgeOr(143, QStringLiteral("Gimnasta"));
    const QString aparell = MissatgeOr(753, QStringLiteral("Aparell"));
    m_botonsAceptar.value(1)->setToolTip(MissatgeOr(431, QString()) + QLatin1Char(' ') + gimnasta);
    m_botonsAceptar.value(3)->setToolTip(MissatgeOr(525, QString()) + QLatin1Char(' ') + gimnasta + QStringLiteral(" {") +
                                         tecla + QStringLiteral(" * }"));
    m_botonsAceptar.value(5)->setToolTip(MissatgeOr(525, QString()) + QLatin1Char(' ') + aparell);
    // mid(1) drops the leading ampersand, which a tooltip would show as it is: "&Validar" becomes
    // "Validar". The message must therefore begin with one.
    m_botonsAceptar.value(7)->setToolTip(MissatgeOr(849, QStringLiteral("&Validar")).mid(1) + QLatin1Char(' ') +
                                         MissatgeOr(511, QString()) + QStringLiteral(" {") + tecla + QStringLiteral(" + }"));
    m_botonsAceptar.value(9)->setToolTip(MissatgeOr(526, QString()) + QLatin1Char(' ') + aparell + QStringLiteral(" {") +
                                         tecla + QStringLiteral(" / }"));
    m_botonsAceptar.value(11)->setToolTip(MissatgeOr(526, QString()) + QLatin1Char(' ') + gimnasta + QStringLiteral(" {") +
                                          tecla + QStringLiteral(" - }"));
    m_botonsAceptar.value(13)->setToolTip(MissatgeOr(524, QString()) + QLatin1Char(' ') + gimnasta);
    for (int a = 1; a <= 6; ++a)
        m_botonsAparell.value(a + 1)->setText(MissatgeOr(common::apparatusMessage(a), common::apparatusColumn(a)));
    m_registre->Strings();
    // The caption of the do-not-score button is a message too, but it is written in refrescar, so
    // a change of language needs a refresh.
    refrescar();
}

void DeskWidget::habilitarAparells()
{
    for (int a = 1; a <= 6; ++a)
        m_botonsAparell.value(a + 1)->setEnabled(!v().ocult(a));
}

QLineEdit *DeskWidget::TxNum() const
{
    return m_txNum;
}

// An index without a button gives a null pointer.
QAction *DeskWidget::botoAceptar(int index) const
{
    return m_botonsAceptar.value(index);
}

QAction *DeskWidget::botoAparell(int index) const
{
    return m_botonsAparell.value(index);
}

// The desk creates this panel outside its own layout; giving it a parent also hands over its
// deletion.
QWidget *DeskWidget::panellRegistre() const
{
    return m_registre;
}

void DeskWidget::focusRegistre()
{
    m_registre->SgRot()->setFocus(Qt::OtherFocusReason);
}

void DeskWidget::setCapcaleresRegistre(const QStringList &headings)
{
    m_registre->model()->setCapcaleres(headings);
}

EscriptoriIncrustat *crearEscriptori(QWidget *parent, VariablesForm2 *variables)
{
    return new DeskWidget(parent, variables);
}

// Gives null for an index out of range or a kind that has no box, so callers test the result as
// posarFocus does.
CaixaEdit *DeskWidget::caixa(const Caixa &c) const
{
    switch (c.kind) {
    case Caixa::D: return c.index >= 0 && c.index < 4 ? m_txD[c.index] : nullptr;
    case Caixa::E: return c.index >= 0 && c.index < 6 ? m_txE[c.index] : nullptr;
    case Caixa::Penal: return c.index >= 0 && c.index < 3 ? m_txPenal[c.index] : nullptr;
    case Caixa::Temps: return m_txTemps;
    case Caixa::Nota: return m_txNota;
    case Caixa::Num: return m_txNum;
    default: return nullptr;
    }
}

void DeskWidget::ActualitzarRegistreNotes()
{
    m_registre->ActualitzarRegistreNotes();
}

void DeskWidget::ActualitzarRegistreNotesDacort()
{
    m_registre->ActualitzarRegistreNotesDacort();
}

// ---- DeskUi ----------------------------------------------------------------------------------

void DeskWidget::posarFocus(const Caixa &box)
{
    if (box.kind == Caixa::Cap)
        return;
    // Focus given this way is not a mouse focus, so focusInEvent selects the whole text and no
    // later click repeats the selection.
    if (CaixaEdit *e = caixa(box))
        e->setFocus(Qt::OtherFocusReason);
}

void DeskWidget::selectAllNum()
{
    m_txNum->selectAll();
}

bool DeskWidget::numVisible() const
{
    return m_txNum->isVisible();
}

// With no active window in the program, as when another application is in front, the answer is
// still yes. It is no only while another window of this program, such as a dialog, is active.
bool DeskWidget::finestraActiva() const
{
    QWidget *active = QApplication::activeWindow();
    return !active || active == window();
}

void DeskWidget::beep()
{
    QApplication::beep();
}

void DeskWidget::processEvents()
{
    // Pending paints and timers run; typing waits until the step is over.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The engine speaks of buttons as bit flags of its own. botons may combine several, such as
// BotoRetry | BotoCancel, while perDefecte must equal a single one to have effect; the answer is
// translated back to one flag, or 0 when it matches none.
int DeskWidget::missatge(Icona icona, const QString &titol, const QString &text, int botons, int perDefecte)
{
    static const QPair<int, QMessageBox::StandardButton> parells[] = {
        {BotoOk, QMessageBox::Ok}, {BotoCancel, QMessageBox::Cancel}, {BotoAbort, QMessageBox::Abort},
        {BotoRetry, QMessageBox::Retry}, {BotoIgnore, QMessageBox::Ignore}};
    QMessageBox::StandardButtons qbotons;
    QMessageBox::StandardButton qdefecte = QMessageBox::NoButton;
    for (const auto &p : parells) {
        if (botons & p.first)
            qbotons |= p.second;
        if (perDefecte == p.first)
            qdefecte = p.second;
    }
    const QMessageBox::Icon qicona = icona == Icona::Critica ? QMessageBox::Critical
                                     : icona == Icona::Avis  ? QMessageBox::Warning
                                                             : QMessageBox::Question;
    const QMessageBox::StandardButton r = common::Dialogs::message(this, qicona, titol, text, qbotons, qdefecte);
    for (const auto &p : parells)
        if (r == p.second)
            return p.first;
    return 0;
}

// ---- Drawing ---------------------------------------------------------------------------------

QPixmap DeskWidget::imatgeAparell(int aparell) const
{
    return common::apparatusPixmap(aparell);
}

void DeskWidget::posarImatge(QLabel *label, int aparell)
{
    const QPixmap p = imatgeAparell(aparell);
    label->setProperty("aparell", aparell);
    if (!p.isNull()) {
        label->setPixmap(p);
    } else {
        // Without a picture the apparatus is named by its suffix. The text is set after the pixmap
        // because a label holds only one of the two, and apparatus 0 leaves it empty.
        label->setPixmap(QPixmap());
        label->setText(aparell ? common::apparatusSuffix(aparell) : QString());
    }
}

void DeskWidget::refrescar()
{
    // Hiding the box that has the focus makes it lose the focus, which can call the engine and
    // bring its change signal back here. Such a nested call is dropped, not queued.
    if (m_refrescant)
        return;
    m_refrescant = true;
    const EstatFranja &f = m_desk->franja();
    const DisposicioCaixes &l = f.disposicio;
    const VisibilitatCaixes &c = l.caixes;

    posarText(m_txNum, m_desk->TxNum());
    // Adding i to the first field relies on D1 .. D4, and below E1 .. E6, being consecutive values
    // of Camp. The penalty fields are named one by one instead.
    for (int i = 0; i < 4; ++i)
        posarText(m_txD[i], m_desk->valor(Camp(CampD1 + i)));
    for (int i = 0; i < 6; ++i)
        posarText(m_txE[i], m_desk->valor(Camp(CampE1 + i)));
    posarText(m_txPenal[0], m_desk->valor(CampPANALL));
    posarText(m_txPenal[1], m_desk->valor(CampPANALT));
    posarText(m_txPenal[2], m_desk->valor(CampPANALO));
    posarText(m_txTemps, m_desk->valor(CampTEMPS));
    posarText(m_txNota, m_desk->valor(CampTOTAL));
    m_txD1->setText(m_desk->valor(CampTOTALD1));
    m_txD2->setText(m_desk->valor(CampTOTALD2));
    m_lbNE[0]->setText(m_desk->valor(CampTOTALD));
    m_lbNE[1]->setText(m_desk->valor(CampTOTALA));
    m_lbNE[2]->setText(m_desk->valor(CampTOTALE));
    m_lbNE[3]->setText(m_desk->valor(CampPANAL));
    visible(m_signe, f.signe);

    // Boxes and panels.
    for (int i = 0; i < 4; ++i) {
        visible(m_txD[i], c.D[i]);
        visible(m_lbD[i], l.etiquetaD[i]);
    }
    for (int i = 0; i < 6; ++i) {
        visible(m_txE[i], c.E[i]);
        visible(m_lbE[i], l.etiquetaE[i]);
    }
    visible(m_spD, c.panelD);
    visible(m_spDp, c.panelD);
    visible(m_spP, c.panelP);
    visible(m_spPp, c.panelP);
    // The artistry and execution panel takes the upper row when filaEPrimera says so, otherwise
    // the lower one. Only its height changes, copied from the panels that stay in that row.
    if (c.panelE) {
        m_spE->move(m_spE->x(), l.filaEPrimera ? m_spD->y() : m_spT->y());
        m_spEp->move(m_spEp->x(), l.filaEPrimera ? m_spDp->y() : m_spTp->y());
    }
    visible(m_spE, c.panelE);
    visible(m_spEp, c.panelE);
    visible(m_spTm, c.panelTemps);
    visible(m_spTmp, c.panelTemps);
    visible(m_spT, c.panelNota);
    visible(m_spTp, c.panelNota);
    // These two totals can be hidden on their own; the artistry and penalty totals come and go
    // with their panels.
    visible(m_lbNE[0], l.totalD);
    visible(m_lbNE[2], l.totalE);
    visible(m_frNotes, f.franjaVisible);

    // Locator.
    m_lbNom->setText(f.LbNom);
    m_lbPunts->setText(f.LbPunts);
    m_lbSub->setText(f.LbSub);
    m_lbPortemRot->setText(f.LbPortemRot);
    const ImatgeAparell &im = f.imatge;
    posarImatge(m_imApa, im.aparell);
    visible(m_imApa2, im.aparell2 != 0);
    // With no second apparatus the old picture stays in the label, which has just been hidden.
    if (im.aparell2)
        posarImatge(m_imApa2, im.aparell2);
    m_lbApa->setText(im.lbApa);
    visible(m_lbApa, !im.lbApa.isEmpty());
    m_lbApa2->setText(im.lbApa2);
    visible(m_lbApa2, !im.lbApa2.isEmpty());

    // Acceptance toolbar.
    for (int b : {5, 7, 9})
        m_botonsAceptar.value(b)->setEnabled(m_desk->botoActiu(b));
    QAction *pun = m_botonsAceptar.value(17);
    pun->setEnabled(f.botoPun);
    const QString puntuar = common::MissatgeOr(1086, QStringLiteral("Puntuar"));
    // The caption names what a press would do, not the present state: an exercise marked as not
    // scored offers "Puntuar".
    pun->setText(f.noPuntuar ? puntuar + QStringLiteral("     ")
                             : common::MissatgeOr(1095, QStringLiteral("No")) + QLatin1Char(' ') + puntuar + QLatin1Char(' '));
    pun->setProperty("imatge", f.noPuntuar ? 10 : 11);
    // Picture 10 offers to score the exercise again, 11 to record it as not scored.
    const QString picture = f.noPuntuar ? QStringLiteral("score") : QStringLiteral("no-score");
    // The name of the picture last set is kept on the action, so the icon is built again only when
    // it changes. The property is missing at first, which makes the first refresh set it.
    if (pun->property("picture").toString() != picture) {
        pun->setIcon(common::pictureIcon(picture));
        pun->setProperty("picture", picture);
    }
    m_refrescant = false;
}

bool DeskWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Presses are only observed here: the base class lets the event go on, so the button still
    // sends its click afterwards.
    if (watched == m_btNum && event->type() == QEvent::MouseButtonPress)
        m_desk->mouseBtNum();
    // The bare surfaces of the desk and the two progress labels all count as a click on the strip,
    // and the engine is not told which one it was.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == m_frNotes || watched == m_pnNavegar || watched == m_pnLocal || watched == m_lbSub ||
         watched == m_lbPortemRot))
        m_desk->clicFranja();
    return QWidget::eventFilter(watched, event);
}

}  // namespace scoring
