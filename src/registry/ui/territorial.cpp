/*
 * Shows and edits the second-level federations of one federation in a modal table. Rows are read
 * from General.mdb by the parent's abbreviation, and m_files and m_mostrades keep, in table order,
 * the row id and the values last shown for each. An edited cell is written as soon as it changes,
 * and renames and deletions go through the registry engines, which get the shown values to work
 * from. While the code itself fills cells, m_carregant keeps those changes from being taken for
 * the user's edits. When a record turns out to be gone, the table is loaded again.
 */
#include "registry/ui/territorial.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/editorsoberts.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "common/units.h"
#include "registry/canvis.h"
#include "registry/llistats.h"
#include "registry/tecleig.h"
#include "registry/ui/form7.h"
#include "registry/ui/hooks.h"
#include "registry/ui/preguntes.h"
#include "registry/ui/textos.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using common::units::twipsToPixels;

// Builds the window, loads the flags, opens the database and fills the table, in that order:
// carregar needs both the flag pictures and m_db. If the database fails to open, m_db stays null;
// the window still appears, and the methods that use the database check for that first.
Territorial::Territorial(const QString &federacio, const QString &sigla, QWidget *parent)
    : QDialog(parent), m_federacio(federacio), m_sigla(sigla)
{
    setObjectName(QStringLiteral("Territorial"));
    setModal(true);
    setWindowTitle(federacio);
    // The flags of the second-level federations, by abbreviation in upper case.
    const QDir pais(common::Paths::parentFile(QStringLiteral("Flags/Country")));
    for (const QFileInfo &f : pais.entryInfoList(QDir::Files)) {
        if (f.suffix().left(3).toUpper() != QLatin1String("BMP"))
            continue;
        QPixmap p;
        // The key is the file name up to its last dot, in upper case, so "cat.bmp" is found as
        // "CAT". Files that don't load are left out and their rows show no flag.
        if (p.load(f.absoluteFilePath()))
            m_banderes.insert(f.completeBaseName().toUpper(), p);
    }

    auto *layout = new QVBoxLayout(this);
    TbEntrena = new QToolBar(this);
    TbEntrena->setObjectName(QStringLiteral("TbEntrena"));
    layout->addWidget(TbEntrena);
    const char *const icones[] = {"new", "delete", nullptr, "print", nullptr, "exit"};
    const QString tips[] = {msgRegistre(279) + QLatin1Char(' ') + msgRegistre(268), msgRegistre(95) + QLatin1Char(' ') + msgRegistre(268), QString(),
                            QString(), QString(), msgRegistre(198)};
    // Buttons are numbered from 1 as in boto, while m_botons counts from 0, so button 4 is
    // m_botons[3]. The hidden third and fifth hold their places so that the numbers of the others
    // don't shift.
    for (int b = 1; b <= 6; ++b) {
        QAction *a = TbEntrena->addAction(icones[b - 1] ? common::pictureIcon(QLatin1String(icones[b - 1])) : QIcon(),
                                          QString(tips[b - 1]).remove(QLatin1Char('&')));
        a->setObjectName(QStringLiteral("TbEntrena%1").arg(b));
        a->setToolTip(a->text());
        a->setVisible(b != 3 && b != 5);
        m_botons << a;
    }
    m_botons[3]->setEnabled(bool(hooks().imprimirTerritorial));
    connect(m_botons[3], &QAction::triggered, this, [this] { imprimir(); });
    connect(m_botons[0], &QAction::triggered, this, [this] { afegir(); });
    connect(m_botons[1], &QAction::triggered, this, [this] { esborrar(); });
    connect(m_botons[5], &QAction::triggered, this, [this] { close(); });

    auto *capcalera = new QHBoxLayout;
    ImTer = new QLabel(this);
    QPixmap bandera;
    if (bandera.load(common::Paths::parentFile(QStringLiteral("Flags/") + sigla.toUpper() + QStringLiteral(".bmp"))))
        ImTer->setPixmap(bandera.scaledToHeight(twipsToPixels(360)));
    LbTer = new QLabel(federacio, this);
    LbSig = new QLabel(sigla, this);
    capcalera->addWidget(ImTer);
    capcalera->addWidget(LbTer, 1);
    capcalera->addWidget(LbSig);
    layout->addLayout(capcalera);

    SgLlistat = new QTableWidget(this);
    SgLlistat->setObjectName(QStringLiteral("SgLlistat"));
    SgLlistat->setColumnCount(4);
    SgLlistat->setHorizontalHeaderLabels({QString(), QString(), msgRegistre(268), msgRegistre(269)});
    SgLlistat->setColumnWidth(ColSelec, twipsToPixels(500));
    SgLlistat->setColumnWidth(ColLogo, twipsToPixels(500));
    SgLlistat->setColumnWidth(ColFederacio, twipsToPixels(3500));
    SgLlistat->setColumnWidth(ColAbre, twipsToPixels(1000));
    SgLlistat->horizontalHeader()->setStretchLastSection(true);
    SgLlistat->setSelectionBehavior(QAbstractItemView::SelectRows);
    const QString alcada = common::Settings::read(QStringLiteral("LlistatGeneral"), QStringLiteral("4RowHeight"));
    // The stored height is in twips, with 360 (a quarter of an inch) when none is stored. The font
    // height plus 2 is the floor, so a small setting can't cut the text.
    SgLlistat->verticalHeader()->setDefaultSectionSize(
        qMax(fontMetrics().height() + 2, twipsToPixels(alcada.trimmed().isEmpty() ? 360 : common::Settings::leadingNumber(alcada))));
    layout->addWidget(SgLlistat, 1);
    // Connected before the first load, so carregar has to raise m_carregant while it puts the
    // items in.
    connect(SgLlistat, &QTableWidget::cellChanged, this, [this](int f, int c) { celaCanviada(f, c); });
    // A click on the flag moves the cursor on to the name, the first text column of the row.
    connect(SgLlistat, &QTableWidget::cellClicked, this, [this](int f, int c) {
        if (c == ColLogo)
            SgLlistat->setCurrentCell(f, ColFederacio);
    });

    try {
        m_db = std::make_unique<store::Database>(store::Database::open(
            common::Paths::programFile(QStringLiteral("General.mdb")), QStringLiteral(";pwd=") + st::Contrasenya));
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    carregar();
    resize(twipsToPixels(6500), twipsToPixels(5000));
    // Centred across the screen, with a third of the free height above: on a 720 pixel area a 420
    // pixel window leaves 300, so 100 go above and 200 below.
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    move(pantalla.x() + (pantalla.width() - width()) / 2, pantalla.y() + (pantalla.height() - height()) / 3);
}

Territorial::~Territorial()
{
    // Done in the destructor's body, while the table, the row lists and m_db still exist, so a
    // cell change raised by closing an editor still finds them.
    common::tancarEditorsOberts(this, true);
}

QAction *Territorial::boto(int n) const
{
    // A number outside the bar gives a null pointer instead of reading past the list.
    return m_botons.value(n - 1);
}

// Empties the table and both row lists and reads them again, keeping the three in step: index f
// means the same record in each. The cursor then goes to the row asked for.
void Territorial::carregar(int fila)
{
    m_carregant = true;
    m_files.clear();
    m_mostrades.clear();
    SgLlistat->setRowCount(0);
    if (m_db) {
        try {
            store::Query q = m_db->query(
                QStringLiteral("select rowid, selec, federacio, abre from Federacio where Ter = ? order by Federacio"), {m_sigla});
            while (q.next()) {
                const int f = SgLlistat->rowCount();
                SgLlistat->insertRow(f);
                auto *selec = new QTableWidgetItem;
                selec->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                // Any value other than 0 counts as marked; celaCanviada writes -1 for a mark and 0
                // for none.
                selec->setCheckState(q.value(1).toLongLong() != 0 ? Qt::Checked : Qt::Unchecked);
                auto *logo = new QTableWidgetItem;
                logo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                const QPixmap p = m_banderes.value(q.text(3).toUpper());
                if (!p.isNull())
                    logo->setData(Qt::DecorationRole, p.scaledToHeight(SgLlistat->verticalHeader()->defaultSectionSize() - 4));
                SgLlistat->setItem(f, ColSelec, selec);
                SgLlistat->setItem(f, ColLogo, logo);
                SgLlistat->setItem(f, ColFederacio, new QTableWidgetItem(q.text(2)));
                SgLlistat->setItem(f, ColAbre, new QTableWidgetItem(q.text(3)));
                m_files << q.value(0).toLongLong();
                m_mostrades << FilaMostrada{q.value(0).toLongLong(), q.text(2), q.text(3)};
            }
        } catch (const store::StoreError &) {
        }
    }
    // The row is held within the table: asking for row 4 when only four remain selects row 3, the
    // last.
    if (SgLlistat->rowCount() > 0)
        SgLlistat->setCurrentCell(qBound(0, fila, SgLlistat->rowCount() - 1), ColFederacio);
    m_carregant = false;
}

// Saves one cell the user changed. The mark is written directly, while the name and abbreviation
// go through canviarCella with the value shown before, which may refuse the change or find the
// record gone. The flag column matches neither branch.
void Territorial::celaCanviada(int fila, int columna)
{
    // The row bound also covers a change raised for a row not yet entered in m_files.
    if (m_carregant || !m_db || fila >= m_files.size())
        return;
    QTableWidgetItem *item = SgLlistat->item(fila, columna);
    const qint64 id = m_files[fila];
    FilaMostrada &mostrada = m_mostrades[fila];
    try {
        if (columna == ColSelec) {
            // The mark alone, on the federation's record.
            if (m_db->execute(QStringLiteral("update Federacio set selec = ? where rowid = ?"),
                              {item->checkState() == Qt::Checked ? -1 : 0, id})
                == 0) {
                common::Dialogs::message(this, QMessageBox::Warning, msgRegistre(440), msgRegistre(1330));
                mostrarDeNou(fila);
            }
        } else if (columna == ColFederacio || columna == ColAbre) {
            QString text = textTeclejat(item->text());
            // The cut comes after textTeclejat, so its result is what gets limited to four
            // characters: "ABCDE" is saved as "ABCD".
            if (columna == ColAbre)
                text = text.left(4);
            const QString mostrat = columna == ColAbre ? mostrada.abre : mostrada.nom;
            const ResultatCanviCella r =
                canviarCella(*m_db, Federacions, id, columna == ColAbre ? QStringLiteral("abre") : QStringLiteral("Federacio"),
                             text.isEmpty() ? QVariant() : QVariant(text), mostrat, st::Idioma, preguntador(this));
            if (r.perdut) {
                mostrarDeNou(fila);
                return;
            }
            if (!r.desat) {
                // The cell keeps the value it showed.
                m_carregant = true;
                item->setText(mostrat);
                m_carregant = false;
                const int c = r.columnaCursor >= 0 ? r.columnaCursor : columna;
                // Put off until control returns to the event loop, so the cursor moves after the
                // view has finished with the edit that raised this signal.
                QTimer::singleShot(0, this, [this, fila, c] { SgLlistat->setCurrentCell(fila, c); });
                return;
            }
            (columna == ColAbre ? mostrada.abre : mostrada.nom) = text;
            // The cell takes the text as saved, which can differ from what was typed. A renamed
            // row stays where it is, since the order by name is applied only by carregar.
            m_carregant = true;
            item->setText(text);
            if (columna == ColAbre) {
                const QPixmap p = m_banderes.value(text.toUpper());
                SgLlistat->item(fila, ColLogo)->setData(
                    Qt::DecorationRole,
                    p.isNull() ? QVariant() : QVariant(p.scaledToHeight(SgLlistat->verticalHeader()->defaultSectionSize() - 4)));
            }
            m_carregant = false;
        }
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
}

void Territorial::mostrarDeNou(int fila)
{
    // The load waits for the event loop because it deletes the table's items and clears
    // m_mostrades, and celaCanviada may still be holding an item and a reference into that list.
    QTimer::singleShot(0, this, [this, fila] { carregar(fila); });
}

// Inserts the record first and then adds its row at the end, marked and with empty texts for the
// user to fill. It takes its place by name at the next load.
void Territorial::afegir()
{
    if (!m_db)
        return;
    try {
        // Ter carries this federation's abbreviation; without it the query in carregar would not
        // find the new record.
        m_db->execute(QStringLiteral("insert into Federacio (selec, Ter) values (-1, ?)"), {m_sigla});
        // Read straight after the insert, before another insert on this connection can change it.
        const qint64 id = m_db->lastInsertRowId();
        m_carregant = true;
        const int f = SgLlistat->rowCount();
        SgLlistat->insertRow(f);
        auto *selec = new QTableWidgetItem;
        selec->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        selec->setCheckState(Qt::Checked);
        auto *logo = new QTableWidgetItem;
        logo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        SgLlistat->setItem(f, ColSelec, selec);
        SgLlistat->setItem(f, ColLogo, logo);
        SgLlistat->setItem(f, ColFederacio, new QTableWidgetItem);
        SgLlistat->setItem(f, ColAbre, new QTableWidgetItem);
        m_files << id;
        m_mostrades << FilaMostrada{id, QString(), QString()};
        m_carregant = false;
        SgLlistat->setFocus();
        SgLlistat->setCurrentCell(f, ColFederacio);
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
}

QString Territorial::titolNavegador() const
{
    return parentWidget() ? parentWidget()->windowTitle() : windowTitle();
}

QStringList Territorial::federacionsSeleccionades() const
{
    QList<int> files;
    for (const QModelIndex &i : SgLlistat->selectionModel()->selectedRows())
        files << i.row();
    // The selection model promises no row order, so sorting gives the names in the order of the
    // table. With nothing selected the list is empty.
    std::sort(files.begin(), files.end());
    QStringList noms;
    for (const int f : files)
        noms << (SgLlistat->item(f, ColFederacio) ? SgLlistat->item(f, ColFederacio)->text() : QString());
    return noms;
}

void Territorial::imprimir()
{
    // Calling an empty std::function throws, so the entry is tested here as well as when the
    // button is enabled.
    if (hooks().imprimirTerritorial)
        hooks().imprimirTerritorial(*this);
}

void Territorial::esborrar()
{
    // Moving the focus out of an open cell editor makes it commit, so celaCanviada runs before the
    // shown values are copied below.
    SgLlistat->setFocus();
    QList<int> files;
    for (const QModelIndex &i : SgLlistat->selectionModel()->selectedRows())
        files << i.row();
    // With no whole row selected, the row under the cursor is the one deleted.
    if (files.isEmpty() && SgLlistat->currentRow() >= 0)
        files << SgLlistat->currentRow();
    if (files.isEmpty() || !m_db)
        return;
    std::sort(files.begin(), files.end());
    QList<FilaMostrada> mostrades;
    for (int f : files)
        if (f < m_mostrades.size())
            mostrades << m_mostrades[f];
    bool fet = false;
    bool perdut = false;
    try {
        fet = esborrarFilesLlistat(*m_db, Federacions, mostrades, st::Idioma, preguntador(this), &perdut);
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(96), common::causaError(e));
    }
    // Tested before fet, because a lost record means the table is out of date whatever the result
    // was.
    if (perdut) {
        carregar(files.first());
        return;
    }
    // Reached when the deletion did not go ahead, an error included: the rows stay and the cursor
    // returns to the first of them.
    if (!fet) {
        SgLlistat->clearSelection();
        SgLlistat->setCurrentCell(files.first(), ColFederacio);
        return;
    }
    // The first deleted position becomes the cursor row: after deleting rows 1 and 2 of five, it
    // lands on row 1, which was row 3.
    carregar(files.first());
}

// Takes the federation's name from column 2 of the browser's current row, so that row must be the
// one sigla belongs to. Returns only once the window is closed.
void mostrarTerritorial(Form7 &navegador, const QString &sigla)
{
    const int fila = navegador.filaActual();
    const QString nom = navegador.cella(fila, 2).toString();
    Territorial t(nom, sigla, &navegador);
    t.exec();
}

}  // namespace registry::ui
