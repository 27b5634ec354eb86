/*
 * Lets the user choose, edit, create and delete the points criteria kept in General.mdb. The combo
 * picks a criterion, seleccionar() fills the grid with its places and points, and an edited cell
 * is written to the database at once, without waiting for BtAcord. What BtAcord settles is the
 * choice: the name goes to m_nomCriteri and, when agreed, to the settings as the default.
 * NouCriteri creates a criterion and hands its name back through afegirCriteri(). Databases are
 * opened for one operation at a time and not held while the dialog waits.
 */
#include "queries/ui/criteri.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <optional>

#include "common/paths.h"
#include "common/settings.h"
#include "common/ui/editorsoberts.h"
#include "common/ui/textnet.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/situar.h"
#include "common/ui/botons.h"
#include "queries/criteris.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace queries {

namespace {

// A value that is not a number, a write to the registry that failed.
constexpr int MissatgePuntsIncorrectes = 237;
constexpr int MissatgeRegistreNoDesat = 1397;

// Points as a person types them: the whole text, blanks at its two ends aside, is the number, with a
// comma or a point before its decimals. Anything else (letters, a blank inside, an empty text) is none.
std::optional<double> puntsTeclejats(const QString &text)
{
    // For example, " 12,5 " gives 12.5, "7." gives 7 and ".5" gives 0.5, while "1,2,3", "1 2" and
    // "" give none.
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Needs at least one digit, before or after the point, and allows no exponent. Being static,
    // the expression is compiled once.
    static const QRegularExpression nombre(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!nombre.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// The points cells take digits only.
class DelegatPunts : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Takes the standard editor and, when it is a line edit, adds the validator to it. The pattern
    // also matches an empty text, so a cell can be cleared. The validator belongs to the editor
    // and goes with it.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
            QObject::connect(e, &QLineEdit::inputRejected, e, [] { QApplication::beep(); });
        }
        return w;
    }
};

// The stock criterion cannot be changed: every key but Tab beeps and is dropped.
class FiltreCriteriEstoc : public QObject {
public:
    // Takes a function and not a fixed flag because the chosen criterion changes while the filter
    // is installed; it is asked again at each key press.
    FiltreCriteriEstoc(QObject *parent, std::function<bool()> estoc) : QObject(parent), m_estoc(std::move(estoc)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && m_estoc()) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Tab and Backtab pass so that the keyboard can still leave the grid. Returning true
            // ends the event here, before the grid can act on it.
            if (key != Qt::Key_Tab && key != Qt::Key_Backtab) {
                QApplication::beep();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_estoc;
};

// The query window's build reads the default criterion from this same section and key, written out
// there as literals, so a change here has to be made there as well.
const QString SeccioCriteri = QStringLiteral("Criteri de puntuacio");
const QString ClauCriteri = QStringLiteral("NomCriteri");

}  // namespace

// Runs before the base class deletes the child widgets, so the open editors are dealt with while
// the grid still exists.
Criteri::~Criteri()
{
    common::tancarEditorsOberts(this, true);
}

// In Qt both accept() and reject() go through done(), so open editors are closed before the dialog
// ends, whichever button was used.
void Criteri::done(int r)
{
    common::tancarEditorsOberts(this);
    QDialog::done(r);
}

// Fills the combo and the grid before connecting their signals, so the first load goes through one
// direct call of seleccionar() and writes nothing back.
Criteri::Criteri(QWidget *parent, QString &nomCriteri) : QDialog(parent), m_nomCriteri(nomCriteri)
{
    setObjectName(QStringLiteral("Criteri"));
    setWindowTitle(common::Missatge(183));
    m_general = common::Paths::programFile(QStringLiteral("General.mdb"));
    auto *v = new QVBoxLayout(this);
    CbCriteri = new QComboBox(this);
    v->addWidget(CbCriteri);
    SgCriteri = new QTableWidget(this);
    SgCriteri->setColumnCount(2);
    SgCriteri->setHorizontalHeaderLabels({common::Missatge(186), common::Missatge(123)});
    SgCriteri->verticalHeader()->hide();
    SgCriteri->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    SgCriteri->setMinimumHeight(260);
    SgCriteri->setItemDelegateForColumn(1, new DelegatPunts(SgCriteri));
    // The filter is owned by the grid, and its function compares the combo's current text with the
    // stock name at each key.
    SgCriteri->installEventFilter(
        new FiltreCriteriEstoc(SgCriteri, [this] { return CbCriteri->currentText() == criteriEstoc(); }));
    v->addWidget(SgCriteri);
    auto *h = new QHBoxLayout;
    BtCriteri = new QPushButton(common::Missatge(184), this);
    BtBorrar = new QPushButton(common::Missatge(95), this);
    BtAcord = new QPushButton(common::Missatge(70), this);
    BtAnular = new QPushButton(common::Missatge(71), this);
    h->addWidget(BtCriteri);
    h->addWidget(BtBorrar);
    h->addStretch();
    h->addWidget(BtAcord);
    h->addWidget(BtAnular);
    v->addLayout(h);
    BtAcord->setDefault(true);
    common::ampladaBotons(this);

    QStringList noms;
    // If the database cannot be read the list stays empty and the dialog still opens.
    try {
        store::Database db = store::Database::openReadOnly(m_general);
        noms = nomsCriteris(db);
    } catch (const std::exception &) {
    }
    CbCriteri->addItems(noms);
    // The name passed in goes before the default in the settings. A name that is not in the list
    // falls back to the first entry.
    QString tria = m_nomCriteri;
    if (tria.isEmpty())
        tria = common::Settings::read(SeccioCriteri, ClauCriteri);
    const int i = tria.isEmpty() ? -1 : noms.indexOf(tria);
    CbCriteri->setCurrentIndex(i < 0 ? 0 : i);
    seleccionar();
    if (i <= 0)
        BtBorrar->setEnabled(false);

    connect(CbCriteri, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { seleccionar(); });
    // Runs when a cell's content changes, and saves it straight away. Column 0 holds the place and
    // is not data to save.
    connect(SgCriteri, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        if (it->column() != 1)
            return;
        // The points are the number typed (an empty cell: none); anything else is refused with a
        // word, as a write that fails is, and the grid shows the stored points again.
        const QString t = it->text().trimmed();
        const std::optional<double> valor = puntsTeclejats(t);
        QString error;
        // An empty cell is valid and is stored as a null value, which removes the points; "0" is a
        // number and is stored as 0.
        if (!t.isEmpty() && !valor) {
            error = common::Missatge(MissatgePuntsIncorrectes) + QStringLiteral(": ") + t;
        } else {
            try {
                store::Database db = store::Database::open(m_general, common::connexioPrograma());
                // The place is read from column 0 of the same row, not derived from the row's
                // position, so places need not run without gaps.
                posarPunts(db, CbCriteri->currentText(), SgCriteri->item(it->row(), 0)->text().toInt(),
                           valor ? QVariant(*valor) : QVariant());
            } catch (const store::StoreError &e) {
                error = common::Missatge(MissatgeRegistreNoDesat) + QLatin1Char(' ') + common::causaError(e);
            }
        }
        if (!error.isEmpty()) {
            common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(236), error);
            // Once the grid's editor has closed: the item in hand belongs to the grid refilled.
            QTimer::singleShot(0, this, [this] { seleccionar(); });
        }
    });
    connect(BtAcord, &QPushButton::clicked, this, [this] { BtAcord_Click(); });
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtBorrar, &QPushButton::clicked, this, [this] { BtBorrar_Click(); });
    connect(BtCriteri, &QPushButton::clicked, this, [this] {
        NouCriteri d(this);
        d.exec();
    });
    resize(420, 420);
    common::situarFinestra(this);
}

// Reloads the grid from the database for the criterion in the combo. It also serves to undo a
// refused edit, since it shows what is stored and not what was typed. A failed read gives an empty
// grid.
void Criteri::seleccionar()
{
    const QString nom = CbCriteri->currentText();
    QVector<PuntsLloc> llocs;
    try {
        store::Database db = store::Database::openReadOnly(m_general);
        llocs = llocsCriteri(db, nom);
    } catch (const std::exception &) {
    }
    const bool estoc = nom == criteriEstoc();
    // Filling the cells would raise itemChanged, and its handler would write each value straight
    // back to General.mdb. The block lasts until the method ends.
    QSignalBlocker b(SgCriteri);
    SgCriteri->setRowCount(llocs.size());
    for (int r = 0; r < llocs.size(); ++r) {
        auto *lloc = new QTableWidgetItem(QString::number(llocs[r].lloc));
        // Enabled but neither selectable nor editable: the place identifies the row when its
        // points are saved.
        lloc->setFlags(Qt::ItemIsEnabled);
        lloc->setTextAlignment(Qt::AlignCenter);
        lloc->setBackground(QColor(192, 192, 192));
        lloc->setForeground(QColor(0, 128, 255));
        QFont f = lloc->font();
        f.setBold(true);
        lloc->setFont(f);
        SgCriteri->setItem(r, 0, lloc);
        // Points never set show as an empty cell, so they can be told apart from a stored 0.
        auto *punts = new QTableWidgetItem(llocs[r].punts.isNull() ? QString() : llocs[r].punts.toString());
        punts->setTextAlignment(Qt::AlignCenter);
        // Left without the editable flag, the cells of the stock criterion open no editor, by
        // mouse either; the key filter covers the keyboard.
        if (estoc)
            punts->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        SgCriteri->setItem(r, 1, punts);
    }
    BtBorrar->setEnabled(!estoc && !nom.isEmpty());
}

// NouCriteri calls this once the criterion exists in the database, so seleccionar() can read its
// places. The new name goes to the end of the list and becomes current.
void Criteri::afegirCriteri(const QString &nom)
{
    CbCriteri->addItem(nom);
    CbCriteri->setCurrentIndex(CbCriteri->count() - 1);
    seleccionar();
}

// The choice for this query and the stored default are separate. With default A and B chosen, Yes
// stores B as the default and No keeps A, but m_nomCriteri becomes B either way. With no default
// stored, the choice becomes the default without a question.
void Criteri::BtAcord_Click()
{
    const QString nom = CbCriteri->currentText();
    const QString defecte = common::Settings::read(SeccioCriteri, ClauCriteri);
    if (!defecte.isEmpty() && defecte != nom) {
        const auto r = common::Dialogs::message(this, QMessageBox::Question, common::Missatge(183),
                                                common::Missatge(503) + QLatin1Char(' ') + nom.toUpper() +
                                                    QLatin1Char(' ') + common::Missatge(504),
                                                QMessageBox::Yes | QMessageBox::No);
        if (r == QMessageBox::Yes)
            common::Settings::write(SeccioCriteri, ClauCriteri, nom);
    } else if (defecte.isEmpty()) {
        common::Settings::write(SeccioCriteri, ClauCriteri, nom);
    }
    m_nomCriteri = nom;
    accept();
}

void Criteri::BtBorrar_Click()
{
    const QString nom = CbCriteri->currentText();
    const auto r = common::Dialogs::message(this, QMessageBox::Question, common::Missatge(96),
                                            common::Missatge(185) + QLatin1Char(' ') + nom.toUpper() +
                                                QStringLiteral(" ? ."),
                                            QMessageBox::Yes | QMessageBox::No);
    if (r != QMessageBox::Yes)
        return;
    try {
        store::Database db = store::Database::open(m_general, common::connexioPrograma());
        esborrarCriteri(db, nom);
    } catch (const store::StoreError &e) {
        // Not deleted: said with its cause, and the criterion stays listed and chosen.
        common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(96),
                                 common::Missatge(MissatgeRegistreNoDesat) + QLatin1Char(' ') + common::causaError(e));
        return;
    }
    // The deleted name must not remain as the chosen one. It is emptied here and filled again
    // below, once the combo shows another criterion.
    if (nom == m_nomCriteri)
        m_nomCriteri.clear();
    const int i = CbCriteri->currentIndex();
    {
        // Removing an entry and moving the index would each fire the combo's signal and reload the
        // grid. With the signals blocked, the single call below loads the final choice.
        QSignalBlocker b(CbCriteri);
        CbCriteri->removeItem(i);
        // Moves to the entry before the deleted one, so removing index 3 selects 2, and removing
        // index 0 stays at 0.
        CbCriteri->setCurrentIndex(std::max(0, i - 1));
    }
    seleccionar();
    // Takes the criterion now shown at once, without waiting for BtAcord.
    if (m_nomCriteri.isEmpty())
        m_nomCriteri = CbCriteri->currentText();
}

// Asks for a name and a number from 1 to 999 for a new criterion. The parent is kept as a Criteri
// because the created name is reported back to it.
NouCriteri::NouCriteri(Criteri *parent) : QDialog(parent), m_criteri(parent)
{
    setObjectName(QStringLiteral("NouCriteri"));
    setWindowTitle(common::Missatge(187));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    TxSub = new QSpinBox(this);
    TxSub->setRange(1, 999);
    TxSub->setValue(1);
    TxSub->setAlignment(Qt::AlignCenter);
    TxNom = new QLineEdit(this);
    form->addRow(common::Missatge(188), TxSub);
    form->addRow(common::Missatge(189), TxNom);
    v->addLayout(form);
    auto *h = new QHBoxLayout;
    h->addStretch();
    BtAcord = new QPushButton(common::Missatge(70), this);
    BtAnular = new QPushButton(common::Missatge(71), this);
    BtAcord->setDefault(true);
    h->addWidget(BtAcord);
    h->addWidget(BtAnular);
    v->addLayout(h);
    // A typed apostrophe becomes an acute accent.
    connect(TxNom, &QLineEdit::textEdited, this, [this](const QString &t) {
        if (t.contains(QLatin1Char('\''))) {
            // setText moves the cursor to the end, so its position is saved and put back; one
            // character replaces another, so it still fits. setText does not raise textEdited, and
            // the handler does not call itself.
            const int pos = TxNom->cursorPosition();
            TxNom->setText(QString(t).replace(QLatin1Char('\''), QChar(0x00B4)));
            TxNom->setCursorPosition(pos);
        }
    });
    connect(BtAcord, &QPushButton::clicked, this, [this] { BtAcord_Click(); });
    connect(BtAnular, &QPushButton::clicked, this, &QDialog::reject);
    common::ampladaBotons(this);
    adjustSize();
    common::situarFinestra(this);
}

void NouCriteri::BtAcord_Click()
{
    // Done before the name is read, so that the text stored, compared and listed is the one left
    // in the field.
    common::retallarText(TxNom);
    const QString nom = TxNom->text();
    queries::ResultatNouCriteri resultat = queries::ResultatNouCriteri::Res;
    try {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                   common::connexioPrograma());
        resultat = crearCriteri(db, nom, TxSub->value());
    } catch (const store::StoreError &e) {
        // Not made: said with its cause, and the dialog stays open with what was typed.
        common::Dialogs::message(this, QMessageBox::Critical, windowTitle(),
                                 common::Missatge(MissatgeRegistreNoDesat) + QLatin1Char(' ') + common::causaError(e));
        TxNom->setFocus();
        return;
    }
    // The two refusals return and keep the dialog open: a reserved name is cleared, a duplicate
    // stays so that it can be amended. Creat and Res close it, and of these just Creat adds a name
    // to the parent's list.
    switch (resultat) {
    case queries::ResultatNouCriteri::NomReservat:
        common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(191), common::Missatge(190));
        TxNom->clear();
        TxNom->setFocus();
        return;
    case queries::ResultatNouCriteri::Duplicat:
        common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(191), common::Missatge(192));
        TxNom->setFocus();
        return;
    case queries::ResultatNouCriteri::Creat:
        // The database opened above is closed by now, before the parent opens it again to load the
        // new criterion.
        m_criteri->afegirCriteri(nom);
        break;
    case queries::ResultatNouCriteri::Res:
        break;
    }
    accept();
}

}  // namespace queries
