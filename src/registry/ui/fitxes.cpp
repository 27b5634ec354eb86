// The registry's record cards: building a card's boxes, combos and buttons, its texts, and opening
// a card from the browser or for the import.
#include "registry/ui/fitxes.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/ui/caixadata.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/tecles.h"
#include "common/units.h"
#include "registry/ui/fitxes_detail.h"
#include "registry/ui/form7.h"
#include "registry/ui/hooks.h"
#include "registry/ui/textos.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using namespace fitxes_detail;
using common::units::twipsToPixels;

namespace {

// Joins the texts of one or two message codes with a blank. A zero first code gives an empty label
// even if a second is set; a zero second code adds nothing.
QString etiqueta(int codi1, int codi2)
{
    if (codi1 == 0)
        return QString();
    QString t = msgRegistre(codi1);
    // Text 135 alone loses its first character, before any second text is joined.
    if (codi1 == 135)
        t = t.mid(1);
    if (codi2)
        t += QLatin1Char(' ') + msgRegistre(codi2);
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading

FitxaRegistre::FitxaRegistre(TipusFitxa tipus, Form7 *navegador, int modeFitxa, QWidget *parent,
                             DadesImportacio *importacio)
    : QDialog(parent), m_tipus(tipus), m_navegador(navegador), m_mode(modeFitxa), m_importacio(importacio)
{
    // Indexed by the numeric value of TipusFitxa, so the enum must keep this order, starting at 0.
    static const char *const noms[] = {"FitxesGim", "FitxesJut", "FitxesEnt", "FitxesClub"};
    setObjectName(QLatin1String(noms[int(tipus)]));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The controls come first because Strings writes into the labels and buttons made here.
    crearControls();
    Strings();
    HiHaCanvis = false;
    RegistreNou = false;
    try {
        m_db = std::make_unique<store::Database>(store::Database::open(
            common::Paths::programFile(QStringLiteral("General.mdb")), QStringLiteral(";pwd=") + st::Contrasenya));
    } catch (const store::StoreError &e) {
        // A failed open is reported and leaves m_db null; the constructor still runs the remaining
        // steps, so they must cope with that.
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    omplirLlistes();
    obrirRegistres();
    estatNavegacio();

    // Centred across, a third of the way down.
    adjustSize();
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    move(pantalla.x() + (pantalla.width() - width()) / 2, pantalla.y() + (pantalla.height() - height()) / 3);
}

// Defined here, where store::Database is a complete type, as the unique_ptr needs in order to
// delete it.
FitxaRegistre::~FitxaRegistre() = default;

// Creates box n and registers it twice: in m_tx under its number and in m_columnes with its
// database column. A maxim of 0 sets no limit of its own.
QLineEdit *FitxaRegistre::caixa(int n, const QString &columna, int maxim)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("TxFitxa%1").arg(n));
    if (maxim > 0)
        e->setMaxLength(maxim);
    e->installEventFilter(this);
    // Grown on demand, so box numbers may have gaps; a skipped number holds null and must be
    // tested before use.
    if (m_tx.size() <= n)
        m_tx.resize(n + 1);
    m_tx[n] = e;
    m_columnes.insert(e, columna);
    // A grey box takes no focus, which keeps it out of the Enter chain, and has no change signal
    // connected, so filling it from code does not count as an edit.
    if (esGris(m_tipus, n)) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(128, 128, 128));
        p.setColor(QPalette::Text, Qt::white);
        e->setPalette(p);
    } else {
        connect(e, &QLineEdit::textChanged, this, [this] {
            // An edit begun in a text box empties the stored search surname.
            if (FitxaArmada && !editant() && m_tipus != TipusFitxa::Club)
                m_buscarBuidat = true;
            canviUsuari();
        });
    }
    return e;
}

// Builds the card in a fixed order: the text boxes from caixesDe, then the pairs of label and
// field in camps, then the grid, and last the buttons and signals. Later steps pick boxes from
// m_tx by number, so the boxes must exist first.
void FitxaRegistre::crearControls()
{
    const bool club = m_tipus == TipusFitxa::Club;
    auto *arrel = new QVBoxLayout(this);
    auto *panell = new QHBoxLayout;
    arrel->addLayout(panell, 1);

    // The photo (a club's logo) on the left.
    auto *foto = new QVBoxLayout;
    ImFoto = new QLabel(this);
    ImFoto->setObjectName(QStringLiteral("ImFoto"));
    ImFoto->setFrameShape(QFrame::Box);
    ImFoto->setAlignment(Qt::AlignCenter);
    // Equal minimum and maximum fix the frame's size; with scaled contents the picture is
    // stretched to fill it, whatever its proportions.
    ImFoto->setMinimumSize(twipsToPixels(1700), twipsToPixels(2000));
    ImFoto->setMaximumSize(twipsToPixels(1700), twipsToPixels(2000));
    ImFoto->setScaledContents(true);
    foto->addWidget(ImFoto);
    BtFoto = new QPushButton(this);
    BtFoto->setObjectName(QStringLiteral("BtFoto"));
    foto->addWidget(BtFoto);
    if (club) {
        BtEquips = new QPushButton(this);
        BtEquips->setObjectName(QStringLiteral("BtEquips"));
        foto->addWidget(BtEquips);
        connect(BtEquips, &QPushButton::clicked, this, [this] { BtEquips_Click(); });
    }
    foto->addStretch(1);
    panell->addLayout(foto);

    auto *graella = new QGridLayout;
    panell->addLayout(graella, 1);
    // Room for label numbers 0 to 17. Numbers a card does not use stay null, which Strings tests
    // for.
    m_lb.resize(18);
    auto label = [this](int n) {
        auto *l = new QLabel(this);
        l->setObjectName(QStringLiteral("LbFitxa%1").arg(n));
        l->installEventFilter(this);
        m_lb[n] = l;
        return l;
    };
    auto combo = [this](const char *nom, const QString &columna) {
        auto *cb = new QComboBox(this);
        cb->setObjectName(QLatin1String(nom));
        cb->setEditable(true);
        // The user may type any text, but typing never adds an entry to the list.
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setMinimumContentsLength(16);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->installEventFilter(this);
        // The inner line edit is a widget of its own; a filter on the combo alone would not see
        // the events sent to it.
        cb->lineEdit()->installEventFilter(this);
        m_columnes.insert(cb, columna);
        connect(cb, &QComboBox::editTextChanged, this, [this] { canviUsuari(); });
        return cb;
    };

    // The boxes in the order Enter walks them, laid out two to a row.
    QList<QPair<QLabel *, QWidget *>> camps;
    for (const DefCaixa &d : caixesDe(m_tipus)) {
        QLineEdit *e = caixa(d.n, QLatin1String(d.columna), d.maxim);
        Q_UNUSED(e);
    }
    // Pairs a field with its label and, if it can take the focus, appends it to the Enter chain. A
    // negative label number means no label.
    auto afegir = [&](int etiquetaN, QWidget *w) {
        camps << qMakePair(etiquetaN >= 0 ? label(etiquetaN) : nullptr, w);
        if (w->focusPolicy() != Qt::NoFocus)
            m_cadena << w;
    };
    auto ambGris = [this](QWidget *cb, QLineEdit *gris) {
        auto *w = new QWidget(this);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(cb, 1);
        gris->setMaximumWidth(twipsToPixels(800));
        h->addWidget(gris);
        // The wrapper takes no focus, so afegir leaves it out of the chain. The combo inside must
        // be added to m_cadena by hand right after, as the club branch does.
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    };

    ScDataNeix = nullptr;
    if (club) {
        for (int n = 0; n <= 3; ++n)
            afegir(n, m_tx[n]);
        CbClub = combo("CbClub", QStringLiteral("Federacio"));
        CbClub2 = combo("CbClub2", QStringLiteral("Territorial"));
        afegir(4, ambGris(CbClub, m_tx[4]));
        m_cadena << CbClub;
        afegir(5, ambGris(CbClub2, m_tx[5]));
        m_cadena << CbClub2;
        for (int n = 6; n <= 14; ++n)
            afegir(n, m_tx[n]);
        // The label sits beside the wrapper, not the combo; the buddy makes its access key reach
        // the combo.
        m_lb[4]->setBuddy(CbClub);
        m_lb[5]->setBuddy(CbClub2);
    } else {
        for (int n = 0; n <= 4; ++n)
            afegir(n, m_tx[n]);
        // The local pointer keeps the CaixaData type because lineEdit() is protected in Qt's own
        // date editor.
        auto *data = new common::CaixaData(this);
        ScDataNeix = data;
        ScDataNeix->setObjectName(QStringLiteral("ScDataNeix"));
        ScDataNeix->setCalendarPopup(true);
        ScDataNeix->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        // The lowest date of the range, dataBuida, stands for no date.
        ScDataNeix->setDateRange(dataBuida(m_tipus), m_tipus == TipusFitxa::Gimnasta ? QDate(2100, 12, 31)
                                                                                     : QDate(9999, 12, 31));
        // Qt shows this text in place of the minimum date, so an empty date looks blank. It has to
        // be a space: an empty text would switch the feature off.
        ScDataNeix->setSpecialValueText(QStringLiteral(" "));
        // Set before the change signal is connected, so starting out blank is not taken for an
        // edit.
        ScDataNeix->setDate(dataBuida(m_tipus));
        ScDataNeix->installEventFilter(this);
        m_columnes.insert(ScDataNeix, QStringLiteral("Dataneix"));
        connect(ScDataNeix, &QDateEdit::dateChanged, this, [this] { canviUsuari(); });
        // Typing in the date is a change even while the text is not a whole date yet.
        connect(data->lineEdit(), &QLineEdit::textEdited, this, [this] { canviUsuari(); });
        afegir(5, ScDataNeix);
        const bool gim = m_tipus == TipusFitxa::Gimnasta;
        CbCate = combo("CbCate", gim || m_tipus == TipusFitxa::Jutge ? QStringLiteral("Categoria") : QStringLiteral("categoria"));
        afegir(6, CbCate);
        if (gim) {
            CbCate2 = combo("CbCate2", QStringLiteral("Categoria2"));
            afegir(7, CbCate2);
        }
        // The gymnast's second category takes label 7 and moves the later labels up by one: the
        // club is 8 and the grey box 9, against 7 and 8 on the other two cards.
        const int nClub = gim ? 8 : 7;
        CbClub = combo("CbClub", gim ? QStringLiteral("Club")
                                     : m_tipus == TipusFitxa::Jutge ? QStringLiteral("Federacio") : QStringLiteral("club"));
        afegir(nClub, CbClub);
        // The grey federation box: its own label on the gymnast and coach cards.
        const int nGris = gim ? 9 : 8;
        // The grey box is m_tx[8] on all three cards, whatever its label number; the judge card
        // shows it without a label.
        afegir(m_tipus == TipusFitxa::Jutge ? -1 : nGris, m_tx[8]);
        const int primer = gim ? 10 : 9;
        // From here box and label numbers agree again. Null entries are numbers the card does not
        // define.
        for (int n = primer; n < m_tx.size(); ++n)
            if (m_tx[n])
                afegir(n, m_tx[n]);
    }
    int fila = 0;
    int col = 0;
    // Each field takes two grid columns, label and box. The third field, for example, finds col
    // back at 0 and fila at 1, so it goes to row 1, columns 0 and 1.
    for (const auto &c : camps) {
        if (c.first) {
            graella->addWidget(c.first, fila, col * 2, Qt::AlignRight);
        }
        graella->addWidget(c.second, fila, col * 2 + 1);
        if (++col == 2) {
            col = 0;
            ++fila;
        }
    }
    graella->setColumnStretch(1, 1);
    graella->setColumnStretch(3, 1);
    // An empty row below the fields takes the spare height, so the fields keep together at the
    // top.
    graella->setRowStretch(fila + 1, 1);

    // The buttons: new, save, delete/cancel, then the navigator and close.
    auto *botons = new QHBoxLayout;
    arrel->addLayout(botons);
    auto boto = [this, botons](const QString &nom) {
        auto *b = new QPushButton(this);
        b->setObjectName(nom);
        // Buttons in a dialog are auto-default unless told otherwise; without this Enter in a box
        // could press one of these.
        b->setAutoDefault(false);
        botons->addWidget(b);
        return b;
    };
    BtNou = boto(QStringLiteral("BtNou"));
    BtGravar = boto(QStringLiteral("BtGravar"));
    BtBorrar = boto(QStringLiteral("BtBorrar"));
    botons->addStretch(1);
    for (int n = 0; n < 5; ++n) {
        if (n == 4)
            botons->addStretch(1);
        m_dire << boto(QStringLiteral("BtDire%1").arg(n));
        // n is captured by value, so each button passes its own number, 0 to 4.
        connect(m_dire[n], &QPushButton::clicked, this, [this, n] { BtDire_Click(n); });
    }
    connect(BtNou, &QPushButton::clicked, this, [this] { BtNou_Click(); });
    connect(BtGravar, &QPushButton::clicked, this, [this] { BtGravar_Click(); });
    connect(BtBorrar, &QPushButton::clicked, this, [this] { BtBorrar_Click(); });
    connect(BtFoto, &QPushButton::clicked, this, [this] { BtFoto_Click(); });
    // The button works only if a picture chooser is installed in the hooks when the card is built.
    BtFoto->setEnabled(bool(hooks().triarImatge));

    // Picking from a combo's list fills the grey box next to it.
    auto fedDe = [this](QComboBox *cb, QLineEdit *gris) {
        // activated comes from the user's choice, not from changes made by code. The pointers are
        // captured by value because this connection outlives the local variables here.
        connect(cb, &QComboBox::activated, this, [this, cb, gris] {
            posarFed(cb, gris);
            canviUsuari();
        });
    };
    // The grey box that goes with CbClub is number 4 on the club card and 8 on the others.
    fedDe(CbClub, m_tx[club ? 4 : 8]);
    if (CbClub2)
        fedDe(CbClub2, m_tx[5]);
    // CbCate is missing on the club card and CbCate2 on all but the gymnast's. Picking the entry
    // already shown leaves the text as it was, so activated reports a pick that editTextChanged
    // would miss.
    for (QComboBox *cb : {CbCate, CbCate2})
        if (cb)
            connect(cb, &QComboBox::activated, this, [this] { canviUsuari(); });
    // On the gymnast and club cards typing a club or federation that the list holds fills the
    // grey box too.
    if (m_tipus == TipusFitxa::Gimnasta || club) {
        // textEdited answers to typing alone, so loading a record does not pass through here.
        // Judge and coach cards have no such link: there, of these signals, only a pick fills the
        // grey box.
        connect(CbClub->lineEdit(), &QLineEdit::textEdited, this, [this, club] { posarFed(CbClub, m_tx[club ? 4 : 8]); });
        if (CbClub2)
            connect(CbClub2->lineEdit(), &QLineEdit::textEdited, this, [this] { posarFed(CbClub2, m_tx[5]); });
    }
    // A club is never named after the none entry, in any language.
    if (club) {
        connect(m_tx[1], &QLineEdit::textEdited, this, [this](const QString &t) {
            static const QStringList cap = {QStringLiteral("(CAP)"), QStringLiteral("(NINGUNO)"), QStringLiteral("(NONE)"),
                                            QStringLiteral("(NENHUM)")};
            // Blanks around the text and letter case do not matter: " (none) " is caught too.
            // clear() does not raise textEdited, so the handler does not call itself.
            if (cap.contains(t.trimmed().toUpper()))
                m_tx[1]->clear();
        });
    }
}

void FitxaRegistre::Strings()
{
    switch (m_tipus) {
    case TipusFitxa::Gimnasta: setWindowTitle(msgRegistre(130)); break;
    case TipusFitxa::Jutge: setWindowTitle(msgRegistre(194)); break;
    case TipusFitxa::Entrenador: setWindowTitle(msgRegistre(270)); break;
    case TipusFitxa::Club: setWindowTitle(msgRegistre(353)); break;
    }
    for (const DefCaixa &d : caixesDe(m_tipus)) {
        int n = d.n;
        // On the gymnast card label 8 belongs to the club combo, so the text for grey box 8 goes
        // to label 9.
        if (m_tipus == TipusFitxa::Gimnasta && n == 8)
            n = 9;
        // A box can be without a label, like the judge's grey box; value() then gives null and the
        // text is skipped.
        if (QLabel *l = m_lb.value(n))
            l->setText(etiqueta(d.codi1, d.codi2));
    }
    // These labels belong to the date and the combos, which the loop over the text boxes does not
    // cover. On the club card the combos share label numbers 4 and 5 with their grey boxes, so the
    // loop has already set them.
    if (m_tipus != TipusFitxa::Club) {
        m_lb[5]->setText(msgRegistre(234));
        if (m_tipus == TipusFitxa::Gimnasta) {
            m_lb[6]->setText(msgRegistre(332) + QLatin1Char(' ') + msgRegistre(93));
            m_lb[7]->setText(msgRegistre(333) + QLatin1Char(' ') + msgRegistre(93));
            m_lb[8]->setText(msgRegistre(117));
        } else {
            m_lb[6]->setText(msgRegistre(93));
            m_lb[7]->setText(msgRegistre(m_tipus == TipusFitxa::Jutge ? 268 : 117));
        }
    }
    BtFoto->setText(m_tipus == TipusFitxa::Club ? msgRegistre(136) : QStringLiteral("&") + msgRegistre(522));
    if (BtEquips)
        BtEquips->setText(msgRegistre(353));
    BtNou->setText(QStringLiteral("&") + msgRegistre(267));
    BtGravar->setText(QStringLiteral("&") + msgRegistre(523));
    // One button has two roles, so its text depends on whether the card is being edited when
    // Strings runs.
    BtBorrar->setText(editant() ? msgRegistre(71) : msgRegistre(95));
    // The navigator takes the keys the card's other buttons (as it browses) leave free: in English
    // "Previous" and "Next" prefer their last letter.
    QSet<QChar> preses = common::teclesFinestra(this, {m_dire[0], m_dire[1], m_dire[2], m_dire[3], m_dire[4], BtBorrar});
    // BtBorrar is left out above because its text changes with the state. The key of its browsing
    // text is added instead, so the navigator's keys do not depend on whether an edit is under
    // way.
    preses.insert(common::teclaAcces(msgRegistre(95)));
    // In the order of the BtDire buttons: entry n is the text of the button that calls
    // BtDire_Click(n).
    const int codis[] = {527, 525, 526, 524, 94};
    for (int n = 0; n < 5; ++n)
        m_dire[n]->setText(common::ambTeclaLliure(msgRegistre(codis[n]), preses, st::Idioma == 3 && (n == 1 || n == 2) ? -1 : 0));
}

// ---------------------------------------------------------------------------------------------
// Opening

std::unique_ptr<FitxaRegistre> obrirFitxa(Form7 &navegador, int modeFitxa)
{
    // The kind of card follows the global list kind, not the browser passed in, so that global
    // must be set before the call.
    const int tipus = st::TipusLlistatGeneral;
    // Lists without a card return null before ModeFitxa is touched.
    if (!esPersonaOClub(tipus))
        return nullptr;
    st::ModeFitxa = modeFitxa;
    std::unique_ptr<FitxaRegistre> c;
    // c is used unchecked below, so a new card kind needs its own case here. The browser is passed
    // twice, as the card's navigator and as its parent window.
    switch (fitxaDeLlistat(tipus)) {
    case TipusFitxa::Gimnasta: c = std::make_unique<FitxesGim>(&navegador, modeFitxa, &navegador); break;
    case TipusFitxa::Jutge: c = std::make_unique<FitxesJut>(&navegador, modeFitxa, &navegador); break;
    case TipusFitxa::Entrenador: c = std::make_unique<FitxesEnt>(&navegador, modeFitxa, &navegador); break;
    case TipusFitxa::Club: c = std::make_unique<FitxesClub>(&navegador, modeFitxa, &navegador); break;
    }
    // If iniciar returns false, the card is destroyed unshown and the caller gets null.
    if (!c->iniciar())
        return nullptr;
    return c;
}

void mostrarFitxa(Form7 &navegador, int modeFitxa)
{
    std::unique_ptr<FitxaRegistre> c = obrirFitxa(navegador, modeFitxa);
    // exec returns once the card is closed; c then deletes it.
    if (c)
        c->exec();
}

void mostrarFitxaImportacio(QWidget *parent, DadesImportacio &dades)
{
    st::ModeFitxa = 1;
    // The import always uses the gymnast card, in mode 1 and with no browser, so card code must
    // accept a null navigator. The card keeps a pointer to dades, which stays valid because exec
    // returns before this function does.
    FitxesGim c(nullptr, 1, parent, &dades);
    c.iniciar();
    c.exec();
}
}  // namespace registry::ui
