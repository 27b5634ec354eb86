/*
 * Lets the user pick a column, an operator and a value, and turns them into the selection of rows
 * of the open file. The criterion lives in the shared state, not in the dialog: changing the
 * column or operator writes there at once, while the value is written only on OK. For that reason
 * the constructor saves the operator and column before filling anything, and reject puts them
 * back. The chosen column decides whether the value comes from a drop-down or a text field, and
 * CanviarColumna switches between the two. OK and Deselect both end in SeleccionarCriteri, which
 * replaces the stored rows.
 */
#include "ranking/ui/form9.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/marks.h"
#include "common/state.h"
#include "common/ui/botons.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/situar.h"
#include "common/ui/tecles.h"
#include "ranking/criteri.h"
#include "ranking/ui/procediments.h"
#include "store/database.h"

namespace ranking {

namespace st = common::state;

// Runs the criterion held in the shared state and stores the matching rows, their keys and their
// number. An empty value means there is no criterion, and the selection is left alone. StoreError
// passes to the caller.
void SeleccionarCriteri()
{
    if (st::ValorCriteri.isEmpty())
        return;
    // Read whole before the selection in force is replaced: a read that fails leaves it as it was.
    store::Database db = obrirFitxerObert();
    QVector<qint64> claus;
    const QVector<int> files = seleccionarCriteri(db, st::CampCriteri, st::OperadorCriteri, st::ValorCriteri,
                                                  st::ClausulaOrdreGim, &claus);
    // The old selection is emptied first, then rows, keys and count are set together so that they
    // describe the same result.
    st::buidarSeleccio();
    st::FilesSeleccio = files;
    st::ClausSeleccio = claus;
    st::NumFilesSeleccio = int(files.size());
}

namespace {

// Drops the first access key mark, which a window title would show as a plain character: "&Select"
// becomes "Select". A text without one comes back unchanged.
QString senseAmpersand(const QString &text)
{
    const int i = text.indexOf(QLatin1Char('&'));
    return i < 0 ? text : text.left(i) + text.mid(i + 1);
}

// The position in this list is the number kept in OperadorCriteri, so 0 is "=" and 3 is "<=".
// Reordering it would change the meaning of a remembered operator.
const QStringList &operadors()
{
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral(">="), QStringLiteral("<=")};
    return ops;
}

}  // namespace

// Builds the window and loads the criterion in force. The connections are made before
// OmplirColumnes, which relies on the column signal to show the right kind of value entry.
Form9::Form9(QWidget *parent, const QString &caption)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    setWindowTitle(senseAmpersand(caption.isEmpty() ? common::Missatge(211) : caption));

    auto *superior = new QFrame(this);
    superior->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(superior);
    QString l1 = common::Missatge(396);
    // The fifth character becomes the access key: a text such as "Column" would turn into
    // "Colu&mn" and answer to M.
    Label1 = new QLabel(l1.left(4) + QLatin1Char('&') + l1.mid(4), superior);
    Label2 = new QLabel(QLatin1Char('&') + common::Missatge(397), superior);
    Label3 = new QLabel(QLatin1Char('&') + common::Missatge(398), superior);
    CbCamp = new QComboBox(superior);
    CbCamp->setObjectName(QStringLiteral("CbCamp"));
    CbOpera = new QComboBox(superior);
    CbOpera->setObjectName(QStringLiteral("CbOpera"));
    CbCate = new QComboBox(superior);
    CbCate->setObjectName(QStringLiteral("CbCate"));
    TxResultat = new QLineEdit(superior);
    TxResultat->setObjectName(QStringLiteral("TxResultat"));
    TxResultat->installEventFilter(this);
    // Both value editors share one place in the grid, and only the one that suits the column is
    // shown.
    auto *valor = new QStackedWidget(superior);
    valor->addWidget(CbCate);
    valor->addWidget(TxResultat);
    Label1->setBuddy(CbCamp);
    Label2->setBuddy(CbOpera);
    Label3->setBuddy(valor);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Label2, 0, 1);
    grid->addWidget(Label3, 0, 2);
    grid->addWidget(CbCamp, 1, 0);
    grid->addWidget(CbOpera, 1, 1);
    grid->addWidget(valor, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 3);
    CbCamp->setMinimumContentsLength(14);
    CbCate->setMinimumContentsLength(16);

    auto *ajuda = new QFrame(this);
    ajuda->setObjectName(QStringLiteral("PnAjuda"));
    auto *botons = new QHBoxLayout(ajuda);
    BtAcord = new QPushButton(common::Missatge(70), ajuda);
    BtAcord->setObjectName(QStringLiteral("BtAcord"));
    BtAcord->setDefault(true);
    BtAnular = new QPushButton(common::Missatge(71), ajuda);
    BtAnular->setObjectName(QStringLiteral("BtAnular"));
    BtDessel = new QPushButton(QLatin1Char('&') + common::Missatge(395), ajuda);
    BtDessel->setObjectName(QStringLiteral("BtDessel"));
    botons->addStretch();
    botons->addWidget(BtAcord);
    botons->addWidget(BtAnular);
    botons->addWidget(BtDessel);

    auto *v = new QVBoxLayout(this);
    v->addWidget(superior);
    v->addWidget(ajuda);

    connect(BtAcord, &QPushButton::clicked, this, &Form9::BtAcord_Click);
    connect(BtAnular, &QPushButton::clicked, this, &Form9::BtAnular_Click);
    connect(BtDessel, &QPushButton::clicked, this, &Form9::BtDessel_Click);
    // activated comes only from the user, so clearing and refilling the operator list from code
    // does not overwrite the remembered operator with -1 or 0.
    connect(CbOpera, qOverload<int>(&QComboBox::activated), this, [](int i) { st::OperadorCriteri = i; });
    connect(CbCamp, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        // m_omplint silences the changes raised while the column list is being cleared and filled.
        if (!m_omplint)
            CanviarColumna();
    });

    // Saved before OmplirColumnes, which can already change both values: it sets the column's
    // field and may reset an operator the column does not offer.
    m_operadorInicial = st::OperadorCriteri;
    m_campInicial = st::CampCriteri;
    OmplirColumnes();
    CbOpera->setCurrentIndex(std::min(st::OperadorCriteri, CbOpera->count() - 1));

    // The operator, the value and Deselect take keys that OK, Cancel and the column leave free.
    QSet<QChar> preses = common::teclesFinestra(this, {Label2, Label3, BtDessel});
    for (QLabel *l : {Label2, Label3})
        l->setText(common::ambTeclaLliure(l->text(), preses));
    BtDessel->setText(common::ambTeclaLliure(BtDessel->text(), preses));
    common::ampladaBotons(this);
    adjustSize();
    common::situarFinestra(this);
}

int Form9::codiActual() const
{
    return CbCamp->currentData().toInt();
}

// Offers the columns that can be used and selects the one remembered. A column with a value list
// is left out when the file holds no value for it, so that the user does not land on an empty
// list.
void Form9::OmplirColumnes()
{
    m_omplint = true;
    CbCamp->clear();
    // Indexed by column code, so the code of each list column must stay between 0 and 13.
    bool present[14] = {};
    QString cap = st::TextCap;
    try {
        store::Database db = obrirFitxerObert();
        for (const auto &[codi, camp] : {std::pair{2, QStringLiteral("Categoria")}, std::pair{4, QStringLiteral("Club")},
                                         std::pair{5, QStringLiteral("Grup")}}) {
            // One row is enough to prove that the column has a usable value; empty ones and the
            // TextCap text do not count. If a read fails, the columns not yet checked stay false
            // and are not offered.
            present[codi] = db.query(QStringLiteral("select ") + camp + QStringLiteral(" from gim where ") + camp
                                         + QStringLiteral(" <> '' and ") + camp + QStringLiteral(" <> ? limit 1"),
                                     {cap})
                                .next();
        }
    } catch (const store::StoreError &) {
    }
    for (const ColumnaCriteri &c : columnesCriteri()) {
        if (c.entrada == EntradaCriteri::Llista && !present[c.codi]) {
            // The remembered column is forgotten when it is no longer offered, and the first
            // column of the list is taken instead.
            if (st::ColumnaCriteriDesada == c.codi)
                st::ColumnaCriteriDesada = 0;
            continue;
        }
        CbCamp->addItem(nomColumnaCriteri(c, st::Idioma), c.codi);
    }
    m_omplint = false;
    int index = CbCamp->findData(st::ColumnaCriteriDesada);
    if (index < 0)
        index = 0;
    // Qt raises no change signal when the index stays the same, and adding the first item has
    // already made it 0. In that case the column is set up by a direct call.
    if (CbCamp->currentIndex() == index)
        CanviarColumna();
    else
        CbCamp->setCurrentIndex(index);
}

// Makes the shown column the one in force and prepares its operators and value. The field goes
// into the shared state right away, without waiting for OK.
void Form9::CanviarColumna()
{
    const ColumnaCriteri *c = columnaPerCodi(codiActual());
    if (!c)
        return;
    st::CampCriteri = c->camp;
    if (c->entrada == EntradaCriteri::Llista) {
        OmplirValors(c->codi);
    } else {
        EntradaValor();
        RecuperarValor();
    }
}

void Form9::OmplirValors(int codi)
{
    CbOpera->clear();
    // Code 5 gets all four operators, while the other lists get only "=" and "<>".
    CbOpera->addItems(operadors().mid(0, codi == 5 ? 4 : 2));
    // An operator that this column lacks falls back to "=": coming from "<=", number 3, to a list
    // of two operators gives 0.
    if (st::OperadorCriteri >= CbOpera->count())
        st::OperadorCriteri = 0;
    CbOpera->setCurrentIndex(st::OperadorCriteri);
    // A page of a QStackedWidget has it as its parent, which is what makes this cast valid.
    static_cast<QStackedWidget *>(CbCate->parentWidget())->setCurrentWidget(CbCate);
    CbCate->clear();
    QString sql;
    if (codi == 2)
        sql = QStringLiteral("select Categoria from gim where Categoria <> '' and Categoria <> ? group by Categoria");
    else if (codi == 4)
        sql = QStringLiteral("select Club from gim where Club <> '' and Club <> ? group by Club");
    else
        sql = QStringLiteral("select Grup from Grups where Grup <> '' and Grup <> ? group by Grup");
    // A failed read counts as an empty list and leads to the message below.
    try {
        store::Database db = obrirFitxerObert();
        store::Query q = db.query(sql, {st::TextCap});
        while (q.next())
            CbCate->addItem(q.text(0));
    } catch (const store::StoreError &) {
    }
    if (CbCate->count() > 0) {
        CbCate->setCurrentIndex(0);
        // The first value is set beforehand, so it remains when the remembered text is not in this
        // list.
        RecuperarValor();
        return;
    }
    const int missatge = codi == 2 ? 401 : codi == 4 ? 402 : 403;
    common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(400), common::Missatge(missatge));
    const int posicio = codi == 2 ? 2 : codi == 4 ? 3 : 4;
    if (posicio < CbCamp->count() && CbCamp->currentIndex() != posicio)
        CbCamp->setCurrentIndex(posicio);
}

// Shows the text field and offers all four operators. The number is clamped to 0-3, because the
// list has just been rebuilt and needs a valid index.
void Form9::EntradaValor()
{
    static_cast<QStackedWidget *>(TxResultat->parentWidget())->setCurrentWidget(TxResultat);
    CbOpera->clear();
    CbOpera->addItems(operadors());
    CbOpera->setCurrentIndex(std::clamp(st::OperadorCriteri, 0, 3));
}

// Brings the last confirmed value back if it suits the column now shown. The same remembered text
// serves all columns, so it may come from a different one.
void Form9::RecuperarValor()
{
    const ColumnaCriteri *c = columnaPerCodi(codiActual());
    if (!c)
        return;
    const QString &t = st::TextCriteri;
    if (t.isEmpty()) {
        if (c->entrada == EntradaCriteri::Llista && CbCate->count() > 0)
            CbCate->setCurrentIndex(0);
        return;
    }
    if (c->entrada == EntradaCriteri::Llista) {
        const int i = CbCate->findText(t);
        if (i >= 0)
            CbCate->setCurrentIndex(i);
    } else {
        // A text that does not suit this kind of entry is cleared, so that a value from another
        // column is not left in the field.
        TxResultat->setText(valorAdequat(c->entrada, t) ? t : QString());
    }
}

// Rewrites the typed value in the normal form for the column's kind of entry. Columns with a list
// have nothing to rewrite.
void Form9::sortirText()
{
    if (const ColumnaCriteri *c = columnaPerCodi(codiActual()))
        if (c->entrada != EntradaCriteri::Llista)
            TxResultat->setText(normalitzarValor(c->entrada, TxResultat->text()));
}

// Watches the value field to select its text on entry, tidy it on leaving and limit the keys it
// accepts. Returning true swallows a key; false lets the field handle it.
bool Form9::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TxResultat) {
        if (event->type() == QEvent::FocusIn) {
            // Queued because a mouse press that gives the focus would otherwise place the cursor
            // afterwards and undo the selection.
            QMetaObject::invokeMethod(TxResultat, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            sortirText();
        } else if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            const QString text = k->text();
            if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab
                || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape
                || k->key() == Qt::Key_Left || k->key() == Qt::Key_Right || k->key() == Qt::Key_Home
                || k->key() == Qt::Key_End || k->key() == Qt::Key_Delete)
                return false;
            // A comma is entered as a point, so decimals can be typed either way: "9,5" ends up as
            // "9.5".
            if (text == QLatin1String(",")) {
                TxResultat->insert(QStringLiteral("."));
                return true;
            }
            if (text.size() == 1 && (text.at(0).isDigit() || text == QLatin1String(".") || text == QLatin1String("/")))
                return false;
            QApplication::beep();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Checks the value, puts the new criterion in force and closes only when its rows have been read.
void Form9::BtAcord_Click()
{
    const ColumnaCriteri *c = columnaPerCodi(codiActual());
    if (!c)
        return;
    const bool llista = c->entrada == EntradaCriteri::Llista;
    if (!llista) {
        // Pressing Enter triggers the default button without the field losing the focus, so the
        // value is normalised here as well before it is checked.
        sortirText();
        const QString t = TxResultat->text().trimmed();
        // A value that counts as 0 is refused just like an empty one, and the dialog stays open.
        if (t.isEmpty() || common::markValue(t) == 0) {
            common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(400), common::Missatge(399));
            TxResultat->setFocus();
            return;
        }
    }
    // SeleccionarCriteri takes its input from the shared state, so the new values must be in place
    // before the call. These copies bring the old ones back if it fails.
    const QString textAbans = st::TextCriteri;
    const QString valorAbans = st::ValorCriteri;
    const int operadorAbans = st::OperadorCriteri;
    st::TextCriteri = llista ? CbCate->currentText() : TxResultat->text();
    st::ValorCriteri = llista ? CbCate->currentText() : TxResultat->text();
    // currentIndex is -1 when nothing is chosen, which then becomes 0, the "=" operator.
    st::OperadorCriteri = std::max(0, CbOpera->currentIndex());
    try {
        SeleccionarCriteri();
    } catch (const store::StoreError &e) {
        // Not read: said with its cause; the criterion in force and its selection stay, and the
        // dialog stays open with the choice.
        st::TextCriteri = textAbans;
        st::ValorCriteri = valorAbans;
        st::OperadorCriteri = operadorAbans;
        common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(400),
                                 common::Missatge(1126) + QLatin1Char(' ') + common::causaError(e));
        return;
    }
    // Recorded only after a successful read, so the remembered column belongs to the selection in
    // force.
    st::ColumnaCriteri = c->codi;
    st::ColumnaCriteriDesada = c->codi;
    st::CriteriAplicat = 1;
    accept();
}

void Form9::BtAnular_Click()
{
    reject();
}

// Qt sends Escape and the close box here as well as BtAnular_Click, so this one place covers every
// way of cancelling.
void Form9::reject()
{
    // Closing without OK or Deselect gives the operator and the column back.
    st::OperadorCriteri = m_operadorInicial;
    st::CampCriteri = m_campInicial;
    QDialog::reject();
}

// Takes the criterion away and closes as accepted, so reject does not run and the old operator and
// column are not put back. A failed read does not keep the dialog open.
void Form9::BtDessel_Click()
{
    st::treureCriteri();
    // Set here and on OK but not on cancelling, so it tells that the user settled the criterion,
    // even by removing it.
    st::CriteriAplicat = 1;
    try {
        SeleccionarCriteri();
    } catch (const store::StoreError &) {
    }
    accept();
}

}  // namespace ranking
