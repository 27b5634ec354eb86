// The registry's record cards: the combos' lists, the records a card walks through, showing a
// record and reading the boxes back, and the browse and editing states.
#include "registry/ui/fitxes.h"

#include "registry/edats.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "registry/ui/fitxes_detail.h"
#include "registry/ui/form7.h"
#include "registry/ui/textos.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace registry::ui {

namespace st = common::state;
using namespace fitxes_detail;
using common::units::twipsToPixels;

namespace {

using registry::llegirData;

// An empty text becomes a null value, so an empty box and a Null column compare as equal and a
// save sees no change between them.
QVariant textOBuit(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// A combo whose drop-down shows the name and, on grey, the abbreviation.
void omplirCombo(QComboBox *cb, store::Database &db, const QString &sql, int ampladaNom, int ampladaFed)
{
    // The combo owns the model. Its column count matters beyond the display: posarFed looks up
    // abbreviations only in a model with two columns.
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
    // Changing the model resets the current entry, so the text on show is kept and put back at the
    // end.
    const QString text = cb->currentText();
    cb->setModel(model);
    if (dues) {
        auto *vista = new QTableView(cb);
        vista->horizontalHeader()->hide();
        vista->verticalHeader()->hide();
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        vista->setShowGrid(false);
        // The view receives the combo's model here; column widths set earlier would have no
        // columns to apply to.
        cb->setView(vista);
        vista->setColumnWidth(0, twipsToPixels(ampladaNom));
        vista->setColumnWidth(1, twipsToPixels(ampladaFed));
        vista->setMinimumWidth(twipsToPixels(ampladaNom + ampladaFed) + 20);
    }
    cb->setModelColumn(0);
    cb->setEditText(text);
}

}  // namespace

// Fills each card's combos. The second column of a club or federation query is the abbreviation
// that posarFed copies into a grey box, so the column order of these queries matters. CbClub holds
// clubs for gymnasts and coaches but federations for judges and clubs.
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

// Builds m_files, the records the navigator walks, with the browser's order and selection, and
// shows the browser's current record or, if the list lacks it, the first. The card is armed only
// at the end; without a database it stays unarmed with an empty list.
void FitxaRegistre::obrirRegistres()
{
    FitxaArmada = false;
    m_files.clear();
    if (!m_db)
        return;
    DescripcioLlistat d = m_navegador ? m_navegador->descripcio() : descripcioInicial(llistatDeFitxa(m_tipus));
    // The list read must be of this card's own kind, whatever the description says.
    d.tipus = llistatDeFitxa(m_tipus);
    const qint64 actual = m_navegador ? m_navegador->rowidActual() : -1;
    try {
        m_files = registresDeLlistat(*m_db, d, st::TextCap);
        if (m_files.isEmpty() && d.ambSeleccio) {
            // A selection with no record: the browser shows the whole list again.
            if (m_navegador && m_navegador->CbSelec->count() > 0)
                m_navegador->CbSelec->setCurrentIndex(0);
            // The description was copied before the browser's combo was reset, so its selection
            // has to be removed by hand before the second read.
            d.ambSeleccio = false;
            d.seleccio.clear();
            m_files = registresDeLlistat(*m_db, d, st::TextCap);
        }
    } catch (const store::StoreError &e) {
        common::Dialogs::message(this, QMessageBox::Critical, msgRegistre(440), common::causaError(e));
    }
    if (!m_files.isEmpty())
        mostrarRegistre(m_files.contains(actual) ? actual : m_files.first());
    FitxaArmada = true;
}

// Starts the card in its mode. It relies on obrirRegistres having filled m_files and m_originals,
// since the delete mode acts on the record shown. An import takes precedence over the mode.
bool FitxaRegistre::iniciar()
{
    if (m_importacio) {
        // This must come first: it empties the boxes and would wipe the imported values. It also
        // leaves the card in editing, so they can be saved at once.
        BtNou_Click();
        DadesImportacio &d = *m_importacio;
        // Without a code from the import, the proposal made by BtNou_Click stays.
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
            // Nothing to delete: the card counts as closed without notifying the browser.
            m_tancada = true;
            return false;
        }
        BtBorrar_Click();
        // BtBorrar_Click closes the card itself in this mode, except when it returns early.
        if (!m_tancada)
            tancar();
        return false;
    default:
        // An empty list starts a new record, but m_mode stays 0, so a cancel returns to browsing
        // with blank boxes instead of closing the card.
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
    // The caller's arming is remembered and restored, so this can be called with the card armed or
    // not.
    const bool armada = FitxaArmada;
    FitxaArmada = false;
    try {
        m_registre = llegirRegistre(*m_db, m_tipus, rowid);
    } catch (const store::StoreError &) {
        // A record that cannot be read is shown as blank boxes, and its rowid becomes -1 below,
        // which disables the delete button.
        m_registre.clear();
    }
    // Column names are compared without regard to case, because the spelling in the box tables
    // need not match that of the record. A missing column gives a null value, shown as an empty
    // box.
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
            // A missing or unreadable date shows as the combo's empty value, which llegirCaixes
            // turns back into Null.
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
    // The rowid must be set before recordarOriginals, which keeps the boxes' values only for a
    // stored record. The boxes and picture flags must be settled by then too, as it reads them
    // through llegirCaixes.
    m_originals.rowid = m_registre.isEmpty() ? -1 : rowid;
    recordarOriginals();
    FitxaArmada = armada;
}

// Empties the boxes, the picture and m_registre, but leaves m_originals and FitxaArmada alone:
// callers disarm the card first and reset the originals where they need to.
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

// Turns the boxes into a record, by column. Empty boxes become Null, except the licence code,
// which stays a text. A date equal to dataBuida also becomes Null: for a gymnast, 1898-12-31 means
// no date.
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
    // The picture goes in only when it was replaced or removed, so an ordinary save leaves the
    // stored one untouched. An empty m_foto means removed and gives Null.
    if (m_fotoCanviada)
        r.insert(QStringLiteral("Fotos"), m_foto.isEmpty() ? QVariant() : QVariant(m_foto));
    if (m_buscarBuidat)
        r.insert(QStringLiteral("BuscarCognom"), QVariant());
    return r;
}

// Keeps the state a later save is compared with. It must run after the boxes are filled, because
// it reads them and not the database record.
void FitxaRegistre::recordarOriginals()
{
    const Registre r = llegirCaixes();
    m_originals.nom = RegistreNou ? QString() : nomVisible(m_tipus, r);
    m_originals.codi = codiDeText(m_tx[0]->text());
    m_originals.llicenciaFed = r.value(QStringLiteral("LicenciaFed")).toString();
    // The federation box is number 4 on the club card and 8 on the others, as in esGris.
    m_originals.fed = m_tx[m_tipus == TipusFitxa::Club ? 4 : 8]->text();
    // What the boxes showed, as a save reads them (trimmed): a save writes only what differs.
    m_originals.caixes.clear();
    // Null values have no text type and are kept as they are. Texts are trimmed: a stored " Vic "
    // is remembered as "Vic", which is also what BtGravar_Click leaves in the box, so the spaces
    // alone do not count as a change.
    if (!RegistreNou && m_originals.rowid >= 0)
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            m_originals.caixes.insert(it.key(), it.value().typeId() == QMetaType::QString
                                                    ? textOBuit(it.value().toString().trimmed())
                                                    : it.value());
}

// ---------------------------------------------------------------------------------------------
// States

bool FitxaRegistre::editant() const
{
    // The editing state has no variable of its own: it is read from the first navigator button,
    // which only estatEdicio and estatNavegacio should switch. Disabling that button for another
    // reason would make the card believe it is editing. Before the buttons exist the answer is
    // false.
    return !m_dire.isEmpty() && !m_dire[0]->isEnabled();
}

void FitxaRegistre::estatNavegacio()
{
    BtNou->setEnabled(true);
    BtGravar->setEnabled(false);
    BtBorrar->setText(msgRegistre(95));
    // Only a stored record can be deleted; after blank boxes or a failed read the rowid is -1.
    BtBorrar->setEnabled(m_originals.rowid >= 0);
    for (QPushButton *b : m_dire)
        b->setEnabled(true);
    if (BtEquips)
        BtEquips->setEnabled(true);
}

// Enters editing: save and cancel are enabled, new and the whole navigator, its close button
// included, are disabled. The teams button stays usable because BtEquips_Click saves first.
void FitxaRegistre::estatEdicio()
{
    BtGravar->setEnabled(true);
    BtNou->setEnabled(false);
    BtBorrar->setText(msgRegistre(71));
    BtBorrar->setEnabled(true);
    for (QPushButton *b : m_dire)
        b->setEnabled(false);
}

// The first change by the user moves the card into editing; later ones find it there already, and
// those made by code while disarmed are ignored.
void FitxaRegistre::canviUsuari()
{
    if (FitxaArmada && !editant())
        estatEdicio();
}

// Fills the federation box with the abbreviation of the name in the combo. The name is trimmed and
// matched without regard to case, so " vic " finds "Vic"; the first match wins. Combos with a
// single column, or cards without the box, are left alone.
void FitxaRegistre::posarFed(QComboBox *cb, QLineEdit *box)
{
    auto *model = qobject_cast<QStandardItemModel *>(cb->model());
    if (!model || model->columnCount() < 2 || !box)
        return;
    const QString text = cb->currentText().trimmed();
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
}  // namespace registry::ui
