#include "network/ui/panelpas.h"

#include <QMainWindow>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QShortcut>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "common/guardedstep.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/ui/espera.h"
#include "common/ui/progres.h"
#include "competition_window/desk.h"
#include "competition_window/timercontrol.h"
#include "competition_window/ui/procediments.h"
#include "scoring/variablesform2.h"
#include "network/operacions.h"
#include "network/ui/xarxa.h"
#include "store/database.h"

namespace network::ui {

using common::CursorEspera;
using competition_window::FinestraXarxa;
namespace st = common::state;

namespace {

QString m(int code)
{
    return common::Missatge(code);
}

// The user's input: what a wait lets through only to its Cancel and to a box shown meanwhile.
bool esEntrada(QEvent::Type tipus)
{
    switch (tipus) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The widget a window of the window system shows, if it is one of the program's windows.
QWidget *widgetDeFinestra(const QWindow *finestra)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowHandle() == finestra)
            return w;
    return nullptr;
}

// While a request waits, the user acts only on the wait: its Cancel (a click, or Escape anywhere
// in the competition window) and a box shown meanwhile (the active modal window, with the windows
// it opens) take input. Everything else is judged by what the event is and where it goes, on its
// way to a window of the window system or to an object of the program:
// - input to any other window of the program, or to any other widget of the competition window,
//   is eaten;
// - a shortcut (a menu's, a button's) is eaten before it is tried, so that no command runs;
// - closing a window is refused, as during every request (PeticioEnCurs), so that the window and
//   the wait's panel stay as they are and the window's own closing steps run when it is closed
//   afterwards.
// The wait's panel stays on view: a window taken from the front hides it, and it comes back.
class NomesCancel : public QObject {
public:
    NomesCancel(QToolButton *cancel, QWidget *panel, std::function<void()> mostrarPanel)
        : m_cancel(cancel), m_finestra(cancel->window()), m_panel(panel), m_mostrarPanel(std::move(mostrarPanel))
    {
        qApp->installEventFilter(this);
    }
    ~NomesCancel() override
    {
        *m_viu = false;
        qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type tipus = event->type();
        if (tipus == QEvent::Hide && watched == m_panel) {
            // Queued: a widget is not shown again while it is being hidden.
            QTimer::singleShot(0, m_panel, [panel = m_panel, mostrar = m_mostrarPanel, viu = m_viu] {
                if (*viu && panel && !panel->isVisible())
                    mostrar();
            });
            return false;
        }
        if (tipus != QEvent::Shortcut && tipus != QEvent::ShortcutOverride && !esEntrada(tipus))
            return false;
        // Where the event goes: a widget, the widget a window of the window system shows, or
        // another object (an action, a shortcut).
        QWidget *w = nullptr;
        if (watched->isWidgetType())
            w = static_cast<QWidget *>(watched);
        else if (watched->isWindowType())
            w = widgetDeFinestra(static_cast<QWindow *>(watched));
        if (w && deLaCapsa(w))
            return false;
        if (tipus == QEvent::Shortcut && !w && accioDeLaCapsa(watched))
            return false;
        switch (tipus) {
        case QEvent::ShortcutOverride:
            // Taken as a key of the widget with the focus, which is judged as a key press: no
            // shortcut is tried.
            event->accept();
            return true;
        case QEvent::Shortcut:
            return true;
        default:
            break;
        }
        if (!w)
            return true;
        if (!watched->isWidgetType())
            // The window hands the event on to the widget under the cursor or with the focus,
            // which is judged there.
            return w != m_finestra;
        if (w == m_cancel)
            return false;
        if (tipus == QEvent::KeyPress && w->window() == m_finestra && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            m_cancel->click();
        return true;
    }

private:
    // Whether w belongs to the box shown meanwhile: the active modal window, or a window it opened.
    bool deLaCapsa(QWidget *w) const
    {
        QWidget *capsa = QApplication::activeModalWidget();
        return capsa && !obertaPer(m_finestra, capsa) && obertaPer(w, capsa);
    }
    // Whether a shortcut's receiver (an action, a shortcut object) belongs to the box shown meanwhile.
    bool accioDeLaCapsa(QObject *receptor) const
    {
        if (auto *accio = qobject_cast<QAction *>(receptor)) {
            const QList<QObject *> llocs = accio->associatedObjects();
            return std::any_of(llocs.cbegin(), llocs.cend(), [this](QObject *o) {
                return o->isWidgetType() && deLaCapsa(static_cast<QWidget *>(o));
            });
        }
        if (auto *drecera = qobject_cast<QShortcut *>(receptor))
            return drecera->parentWidget() && deLaCapsa(drecera->parentWidget());
        return false;
    }
    // Whether w is in the window finestra or in a window opened from it (at any depth).
    static bool obertaPer(QWidget *w, QWidget *finestra)
    {
        for (QWidget *f = w->window(); f; f = f->parentWidget() ? f->parentWidget()->window() : nullptr)
            if (f == finestra)
                return true;
        return false;
    }

    QToolButton *m_cancel;
    QWidget *m_finestra;
    QPointer<QWidget> m_panel;
    std::function<void()> m_mostrarPanel;
    std::shared_ptr<bool> m_viu = std::make_shared<bool>(true);
};

bool esLiniaJutge(const QString &text)
{
    return text.size() > 1 && text.at(1) == QLatin1Char('\t');
}

// The apparatus (1-6) a header line of the disconnection list names; 0 for any other line.
int aparellDeCapcalera(const QString &text)
{
    for (int a = 1; a <= 6; ++a)
        if (text == QLatin1Char('\t') + common::apparatusName(a).toUpper())
            return a;
    return 0;
}

}  // namespace

PanelPas::PanelPas(FinestraXarxa &form, QWidget *parent) : QWidget(parent), m_form(form)
{
    setObjectName(QStringLiteral("PanelPas"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    LbPas = new QLabel(this);
    LbPas->setObjectName(QStringLiteral("LbPas"));
    QFont f = LbPas->font();
    f.setBold(true);
    LbPas->setFont(f);
    LbPas->setWordWrap(true);
    LbPas2 = new QLabel(this);
    LbPas2->setObjectName(QStringLiteral("LbPas2"));
    LbXifrat = new QLabel(this);
    LbXifrat->setObjectName(QStringLiteral("LbXifrat"));
    LbXifrat->setWordWrap(true);
    LbXifrat->setStyleSheet(QStringLiteral("color: #a04000;"));
    LbXifrat->hide();
    LbAvis = new QLabel(this);
    LbAvis->setObjectName(QStringLiteral("LbAvis"));
    LbAvis->setWordWrap(true);
    LbAvis->setStyleSheet(QStringLiteral("color: #b00000;"));
    LbAvis->hide();
    TxPas1 = new QLineEdit(this);
    TxPas1->setObjectName(QStringLiteral("TxPas1"));
    TxPas2 = new QLineEdit(this);
    TxPas2->setObjectName(QStringLiteral("TxPas2"));
    for (QLineEdit *t : {TxPas1, TxPas2}) {
        t->setEchoMode(QLineEdit::Password);
        t->setMaxLength(8);
    }
    CbSub = new QComboBox(this);
    CbSub->setObjectName(QStringLiteral("CbSub"));
    LsDesc = new QListWidget(this);
    LsDesc->setObjectName(QStringLiteral("LsDesc"));
    LbExport = new QLabel(this);
    LbExport->setObjectName(QStringLiteral("LbExport"));
    LbExport->setWordWrap(true);
    LbExport->hide();
    BtCancel = new QToolButton(this);
    BtCancel->setObjectName(QStringLiteral("BtCancel"));
    BtCancel->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BtCancel->hide();
    PgExport = new QProgressBar(this);
    PgExport->setObjectName(QStringLiteral("PgExport"));
    PgExport->hide();
    OK = new QToolButton(this);
    OK->setObjectName(QStringLiteral("OK"));
    KO = new QToolButton(this);
    KO->setObjectName(QStringLiteral("KO"));
    auto *botons = new QHBoxLayout;
    botons->addStretch();
    botons->addWidget(OK);
    botons->addWidget(KO);
    lay->addWidget(LbAvis);
    lay->addWidget(LbXifrat);
    lay->addWidget(LbPas);
    lay->addWidget(LbPas2);
    lay->addWidget(TxPas1);
    lay->addWidget(TxPas2);
    lay->addWidget(CbSub);
    lay->addWidget(LsDesc, 1);
    lay->addWidget(PgExport);
    auto *espera = new QHBoxLayout;
    espera->addWidget(LbExport, 1);
    espera->addWidget(BtCancel, 0, Qt::AlignBottom);
    lay->addLayout(espera);
    lay->addLayout(botons);
    connect(OK, &QToolButton::clicked, this, [this] { OK_Click(); });
    connect(KO, &QToolButton::clicked, this, [this] { KO_Click(); });
    connect(LsDesc, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) { LsDesc_ItemCheck(item); });
}

QStringList PanelPas::liniesDesconnexio(const QStringList &nomsAparells, const int numD[7], const int numE[7])
{
    QStringList out{m(587).toUpper()};
    for (int a = 1; a <= 6; ++a) {
        out << QLatin1Char('\t') + nomsAparells.value(a - 1).toUpper();
        for (int k = 1; k <= numD[a]; ++k)
            out << QStringLiteral("\t\tD") + QString::number(k);
        for (int k = 1; k <= numE[a]; ++k)
            out << QStringLiteral("\t\tE") + QString::number(k);
    }
    return out;
}

void PanelPas::obrir(Pagina pagina)
{
    m_pagina = pagina;
    const bool pass = pagina == Pagina::Password, exp = pagina == Pagina::Exportar, des = pagina == Pagina::Desconnectar;
    const bool avis = pagina == Pagina::Avis || pagina == Pagina::Espera;
    TxPas1->setVisible(pass);
    TxPas2->setVisible(pass);
    CbSub->setVisible(exp);
    LsDesc->setVisible(des);
    LbPas->setVisible(!avis);
    LbPas2->setVisible(!avis);
    OK->setVisible(!avis);
    OK->setEnabled(true);
    LbXifrat->setText(m(1108));
    LbXifrat->setVisible(senseXifrar(serveiWeb().servidor));
    const QString anulla = m(71).mid(1);
    KO->setVisible(pagina != Pagina::Espera);
    if (avis) {
        KO->setText(anulla);
        return;
    }
    if (pass) {
        LbPas->setText(QStringLiteral("Password ") + m(1065));
        LbPas2->setText(QStringLiteral("Password :"));
        OK->setText(st::Idioma == 3 ? QStringLiteral("Ok") : m(70).mid(1));
        KO->setText(anulla);
        TxPas1->setText(st::ClauWebCompeticio);
        TxPas2->setText(st::ClauWebCompeticio);
        TxPas1->setFocus();
        TxPas1->selectAll();
    } else if (exp) {
        LbPas->setText(m(466) + QLatin1Char(' ') + m(63) + QLatin1Char(' ') + m(1065));
        LbPas2->setText(m(406) + QStringLiteral(" :"));
        OK->setText(m(466));
        KO->setText(anulla);
        CbSub->clear();
        QList<int> files;
        try {
            store::Database db = store::Database::open(st::NomBaseDades);
            files = network::subdivisionsPerJutjar(db);
        } catch (...) {
        }
        if (files.isEmpty()) {
            CbSub->addItem(m(544).toUpper() + QLatin1Char(' ') + m(143).toUpper());
            OK->setEnabled(false);
            CbSub->setEnabled(false);
        } else {
            CbSub->addItem(m(466).toUpper() + QLatin1Char(' ') + m(63).toUpper(), 0);
            for (const int s : files) {
                CbSub->addItem(QString(s > 9 ? 2 : 4, QLatin1Char(' ')) + QString::number(s) + QStringLiteral("ª ") + m(319), s);
            }
            CbSub->setEnabled(true);
        }
        CbSub->setCurrentIndex(0);
    } else {
        LbPas->setText(m(1078));
        LbPas2->setText(m(406) + QStringLiteral(" :"));
        OK->setText(m(1073));
        KO->setText(anulla);
        const scoring::RecompteJutges j = jutgesComptats();
        QStringList noms;
        for (int a = 1; a <= 6; ++a)
            noms << common::apparatusName(a);
        m_marcant = true;
        LsDesc->clear();
        for (const QString &l : liniesDesconnexio(noms, j.d, j.e)) {
            auto *item = new QListWidgetItem(QString(l).replace(QLatin1Char('\t'), QStringLiteral("    ")), LsDesc);
            item->setData(Qt::UserRole, l);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        m_marcant = false;
        LsDesc->setFocus();
    }
    for (const char *k : {"Key", "Exp", "Des"}) {
        const bool aquest = (pass && QLatin1String(k) == QLatin1String("Key")) || (exp && QLatin1String(k) == QLatin1String("Exp")) ||
                            (des && QLatin1String(k) == QLatin1String("Des"));
        if (QAction *a = m_form.botoXarxa(QString::fromLatin1(k)))
            a->setChecked(aquest);
    }
}

void PanelPas::LsDesc_ItemCheck(QListWidgetItem *item)
{
    if (m_marcant || !item)
        return;
    m_marcant = true;
    const int row = LsDesc->row(item);
    const Qt::CheckState estat = item->checkState();
    const QString text = item->data(Qt::UserRole).toString();
    if (row == 0) {
        for (int i = 0; i < LsDesc->count(); ++i)
            LsDesc->item(i)->setCheckState(estat);
    } else if (!esLiniaJutge(text)) {
        for (int i = row + 1; i < LsDesc->count() && esLiniaJutge(LsDesc->item(i)->data(Qt::UserRole).toString()); ++i)
            LsDesc->item(i)->setCheckState(estat);
    }
    m_marcant = false;
}

QStringList PanelPas::entradesMarcades() const
{
    QStringList out;
    int aparell = 0;
    for (int i = 1; i < LsDesc->count(); ++i) {
        const QString text = LsDesc->item(i)->data(Qt::UserRole).toString();
        if (!esLiniaJutge(text)) {
            ++aparell;
            continue;
        }
        if (LsDesc->item(i)->checkState() == Qt::Checked)
            out << QString::number(aparell) + text.mid(2);
    }
    return out;
}

void PanelPas::ajustarAlcada()
{
    // Wrapped notices need the height their width gives them.
    QFrame *sp = m_form.panelPas();
    const int marc = 2 * sp->frameWidth();
    const int cal = (layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(sp->width() - marc) : sizeHint().height()) + marc;
    if (sp->height() < cal)
        sp->resize(sp->width(), cal);
    // Inside the window, so that its foot (the wait notice and its Cancel) is on view: moved up,
    // or no taller than the window's area (the list scrolls).
    if (QWidget *pare = sp->parentWidget(); pare && pare->isVisible() && pare->height() > 0) {
        const int alcada = std::min(sp->height(), pare->height());
        sp->setGeometry(sp->x(), std::max(0, std::min(sp->y(), pare->height() - alcada)), sp->width(), alcada);
    }
}

void PanelPas::setAvis(const QString &text)
{
    LbAvis->setText(text);
    LbAvis->setVisible(!text.isEmpty());
}

QString PanelPas::avis() const
{
    return LbAvis->text();
}

void PanelPas::tancar()
{
    amagarPanelPas(m_form);
}

void PanelPas::KO_Click()
{
    if (m_pagina == Pagina::Avis)
        setAvis(QString());
    for (const char *k : {"Exp", "Key", "Des"})
        if (QAction *a = m_form.botoXarxa(QString::fromLatin1(k)))
            a->setChecked(false);
    tancar();
    m_form.desk().focusNumber();
}

void PanelPas::OK_Click()
{
    switch (m_pagina) {
    case Pagina::Password: guardarPassword(); break;
    case Pagina::Exportar: exportar(); break;
    case Pagina::Desconnectar: desconnectar(); break;
    default: break;
    }
}

void PanelPas::esperar(const QString &text, const std::function<void(const LimitsPeticio &)> &feina)
{
    const PeticioEnCurs peticio;
    LbExport->setText(text);
    LbExport->show();
    BtCancel->setText(m(71).remove(QLatin1Char('&')));
    BtCancel->show();
    // The page's own buttons wait too.
    const bool ok = OK->isEnabled(), ko = KO->isEnabled();
    OK->setEnabled(false);
    KO->setEnabled(false);
    ajustarAlcada();
    bool cancellada = false;
    const QMetaObject::Connection clic =
        connect(BtCancel, &QToolButton::clicked, this, [&cancellada] { cancellada = true; });
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    LimitsPeticio limits;
    limits.entradaUsuari = true;
    limits.cancellat = [&cancellada] { return cancellada; };
    // The network timers as the wait found them, to go on with afterwards while the window is still
    // the active one. A window taken from the front meanwhile (a box shown, another window) stops
    // them, and its next activation starts them again.
    competition_window::TimerControl *timers[3] = {&m_form.timer3(), &m_form.tmMobil(), &m_form.tmFun()};
    bool actius[3];
    for (int i = 0; i < 3; ++i)
        actius[i] = timers[i]->Enabled();
    {
        const Pagina pagina = m_pagina;
        const NomesCancel nomesCancel(BtCancel, m_form.panelPas(), [this, pagina] { mostrarDeNou(pagina); });
        feina(limits);
    }
    if (m_form.finestra()->isActiveWindow())
        for (int i = 0; i < 3; ++i)
            if (actius[i])
                timers[i]->setEnabled(true);
    disconnect(clic);
    BtCancel->hide();
    LbExport->hide();
    OK->setEnabled(ok);
    KO->setEnabled(ko);
}

void PanelPas::guardarPassword()
{
    const QString nova = TxPas1->text();
    if (nova == st::ClauWebCompeticio) {
        if (nova.isEmpty()) {
            TxPas1->setFocus();
            return;
        }
        if (QAction *a = m_form.botoXarxa(QStringLiteral("Key")))
            a->setChecked(false);
        tancar();
        m_form.desk().focusNumber();
        return;
    }
    if (nova.size() < 4) {
        common::Dialogs::message(m_form.finestra(), QMessageBox::Information, QStringLiteral("Password"), m(1067));
        TxPas1->setFocus();
        return;
    }
    if (TxPas2->text() != nova) {
        common::Dialogs::message(m_form.finestra(), QMessageBox::Information, QStringLiteral("Password"), m(1066));
        TxPas2->setFocus();
        return;
    }
    try {
        store::Database db = store::Database::open(st::NomBaseDades);
        if (db.scalar(QStringLiteral("Select count(*) from Dades;")).toInt() > 0) {
            // The service needs the password itself, so the competition keeps it as typed.
            db.execute(QStringLiteral("Update Dades set Clau = ?;"), {nova});
            st::ClauWebCompeticio = nova;
        }
    } catch (const store::StoreError &e) {
        // Not stored: the page stays open with what was typed, so the user can try again.
        common::Dialogs::message(m_form.finestra(), QMessageBox::Critical, QStringLiteral("Password"),
                                 m(1114) + QLatin1Char(' ') + common::causaError(e));
        return;
    }
    if (QAction *a = m_form.botoXarxa(QStringLiteral("Key")))
        a->setChecked(false);
    tancar();
    m_form.desk().focusNumber();
}

void PanelPas::mostrarDeNou(Pagina pagina)
{
    // The page as it was left (the choice on it kept), its toolbar button pressed again.
    m_pagina = pagina;
    for (const auto &[key, p] : {std::pair{"Key", Pagina::Password}, std::pair{"Exp", Pagina::Exportar},
                                 std::pair{"Des", Pagina::Desconnectar}})
        if (QAction *a = m_form.botoXarxa(QString::fromLatin1(key)))
            a->setChecked(p == pagina);
    QFrame *sp = m_form.panelPas();
    sp->show();
    sp->raise();
}

void PanelPas::exportar()
{
    // The marks the judges gave under the list their phones hold are taken first, by its routes:
    // once the new list is in force they could no longer be told whose they are. When they cannot
    // all be taken, the list is not sent.
    if (!prendreNotesAbansDExportar(m_form)) {
        common::Dialogs::message(m_form.finestra(), QMessageBox::Critical, m(466), m(1265));
        if (!m_form.panelPas()->isVisible())
            mostrarDeNou(Pagina::Exportar);
        m_form.desk().focusNumber();
        return;
    }
    // The phones' polling and the shared-file refresh wait for the whole export: nothing writes to
    // the file being read, and no box comes up under the wait.
    const PeticioEnCurs peticioEnCurs;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int subdivisio = CbSub->currentData().toInt();
    bool fallat = m_form.serveiWebFallit();
    bool cancellat = false;
    QString resposta;
    // A message under the wait cursor.
    const auto avisar = [this](QMessageBox::Icon icona, const QString &titol, const QString &text) {
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(m_form.finestra(), icona, titol, text);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    };
    // Runs feina on the competition file; the error's text, "" when none.
    const auto ambCompeticio = [](const std::function<void(store::Database &db)> &feina) {
        try {
            store::Database db = store::Database::open(st::NomBaseDades);
            feina(db);
        } catch (const common::NumberedError &err) {
            return QString::number(err.number()) + QStringLiteral(" - ") + common::causaError(err);
        } catch (const std::exception &err) {
            // Told in the user's words; the failure's own (English) goes to the log.
            qWarning().noquote() << "phones' export stopped:" << err.what();
            return m(1618);
        }
        return QString();
    };
    if (!fallat) {
        PeticioParticipants peticio;
        const QString errorLectura = ambCompeticio([&](store::Database &db) {
            OpcionsExportacio o;
            o.idCompeticio = m_form.idCompeticio();
            o.jutges = jutgesComptats();
            for (int a = 1; a <= 6; ++a)
                o.nomsAparells[a] = common::apparatusName(a);
            o.textSubdivisio = m(319);
            PgExport->show();
            common::ProgresCancellable progres(m_form.finestra(), m(1065), m(1072));
            peticio = construirPeticioParticipants(db, o, subdivisio, serveiWeb(), [this, &progres](int fetes, int total) {
                PgExport->setValue(fetes * 100 / total);
                return progres.avancar(fetes, total);
            });
        });
        PgExport->hide();
        PgExport->setValue(0);
        cancellat = peticio.cancellat;
        if (!errorLectura.isEmpty()) {
            // Nothing was read, so nothing is sent.
            fallat = true;
            avisar(QMessageBox::Critical, m(466), m(1126) + QStringLiteral("\n") + errorLectura);
        } else if (peticio.files > 0 && !cancellat) {
            // Which gymnast each bib sent means is noted in the file before the records go out, and
            // comes into force once the service has taken them: the phones' marks reach her
            // whatever bibs change afterwards.
            QString exportacio;
            const QString errorRutes = ambCompeticio([&](store::Database &db) {
                exportacio = scoring::prepararRutesExportades(db, m_form.idCompeticio(), peticio.exercicis);
            });
            if (!errorRutes.isEmpty()) {
                fallat = true;
                avisar(QMessageBox::Critical, m(466), m(1126) + QStringLiteral("\n") + errorRutes);
            } else {
                // The service address that takes the list: its doubts end only with its passes.
                QString serveiExportat;
                esperar(m(1071) + QLatin1Char(' ') + m(1072) + QStringLiteral("\n(1 min. >< 5 min.)"),
                        [&](const LimitsPeticio &limits) {
                            ServeiWebOpcions servei = serveiWeb();
                            serveiExportat = urlServeiWeb(servei.servidor);
                            servei.limits = limits;
                            servei.limits.tempsMaximMs = LimitsPeticio::TempsMaximExportacioMs;
                            resposta = SetParticipantes(servei, peticio);
                        });
                if (!respostaCorrecta(resposta)) {
                    fallat = true;
                    ambCompeticio([&](store::Database &db) { scoring::descartarRutesExportades(db, exportacio); });
                    avisar(QMessageBox::Critical, m(1065),
                           m(1062) + QStringLiteral(" :") + resposta + QStringLiteral("\t\n\n") + m(1061).toUpper());
                } else if (const QString error = ambCompeticio([&](store::Database &db) {
                               scoring::confirmarRutesExportades(db, m_form.idCompeticio(), exportacio, serveiExportat);
                           });
                           !error.isEmpty()) {
                    // The phones have the list, the file does not know it: only another export mends it.
                    fallat = true;
                    avisar(QMessageBox::Critical, m(466), m(1211) + QStringLiteral("\n") + error);
                } else {
                    // This window watches the doubts of its own list from the moment the service took it.
                    vigilarRutesEnDubte(m_form);
                }
            }
        }
    }
    QApplication::restoreOverrideCursor();
    if (cancellat || fallat) {
        if (cancellat)
            common::Dialogs::message(m_form.finestra(), QMessageBox::Information, m(466), m(1113));
        else
            common::Dialogs::message(m_form.finestra(), QMessageBox::Critical, m(466), m(1058));
        // The page stays open for another try (a message box takes the window from the front,
        // which closes the panel).
        if (!m_form.panelPas()->isVisible())
            mostrarDeNou(Pagina::Exportar);
    } else {
        common::Dialogs::message(m_form.finestra(), QMessageBox::Information, m(466), m(1059));
        if (QAction *a = m_form.botoXarxa(QStringLiteral("Exp")))
            a->setChecked(false);
        tancar();
    }
    m_form.serveiWebFallit() = false;
    m_form.desk().focusNumber();
}

void PanelPas::desconnectar()
{
    // The list is read line by line as its current item, hidden meanwhile; afterwards it shows
    // again at the line it was scrolled to, with the item the user was on.
    const int actual = LsDesc->currentRow();
    const QListWidgetItem *primerVisible = LsDesc->itemAt(0, 0);
    const int primer = primerVisible ? LsDesc->row(primerVisible) : -1;
    LsDesc->hide();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList entrades;
    int aparell = 0;
    for (int i = 1; i < LsDesc->count(); ++i) {
        LsDesc->setCurrentRow(i);
        const QListWidgetItem *item = LsDesc->currentItem();
        const QString text = item->data(Qt::UserRole).toString();
        if (!esLiniaJutge(text))
            aparell = aparellDeCapcalera(text);
        else if (item->checkState() == Qt::Checked && aparell > 0)
            entrades << QString::number(aparell) + text.mid(2);
    }
    LsDesc->show();
    LsDesc->setCurrentRow(actual);
    if (primer >= 0)
        LsDesc->scrollToItem(LsDesc->item(primer), QAbstractItemView::PositionAtTop);
    QApplication::restoreOverrideCursor();
    if (entrades.isEmpty()) {
        m_form.desk().focusNumber();
        return;
    }
    const QString titol = m(1073) + QLatin1Char(' ') + m(1074);
    const auto b = common::Dialogs::message(
        m_form.finestra(), QMessageBox::Question, titol,
        m(1075) + QLatin1Char(' ') + QString::number(entrades.size()) + QLatin1Char(' ') + m(1076),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (b != QMessageBox::Yes) {
        m_form.desk().focusNumber();
        return;
    }
    if (!m_form.panelPas()->isVisible())
        mostrarDeNou(Pagina::Desconnectar);
    // One wait for the whole command; the first request without an answer (or the Cancel) ends it.
    const auto nom = [](const QString &entrada) {
        return common::apparatusName(entrada.left(1).toInt()).toUpper() + QLatin1Char(' ') + entrada.mid(1);
    };
    qsizetype enviades = 0;
    QString fallada;
    esperar(m(1122), [&](const LimitsPeticio &limits) {
        CursorEspera cursor;
        ServeiWebOpcions servei = serveiWeb();
        servei.limits = limits;
        for (const QString &e : entrades) {
            bool ambResposta = false;
            const QString r = KillSession(servei, m_form.idCompeticio(), e.left(1).toInt(), e.mid(1), &ambResposta);
            // A phone without an answer, or one the service refused (its fault, or a result other
            // than "0"), was not disconnected.
            if (!ambResposta || !respostaCorrecta(r)) {
                fallada = nom(e) + QStringLiteral(" : ") + r;
                return;
            }
            ++enviades;
        }
    });
    if (!fallada.isEmpty()) {
        QStringList pendents;
        for (qsizetype i = enviades + 1; i < entrades.size(); ++i)
            pendents << nom(entrades.at(i));
        QString text = m(1123) + QLatin1Char('\n') + fallada;
        if (!pendents.isEmpty())
            text += QStringLiteral("\n\n") + m(1124) + QLatin1Char(' ') + pendents.join(QStringLiteral(", "));
        common::Dialogs::message(m_form.finestra(), QMessageBox::Critical, titol, text);
        // The page stays open, its ticks kept, for another try.
        if (!m_form.panelPas()->isVisible())
            mostrarDeNou(Pagina::Desconnectar);
        m_form.desk().focusNumber();
        return;
    }
    common::Dialogs::message(m_form.finestra(), QMessageBox::Information, titol, m(1077));
    if (QAction *a = m_form.botoXarxa(QStringLiteral("Des")))
        a->setChecked(false);
    tancar();
    m_form.desk().focusNumber();
}

// ---- The panel inside the competition window ------------------------------------------------

namespace {

PanelPas *panelDe(FinestraXarxa &f, bool crear)
{
    QFrame *sp = f.panelPas();
    if (!sp)
        return nullptr;
    auto *p = sp->findChild<PanelPas *>();
    if (!p && crear) {
        auto *lay = sp->layout() ? sp->layout() : new QVBoxLayout(sp);
        lay->setContentsMargins(0, 0, 0, 0);
        p = new PanelPas(f, sp);
        lay->addWidget(p);
    }
    return p;
}

}  // namespace

namespace {

void mostrarPagina(FinestraXarxa &f, PanelPas *p, PanelPas::Pagina pagina)
{
    QFrame *sp = f.panelPas();
    QWidget *franja = f.franjaNotes();
    if (sp->parentWidget() != f.finestra()->centralWidget() && f.finestra()->centralWidget())
        sp->setParent(f.finestra()->centralWidget());
    sp->setAutoFillBackground(true);
    p->obrir(pagina);
    // The panel hangs below the marks strip, its right edge 400 twips (27 px) left of the strip's.
    p->adjustSize();
    const int amplada = std::max(sp->sizeHint().width(), 340);
    const int alcada = pagina == PanelPas::Pagina::Desconnectar ? 361 + (p->LbAvis->isVisible() || p->LbXifrat->isVisible() ? 60 : 0)
                                                                : sp->sizeHint().height();
    const QPoint baix = franja->mapTo(sp->parentWidget(), QPoint(franja->width(), franja->height()));
    sp->setGeometry(std::max(0, baix.x() - amplada - 27), baix.y() + 2, amplada, alcada);
    p->ajustarAlcada();
    sp->show();
    sp->raise();
    if (pagina == PanelPas::Pagina::Password)
        p->TxPas1->setFocus();
}

}  // namespace

void obrirPanelPas(FinestraXarxa &f, const QString &key)
{
    PanelPas *p = panelDe(f, true);
    if (!p)
        return;
    const PanelPas::Pagina pagina = key == QLatin1String("Key")   ? PanelPas::Pagina::Password
                                    : key == QLatin1String("Exp") ? PanelPas::Pagina::Exportar
                                                                  : PanelPas::Pagina::Desconnectar;
    mostrarPagina(f, p, pagina);
}

void esperarServei(FinestraXarxa &f, const QString &text, const std::function<void(const LimitsPeticio &)> &feina)
{
    PanelPas *p = panelDe(f, true);
    if (!p) {
        const PeticioEnCurs peticio;
        feina(LimitsPeticio{});
        return;
    }
    const bool obert = f.panelPas()->isVisible();
    if (!obert)
        mostrarPagina(f, p, PanelPas::Pagina::Espera);
    p->esperar(text, feina);
    if (obert)
        return;
    if (!p->avis().isEmpty())
        mostrarPagina(f, p, PanelPas::Pagina::Avis);
    else
        amagarPanelPas(f);
}

void avisXarxa(FinestraXarxa &f, const QString &text)
{
    PanelPas *p = panelDe(f, true);
    if (!p)
        return;
    p->setAvis(text);
    QFrame *sp = f.panelPas();
    if (!sp->isVisible()) {
        mostrarPagina(f, p, PanelPas::Pagina::Avis);
        return;
    }
    // An open page keeps what is typed on it; the notice shows above it.
    p->ajustarAlcada();
}

void treureAvisXarxa(FinestraXarxa &f)
{
    PanelPas *p = panelDe(f, false);
    if (!p)
        return;
    p->setAvis(QString());
    if (p->pagina() == PanelPas::Pagina::Avis)
        amagarPanelPas(f);
}

void amagarPanelPas(FinestraXarxa &f)
{
    if (QFrame *sp = f.panelPas())
        sp->hide();
}

}  // namespace network::ui
