/*
 * Lets the user pick a folder from a list of subfolders and a combo of places such as the root,
 * the home folder and mounted volumes. Helper functions bring paths to one clean absolute form,
 * which the inside-or-outside comparisons rely on. Choosing a place first records it as current,
 * then sets the list's root, then its folder. The list signals a changed folder, and the dialog
 * shows it and remembers it for the current place, so that order matters.
 */
#include "shell/ui/prefedir.h"

#include "common/ui/etiquetacami.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QPushButton>
#include <QStorageInfo>

#include "common/ui/dialogs.h"
#include "common/paths.h"
#include "common/ui/situar.h"
#include "common/units.h"
#include "shell/openfile.h"
#include "shell/ui/text.h"

namespace shell {

namespace {

// Expects clean paths without a trailing slash. The added slash keeps "/data/a2" from counting as
// inside "/data/a". The root needs its own case, because "/" plus a slash would be "//" and match
// no clean path.
bool dinsDe(const QString &path, const QString &arrel)
{
    if (arrel == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == arrel || path.startsWith(arrel + QLatin1Char('/'));
}

}  // namespace

// Empty stays empty, since QDir would take an empty path as the current directory. Symbolic links
// are not resolved; ".." and doubled separators are removed from the text alone.
QString camiNet(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QDir(path).absolutePath());
}

// Climbs from the path until a folder exists: with only "/a" on disk, "/a/b/c" gives "/a", and the
// path of a file gives its folder. The climb ends when a parent equals its child, as at the root,
// and the result is then empty.
QString carpetaExistent(const QString &path)
{
    QString p = camiNet(path);
    while (!p.isEmpty()) {
        if (QFileInfo(p).isDir())
            return p;
        const QString pare = camiNet(QFileInfo(p).path());
        if (pare == p)
            break;
        p = pare;
    }
    return QString();
}

QStringList ubicacions()
{
    QStringList out{QStringLiteral("/")};
    // Compares clean forms, so a volume mounted at "/" does not appear a second time.
    auto afegir = [&out](const QString &p) {
        const QString n = camiNet(p);
        if (!n.isEmpty() && !out.contains(n))
            out << n;
    };
    afegir(QDir::homePath());
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            afegir(v.rootPath());
    return out;
}

// The longest place that holds the path wins. For "/", "/mnt" and "/mnt/disc", the path
// "/mnt/disc/a" matches all three with lengths 1, 4 and 9, giving index 2. An equal length keeps
// the earlier one; -1 means that no place holds it.
int ubicacioDe(const QStringList &llista, const QString &path)
{
    const QString p = camiNet(path);
    int millor = -1;
    for (int i = 0; i < llista.size(); ++i) {
        const QString arrel = camiNet(llista.at(i));
        if (dinsDe(p, arrel) && (millor < 0 || arrel.size() > camiNet(llista.at(millor)).size()))
            millor = i;
    }
    return millor;
}

// ---------------------------------------------------------------------------------------------
// Folder list

LlistaCarpetes::LlistaCarpetes(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { obrirFila(row(item)); });
}

// Only records the limit for going up; the rows change at the next setCarpeta.
void LlistaCarpetes::setArrel(const QString &arrel)
{
    m_arrel = camiNet(arrel);
}

// A missing or unreadable folder is refused before anything changes. The rows are read again even
// for the same folder, but the signal is sent only when the folder differs.
bool LlistaCarpetes::setCarpeta(const QString &carpeta)
{
    const QString c = camiNet(carpeta);
    const QFileInfo fi(c);
    if (c.isEmpty() || !fi.isDir() || !fi.isReadable())
        return false;
    // A folder outside the root becomes the root itself, so the list has no ".." there.
    if (m_arrel.isEmpty() || !dinsDe(c, m_arrel))
        m_arrel = c;
    const bool canvi = c != m_carpeta;
    m_carpeta = c;
    omplir();
    if (canvi)
        emit carpetaCanviada(m_carpeta);
    return true;
}

void LlistaCarpetes::omplir()
{
    clear();
    setToolTip(m_carpeta);
    // This row carries no path in its data, which is how obrirFila tells it from a subfolder, even
    // one with an odd name.
    if (m_carpeta != m_arrel)
        addItem(QStringLiteral(".."));
    QDir dir(m_carpeta);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &s : subs) {
        auto *item = new QListWidgetItem(s, this);
        item->setData(Qt::UserRole, dir.filePath(s));
    }
}

void LlistaCarpetes::obrirFila(int row)
{
    QListWidgetItem *it = item(row);
    if (!it)
        return;
    // Copied out of the item first, because setCarpeta refills the list and deletes the item.
    const QString desti = it->data(Qt::UserRole).toString();
    if (desti.isEmpty()) {  // ".."
        setCarpeta(QFileInfo(m_carpeta).path());
        return;
    }
    setCarpeta(desti);
}

// ---------------------------------------------------------------------------------------------
// Folder controls

void ControlsCarpeta::crear(QWidget *parent, QVBoxLayout *columna)
{
    lbCar = new QLabel(parent);
    lbCar->setObjectName(QStringLiteral("LbCar"));
    lbCarpeta = new common::EtiquetaCami(parent);
    lbCarpeta->setObjectName(QStringLiteral("LbCarpeta"));
    dir = new LlistaCarpetes(parent);
    dir->setObjectName(QStringLiteral("Dir1"));
    lbCar->setBuddy(dir);
    lbUni = new QLabel(parent);
    lbUni->setObjectName(QStringLiteral("LbUni"));
    drive = new QComboBox(parent);
    drive->setObjectName(QStringLiteral("Drive1"));
    lbUni->setBuddy(drive);
    columna->addWidget(lbCar);
    columna->addWidget(lbCarpeta);
    // The list alone takes the spare height when the window grows.
    columna->addWidget(dir, 1);
    columna->addWidget(lbUni);
    columna->addWidget(drive);
}

void ControlsCarpeta::Strings()
{
    lbCar->setText(text(111));
    lbUni->setText(text(112));
}

void ControlsCarpeta::omplirUbicacions()
{
    // The path is stored as data as well as text, and the rest of the code reads the data.
    for (const QString &l : ubicacions())
        drive->addItem(l, l);
}

// Keeps the combo's order, so an index found by ubicacioDe in this list is valid in the combo.
QStringList ControlsCarpeta::ubicacionsLlista() const
{
    QStringList llocs;
    for (int i = 0; i < drive->count(); ++i)
        llocs << drive->itemData(i).toString();
    return llocs;
}

// ---------------------------------------------------------------------------------------------
// PrefeDir

PrefeDir::PrefeDir(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefeDir"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // The default arrangement: the folder list over the place list, the buttons under them; the
    // window may be resized, and a long folder path is shortened with the whole path as tooltip.
    resize(common::units::twipsToPixels(QSize(3615, 3660)));

    auto *tot = new QVBoxLayout(this);
    m_carpetes.crear(this, tot);
    m_btContinuar = new QPushButton(this);
    m_btContinuar->setObjectName(QStringLiteral("BtContinuar"));
    m_btContinuar->setDefault(true);
    m_btCancelar = new QPushButton(this);
    m_btCancelar->setObjectName(QStringLiteral("BtCancelar"));
    for (QPushButton *b : {m_btContinuar, m_btCancelar})
        b->setMinimumWidth(common::units::twipsToPixels(1215));

    auto *botons = new QHBoxLayout;
    botons->addStretch(1);
    botons->addWidget(m_btContinuar);
    botons->addWidget(m_btCancelar);
    tot->addLayout(botons);

    m_carpetes.omplirUbicacions();
    // One slot per place; an empty one means no folder has been remembered there yet.
    m_recordades = QVector<QString>(m_carpetes.drive->count());

    common::situarFinestra(this);
    Strings();

    connect(m_carpetes.dir, &LlistaCarpetes::carpetaCanviada, this, &PrefeDir::carpetaCanviada);
    // activated comes from a choice by the user and not from setCurrentIndex, so seleccionarDrive
    // can move the combo without running triarDrive again.
    connect(m_carpetes.drive, &QComboBox::activated, this, &PrefeDir::triarDrive);
    connect(m_btContinuar, &QPushButton::clicked, this, [this] {
        // The disabled button is the record of acceptance that acceptat reads.
        m_btCancelar->setEnabled(false);
        hide();
        accept();
    });
    connect(m_btCancelar, &QPushButton::clicked, this, [this] {
        hide();
        reject();
    });

    // Comes after the connections so that the first folder reaches the path label and the
    // remembered list. It opens the root of the place that holds the program folder, not that
    // folder itself.
    setDrive(common::Paths::programFolder());
}

void PrefeDir::Strings()
{
    setWindowTitle(text(110));
    m_btContinuar->setText(text(70));
    m_btCancelar->setText(text(71));
    m_carpetes.Strings();
}

// Files the folder under the current place, so seleccionarDrive has to run before the list moves
// to a folder of another place.
void PrefeDir::carpetaCanviada(const QString &carpeta)
{
    m_carpetes.lbCarpeta->setCami(carpeta);
    if (m_driveActual >= 0 && m_driveActual < m_recordades.size())
        m_recordades[m_driveActual] = carpeta;
}

void PrefeDir::seleccionarDrive(int index)
{
    m_driveActual = index;
    m_carpetes.drive->setCurrentIndex(index);
    if (m_recordades.size() < m_carpetes.drive->count())
        m_recordades.resize(m_carpetes.drive->count());
}

// Falls back to the program folder's place, then to the first one, when no place holds the path.
// The list's folder is kept if it already lies inside the chosen place; otherwise the place's root
// is shown.
void PrefeDir::setDrive(const QString &path)
{
    const QStringList llocs = m_carpetes.ubicacionsLlista();
    int i = ubicacioDe(llocs, path);
    if (i < 0)
        i = qMax(0, ubicacioDe(llocs, common::Paths::programFolder()));
    seleccionarDrive(i);
    const QString arrel = m_carpetes.drive->itemData(i).toString();
    m_carpetes.dir->setArrel(arrel);
    if (!dinsDe(m_carpetes.dir->carpeta(), camiNet(arrel)))
        m_carpetes.dir->setCarpeta(arrel);
}

bool PrefeDir::setCarpeta(const QString &carpeta)
{
    QString c = carpeta;
    // Drops trailing separators of both kinds but leaves a lone "/" whole: "/data/x//" becomes
    // "/data/x".
    while (c.size() > 1 && (c.endsWith(QLatin1Char('/')) || c.endsWith(QLatin1Char('\\'))))
        c.chop(1);
    // A folder that is gone is replaced by its nearest existing parent, so true does not mean that
    // the exact folder asked for was opened.
    const QString existent = carpetaExistent(c);
    if (existent.isEmpty())
        return false;
    const QString arrel = camiNet(m_carpetes.drive->currentData().toString());
    // The place changes only when the current one does not hold the folder; with "/" selected, a
    // folder on a mounted volume stays under "/".
    if (!dinsDe(existent, arrel))
        setDrive(existent);
    return m_carpetes.dir->setCarpeta(existent);
}

QString PrefeDir::carpeta() const
{
    return m_carpetes.dir->carpeta();
}

bool PrefeDir::acceptat() const
{
    return !m_btCancelar->isEnabled();
}

// Repeats until the place can be read or the user gives up. The current place and the list's root
// change only after the check succeeds.
void PrefeDir::triarDrive(int index)
{
    if (index < 0 || index >= m_carpetes.drive->count())
        return;
    for (;;) {
        const QString arrel = m_carpetes.drive->itemData(index).toString();
        // Made anew in each round, so Retry asks the disk again instead of reusing a cached
        // answer.
        const QFileInfo fi(arrel);
        if (fi.isDir() && fi.isReadable()) {
            seleccionarDrive(index);
            m_carpetes.dir->setArrel(arrel);
            const QString recordada = m_recordades.value(index);
            // Returns to the folder last seen in this place, or to its root if there is none or it
            // can no longer be opened.
            if (recordada.isEmpty() || !m_carpetes.dir->setCarpeta(recordada))
                m_carpetes.dir->setCarpeta(arrel);
            return;
        }
        const QString missatge = QStringLiteral("No és possible llegir la unitat ") + arrel + QStringLiteral("\t\n") +
                                 QStringLiteral("Assegurat que la porta de la unitat estigui tancada.");
        const auto resposta = common::Dialogs::message(this, QMessageBox::Warning, QStringLiteral("Afegir fitxer"), missatge,
                                                       QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry);
        if (resposta != QMessageBox::Retry) {
            // The combo already shows the refused place, so it is moved back before the program
            // folder is opened.
            setDrive(common::Paths::programFolder());
            m_carpetes.dir->setCarpeta(common::Paths::programFolder());
            return;
        }
    }
}

}  // namespace shell
