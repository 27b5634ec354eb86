/*
 * Edits one item of a print format, such as a text, a data field, a line, a frame or a picture, in
 * a dialog with live previews, and saves it as one table row. The constructor builds the controls,
 * then either offers the kinds for a new item or loads the stored row. triarTipus turns the chosen
 * title into m_tipus, which decides the visible boxes and the meaning of the measure fields.
 * aplicarMostra redraws the previews from the controls, and acceptar turns the controls into
 * column values. Colours used last stay in the session as defaults for the next item.
 */
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "format_designer/ui/colors.h"
#include "format_designer/ui/finestres.h"
#include "printing/motor.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace format_designer::ui {

namespace st = common::state;

// A preview shape that paints itself: a solid bar when rectangle is false, otherwise a filled box
// with a one-pixel border. Mouse events pass through it to whatever lies beneath.
Forma::Forma(QWidget *parent, const QString &name, bool rectangle) : QWidget(parent), m_rectangle(rectangle)
{
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Forma::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_rectangle) {
        p.fillRect(rect(), color);
        return;
    }
    p.fillRect(rect(), fons);
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the given width and height, so the
    // rectangle is reduced by one to keep the right and bottom edges inside the widget. A widget
    // of 100 by 50 draws 99 by 49.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

using Tipus = FormatPartida::Tipus;

// Maps a stored item code to the kind that drives the dialog. Codes are compared exactly, case
// included, and a code not listed here, even an empty one, counts as a data field.
Tipus tipusCodi(const QString &codi)
{
    if (codi == QLatin1String("TEXT"))
        return Tipus::Text;
    if (codi == QLatin1String("IMATGE COMPE"))
        return Tipus::ImatgeCompe;
    if (codi == QLatin1String("LINIA"))
        return Tipus::Linia;
    if (codi == QLatin1String("REQUADRE"))
        return Tipus::Requadre;
    if (codi == QLatin1String("IMATGE"))
        return Tipus::Imatge;
    // A length of eight with the bracket first and the six letters of ApaCat last leaves one free
    // character between them, as in "[1ApaCat".
    if (codi.size() == 8 && codi.startsWith(QLatin1Char('[')) && codi.endsWith(QLatin1String("ApaCat")))
        return Tipus::ImatgeAparell;
    if (codi == QLatin1String("IMATGES APARELLS"))
        return Tipus::Combinades;
    if (codi == QLatin1String("$FOTOGRAFIA"))
        return Tipus::Fotografia;
    if (codi == QLatin1String("$Flags") || codi == QLatin1String("$FlagsTer"))
        return Tipus::Banderes;
    return Tipus::Camp;
}

// Places on the line-and-frame box, in twips from its top-left corner: the frame preview, its
// shadow lines (two pixels wide) along its bottom and right, and the line preview (one pixel) drawn
// horizontally or vertically.
constexpr int QuadreEsquerra = 550, QuadreDalt = 250, QuadreDreta = 3100, QuadreBaix = 1540;
// The shadow is the frame moved 50 twips right and down: left 550 becomes 600 and bottom 1540
// becomes 1590.
constexpr int OmbraEsquerra = 600, OmbraDalt = 300, OmbraDreta = 3150, OmbraBaix = 1590;
constexpr int LiniaEsquerra = 600, LiniaDreta = 3150, LiniaY = 1000;
constexpr int LiniaX = 2000, LiniaDalt = 250, LiniaBaix = 1800;
// The room the previews take on the box, in twips; the box's controls sit to its right.
constexpr int PrevisualitzacioAmplada = 3300, PrevisualitzacioAlcada = 1900;

// A line of the given pixel width from (x1, y1) to (x2, y2) in twips, horizontal or vertical.
QRect geometriaLinia(int x1, int y1, int x2, int y2, int gruix)
{
    // The far end is converted on its own and the length is the difference in pixels. Two lines
    // that share an end in twips therefore share it on screen too, whatever the rounding.
    const int left = common::units::twipsToPixels(x1), top = common::units::twipsToPixels(y1);
    if (y1 == y2)
        return QRect(left, top, common::units::twipsToPixels(x2) - left, gruix);
    return QRect(left, top, gruix, common::units::twipsToPixels(y2) - top);
}

bool esText(Tipus t)
{
    return t == Tipus::Text || t == Tipus::Camp;
}

// The logo the print engine puts on the report, read as the engine reads it: the organisation's
// for the registry lists, else the open file's.
QImage logoInforme(int tab)
{
    // An empty NomBaseDades means that no file is open, so there is nothing to read the logo from,
    // except on tab 2, which uses the program's own database.
    if (tab != 2 && st::NomBaseDades.isEmpty())
        return QImage();
    try {
        store::Database formats = obrirFormats();
        store::Database dades =
            tab == 2 ? store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                             common::connexioPrograma())
                     : store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        printing::Dialeg dialeg;
        dialeg.tab = tab;
        printing::EstatMotor estat;
        printing::Motor motor(formats, dades, dialeg, estat);
        // The image is returned by value and so outlives the engine and both databases, which end
        // with this block. A store error gives a null image, which the caller shows as an empty
        // preview.
        return motor.logo();
    } catch (const store::StoreError &) {
        return QImage();
    }
}

// Turns a stored picture path into one that can be opened. Backslashes become slashes first; an
// absolute path is then kept and a relative one is looked up among the program files, so
// "Imatges\a.bmp" becomes the program file "Imatges/a.bmp". An empty path stays empty, which the
// caller takes as no picture.
QString imatgePrograma(const QString &cami)
{
    if (cami.isEmpty())
        return QString();
    QString c = cami;
    c.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(c).isAbsolute())
        return c;
    return common::Paths::programFile(c);
}

}  // namespace

FormatPartida::FormatPartida(Sessio &sessio, qint64 idAuto, QWidget *parent)
    : QDialog(parent), m_s(sessio), m_idAuto(idAuto)
{
    // An m_idAuto of 0 stands for a new item; another value is the key of the row to edit. All
    // controls are built and connected before anything is loaded, because triarTipus and
    // aplicarMostra work on the whole set.
    setObjectName(QStringLiteral("FormatPartida"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const bool cos = m_s.tabEditor == 2;
    // The catalogue translates between titles and codes for this context. It has to exist before
    // the type list is filled, since both the offer and codiTriat ask it.
    ContextCataleg c;
    c.idioma = st::Idioma;
    c.modeConsulta = st::ModeConsulta;
    c.tipusLlistatGeneral = m_s.dialeg.tipusLlistatGeneral;
    c.tabImpressio = m_s.dialeg.tab;
    c.tipusFormat = m_s.tipusFormat;
    c.tabEditor = m_s.tabEditor;
    c.taulaEditada = m_s.taulaEditada();
    c.opCom6 = m_s.dialeg.opCom[6];
    m_cataleg = std::make_unique<Cataleg>(c);

    // Controls.
    auto *layout = new QVBoxLayout(this);
    auto *cols = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    CbTipus = new QComboBox(this);
    CbTipus->setObjectName(QStringLiteral("CbTipus"));
    CbTipus->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    CbTipus->setMinimumContentsLength(34);
    left->addWidget(CbTipus);
    FrText = new QGroupBox(m(638), this);
    auto *text = new QVBoxLayout(FrText);
    TxDefinit = new QLineEdit(FrText);
    TxDefinit->setObjectName(QStringLiteral("TxDefinit"));
    TxDefinit->setMaxLength(255);
    text->addWidget(TxDefinit);
    left->addWidget(FrText);
    FrDades = new QGroupBox(m(631), this);
    auto *dades = new QGridLayout(FrDades);
    // Pointers to the members let one loop build the four boxes. The index ties each box to its
    // labels: 2 goes with TxLinF and 3 with TxColF, which triarTipus relies on when it renames or
    // hides them.
    QLineEdit **boxes[4] = {&TxLinI, &TxColI, &TxLinF, &TxColF};
    const char *names[4] = {"TxLinI", "TxColI", "TxLinF", "TxColF"};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QLineEdit(FrDades);
        (*boxes[i])->setObjectName(QLatin1String(names[i]));
        prepararCaixaNombre(*boxes[i]);
        LbDades[i] = new QLabel(FrDades);
        LbDades[i]->setBuddy(*boxes[i]);
        LbMm[i] = new QLabel(QStringLiteral("m.m"), FrDades);
        dades->addWidget(LbDades[i], i, 0);
        dades->addWidget(*boxes[i], i, 1);
        dades->addWidget(LbMm[i], i, 2);
    }
    left->addWidget(FrDades);
    ChAgrupat = new QCheckBox(m(639), this);
    ChAgrupat->setObjectName(QStringLiteral("ChAgrupat"));
    left->addWidget(ChAgrupat);
    left->addStretch();
    cols->addLayout(left);

    auto *right = new QVBoxLayout;
    FrFont = new QGroupBox(m(560) + QLatin1Char(' ') + m(627), this);
    auto *font = new QGridLayout(FrFont);
    LbFont1 = new QLabel(m(643), FrFont);
    CbImp = new QComboBox(FrFont);
    CbImp->setObjectName(QStringLiteral("CbImp"));
    LbFont1->setBuddy(CbImp);
    LbFont3 = new QLabel(m(645), FrFont);
    CbTam = new QComboBox(FrFont);
    CbTam->setObjectName(QStringLiteral("CbTam"));
    CbTam->setEditable(true);
    CbTam->addItems({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"),
                     QStringLiteral("18"), QStringLiteral("24")});
    LbFont3->setBuddy(CbTam);
    LbFont2 = new QLabel(m(644), FrFont);
    CbAliniacio = new QComboBox(FrFont);
    CbAliniacio->setObjectName(QStringLiteral("CbAliniacio"));
    // The index is what the Aliniacio column stores, and aplicarMostra reads it as 0 left, 1 right
    // and 2 centre. Reordering these entries would change the meaning of saved items.
    CbAliniacio->addItems({m(640), m(641), m(642)});
    LbFont2->setBuddy(CbAliniacio);
    ChNeg = new QCheckBox(m(634), FrFont);
    ChCur = new QCheckBox(m(635), FrFont);
    ChSub = new QCheckBox(m(636), FrFont);
    ChMulti = new QCheckBox(m(637), FrFont);
    ChNeg->setObjectName(QStringLiteral("ChNeg"));
    ChCur->setObjectName(QStringLiteral("ChCur"));
    ChSub->setObjectName(QStringLiteral("ChSub"));
    ChMulti->setObjectName(QStringLiteral("ChMulti"));
    SpCFont = nouSwatch(FrFont, QStringLiteral("SpCFont"), m(1009));
    SpGim = new QLabel(QStringLiteral("AaBbCc 12,500"), FrFont);
    SpGim->setObjectName(QStringLiteral("SpGim"));
    SpGim2 = new QLabel(QStringLiteral("AaBbCc 12,500"), FrFont);
    SpGim2->setObjectName(QStringLiteral("SpGim2"));
    for (QLabel *l : {SpGim, SpGim2}) {
        l->setMinimumHeight(30);
        // A label fills its background with the palette's Window colour only when this is on;
        // without it the sample's background colour would not show.
        l->setAutoFillBackground(true);
    }
    font->addWidget(LbFont1, 0, 0);
    font->addWidget(CbImp, 0, 1, 1, 2);
    font->addWidget(LbFont3, 1, 0);
    font->addWidget(CbTam, 1, 1);
    font->addWidget(LbFont2, 2, 0);
    font->addWidget(CbAliniacio, 2, 1);
    font->addWidget(ChNeg, 3, 0);
    font->addWidget(ChCur, 3, 1);
    font->addWidget(ChSub, 4, 0);
    font->addWidget(ChMulti, 4, 1);
    font->addWidget(SpCFont, 5, 0);
    font->addWidget(SpGim, 5, 1, 1, 2);
    font->addWidget(SpGim2, 6, 1, 1, 2);
    right->addWidget(FrFont);

    FrRequadre = new QGroupBox(this);
    auto *req = new QGridLayout(FrRequadre);
    auto *lbGruix = new QLabel(m(647), FrRequadre);
    TxGruix = new QComboBox(FrRequadre);
    TxGruix->setObjectName(QStringLiteral("TxGruix"));
    // The entries 0 to 5 sit at the index of the same number, so acceptar can store currentIndex
    // directly as the thickness.
    for (int i = 0; i <= 5; ++i)
        TxGruix->addItem(QString::number(i));
    lbGruix->setBuddy(TxGruix);
    ChSombra = new QCheckBox(FrRequadre);
    ChSombra->setObjectName(QStringLiteral("ChSombra"));
    SpRFont = nouSwatch(FrRequadre, QStringLiteral("SpRFont"), m(1013));
    SpRFons = nouSwatch(FrRequadre, QStringLiteral("SpRFons"), m(1010));
    SpRBorde = nouSwatch(FrRequadre, QStringLiteral("SpRBorde"), m(1011));
    // The previews sit at fixed places on the box, outside its layout, which keeps their room free.
    Quadre = new Forma(FrRequadre, QStringLiteral("Quadre"), true);
    Quadre->setGeometry(common::units::twipsToPixels(
        QRect(QuadreEsquerra, QuadreDalt, QuadreDreta - QuadreEsquerra, QuadreBaix - QuadreDalt)));
    // Line1 gets no place yet, because it serves both as the frame's bottom shadow and as the line
    // preview; posarLinia1 moves it. Line2 has one use and keeps the place set here.
    Line1 = new Forma(FrRequadre, QStringLiteral("Line1"), false);
    Line2 = new Forma(FrRequadre, QStringLiteral("Line2"), false);
    // Down to the bottom shadow line's far end, so that the two meet at the corner.
    Line2->setGeometry(geometriaLinia(OmbraDreta, OmbraDalt, OmbraDreta, OmbraBaix, 2).adjusted(0, 0, 0, 2));
    const QSize lloc = common::units::twipsToPixels(QSize(PrevisualitzacioAmplada, PrevisualitzacioAlcada));
    req->addItem(new QSpacerItem(lloc.width(), lloc.height(), QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 0, 4, 1);
    req->addWidget(lbGruix, 0, 1, 1, 2);
    req->addWidget(TxGruix, 0, 3);
    req->addWidget(ChSombra, 1, 1, 1, 3);
    auto *sw = new QHBoxLayout;
    sw->addWidget(SpRFont);
    sw->addWidget(SpRFons);
    sw->addWidget(SpRBorde);
    sw->addStretch();
    req->addLayout(sw, 2, 1, 1, 3);
    req->setRowStretch(3, 1);
    right->addWidget(FrRequadre);

    FrImatge = new QGroupBox(m(109), this);
    auto *img = new QGridLayout(FrImatge);
    ImImatge = new QLabel(FrImatge);
    ImImatge->setObjectName(QStringLiteral("ImImatge"));
    ImImatge->setMinimumSize(160, 110);
    ImImatge->setFrameShape(QFrame::Box);
    ImImatge->setAlignment(Qt::AlignCenter);
    BtImatge = new QPushButton(m(646), FrImatge);
    BtImatge->setObjectName(QStringLiteral("BtImatge"));
    LbImatge = new QLabel(FrImatge);
    LbImatge->setObjectName(QStringLiteral("LbImatge"));
    LbImatge->setFrameShape(QFrame::Panel);
    LbImatge->setWordWrap(true);
    img->addWidget(ImImatge, 0, 0, 1, 2);
    img->addWidget(LbImatge, 1, 0);
    img->addWidget(BtImatge, 1, 1);
    right->addWidget(FrImatge);

    FrImatgeCombi = new QGroupBox(m(653), this);
    auto *combi = new QGridLayout(FrImatgeCombi);
    for (int i = 0; i < 6; ++i) {
        ImCombi[i] = new QLabel(FrImatgeCombi);
        ImCombi[i]->setFixedSize(48, 48);
        ImCombi[i]->setScaledContents(true);
        combi->addWidget(ImCombi[i], i / 3, i % 3);
    }
    right->addWidget(FrImatgeCombi);
    right->addStretch();
    cols->addLayout(right, 1);
    layout->addLayout(cols);
    layout->addLayout(filaAcordAnular(this, BtAcord, BtAnular));
    LbImatge->setText(st::TextCap);

    // Caption by tab; body elements take their font from the format's settings row.
    setWindowTitle(m(cos ? 624 : 623) + QLatin1Char(' ') + m(376) + QLatin1Char(' ') +
                   (parent ? parent->windowTitle() : m_s.nom));
    QStringList fonts = m_s.dialeg.fonts;
    CbImp->addItems(fonts);
    // Has no value outside the body tab or after a failed read. The samples then keep their plain
    // colours and font, and the second one stays hidden.
    std::optional<Configuracio> conf;
    if (cos) {
        for (QWidget *w : {static_cast<QWidget *>(LbFont1), static_cast<QWidget *>(LbFont3),
                           static_cast<QWidget *>(CbImp), static_cast<QWidget *>(CbTam)}) {
            w->hide();
            w->setEnabled(false);
        }
        try {
            store::Database db = obrirFormats();
            conf = llegirConfiguracio(db, m_s.tipusFormat, m_s.id);
        } catch (const store::StoreError &) {
        }
    }
    // Gives a sample the font and one colour pair of the settings row. A missing text colour
    // becomes the window text colour and a missing background white. Qt does not accept a point
    // size of zero or less, hence the lower limit of 1.
    const auto mostraCos = [&](QLabel *l, std::optional<qint64> font, std::optional<qint64> fons) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, common::units::vbColorToQColor(font.value_or(ColorTextFinestra)));
        p.setColor(QPalette::Window, common::units::vbColorToQColor(fons.value_or(Blanc)));
        l->setPalette(p);
        if (conf) {
            QFont f(conf->lletra);
            f.setPointSizeF(std::max(1.0, llegirNombre(conf->mida)));
            l->setFont(f);
        }
    };
    if (cos && conf) {
        mostraCos(SpGim, conf->cfont1, conf->cfons1);
        mostraCos(SpGim2, conf->cfont2, conf->cfons2);
    }
    // The second sample stands for the second colour pair, so it appears only for a body format
    // whose settings have multilinia on.
    SpGim2->setVisible(cos && conf && conf->multilinia);

    for (QWidget *w : std::initializer_list<QWidget *>{TxDefinit, CbTipus, CbTam, CbImp, CbAliniacio, ChNeg, ChCur,
                                                       ChSub, ChMulti, ChSombra, ChAgrupat})
        enterMouFocus(w);
    // activated and clicked report only what the user does, not changes made by code. That is why
    // the constructor calls triarTipus and ChSombra_Click itself after setting their controls.
    // toggled, used for the font styles below, fires in both cases.
    connect(CbTipus, &QComboBox::activated, this, &FormatPartida::triarTipus);
    connect(ChSombra, &QCheckBox::clicked, this, &FormatPartida::ChSombra_Click);
    for (QCheckBox *b : {ChNeg, ChCur, ChSub})
        connect(b, &QCheckBox::toggled, this, &FormatPartida::aplicarMostra);
    connect(CbAliniacio, &QComboBox::activated, this, &FormatPartida::aplicarMostra);
    connect(CbImp, &QComboBox::activated, this, &FormatPartida::aplicarMostra);
    // While a size is being typed the field can be empty or hold no usable number. Such states are
    // skipped and m_midaValida keeps the last good size, which the next handler puts back when the
    // field is left. If 12 is selected and cleared in one step, leaving the field brings 12 back.
    connect(CbTam, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!t.isEmpty() && llegirNombre(t) != 0) {
            m_midaValida = t;
            aplicarMostra();
        }
    });
    connect(CbTam->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (CbTam->currentText().isEmpty() || llegirNombre(CbTam->currentText()) == 0)
            CbTam->setCurrentText(m_midaValida);
    });
    for (QToolButton *b : {SpCFont, SpRFont, SpRFons, SpRBorde})
        connect(b, &QToolButton::clicked, this, [this, b] { triarColor(b); });
    connect(BtImatge, &QPushButton::clicked, this, [this] {
        // The picture chooser is supplied from outside through a hook, and without it the button
        // does nothing. Of the three values it hands back, cami is saved as the picture path, nom
        // as the item's title, and complet is used to load the preview.
        if (!hooks().triarImatge)
            return;
        hooks().triarImatge(this, [this](const QString &cami, const QString &nom, const QString &complet) {
            LbImatge->setText(cami.isEmpty() ? st::TextCap : cami);
            LbImatge1 = nom;
            m_imatgeCami = cami;
            const QPixmap p(complet);
            ImImatge->setPixmap(p.isNull() ? QPixmap() : p.scaled(ImImatge->size(), Qt::KeepAspectRatio));
            TxLinI->setFocus();
        });
    });
    // The dialog closes only when acceptar reports that the row was saved; otherwise it stays open
    // with the entries as they are.
    connect(BtAcord, &QPushButton::clicked, this, [this] {
        if (acceptar())
            accept();
    });
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);

    // Selects a font by its exact name. For a new item a name missing from the list is not added,
    // and the first entry is taken instead.
    const auto triarFont = [this](const QString &nom) {
        // A stored font the list does not have is kept as it is.
        if (!nom.isEmpty() && CbImp->findText(nom) < 0 && m_idAuto != 0)
            CbImp->addItem(nom);
        int i = -1;
        for (int k = 0; k < CbImp->count(); ++k)
            if (CbImp->itemText(k) == nom)
                i = k;
        CbImp->setCurrentIndex(i >= 0 ? i : 0);
    };

    // A new item starts from the titles the catalogue offers for these settings. triarTipus sets
    // up the first of them, and the sample is refreshed by hand at the end because selecting an
    // alignment or a font from code sends no activated signal.
    if (m_idAuto == 0) {
        CbTipus->addItems(m_cataleg->oferta({m_s.dialeg.partFormat, m_s.dialeg.ranquingsVisible, m_s.dialeg.opClas[1],
                                             m_s.dialeg.opClas[3], m_s.dialeg.opCom[0], m_s.dialeg.opCom[8]}));
        for (QLineEdit *b : {TxLinI, TxLinF, TxColI, TxColF})
            b->setText(unDecimal(0));
        CbTipus->setCurrentIndex(0);
        triarTipus();
        CbAliniacio->setCurrentIndex(0);
        CbTam->setCurrentIndex(0);
        triarFont(QStringLiteral("Arial"));
        aplicarMostra();
        return;
    }

    try {
        store::Database db = obrirFormats();
        m_fila = llegirFila(db, m_s.taulaEditada(), m_idAuto);
    } catch (const store::StoreError &) {
    }
    if (m_fila.isEmpty())
        return;
    // These three read a column of the loaded row. A column that is null or absent comes back as
    // empty text, 0 or false, so the code below needs no separate tests.
    const auto valorText = [this](const char *col) { return m_fila.value(QLatin1String(col)).toString(); };
    const auto num = [this](const char *col) { return m_fila.value(QLatin1String(col)).toDouble(); };
    const auto flag = [this](const char *col) { return m_fila.value(QLatin1String(col)).toInt() != 0; };
    QString titol = valorText("Tipus");
    // The Concurs field is listed under text 678 when its stored title equals text 63; other
    // stored titles are shown unchanged.
    if (valorText("NomCamp") == QLatin1String("Concurs") && titol == m(63))
        titol = m(678);
    // The kind of a stored item is fixed, so its title is the single entry and the list is
    // disabled. triarTipus must run before the values below are loaded, because it resets
    // thickness, check boxes and colours to their defaults.
    CbTipus->addItem(titol);
    CbTipus->setCurrentIndex(0);
    triarTipus();
    CbTipus->setEnabled(false);
    TxLinI->setText(unDecimal(num("LiniaInicial")));
    TxColI->setText(unDecimal(num("ColumnaInicial")));
    TxLinF->setText(unDecimal(num("LiniaFinal")));
    TxColF->setText(unDecimal(num("ColumnaFinal")));
    if (cos && (m_s.tipusFormat == QLatin1String("FormatEquips") || m_s.tipusFormat == QLatin1String("FormatJutgesses")))
        ChAgrupat->setChecked(flag("EsAgrupat"));
    // Null and empty both mean that no colour was stored and give the fallback. A stored 0 is a
    // real colour and is kept.
    const auto colorFila = [this](const char *col, qint64 fallback) {
        const QVariant v = m_fila.value(QLatin1String(col));
        return v.isNull() || v.toString().isEmpty() ? fallback : v.toLongLong();
    };
    switch (m_tipus) {
    case Tipus::Text:
    case Tipus::Camp:
        if (!cos) {
            // An empty size is shown as 8. Other sizes are written without needless decimals, so a
            // stored 12.0 appears as 12.
            CbTam->setCurrentText(valorText("Temany").isEmpty() ? QStringLiteral("8") : QString::number(num("Temany")));
            triarFont(valorText("TipusLletre"));
            posarColor(SpCFont, colorFila("CFont1", ColorTextFinestra));
        }
        if (m_tipus == Tipus::Text)
            TxDefinit->setText(valorText("Titol"));
        // A value outside the list is moved to the nearest entry, so a stored 5 selects index 2.
        // The thickness of lines and frames below is limited to 0 to 5 in the same way.
        CbAliniacio->setCurrentIndex(std::clamp(int(num("Aliniacio")), 0, 2));
        ChNeg->setChecked(flag("Negreta"));
        ChCur->setChecked(flag("Cursiva"));
        ChSub->setChecked(flag("Subrellat"));
        ChMulti->setChecked(flag("Multilinia"));
        break;
    case Tipus::Imatge: {
        const QString path = imatgePrograma(valorText("Imatge"));
        if (!path.isEmpty() && QFileInfo::exists(path)) {
            LbImatge->setText(valorText("Imatge"));
            m_imatgeCami = valorText("Imatge");
            ImImatge->setPixmap(QPixmap(path).scaled(ImImatge->minimumSize(), Qt::KeepAspectRatio));
            LbImatge1 = valorText("Titol");
        } else {
            // Without a usable file the title is cleared as well. acceptar then refuses to save
            // until another picture has been chosen.
            LbImatge->setText(st::TextCap);
            LbImatge1.clear();
        }
        break;
    }
    case Tipus::Linia:
        // A line has a single length field. Its value comes from LiniaFinal when Sombrejat marks
        // the line as vertical and from ColumnaFinal when it is horizontal, so a horizontal line
        // with ColumnaFinal 80 shows 80. acceptar does the reverse.
        TxLinF->setText(unDecimal(flag("Sombrejat") ? num("LiniaFinal") : num("ColumnaFinal")));
        TxGruix->setCurrentIndex(std::clamp(int(num("GrosLinia")), 0, 5));
        ChSombra->setChecked(flag("Sombrejat"));
        posarColor(SpRFont, colorFila("CFont1", ColorTextFinestra));
        ChSombra_Click();
        break;
    case Tipus::Requadre:
        TxGruix->setCurrentIndex(std::clamp(int(num("GrosLinia")), 0, 5));
        ChSombra->setChecked(flag("Sombrejat"));
        posarColor(SpRFont, colorFila("CFont1", ColorTextFinestra));
        posarColor(SpRFons, colorFila("CFons1", Blanc));
        posarColor(SpRBorde, colorFila("CFont2", ColorTextFinestra));
        ChSombra_Click();
        break;
    default:
        break;
    }
    aplicarMostra();
}

// Finds the code for the shown title, asking the catalogue first. triarTipus and acceptar both go
// through here, so the kind on screen and the code saved come from the same rule.
QString FormatPartida::codiTriat() const
{
    const QString codi = m_cataleg->codiPerTitol(CbTipus->currentText());
    // A stored title of another language or context keeps the item's stored code.
    if (codi.isEmpty() && !m_fila.isEmpty())
        return m_fila.value(QStringLiteral("NomCamp")).toString();
    return codi;
}

// Resets the dialog to the kind of the chosen title: labels, visible boxes and default values. The
// labels are set anew on each call, since an earlier kind may have renamed them.
void FormatPartida::triarTipus()
{
    const bool cos = m_s.tabEditor == 2;
    // Grouping applies only to body items of these two tables. acceptar repeats the test, so
    // EsAgrupat is written for them alone.
    const bool agrupable =
        cos && (m_s.tipusFormat == QLatin1String("FormatEquips") || m_s.tipusFormat == QLatin1String("FormatJutgesses"));
    m_tipus = tipusCodi(codiTriat());
    ChMulti->setVisible(!cos);
    LbDades[0]->setText(m(651));
    LbDades[1]->setText(m(652));
    LbDades[2]->setText(m(633));
    LbDades[3]->setText(m(648));
    // Shows or hides the height and the width, each as a unit of field, label and measure.
    const auto extents = [this](bool alcada, bool amplada) {
        for (QWidget *w : {static_cast<QWidget *>(TxLinF), static_cast<QWidget *>(LbDades[2]),
                           static_cast<QWidget *>(LbMm[2])})
            w->setVisible(alcada);
        for (QWidget *w : {static_cast<QWidget *>(TxColF), static_cast<QWidget *>(LbDades[3]),
                           static_cast<QWidget *>(LbMm[3])})
            w->setVisible(amplada);
    };
    FrText->setVisible(m_tipus == Tipus::Text);
    FrFont->setVisible(esText(m_tipus));
    FrRequadre->setVisible(m_tipus == Tipus::Linia || m_tipus == Tipus::Requadre);
    FrImatge->setVisible(m_tipus == Tipus::Imatge || m_tipus == Tipus::ImatgeAparell || m_tipus == Tipus::ImatgeCompe);
    FrImatgeCombi->setVisible(m_tipus == Tipus::Combinades);
    ChAgrupat->setVisible(false);
    // The colours last saved in this session become the defaults. A 0 counts as not set and gives
    // the window text colour or white.
    const qint64 font = m_s.colorFontPerDefecte ? m_s.colorFontPerDefecte : ColorTextFinestra;
    const qint64 fons = m_s.colorFonsPerDefecte ? m_s.colorFonsPerDefecte : Blanc;
    switch (m_tipus) {
    case Tipus::Text:
    case Tipus::Camp:
        // A text has one extent, entered in TxLinF under the label that otherwise belongs to the
        // width field. acceptar stores it in LiniaFinal.
        LbDades[2]->setText(m(648));
        extents(true, false);
        ChAgrupat->setVisible(agrupable && m_tipus == Tipus::Text);
        SpCFont->setVisible(!cos);
        if (!cos)
            posarColor(SpCFont, font);
        break;
    case Tipus::Banderes:
    case Tipus::Fotografia:
        extents(true, true);
        break;
    case Tipus::Imatge:
    case Tipus::ImatgeAparell:
    case Tipus::ImatgeCompe:
        extents(true, true);
        FrImatge->setTitle(m_tipus == Tipus::ImatgeAparell ? QString() : m(109));
        ImImatge->setVisible(m_tipus != Tipus::ImatgeAparell);
        BtImatge->setVisible(m_tipus == Tipus::Imatge);
        LbImatge->setVisible(m_tipus == Tipus::Imatge);
        // Cleared first, so the picture of an earlier choice does not remain when the new kind has
        // none to show or no logo is found.
        ImImatge->clear();
        if (m_tipus == Tipus::ImatgeCompe) {
            const QImage logo = logoInforme(m_s.dialeg.tab);
            if (!logo.isNull())
                ImImatge->setPixmap(QPixmap::fromImage(logo).scaled(ImImatge->minimumSize(), Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation));
        }
        ChAgrupat->setVisible(agrupable && m_tipus == Tipus::Imatge);
        break;
    case Tipus::Combinades: {
        extents(true, true);
        const char *files[6] = {"Corda.bmp", "Aro.bmp", "Pilota.bmp", "Masses.bmp", "Cinta.bmp", "Mans.bmp"};
        for (int i = 0; i < 6; ++i)
            ImCombi[i]->setPixmap(QPixmap(common::Paths::programFile(QLatin1String(files[i]))));
        break;
    }
    case Tipus::Linia:
    case Tipus::Requadre: {
        // Lines and frames share this box, and its controls change meaning with the kind. ChSombra
        // stands for the shadow of a frame but for the vertical direction of a line, and SpRFont
        // is the frame's edge colour or the line's colour.
        TxGruix->setCurrentIndex(0);
        const bool frame = m_tipus == Tipus::Requadre;
        FrRequadre->setTitle(m(560) + QLatin1Char(' ') + m(frame ? 654 : 655));
        extents(true, frame);
        if (!frame)
            LbDades[2]->setText(m(648));
        ChSombra->setText(m(frame ? 650 : 649));
        ChSombra->setChecked(false);
        SpRFons->setVisible(frame);
        SpRBorde->setVisible(false);
        SpRFont->setToolTip(m(frame ? 1013 : 1012));
        posarColor(SpRFont, font);
        posarColor(SpRFons, fons);
        posarColor(SpRBorde, font);
        Quadre->setVisible(frame);
        Line2->setVisible(false);
        // For a frame Line1 is placed as the bottom shadow but stays hidden until the shadow is
        // ticked. For a line it is shown at once, horizontally.
        posarLinia1(frame, false);
        Line1->setVisible(!frame);
        ChAgrupat->setVisible(agrupable && !frame);
        break;
    }
    }
    // The catalogue proposes the grouping for the chosen title. For a stored item the constructor
    // replaces it afterwards with the saved value.
    if (agrupable)
        ChAgrupat->setChecked(m_cataleg->agrupatPerDefecte(CbTipus->currentText()));
    aplicarMostra();
    (m_tipus == Tipus::Text ? static_cast<QWidget *>(TxDefinit) : TxLinI)->setFocus();
}

// For a frame the tick shows or hides both shadow lines and their colour button. For a line it
// turns the preview and relabels the length field, using the height text 633 when vertical and the
// width text 648 when horizontal. It depends on m_tipus, so triarTipus has to run first.
void FormatPartida::ChSombra_Click()
{
    if (m_tipus == Tipus::Requadre) {
        SpRBorde->setVisible(ChSombra->isChecked());
        Line1->setVisible(ChSombra->isChecked());
        Line2->setVisible(ChSombra->isChecked());
    } else {
        posarLinia1(false, ChSombra->isChecked());
        LbDades[2]->setText(m(ChSombra->isChecked() ? 633 : 648));
    }
    aplicarMostra();
}

// The first preview line: the frame's bottom shadow line, or the line preview across or down.
void FormatPartida::posarLinia1(bool ombra, bool vertical)
{
    if (ombra)
        Line1->setGeometry(geometriaLinia(OmbraEsquerra, OmbraBaix, OmbraDreta, OmbraBaix, 2));
    else if (vertical)
        Line1->setGeometry(geometriaLinia(LiniaX, LiniaDalt, LiniaX, LiniaBaix, 1));
    else
        Line1->setGeometry(geometriaLinia(LiniaEsquerra, LiniaY, LiniaDreta, LiniaY, 1));
}

// Brings the previews in line with the controls. It reads the controls without changing them, so
// it can be called after any change, and also while some of the boxes are hidden.
void FormatPartida::aplicarMostra()
{
    const QColor vora = common::units::vbColorToQColor(colorSwatch(SpRFont));
    const QColor ombra = common::units::vbColorToQColor(colorSwatch(SpRBorde));
    Quadre->color = vora;
    Quadre->fons = common::units::vbColorToQColor(colorSwatch(SpRFons));
    // The line takes the line colour; the frame's shadow lines take the shadow colour.
    Line1->color = m_tipus == Tipus::Linia ? vora : ombra;
    Line2->color = ombra;
    for (Forma *f : {Quadre, Line1, Line2})
        f->update();
    const Qt::Alignment align = CbAliniacio->currentIndex() == 1   ? Qt::AlignRight
                                : CbAliniacio->currentIndex() == 2 ? Qt::AlignHCenter
                                                                   : Qt::AlignLeft;
    for (QLabel *l : {SpGim, SpGim2}) {
        QFont f = l->font();
        // On tab 0 the item has its own font, and m_midaValida is used because the size field may
        // be half typed. On other tabs the family and size set in the constructor stay, and only
        // the style and alignment follow the controls.
        if (m_s.tabEditor == 0) {
            f.setFamily(CbImp->currentText());
            f.setPointSizeF(std::max(1.0, llegirNombre(m_midaValida)));
        }
        f.setBold(ChNeg->isChecked());
        f.setItalic(ChCur->isChecked());
        f.setUnderline(ChSub->isChecked());
        l->setFont(f);
        l->setAlignment(align | Qt::AlignVCenter);
    }
    // The colours follow the same split: here the first sample takes the item's text colour on
    // white, while on other tabs the palette from the constructor is left alone.
    if (m_s.tabEditor == 0) {
        QPalette p = SpGim->palette();
        p.setColor(QPalette::WindowText, common::units::vbColorToQColor(colorSwatch(SpCFont)));
        p.setColor(QPalette::Window, Qt::white);
        SpGim->setPalette(p);
    }
}

void FormatPartida::triarColor(QToolButton *swatch)
{
    if (triarColorSwatch(this, swatch))
        aplicarMostra();
}

// Checks the input, collects the column values in v and inserts or updates the row. It returns
// true only after the store call has succeeded. Columns that do not apply to the item's kind are
// left out of v.
bool FormatPartida::acceptar()
{
    const bool cos = m_s.tabEditor == 2;
    if (m_tipus == Tipus::Text && TxDefinit->text().isEmpty()) {
        common::Dialogs::message(this, QMessageBox::Critical, QString(), m(657));
        TxDefinit->setFocus();
        return false;
    }
    const QString titol = CbTipus->currentText();
    const QString codi = codiTriat();
    // The Titol column depends on the kind: the typed words for a text, the picture's name for a
    // picture, and the title from the list for the rest.
    QString text = titol;
    if (m_tipus == Tipus::Text)
        text = TxDefinit->text();
    else if (m_tipus == Tipus::Imatge) {
        if (LbImatge1.isEmpty())
            return false;
        text = LbImatge1;
    }
    const QString table = m_s.taulaEditada();
    QVariantMap v;
    const bool agrupable =
        cos && (m_s.tipusFormat == QLatin1String("FormatEquips") || m_s.tipusFormat == QLatin1String("FormatJutgesses"));
    if (agrupable)
        v[QStringLiteral("EsAgrupat")] = ChAgrupat->isChecked();
    // Outside the body, part 1 records the current consultation mode, and part 0 records the
    // ranking's own flag when rankings are visible. In other cases the column is not written.
    if (!cos && m_s.dialeg.partFormat == 1)
        v[QStringLiteral("EsConsulta")] = st::ModeConsulta;
    else if (!cos && m_s.dialeg.partFormat == 0 && m_s.dialeg.ranquingsVisible)
        v[QStringLiteral("EsConsulta")] = m_s.dialeg.esConsultaRanquing;
    v[QStringLiteral("Tipus")] = titol;
    v[QStringLiteral("NomCamp")] = codi;
    v[QStringLiteral("Titol")] = text;
    v[QStringLiteral("LiniaInicial")] = llegirNombre(TxLinI->text());
    v[QStringLiteral("ColumnaInicial")] = llegirNombre(TxColI->text());
    const double linF = llegirNombre(TxLinF->text()), colF = llegirNombre(TxColF->text());
    switch (m_tipus) {
    case Tipus::Banderes:
    case Tipus::ImatgeCompe:
    case Tipus::Fotografia:
    case Tipus::Combinades:
    case Tipus::ImatgeAparell:
        v[QStringLiteral("LiniaFinal")] = linF;
        v[QStringLiteral("ColumnaFinal")] = colF;
        break;
    case Tipus::Imatge:
        v[QStringLiteral("LiniaFinal")] = linF;
        v[QStringLiteral("ColumnaFinal")] = colF;
        v[QStringLiteral("Imatge")] = m_imatgeCami;
        break;
    case Tipus::Requadre:
        v[QStringLiteral("LiniaFinal")] = linF;
        v[QStringLiteral("ColumnaFinal")] = colF;
        v[QStringLiteral("Sombrejat")] = ChSombra->isChecked();
        v[QStringLiteral("GrosLinia")] = TxGruix->currentIndex();
        v[QStringLiteral("CFont1")] = colorSwatch(SpRFont);
        v[QStringLiteral("CFons1")] = colorSwatch(SpRFons);
        // The shadow colour is written only when there is a shadow.
        if (ChSombra->isChecked())
            v[QStringLiteral("CFont2")] = colorSwatch(SpRBorde);
        // Remembered in the session, where triarTipus picks them up as the starting colours of the
        // next item.
        m_s.colorFontPerDefecte = colorSwatch(SpRFont);
        m_s.colorFonsPerDefecte = colorSwatch(SpRFons);
        break;
    case Tipus::Linia:
        // The single length goes to one extent and the other is set to 0. A length of 50 gives
        // LiniaFinal 50 and ColumnaFinal 0 when ticked, and the reverse when not, so a line that
        // changes direction keeps no trace of its old length.
        v[QStringLiteral("Sombrejat")] = ChSombra->isChecked();
        v[QStringLiteral("LiniaFinal")] = ChSombra->isChecked() ? linF : 0.0;
        v[QStringLiteral("ColumnaFinal")] = ChSombra->isChecked() ? 0.0 : linF;
        v[QStringLiteral("GrosLinia")] = TxGruix->currentIndex();
        v[QStringLiteral("CFont1")] = colorSwatch(SpRFont);
        m_s.colorFontPerDefecte = colorSwatch(SpRFont);
        break;
    case Tipus::Text:
    case Tipus::Camp:
        // A body item stores no font, size or colour of its own, because those come from the
        // format's settings row. Alignment and style are stored for both.
        if (!cos) {
            v[QStringLiteral("TipusLletre")] = CbImp->currentText();
            v[QStringLiteral("Temany")] = llegirNombre(CbTam->currentText().isEmpty() ? m_midaValida : CbTam->currentText());
            v[QStringLiteral("CFont1")] = colorSwatch(SpCFont);
            m_s.colorFontPerDefecte = colorSwatch(SpCFont);
        }
        v[QStringLiteral("Aliniacio")] = CbAliniacio->currentIndex();
        v[QStringLiteral("LiniaFinal")] = linF;
        v[QStringLiteral("Negreta")] = ChNeg->isChecked();
        v[QStringLiteral("Cursiva")] = ChCur->isChecked();
        v[QStringLiteral("Subrellat")] = ChSub->isChecked();
        v[QStringLiteral("Multilinia")] = ChMulti->isChecked();
        break;
    }
    try {
        store::Database db = obrirFormats();
        // A new row has to carry the format's id and, outside the body, also its name, paper
        // position and default mark, since the rows of that table repeat them.
        if (m_idAuto == 0) {
            v[QStringLiteral("Id")] = m_s.id;
            if (!cos) {
                // The default mark is copied from the format's first row by IdAuto; with no value
                // to read it becomes false. A table name cannot be a bound parameter, so it is
                // joined into the text, while the id is bound.
                const QVariant pred = db.scalar(QStringLiteral("select Predeterminat from ") + taulaDisseny(table) +
                                                    QStringLiteral(" where Id = ? order by IdAuto"),
                                                {m_s.id});
                v[QStringLiteral("Nom")] = m_s.nom;
                v[QStringLiteral("PosicioPaper")] = m_s.posicio;
                v[QStringLiteral("Predeterminat")] = pred.toInt() != 0;
            }
            // In both branches m_desat ends up identifying the saved row, whether it has just been
            // added or already existed.
            m_desat = afegirFila(db, table, v);
        } else {
            actualitzarFila(db, table, m_idAuto, v);
            m_desat = m_idAuto;
        }
    } catch (const store::StoreError &e) {
        // A failed write is reported and false keeps the dialog open, so the user's entries are
        // not lost.
        common::Dialogs::message(this, QMessageBox::Critical, m(103) + QLatin1Char(' ') + m(560), common::causaError(e));
        return false;
    }
    return true;
}

}  // namespace format_designer::ui
