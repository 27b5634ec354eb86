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

QString netejarPrefedir(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(QDir(path).absolutePath());
}

// The folder itself when it exists, else its nearest existing parent; "" when none exists.
QString carpetaExistent(const QString &path)
{
    QString p = netejarPrefedir(path);
    while (!p.isEmpty()) {
        if (QFileInfo(p).isDir())
            return p;
        const QString pare = netejarPrefedir(QFileInfo(p).path());
        if (pare == p)
            break;
        p = pare;
    }
    return QString();
}

bool dinsDe(const QString &path, const QString &arrel)
{
    if (arrel == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == arrel || path.startsWith(arrel + QLatin1Char('/'));
}

}  // namespace

QStringList ubicacions()
{
    QStringList out{QStringLiteral("/")};
    auto afegir = [&out](const QString &p) {
        const QString n = netejarPrefedir(p);
        if (!n.isEmpty() && !out.contains(n))
            out << n;
    };
    afegir(QDir::homePath());
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes())
        if (v.isValid() && v.isReady())
            afegir(v.rootPath());
    return out;
}

int ubicacioDe(const QStringList &llista, const QString &path)
{
    const QString p = netejarPrefedir(path);
    int millor = -1;
    for (int i = 0; i < llista.size(); ++i) {
        const QString arrel = netejarPrefedir(llista.at(i));
        if (dinsDe(p, arrel) && (millor < 0 || arrel.size() > netejarPrefedir(llista.at(millor)).size()))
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

void LlistaCarpetes::setArrel(const QString &arrel)
{
    m_arrel = netejarPrefedir(arrel);
}

bool LlistaCarpetes::setCarpeta(const QString &carpeta)
{
    const QString c = netejarPrefedir(carpeta);
    const QFileInfo fi(c);
    if (c.isEmpty() || !fi.isDir() || !fi.isReadable())
        return false;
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
    const QString desti = it->data(Qt::UserRole).toString();
    if (desti.isEmpty()) {  // ".."
        setCarpeta(QFileInfo(m_carpeta).path());
        return;
    }
    setCarpeta(desti);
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

    m_lbCar = new QLabel(this);
    m_lbCar->setObjectName(QStringLiteral("LbCar"));
    m_lbCarpeta = new common::EtiquetaCami(this);
    m_lbCarpeta->setObjectName(QStringLiteral("LbCarpeta"));
    m_dir = new LlistaCarpetes(this);
    m_dir->setObjectName(QStringLiteral("Dir1"));
    m_lbCar->setBuddy(m_dir);
    m_lbUni = new QLabel(this);
    m_lbUni->setObjectName(QStringLiteral("LbUni"));
    m_drive = new QComboBox(this);
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_lbUni->setBuddy(m_drive);
    m_btContinuar = new QPushButton(this);
    m_btContinuar->setObjectName(QStringLiteral("BtContinuar"));
    m_btContinuar->setDefault(true);
    m_btCancelar = new QPushButton(this);
    m_btCancelar->setObjectName(QStringLiteral("BtCancelar"));
    for (QPushButton *b : {m_btContinuar, m_btCancelar})
        b->setMinimumWidth(common::units::twipsToPixels(1215));

    auto *tot = new QVBoxLayout(this);
    tot->addWidget(m_lbCar);
    tot->addWidget(m_lbCarpeta);
    tot->addWidget(m_dir, 1);
    tot->addWidget(m_lbUni);
    tot->addWidget(m_drive);
    auto *botons = new QHBoxLayout;
    botons->addStretch(1);
    botons->addWidget(m_btContinuar);
    botons->addWidget(m_btCancelar);
    tot->addLayout(botons);

    const QStringList llocs = ubicacions();
    for (const QString &l : llocs)
        m_drive->addItem(l, l);
    m_recordades = QVector<QString>(m_drive->count());

    common::situarFinestra(this);
    Strings();

    connect(m_dir, &LlistaCarpetes::carpetaCanviada, this, &PrefeDir::carpetaCanviada);
    connect(m_drive, &QComboBox::activated, this, &PrefeDir::triarDrive);
    connect(m_btContinuar, &QPushButton::clicked, this, [this] {
        m_btCancelar->setEnabled(false);
        hide();
        accept();
    });
    connect(m_btCancelar, &QPushButton::clicked, this, [this] {
        hide();
        reject();
    });

    setDrive(common::Paths::programFolder());
}

void PrefeDir::Strings()
{
    setWindowTitle(text(110));
    m_btContinuar->setText(text(70));
    m_btCancelar->setText(text(71));
    m_lbCar->setText(text(111));
    m_lbUni->setText(text(112));
}

void PrefeDir::carpetaCanviada(const QString &carpeta)
{
    m_lbCarpeta->setCami(carpeta);
    if (m_driveActual >= 0 && m_driveActual < m_recordades.size())
        m_recordades[m_driveActual] = carpeta;
}

void PrefeDir::seleccionarDrive(int index)
{
    m_driveActual = index;
    m_drive->setCurrentIndex(index);
    if (m_recordades.size() < m_drive->count())
        m_recordades.resize(m_drive->count());
}

void PrefeDir::setDrive(const QString &path)
{
    QStringList llocs;
    for (int i = 0; i < m_drive->count(); ++i)
        llocs << m_drive->itemData(i).toString();
    int i = ubicacioDe(llocs, path);
    if (i < 0)
        i = qMax(0, ubicacioDe(llocs, common::Paths::programFolder()));
    seleccionarDrive(i);
    const QString arrel = m_drive->itemData(i).toString();
    m_dir->setArrel(arrel);
    if (!dinsDe(m_dir->carpeta(), netejarPrefedir(arrel)))
        m_dir->setCarpeta(arrel);
}

bool PrefeDir::setCarpeta(const QString &carpeta)
{
    QString c = carpeta;
    while (c.size() > 1 && (c.endsWith(QLatin1Char('/')) || c.endsWith(QLatin1Char('\\'))))
        c.chop(1);
    const QString existent = carpetaExistent(c);
    if (existent.isEmpty())
        return false;
    const QString arrel = netejarPrefedir(m_drive->currentData().toString());
    if (!dinsDe(existent, arrel))
        setDrive(existent);
    return m_dir->setCarpeta(existent);
}

QString PrefeDir::carpeta() const
{
    return m_dir->carpeta();
}

bool PrefeDir::acceptat() const
{
    return !m_btCancelar->isEnabled();
}

void PrefeDir::triarDrive(int index)
{
    if (index < 0 || index >= m_drive->count())
        return;
    for (;;) {
        const QString arrel = m_drive->itemData(index).toString();
        const QFileInfo fi(arrel);
        if (fi.isDir() && fi.isReadable()) {
            seleccionarDrive(index);
            m_dir->setArrel(arrel);
            const QString recordada = m_recordades.value(index);
            if (recordada.isEmpty() || !m_dir->setCarpeta(recordada))
                m_dir->setCarpeta(arrel);
            return;
        }
        const QString missatge = QStringLiteral("No és possible llegir la unitat ") + arrel + QStringLiteral("\t\n") +
                                 QStringLiteral("Assegurat que la porta de la unitat estigui tancada.");
        const auto resposta = common::Dialogs::message(this, QMessageBox::Warning, QStringLiteral("Afegir fitxer"), missatge,
                                                       QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry);
        if (resposta != QMessageBox::Retry) {
            setDrive(common::Paths::programFolder());
            m_dir->setCarpeta(common::Paths::programFolder());
            return;
        }
    }
}

}  // namespace shell
