#include "registry/ui/fitxes.h"

#include "registry/edats.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "common/ui/caixadata.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "registry/ui/equipsclub.h"
#include "registry/ui/form7.h"
#include "registry/ui/hooks.h"
#include "registry/ui/preguntes.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using common::units::twipsToPixels;

namespace {

QString msgFitxes(int codi)
{
    return common::MissatgeOr(codi, QString());
}

// One box of a card: its number, column, label (one or two message codes; 135 loses its "&"),
// longest text, what Enter does at the end of a row ('D' date combo next, 'F' the last box, 'C'
// the federation combo next) and whether a typed apostrophe becomes the acute accent.
struct DefCaixa {
    int n;
    const char *columna;
    int codi1;
    int codi2;
    int maxim;
    char tag;
    bool apostrof;
};

const QVector<DefCaixa> &caixesDe(TipusFitxa t)
{
    static const QVector<DefCaixa> gim = {
        {0, "licencia", 419, 0, 8, 0, false},   {1, "Nom", 135, 0, 0, 0, true},
        {2, "Cognom1", 521, 0, 0, 0, true},     {3, "LicenciaFed", 830, 0, 0, 0, true},
        {4, "DNI", 420, 0, 9, 'D', true},       {8, "fed", 268, 0, 0, 0, false},
        {10, "Direccio", 421, 0, 0, 0, false},  {11, "ciutat", 422, 0, 0, 0, false},
        {12, "codipostal", 423, 0, 0, 0, false}, {13, "Provincia", 424, 0, 0, 0, false},
        {14, "telefon", 425, 0, 0, 0, false},   {15, "email", 426, 0, 0, 0, false},
        {16, "web", 427, 0, 0, 'F', false},
    };
    static const QVector<DefCaixa> jut = {
        {0, "licencia", 419, 0, 8, 0, false},   {1, "Nom", 135, 0, 0, 0, true},
        {2, "Cognom1", 521, 0, 0, 0, true},     {3, "LicenciaFed", 830, 0, 9, 0, true},
        {4, "Nif", 420, 0, 9, 'D', true},       {8, "fed", 0, 0, 0, 0, false},
        {9, "Direccio", 421, 0, 0, 0, false},   {10, "ciutat", 422, 0, 0, 0, false},
        {11, "codipostal", 423, 0, 0, 0, false}, {12, "Provincia", 424, 0, 0, 0, false},
        {13, "telefon1", 431, 425, 0, 0, false}, {14, "telefon2", 432, 425, 0, 0, false},
        {15, "Fax", 429, 0, 0, 0, false},       {16, "email", 426, 0, 0, 0, false},
        {17, "web", 427, 0, 0, 'F', false},
    };
    static const QVector<DefCaixa> ent = {
        {0, "licencia", 419, 0, 8, 0, false},   {1, "Nom", 135, 0, 0, 0, true},
        {2, "Cognom1", 521, 0, 0, 0, true},     {3, "LicenciaFed", 830, 0, 0, 0, true},
        {4, "DNI", 420, 0, 9, 'D', true},       {8, "fed", 268, 0, 0, 0, false},
        {9, "Direccio", 421, 0, 0, 0, false},   {10, "ciutat", 422, 0, 0, 0, false},
        {11, "codipostal", 423, 0, 0, 0, false}, {12, "Provincia", 424, 0, 0, 0, false},
        {13, "telefon", 425, 0, 0, 0, false},   {14, "email", 426, 0, 0, 0, false},
        {15, "web", 427, 0, 0, 'F', false},
    };
    static const QVector<DefCaixa> club = {
        {0, "licencia", 419, 0, 8, 0, false},   {1, "Club", 135, 0, 0, 0, true},
        {2, "LicenciaFed", 830, 0, 9, 0, true}, {3, "NIF", 428, 0, 9, 'C', true},
        {4, "Fed", 268, 0, 4, 0, false},        {5, "Ter", 430, 0, 0, 0, false},
        {6, "Direccio", 421, 0, 0, 0, false},   {7, "ciutat", 422, 0, 0, 0, false},
        {8, "codipostal", 423, 0, 0, 0, false}, {9, "Provincia", 424, 0, 0, 0, false},
        {10, "telefon1", 431, 425, 0, 0, false}, {11, "telefon2", 432, 425, 0, 0, false},
        {12, "Fax", 429, 0, 0, 0, false},       {13, "email", 426, 0, 0, 0, false},
        {14, "web", 427, 0, 0, 'F', false},
    };
    switch (t) {
    case TipusFitxa::Jutge: return jut;
    case TipusFitxa::Entrenador: return ent;
    case TipusFitxa::Club: return club;
    case TipusFitxa::Gimnasta: break;
    }
    return gim;
}

// The grey boxes: the federation abbreviations filled from the combos.
bool esGris(TipusFitxa t, int n)
{
    return t == TipusFitxa::Club ? (n == 4 || n == 5) : n == 8;
}

QString etiqueta(int codi1, int codi2)
{
    if (codi1 == 0)
        return QString();
    QString t = msgFitxes(codi1);
    if (codi1 == 135)
        t = t.mid(1);
    if (codi2)
        t += QLatin1Char(' ') + msgFitxes(codi2);
    return t;
}

// The date combo's empty value: the day before its first date.
QDate dataBuida(TipusFitxa t)
{
    return t == TipusFitxa::Gimnasta ? QDate(1898, 12, 31) : QDate(99, 12, 31);
}

using registry::llegirData;

QVariant textOBuit(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// A combo whose drop-down shows the name and, on grey, the abbreviation.
void omplirCombo(QComboBox *cb, store::Database &db, const QString &sql, int ampladaNom, int ampladaFed)
{
    auto *model = new QStandardItemModel(cb);
    const bool dues = ampladaFed > 0;
    model->setColumnCount(dues ? 2 : 1);
    try {
        store::Query q = db.query(sql);
        while (q.next()) {
            QList<QStandardItem *> fila;
            fila << new QStandardItem(q.text(0));
            if (dues) {
                auto *fed = new QStandardItem(q.text(1));
                fed->setBackground(QColor(128, 128, 128));
                fed->setForeground(Qt::white);
                fila << fed;
            }
            model->appendRow(fila);
        }
    } catch (const store::StoreError &) {
        // The list stays empty.
    }
    const QString text = cb->currentText();
    cb->setModel(model);
    if (dues) {
        auto *vista = new QTableView(cb);
        vista->horizontalHeader()->hide();
        vista->verticalHeader()->hide();
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        vista->setShowGrid(false);
        cb->setView(vista);
        vista->setColumnWidth(0, twipsToPixels(ampladaNom));
        vista->setColumnWidth(1, twipsToPixels(ampladaFed));
        vista->setMinimumWidth(twipsToPixels(ampladaNom + ampladaFed) + 20);
    }
    cb->setModelColumn(0);
    cb->setEditText(text);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Loading

FitxaRegistre::FitxaRegistre(TipusFitxa tipus, Form7 *navegador, int modeFitxa, QWidget *parent,
                             DadesImportacio *importacio)
    : QDialog(parent), m_tipus(tipus), m_navegador(navegador), m_mode(modeFitxa), m_importacio(importacio)
{
    static const char *const noms[] = {"FitxesGim", "FitxesJut", "FitxesEnt", "FitxesClub"};
    setObjectName(QLatin1String(noms[int(tipus)]));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    crearControls();
    Strings();
    HiHaCanvis = false;
    RegistreNou = false;
    try {
        m_db = std::make_unique<store::Database>(store::Database::open(
            common::Paths::programFile(QStringLiteral("General.mdb")), QStringLiteral(";pwd=") + st::Contrasenya));
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgFitxes(440), e.description());
    }
    omplirLlistes();
    obrirRegistres();
    estatNavegacio();

    // Centred across, a third of the way down.
    adjustSize();
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    move(pantalla.x() + (pantalla.width() - width()) / 2, pantalla.y() + (pantalla.height() - height()) / 3);
}

FitxaRegistre::~FitxaRegistre() = default;

QLineEdit *FitxaRegistre::caixa(int n, const QString &columna, int maxim)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QStringLiteral("TxFitxa%1").arg(n));
    if (maxim > 0)
        e->setMaxLength(maxim);
    e->installEventFilter(this);
    if (m_tx.size() <= n)
        m_tx.resize(n + 1);
    m_tx[n] = e;
    m_columnes.insert(e, columna);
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
        cb->setInsertPolicy(QComboBox::NoInsert);
        cb->setMinimumContentsLength(16);
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->installEventFilter(this);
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
        m_lb[4]->setBuddy(CbClub);
        m_lb[5]->setBuddy(CbClub2);
    } else {
        for (int n = 0; n <= 4; ++n)
            afegir(n, m_tx[n]);
        ScDataNeix = new common::CaixaData(this);
        ScDataNeix->setObjectName(QStringLiteral("ScDataNeix"));
        ScDataNeix->setCalendarPopup(true);
        ScDataNeix->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        ScDataNeix->setDateRange(dataBuida(m_tipus), m_tipus == TipusFitxa::Gimnasta ? QDate(2100, 12, 31)
                                                                                     : QDate(9999, 12, 31));
        ScDataNeix->setSpecialValueText(QStringLiteral(" "));
        ScDataNeix->setDate(dataBuida(m_tipus));
        ScDataNeix->installEventFilter(this);
        m_columnes.insert(ScDataNeix, QStringLiteral("Dataneix"));
        connect(ScDataNeix, &QDateEdit::dateChanged, this, [this] { canviUsuari(); });
        afegir(5, ScDataNeix);
        const bool gim = m_tipus == TipusFitxa::Gimnasta;
        CbCate = combo("CbCate", gim || m_tipus == TipusFitxa::Jutge ? QStringLiteral("Categoria") : QStringLiteral("categoria"));
        afegir(6, CbCate);
        if (gim) {
            CbCate2 = combo("CbCate2", QStringLiteral("Categoria2"));
            afegir(7, CbCate2);
        }
        const int nClub = gim ? 8 : 7;
        CbClub = combo("CbClub", gim ? QStringLiteral("Club")
                                     : m_tipus == TipusFitxa::Jutge ? QStringLiteral("Federacio") : QStringLiteral("club"));
        afegir(nClub, CbClub);
        // The grey federation box: its own label on the gymnast and coach cards.
        const int nGris = gim ? 9 : 8;
        afegir(m_tipus == TipusFitxa::Jutge ? -1 : nGris, m_tx[8]);
        const int primer = gim ? 10 : 9;
        for (int n = primer; n < m_tx.size(); ++n)
            if (m_tx[n])
                afegir(n, m_tx[n]);
    }
    int fila = 0;
    int col = 0;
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
    graella->setRowStretch(fila + 1, 1);

    // The buttons: new, save, delete/cancel, then the navigator and close.
    auto *botons = new QHBoxLayout;
    arrel->addLayout(botons);
    auto boto = [this, botons](const QString &nom) {
        auto *b = new QPushButton(this);
        b->setObjectName(nom);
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
        connect(m_dire[n], &QPushButton::clicked, this, [this, n] { BtDire_Click(n); });
    }
    connect(BtNou, &QPushButton::clicked, this, [this] { BtNou_Click(); });
    connect(BtGravar, &QPushButton::clicked, this, [this] { BtGravar_Click(); });
    connect(BtBorrar, &QPushButton::clicked, this, [this] { BtBorrar_Click(); });
    connect(BtFoto, &QPushButton::clicked, this, [this] { BtFoto_Click(); });
    BtFoto->setEnabled(bool(hooks().triarImatge));

    // Picking from a combo's list fills the grey box next to it.
    auto fedDe = [this](QComboBox *cb, QLineEdit *gris) {
        connect(cb, &QComboBox::activated, this, [this, cb, gris] {
            posarFed(cb, gris);
            canviUsuari();
        });
    };
    fedDe(CbClub, m_tx[club ? 4 : 8]);
    if (CbClub2)
        fedDe(CbClub2, m_tx[5]);
    for (QComboBox *cb : {CbCate, CbCate2})
        if (cb)
            connect(cb, &QComboBox::activated, this, [this] { canviUsuari(); });
    // On the gymnast and club cards typing a club or federation that the list holds fills the
    // grey box too.
    if (m_tipus == TipusFitxa::Gimnasta || club) {
        connect(CbClub->lineEdit(), &QLineEdit::textEdited, this, [this, club] { posarFed(CbClub, m_tx[club ? 4 : 8]); });
        if (CbClub2)
            connect(CbClub2->lineEdit(), &QLineEdit::textEdited, this, [this] { posarFed(CbClub2, m_tx[5]); });
    }
    // A club is never named after the none entry, in any language.
    if (club) {
        connect(m_tx[1], &QLineEdit::textEdited, this, [this](const QString &t) {
            static const QStringList cap = {QStringLiteral("(CAP)"), QStringLiteral("(NINGUNO)"), QStringLiteral("(NONE)"),
                                            QStringLiteral("(NENHUM)")};
            if (cap.contains(t.trimmed().toUpper()))
                m_tx[1]->clear();
        });
    }
}

void FitxaRegistre::Strings()
{
    switch (m_tipus) {
    case TipusFitxa::Gimnasta: setWindowTitle(msgFitxes(130)); break;
    case TipusFitxa::Jutge: setWindowTitle(msgFitxes(194)); break;
    case TipusFitxa::Entrenador: setWindowTitle(msgFitxes(270)); break;
    case TipusFitxa::Club: setWindowTitle(msgFitxes(353)); break;
    }
    for (const DefCaixa &d : caixesDe(m_tipus)) {
        int n = d.n;
        if (m_tipus == TipusFitxa::Gimnasta && n == 8)
            n = 9;
        if (QLabel *l = m_lb.value(n))
            l->setText(etiqueta(d.codi1, d.codi2));
    }
    if (m_tipus != TipusFitxa::Club) {
        m_lb[5]->setText(msgFitxes(234));
        if (m_tipus == TipusFitxa::Gimnasta) {
            m_lb[6]->setText(msgFitxes(332) + QLatin1Char(' ') + msgFitxes(93));
            m_lb[7]->setText(msgFitxes(333) + QLatin1Char(' ') + msgFitxes(93));
            m_lb[8]->setText(msgFitxes(117));
        } else {
            m_lb[6]->setText(msgFitxes(93));
            m_lb[7]->setText(msgFitxes(m_tipus == TipusFitxa::Jutge ? 268 : 117));
        }
    }
    BtFoto->setText(m_tipus == TipusFitxa::Club ? msgFitxes(136) : QStringLiteral("&") + msgFitxes(522));
    if (BtEquips)
        BtEquips->setText(msgFitxes(353));
    BtNou->setText(QStringLiteral("&") + msgFitxes(267));
    BtGravar->setText(QStringLiteral("&") + msgFitxes(523));
    BtBorrar->setText(editant() ? msgFitxes(71) : msgFitxes(95));
    const int codis[] = {527, 525, 526, 524};
    for (int n = 0; n < 4; ++n) {
        const QString t = msgFitxes(codis[n]);
        // In English "Previous" and "Next" take their access key on their last letter.
        if (st::Idioma == 3 && (n == 1 || n == 2) && !t.isEmpty())
            m_dire[n]->setText(t.left(t.size() - 1) + QLatin1Char('&') + t.right(1));
        else
            m_dire[n]->setText(QStringLiteral("&") + t);
    }
    m_dire[4]->setText(msgFitxes(94));
}

void FitxaRegistre::omplirLlistes()
{
    if (!m_db)
        return;
    const bool desDelNavegador = m_navegador != nullptr;
    switch (m_tipus) {
    case TipusFitxa::Gimnasta: {
        const QString cates = QStringLiteral(
            "select categoria from categoria where Rit=true and grup=false and selec=true order by categoria");
        omplirCombo(CbCate, *m_db, cates, 0, 0);
        omplirCombo(CbCate2, *m_db, cates, 0, 0);
        omplirCombo(CbClub, *m_db, QStringLiteral("select club,fed from club where Rit=true and selec=true order by club"),
                    desDelNavegador ? 2150 : 1700, 800);
        break;
    }
    case TipusFitxa::Jutge:
        omplirCombo(CbCate, *m_db,
                    QStringLiteral("select categoriajut from categoriaJut where isnull(categoriaJut)=false and "
                                   "CategoriaJut <> ' ' and selec=true order by categoriajut"),
                    0, 0);
        omplirCombo(CbClub, *m_db, QStringLiteral("select federacio,abre from federacio order by federacio"), 1700, 800);
        break;
    case TipusFitxa::Entrenador:
        omplirCombo(CbCate, *m_db,
                    QStringLiteral("select categoriaentrena from categoriaentrena where selec=true and "
                                   "categoriaentrena <> '' and isnull(categoriaentrena)=false order by categoriaentrena"),
                    0, 0);
        omplirCombo(CbClub, *m_db, QStringLiteral("select club,fed from club where Rit=true and selec=true order by club"),
                    1700, 800);
        break;
    case TipusFitxa::Club: {
        const QString feds = QStringLiteral("select federacio,abre from federacio where selec=true order by federacio");
        omplirCombo(CbClub, *m_db, feds, 1700, 800);
        omplirCombo(CbClub2, *m_db, feds, 1700, 800);
        break;
    }
    }
}

void FitxaRegistre::obrirRegistres()
{
    FitxaArmada = false;
    m_files.clear();
    if (!m_db)
        return;
    DescripcioLlistat d = m_navegador ? m_navegador->descripcio() : descripcioInicial(llistatDeFitxa(m_tipus));
    d.tipus = llistatDeFitxa(m_tipus);
    const qint64 actual = m_navegador ? m_navegador->rowidActual() : -1;
    try {
        m_files = registresDeLlistat(*m_db, d, st::TextCap);
        if (m_files.isEmpty() && d.ambSeleccio) {
            // A selection with no record: the browser shows the whole list again.
            if (m_navegador && m_navegador->CbSelec->count() > 0)
                m_navegador->CbSelec->setCurrentIndex(0);
            d.ambSeleccio = false;
            d.seleccio.clear();
            m_files = registresDeLlistat(*m_db, d, st::TextCap);
        }
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgFitxes(440), e.description());
    }
    if (!m_files.isEmpty())
        mostrarRegistre(m_files.contains(actual) ? actual : m_files.first());
    FitxaArmada = true;
}

bool FitxaRegistre::iniciar()
{
    if (m_importacio) {
        BtNou_Click();
        DadesImportacio &d = *m_importacio;
        if (d.codi > 0)
            m_tx[0]->setText(QString::number(d.codi));
        m_tx[1]->setText(d.nom);
        m_tx[2]->setText(d.cognoms);
        CbCate->setEditText(d.categoria);
        CbClub->setEditText(d.club);
        m_tx[8]->setText(d.fed);
        ScDataNeix->setDate(d.dataNeix.isValid() ? d.dataNeix : dataBuida(m_tipus));
        return true;
    }
    switch (m_mode) {
    case 1:
        BtNou_Click();
        break;
    case 2:
        if (m_files.isEmpty() || m_originals.rowid < 0) {
            m_tancada = true;
            return false;
        }
        BtBorrar_Click();
        if (!m_tancada)
            tancar();
        return false;
    default:
        if (m_files.isEmpty())
            BtNou_Click();
        break;
    }
    // A new record proposes the next code.
    if (m_mode == 1)
        m_tx[0]->setText(QString::number(st::MaximaLlicencia + 1));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Showing a record and reading the boxes

void FitxaRegistre::mostrarRegistre(qint64 rowid)
{
    if (!m_db)
        return;
    const bool armada = FitxaArmada;
    FitxaArmada = false;
    try {
        m_registre = llegirRegistre(*m_db, m_tipus, rowid);
    } catch (const store::StoreError &) {
        m_registre.clear();
    }
    auto valor = [this](const QString &columna) {
        for (auto it = m_registre.cbegin(); it != m_registre.cend(); ++it)
            if (it.key().compare(columna, Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    for (auto it = m_columnes.cbegin(); it != m_columnes.cend(); ++it) {
        const QVariant v = valor(it.value());
        if (auto *e = qobject_cast<QLineEdit *>(it.key()))
            e->setText(v.toString());
        else if (auto *cb = qobject_cast<QComboBox *>(it.key()))
            cb->setEditText(v.toString());
        else if (auto *de = qobject_cast<QDateEdit *>(it.key())) {
            const QDate d = llegirData(v);
            de->setDate(d.isValid() ? d : dataBuida(m_tipus));
        }
    }
    m_foto = valor(QStringLiteral("Fotos")).toByteArray();
    m_fotoCanviada = false;
    m_buscarBuidat = false;
    QPixmap p;
    if (!m_foto.isEmpty() && p.loadFromData(m_foto))
        ImFoto->setPixmap(p);
    else
        ImFoto->clear();
    m_originals = Originals();
    m_originals.rowid = m_registre.isEmpty() ? -1 : rowid;
    recordarOriginals();
    FitxaArmada = armada;
}

void FitxaRegistre::buidarCaixes()
{
    for (auto it = m_columnes.cbegin(); it != m_columnes.cend(); ++it) {
        if (auto *e = qobject_cast<QLineEdit *>(it.key()))
            e->clear();
        else if (auto *cb = qobject_cast<QComboBox *>(it.key()))
            cb->setEditText(QString());
        else if (auto *de = qobject_cast<QDateEdit *>(it.key()))
            de->setDate(dataBuida(m_tipus));
    }
    m_foto.clear();
    m_fotoCanviada = false;
    m_buscarBuidat = false;
    ImFoto->clear();
    m_registre.clear();
}

Registre FitxaRegistre::llegirCaixes() const
{
    Registre r;
    for (auto it = m_columnes.cbegin(); it != m_columnes.cend(); ++it) {
        if (auto *e = qobject_cast<QLineEdit *>(it.key()))
            r.insert(it.value(), it.value() == QLatin1String("licencia") ? QVariant(e->text()) : textOBuit(e->text()));
        else if (auto *cb = qobject_cast<QComboBox *>(it.key()))
            r.insert(it.value(), textOBuit(cb->currentText()));
        else if (auto *de = qobject_cast<QDateEdit *>(it.key()))
            r.insert(it.value(), de->date() == dataBuida(m_tipus) ? QVariant() : QVariant(de->date().toString(Qt::ISODate)));
    }
    // Names: the columns read as text, never Null, so that the display name is built from them.
    for (const char *c : {"Nom", "Cognom1", "Club"})
        if (r.contains(QLatin1String(c)) && r.value(QLatin1String(c)).isNull())
            r.insert(QLatin1String(c), QString());
    if (m_fotoCanviada)
        r.insert(QStringLiteral("Fotos"), m_foto.isEmpty() ? QVariant() : QVariant(m_foto));
    if (m_buscarBuidat)
        r.insert(QStringLiteral("BuscarCognom"), QVariant());
    return r;
}

void FitxaRegistre::recordarOriginals()
{
    const Registre r = llegirCaixes();
    m_originals.nom = RegistreNou ? QString() : nomVisible(m_tipus, r);
    m_originals.codi = codiDeText(m_tx[0]->text());
    m_originals.llicenciaFed = r.value(QStringLiteral("LicenciaFed")).toString();
    m_originals.fed = m_tx[m_tipus == TipusFitxa::Club ? 4 : 8]->text();
}

// ---------------------------------------------------------------------------------------------
// States

bool FitxaRegistre::editant() const
{
    return !m_dire.isEmpty() && !m_dire[0]->isEnabled();
}

void FitxaRegistre::estatNavegacio()
{
    BtNou->setEnabled(true);
    BtGravar->setEnabled(false);
    BtBorrar->setText(msgFitxes(95));
    BtBorrar->setEnabled(m_originals.rowid >= 0);
    for (QPushButton *b : m_dire)
        b->setEnabled(true);
    if (BtEquips)
        BtEquips->setEnabled(true);
}

void FitxaRegistre::estatEdicio()
{
    BtGravar->setEnabled(true);
    BtNou->setEnabled(false);
    BtBorrar->setText(msgFitxes(71));
    BtBorrar->setEnabled(true);
    for (QPushButton *b : m_dire)
        b->setEnabled(false);
}

void FitxaRegistre::canviUsuari()
{
    if (FitxaArmada && !editant())
        estatEdicio();
}

void FitxaRegistre::posarFed(QComboBox *cb, QLineEdit *box)
{
    auto *model = qobject_cast<QStandardItemModel *>(cb->model());
    if (!model || model->columnCount() < 2 || !box)
        return;
    const QString text = cb->currentText();
    for (int f = 0; f < model->rowCount(); ++f) {
        if (model->item(f, 0)->text().compare(text, Qt::CaseInsensitive) == 0) {
            box->setText(model->item(f, 1)->text());
            return;
        }
    }
    // A name the list does not hold has no federation: the box does not keep the one of the
    // record shown before (a new card starts with it).
    box->clear();
}

// ---------------------------------------------------------------------------------------------
// Commands

Resposta FitxaRegistre::preguntar(const Avis &a)
{
    return registry::ui::preguntar(this, a);
}

void FitxaRegistre::BtNou_Click()
{
    m_marcador = m_originals.rowid;
    // A new record starts with some of the values of the record shown.
    QList<QPair<QWidget *, QString>> guardats;
    QList<QWidget *> guardar;
    switch (m_tipus) {
    case TipusFitxa::Gimnasta: guardar = {CbCate, CbCate2, CbClub, m_tx[8], m_tx[10], m_tx[11], m_tx[12]}; break;
    case TipusFitxa::Jutge:
    case TipusFitxa::Entrenador: guardar = {CbCate, CbClub, m_tx[8], m_tx[10], m_tx[11], m_tx[12]}; break;
    case TipusFitxa::Club: guardar = {CbClub, CbClub2, m_tx[3], m_tx[4], m_tx[5], m_tx[6], m_tx[7], m_tx[8]}; break;
    }
    for (QWidget *w : guardar) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            guardats << qMakePair(w, e->text());
        else if (auto *cb = qobject_cast<QComboBox *>(w))
            guardats << qMakePair(w, cb->currentText());
    }
    FitxaArmada = false;
    RegistreNou = true;
    buidarCaixes();
    m_tx[0]->setText(QString::number(st::MaximaLlicencia + 1));
    for (const auto &g : guardats) {
        if (g.second.isEmpty())
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(g.first))
            e->setText(g.second);
        else if (auto *cb = qobject_cast<QComboBox *>(g.first))
            cb->setEditText(g.second);
    }
    m_originals = Originals();
    m_originals.codi = st::MaximaLlicencia + 1;
    FitxaArmada = true;
    estatEdicio();
    m_tx[1]->setFocus();
}

void FitxaRegistre::BtGravar_Click()
{
    if (!m_db)
        return;
    const QString columnaSel = columnaSeleccioFitxa(m_tipus);
    QString seleccioOriginal;
    if (!RegistreNou)
        for (auto it = m_registre.cbegin(); it != m_registre.cend(); ++it)
            if (it.key().compare(columnaSel, Qt::CaseInsensitive) == 0)
                seleccioOriginal = it.value().toString();
    Originals o = m_originals;
    if (RegistreNou)
        o.rowid = -1;
    ResultatGravar r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        r = gravarFitxa(*m_db, m_tipus, o, llegirCaixes(), st::Idioma, [this](const Avis &a) { return preguntar(a); });
    } catch (const store::StoreError &e) {
        // The card says so and stays as it was: nothing is stored.
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(this, QMessageBox::Critical, msgFitxes(530), e.description());
        return;
    }
    QApplication::restoreOverrideCursor();

    const bool armada = FitxaArmada;
    if (r.caixaRestaurada >= 0 && m_tx.value(r.caixaRestaurada)) {
        FitxaArmada = false;
        m_tx[r.caixaRestaurada]->setText(r.valorRestaurat.toString());
        FitxaArmada = armada;
    }
    switch (r.estat) {
    case ResultatGravar::Estat::Desat:
        if (r.nou && !m_files.contains(r.rowid))
            m_files << r.rowid;
        FitxaArmada = false;
        mostrarRegistre(r.rowid);
        FitxaArmada = true;
        despresDeGravar(seleccioOriginal, false);
        break;
    case ResultatGravar::Estat::PresaControl: {
        // The taken-over record joins the list; the values typed are dropped.
        FitxaArmada = false;
        try {
            DescripcioLlistat d = m_navegador ? m_navegador->descripcio() : descripcioInicial(llistatDeFitxa(m_tipus));
            d.tipus = llistatDeFitxa(m_tipus);
            m_files = registresDeLlistat(*m_db, d, st::TextCap);
            if (m_navegador && d.ambSeleccio)
                st::NumRegistresSeleccio = m_files.size();
        } catch (const store::StoreError &) {
        }
        if (!m_files.contains(r.rowid))
            m_files << r.rowid;
        mostrarRegistre(r.rowid);
        FitxaArmada = true;
        despresDeGravar(seleccioOriginal, true);
        break;
    }
    case ResultatGravar::Estat::Refusat:
        if (QLineEdit *e = m_tx.value(r.focus)) {
            e->setFocus();
            if (r.seleccionar)
                e->selectAll();
        }
        break;
    }
    // The import takes the boxes back after every save but a duplicate code.
    if (m_importacio && !(r.estat == ResultatGravar::Estat::Refusat && r.caixaRestaurada == 0))
        tornarImportacio();
}

void FitxaRegistre::despresDeGravar(const QString &seleccioOriginal, bool seleccioRecomptada)
{
    if (RegistreNou) {
        ++st::NumRegistresLlistat;
        const qint32 codi = codiDeText(m_tx[0]->text());
        if (codi > st::MaximaLlicencia)
            st::MaximaLlicencia = codi;
    }
    const QString sel = seleccioNavegador();
    if (!seleccioRecomptada && m_navegador && !esTextTots(sel)) {
        const QString columna = columnaSeleccioFitxa(m_tipus);
        QString nou;
        for (auto it = m_columnes.cbegin(); it != m_columnes.cend(); ++it)
            if (it.value() == columna)
                if (auto *cb = qobject_cast<QComboBox *>(it.key()))
                    nou = cb->currentText();
        st::NumRegistresSeleccio += canviRecompteSeleccio(sel, seleccioOriginal, nou);
    }
    posarComptes();
    HiHaCanvis = true;
    RegistreNou = false;
    if (m_mode == 1) {
        m_mode = 0;
        st::ModeFitxa = 0;
    }
    estatNavegacio();
    m_dire[4]->setFocus();
}

QString FitxaRegistre::seleccioNavegador() const
{
    if (!m_navegador || m_navegador->CbSelec->count() == 0)
        return QString();
    return m_navegador->CbSelec->currentText();
}

bool FitxaRegistre::esTextTots(const QString &text) const
{
    return text.isEmpty() || text == msgFitxes(10) || text == msgFitxes(9);
}

void FitxaRegistre::posarComptes()
{
    if (!m_navegador)
        return;
    m_navegador->LbOrdreNum->setText(QString::number(st::NumRegistresLlistat));
    if (!esTextTots(seleccioNavegador()))
        m_navegador->LbSelecNum->setText(QString::number(st::NumRegistresSeleccio));
}

void FitxaRegistre::BtBorrar_Click()
{
    if (editant()) {
        // Cancel: the pending edit or new record is dropped.
        RegistreNou = false;
        if (m_mode == 1) {
            m_originals.rowid = -1;
            tancar();
            return;
        }
        FitxaArmada = false;
        if (m_marcador >= 0 && m_files.contains(m_marcador))
            mostrarRegistre(m_marcador);
        else if (!m_files.isEmpty())
            mostrarRegistre(m_files.first());
        else
            buidarCaixes();
        FitxaArmada = true;
        estatNavegacio();
        m_dire[4]->setFocus();
        return;
    }
    const qint64 rowid = m_originals.rowid;
    if (rowid < 0 || !m_db)
        return;
    QString valorSeleccio;
    const QString columnaSel = columnaSeleccioFitxa(m_tipus);
    for (auto it = m_registre.cbegin(); it != m_registre.cend(); ++it)
        if (it.key().compare(columnaSel, Qt::CaseInsensitive) == 0)
            valorSeleccio = it.value().toString();
    ResultatEsborrar r;
    try {
        r = esborrarFitxa(*m_db, m_tipus, rowid, st::Idioma, [this](const Avis &a) { return preguntar(a); });
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgFitxes(96), e.description());
    }
    if (r.esborrat) {
        HiHaCanvis = true;
        const QString sel = seleccioNavegador();
        if (!esTextTots(sel) && sel == valorSeleccio)
            --st::NumRegistresSeleccio;
        --st::NumRegistresLlistat;
        posarComptes();
        const int i = m_files.indexOf(rowid);
        m_files.removeAll(rowid);
        FitxaArmada = false;
        if (m_files.isEmpty()) {
            buidarCaixes();
            m_originals = Originals();
            FitxaArmada = true;
            tancar();
            return;
        }
        mostrarRegistre(m_files.at(qBound(0, i - 1, int(m_files.size()) - 1)));
        FitxaArmada = true;
        estatNavegacio();
    }
    if (m_mode == 2)
        tancar();
}

void FitxaRegistre::BtDire_Click(int n)
{
    if (n == 4) {
        tancar();
        return;
    }
    if (m_files.isEmpty())
        return;
    int i = qMax(0, int(m_files.indexOf(m_originals.rowid)));
    switch (n) {
    case 0: i = 0; break;
    case 1:
        if (i == 0)
            QApplication::beep();
        i = qMax(0, i - 1);
        break;
    case 2:
        if (i == m_files.size() - 1)
            QApplication::beep();
        i = qMin(int(m_files.size()) - 1, i + 1);
        break;
    case 3: i = int(m_files.size()) - 1; break;
    default: return;
    }
    FitxaArmada = false;
    mostrarRegistre(m_files.at(i));
    m_marcador = m_files.at(i);
    FitxaArmada = true;
    estatNavegacio();
}

void FitxaRegistre::tancar()
{
    if (m_tancada)
        return;
    m_tancada = true;
    if (m_navegador)
        m_navegador->refrescarIAnarA(HiHaCanvis, m_originals.rowid);
    if (m_mode == 2 || !isVisible())
        hide();
    else
        done(QDialog::Accepted);
}

void FitxaRegistre::closeEvent(QCloseEvent *event)
{
    // The card is left through Tancar: not while a change is pending.
    if (editant() && !m_tancada) {
        event->ignore();
        return;
    }
    if (!m_tancada) {
        m_tancada = true;
        if (m_navegador)
            m_navegador->refrescarIAnarA(HiHaCanvis, m_originals.rowid);
    }
    QDialog::closeEvent(event);
}

void FitxaRegistre::keyPressEvent(QKeyEvent *event)
{
    // Escape does not close the card: it has no close box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FitxaRegistre::BtFoto_Click()
{
    if (!hooks().triarImatge)
        return;
    static const int callers[] = {1, 4, 7, 3};
    hooks().triarImatge(this, callers[int(m_tipus)], [this](bool sense, const QByteArray &dades) {
        posarImatge(sense, dades);
    });
    if (BtGravar->isEnabled())
        BtGravar->setFocus();
}

void FitxaRegistre::posarImatge(bool senseImatge, const QByteArray &dades)
{
    QPixmap p;
    if (senseImatge) {
        m_foto.clear();
        ImFoto->clear();
    } else if (!dades.isEmpty() && p.loadFromData(dades)) {
        m_foto = dades;
        ImFoto->setPixmap(p);
    } else {
        // An unreadable file leaves the picture as it was; the card still goes into editing.
        if (FitxaArmada && !editant())
            estatEdicio();
        return;
    }
    m_fotoCanviada = true;
    if (FitxaArmada && !editant())
        estatEdicio();
}

void FitxaRegistre::BtEquips_Click()
{
    if (m_tipus != TipusFitxa::Club)
        return;
    if (codiDeText(m_tx[0]->text()) == 0 || m_tx[1]->text().trimmed().isEmpty())
        return;
    if (editant()) {
        BtGravar_Click();
        if (editant())
            return;
    }
    FitxesEquips equips(codiDeText(m_tx[0]->text()), m_tx[1]->text().trimmed(), this);
    equips.exec();
}

void FitxaRegistre::tornarImportacio()
{
    if (!m_importacio)
        return;
    DadesImportacio &d = *m_importacio;
    d.tornat = true;
    d.NomGim = m_tx[1]->text();
    d.CogGim = m_tx[2]->text();
    d.InsCodi = codiDeText(m_tx[0]->text());
    d.InsInst = CbClub->currentText();
    d.InsFed = m_tx[8]->text();
    d.InsCat = CbCate->currentText();
    d.InsDat = ScDataNeix->date() == dataBuida(m_tipus) ? QString() : ScDataNeix->date().toString(Qt::ISODate);
    m_tancada = true;
    done(QDialog::Accepted);
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

QWidget *FitxaRegistre::seguent(QWidget *w, int pas) const
{
    const int i = int(m_cadena.indexOf(w));
    if (i < 0)
        return nullptr;
    const int j = i + pas;
    if (j < 0 || j >= m_cadena.size())
        return nullptr;
    return m_cadena.at(j);
}

bool FitxaRegistre::eventFilter(QObject *watched, QEvent *event)
{
    // The label of a box focuses its box.
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *l = qobject_cast<QLabel *>(watched)) {
            const int n = int(m_lb.indexOf(l));
            QWidget *w = nullptr;
            if (m_tipus == TipusFitxa::Club) {
                w = n == 4 ? static_cast<QWidget *>(CbClub) : n == 5 ? static_cast<QWidget *>(CbClub2) : m_tx.value(n);
            } else if (n == 5) {
                w = ScDataNeix;
            } else if (n == 6) {
                w = CbCate;
            } else if (m_tipus == TipusFitxa::Gimnasta && n == 7) {
                w = CbCate2;
            } else if ((m_tipus == TipusFitxa::Gimnasta && (n == 8 || n == 9)) || (m_tipus != TipusFitxa::Gimnasta && n == 7)) {
                w = CbClub;
            } else {
                w = m_tx.value(n);
            }
            if (w && w->focusPolicy() != Qt::NoFocus)
                w->setFocus();
            return false;
        }
    }

    QWidget *w = qobject_cast<QWidget *>(watched);
    // A combo's line edit speaks for its combo.
    if (w && w->parentWidget() && qobject_cast<QComboBox *>(w->parentWidget()) && qobject_cast<QLineEdit *>(w))
        w = w->parentWidget();
    if (!w || !m_cadena.contains(w))
        return QDialog::eventFilter(watched, event);
    auto *tx = qobject_cast<QLineEdit *>(w);
    auto *cb = qobject_cast<QComboBox *>(w);
    QLineEdit *text = tx ? tx : cb ? cb->lineEdit() : nullptr;
    QLabel *lb = nullptr;
    for (int n = 0; n < m_lb.size(); ++n)
        if (m_lb[n] && (m_lb[n]->buddy() == w || (tx && m_tx.value(n) == tx && !esGris(m_tipus, n))))
            lb = m_lb[n];
    if (!lb && w == ScDataNeix)
        lb = m_lb.value(5);
    if (!lb && cb) {
        if (cb == CbCate)
            lb = m_lb.value(6);
        else if (cb == CbCate2)
            lb = m_lb.value(7);
        else if (cb == CbClub && m_tipus != TipusFitxa::Club)
            lb = m_lb.value(m_tipus == TipusFitxa::Gimnasta ? 8 : 7);
    }

    switch (event->type()) {
    case QEvent::FocusIn:
        if (lb) {
            QFont f = lb->font();
            f.setUnderline(true);
            lb->setFont(f);
            QPalette p = lb->palette();
            p.setColor(QPalette::WindowText, QColor(0, 0, 255));
            lb->setPalette(p);
        }
        if (tx)
            QTimer::singleShot(0, tx, [tx] { tx->selectAll(); });
        break;
    case QEvent::FocusOut:
        if (lb) {
            QFont f = lb->font();
            f.setUnderline(false);
            lb->setFont(f);
            lb->setPalette(QPalette());
        }
        if (tx && tx->text() != tx->text().trimmed())
            tx->setText(tx->text().trimmed());
        // A combo left on the none entry is emptied.
        if (cb && cb->currentText() == st::TextCap)
            cb->setEditText(QString());
        break;
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        const int key = ke->key();
        const int n = tx ? int(m_tx.indexOf(tx)) : -1;
        char tag = 0;
        for (const DefCaixa &d : caixesDe(m_tipus))
            if (d.n == n)
                tag = d.tag;
        auto endavant = [&] {
            if (tag == 'F') {
                if (m_dire[4]->isEnabled())
                    m_dire[4]->setFocus();
                else
                    BtGravar->setFocus();
            } else if (QWidget *s = seguent(w, 1)) {
                s->setFocus();
            }
        };
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            endavant();
            return true;
        }
        if (key == Qt::Key_Right && text && text->cursorPosition() == text->text().size() && !text->hasSelectedText()) {
            if (tag != 'F')
                endavant();
            return true;
        }
        if (key == Qt::Key_Left && text && text->cursorPosition() == 0 && !text->hasSelectedText()) {
            if (QWidget *s = seguent(w, -1))
                s->setFocus();
            return true;
        }
        const QString t = ke->text();
        if (t.isEmpty() || !t.at(0).isPrint())
            break;
        if (n == 0 && !t.at(0).isDigit()) {
            return true;  // the code takes digits only
        }
        bool apostrof = false;
        for (const DefCaixa &d : caixesDe(m_tipus))
            if (d.n == n)
                apostrof = d.apostrof;
        if (apostrof && t == QLatin1String("'")) {
            tx->insert(QString(QChar(0x00B4)));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Opening

std::unique_ptr<FitxaRegistre> obrirFitxa(Form7 &navegador, int modeFitxa)
{
    const int tipus = st::TipusLlistatGeneral;
    if (!esPersonaOClub(tipus))
        return nullptr;
    st::ModeFitxa = modeFitxa;
    std::unique_ptr<FitxaRegistre> c;
    switch (fitxaDeLlistat(tipus)) {
    case TipusFitxa::Gimnasta: c = std::make_unique<FitxesGim>(&navegador, modeFitxa, &navegador); break;
    case TipusFitxa::Jutge: c = std::make_unique<FitxesJut>(&navegador, modeFitxa, &navegador); break;
    case TipusFitxa::Entrenador: c = std::make_unique<FitxesEnt>(&navegador, modeFitxa, &navegador); break;
    case TipusFitxa::Club: c = std::make_unique<FitxesClub>(&navegador, modeFitxa, &navegador); break;
    }
    if (!c->iniciar())
        return nullptr;
    return c;
}

void mostrarFitxa(Form7 &navegador, int modeFitxa)
{
    std::unique_ptr<FitxaRegistre> c = obrirFitxa(navegador, modeFitxa);
    if (c)
        c->exec();
}

void mostrarFitxaImportacio(QWidget *parent, DadesImportacio &dades)
{
    st::ModeFitxa = 1;
    FitxesGim c(nullptr, 1, parent, &dades);
    c.iniciar();
    c.exec();
}

}  // namespace registry::ui
