/*
 * Dialog that exports the open competition as an ".xlsx" workbook or as an ".mdb" copy of its
 * database. The constructor builds the widgets and limits the boxes by the modes in common::state.
 * Both click handlers follow one path: read the boxes, prepare the result (a Llibre in memory, or
 * a copy in a working folder), ask for a target, turn down reserved names and the program's own
 * files, confirm a replacement and then write, offering another try after a failure. The hourglass
 * is shared by them all and has to be taken down and put back in pairs.
 */
#include "import_export/ui/exportar.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "common/databasefile.h"
#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/desamentfallit.h"
#include "common/ui/dialogs.h"
#include "common/ui/pictureicons.h"
#include "common/ui/situar.h"
#include "import_export/copia.h"
#include "common/ui/botons.h"
#include "import_export/llibre.h"
#include "store/database.h"
#include "store/storeerror.h"
#include "store/upgrade.h"

namespace import_export::ui {

namespace st = common::state;

namespace {

// The working copy was removed before it could be saved.
constexpr int MissatgeCopiaPerduda = 1220;

QString mEx(int code)
{
    return common::MissatgeOr(code, QString());
}

// Takes out the first '&' alone, so "&Name" becomes "Name"; left in, the check box would read it
// as its shortcut mark.
QString senseAccelerador(const QString &text)
{
    QString t = text;
    const int i = t.indexOf(u'&');
    if (i >= 0)
        t.remove(i, 1);
    return t;
}

// A remembered folder of the export: the key's value, or once, when it is still empty, the value
// of the key older versions used (which then moves to the new key).
QString preferenciaEx(const QString &clau, const QString &antiga)
{
    const QString seccio = QStringLiteral("Preferencies");
    QString valor = common::Settings::read(seccio, clau);
    if (valor.isEmpty()) {
        valor = common::Settings::read(seccio, antiga);
        if (!valor.isEmpty()) {
            // The new key is written before the old one is cleared, so an interruption between the
            // two leaves the folder in both keys rather than in neither.
            common::Settings::write(seccio, clau, valor);
            common::Settings::write(seccio, antiga, QString());
        }
    }
    return valor;
}

// Puts the hourglass up for the life of the object, on every way out.
struct RellotgeEx {
    // Qt keeps override cursors on a stack. Code that restores the cursor around a dialog must set
    // it again afterwards, or the destructor would have nothing of its own left to pop.
    RellotgeEx() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RellotgeEx() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

Exportar::Exportar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Exportar"));
    setWindowTitle(mEx(466) + QStringLiteral(" - [") + st::TitolCompeticio.toUpper() + QStringLiteral("]"));

    auto *arrel = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    TbClasCon = new QToolButton(this);
    TbClasCon->setObjectName(QStringLiteral("TbClasCon"));
    TbClasCon->setIcon(common::pictureIcon(QStringLiteral("groups")));
    TbClasCon->setAutoRaise(true);
    LbClas = new QLabel(this);
    LbClas->setObjectName(QStringLiteral("LbClas"));
    QFont negreta = LbClas->font();
    negreta.setBold(true);
    LbClas->setFont(negreta);
    barra->addWidget(TbClasCon);
    barra->addWidget(LbClas, 1);
    arrel->addLayout(barra);

    auto *columnes = new QHBoxLayout;
    QVBoxLayout *grups[2];
    for (int i = 0; i < 2; ++i) {
        auto *caixa = new QGroupBox(this);
        grups[i] = new QVBoxLayout(caixa);
        Label1[i] = new QLabel(caixa);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setFont(negreta);
        grups[i]->addWidget(Label1[i]);
        columnes->addWidget(caixa, 1);
    }
    Label1[0]->setText(mEx(63).toUpper());
    Label1[1]->setText(mEx(69).toUpper());
    // The position in this array is the sheet number k, which also indexes ChExel, the array from
    // caixes() and the k given to fullEnCurs. A new sheet must take the same place in all of them.
    const QString captions[NombreFulls] = {
        mEx(130),
        mEx(817),
        mEx(270),
        [] { QString t = mEx(283); return t.isEmpty() ? t : t.left(1).toUpper() + t.mid(1); }(),
        mEx(754),
        mEx(310),
        senseAccelerador(mEx(16)),
        senseAccelerador(mEx(17)),
        mEx(69) + u' ' + mEx(354) + u' ' + mEx(278),
    };
    for (int k = 0; k < NombreFulls; ++k) {
        ChExel[k] = new QCheckBox(captions[k], this);
        ChExel[k]->setObjectName(QStringLiteral("ChExel_%1").arg(k));
        // Ticked before the signal is connected: caixesCanviades uses BtExel and BtAcces, which
        // are not created until further down.
        ChExel[k]->setChecked(true);
        // Sheets up to FullHorari go in the left group and the rest in the right one, so the order
        // of the sheet numbers also decides the layout.
        grups[k <= FullHorari ? 0 : 1]->addWidget(ChExel[k]);
        connect(ChExel[k], &QCheckBox::toggled, this, [this] { caixesCanviades(); });
    }
    ChCat = new QCheckBox(mEx(69) + u' ' + mEx(354) + u' ' + mEx(93), this);
    ChCat->setObjectName(QStringLiteral("ChCat"));
    ChOrdre = new QCheckBox(mEx(69) + u' ' + mEx(354) + u' ' + mEx(123), this);
    ChOrdre->setObjectName(QStringLiteral("ChOrdre"));
    ChCat->setChecked(true);
    ChOrdre->setChecked(true);
    grups[1]->addSpacing(8);
    grups[1]->addWidget(ChCat);
    grups[1]->addWidget(ChOrdre);
    grups[0]->addStretch(1);
    grups[1]->addStretch(1);
    arrel->addLayout(columnes, 1);

    auto *botons = new QHBoxLayout;
    BtExel = new QPushButton(mEx(1103), this);
    BtExel->setObjectName(QStringLiteral("BtExel"));
    BtAcces = new QPushButton(mEx(1104), this);
    BtAcces->setObjectName(QStringLiteral("BtAcces"));
    BtSortir = new QPushButton(mEx(94), this);
    BtSortir->setObjectName(QStringLiteral("BtSortir"));
    BtExel->setIcon(common::pictureIcon(QStringLiteral("export")));
    BtAcces->setIcon(common::pictureIcon(QStringLiteral("export")));
    BtSortir->setIcon(common::pictureIcon(QStringLiteral("exit")));
    common::ampladaBotons({BtExel, BtAcces, BtSortir});
    PbExcel = new QProgressBar(this);
    PbExcel->setObjectName(QStringLiteral("PbExcel"));
    // The bar shares the row with the buttons and stays hidden until mostrarBotons(false) swaps
    // them.
    PbExcel->setVisible(false);
    botons->addWidget(PbExcel, 1);
    botons->addStretch(1);
    botons->addWidget(BtExel);
    botons->addWidget(BtAcces);
    botons->addWidget(BtSortir);
    arrel->addLayout(botons);

    connect(BtExel, &QPushButton::clicked, this, &Exportar::BtExel_Click);
    connect(BtAcces, &QPushButton::clicked, this, &Exportar::BtAcces_Click);
    connect(BtSortir, &QPushButton::clicked, this, &QDialog::reject);
    // The switch affects the workbook alone: BtExel_Click passes ConjuntsExport on, while
    // BtAcces_Click does not use it.
    connect(TbClasCon, &QToolButton::clicked, this, [this] {
        ConjuntsExport = !ConjuntsExport;
        escriureLbClas();
    });

    // The kind of participants can be switched only when the competition holds both (or none).
    TbClasCon->setEnabled(st::TipusParticipants == 0);
    ConjuntsExport = st::ModeConjunts != 0;
    TbClasCon->setToolTip(ConjuntsExport ? mEx(69) + u' ' + mEx(113) : mEx(69) + u' ' + mEx(981));
    escriureLbClas();
    // With ModeConsulta 1 the sheets of the left group are not offered. They are unticked as well
    // as disabled, because caixes() reads the tick and not the enabled state.
    if (st::ModeConsulta == 1) {
        for (int k = 0; k <= FullHorari; ++k) {
            ChExel[k]->setChecked(false);
            ChExel[k]->setEnabled(false);
        }
    }
    // Ordering by points needs both ModeConsulta 1 and OpcioSiNoPunts; in other cases the box is
    // cleared too, since the export reads its tick.
    if (!(st::ModeConsulta == 1 && st::OpcioSiNoPunts)) {
        ChOrdre->setChecked(false);
        ChOrdre->setEnabled(false);
    }
    // Called directly because, outside the consulting mode, no sheet box has changed since its
    // signal was connected.
    caixesCanviades();
    resize(sizeHint());
    common::situarFinestra(this);
}

// The order of the words depends on the language: with Idioma 3 the kind goes before message 69,
// otherwise after it.
void Exportar::escriureLbClas()
{
    const QString tipus = ConjuntsExport ? mEx(981) : mEx(113);
    LbClas->setText(st::Idioma == 3 ? tipus + u' ' + mEx(69) : mEx(69) + u' ' + tipus);
}

// ChCat and ChOrdre do not count: they refine an export but choose no sheet, so with just those
// two ticked both export buttons stay disabled.
void Exportar::caixesCanviades()
{
    bool alguna = false;
    for (QCheckBox *c : ChExel)
        alguna = alguna || c->isChecked();
    BtExel->setEnabled(alguna);
    BtAcces->setEnabled(alguna);
}

void Exportar::mostrarBotons(bool botons)
{
    // What leaves goes first: for a moment both in the row would widen the window for good.
    QWidget *const botonsFila[] = {BtExel, BtAcces, BtSortir};
    if (botons)
        PbExcel->setVisible(false);
    for (QWidget *b : botonsFila)
        b->setVisible(botons);
    if (!botons)
        PbExcel->setVisible(true);
}

QString Exportar::titolControl() const
{
    return mEx(103) + u' ' + mEx(34).toLower();
}

std::array<bool, NombreFulls> Exportar::caixes() const
{
    std::array<bool, NombreFulls> out{};
    for (int k = 0; k < NombreFulls; ++k)
        out[k] = ChExel[k]->isChecked();
    return out;
}

// The workbook is built whole in memory before a path is asked for, so a read error or a cancelled
// dialog leaves the disk without a new file.
void Exportar::BtExel_Click()
{
    RellotgeEx rellotge;
    Llibre llibre;
    QString noLlegit;
    try {
        // db belongs to the try block and is destroyed before the save dialog opens. If opening
        // throws, the buttons have not been hidden yet and mostrarBotons(true) below changes
        // nothing.
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        mostrarBotons(false);
        OpcionsExportacio o;
        o.idioma = st::Idioma;
        o.consulta = st::ModeConsulta == 1;
        o.siNoPunts = st::OpcioSiNoPunts != 0;
        o.desempat = st::OpcioDesempat != 0;
        o.fulls = caixes();
        o.perCategoria = ChCat->isChecked();
        o.perPunts = ChOrdre->isChecked();
        o.conjunts = ConjuntsExport;
        // The maximum is kept at 1 or more, because a QProgressBar with the range 0 to 0 shows a
        // busy indicator. A call with (5, 0) therefore gives maximum 1 and value 1. repaint draws
        // at once instead of waiting for the event loop, which this handler is holding up.
        o.progres = [this](int valor, int maxim) {
            PbExcel->setMaximum(qMax(1, maxim));
            PbExcel->setValue(qMin(valor, qMax(1, maxim)));
            PbExcel->repaint();
        };
        // Shows the caption of sheet k in red and clears the style of the others, so the previous
        // sheet loses its mark as the next one starts.
        o.fullEnCurs = [this](int k) {
            for (int i = 0; i < NombreFulls; ++i) {
                ChExel[i]->setStyleSheet(i == k ? QStringLiteral("color: rgb(192, 0, 0);") : QString());
                ChExel[i]->repaint();
            }
        };
        llibre = construirLlibre(db, o);
    } catch (const store::StoreError &e) {
        // The file cannot be opened or read: nothing is written, and the cause is said.
        noLlegit = store::textRefus(e, st::Idioma);
    }
    // Reached after success and after a StoreError alike, so the buttons come back before any
    // message is shown.
    mostrarBotons(true);
    if (!noLlegit.isEmpty()) {
        QApplication::restoreOverrideCursor();
        common::Dialogs::message(this, QMessageBox::Critical, windowTitle(), noLlegit);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    // A workbook without sheets ends the export here, before the user is asked for a path.
    if (llibre.fulls().isEmpty())
        return;
    // The workbook never takes the place of one of the program's files, nor a reserved name (as the
    // database copy): a reserved name shows the dialog again, a file of the program ends the export.
    QString inici = preferenciaEx(QStringLiteral("Llibre"), QStringLiteral("Excel"));
    QString cami;
    for (;;) {
        QApplication::restoreOverrideCursor();
        // "Save workbook": the dialog saves a workbook, not a competition.
        cami = common::Dialogs::saveFile(this, mEx(523) + u' ' + mEx(1105).toLower(),
                                         inici.isEmpty() ? common::Paths::programFolder() : inici, mEx(1105) + QStringLiteral("|*.xlsx"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (cami.isEmpty())
            return;
        // The extension is added before the path is stored and checked: "results" becomes
        // "results.xlsx", and the tests for reserved names and existing files then see the name
        // that will be written.
        if (QFileInfo(cami).suffix().isEmpty())
            cami += QStringLiteral(".xlsx");
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Llibre"), cami);
        // After a reserved name the dialog opens again at the path just typed, not at the one
        // remembered from before.
        inici = cami;
        if (!esNomReservat(cami))
            break;
        common::Dialogs::message(this, QMessageBox::Critical, mEx(34), QFileInfo(cami).fileName().toUpper() + QStringLiteral(" : ") + mEx(29));
    }
    // The program's own files are ruled out first, so the user is not asked to confirm a
    // replacement that would then be refused. The question defaults to No.
    if (QFileInfo::exists(cami)) {
        if (!potSubstituir(cami))
            return;
        const QString pregunta = mEx(49) + u' ' + QFileInfo(cami).fileName().toUpper() + mEx(35) + QStringLiteral("\t\n\n") + mEx(36);
        if (common::Dialogs::message(this, QMessageBox::Question, titolControl(), pregunta, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    common::ReplaceFailure causa = common::ReplaceFailure::None;
    // desar returns an empty text on success, so the loop runs while there is a reason for
    // failure. causa tells tornarAProvar what to say, and the same workbook in memory is written
    // again on each try.
    while (!llibre.desar(cami, &causa).isEmpty()) {
        if (!tornarAProvar(causa))
            return;
    }
    // Saved: name the texts the workbook could not hold whole.
    const QStringList retallats = llibre.textosRetallats();
    if (!retallats.isEmpty())
        common::Dialogs::message(this, QMessageBox::Information, mEx(466), mEx(1107) + QStringLiteral("\n\n") + retallats.join(u'\n'));
}

// The copy is prepared in full before the user chooses a target, and is moved there at the end.
// Returning at any step destroys treball.
void Exportar::BtAcces_Click()
{
    RellotgeEx rellotge;
    // The working copy is this export's own, in a working folder that goes with it, whatever way
    // the export ends: another export (in this program or another copy of it) never touches it.
    std::optional<CarpetaCopia> treball;
    for (;;) {
        // emplace destroys the folder object of a failed try and builds a new one in its place, so
        // valid() and error() speak of the latest try.
        treball.emplace(common::Paths::programFolder());
        if (treball->valid())
            break;
        if (!tornarAProvar(common::writeFailureIn(common::Paths::programFolder(), treball->error())))
            return;
    }
    const QString copia = treball->copia();
    OpcionsCopia o;
    o.idioma = st::Idioma;
    o.consulta = st::ModeConsulta != 0;
    o.siNoPunts = st::OpcioSiNoPunts != 0;
    o.fulls = caixes();
    o.perCategoria = ChCat->isChecked();
    common::ReplaceFailure causa = common::ReplaceFailure::None;
    bool ambClau = false;
    // Here an empty result means failure, the opposite of desar. ambClau is looked at first
    // because that case ends the export with its own message, with no offer to try again.
    while (prepararCopia(st::NomBaseDades, copia, o, &causa, &ambClau).isEmpty()) {
        if (ambClau) {
            common::Dialogs::message(this, QMessageBox::Critical, mEx(466), mEx(1127));
            return;
        }
        if (!tornarAProvar(causa))
            return;
    }
    // The copy remembers its path under its own key, apart from the workbook's, so the two exports
    // do not move each other's starting folder.
    QString inici = preferenciaEx(QStringLiteral("Copia"), QStringLiteral("Access"));
    QString cami;
    for (;;) {
        QApplication::restoreOverrideCursor();
        cami = common::Dialogs::saveFile(this, mEx(47), inici.isEmpty() ? common::Paths::programFolder() : inici,
                                         mEx(1106) + QStringLiteral("|*.mdb"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (cami.isEmpty())
            return;
        // As for the workbook, the extension comes before the checks, here ".mdb".
        if (QFileInfo(cami).suffix().isEmpty())
            cami += QStringLiteral(".mdb");
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Copia"), cami);
        inici = cami;
        const QString nom = QFileInfo(cami).fileName().toUpper();
        if (!esNomReservat(cami))
            break;
        common::Dialogs::message(this, QMessageBox::Critical, mEx(34), nom + QStringLiteral(" : ") + mEx(29));
    }
    // Taken again from the accepted path, since the nom inside the loop ends with it.
    const QString nom = QFileInfo(cami).fileName().toUpper();
    if (QFileInfo::exists(cami)) {
        if (!potSubstituir(cami))
            return;
        const QString pregunta = mEx(49) + u' ' + nom + mEx(35) + QStringLiteral("\t\n\n") + mEx(36);
        if (common::Dialogs::message(this, QMessageBox::Question, titolControl(), pregunta, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    bool senseCopia = false;
    // A retry moves the same working copy, without preparing it again. senseCopia is tested before
    // offering one, because with the copy gone another try has nothing to move.
    while (!moureCopia(copia, cami, &causa, &senseCopia)) {
        if (senseCopia) {
            // Removed from the program folder while the dialog was open: nothing was written.
            QApplication::restoreOverrideCursor();
            common::Dialogs::message(this, QMessageBox::Critical, titolControl(), mEx(MissatgeCopiaPerduda));
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return;
        }
        if (!tornarAProvar(causa))
            return;
    }
}

// True means the export may go on to ask about replacing the file, not that the user has agreed.
// On false the user has already seen the cause, so callers just return.
bool Exportar::potSubstituir(const QString &cami)
{
    // A file whose kind cannot be told is not replaced either: the export stops with the cause
    // (a file in use may be tried again once it is free).
    common::ReplaceFailure causa = common::ReplaceFailure::None;
    int missatge = 0;
    // The result has three meanings: below 0 the file could not be examined and causa says why, 0
    // means it is not one of the program's files, and above 0 it is the code of the message
    // explaining the refusal.
    while ((missatge = missatgeFitxerDelPrograma(cami, &causa)) < 0) {
        if (!tornarAProvar(causa))
            return false;
    }
    if (missatge == 0)
        return true;
    QApplication::restoreOverrideCursor();
    common::Dialogs::message(this, QMessageBox::Critical, mEx(34), QFileInfo(cami).fileName().toUpper() + QStringLiteral(" : ") + mEx(missatge));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return false;
}

// Expects the hourglass to be up, as it is in both click handlers: it takes one level down for the
// question and puts one back. Called without it, the wait cursor would stay on afterwards. True
// means try again.
bool Exportar::tornarAProvar(common::ReplaceFailure causa)
{
    QApplication::restoreOverrideCursor();
    const bool r = common::tornarAProvarDesament(this, titolControl(), causa);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    return r;
}

// exec blocks until the dialog closes, and the dialog lives on the stack, so ticks and the kind of
// participants start afresh at each opening.
void mostrarExportar(QWidget *parent)
{
    Exportar w(parent);
    w.exec();
}

}  // namespace import_export::ui
