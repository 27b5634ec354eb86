// The print dialog's print button: the options of the visible tab handed to the print job, on
// the chosen printer or in a PDF file, and what the user is told when nothing printed.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "common/ui/desamentfallit.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "import_export/copia.h"
#include "printing/job.h"
#include "printing/output.h"
#include "printing/ui/form19.h"
#include "printing/ui/form19_detail.h"
#include "printing/ui/printeroutput.h"
#include "ranking/ui/procediments.h"
#include "teams/ui/procediments.h"

namespace printing::ui {

namespace st = common::state;
using namespace form19_detail;

// ---------------------------------------------------------------------------------------------
// Printing

ResultatImpressio Form19::BtImprimir_Click()
{
    // A number box still being typed is written back as leaving it writes it (the shortcut and
    // Enter print with the focus still there).
    sortirNumero(focusWidget());
    ResultatImpressio result;
    result.estat = ResultatImpressio::ResPerImprimir;
    int tab = TbImprimir->currentIndex();
    if (tab == 3)
        for (int i = 0; i < 3; ++i)
            if (TbImprimir->isTabVisible(i))
                tab = i;
    if (st::NomBaseDades.isEmpty() && tab != 2) {
        common::Dialogs::message(this, QMessageBox::Information, m(103), text(ResPerImprimir, st::Idioma));
        return result;
    }
    QString path;
    if (esPdf()) {
        const QString folder = st::NomBaseDades.isEmpty() ? common::Paths::programFolder()
                                                          : QFileInfo(st::NomBaseDades).absolutePath();
        path = common::Dialogs::saveFile(this, textFitxerPdf(st::Idioma), folder, QStringLiteral("PDF|*.pdf"));
        if (path.isEmpty())
            return result;
        if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        // A PDF (nor any of its separate copies) never takes the place of one of the program's files,
        // nor of a file whose kind cannot be told (it stops with the cause; one in use may be tried
        // again once it is free).
        const int fitxers = ChFitxersSeparats->isChecked() ? copiesDe(TxCopia->text()) : 1;
        for (int copia = 1; copia <= fitxers; ++copia) {
            const QString fitxer = PdfOutput::copyFileName(path, copia);
            common::ReplaceFailure causa = common::ReplaceFailure::None;
            int missatge = 0;
            while (QFileInfo::exists(fitxer) && (missatge = import_export::missatgeFitxerDelPrograma(fitxer, &causa)) < 0) {
                if (!common::tornarAProvarDesament(this, m(34), causa))
                    return result;
            }
            if (missatge > 0) {
                common::Dialogs::message(this, QMessageBox::Critical, m(34), QFileInfo(fitxer).fileName().toUpper() + QStringLiteral(" : ") + m(missatge));
                return result;
            }
        }
    }

    Dialeg d;
    d.tab = tab;
    for (int k = 0; k < 4; ++k)
        if (OpClas[k]->isChecked())
            d.opClas = k;
    for (int k = 0; k < 9; ++k)
        if (OpCom[k]->isChecked())
            d.opCom = k;
    d.SdFormat = SdFormat->currentData().toInt();
    d.SdFormat0 = SdFormat0->currentData().toInt();
    d.SdFormat2 = SdFormat2->currentData().toInt();
    d.SdFormatCom = SdFormatCom->currentData().toInt();
    d.SdFormatCom0 = SdFormatCom0->currentData().toInt();
    d.SdFormatCom2 = SdFormatCom2->currentData().toInt();
    d.CbOrdreCom = CbOrdreCom->currentIndex();
    d.ChCentrar = ChCentrar->isChecked();
    d.TxCopia = TxCopia->text();
    QLabel *const labels[] = {LbCate, LbClub, LbNum, LbMGim, LbPorta, LbMNota};
    for (int i = 0; i < 6; ++i)
        d.etiquetes[i] = labels[i]->text();
    d.CbSub = CbSub->currentText();
    d.CbOrdre = tab == 0 ? CbOrdre->currentText() : CbOrdreCom->currentText();
    d.CbValor = CbValor->currentText();
    for (const EntradaMarcada &e : entradesDe(LsSeleccioClas)) {
        d.LsSeleccioClas << e.first;
        d.LsSeleccioClasMarcada << e.second;
    }
    d.ChOrdreSub = ChOrdreSub->isChecked();
    d.format12Hores = st::Format12Hores != 0;
    d.tipusParticipants = st::TipusParticipants;
    d.idioma = st::Idioma;
    d.consulta = st::ModeConsulta == 1;
    d.TextCap = st::TextCap;
    d.SdFormatLlist = SdFormatLlist->currentData().toInt();
    if (tab == 2) {
        const LlistatRegistre &r = m_obertura.registre;
        d.llistatGeneral = r.tipus;
        d.registreSql = r.sql;
        d.registreParams = r.params;
        d.registreSeleccio = OpSelec[0]->isChecked() && !r.claus.isEmpty();
        d.registreClaus = r.claus;
        d.llistatGeneralTitol = r.titol;
        d.llistatGeneralOrdre = r.ordre;
        d.llistatGeneralSelec = r.seleccio;
        d.llistatGeneralSelecNum = d.registreSeleccio ? QString::number(r.claus.size()) : r.nombre;
    }
    d.seleccio = tab == 1 && OpCom[0]->isChecked() && OpSelec1[0]->isChecked();
    if (d.seleccio && m_obertura.seleccionats)
        d.seleccionats = m_obertura.seleccionats();
    d.ranquing.CbOrdre = CbOrdre->currentIndex();
    d.ranquing.CbValor = std::max(0, CbValor->currentIndex());
    d.ranquing.CbDif = CbDif->currentText();
    d.ranquing.ChTop = ChTop->isChecked() && ChTop->isEnabled();
    d.ranquing.TxTop = TxTop->text();
    d.ranquing.ChQ = ChQ->isChecked() && st::ModeConsulta != 1;
    for (int a = 0; a < 6; ++a)
        d.ranquing.TbGim[a] = TbGim[a]->isChecked();
    d.ranquing.desempat = st::OpcioDesempat != 0;
    d.ranquing.qualificacio = st::OpcioQualificacio != 0;
    d.ranquing.numGm = st::OpcioNumGm;
    OpcionsTreball opcions;
    // The whole selection prints the apparatus columns of the last category of the list.
    if (LsImSeleccio->count() > 0)
        opcions.darreraCategoria = LsImSeleccio->item(LsImSeleccio->count() - 1)->text();
    opcions.ChCate = ChCate->isChecked();
    opcions.LsImSeleccio = entradesDe(LsImSeleccio);
    opcions.ChGrup = ChGrup->isChecked() && ChGrup->isEnabled() && m_imCate;
    opcions.totsSeleccionats = OpSelec1[1]->isChecked();
    if (m_imCate)
        opcions.ImCate = m_imCate->entrades();

    // A PDF is written whole beside its target before it takes the target's place; one that could
    // not be written says why, and a full disk or a file in use may be tried again.
    for (;;) {
        result = imprimir(d, opcions, path);
        if (result.estat != ResultatImpressio::ErrorDispositiu || path.isEmpty()
            || result.causa == common::ReplaceFailure::None || result.causa == common::ReplaceFailure::Other)
            break;
        if (!common::tornarAProvarDesament(this, m(593), result.causa)) {
            // Not tried again: files already replaced are still told.
            if (result.escrits.isEmpty())
                return result;
            break;
        }
    }
    switch (result.estat) {
    case ResultatImpressio::ErrorDispositiu: {
        // Files of a job that were replaced before a swap failed are named, and so are those
        // that keep their old version.
        const QString parcial = result.escrits.isEmpty()
                                    ? QString()
                                    : QStringLiteral("\n\n") + m(1257).arg(result.escrits.join(QStringLiteral(", ")),
                                                                        result.noEscrits.join(QStringLiteral(", ")));
        common::Dialogs::message(this, QMessageBox::Critical, m(593), m(592) + QLatin1Char('\n') + result.error + parcial);
        break;
    }
    case ResultatImpressio::ResPerImprimir:
        common::Dialogs::message(this, QMessageBox::Information, m(103), text(ResPerImprimir, st::Idioma));
        break;
    case ResultatImpressio::SenseClassificacions:
        common::Dialogs::message(this, QMessageBox::Information, m(103), m(1032));
        break;
    case ResultatImpressio::Imprès:
        break;
    }
    return result;
}

ResultatImpressio Form19::imprimir(Dialeg d, const OpcionsTreball &opcions, const QString &pdf)
{
    ResultatImpressio result;
    const int tab = d.tab;
    std::unique_ptr<Output> output;
    if (!pdf.isEmpty())
        output = std::make_unique<PdfOutput>(pdf, ChFitxersSeparats->isChecked());
    else
        output = std::make_unique<PrinterOutput>(CbImpresora->currentData().toString());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        store::Database formats = obrirFormats();
        store::Database dades =
            tab == 2 ? store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                             common::connexioPrograma())
                     : store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        TreballImpressio job(formats, dades, d, *output, opcions);
        job.estat().ImpressioConjunts = ImpressioConjunts;
        // Each ranking pass builds its selection from the program's selection state, which is
        // put back when the job ends.
        const common::FiltreSeleccio filtre = st::FiltreSeleccio;
        const QString categoria = st::CategoriaSeleccio;
        const int conjunts = st::ModeConjunts;
        job.construirSeleccio = [](const QString &entrada, bool grups, const common::CondicioSeleccio &condicio) {
            st::CategoriaSeleccio = entrada.isEmpty() ? m(9) : entrada;
            st::ModeConjunts = grups ? 1 : 0;
            st::CondicioFiltre = condicio;
            // No club chosen reads as every club, as the dialog's summary shows it.
            const QString club = st::ClubSeleccio;
            if (club.isEmpty())
                st::ClubSeleccio = m(10);
            ranking::ConstruirSeleccio();
            st::ClubSeleccio = club;
            return TreballImpressio::Seleccio{st::FiltreSeleccio, st::EsGrupCategories};
        };
        // The team report brings the team scores of its selection up to date first.
        const int subdivisio = teams::subdivisioDeLEntrada(CbSub->currentText());
        job.estat().passadaEquips = [subdivisio](store::Database &db, const common::FiltreSeleccio &seleccio) {
            st::FiltreSeleccio = seleccio;
            teams::CreraMillorEquipResultats(db, teams::FinestraEquips::Impressio, teams::categoriaDeLEstat(),
                                             subdivisio);
            if (st::ModeConsulta == 1 && st::OpcioSiNoPunts == 1)
                teams::CreraMillorEquipPunts(db, teams::FinestraPunts::Impressio);
        };
        const auto restaurar = [&] {
            st::FiltreSeleccio = filtre;
            st::CategoriaSeleccio = categoria;
            st::ModeConjunts = conjunts;
        };
        job.restaurarSeleccio = restaurar;
        result = job.BtImprimir_Click();
        restaurar();
    } catch (const store::StoreError &e) {
        result.estat = ResultatImpressio::ErrorDispositiu;
        result.error = common::causaError(e);
    }
    QGuiApplication::restoreOverrideCursor();
    TxCopia->setText(d.TxCopia);
    return result;
}

}  // namespace printing::ui
