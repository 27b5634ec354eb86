#include "queries/ui/consulcontrol.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/editorsoberts.h"
#include "common/ui/situar.h"
#include "common/ui/botons.h"
#include "common/dates.h"
#include "common/nombres.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace queries {

namespace st = common::state;

namespace {

// A code left empty, a value that is not of its column's kind, a write that failed.
constexpr int MissatgeSenseCodi = 529;
constexpr int MissatgeFormatIncorrecte = 237;
constexpr int MissatgeNoDesat = 1114;
constexpr int MissatgeNoCap = 1396;

}  // namespace

ConsulControl::ConsulControl(QWidget *parent, const QString &temp, const QStringList &fitxers, bool equipsClub)
    : QDialog(parent), m_temp(temp), m_fitxers(fitxers), m_equipsClub(equipsClub)
{
    setObjectName(QStringLiteral("ConsulControl"));
    setWindowTitle(common::Missatge(480) + QLatin1Char(' ') + common::Missatge(64));
    auto *v = new QVBoxLayout(this);
    SgGim = new QTableWidget(this);
    SgGim->setColumnCount(9);
    const QString data = st::Idioma == 3 ? common::Missatge(234) : common::Missatge(234).left(10) + QLatin1Char('.');
    SgGim->setHorizontalHeaderLabels({common::Missatge(63), QString(), common::Missatge(232), common::Missatge(419),
                                      data, common::Missatge(93), common::Missatge(117), common::Missatge(268),
                                      QString()});
    SgGim->setColumnHidden(8, true);
    SgGim->verticalHeader()->hide();
    v->addWidget(SgGim);
    auto *h = new QHBoxLayout;
    BtControl = new QPushButton(common::Missatge(480), this);
    BtExclou = new QPushButton(common::Missatge(482), this);
    BtRefreah = new QPushButton(common::Missatge(481), this);
    ChDades = new QCheckBox(common::Missatge(410) + QLatin1Char(' ') + common::Missatge(479), this);
    BtSortir = new QPushButton(common::Missatge(486), this);
    BtSortir->setDefault(true);
    h->addWidget(BtControl);
    h->addWidget(BtExclou);
    h->addWidget(BtRefreah);
    h->addWidget(ChDades);
    h->addStretch();
    h->addWidget(BtSortir);
    v->addLayout(h);
    common::ampladaBotons(this);

    try {
        store::Database db = store::Database::open(m_temp, common::connexioCompeticio());
        assignarCodisProvisionals(db);
    } catch (const std::exception &) {
    }
    carregar();
    connect(SgGim, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) { cellaCanviada(it); });
    connect(SgGim, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        if (col == 0 && row >= 0)
            SgGim->setCurrentCell(row, 2);
    });
    connect(BtControl, &QPushButton::clicked, this, [this] { BuscarErrors(); });
    connect(BtExclou, &QPushButton::clicked, this, [this] {
        const bool tots = BtExclou->text() == common::Missatge(482);
        try {
            store::Database db = store::Database::open(m_temp, common::connexioCompeticio());
            excloureTots(db, tots);
            BtExclou->setText(common::Missatge(tots ? 485 : 482));
        } catch (const store::StoreError &e) {
            // Nothing excluded (or included): said with its cause; the button keeps its caption and
            // the grid shows the file again.
            common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(236),
                                     common::Missatge(MissatgeNoDesat) + QLatin1Char(' ') + common::causaError(e));
        }
        restablir();
    });
    connect(BtRefreah, &QPushButton::clicked, this, [this] { restablir(); });
    connect(ChDades, &QCheckBox::clicked, this, [this] {
        m_avisModificar = m_avisCategoria = false;
        SgGim->setFocus();
    });
    connect(BtSortir, &QPushButton::clicked, this, [this] { BtSortir_Click(); });
    resize(1180, 600);
    common::situarFinestra(this);
}

ConsulControl::~ConsulControl()
{
    common::tancarEditorsOberts(this, true);
}

void ConsulControl::done(int r)
{
    common::tancarEditorsOberts(this);
    QDialog::done(r);
}

void ConsulControl::carregar()
{
    m_carregant = true;
    try {
        store::Database db = store::Database::open(m_temp, common::connexioCompeticio());
        m_files = llegirFilesControl(db);
    } catch (const std::exception &) {
        m_files.clear();
    }
    SgGim->setRowCount(m_files.size());
    // Rows of one code share a band; the band switches with the code and the first band is marked:
    // its name column navy on the band colour, the other columns on the band colour. An unmarked
    // band keeps the navy name column on white.
    bool marcada = false;
    QString codiAnterior;
    for (int r = 0; r < m_files.size(); ++r) {
        const FilaControl &f = m_files.at(r);
        if (r == 0 || f.text(3) != codiAnterior)
            marcada = !marcada;
        codiAnterior = f.text(3);
        auto *c = new QTableWidgetItem(f.competicio);
        c->setFlags(Qt::ItemIsEnabled);
        c->setForeground(QColor(0, 0, 128));
        if (marcada)
            c->setBackground(QColor(255, 224, 192));
        SgGim->setItem(r, 0, c);
        auto *e = new QTableWidgetItem;
        e->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        e->setCheckState(f.exclou ? Qt::Checked : Qt::Unchecked);
        if (marcada)
            e->setBackground(QColor(255, 224, 192));
        SgGim->setItem(r, 1, e);
        for (int col = 2; col <= 7; ++col) {
            auto *it = new QTableWidgetItem(f.text(col));
            if (marcada)
                it->setBackground(QColor(255, 224, 192));
            SgGim->setItem(r, col, it);
        }
        SgGim->setItem(r, 8, new QTableWidgetItem(QString::number(f.idCompe)));
    }
    SgGim->resizeColumnsToContents();
    SgGim->horizontalHeader()->setStretchLastSection(false);
    m_carregant = false;
}

void ConsulControl::restablir()
{
    carregar();
    m_estat.reiniciar();
    BtControl->setText(common::Missatge(480));
    if (SgGim->rowCount() > 0)
        SgGim->setCurrentCell(0, 2);
    m_avisModificar = m_avisCategoria = false;
}

void ConsulControl::BuscarErrors()
{
    const PasControl p = queries::BuscarErrors(m_files, m_estat);
    if (p.tipus == PasControl::Complet) {
        BtControl->setText(common::Missatge(480));
        carregar();
        common::Dialogs::message(this, QMessageBox::Information, QStringLiteral("Torvel"),
                                 common::Missatge(489) + QLatin1Char('.'));
        if (SgGim->rowCount() > 0)
            SgGim->setCurrentCell(0, 2);
        return;
    }
    BtControl->setText(common::Missatge(480) + QLatin1Char(' ') + QString::number(p.fila + 1) + QLatin1Char('/') +
                       QString::number(m_files.size()));
    for (const QString &nom : p.nomsConflicte)
        common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(191),
                                 common::Missatge(483) + QLatin1Char(' ') + p.codi + QLatin1Char(' ') +
                                     common::Missatge(484) + QLatin1Char(' ') + nom.toUpper() + QLatin1Char('.'));
    SgGim->setCurrentCell(p.fila, p.columna);
    SgGim->setFocus();
}

void ConsulControl::cellaCanviada(QTableWidgetItem *it)
{
    if (m_carregant)
        return;
    const int r = it->row(), col = it->column();
    if (r < 0 || r >= m_files.size() || col < 1 || col > 7)
        return;
    // Whatever the cell shows in the end (the value typed, or the file's again), its column widens
    // to show it whole, as the load sized each column to its texts.
    const auto ajustar = qScopeGuard([this, col] {
        const int cal = static_cast<const QAbstractItemView *>(SgGim)->sizeHintForColumn(col);
        if (cal > SgGim->columnWidth(col))
            SgGim->setColumnWidth(col, cal);
    });
    FilaControl &f = m_files[r];
    QVariant nou;
    if (col == 1) {
        nou = it->checkState() == Qt::Checked;
    } else {
        QString t = it->text();
        // A quote never reaches the later SQL texts: it becomes an acute accent.
        if (t.contains(QLatin1Char('\''))) {
            t.replace(QLatin1Char('\''), QChar(0x00B4));
            mostrarCella(it, t);
        }
        nou = t;
        // A code is the whole text as a number and a date one the program reads; anything else is
        // refused with a word, and the cell shows again what the file holds.
        int refus = 0;
        if (col == 3) {
            const std::optional<qint64> n = common::enterTeclejat(t);
            if (n && (*n < 0 || !common::capEnLong(*n))) {
                // A code runs from 0 (none) to the largest a Long holds, as the import and the
                // participant card take it: a larger number would be stored as another one.
                refus = MissatgeNoCap;
            } else if (n) {
                nou = *n;
                if (QString::number(*n) != t)
                    mostrarCella(it, QString::number(*n));
            } else
                refus = t.trimmed().isEmpty() ? MissatgeSenseCodi : MissatgeFormatIncorrecte;
        }
        if (col == 4) {
            bool llegida = false;
            const QDate d = common::dataTeclejada(t, &llegida);
            if (!llegida)
                refus = MissatgeFormatIncorrecte;
            // Stored as the other writers of the file store a date: the day alone.
            nou = d.isValid() ? QVariant(d) : QVariant();
        }
        if (refus) {
            QString text = common::Missatge(refus);
            if (refus == MissatgeNoCap)
                text = text.arg(0).arg(common::MaximLong);
            if (refus != MissatgeSenseCodi)
                text += QStringLiteral(": ") + t.trimmed();
            common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(236), text);
            mostrarCella(it, f.text(col));
            return;
        }
        if (col == 4) {
            const QString mostrada = nou.isNull() ? QString() : nou.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            if (mostrada != t)
                mostrarCella(it, mostrada);
        }
    }
    // The row shown, looked up before anything is written (in the source too): one deleted or
    // changed in its competition, name or code elsewhere is said and the grid shows the file again.
    const auto perduda = [this](int codi) {
        common::Dialogs::message(this, QMessageBox::Warning, common::Missatge(490), common::Missatge(codi));
        // Once the grid's editor has closed: the item in hand belongs to the grid being refilled.
        QTimer::singleShot(0, this, [this] { restablir(); });
    };
    try {
        store::Database db = store::Database::open(m_temp, common::connexioCompeticio());
        if (const int codi = estatFilaControl(db, f)) {
            perduda(codi);
            return;
        }
    } catch (const std::exception &) {
    }
    if (ChDades->isChecked() && col >= 2) {
        bool escriure = true;
        if (!m_avisModificar) {
            const auto a = common::Dialogs::message(this, QMessageBox::Warning, common::Missatge(490),
                                                    common::Missatge(491) + QStringLiteral("\t\n\n") + common::Missatge(492),
                                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
            if (a == QMessageBox::Ok)
                m_avisModificar = true;
            else {
                ChDades->setChecked(false);
                escriure = false;
            }
        }
        if (escriure && (col == 5 || col == 6) && !m_avisCategoria) {
            const auto a = common::Dialogs::message(this, QMessageBox::Warning, common::Missatge(490),
                                                    common::Missatge(493) + QStringLiteral("\t\n\n") + common::Missatge(492),
                                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
            if (a == QMessageBox::Ok)
                m_avisCategoria = true;
            else {
                ChDades->setChecked(false);
                escriure = false;
            }
        }
        if (escriure) {
            const qint64 codi = f.valors[1].toLongLong();
            const QString font = m_fitxers.value(f.idCompe - 1);
            Correccio c = Correccio::Res;
            try {
                c = GravarBaseDades(font, common::connexioCompeticio(), col, f, nou, m_equipsClub);
            } catch (const store::StoreError &e) {
                // The competition could not be written: neither it nor this row changes.
                noDesada(it, f.text(col), e);
                return;
            }
            if (c == Correccio::Perduda) {
                // She no longer holds this row's code and fields there: neither file changes.
                perduda(1336);
                return;
            }
            if (c == Correccio::CodiExisteix) {
                common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(230),
                                         common::Missatge(228) + QLatin1Char(' ') + nou.toString() + QLatin1Char(' ') +
                                             common::Missatge(229) + QLatin1Char(' ') + f.competicio);
                nou = codi;
                mostrarCella(it, QString::number(codi));
            }
        }
    }
    try {
        store::Database db = store::Database::open(m_temp, common::connexioCompeticio());
        if (const int codi = escriureCella(db, f, col, nou)) {
            perduda(codi);
            return;
        }
    } catch (const store::StoreError &e) {
        noDesada(it, col == 1 ? QString() : f.text(col), e);
        return;
    }
    // The scan's names met so far follow a name once it is stored.
    if (col == 2)
        for (auto &parell : m_estat.parells)
            if (parell.first == f.text(3) && parell.second == f.text(2)) {
                parell.second = nou.toString();
                break;
            }
    if (col == 1)
        f.exclou = nou.toBool();
    else
        f.valors[col - 2] = nou;
}

void ConsulControl::mostrarCella(QTableWidgetItem *it, const QString &text)
{
    m_carregant = true;
    it->setText(text);
    m_carregant = false;
}

void ConsulControl::noDesada(QTableWidgetItem *it, const QString &anterior, const store::StoreError &e)
{
    common::Dialogs::message(this, QMessageBox::Critical, common::Missatge(236),
                             common::Missatge(MissatgeNoDesat) + QLatin1Char(' ') + common::causaError(e));
    m_carregant = true;
    if (it->column() == 1)
        it->setCheckState(m_files.at(it->row()).exclou ? Qt::Checked : Qt::Unchecked);
    else
        it->setText(anterior);
    m_carregant = false;
}

void ConsulControl::BtSortir_Click()
{
    int sense = 0;
    try {
        store::Database db = store::Database::open(m_temp, common::connexioCompeticio());
        sense = filesSenseCodi(db);
    } catch (const std::exception &) {
    }
    if (sense > 0) {
        common::Dialogs::message(this, QMessageBox::Warning, common::Missatge(230), common::Missatge(498));
        SgGim->setFocus();
        return;
    }
    accept();
}

void ConsulControl::closeEvent(QCloseEvent *event)
{
    m_estat.reiniciar();
    QDialog::closeEvent(event);
}

}  // namespace queries
