/*
 * Imports gymnasts from an Access file into the open competition, with a window to pick the
 * source, table and columns and a second dialog to settle doubtful matches against the general
 * registry. Opening a file yields a source object, choosing a table reads it and fills the mapping
 * boxes, and the import button reads the table again and hands its rows to importar with the
 * chosen column names. That run asks its questions through an Interlocutor whose implementation
 * here turns each one into a modal dialog over the import window. When the run has handled rows,
 * the competition is renumbered through a callback before the summary appears. Source, table,
 * columns, order and folder are kept in the settings, so the next opening starts from them.
 */
#include "import_export/ui/importar.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "common/ui/progres.h"
#include "common/ui/situar.h"
#include "common/ui/tecles.h"
#include "import_export/copia.h"
#include "common/ui/botons.h"
#include "participants/noms.h"
#include "participants/ui/procediments.h"
#include "registry/ui/procediments.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/upgrade.h"

namespace import_export::ui {

namespace st = common::state;

namespace {

// The fallback is an empty text, so code that cuts the result up must cope with an empty string,
// as darrera does in etiquetaCamp.
QString mImp(int code)
{
    return common::MissatgeOr(code, QString());
}

// Settings group shared by every read and write of this window; changing it would lose the
// remembered folder, order, table and columns.
const QString PreferenciesImp = QStringLiteral("Preferencies");

// Qt keeps override cursors on a stack, so each construction must be matched by one restore. Tying
// the pair to a scope covers early returns and exceptions, and lets OBRIRCOMPETICIO hold one while
// CbTaula_Click adds its own.
struct RellotgeImp {
    RellotgeImp() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RellotgeImp() { QApplication::restoreOverrideCursor(); }
};

// The caption of a mapping box: the message in upper case with its access key, in brackets.
QString etiquetaCamp(int i)
{
    auto primer = [](int code) { return QStringLiteral("&") + mImp(code).toUpper(); };
    // Puts the access key on the last letter, so ABC becomes AB&C. An empty message stays empty;
    // otherwise the caption would be a lone ampersand.
    auto darrera = [](int code) {
        const QString t = mImp(code).toUpper();
        return t.isEmpty() ? t : t.left(t.size() - 1) + QStringLiteral("&") + t.right(1);
    };
    QString t;
    switch (i) {
    case SlotCodi: t = primer(419); break;
    case SlotNom: t = primer(769); break;
    case SlotCognoms: t = primer(521); break;
    case SlotEquip: t = darrera(117); break;
    case SlotInstitucio: t = primer(950); break;
    case SlotFederacio: {
        const QString sigles = mImp(269).toUpper();
        // In languages 2 and 4 the key goes on the third letter of the first message (ABC gives
        // AB&C), followed by the second message; in the others it goes on the first letter of the
        // second message.
        if (st::Idioma == 2 || st::Idioma == 4)
            t = sigles.left(2) + QStringLiteral("&") + sigles.mid(2) + u' ' + mImp(268).toUpper();
        else
            t = sigles + QStringLiteral(" &") + mImp(268).toUpper();
        break;
    }
    case SlotCategoria: t = darrera(93); break;
    case SlotDataNeix: t = primer(234); break;
    // This caption and the next carry no access key of their own; the constructor gives them a
    // free letter afterwards.
    case SlotNoEquip: t = mImp(84).toUpper(); break;
    case SlotConjunt: t = mImp(980).toUpper(); break;
    }
    return QStringLiteral("[") + t + QStringLiteral("]");
}

// The questions of a run, shown through the dialog service.
// The chooser, the registry card and the surname chooser are windows of their own: when one closes,
// the import window comes to the front again.
class InterlocutorFinestra : public Interlocutor {
public:
    // Both arguments are kept by pointer or reference and not owned, so they must outlive this
    // object. BtImportar_Click ensures it by declaring the progress dialog before it.
    InterlocutorFinestra(Importar *pare, common::ProgresCancellable &progres) : m_pare(pare), m_progres(progres) {}

    bool progres(int fetes, int total) override { return m_progres.avancar(fetes, total); }

    void codiDuplicat(const QString &text, const QString &titol) override
    {
        common::Dialogs::message(m_pare, QMessageBox::Critical, titol, text);
    }
    bool seguirMostrantCodis(const QString &text, const QString &titol) override
    {
        // Only an explicit Yes counts as consent; any other way of answering the box returns
        // false.
        return common::Dialogs::message(m_pare, QMessageBox::Question, titol, text, QMessageBox::Yes | QMessageBox::No) ==
               QMessageBox::Yes;
    }
    bool inscriureNomDuplicat(const QString &text, const QString &titol) override
    {
        // Unlike seguirMostrantCodis, No is passed as a further argument, the default button, so
        // pressing Enter by habit does not inscribe a duplicate name.
        return common::Dialogs::message(m_pare, QMessageBox::Critical, titol, text, QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No) == QMessageBox::Yes;
    }
    bool donarDAlta(const QString &text, const QString &titol) override
    {
        return common::Dialogs::message(m_pare, QMessageBox::Question, titol, text, QMessageBox::Yes | QMessageBox::No,
                                        QMessageBox::No) == QMessageBox::Yes;
    }
    // The same dialog serves all the doubtful rows of a run. The choice travels back in estat,
    // which the caller keeps between calls.
    void triar(EstatTriador &estat, const QStringList &candidats, const QString &etiqueta) override
    {
        if (!m_triador)
            m_triador = std::make_unique<ImportarBus>(m_pare);
        m_triador->triar(estat, candidats, etiqueta);
        m_pare->activar();
    }
    // Copies the imported data into the card's structure, runs the card, and reads the answer back
    // from the fields that the card filled in the same structure.
    std::optional<RetornFitxa> fitxa(const DadesFitxa &d) override
    {
        registry::ui::DadesImportacio dades;
        dades.codi = d.codi;
        dades.nom = d.nom;
        dades.cognoms = d.cognoms;
        dades.categoria = d.categoria;
        dades.club = d.club;
        dades.fed = d.fed;
        // A birth date may arrive as a real date or as text. For text, the first ten characters
        // are read as ISO, so 2001-05-09T00:00:00 gives 9 May 2001; text in another form gives an
        // invalid date.
        dades.dataNeix = d.dataNeix.typeId() == QMetaType::QDate ? d.dataNeix.toDate()
                                                                 : QDate::fromString(d.dataNeix.toString().left(10), Qt::ISODate);
        // The shared maximum is only ever raised here, and before the card opens: with 120 stored,
        // a value of 95 leaves 120 and a value of 130 makes it 130.
        st::MaximaLlicencia = qMax(st::MaximaLlicencia, d.maximaLlicencia);
        registry::ui::mostrarFitxaImportacio(m_pare, dades);
        m_pare->activar();
        // A card left without returning data, or one without a registry code, counts as no answer,
        // so the caller must handle an empty optional.
        if (!dades.tornat || dades.InsCodi == 0)
            return std::nullopt;
        RetornFitxa r;
        r.nom = dades.NomGim;
        r.cognoms = dades.CogGim;
        r.codi = dades.InsCodi;
        r.inst = dades.InsInst;
        r.fed = dades.InsFed;
        r.cat = dades.InsCat;
        r.dat = dades.InsDat;
        return r;
    }
    // Maps the three buttons to the answer: Yes is the first category, No the second, and Cancel
    // or any other result means no category was chosen.
    Categoria preguntarCategoria(const QString &text, const QString &titol) override
    {
        switch (common::Dialogs::message(m_pare, QMessageBox::Warning, titol, text,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes: return Categoria::Primera;
        case QMessageBox::No: return Categoria::Segona;
        default: return Categoria::Cap;
        }
    }
    QString triarCognom(bool primer, const QStringList &candidats) override
    {
        const QString triat = participants::ui::triarCognom(m_pare, primer, candidats);
        m_pare->activar();
        return triat;
    }

private:
    Importar *m_pare;
    common::ProgresCancellable &m_progres;
    std::unique_ptr<ImportarBus> m_triador;  // loaded at its first use in a run, gone at its end
};

}  // namespace

// ---- The chooser ----------------------------------------------------------------------------------

ImportarBus::ImportarBus(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ImportarBus"));
    // The customised title bar shows a title without a close button, which goes together with the
    // empty reject below.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(mImp(783) + u' ' + mImp(130));
    auto *arrel = new QVBoxLayout(this);
    auto *dalt = new QHBoxLayout;
    auto *icona = new QLabel(this);
    icona->setPixmap(common::pictureIcon(QStringLiteral("registry")).pixmap(32, 32));
    LbEti = new QLabel(QStringLiteral("Es possible que la Gimnasta Importada estigui donada d'alta al Llistat de gimnastes de Torvel; si es "
                                      "així s´han trobat possibles diferencies. Elegeix l'opció mes convenient."),
                       this);
    LbEti->setWordWrap(true);
    dalt->addWidget(icona, 0, Qt::AlignTop);
    dalt->addWidget(LbEti, 1);
    arrel->addLayout(dalt);
    auto linia = [this, arrel] {
        auto *l = new QFrame(this);
        l->setFrameShape(QFrame::HLine);
        arrel->addWidget(l);
    };
    linia();
    LbInscrita = new QLabel(QStringLiteral("Dades gimnasta Importada"), this);
    LbBus = new QLabel(this);
    LbBus->setObjectName(QStringLiteral("LbBus"));
    LbBus->setFrameShape(QFrame::Box);
    LbLlistat = new QLabel(QStringLiteral("Dades gimnasta del Llistat General"), this);
    LsGim = new QListWidget(this);
    LsGim->setObjectName(QStringLiteral("LsGim"));
    // Room for four lines of text plus 8 pixels of margin; a longer list scrolls.
    LsGim->setMaximumHeight(LsGim->fontMetrics().height() * 4 + 8);
    arrel->addWidget(LbInscrita);
    arrel->addWidget(LbBus);
    arrel->addWidget(LbLlistat);
    arrel->addWidget(LsGim);
    // The position of each text is its option number: it indexes OpBus and EstatTriador::actives
    // and is the value left in opcio. Reordering the texts changes what a stored number means.
    const char *const textos[8] = {
        "Inscriure la gimnasta Importada, afegir-li el codi de les dades del Llistat General",
        "Inscriure la gimnasta Importada, afegir-li el codi de les dades del Llistat General i corretgir les dades del Llistat General",
        "Inscriure la gimnasta Importada",
        "Inscriure la gimnasta Importada i corretgir les dades del Llistat General",
        "Inscriure la gimnasta Importada i donar-la d'Alta al Llistat General",
        "Inscriure la gimnasta amb les dades del Llistat General amb la Primera Categoria",
        "Inscriure la gimnasta amb les dades del Llistat General amb la Segona Categoria",
        "No Inscriure la gimnasta",
    };
    auto *grup = new QButtonGroup(this);
    for (int i = 0; i < 8; ++i) {
        OpBus[i] = new QRadioButton(QString::fromUtf8(textos[i]), this);
        OpBus[i]->setObjectName(QStringLiteral("OpBus_%1").arg(i));
        grup->addButton(OpBus[i], i);
        arrel->addWidget(OpBus[i]);
    }
    linia();
    auto *baix = new QHBoxLayout;
    ChBus = new QCheckBox(QStringLiteral("Reptir la mateixa opció en totes les gimnastes sense tornar a preguntar"), this);
    ChBus->setObjectName(QStringLiteral("ChBus"));
    BtAceptar = new QPushButton(mImp(70), this);
    BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    baix->addWidget(ChBus, 1);
    baix->addWidget(BtAceptar);
    arrel->addLayout(baix);
    connect(BtAceptar, &QPushButton::clicked, this, &QDialog::accept);
    // Runs when the user moves to another candidate. The checked option is saved into m_estat
    // first, because the options are then worked out again from the new row's text and the buttons
    // redrawn from m_estat; without that step the user's selection would be lost.
    connect(LsGim, &QListWidget::currentRowChanged, this, [this](int fila) {
        // Qt reports row -1 when the list has no current row, and there is then no item to read.
        if (fila < 0)
            return;
        m_estat.candidat = fila;
        for (int i = 0; i < 8; ++i)
            if (OpBus[i]->isChecked())
                m_estat.opcio = i;
        actualitzarCategoriesTriador(m_estat, LsGim->item(fila)->text());
        mostrarEstat(m_estat);
    });
}

// QDialog sends both Esc and a window close here. Doing nothing keeps exec running, so the dialog
// ends through accept on BtAceptar and triar can rely on a confirmed choice.
void ImportarBus::reject()
{
}

// Writes the state to the widgets. The buttons are in an exclusive group, so checking one clears
// the others; an opcio outside 0 to 7 leaves the present selection as it is.
void ImportarBus::mostrarEstat(const EstatTriador &e)
{
    for (int i = 0; i < 8; ++i) {
        OpBus[i]->setEnabled(e.actives[i]);
        if (i == e.opcio)
            OpBus[i]->setChecked(true);
    }
    ChBus->setChecked(e.repetir);
}

// Works on a private copy of the state, since the row handler changes m_estat while the dialog is
// open, and copies it back to the caller once the user confirms.
void ImportarBus::triar(EstatTriador &estat, const QStringList &candidats, const QString &etiqueta)
{
    m_estat = estat;
    // Signals stay blocked while the list is refilled. Otherwise the row handler would run halfway
    // and overwrite the incoming opcio with the button still checked from the previous gymnast.
    LsGim->blockSignals(true);
    LsGim->clear();
    LsGim->addItems(candidats);
    // The remembered row is brought into the new list: row 5 with three candidates becomes 2. With
    // no candidates the bound is 0 and no item becomes current, hence the test that follows.
    LsGim->setCurrentRow(qBound(0, estat.candidat, qMax(0, int(candidats.size()) - 1)));
    LsGim->blockSignals(false);
    if (LsGim->currentItem())
        actualitzarCategoriesTriador(m_estat, LsGim->currentItem()->text());
    LbBus->setText(etiqueta);
    mostrarEstat(m_estat);
    common::situarFinestra(this);
    exec();
    for (int i = 0; i < 8; ++i)
        if (OpBus[i]->isChecked())
            m_estat.opcio = i;
    m_estat.repetir = ChBus->isChecked();
    // With no current row Qt gives -1, which is stored as 0 so that the index handed back is never
    // negative.
    m_estat.candidat = qMax(0, LsGim->currentRow());
    estat = m_estat;
}

// ---- The import window ----------------------------------------------------------------------------

Importar::Importar(RenumerarCompeticio renumerar, QWidget *parent) : QDialog(parent), m_renumerar(std::move(renumerar))
{
    // Builds all widgets first, then connects them, then sets the empty state and restores the
    // settings; the later steps use the widgets made by the earlier ones.
    setObjectName(QStringLiteral("Importar"));
    setWindowTitle(mImp(783) + u' ' + mImp(130) + QStringLiteral(" - [") + st::TitolCompeticio.toUpper() + QStringLiteral("]"));
    auto *arrel = new QVBoxLayout(this);
    LbFitxer = new QLabel(this);
    LbFitxer->setObjectName(QStringLiteral("LbFitxer"));
    QFont f = LbFitxer->font();
    f.setBold(true);
    LbFitxer->setFont(f);
    arrel->addWidget(LbFitxer);

    auto *graella = new QGridLayout;
    LbTaula = new QLabel(QStringLiteral("&") + mImp(406) + QStringLiteral(" :"), this);
    CbTaula = new QComboBox(this);
    CbTaula->setObjectName(QStringLiteral("CbTaula"));
    LbTaula->setBuddy(CbTaula);
    graella->addWidget(LbTaula, 0, 0);
    graella->addWidget(CbTaula, 0, 1);
    // The index of each button is the order number stored in the settings and passed to the
    // renumbering callback. The four share this window as parent, so Qt makes them exclusive. Only
    // the first has a caption; the others stand beside the mapping row they sort by.
    for (int i = 0; i < 4; ++i) {
        OpOrdre[i] = new QRadioButton(i == 0 ? mImp(1088) : QString(), this);
        OpOrdre[i]->setObjectName(QStringLiteral("OpOrdre_%1").arg(i));
    }
    graella->addWidget(OpOrdre[0], 0, 2);
    for (int i = 0; i < NombreSlots; ++i) {
        LbCamp[i] = new QLabel(etiquetaCamp(i), this);
        CbCamp[i] = new QComboBox(this);
        CbCamp[i]->setObjectName(QStringLiteral("CbCamp_%1").arg(i));
        LbCamp[i]->setBuddy(CbCamp[i]);
        // Row 0 holds the table list, so slot i goes in row i + 1; the order buttons below use the
        // same offset.
        graella->addWidget(LbCamp[i], i + 1, 0);
        graella->addWidget(CbCamp[i], i + 1, 1);
    }
    graella->addWidget(OpOrdre[1], SlotCognoms + 1, 2);
    graella->addWidget(OpOrdre[2], SlotEquip + 1, 2);
    graella->addWidget(OpOrdre[3], SlotCategoria + 1, 2);
    graella->setColumnStretch(1, 1);
    arrel->addLayout(graella);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont it = Label1->font();
    it.setItalic(true);
    Label1->setFont(it);
    arrel->addWidget(Label1);

    auto *botons = new QHBoxLayout;
    BtImportar = new QPushButton(QStringLiteral("&") + mImp(783), this);
    BtOpcions = new QPushButton(mImp(22), this);
    BtExaminar = new QPushButton(QStringLiteral("&") + mImp(552), this);
    BtSortir = new QPushButton(mImp(94), this);
    BtImportar->setObjectName(QStringLiteral("BtImportar"));
    BtOpcions->setObjectName(QStringLiteral("BtOpcions"));
    BtExaminar->setObjectName(QStringLiteral("BtExaminar"));
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    BtImportar->setIcon(common::pictureIcon(QStringLiteral("import")));
    BtExaminar->setIcon(common::pictureIcon(QStringLiteral("open")));
    BtSortir->setIcon(common::pictureIcon(QStringLiteral("exit")));
    common::ampladaBotons({BtImportar, BtOpcions, BtExaminar, BtSortir});
    // Each mapping box keeps the key of its caption when no button, nor a box above it, has it;
    // else it takes the first letter left free.
    QList<const QWidget *> camps;
    for (QLabel *l : LbCamp)
        camps << l;
    // Must come after the buttons are created, because their access keys are among those already
    // taken. The set is then passed on from label to label, so each new key is known to the labels
    // after it.
    QSet<QChar> preses = common::teclesFinestra(this, camps);
    for (QLabel *l : LbCamp)
        l->setText(common::ambTeclaLliure(l->text(), preses));
    botons->addWidget(BtImportar);
    botons->addWidget(BtOpcions);
    botons->addStretch(1);
    botons->addWidget(BtExaminar);
    botons->addWidget(BtSortir);
    arrel->addLayout(botons);

    connect(BtExaminar, &QPushButton::clicked, this, &Importar::OBRIRCOMPETICIO);
    connect(BtImportar, &QPushButton::clicked, this, &Importar::BtImportar_Click);
    connect(BtOpcions, &QPushButton::clicked, this, &Importar::BtOpcions_Click);
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::reject);
    // The activated signal comes from user choices only. Filling the list in code therefore reads
    // no table, and OBRIRCOMPETICIO calls CbTaula_Click itself when it has selected one.
    connect(CbTaula, QOverload<int>::of(&QComboBox::activated), this, [this](int) { CbTaula_Click(); });

    TancarBaseDades();
    // Despite the key's name, the value is a folder: the one where the browse dialog starts. The
    // program folder serves when nothing is stored.
    m_carpeta = common::Settings::read(PreferenciesImp, QStringLiteral("FitxerInscriure"));
    if (m_carpeta.isEmpty())
        m_carpeta = common::Paths::programFolder();
    const QString ordre = common::Settings::read(PreferenciesImp, QStringLiteral("OdreInscriure"));
    // The stored order is bounded to the four buttons, so a stored 7 checks button 3, and an empty
    // setting checks button 0.
    OpOrdre[ordre.isEmpty() ? 0 : qBound(0, int(common::Settings::leadingNumber(ordre)), 3)]->setChecked(true);
    // At least 560 pixels wide; the height is left to the layout.
    resize(sizeHint().expandedTo(QSize(560, 0)));
    common::situarFinestra(this);
}

Importar::~Importar() = default;

void Importar::buidarCaixes()
{
    for (QComboBox *c : CbCamp) {
        c->clear();
        c->setEnabled(false);
    }
}

// Resets the widgets alone. The source object is left as it is, so a caller dropping a source must
// also reset m_font. Clearing Label1 matters beyond the display: done takes an empty Label1 to
// mean that there is no folder to store.
void Importar::TancarBaseDades()
{
    LbFitxer->setText(mImp(784).toUpper());
    BtImportar->setEnabled(false);
    Label1->clear();
    CbTaula->clear();
    CbTaula->setEnabled(false);
    buidarCaixes();
}

// A seleccio of -1 leaves the box blank, and the import then receives an empty column name for
// that slot.
void Importar::omplirCaixa(int i, const CaixaMapeig &c)
{
    CbCamp[i]->clear();
    CbCamp[i]->addItems(c.entrades);
    CbCamp[i]->setCurrentIndex(c.seleccio);
    CbCamp[i]->setEnabled(c.activa);
}

// Replaces the source step by step: file name, location, opening, then the check of its content.
// Cancelling the dialog leaves the current source and its table as they were.
void Importar::OBRIRCOMPETICIO()
{
    const QString cami = common::Dialogs::openFile(this, mImp(786), m_carpeta, mImp(27) + QStringLiteral("|*.mdb"));
    RellotgeImp rellotge;
    const QString nom = QFileInfo(cami).fileName();
    // Tested before the folder is remembered, so a refused name does not move the starting folder
    // of the next browse.
    if (!cami.isEmpty() && esNomReservat(nom)) {
        common::Dialogs::message(this, QMessageBox::Critical, mImp(50), nom.toUpper() + QStringLiteral(" : ") + mImp(29));
        return;
    }
    if (!cami.isEmpty())
        m_carpeta = QFileInfo(cami).absolutePath();
    // The open competition cannot be its own source. Absolute paths are compared, so a relative
    // and a full spelling of the same path match; the choice is then ignored without a message.
    if (cami.isEmpty() || QFileInfo(cami).absoluteFilePath() == QFileInfo(st::NomBaseDades).absoluteFilePath()) {
        BtImportar->setFocus();
        return;
    }
    CbTaula->clear();
    FontImportacio::Error error;
    std::unique_ptr<FontImportacio> font = FontImportacio::obrir(cami, &error);
    if (error == FontImportacio::Error::NoExisteix) {
        common::Dialogs::message(this, QMessageBox::Critical, mImp(50), mImp(61).toUpper());
        BtImportar->setFocus();
        return;
    }
    if (!font) {
        // Not a database this program can read: the window goes back to no source.
        common::Dialogs::message(this, QMessageBox::Critical, mImp(50), mImp(42).toUpper());
        m_font.reset();
        TancarBaseDades();
        return;
    }
    // A file of this program that the open refuses is not read here either, and the same cause
    // is told.
    try {
        // Refusal is signalled by an exception, whose cause is turned into the text shown. It runs
        // on the local object, before m_font is replaced.
        font->comprovar();
    } catch (const std::exception &e) {
        common::Dialogs::message(this, QMessageBox::Critical, mImp(50), store::missatgeRefus(e, cami, st::Idioma));
        m_font.reset();
        TancarBaseDades();
        return;
    }
    m_font = std::move(font);
    LbFitxer->setText(nom.toUpper());
    Label1->setText(QDir::toNativeSeparators(cami));
    BtImportar->setEnabled(true);
    // A competition file has its participants in a known table, so the list is fixed to gim and
    // read at once.
    if (m_font->esCompeticio()) {
        CbTaula->addItem(QStringLiteral("gim"));
        CbTaula->setCurrentIndex(0);
        CbTaula->setEnabled(false);
        CbTaula_Click();
    } else {
        const QStringList taules = m_font->taules();
        CbTaula->setEnabled(true);
        CbTaula->addItems(taules);
        // The table used last is offered as a hint for the proposal. A negative result means no
        // table is proposed and the user must pick one.
        const int p = taulaProposada(taules, common::Settings::read(PreferenciesImp, QStringLiteral("FitxerInscriureTaula")));
        if (p >= 0) {
            CbTaula->setCurrentIndex(p);
            CbTaula_Click();
            if (CbTaula->currentText() == QLatin1String("Import"))
                CbTaula->setEnabled(false);
        } else {
            // Qt selects the first entry when an empty list is filled, so the selection is removed
            // to avoid showing a table that was never read.
            CbTaula->setCurrentIndex(-1);
        }
    }
    BtImportar->setFocus();
}

// Reads the chosen table and rebuilds all the mapping boxes from its columns. It is called by the
// user's choice and by OBRIRCOMPETICIO, and needs an open source.
void Importar::CbTaula_Click()
{
    if (!m_font)
        return;
    RellotgeImp rellotge;
    const QString taula = CbTaula->currentText();
    const std::optional<FilesFont> files = m_font->llegir(taula);
    if (!files) {
        // The wait cursor is lifted for the message and set again afterwards, because the
        // destructor of rellotge will still restore once.
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(this, QMessageBox::NoIcon, QStringLiteral("Torvel RG"), mImp(787));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A table that cannot be read is taken off the list, so it cannot be chosen again until a
        // file is opened anew.
        CbTaula->removeItem(CbTaula->currentIndex());
        CbTaula->setCurrentIndex(-1);
        buidarCaixes();
        BtImportar->setEnabled(false);
        BtOpcions->setEnabled(true);
        return;
    }
    // The settings keys carry the slot number but not the table, so the columns last used with one
    // table are the suggestions for the next one.
    std::array<QString, NombreSlots> desades;
    for (int i = 0; i < NombreSlots; ++i)
        desades[i] = common::Settings::read(PreferenciesImp, QStringLiteral("FitxerInscriureTaulaCamp%1").arg(i));
    const Mapeig m = mapejar(taula, *files, desades, st::TextCap);
    for (int i = 0; i < NombreSlots; ++i)
        omplirCaixa(i, m.caixes[i]);
    m_receptaActiva = m.opcions;
    BtOpcions->setEnabled(m.opcions);
    BtImportar->setEnabled(true);
}

void Importar::BtOpcions_Click()
{
    participants::ui::mostrarOpcionsRecepta(this);
    activar();
}

void Importar::activar()
{
    if (CbTaula->currentText().isEmpty())
        BtExaminar->setFocus();
    else if (BtImportar->isEnabled())
        BtImportar->setFocus();
    else
        CbTaula->setFocus();
}

void Importar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; the focus then stays where the user left it.
    if (!event->spontaneous())
        activar();
}

// Saves the mapping, runs the import inside a closed scope, then renumbers and reports. With no
// table chosen or no source, it skips all this and just moves on to the exit button.
void Importar::BtImportar_Click()
{
    const QString taula = CbTaula->currentText();
    if (!taula.isEmpty() && m_font) {
        // Table and columns are stored before the run, so they are remembered even if it fails.
        common::Settings::write(PreferenciesImp, QStringLiteral("FitxerInscriureTaula"), taula);
        OpcionsImportacio o;
        o.idioma = st::Idioma;
        o.textCap = st::TextCap;
        for (int i = 0; i < NombreSlots; ++i) {
            o.mapeig[i] = CbCamp[i]->currentText();
            common::Settings::write(PreferenciesImp, QStringLiteral("FitxerInscriureTaulaCamp%1").arg(i), o.mapeig[i]);
        }
        // The recipe needs both conditions: the options button enabled and the mapping of the
        // current table allowing it.
        o.receptaActiva = BtOpcions->isEnabled() && m_receptaActiva;
        // The run reports as often as its progress dialog takes a new value.
        o.msEntreAvisos = common::ProgresCancellable::intervalMs;
        ResultatImportacio r;
        QString noLlegit;
        {
            // This scope ends before any message or renumbering, so by then the wait cursor is
            // restored, the progress dialog is gone and the local database objects are destroyed.
            RellotgeImp rellotge;
            const std::optional<FilesFont> files = m_font->llegir(taula);
            if (files) {
                try {
                    store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                                    common::connexioPrograma());
                    o.recepta = participants::noms::llegirRecepta(general);
                    store::Database competicio = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
                    // Declared before ui, which keeps a reference to it, and so destroyed after
                    // it.
                    common::ProgresCancellable progres(this, windowTitle(), mImp(783) + u' ' + mImp(130));
                    InterlocutorFinestra ui(this, progres);
                    r = importar(competicio, general, *files, o, ui);
                } catch (const store::StoreError &e) {
                    // A competition or registry that cannot be opened or read imports nothing.
                    noLlegit = store::textRefus(e, st::Idioma);
                }
            }
        }
        if (!noLlegit.isEmpty()) {
            // Said with its cause; Import stays for another try.
            common::Dialogs::message(this, QMessageBox::Critical, windowTitle(), noLlegit);
            return;
        }
        if (r.ambFiles) {
            // Stays -1 if no button is checked; the constructor checks one from the settings.
            int ordre = -1;
            for (int i = 0; i < 4; ++i)
                if (OpOrdre[i]->isChecked())
                    ordre = i;
            // After a write error the file may refuse the renumbering too: it runs only when
            // something was inscribed.
            if (m_renumerar && (r.error.isEmpty() || r.inscrits > 0))
                m_renumerar(ordre);
            // The summary comes after the renumbering and in every case: an error after 3
            // inscriptions renumbers and shows the critical icon, while an error with none shows
            // it without renumbering.
            common::Dialogs::message(this, r.error.isEmpty() ? QMessageBox::Information : QMessageBox::Critical, r.titolResum, r.resum);
        }
    }
    // Prevents the same rows from being imported twice by a second click; choosing a table or
    // opening a file enables the button again.
    BtImportar->setEnabled(false);
    BtSortir->setFocus();
}

// Accepting, rejecting and closing the window all pass through here in QDialog, so this is the one
// place where order and folder are stored.
void Importar::done(int r)
{
    for (int i = 0; i < 4; ++i)
        if (OpOrdre[i]->isChecked())
            common::Settings::write(PreferenciesImp, QStringLiteral("OdreInscriure"), QString::number(i));
    // Label1 holds the source path, so the folder is stored only when a source is open at closing
    // time.
    if (!Label1->text().isEmpty())
        common::Settings::write(PreferenciesImp, QStringLiteral("FitxerInscriure"), m_carpeta);
    // Lets go of the source as the window closes instead of waiting for the destructor.
    m_font.reset();
    QDialog::done(r);
}

void mostrarImportar(QWidget *parent, const RenumerarCompeticio &renumerar)
{
    Importar w(renumerar, parent);
    w.exec();
}

}  // namespace import_export::ui
