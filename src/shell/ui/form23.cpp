/*
 * Lets the user browse folders for a picture and returns the choice to the window that asked for
 * it. A change of folder refills the file list, which selects and previews its first picture; a
 * click on a file previews that one. On OK, acceptar reads the selected file, fills an
 * ImatgeTriada according to the caller and passes it to the callback before the dialog closes. The
 * caller also decides the window title.
 */
#include "shell/ui/form23.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

#include "common/ui/dialogs.h"
#include "common/ui/etiquetacami.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/situar.h"
#include "common/units.h"
#include "shell/openfile.h"
#include "shell/ui/prefedir.h"
#include "shell/ui/text.h"

namespace shell {

namespace {

// The patterns of the file list, matched without regard to case (pictures copied from other
// systems often carry upper-case extensions).
const QList<QRegularExpression> &patrons()
{
    // Built once, at the first call, and shared by later choosers. The converted wildcards are
    // anchored, so a pattern has to match the whole file name and not just a part of it.
    static const QList<QRegularExpression> list = [] {
        QList<QRegularExpression> out;
        for (const QString &p : Form23::patroFitxers().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            out << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                      QRegularExpression::CaseInsensitiveOption);
        return out;
    }();
    return list;
}

bool esImatge(const QString &name)
{
    for (const QRegularExpression &re : patrons())
        if (re.match(name).hasMatch())
            return true;
    return false;
}

// Shows the wait cursor for as long as the object lives. Qt stacks override cursors, so each one
// set must be restored once; the destructor does so on every way out of the scope.
struct CursorEspera {
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The order at the end matters: the locations are filled in first, then the signals are connected,
// and carpetaInicial comes after both so that the folder it sets fills the file list through
// carpetaCanviada.
Form23::Form23(CallerImatge caller, std::function<void(const ImatgeTriada &)> alAcceptar, QWidget *parent)
    : QDialog(parent)
    , m_caller(caller)
    , m_alAcceptar(std::move(alAcceptar))
{
    setObjectName(QStringLiteral("Form23"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The default arrangement: folders on the left, files and the preview in the middle, the
    // buttons and "no picture" on the right; the window may be resized and every text shows whole.
    resize(common::units::twipsToPixels(QSize(7305, 5010)));

    auto *carpetes = new QVBoxLayout;
    m_carpetes.crear(this, carpetes);
    m_lbFit = new QLabel(this);
    m_lbFit->setObjectName(QStringLiteral("LbFit"));
    m_file = new QListWidget(this);
    m_file->setObjectName(QStringLiteral("File1"));
    m_lbFit->setBuddy(m_file);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setFrameShape(QFrame::Box);
    m_image->setScaledContents(true);
    m_image->setMinimumSize(common::units::twipsToPixels(QSize(2295, 2100)));
    // The size of the loaded picture is ignored by the layout; otherwise a large picture would
    // push the window wider. The minimum size above still holds.
    m_image->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_btAcord = new QPushButton(this);
    m_btAcord->setObjectName(QStringLiteral("BtAcord"));
    m_btAcord->setDefault(true);
    m_btAnular = new QPushButton(this);
    m_btAnular->setObjectName(QStringLiteral("BtAnular"));
    m_chGrafic = new QCheckBox(this);
    m_chGrafic->setObjectName(QStringLiteral("ChGrafic"));

    auto *fitxers = new QVBoxLayout;
    fitxers->addWidget(m_lbFit);
    fitxers->addWidget(m_file, 1);
    fitxers->addWidget(m_image, 1);
    auto *botons = new QVBoxLayout;
    botons->addSpacing(common::units::twipsToPixels(360));
    botons->addWidget(m_btAcord);
    botons->addWidget(m_btAnular);
    botons->addSpacing(common::units::twipsToPixels(1000));
    botons->addWidget(m_chGrafic);
    botons->addStretch(1);
    m_btAcord->setMinimumWidth(common::units::twipsToPixels(1215));
    m_btAnular->setMinimumWidth(common::units::twipsToPixels(1215));
    auto *tot = new QHBoxLayout(this);
    // The stretch factors share the width as 2595 : 2295 : 1215, about 43, 38 and 20 percent, and
    // keep those proportions when the window is resized.
    tot->addLayout(carpetes, 2595);
    tot->addLayout(fitxers, 2295);
    tot->addLayout(botons, 1215);

    common::situarFinestra(this);
    Strings();

    m_carpetes.omplirUbicacions();

    connect(m_carpetes.dir, &LlistaCarpetes::carpetaCanviada, this, [this](const QString &c) {
        m_carpetes.lbCarpeta->setCami(c);
        omplirFitxers();
    });
    // activated is emitted when the user picks an entry, not by setCurrentIndex, so selecting a
    // location from code does not run triarDrive.
    connect(m_carpetes.drive, &QComboBox::activated, this, &Form23::triarDrive);
    connect(m_file, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { clicFitxer(item->text()); });
    // A double click (or Enter) on a file accepts it.
    connect(m_file, &QListWidget::itemActivated, this, [this](QListWidgetItem *) { acceptar(); });
    // Ticking "no picture" blanks the preview but leaves the file selected; acceptar gives the
    // tick precedence. A click on a file unticks it again.
    connect(m_chGrafic, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_image->clear();
    });
    connect(m_btAcord, &QPushButton::clicked, this, &Form23::acceptar);
    connect(m_btAnular, &QPushButton::clicked, this, &QDialog::reject);

    carpetaInicial();
    const QString t = titol(m_caller);
    if (!t.isEmpty())
        setWindowTitle(t);
}

// Joins text 109, a blank and the text for the caller. For Form15 that second text depends on
// whether a query file is open. Cap gives an empty string, and the constructor then sets no title.
QString Form23::titol(CallerImatge caller)
{
    int codi = 0;
    switch (caller) {
    case CallerImatge::FitxesGim: codi = 143; break;
    case CallerImatge::MeuEquip: codi = 146; break;
    case CallerImatge::FitxesClub: codi = 117; break;
    case CallerImatge::FitxesJut: codi = 144; break;
    case CallerImatge::FormatPartida: codi = 147; break;
    case CallerImatge::Form15: codi = common::state::ModeConsulta == 1 ? 64 : 63; break;
    case CallerImatge::FitxesEnt: codi = 145; break;
    case CallerImatge::Cap: return QString();
    }
    return text(109) + QLatin1Char(' ') + text(codi);
}

void Form23::Strings()
{
    m_carpetes.Strings();
    QString fitxer = text(4);
    const int idioma = common::state::Idioma;
    // In languages 2 and 4 the key mark moves from the first letter to the second: "&Fitxer"
    // becomes "F&itxer". A text without a leading mark is left as it is.
    if ((idioma == 2 || idioma == 4) && fitxer.size() > 1 && fitxer.startsWith(QLatin1Char('&')))
        fitxer = fitxer.mid(1, 1) + QLatin1Char('&') + fitxer.mid(2);
    m_lbFit->setText(fitxer + QStringLiteral(" :"));
    m_btAcord->setText(text(70));
    m_btAnular->setText(text(71));
    m_chGrafic->setText(text(139));
}

// Shows the location that holds the path and makes it the root of the folder list. If no location
// holds it, both stay as they were.
void Form23::seleccionarDrive(const QString &path)
{
    const QStringList llocs = m_carpetes.ubicacionsLlista();
    const int i = ubicacioDe(llocs, path);
    if (i >= 0) {
        m_carpetes.drive->setCurrentIndex(i);
        m_carpetes.dir->setArrel(llocs.at(i));
    }
}

// Starts in the folder kept in the preferences. When none is set, or setCarpeta refuses it, the
// program folder is used.
void Form23::carpetaInicial()
{
    QString carpeta = common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Imatges"));
    if (carpeta.isEmpty() || !setCarpeta(carpeta))
        setCarpeta(common::Paths::programFolder());
}

// Moves the dialog to a folder and returns false if that cannot be done. The location is selected
// first because it sets the root of the list in which the folder is then looked up.
bool Form23::setCarpeta(const QString &carpeta)
{
    // A folder that no longer exists gives its nearest existing parent.
    const QString c = carpetaExistent(carpeta);
    if (c.isEmpty())
        return false;
    seleccionarDrive(c);
    // Compared before the folder is set, since afterwards both would be equal. For a folder that
    // is already current the files are listed directly below, without counting on a change signal.
    const bool mateixa = c == m_carpetes.dir->carpeta();
    if (!m_carpetes.dir->setCarpeta(c))
        return false;
    if (mateixa)
        omplirFitxers();
    m_carpetes.lbCarpeta->setCami(c);
    return true;
}

QString Form23::carpeta() const
{
    return m_carpetes.dir->carpeta();
}

QStringList Form23::fitxers() const
{
    QStringList out;
    for (int i = 0; i < m_file->count(); ++i)
        out << m_file->item(i)->text();
    return out;
}

// Lists the pictures of the current folder by name, ignoring case. The first one is selected at
// once, so OK without a click takes it; an empty folder blanks the preview.
void Form23::omplirFitxers()
{
    m_file->clear();
    const QDir dir(m_carpetes.dir->carpeta());
    const QStringList tots = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &f : tots)
        if (esImatge(f))
            m_file->addItem(f);
    if (m_file->count() > 0) {
        m_file->setCurrentRow(0);
        // Called directly because setting the current row does not emit itemClicked.
        mostrarPrevisualitzacio(dir.filePath(m_file->item(0)->text()));
    } else {
        m_image->clear();
    }
}

void Form23::mostrarPrevisualitzacio(const QString &path)
{
    CursorEspera espera;
    QImage img;
    if (img.load(path))
        m_image->setPixmap(QPixmap::fromImage(img));
}

// Selects by file name, matched whole and with its case. A name that is not in the list removes
// the selection, and fitxerSeleccionat is then empty.
void Form23::clicFitxer(const QString &nom)
{
    const QList<QListWidgetItem *> trobats = m_file->findItems(nom, Qt::MatchExactly);
    if (trobats.isEmpty()) {
        m_file->setCurrentRow(-1);
        return;
    }
    m_file->setCurrentItem(trobats.first());
    // Choosing a file takes back "no picture"; left ticked, acceptar would ignore the file.
    m_chGrafic->setChecked(false);
    mostrarPrevisualitzacio(QDir(m_carpetes.dir->carpeta()).filePath(nom));
}

QString Form23::fitxerSeleccionat() const
{
    const QListWidgetItem *it = m_file->currentItem();
    return it ? it->text() : QString();
}

void Form23::triarDrive(int index)
{
    if (index < 0 || index >= m_carpetes.drive->count())
        return;
    // Repeats while the location cannot be read and the user asks to retry, as with a drive that
    // has no disk in it yet. An answer other than Retry goes back to the initial folder, which
    // also moves the drive box off the failed entry when a location holds that folder.
    for (;;) {
        const QString arrel = m_carpetes.drive->itemData(index).toString();
        const QFileInfo fi(arrel);
        if (fi.isDir() && fi.isReadable()) {
            m_carpetes.drive->setCurrentIndex(index);
            m_carpetes.dir->setArrel(arrel);
            m_carpetes.dir->setCarpeta(arrel);
            return;
        }
        const QString missatge = text(140) + QLatin1Char(' ') + arrel + QStringLiteral("\t\n") + text(141);
        const auto resposta = common::Dialogs::message(this, QMessageBox::Warning, text(142), missatge,
                                                       QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry);
        if (resposta != QMessageBox::Retry) {
            carpetaInicial();
            return;
        }
    }
}

// Gives the path relative to the program folder when the file is in it, and the full path
// otherwise. With the program in C:/RG, a.png there gives "a.png", in C:/RG/Fotos/Club it gives
// "Fotos\Club\a.png", and in D:/Fotos it gives "D:/Fotos/a.png".
QString Form23::camiRelatiu(const QString &carpeta, const QString &fitxer)
{
    const QString c = camiNet(carpeta);
    const QString programa = camiNet(common::Paths::programFolder());
    if (c == programa)
        return fitxer;
    // Inside the program folder only when a whole folder name follows it ("RG2" is not inside "RG").
    if (c.startsWith(programa + QLatin1Char('/'))) {
        // The extra 1 skips the slash after the program folder.
        QString sub = c.mid(programa.size() + 1);
        sub.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return sub + QLatin1Char('\\') + fitxer;
    }
    return QDir(c).filePath(fitxer);
}

// Collects the choice for the caller and closes. The dialog closes even with no file selected or
// with one that cannot be read; the result then carries no picture data.
void Form23::acceptar()
{
    ImatgeTriada r;
    r.caller = m_caller;
    r.senseImatge = m_chGrafic->isChecked();
    const QString nom = fitxerSeleccionat();
    if (!r.senseImatge && !nom.isEmpty()) {
        // The path is kept even if the reading below fails, while dades and imatge are set
        // together and only for bytes that decode as an image.
        r.cami = QDir(m_carpetes.dir->carpeta()).filePath(nom);
        QFile f(r.cami);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            QImage img;
            if (img.loadFromData(bytes)) {
                // The file's own bytes are passed on, not the picture encoded again, so its format
                // and quality are kept.
                r.dades = bytes;
                r.imatge = img;
            }
        }
    }
    switch (m_caller) {
    case CallerImatge::FitxesGim:
    case CallerImatge::FitxesClub:
    case CallerImatge::FitxesJut:
    case CallerImatge::FitxesEnt:
        r.modeEdicio = true;
        break;
    case CallerImatge::FormatPartida:
        // This caller gets label texts as well: text 8 and an empty second label for no picture,
        // else the path from camiRelatiu and the bare file name.
        if (r.senseImatge) {
            r.etiquetes = true;
            r.LbImatge = text(8);
            r.LbImatge1.clear();
        } else if (!nom.isEmpty()) {
            // With no file selected there is no path to give: the designer's labels stay.
            r.etiquetes = true;
            r.LbImatge = camiRelatiu(m_carpetes.dir->carpeta(), nom);
            r.LbImatge1 = nom;
        }
        break;
    case CallerImatge::MeuEquip:
    case CallerImatge::Form15:
    case CallerImatge::Cap:
        break;
    }
    // The callback runs before accept(), so the caller has the picture by the time exec returns.
    // Cancel does not come through here and calls nothing.
    if (m_caller != CallerImatge::Cap && m_alAcceptar)
        m_alAcceptar(r);
    accept();
}

}  // namespace shell
