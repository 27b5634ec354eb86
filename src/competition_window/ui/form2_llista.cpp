// The participant list of the competition window: editing in the grid (the rules of a changed
// cell), the keys of each column and workstation state, moving over hidden apparatus, the new row,
// deleting, withdrawals and renumbering.
#include "competition_window/ui/form2.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <utility>

#include "common/dates.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/textnet.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "competition_window/datacontrol.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "competition_window/llista.h"
#include "competition_window/ui/form8.h"
#include "scoring/identitat.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/jetfunctions.h"

namespace competition_window {

namespace st = common::state;
using common::Dialogs;
using common::Missatge;

namespace {

store::Database obrirCompeticio()
{
    return store::Database::open(st::NomBaseDades, common::connexioCompeticio());
}

store::Database obrirGeneral()
{
    return store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), common::connexioPrograma());
}

bool esAparell(int column)
{
    return column >= 6 && column <= 11;
}

bool totDigits(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

// A birth date as typed ("12/05/2009", "12/5/09") or as the list shows it.
QDate llegirData(const QString &t)
{
    return common::dataTeclejada(t);
}

// Editing keys: those that change a cell (a character, Delete, Backspace, F2, Enter); moving keys
// are never discarded.
bool teclaEdicio(const QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_F2:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        break;
    }
    return !e->text().isEmpty() && e->text().at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

}  // namespace

// The editors of the list's cells: drop-down lists for the category, the club and the group; a
// line for the rest, which accepts per column what the column may hold.
class DelegatLlista : public QStyledItemDelegate {
public:
    DelegatLlista(Form2 *form, QObject *parent) : QStyledItemDelegate(parent), m_form(form) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const int col = index.column();
        if (DataControl *dc = m_form->dropDownColumna(col)) {
            auto *cb = new QComboBox(parent);
            cb->setObjectName(QStringLiteral("SdLlista%1").arg(col));
            cb->setEditable(true);
            cb->setInsertPolicy(QComboBox::NoInsert);
            cb->addItem(st::TextCap.isEmpty() ? Missatge(8) : st::TextCap);
            for (int r = 0; r < dc->rowCount(); ++r) {
                const QString t = dc->valor(r, 0).toString();
                if (!t.isEmpty())
                    cb->addItem(t);
            }
            apostrofs(cb->lineEdit());
            m_obert = cb;
            return cb;
        }
        auto *le = new QLineEdit(parent);
        le->setObjectName(QStringLiteral("EdLlista%1").arg(col));
        le->setFrame(false);
        m_obert = le;
        if (col == 1) {
            le->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), le));
        } else if (col == 3) {
            // The view filters the editor's events through the delegate (eventFilter below).
        } else if (esAparell(col)) {
            le->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("(\\d+[.,]?\\d*)?")), le));
        } else {
            apostrofs(le);
        }
        return le;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        if (auto *cb = qobject_cast<QComboBox *>(editor))
            cb->setCurrentText(text);
        else if (auto *le = qobject_cast<QLineEdit *>(editor))
            le->setText(text);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QString text;
        if (auto *cb = qobject_cast<QComboBox *>(editor))
            text = cb->currentText();
        else if (auto *le = qobject_cast<QLineEdit *>(editor))
            text = le->text();
        if (esAparell(index.column()))
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        if (text == index.data(Qt::DisplayRole).toString() && !(index.column() == 0 && totDigits(text)))
            return;  // nothing changed
        // A box said while the cell is stored runs the event loop, and the list may be read again
        // under it, which lets this editor go; the view still closes the editor once the cell is
        // stored, so an editor let go meanwhile is deleted only after that.
        ++m_desant;
        const auto despres = qScopeGuard([this] {
            if (--m_desant == 0)
                for (const QPointer<QWidget> &w : std::exchange(m_alliberats, {}))
                    if (w)
                        w->deleteLater();
        });
        model->setData(index, text, Qt::EditRole);
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (m_desant > 0) {
            editor->hide();
            m_alliberats << editor;
            return;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The birth date: digits; any other character becomes "/" when the text is not empty and
        // does not end in "/".
        if (event->type() == QEvent::KeyPress && watched->objectName() == QLatin1String("EdLlista3")) {
            auto *le = qobject_cast<QLineEdit *>(watched);
            auto *ke = static_cast<QKeyEvent *>(event);
            const QString t = ke->text();
            if (le && !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit()) {
                if (!le->text().isEmpty() && !le->text().endsWith(QLatin1Char('/')))
                    le->insert(QStringLiteral("/"));
                else
                    QApplication::beep();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    // A typed apostrophe becomes the acute accent.
    static void apostrofs(QLineEdit *le)
    {
        if (!le)
            return;
        QObject::connect(le, &QLineEdit::textEdited, le, [le](const QString &t) {
            if (t.contains(QLatin1Char('\''))) {
                const int pos = le->cursorPosition();
                QString r = t;
                r.replace(QLatin1Char('\''), QChar(0x00B4));
                le->setText(r);
                le->setCursorPosition(pos);
            }
        });
    }

    Form2 *m_form;
    // Cells being stored, and the editors the view let go of meanwhile.
    mutable int m_desant = 0;
    mutable QList<QPointer<QWidget>> m_alliberats;

public:
    // The editor open in the list, if any.
    mutable QPointer<QWidget> m_obert;
};

bool Form2::editantLlista() const
{
    return m_delegat && m_delegat->m_obert && m_delegat->m_obert->isVisibleTo(SgGim);
}

void Form2::configurarLlista()
{
    m_delegat = new DelegatLlista(this, SgGim);
    SgGim->setItemDelegate(m_delegat);
    SgGim->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    SgGim->installEventFilter(this);
    SgGim->viewport()->installEventFilter(this);
    DtGim->setEditable(true);
    DtGim->canviCella = [this](int row, int column, const QVariant &value) {
        return SgGim_BeforeColUpdate(row, column, value);
    };
    connect(SgGim->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) { SgGim_RowColChange(cur, prev); });
}

// ---- Changed cell --------------------------------------------------------------------------

void Form2::refrescarLlista(qint64 dorsal, int column)
{
    // The list is read again once the grid has finished with the edit.
    QTimer::singleShot(0, this, [this, dorsal, column] {
        if (m_tancant)
            return;
        try {
            DtGim->Refresh();
        } catch (const store::StoreError &) {
            return;
        }
        int row = DtGim->filaDorsal(dorsal);
        if (row < 0)
            row = std::min(std::max(0, SgGim->currentIndex().row()), DtGim->rowCount() - 1);
        if (row >= 0) {
            m_movent = true;
            SgGim->setCurrentIndex(DtGim->index(row, std::max(0, column)));
            m_movent = false;
        }
        if (st::ColumnaCriteri != 0 && hooks().SeleccionarCriteri)
            hooks().SeleccionarCriteri();
    });
}

void Form2::mostrarFilaDesada(int row, qint64 dorsal, int column)
{
    // The row still under her bib is read again; a list whose bibs moved under it is read whole.
    if (DtGim->dorsal(row) == dorsal)
        DtGim->rellegirFila(row);
    else
        refrescarLlista(dorsal, column);
}

void Form2::avisarAbsents(const QString &titol, const QStringList &noms)
{
    refrescarLlista(0, std::max(0, SgGim->currentIndex().column()));
    Dialogs::message(this, QMessageBox::Warning, titol, noms.join(QLatin1Char('\n')) + QStringLiteral("\t\n\n") + Missatge(1320));
}

void Form2::dirNoDesat(const store::StoreError &e)
{
    // A write that found the file damaged saved nothing; the user is told so, in words, and that
    // opening the file again offers its repair.
    if (e.number() == store::jet::Damaged) {
        Dialogs::message(this, QMessageBox::Critical, Missatge(236), Missatge(1495));
        return;
    }
    Dialogs::message(this, QMessageBox::Critical, Missatge(236), Missatge(1114) + QLatin1Char(' ') + common::causaError(e));
}

qint64 Form2::clauActual() const
{
    const QModelIndex cur = SgGim->currentIndex();
    if (!cur.isValid() || DtGim->esFilaNova(cur.row()))
        return 0;
    return DtGim->clauGim(cur.row());
}

void Form2::avisarFilaActualAbsent(const QString &titol)
{
    const QModelIndex cur = SgGim->currentIndex();
    avisarAbsents(titol, {cur.isValid() ? DtGim->text(cur.row(), 0) : QString()});
}

bool Form2::SgGim_BeforeColUpdate(int row, int column, const QVariant &value)
{
    // Stored as the cell shows it: a tab or line break pasted in is a blank.
    QString nou = common::textNet(value.toString());
    if (!st::TextCap.isEmpty() && nou == st::TextCap)
        nou.clear();
    const bool filaNova = DtGim->esFilaNova(row);
    // The row acts on the participant it shows, known by her key; the bib it was read with is only
    // what the user sees (another computer may have given it to someone else since).
    const qint64 dorsal = filaNova ? 0 : DtGim->dorsal(row);
    const qint64 clau = filaNova ? 0 : DtGim->clauGim(row);
    const QString vell = filaNova ? QString() : DtGim->text(row, column);
    const QString nom = filaNova ? QString() : DtGim->text(row, 0);
    const auto absent = [this, nom](int titol) {
        avisarAbsents(Missatge(titol), {nom});
        return false;
    };
    try {
        store::Database db = obrirCompeticio();
        if (column == 0) {
            if (filaNova)
                st::NumFilesRanquing = 0;
            if (nou.isEmpty()) {
                // An empty name abandons the edit of the row.
                QTimer::singleShot(0, this, [this] { DtGim->tancarFilaNova(); });
                return false;
            }
            if (totDigits(nou)) {
                // A number typed into the name: the gymnast of that licence in the registry.
                const qint64 lic = nou.toLongLong();
                const qint64 licFila = filaNova ? 0 : DtGim->valor(row, 13).toLongLong();
                QTimer::singleShot(0, this, [this, filaNova, clau, licFila, nom, lic] {
                    afegirPerLlicencia(filaNova, clau, licFila, nom, lic);
                });
                return false;
            }
            if (nou == vell)
                return false;
            const auto repetit = [this, &nou] {
                Dialogs::message(this, QMessageBox::Critical, Missatge(191),
                                 Missatge(170) + QLatin1Char(' ') + nou + QLatin1Char(' ') + Missatge(229));
                return false;
            };
            if (!filaNova) {
                const std::optional<qint64> ara = scoring::dorsalDeLaClau(db, clau);
                if (!ara)
                    return absent(490);
                if (llista::nomRepetit(db, nou, *ara))
                    return repetit();
            } else if (llista::nomRepetit(db, nou, 0)) {
                return repetit();
            }
            if (filaNova) {
                const int bib = llista::dorsalLliure(db, st::SeguentDorsal);
                llista::afegirParticipant(db, nou, bib);
                st::SeguentDorsal = bib + 1;
                refrescarLlista(bib, 0);  // the new row closes with the reading
                return true;
            }
            if (!vell.isEmpty() &&
                Dialogs::message(this, QMessageBox::Warning, Missatge(490),
                                 Missatge(245) + QLatin1Char(' ') + vell + QLatin1Char('.'),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) != QMessageBox::Ok)
                return false;
            bool duplicat = false;
            const std::optional<qint64> ara = llista::ambLaClau(db, clau, [&](qint64 d) {
                if ((duplicat = llista::nomRepetit(db, nou, d)))
                    return;
                // The members of a group follow her from the name she bears now.
                const QString actual = db.scalar(QStringLiteral("select Cognoms from gim where Dorsal = ?"), {d}).toString();
                llista::canviarNom(db, d, actual, nou);
            });
            if (!ara)
                return absent(490);
            if (duplicat)
                return repetit();
            m_desk->seguirExercici();
            refrescarLlista(*ara, 0);
            return true;
        }
        if (filaNova)
            return false;
        if (column == 1) {
            const qint64 numero = nou.isEmpty() ? 0 : static_cast<qint64>(common::Settings::leadingNumber(nou));
            if (numero == 0)
                DescartarValidacio = 1;  // a cleared bib: the row takes the next free one
            else if (numero == dorsal)
                return false;
            qint64 nouDorsal = numero;
            bool ocupat = false;
            const std::optional<qint64> ara = llista::ambLaClau(db, clau, [&](qint64 d) {
                if (numero == 0)
                    nouDorsal = llista::dorsalLliure(db, st::SeguentDorsal);
                else if (d == numero)
                    return;  // she carries it already
                else if ((ocupat = llista::dorsalRepetit(db, numero)))
                    return;
                llista::canviarDorsal(db, d, nouDorsal);
            });
            if (!ara)
                return absent(244);
            if (numero == 0)
                st::SeguentDorsal = static_cast<int>(nouDorsal) + 1;
            if (ocupat) {
                Dialogs::message(this, QMessageBox::Critical, Missatge(244),
                                 Missatge(242) + QLatin1Char(' ') + nou + QLatin1Char(' ') + Missatge(229));
                return false;
            }
            m_desk->seguirExercici();
            refrescarLlista(nouDorsal, 1);
            return true;
        }
        if (column >= 2 && column <= 5) {
            QVariant valor = nou;
            if (column == 3) {
                const QDate d = llegirData(nou);
                if (!nou.isEmpty() && !d.isValid()) {
                    Dialogs::message(this, QMessageBox::Critical, Missatge(236), Missatge(237));
                    return false;
                }
                if (d == llegirData(vell) || d == DtGim->valor(row, 3).toDate())
                    return false;
                valor = d.isValid() ? QVariant(d) : QVariant();
            } else if (nou == vell) {
                return false;
            }
            if ((column == 2 || column == 4) && !vell.isEmpty()) {
                m_columnaTornada = column;
                if (Dialogs::message(this, QMessageBox::Warning, Missatge(490),
                                     Missatge(column == 2 ? 248 : 250) + QLatin1Char(' ') + nom + QLatin1Char('.'),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) != QMessageBox::Ok) {
                    m_columnaTornada = 0;
                    return false;
                }
            }
            llista::CanviIdentitat c;
            c.columna = column;
            c.nou = valor;
            c.licencia = DtGim->valor(row, 13).toLongLong();
            c.ambRot = true;
            if (column == 4 && DtClub) {
                for (int r = 0; r < DtClub->rowCount(); ++r)
                    if (store::jetCompare(DtClub->valor(r, 0).toString(), nou) == 0) {
                        c.fedClub = DtClub->value(r, QStringLiteral("Fed")).toString();
                        break;
                    }
            }
            std::unique_ptr<store::Database> general;
            if (column <= 4 && c.licencia != 0) {
                try {
                    general = std::make_unique<store::Database>(obrirGeneral());
                } catch (const store::StoreError &) {
                }
            }
            const int missatge = column == 2 ? 248 : column == 3 ? 249 : 250;
            auto pregunta = [this, missatge, nom, column] {
                const auto r = Dialogs::message(this, QMessageBox::Warning, Missatge(247),
                                                Missatge(missatge) + QLatin1Char(' ') + nom + Missatge(246),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
                if (r == QMessageBox::Yes) {
                    m_columnaTornada = column;
                    return llista::RespostaRegistre::Si;
                }
                return r == QMessageBox::No ? llista::RespostaRegistre::No : llista::RespostaRegistre::Cancel;
            };
            bool fet = false;
            std::optional<qint64> ara;
            try {
                ara = llista::ambLaClau(db, clau, [&](qint64 d) {
                    c.dorsal = d;
                    fet = llista::canviarIdentitat(db, general.get(), c, pregunta);
                });
            } catch (const store::StoreError &e) {
                if (e.number() == store::jet::DuplicateKey)
                    Dialogs::message(this, QMessageBox::Critical, Missatge(247), Missatge(251));
                else
                    dirNoDesat(e);
                return false;
            }
            if (!ara)
                return absent(490);
            if (!fet)
                return false;
            mostrarFilaDesada(row, *ara, column);
            return true;
        }
        if (esAparell(column)) {
            const llista::Nota nota = llista::normalitzarNota(nou);
            if (nota.estat == llista::Nota::MassaAlta || nota.estat == llista::Nota::MalFormada) {
                // A mark out of its format is refused; the mark stored stays.
                Dialogs::message(this, QMessageBox::Critical, Missatge(236), Missatge(237));
                return false;
            }
            st::ResultatsCanviats = 1;
            const bool conjunt = DtGim->valor(row, 17).toInt() != 0;
            llista::OpcionsTotal o;
            o.selNotes = !conjunt && st::OpcioSelNotesIndividual != 0;
            o.numNotes = st::OpcioNumNotesIndividual;
            const std::optional<qint64> ara =
                llista::ambLaClau(db, clau, [&](qint64 d) { llista::canviarNota(db, d, column - 5, nota, o); });
            if (!ara)
                return absent(490);
            mostrarFilaDesada(row, *ara, column);
            return true;
        }
    } catch (const store::StoreError &e) {
        // Any other failure is said and leaves the cell as the file holds it.
        dirNoDesat(e);
    }
    return false;
}

// ---- Adding ----------------------------------------------------------------------------------

void Form2::MnuEditarAfegir_Click()
{
    st::PosicioLlistaGim = 0;
    if (!SgGim->hasFocus())
        SgGim->setFocus(Qt::OtherFocusReason);
    if (hooks().ordreDisponible && hooks().ordreDisponible(QStringLiteral("MnuEditarAfegir"))) {
        // The participant form adds the participants.
        DtGim->tancarFilaNova();
        if (hooks().ordre)
            hooks().ordre(QStringLiteral("MnuEditarAfegir"));
        return;
    }
    // Without the participant form the name (or a registry licence) is typed into the new row.
    DtGim->obrirFilaNova();
    const QModelIndex idx = DtGim->index(DtGim->participants(), 0);
    m_movent = true;
    SgGim->setCurrentIndex(idx);
    m_movent = false;
    SgGim->scrollTo(idx);
    SgGim->edit(idx);
}

qint64 Form2::dorsalActual() const
{
    const QModelIndex cur = SgGim->currentIndex();
    if (!cur.isValid() || DtGim->esFilaNova(cur.row()))
        return 0;
    return DtGim->dorsal(cur.row());
}

void Form2::anarAParticipant(qint64 dorsal)
{
    try {
        DtGim->Refresh();
    } catch (const store::StoreError &) {
        return;
    }
    const int row = DtGim->filaDorsal(dorsal);
    if (row >= 0) {
        m_movent = true;
        SgGim->setCurrentIndex(DtGim->index(row, 0));
        m_movent = false;
    }
}

void Form2::afegirPerLlicencia(bool filaNova, qint64 clau, qint64 licenciaFila, const QString &nom, qint64 licencia)
{
    auto abandonar = [this] { DtGim->tancarFilaNova(); };
    try {
        store::Database general = obrirGeneral();
        const std::optional<llista::FitxaRegistre> fitxa = llista::buscarLlicencia(general, licencia);
        if (!fitxa) {
            Dialogs::message(this, QMessageBox::Warning, Missatge(230), Missatge(254));
            abandonar();
            return;
        }
        if (!filaNova && licenciaFila == licencia) {
            abandonar();
            return;
        }
        store::Database db = obrirCompeticio();
        if (llista::llicenciaALaCompeticio(db, licencia)) {
            Dialogs::message(this, QMessageBox::Critical, Missatge(230), Missatge(255));
            abandonar();
            return;
        }
        qint64 bib;
        if (filaNova) {
            bib = llista::dorsalLliure(db, st::SeguentDorsal);
            llista::afegirDesDeRegistre(db, bib, *fitxa);
            st::SeguentDorsal = static_cast<int>(bib) + 1;
        } else {
            // The row's participant, wherever her bib is now.
            const std::optional<qint64> ara =
                llista::ambLaClau(db, clau, [&](qint64 d) { llista::omplirDesDeRegistre(db, d, *fitxa); });
            if (!ara) {
                avisarAbsents(Missatge(230), {nom});
                return;
            }
            bib = *ara;
            m_desk->seguirExercici();
        }
        DtGim->tancarFilaNova();
        refrescarLlista(bib, 0);
    } catch (const store::StoreError &e) {
        dirNoDesat(e);
        abandonar();
    }
}

// ---- Deleting and withdrawals ---------------------------------------------------------------

int Form2::filesLlista() const
{
    int n = 0;
    for (int r = 0; r < DtGim->rowCount(); ++r)
        if (!DtGim->esFilaNova(r))
            ++n;
    return n;
}

QList<QPair<QString, QString>> Form2::participantsSeleccionats() const
{
    QList<QPair<QString, QString>> out;
    for (const QModelIndex &i : SgGim->selectionModel()->selectedRows())
        if (!DtGim->esFilaNova(i.row()))
            out << qMakePair(DtGim->text(i.row(), 0), DtGim->text(i.row(), 13));
    return out;
}

QList<int> Form2::filesSeleccionades() const
{
    QList<int> rows;
    for (const QModelIndex &i : SgGim->selectionModel()->selectedRows())
        if (!DtGim->esFilaNova(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Form2::MnuEditarEsborrar_Click()
{
    SgGim->setFocus(Qt::OtherFocusReason);
    if (DtGim->participants() == 0) {
        DtGim->tancarFilaNova();
        return;
    }
    if (editantLlista()) {
        // A row with changes not yet stored is not deleted: the list goes to its last row.
        SgGim->setCurrentIndex(DtGim->index(DtGim->participants() - 1, 0));
        return;
    }
    QList<int> rows = filesSeleccionades();
    const int actual = SgGim->currentIndex().row();
    if (DtGim->esFilaNova(actual) && rows.size() < 2) {
        DtGim->tancarFilaNova();
        return;
    }
    if (rows.isEmpty() && actual >= 0)
        rows << actual;
    esborrarFiles(rows);
}

void Form2::esborrarFiles(const QList<int> &rows, bool baixa)
{
    if (rows.isEmpty())
        return;
    if (!baixa) {
        const QString text = rows.size() == 1
                                 ? Missatge(253) + QLatin1Char(' ') + DtGim->text(rows.first(), 0).toUpper() + common::finalPregunta()
                                 : Missatge(252) + QLatin1Char(' ') + QString::number(rows.size()) + QLatin1Char(' ') +
                                       Missatge(130).toLower() + common::finalPregunta();
        if (Dialogs::message(this, QMessageBox::Warning, Missatge(96), text, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes) {
            SgGim->clearSelection();
            SgGim->setCurrentIndex(DtGim->index(std::max(0, SgGim->currentIndex().row()), 0));
            return;
        }
    }
    // Each row's participant, known by her key, found at the bib she holds now inside the one
    // transaction (withdrawals write her notebook row first): another computer's bib swap sends
    // nothing to someone else, and one it deleted or withdrew is left out and named.
    QList<QPair<qint64, QString>> qui;
    for (int r : rows)
        qui << qMakePair(DtGim->clauGim(r), DtGim->text(r, 0));
    const int primera = rows.first();
    QStringList absents;
    QList<qint64> trets;
    bool rot = false;
    try {
        store::Database db = obrirCompeticio();
        store::Transaction tx(db);
        for (const auto &[clau, nom] : qui) {
            const std::optional<qint64> d = llista::ambLaClau(db, clau, [&](qint64 dorsal) {
                if (baixa)
                    llista::donarDeBaixa(db, dorsal);
                rot = llista::esborrar(db, {dorsal}, true) || rot;
            });
            if (d)
                trets << *d;
            else
                absents << nom;
        }
        tx.commit();
    } catch (const store::StoreError &e) {
        if (e.number() == store::jet::Damaged)
            dirNoDesat(e);
        else if (baixa)
            Dialogs::message(this, QMessageBox::Critical, Missatge(103), common::causaError(e));
        if (baixa)
            SgGim->clearSelection();
        return;
    }
    if (rot)
        OrdrePasPendent = true;
    // The exercise in progress was one of theirs: there is none now (the window coming back to the
    // front would look up the freed bib, "does not exist").
    if (trets.contains(qint64(st::NumActual)))
        st::NumActual = 0;
    m_desk->seguirExercici();
    st::ResultatsCanviats = 1;
    SgGim->clearSelection();
    try {
        DtGim->Refresh();
        // The kind of competition now (only gymnasts, only groups, or both) and the switches between
        // individual and group rankings that follow it.
        store::Database db = obrirCompeticio();
        const int grups = db.scalar(QStringLiteral("select count(*) from gim where Conjunt = true")).toInt();
        const int individuals = db.scalar(QStringLiteral("select count(*) from gim where Conjunt = false")).toInt();
        st::TipusParticipants = grups == 0 ? 1 : individuals == 0 ? 2 : 0;
        if (st::TipusParticipants != 0)
            ClasConjunts = st::TipusParticipants == 2;
        activacioCaptionsClassificacio();
    } catch (const store::StoreError &) {
    }
    const int files = DtGim->participants();
    if (files == 0) {
        ActualitzarTotalGimnastes();
        st::SeguentDorsal = 10;
    } else if (files == 1) {
        st::PosicioLlistaGim = 0;
    }
    if (files > 0) {
        m_movent = true;
        SgGim->setCurrentIndex(DtGim->index(std::min(primera, files - 1), 0));
        m_movent = false;
    }
    if (st::ColumnaCriteri != 0 && hooks().SeleccionarCriteri)
        hooks().SeleccionarCriteri();
    if (!absents.isEmpty())
        avisarAbsents(Missatge(baixa ? 103 : 96), absents);
}

void Form2::MnuBlocAfegir_Click()
{
    const int actual = SgGim->currentIndex().row();
    if (actual < 0 || DtGim->esFilaNova(actual) || DtGim->text(actual, 0).isEmpty())
        return;
    QList<int> rows = filesSeleccionades();
    auto ambResultats = [this](int r) { return !DtGim->text(r, 12).trimmed().isEmpty(); };
    const QString ambResultatsText = Missatge(812) + QStringLiteral("\t\n\n") + Missatge(814);
    QList<int> confirmades;
    if (rows.size() < 2) {
        const int r = rows.isEmpty() ? actual : rows.first();
        if (ambResultats(r)) {
            SgGim->clearSelection();
            Dialogs::message(this, QMessageBox::Information, Missatge(103), ambResultatsText);
            SgGim->setCurrentIndex(DtGim->index(r, 0));
            return;
        }
        SgGim->selectRow(r);
        if (Dialogs::message(this, QMessageBox::Warning, Missatge(103),
                             Missatge(816) + QLatin1Char(' ') + DtGim->text(r, 0).toUpper() + common::finalPregunta(),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            SgGim->clearSelection();
            return;
        }
        confirmades << r;
    } else {
        QList<int> sense;
        for (int r : rows)
            if (!ambResultats(r))
                sense << r;
        if (sense.size() != rows.size()) {
            SgGim->clearSelection();
            for (int r : sense)
                SgGim->selectionModel()->select(DtGim->index(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
            Dialogs::message(this, QMessageBox::Information, Missatge(103), ambResultatsText);
        }
        if (!sense.isEmpty()) {
            if (Dialogs::message(this, QMessageBox::Warning, Missatge(103),
                                 Missatge(815) + QLatin1Char(' ') + QString::number(sense.size()) + QLatin1Char(' ') +
                                     Missatge(130).toLower() + common::finalPregunta(),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
                SgGim->clearSelection();
                return;
            }
            confirmades = sense;
        }
    }
    if (confirmades.isEmpty()) {
        SgGim->setCurrentIndex(DtGim->index(actual, 0));
        return;
    }
    // The notebook rows are written with the deletion; when one cannot be written, nobody leaves.
    esborrarFiles(confirmades, true);
}

// ---- Renumbering -------------------------------------------------------------------------------

void Form2::MnuEditarRenumerar_Click(bool preguntar)
{
    if (preguntar &&
        Dialogs::message(this, QMessageBox::Warning, Missatge(244), Missatge(458) + QStringLiteral("\t\n\n") + Missatge(459),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        store::Database db = obrirCompeticio();
        llista::renumerar(db, st::ClausulaOrdreGim);
    } catch (const store::StoreError &e) {
        // Nobody renumbered (one write): said with its cause.
        QApplication::restoreOverrideCursor();
        dirNoDesat(e);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_desk->seguirExercici();
    try {
        DtGim->Refresh();
    } catch (const store::StoreError &) {
    }
    QApplication::restoreOverrideCursor();
    if (DtGim->rowCount() > 0)
        SgGim->setCurrentIndex(DtGim->index(std::max(0, SgGim->currentIndex().row()), 0));
}

// ---- Keys and moving ----------------------------------------------------------------------------

bool Form2::editorPermes(const QModelIndex &index, bool avisar)
{
    if (!index.isValid())
        return false;
    const int col = index.column();
    const bool escriptoriMostrat = botoManten(11) && botoManten(11)->isChecked();
    if (esAparell(col)) {
        if (escriptoriMostrat && escriptoriPreparat())
            return false;  // marks are typed on the desk
        if (!escriptoriMostrat && botoManten(11) && botoManten(11)->isEnabled())
            return false;  // the desk can be shown: marks go there
        if (Variables.NoModificarNotes && !DtGim->text(index.row(), col).isEmpty()) {
            if (avisar)
                Dialogs::message(this, QMessageBox::Critical, Missatge(490),
                                 Missatge(861).toUpper() + QStringLiteral("\t\n\n") + Missatge(862));
            return false;
        }
        return true;
    }
    if (Variables.TipusTerminal == 3 || Variables.NoModificarNotes || !MnuEditarAfegir->isEnabled())
        return false;
    if (escriptoriMostrat && filesSeleccionades().isEmpty()) {
        if (avisar)
            avisarCellaNoEditable(col);
        return false;
    }
    return true;
}

void Form2::avisarCellaNoEditable(int col)
{
    // While the marks strip is shown a click on a row opens her on the desk and the list's cells
    // are not edited: the user is told so, before another key of hers reaches some other command.
    if (col == 13)
        return;  // the licence is never typed into the list
    Dialogs::message(this, QMessageBox::Information, Missatge(490), Missatge(1365));
}

bool Form2::teclaLlista(QKeyEvent *e)
{
    const QModelIndex cur = SgGim->currentIndex();
    const int col = cur.column();
    const bool escriptoriMostrat = botoManten(11) && botoManten(11)->isChecked();
    const bool edita = teclaEdicio(e);
    m_darreraTecla = e->key();
    if (esAparell(col)) {
        if (escriptoriMostrat && escriptoriPreparat())
            return edita;  // marks are typed on the desk
    } else if (edita) {
        if (Variables.TipusTerminal == 3 || Variables.NoModificarNotes || !MnuEditarAfegir->isEnabled())
            return true;
        if (escriptoriMostrat && e->key() != Qt::Key_Delete && filesSeleccionades().isEmpty()) {
            // A character, F2 or Backspace would open the cell's editor with the list maximised.
            const bool obriria = e->key() == Qt::Key_F2 || e->key() == Qt::Key_Backspace ||
                                 (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter && e->text() != QLatin1String("+"));
            if (obriria && cur.isValid())
                avisarCellaNoEditable(col);
            return true;
        }
    }
    if (!cur.isValid())
        return false;
    if (e->key() == Qt::Key_Delete) {
        if (esAparell(col) && NotaBloquejada == -1) {
            Dialogs::message(this, QMessageBox::Critical, Missatge(490),
                             Missatge(861).toUpper() + QStringLiteral("\t\n\n") + Missatge(862));
            return true;
        }
        if (col >= 12 || DtGim->esFilaNova(cur.row()))
            return true;
        if (!filesSeleccionades().isEmpty())
            return false;
        SgGim_BeforeColUpdate(cur.row(), col, QString());
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (col >= 6 && col <= 12) {
            const int next = col == 11 ? 12 : col == 12 ? 6 : col + 1;
            SgGim->setCurrentIndex(DtGim->index(cur.row(), next));
            return true;
        }
        if (!escriptoriMostrat && st::NumFilesSeleccio > 0 && !st::ClausSeleccio.isEmpty()) {
            // Stepping through the participants the selection counted, known by their keys, in the
            // list's order as it stands now: on from the row the list stands on (a row the selection
            // does not hold included), to the next one counted, or the one before with Shift, going
            // on at the other end. One that left the list is passed over. A licence typed into the
            // name is the cell editor's, which takes its own Enter.
            const int pas = e->modifiers() == Qt::ShiftModifier ? -1 : 1;
            const int fila = DtGim->filaSeleccionada(cur.row(), pas);
            if (fila >= 0) {
                st::PosicioSeleccio = std::max(0, int(st::ClausSeleccio.indexOf(DtGim->clauGim(fila))));
                SgGim->setCurrentIndex(DtGim->index(fila, 0));
            }
            return true;
        }
        return false;
    }
    if (e->text() == QLatin1String("+")) {
        if (numeroVisible())
            focusNumero();
        return true;
    }
    if (esAparell(col) && edita && !escriptoriMostrat && botoManten(11) && botoManten(11)->isEnabled()) {
        // With the desk available, a digit in an apparatus cell shows the desk instead.
        if (e->text().size() == 1 && (e->text().at(0).isDigit()) ) {
            MnuOpcionsLlistat_Click();
            return true;
        }
        return true;
    }
    if (esAparell(col) && NotaBloquejada == -1 && edita) {
        Dialogs::message(this, QMessageBox::Critical, Missatge(490),
                         Missatge(861).toUpper() + QStringLiteral("\t\n\n") + Missatge(862));
        return true;
    }
    if (e->key() == Qt::Key_Down && cur.row() == DtGim->participants() - 1 && !DtGim->filaNovaOberta() &&
        MnuEditarAfegir->isEnabled() && DtGim->editable()) {
        MnuEditarAfegir_Click();
        return true;
    }
    return false;
}

void Form2::seleccionarCellaActual()
{
    // The click or key that moved the list selects the cell it reached once it is handled: the
    // list's own cell, where the desk put it, is the one shown selected.
    QTimer::singleShot(0, this, [this] {
        const QModelIndex cur = SgGim->currentIndex();
        if (cur.isValid() && !SgGim->selectionModel()->isSelected(cur))
            SgGim->selectionModel()->select(cur, QItemSelectionModel::ClearAndSelect);
    });
}

void Form2::SgGim_RowColChange(const QModelIndex &current, const QModelIndex &previous)
{
    if (m_movent || !current.isValid())
        return;
    int col = current.column();
    const int row = current.row();
    if (m_columnaTornada != 0) {
        col = m_columnaTornada;
        m_columnaTornada = 0;
    }
    // The columns of apparatus hidden on this workstation are passed over.
    if (esAparell(col) && Variables.algunOcult()) {
        const bool esquerra = m_darreraTecla == Qt::Key_Left;
        int passos = 0;
        while (esAparell(col) && aparellOcult(col - 5)) {
            if (esquerra) {
                if (col == 6) {
                    col = 5;
                    while (col > 1 && SgGim->isColumnHidden(col))
                        --col;
                } else {
                    --col;
                }
            } else {
                col = col == 11 ? 6 : col + 1;
                if (++passos >= 10)
                    col = 12;
            }
        }
    }
    if (col != current.column()) {
        m_movent = true;
        SgGim->setCurrentIndex(DtGim->index(row, col));
        m_movent = false;
    }
    NotaBloquejada = (esAparell(col) && Variables.NoModificarNotes && !DtGim->text(row, col).isEmpty()) ? -1 : 0;
    // A cell chosen in the list while the desk is shown opens its participant on the desk, and on
    // an apparatus column that apparatus's exercise, also along the same row; marks waiting there
    // keep their participant current. The moves the desk's own look-up makes in the list are its
    // own, and the cell of the exercise the desk already shows leaves the desk as it is.
    const bool triat = SgGim->hasFocus() && previous.isValid() && !m_buscantDesDeLlista;
    const QString bib = DtGim->esFilaNova(row) ? QString() : QString::number(DtGim->dorsal(row));
    const bool mateixExercici =
        esAparell(col) && bib == m_desk->numberText() && m_desk->exerciseApparatus() == col - 5;
    if (triat && botoManten(11) && botoManten(11)->isChecked() && escriptoriPreparat() && !bib.isEmpty() &&
        (previous.row() != row || esAparell(col)) && !mateixExercici) {
        if (Variables.ExerciciModificat == 1) {
            const int tornar = DtGim->filaDorsal(m_desk->numberText().toLongLong());
            if (tornar >= 0) {
                m_movent = true;
                SgGim->setCurrentIndex(DtGim->index(tornar, 0));
                m_movent = false;
                seleccionarCellaActual();
            }
            return;
        }
        if (EstatPosicioLlista != 3)
            EstatPosicioLlista = esAparell(col) ? 1 : 4;
        Variables.ColumnaAparellDemanada = esAparell(col) ? col : 0;
        m_desk->setNumberText(bib);
        {
            const QScopedValueRollback<bool> buscant(m_buscantDesDeLlista, true);
            m_desk->BtNum_Click();
        }
        if (SgGim->currentIndex() != DtGim->index(row, col))
            seleccionarCellaActual();
    }
    if (DtGim->text(row, 0).isEmpty() && col != 0 && !DtGim->esFilaNova(row)) {
        m_movent = true;
        SgGim->setCurrentIndex(DtGim->index(row, 0));
        m_movent = false;
    }
}

// ---- Dialogs of the view menu ------------------------------------------------------------------

Form8 &Form2::form8()
{
    if (!m_form8) {
        m_form8 = new Form8(this, MnuOpcionsCol ? MnuOpcionsCol->text() : QString());
        m_form8->setModal(true);
    }
    return *m_form8;
}

void Form2::tancarForm8()
{
    delete m_form8.data();
}

void Form2::MnuOpcionsCol_Click()
{
    SgGim->setFocus(Qt::OtherFocusReason);
    form8().exec();
    // The list shows the columns chosen.
    aplicarColumnesVisibles();
    SgGim->setFocus(Qt::OtherFocusReason);
}

// ---- Commands answered by other windows ---------------------------------------------------------

const QStringList &Form2::ordresExternes()
{
    static const QStringList ordres = {
        QStringLiteral("MnuFitxerEntrena"),  QStringLiteral("MnuFitxerJutges"),   QStringLiteral("MnuFitxerRotacio"),
        QStringLiteral("MnuFitxerGrups"),    QStringLiteral("MnuFitxerPenal"),    QStringLiteral("MnuFitxerVeri"),
        QStringLiteral("MnuFitxerImprimir"), QStringLiteral("MnuFitxerImportar"), QStringLiteral("MnuEditarEditar"),
        QStringLiteral("MnuEditarNoEquip"),  QStringLiteral("MnuOpcionsSeleccio"), QStringLiteral("MnuBlocVisual"),
        QStringLiteral("MnuOpcionsMarcador"),
    };
    return ordres;
}

bool Form2::ordreDisponible(const QString &name) const
{
    if (!ordresExternes().contains(name))
        return true;
    return !hooks().ordreDisponible || hooks().ordreDisponible(name);
}

void Form2::habilitarOrdresExternes()
{
    static const QHash<QString, int> botons = {
        {QStringLiteral("MnuEditarEditar"), 2},   {QStringLiteral("MnuFitxerEntrena"), 5},
        {QStringLiteral("MnuFitxerJutges"), 6},   {QStringLiteral("MnuFitxerRotacio"), 7},
        {QStringLiteral("MnuFitxerGrups"), 8},    {QStringLiteral("MnuFitxerPenal"), 9},
        {QStringLiteral("MnuOpcionsSeleccio"), 13}, {QStringLiteral("MnuBlocVisual"), 24},
        {QStringLiteral("MnuFitxerImprimir"), 26},
    };
    for (const QString &name : ordresExternes()) {
        if (ordreDisponible(name))
            continue;
        if (QAction *a = findChild<QAction *>(name))
            a->setEnabled(false);
        if (QAction *b = botoManten(botons.value(name)))
            b->setEnabled(false);
    }
}

}  // namespace competition_window
