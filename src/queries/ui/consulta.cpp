/*
 * Runs the window where competition files are listed, combined into a query, ranked and saved.
 * Four lists stay in step by row (titles, paths, exclusion marks, saved numbers), and
 * FitxerConsulta names the saved query that a build starts from. BtCrear_Click takes the lists and
 * the options through construirNotes, the identity control, the selection of the best and the
 * ranking, with one working file from fitxerTemp carrying the data between the steps. BtDesar is
 * enabled when the ranking succeeds, and from then on its state marks a built query not yet saved:
 * DESARCONSULTA writes it out, and the closing paths ask about it through preguntaTancar.
 */
#include "queries/ui/consulta.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "common/databasefile.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/desamentfallit.h"
#include "common/ui/dialogs.h"
#include "common/ui/situar.h"
#include "common/ui/botons.h"
#include "common/ui/tecles.h"
#include "queries/construir.h"
#include "queries/desar.h"
#include "queries/millors.h"
#include "queries/opcions.h"
#include "queries/ui/consulcontrol.h"
#include "queries/ui/criteri.h"
#include "queries/ui/hooks.h"
#include "queries/ui/opconsul.h"
#include "ranking/classificacio.h"
#include "shell/openfile.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/upgrade.h"

namespace queries {

namespace st = common::state;

namespace {

// The built query's working file was removed before it could be saved.
constexpr int MissatgeConsultaPerduda = 1255;

QString text(int code)
{
    return common::Missatge(code);
}

// Critical message with a numbered title. Here titol is a message code looked up through text(),
// while missatge is ready-made text, so callers must look up the body themselves.
void error(QWidget *w, int titol, const QString &missatge)
{
    common::Dialogs::message(w, QMessageBox::Critical, text(titol), missatge);
}

// The ranking's progress on the window's progress panel.
class ProgresPanell : public ranking::ProgressoRanquing {
public:
    // Keeps a plain pointer to the window's bar and does not own it, so the bar must outlive the
    // ranking call. Hiding the bar again is left to BtCrear_Click.
    explicit ProgresPanell(QProgressBar *p) : m_p(p) {}
    void inici() override
    {
        m_p->setValue(0);
        m_p->show();
    }
    void percentatge(int percent) override { m_p->setValue(percent); }

private:
    QProgressBar *m_p;
};

// Waits with the hourglass while it lives.
struct Rellotge {
    // Qt stacks override cursors, so each set needs its own restore. Holding this in a
    // std::optional lets a method drop the hourglass before a dialog and take it again afterwards,
    // and an early return still restores it.
    Rellotge() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Rellotge() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Gives the same path as long as the folder in m_treball stays valid, and makes a new folder under
// the program folder otherwise. A caller can therefore ask repeatedly within one build and reach
// the same file. An empty string means no folder could be made.
QString Consulta::fitxerTemp(common::ReplaceFailure *causa)
{
    // Cleared first, so that a cause left from an earlier try does not survive a call that
    // succeeds.
    if (causa)
        *causa = common::ReplaceFailure::None;
    if (m_treball && m_treball->valid())
        return m_treball->temp();
    m_treball = std::make_unique<CarpetaConsulta>(common::Paths::programFolder());
    if (m_treball->valid())
        return m_treball->temp();
    // The cause is worked out before the reset below because it reads the error held by m_treball.
    // The reset then leaves nothing half made, and the next call tries from the start.
    if (causa)
        *causa = common::writeFailureIn(common::Paths::programFolder(), m_treball->error());
    m_treball.reset();
    return QString();
}

// Builds the widgets first, then their captions, then the state. The order matters: Strings()
// writes on buttons that must already exist, and ConsultaAfegirLlistat() fills lists and labels
// and passes options to m_opConsul.
Consulta::Consulta(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Consulta"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *v = new QVBoxLayout(this);
    LbTitol = new QLabel(this);
    LbTitol->setObjectName(QStringLiteral("LbTitol"));
    LbTitol->setAlignment(Qt::AlignCenter);
    QFont f = LbTitol->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    LbTitol->setFont(f);
    LbTitol->setStyleSheet(QStringLiteral("color: blue"));
    v->addWidget(LbTitol);
    PnTitol = new QProgressBar(this);
    PnTitol->setRange(0, 100);
    PnTitol->hide();
    v->addWidget(PnTitol);
    auto *h = new QHBoxLayout;
    LsTitol = new QListWidget(this);
    LsTitol->setObjectName(QStringLiteral("LsTitol"));
    LsTitol->setMinimumSize(520, 260);
    h->addWidget(LsTitol, 1);
    auto *botons = new QVBoxLayout;
    BtAfegir = new QPushButton(this);
    BtBorrar = new QPushButton(this);
    BtNova = new QPushButton(this);
    BtOpcions = new QPushButton(this);
    BtCriteri = new QPushButton(this);
    BtCrear = new QPushButton(this);
    BtDesar = new QPushButton(this);
    BtAnular = new QPushButton(this);
    for (QPushButton *b : {BtAfegir, BtBorrar, BtNova, BtOpcions, BtCriteri})
        botons->addWidget(b);
    botons->addStretch();
    for (QPushButton *b : {BtCrear, BtDesar, BtAnular})
        botons->addWidget(b);
    h->addLayout(botons);
    v->addLayout(h);
    LbResum = new QLabel(this);
    LbResum->setObjectName(QStringLiteral("LbResum"));
    v->addWidget(LbResum);
    // Nothing has been built yet, so there is nothing to save.
    BtDesar->setEnabled(false);
    BtAfegir->setObjectName(QStringLiteral("BtAfegir"));
    BtCrear->setObjectName(QStringLiteral("BtCrear"));
    BtDesar->setObjectName(QStringLiteral("BtDesar"));

    connect(BtAfegir, &QPushButton::clicked, this, [this] { BtAfegir_Click(); });
    connect(BtBorrar, &QPushButton::clicked, this, [this] { BtBorrar_Click(); });
    connect(BtNova, &QPushButton::clicked, this, [this] { BtNova_Click(); });
    connect(BtCrear, &QPushButton::clicked, this, [this] { BtCrear_Click(); });
    connect(BtDesar, &QPushButton::clicked, this, [this] { BtDesar_Click(); });
    connect(BtAnular, &QPushButton::clicked, this, [this] { BtAnular_Click(); });
    // m_opConsul is created further down; the lambda reads the member at the click, by which time
    // the constructor has finished.
    connect(BtOpcions, &QPushButton::clicked, this, [this] { m_opConsul->mostrar(); });
    connect(BtCriteri, &QPushButton::clicked, this, [this] {
        Criteri d(this, NomCriteri);
        d.exec();
    });

    // Load.
    Strings();
    common::ampladaBotons(this);
    // With no database open there is no query to load, so the mode is cleared and the window
    // starts on a new query.
    if (st::NomBaseDades.isEmpty())
        st::ModeConsulta = 0;
    CarpetaFitxers = common::Settings::read(QStringLiteral("Preferencies"), QStringLiteral("Competicio"));
    if (CarpetaFitxers.isEmpty())
        CarpetaFitxers = common::Paths::programFolder();
    // The callback counts LsFitxers when it is called, so the options dialog sees the current
    // number of competitions and not the number at creation.
    m_opConsul = new OpConsul(this, [this] { return int(LsFitxers.size()); });
    FitxerConsulta = st::ModeConsulta == 1 ? st::NomBaseDades : QString();
    if (!FitxerConsulta.isEmpty() && ConsultaAfegirLlistat()) {
        // A loaded query whose options give no number gets the size of the list, for example "4"
        // for four competitions.
        if (!LsFitxers.isEmpty() && m_opConsul->txNum().isEmpty())
            m_opConsul->setTxNum(QString::number(LsFitxers.size()));
        // Tag is the path the save dialog starts from; for an opened query that is the query's own
        // file.
        Tag = st::NomBaseDades;
    } else {
        // A new query, also when the open query was refused.
        FitxerConsulta.clear();
        Tag.clear();
        titolNou();
        BtCrear->setEnabled(false);
        BtBorrar->setEnabled(false);
    }
    resize(760, 420);
    common::situarFinestra(this);
}

Consulta::~Consulta() = default;

void Consulta::titolNou()
{
    LbTitol->setText(text(279).toUpper() + QLatin1Char(' ') + text(64).toUpper());
}

// Captions come from numbered messages in the current language. BtCrear and BtBorrar are finished
// last because their keys depend on those the other captions have already taken.
void Consulta::Strings()
{
    QString menu = text(18);
    setWindowTitle(menu.mid(1));
    const QString desar = text(28);
    // Keeps the text up to its first space, or all of it when there is no space.
    const QString paraula = desar.left(desar.indexOf(QLatin1Char(' ')) < 0 ? desar.size() : desar.indexOf(QLatin1Char(' ')));
    // The ampersand marks the shortcut letter in Qt. In language 3 it goes before the third letter
    // ("abcd" becomes "ab&cd"), in the others before the first.
    BtDesar->setText(st::Idioma == 3 ? paraula.left(2) + QLatin1Char('&') + paraula.mid(2) : QLatin1Char('&') + paraula);
    BtAnular->setText(text(94));
    BtBorrar->setText(text(95));
    BtOpcions->setText(text(22));
    BtAfegir->setText(text(156));
    BtCriteri->setText(text(155));
    BtNova->setText(QLatin1Char('&') + text(279));
    // Build and Delete take keys the other buttons leave free (Build its second letter when it can).
    QSet<QChar> preses = common::teclesFinestra(this, {BtCrear, BtBorrar});
    BtBorrar->setText(common::ambTeclaLliure(BtBorrar->text(), preses));
    BtCrear->setText(common::ambTeclaLliure(text(64), preses, 1));
}

// With nothing to save the focus goes to BtAnular each time the window is shown; with a built
// query waiting, the focus stays where it was.
void Consulta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!BtDesar->isEnabled())
        BtAnular->setFocus();
}

// The one place that adds a row. Title, path, mark and number are appended together because the
// rest of the window reads the four lists with the same index; adding to one alone would shift the
// data of later rows. The new row becomes the current one.
void Consulta::afegirALlista(const QString &titol, const QString &path, const QString &id, bool exclosos)
{
    LsTitol->addItem(titol);
    LsFitxers << path;
    LsFitxersSeleccionat << exclosos;
    LsId << id;
    LsTitol->setCurrentRow(LsTitol->count() - 1);
}

// Checks the chosen file step by step (name, existence, opening, kind, full check) and leaves at
// the first refusal, so a file that fails never reaches the lists. A query can then be opened in
// place of being listed.
void Consulta::BtAfegir_Click()
{
    const QString filtre = common::filtreFitxers(QStringLiteral("Torvel"), QStringLiteral("*.mdb"));
    const QString titol = text(156).mid(1) + QLatin1Char(' ') + text(4).mid(1);
    const QString path = common::Dialogs::openFile(this, titol, CarpetaFitxers, filtre);
    if (!path.isEmpty() && shell::esNomReservat(path)) {
        error(this, 50, QFileInfo(path).fileName().toUpper() + QStringLiteral(" : ") + text(29));
        return;
    }
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).isFile()) {
        error(this, 50, text(61).toUpper());
        return;
    }
    // The file is opened as the open opens it, and so gets the open's verdict: a journal a
    // stopped writer left is put back into it, and what the open refuses (a format the engine
    // does not know, a file another computer holds locked past the wait, one that cannot be
    // read) is refused here with the same cause, before anything is listed.
    ModelFitxer model;
    std::optional<store::Database> db;
    try {
        db.emplace(store::Database::open(path, common::connexioCompeticio()));
        model = llegirModel(*db);
    } catch (const store::StoreError &e) {
        // These four numbers share one fixed message; other store errors are explained by
        // causaRefus.
        if (e.number() == 3011 || e.number() == 3265 || e.number() == 3343 || e.number() == 3049)
            error(this, 50, text(42).toUpper());
        else
            error(this, 50, store::causaRefus(e, st::Idioma));
        return;
    } catch (const std::exception &e) {
        error(this, 50, store::causaRefus(e, st::Idioma));
        return;
    }
    if (model.tipus == TipusFitxer::Rebutjat) {
        error(this, 50, text(58).toUpper() + QLatin1Char(' ') + text(model.missatgeTipus).toUpper() + QLatin1Char('.'));
        return;
    }
    // A competition or query is listed (or opened) only when it passes the check every reader
    // makes; otherwise it is refused with the open's cause.
    if (db) {
        try {
            store::comprovarFitxer(*db, store::esConsulta(*db));
        } catch (const std::exception &e) {
            error(this, 50, store::missatgeRefus(e, path, st::Idioma));
            return;
        }
        // Lets go of the file before ConsultaAfegirLlistat opens the same path again.
        db.reset();
    }
    // For a query file OK loads it as the window's query, while Cancel goes on and lists it as one
    // more competition.
    bool obrir = false;
    if (model.tipus == TipusFitxer::Consulta)
        obrir = common::Dialogs::message(this, QMessageBox::Information, text(50), text(500),
                                         QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    // Remembers the file just accepted, so that the next open dialog starts from it.
    CarpetaFitxers = path;
    if (obrir) {
        // ConsultaAfegirLlistat reads its path from FitxerConsulta, so the member has to change
        // before the call. After a refusal the former path returns, because the next build takes
        // it as its base.
        const QString abans = FitxerConsulta;
        FitxerConsulta = path;
        if (!ConsultaAfegirLlistat())
            FitxerConsulta = abans;
        return;
    }
    // Paths are compared without regard to case: with C:\A.MDB listed, choosing c:\a.mdb adds
    // nothing and ends without a message.
    for (const QString &p : LsFitxers)
        if (p.toUpper() == path.toUpper())
            return;
    // The empty number says that no saved query has numbered this competition yet.
    afegirALlista(model.titol.toUpper(), path, QString(), false);
    BtBorrar->setEnabled(true);
    BtCrear->setEnabled(true);
    // Adding a competition sets the number in the options to the full count, replacing what was
    // typed there before.
    m_opConsul->setTxNum(QString::number(LsFitxers.size()));
}

// Works in two halves: check, upgrade and read the file into local variables, then ask and change
// the window. A file refused in the first half therefore leaves the lists, title and criterion
// untouched.
bool Consulta::ConsultaAfegirLlistat()
{
    // The saved query is read only when it passes the check the open makes.
    try {
        store::Database db = store::Database::openReadOnly(FitxerConsulta);
        store::comprovarFitxer(db, true);
    } catch (const std::exception &e) {
        error(this, 50, store::missatgeRefus(e, FitxerConsulta, st::Idioma));
        return false;
    }
    try {
        // A failed upgrade is not reported here. The read below opens the file anew, and if the
        // query cannot be read as it stands, that step gives the message.
        store::ActualitzarVersioConsulta(FitxerConsulta, common::connexioCompeticio());
    } catch (const std::exception &) {
    }
    // The saved query is read whole before anything in the window changes: one that cannot be read
    // is refused with its cause, and the window keeps what it showed.
    QVector<CompeticioDesada> competicions;
    // Starts from the options on show, or from defaults when there is no options dialog, and is
    // applied to the dialog at the end, after the lists are filled.
    OpcionsConsulta o = m_opConsul ? m_opConsul->opcions() : OpcionsConsulta();
    DadesConsulta dades;
    try {
        store::Database db = store::Database::openReadOnly(FitxerConsulta);
        competicions = llegirCompeticions(db);
        dades = llegirDadesConsulta(db, o);
    } catch (const std::exception &e) {
        error(this, 50, store::textRefus(e, st::Idioma));
        return false;
    }
    if (st::NomBaseDades.isEmpty())
        st::ModeConsulta = 1;
    // With competitions already listed, Yes replaces them, No merges the query's competitions into
    // them and Cancel leaves the lists as they are.
    if (!LsFitxers.isEmpty()) {
        const auto r = common::Dialogs::message(this, QMessageBox::Question, text(162), text(161),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (r == QMessageBox::Cancel)
            return true;
        if (r == QMessageBox::Yes) {
            LsTitol->clear();
            LsFitxers.clear();
            LsFitxersSeleccionat.clear();
            LsId.clear();
        }
    }
    for (const CompeticioDesada &c : competicions) {
        // A competition whose file is gone is announced and passed over; the others are still
        // loaded.
        if (!QFileInfo(c.path).isFile()) {
            error(this, 165, text(163) + QLatin1Char(' ') + c.path.toUpper() + QLatin1Char(' ') + text(164) +
                                 QLatin1Char(' ') + c.titol.toUpper() + QLatin1Char('.'));
            continue;
        }
        // Looks for the path among the listed rows, ignoring case. For example, if row 1 already
        // holds the file and the query numbers it 3, row 1 gets the number "3" and no second row
        // appears.
        int k = -1;
        for (int i = 0; i < LsFitxers.size(); ++i)
            if (LsFitxers.at(i).toUpper() == c.path.toUpper())
                k = i;
        if (k >= 0) {
            // The mark is only ever turned on in a merge: a row already marked stays marked even
            // if this query excludes nobody in it.
            if (c.teExcloses)
                LsFitxersSeleccionat[k] = true;
            LsId[k] = QString::number(c.idCompe);
        } else {
            afegirALlista(c.titol, c.path, QString::number(c.idCompe), c.teExcloses);
            if (LsFitxers.size() >= 2) {
                BtBorrar->setEnabled(true);
                BtCrear->setEnabled(true);
            }
        }
    }
    LbTitol->setText(dades.titol);
    NomCriteri = dades.criteri;
    if (m_opConsul)
        m_opConsul->aplicar(o);
    return true;
}

// Removes the current row from the four lists at the same index, then brings the selection, the
// buttons and the number in the options into line with the shorter list. Without a current row
// nothing happens.
void Consulta::BtBorrar_Click()
{
    const int k = LsTitol->currentRow();
    if (k < 0)
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete LsTitol->takeItem(k);
    LsFitxers.removeAt(k);
    LsFitxersSeleccionat.removeAt(k);
    LsId.removeAt(k);
    // The row above becomes current, or the new first row when the first was removed. With the
    // list empty there is nothing to build or delete.
    if (LsTitol->count() > 0)
        LsTitol->setCurrentRow(k > 0 ? k - 1 : 0);
    else {
        BtCrear->setEnabled(false);
        BtBorrar->setEnabled(false);
    }
    const QString tx = m_opConsul->txNum();
    const int n = LsFitxers.size();
    // The number may not exceed the competitions left. With "5" and five rows, removing one gives
    // "4"; with "3" it stays "3". An empty list empties the field, and an empty field is left
    // alone.
    if (!tx.isEmpty() && n < int(common::Settings::leadingNumber(tx)))
        m_opConsul->setTxNum(n == 0 ? QString() : QString::number(n));
    // Reads the field again, since it may just have changed. The modes are switched off when one
    // competition is left or when the number equals the count, as with "3" and three rows.
    if (n == 1 || n == int(common::Settings::leadingNumber(m_opConsul->txNum())))
        m_opConsul->desactivarModesAparell();
    LsTitol->setFocus();
}

// Returns the window to an empty query. Among the options just the number is cleared; the rest
// keep their values for the next query.
void Consulta::BtNova_Click()
{
    titolNou();
    BtCrear->setEnabled(false);
    BtBorrar->setEnabled(false);
    LsTitol->clear();
    LsFitxers.clear();
    LsFitxersSeleccionat.clear();
    LsId.clear();
    // Without this path the next build has no base query to look up, and with Tag empty the save
    // dialog suggests no earlier file.
    FitxerConsulta.clear();
    NomCriteri.clear();
    Tag.clear();
    LbResum->clear();
    m_opConsul->setTxNum(QString());
}

// Settles the points criterion and the working file first, since both may end the build by a
// question, and touches the labels only after that. Then come construirNotes, the control dialog,
// the selection and the ranking. A failure is kept until the title and bar are put back, and is
// told afterwards.
void Consulta::BtCrear_Click()
{
    const OpcionsConsulta o = m_opConsul->opcions();
    // Reset before each dialog this method opens, so that the user does not answer under an
    // hourglass, and set again when work goes on.
    std::optional<Rellotge> rellotge;
    rellotge.emplace();
    // Kept in the member because saving needs the mode the build used, whatever the options dialog
    // says by then.
    ModePunts = o.punts ? 1 : 0;
    // The window's own choice comes first, then the stored preference, then a fixed name.
    if (NomCriteri.isEmpty()) {
        NomCriteri = common::Settings::read(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri"));
        if (NomCriteri.isEmpty())
            NomCriteri = QStringLiteral("(Torvel)");
    }
    const QString general = common::Paths::programFile(QStringLiteral("General.mdb"));
    CriteriPunts criteri;
    criteri.nom = NomCriteri;
    if (ModePunts == 1) {
        // A criterion that cannot be read comes back with just its name, so that a failed read
        // needs no separate path: the buit() test below judges the result.
        auto llegir = [&](const QString &nom) {
            try {
                store::Database g = store::Database::openReadOnly(general);
                return llegirCriteri(g, nom);
            } catch (const std::exception &) {
                CriteriPunts c;
                c.nom = nom;
                return c;
            }
        };
        criteri = llegir(NomCriteri);
        if (criteri.buit()) {
            rellotge.reset();
            const auto r = common::Dialogs::message(
                this, QMessageBox::Question, text(183),
                text(505) + QLatin1Char(' ') + text(183).toLower() + QLatin1Char(' ') + NomCriteri.toUpper() +
                    QLatin1Char(' ') + text(243) + QStringLiteral("\t\n\n") + text(501),
                QMessageBox::Yes | QMessageBox::No);
            if (r != QMessageBox::Yes)
                return;
            // On Yes the window's choice gives way to the stored preference, or to the fixed name,
            // and is tried once. If that criterion is empty too, the build ends.
            NomCriteri = common::Settings::read(QStringLiteral("Criteri de puntuacio"), QStringLiteral("NomCriteri"));
            if (NomCriteri.isEmpty())
                NomCriteri = QStringLiteral("(Torvel)");
            criteri = llegir(NomCriteri);
            if (criteri.buit()) {
                error(this, 183, text(502));
                return;
            }
            rellotge.emplace();
        }
    }

    // The build is made in the window's own working file; a folder that cannot be made for it is
    // said with its cause.
    common::ReplaceFailure causaTreball = common::ReplaceFailure::None;
    // Each turn tries to make the folder again, and the loop ends when there is a path or the user
    // gives up. Later calls of fitxerTemp() can then reuse that folder.
    while (fitxerTemp(&causaTreball).isEmpty()) {
        rellotge.reset();
        if (!common::tornarAProvarDesament(this, text(103), causaTreball))
            return;
        rellotge.emplace();
    }

    EntradaConstruccio e;
    e.plantilla = common::Paths::programFile(QStringLiteral("Consulta.mdb"));
    e.temp = fitxerTemp();
    e.connect = common::connexioCompeticio();
    e.identificadorInstallacio = st::IdentificadorInstallacio;
    // One entry per row, in list order, taken from the four lists at the same index.
    for (int k = 0; k < LsFitxers.size(); ++k)
        e.competicions.append({LsTitol->item(k)->text(), LsFitxers.at(k), LsId.value(k), LsFitxersSeleccionat.value(k)});
    // Empty for a new query; otherwise the saved query that the numbers in LsId refer to.
    e.consultaBase = FitxerConsulta;
    e.opcions = o;
    e.modePunts = ModePunts == 1;
    e.criteri = criteri;
    e.general = general;
    e.connectGeneral = common::connexioPrograma();
    // Called back during the build, while rellotge is still holding the hourglass. The cursor is
    // restored for the question and set again after it, which leaves Qt's cursor stack as deep as
    // rellotge expects.
    e.mantenirExclusions = [this](const QString &titol) {
        QApplication::restoreOverrideCursor();
        const auto r = common::Dialogs::message(this, QMessageBox::Question,
                                                text(103) + QLatin1Char(' ') + text(130),
                                                text(506) + QLatin1Char(' ') + titol.toUpper() + QStringLiteral("\t\n\n") + text(507),
                                                QMessageBox::Yes | QMessageBox::No);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return r == QMessageBox::Yes;
    };
    e.competicio = [this](int k) {
        LsTitol->setCurrentRow(k);
        PnTitol->setValue(0);
        // Lets the window repaint during the build but holds back clicks and keys, which could
        // otherwise change the lists or start a second build while this one is running.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    e.progres = [this](int p) { PnTitol->setValue(p); };

    // LbTitol shows the current step while the build runs; its text is kept here and put back at
    // the end.
    const QString titolAbans = LbTitol->text();
    LbResum->clear();
    LbTitol->setStyleSheet(QString());
    LbTitol->setText(text(169));
    PnTitol->setValue(0);
    PnTitol->show();
    LbTitol->repaint();
    ResultatConstruccio res;
    int participants = 0;
    bool fet = true;
    // Set when the selection finishes. It tells a selection that failed from one that ended with
    // an empty query, which is not an error.
    bool millorsFetes = false;
    // A build that cannot make its working file, and a query that cannot be ranked, are said with
    // the cause; nothing is offered for saving.
    QString noFeta;
    try {
        res = construirNotes(e);
    } catch (const std::exception &err) {
        fet = false;
        noFeta = store::textRefus(err, st::Idioma);
        ConsultaBuida = -1;
        BtDesar->setEnabled(false);
    }
    if (fet) {
        if (res.categoriesDiferents) {
            rellotge.reset();
            common::Dialogs::message(this, QMessageBox::Warning, text(103),
                                     text(1079).toUpper() + QStringLiteral("\t\n\n") + text(1080));
        }
        // The control dialog is modal and works on the working file, with a copy of the paths. The
        // inner block ends its life before that file is opened again for the selection.
        rellotge.reset();
        {
            QStringList fitxers = LsFitxers;
            ConsulControl control(this, fitxerTemp(), fitxers, o.equipsClub);
            control.exec();
        }
        QApplication::processEvents();
        repaint();
        PnTitol->setValue(0);
        rellotge.emplace();
        // The options as they stand after the identity control (which does not change them).
        try {
            // General.mdb is opened just for the percent option. The selection receives a pointer
            // into g, so g has to live in this block until the call returns.
            std::optional<store::Database> g;
            if (o.percent)
                g.emplace(store::Database::openReadOnly(general));
            store::Database q = store::Database::open(fitxerTemp(), e.connect);
            EntradaMillors m;
            m.opcions = m_opConsul->opcions();
            m.modePunts = ModePunts == 1;
            m.general = g ? &*g : nullptr;
            m.inici = [this] {
                LbTitol->setText(text(499) + QLatin1Char(' ') + text(376) + QLatin1Char(' ') + text(488) +
                                 QStringLiteral(" ..."));
                LbTitol->repaint();
            };
            m.progres = [this](int p) { PnTitol->setValue(p); };
            const ResultatMillors millors = SeleccionarMillorsNotesOPunts(q, m);
            // 0 means there is something to rank; -1 skips the ranking below.
            ConsultaBuida = millors.buida ? -1 : 0;
            participants = millors.files;
            millorsFetes = true;
        } catch (const std::exception &) {
            // The working file holds no query that could be ranked or saved.
            ConsultaBuida = -1;
            BtDesar->setEnabled(false);
        }
        if (ConsultaBuida == 0) {
            LbTitol->setText(text(182));
            LbTitol->repaint();
            ProgresPanell progres(PnTitol);
            // The database opened for the selection has been closed with its block, so the ranking
            // opens the working file itself. An empty string means it succeeded; other text is the
            // cause, shown once the window is restored.
            noFeta = classificarConsulta(fitxerTemp(), e.connect, o.puntsCate, m_opConsul->opcions().desempat, &progres,
                                         common::state::Idioma);
            if (noFeta.isEmpty()) {
                BtDesar->setEnabled(true);
            } else {
                ConsultaBuida = -1;
                BtDesar->setEnabled(false);
            }
        }
    }
    // Reached by successful and failed builds alike, so the title, its colour and the bar return
    // to normal before a result is shown.
    LbTitol->setStyleSheet(QStringLiteral("color: blue"));
    LbTitol->setText(titolAbans);
    PnTitol->hide();
    rellotge.reset();
    // Failures are told in order: first a build or ranking with its cause, then a selection that
    // did not finish. The files left out and the summary follow when neither applies.
    if (!noFeta.isEmpty()) {
        error(this, 103, text(1400) + QLatin1Char(' ') + noFeta);
        return;
    }
    if (!fet)
        return;
    if (!millorsFetes) {
        error(this, 103, text(1128));
        return;
    }
    if (!res.omesos.isEmpty()) {
        // Each file with why it was left out.
        QStringList omesos;
        for (int i = 0; i < res.omesos.size(); ++i)
            omesos << res.omesos.at(i) + QStringLiteral(" : ") + store::textRefus(res.causes.value(i), st::Idioma);
        common::Dialogs::message(this, QMessageBox::Warning, text(165),
                                 text(1102) + QStringLiteral("\n\n") + omesos.join(QStringLiteral("\n\n")));
    }
    // The figures are the competitions used, the rows the selection counted and the rows of the
    // build, in that order.
    LbResum->setText(text(1101).arg(res.competicions).arg(participants).arg(res.files));
}

// DESARCONSULTA reads the options at the moment of saving, so the points mode of the build is put
// back first. Otherwise a change made in the options since then would be saved with results
// computed the other way.
void Consulta::BtDesar_Click()
{
    m_opConsul->setPunts(ModePunts == 1);
    DESARCONSULTA();
    if (BtAnular->isEnabled())
        BtAnular->setFocus();
    else
        accept();
}

// Asks for a path, checks what already stands there, writes the working file to it and then makes
// the saved file the window's current query. The window's state changes after a successful write,
// apart from the case of a lost working file.
void Consulta::DESARCONSULTA()
{
    const QString filtre = common::filtreFitxers(QStringLiteral("Torvel"), QStringLiteral("*.mdb"));
    QString inici = Tag;
    const QString path = common::Dialogs::saveFile(this, text(28), inici, filtre);
    const QString fitxer = QFileInfo(path).fileName();
    if (!path.isEmpty() && shell::esNomReservat(path)) {
        error(this, 30, fitxer.toUpper() + QStringLiteral(" : ") + text(29));
        return;
    }
    if (path.isEmpty())
        return;
    // Decides whether the path may be written: a free one goes straight on, an existing query
    // needs a Yes, and a reserved name, a competition or another kind of query is refused.
    const ComprovacioDesti c = comprovarDesti(path, common::connexioCompeticio());
    switch (c.desti) {
    case Desti::Reservat:
        error(this, 30, fitxer.toUpper() + QStringLiteral(" : ") + text(29));
        return;
    case Desti::Competicio:
        error(this, 34, text(31) + QLatin1Char(' ') + fitxer.toUpper() + text(33));
        return;
    case Desti::Consulta:
        if (common::Dialogs::message(this, QMessageBox::Warning, text(34),
                                     text(32) + QLatin1Char(' ') + fitxer.toUpper() + text(35) +
                                         QStringLiteral("\t\n") + text(36),
                                     QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        break;
    case Desti::AltraConsulta: {
        // Names the kind of query found there; for a model other than these three the message goes
        // without it.
        QString tipus;
        if (c.model == QLatin1String("CFEM"))
            tipus = QLatin1Char(' ') + text(57);
        else if (c.model == QLatin1String("CMAS"))
            tipus = text(37);
        else if (c.model == QLatin1String("CTRA"))
            tipus = text(39);
        error(this, 34, text(31) + QLatin1Char(' ') + fitxer.toUpper() + tipus + text(40));
        return;
    }
    case Desti::Lliure:
        break;
    }
    // The logo is optional: if General.mdb cannot be read it stays a null value and the save goes
    // on.
    QVariant logo;
    try {
        store::Database g = store::Database::openReadOnly(common::Paths::programFile(QStringLiteral("General.mdb")));
        logo = logoOrganitzacio(g);
    } catch (const std::exception &) {
    }
    ResultatDesar r;
    // Leaves by break after a successful save and repeats just when the user chooses to retry;
    // other failures end the method, with BtDesar still enabled unless the working file was lost.
    for (;;) {
        common::ReplaceFailure causa = common::ReplaceFailure::None;
        const QString temp = fitxerTemp();
        try {
            r = desarConsulta(temp, path, common::connexioCompeticio(), m_opConsul->opcions(), logo, &causa);
            break;
        } catch (const store::StoreError &e) {
            // The built query's working file was removed while the window waited: that is said,
            // nothing was written, and there is nothing left to save until the next build (made
            // in a working folder of its own again).
            if (temp.isEmpty() || !QFileInfo::exists(temp)) {
                error(this, 34, text(MissatgeConsultaPerduda));
                m_treball.reset();
                BtDesar->setEnabled(false);
                return;
            }
            // A file that could not be written says why; Retry where freeing room or closing the
            // file can help. The working file and the chosen file are as they were.
            if (causa != common::ReplaceFailure::None) {
                if (common::tornarAProvarDesament(this, text(34), causa))
                    continue;
            } else if (e.number() == 3011 || e.number() == 3265) {
                error(this, 34, text(42));
            } else {
                error(this, 34, text(41));
            }
            return;
        }
    }
    // The built query is gone from the working file: the next build makes a working folder anew.
    m_treball.reset();
    // The hook is optional, and it runs once the file is complete at its final path.
    if (ui::hooks().obrirConsulta)
        ui::hooks().obrirConsulta(path);
    LbTitol->setText(r.titol);
    Tag = path;
    // The lists now carry the saved query's numbers and exclusion marks: the saved file is the base
    // a next build looks them up in.
    FitxerConsulta = path;
    // Saved numbers count from 1 and rows from 0, so number 3 updates row 2. A number that falls
    // outside the list is skipped.
    for (const CompeticioDesada &cd : r.competicions) {
        const int k = cd.idCompe - 1;
        if (k < 0 || k >= LsFitxers.size())
            continue;
        LsFitxersSeleccionat[k] = cd.teExcloses;
        LsId[k] = QString::number(cd.idCompe);
    }
    BtDesar->setEnabled(false);
}

// True lets the window close. With BtDesar disabled there is nothing unsaved and no question is
// asked; Cancel gives false; No gives up the built query by disabling BtDesar, so a later call
// does not ask again.
bool Consulta::preguntaTancar()
{
    if (!BtDesar->isEnabled())
        return true;
    const auto r = common::Dialogs::message(this, QMessageBox::Warning, text(168),
                                            text(166) + QStringLiteral(" \r\n") + text(167),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (r == QMessageBox::Cancel)
        return false;
    if (r == QMessageBox::Yes) {
        // BtAnular stays disabled while the save dialogs are up and is enabled again afterwards.
        BtAnular->setEnabled(false);
        m_opConsul->setPunts(ModePunts == 1);
        DESARCONSULTA();
        BtAnular->setEnabled(true);
    } else {
        BtDesar->setEnabled(false);
    }
    return true;
}

void Consulta::BtAnular_Click()
{
    if (QFileInfo(st::NomBaseDades).fileName().toUpper() == QLatin1String("TEMP.MDB"))
        st::NomBaseDades.clear();
    if (!preguntaTancar())
        return;
    // Set before closing, so that closeEvent and reject do not put the same question a second
    // time.
    m_tancant = true;
    accept();
}

// QDialog::closeEvent ends up calling reject(), so m_tancant must be set before it. An ignored
// event keeps the window open.
void Consulta::closeEvent(QCloseEvent *event)
{
    if (!m_tancant && !preguntaTancar()) {
        event->ignore();
        return;
    }
    m_tancant = true;
    QDialog::closeEvent(event);
}

// Esc arrives here without passing through closeEvent, so the question is asked here too unless it
// has already been answered.
void Consulta::reject()
{
    if (!m_tancant && !preguntaTancar())
        return;
    m_tancant = true;
    QDialog::reject();
}

void mostrarConsulta(QWidget *parent)
{
    Consulta c(parent);
    c.exec();
}

}  // namespace queries
