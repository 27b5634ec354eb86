// The print dialog's formats: the format boxes and their stored choice, and what the format
// designer's "..." buttons open with (the boxes it refreshes and its test print).
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "common/ui/dialogs.h"
#include "common/ui/current.h"
#include "printing/ui/form19.h"
#include "printing/ui/form19_detail.h"

namespace printing::ui {

namespace st = common::state;
using namespace form19_detail;

// ---------------------------------------------------------------------------------------------
// Formats

void Form19::omplirFormats(QComboBox *box, const QString &table, std::optional<int> classe, int none, int fallback)
{
    box->clear();
    // The arguments are kept on the box itself, so that refrescar can fill it again in the same
    // way and desarFormat knows which table and class the choice belongs to.
    box->setProperty("taula", table);
    // An invalid QVariant stands for no class, which keeps it distinct from a class numbered 0.
    box->setProperty("classe", classe ? QVariant(*classe) : QVariant());
    box->setProperty("cap", none);
    box->setProperty("perDefecte", fallback);
    if (none)
        box->addItem(m(none), 0);
    int preferred = -1;
    // A store failure is not reported here: the box keeps the entries added so far and the code
    // below still picks one.
    try {
        store::Database db = obrirFormats();
        for (const FormatDisponible &f : formatsDisponibles(db, table, classe))
            box->addItem(QStringLiteral("%1 - %2").arg(f.id).arg(f.nom), f.id);
        // An id of 0 means that no default is stored, and the caller's fallback takes its place.
        int id = formatPredeterminat(db, table, classe);
        if (id == 0)
            id = fallback;
        preferred = box->findData(id);
    } catch (const store::StoreError &) {
    }
    // findData gives -1 when the wanted format is not in the box; the first entry is then chosen.
    box->setCurrentIndex(preferred >= 0 ? preferred : 0);
    // The box keeps the width of its longest entry, so no format name is cut.
    box->setMinimumWidth(0);
    box->setMinimumWidth(box->sizeHint().width());
    if (isVisible())
        adjustSize();
}

// Stores the box's current format as the default for the table and class that omplirFormats left
// on it. A box that was never filled has no table, and nothing is written.
void Form19::desarFormat(QComboBox *box)
{
    const QString table = box->property("taula").toString();
    const QVariant classe = box->property("classe");
    const int id = box->currentData().toInt();
    if (table.isEmpty())
        return;
    try {
        store::Database db = obrirFormats();
        desarPredeterminat(db, table, id, classe.isValid() ? std::optional<int>(classe.toInt()) : std::nullopt);
    } catch (const store::StoreError &e) {
        // The format chosen is used now, but it is not stored as the default: said with the cause.
        common::Dialogs::message(this, QMessageBox::Critical, windowTitle(), m(1397) + QLatin1Char(' ') + common::causaError(e));
    }
}

// One shared instance, created on the first call and returned by reference, so a function set in
// it by one caller is the one BtFormat_Click finds.
HooksFormats &hooksFormats()
{
    static HooksFormats h;
    return h;
}

// Maps the visible tab and a part number to a box. On tab 1, part 2 gives SdFormatCom2 and part 0
// gives SdFormatCom; tab 2 has a box for part 0 only. Every other case gives null, which callers
// must check.
QComboBox *Form19::caixaFormat(int part) const
{
    switch (TbImprimir->currentIndex()) {
    case 0:
        return part == 1 ? SdFormat0 : part == 2 ? SdFormat2 : SdFormat;
    case 1:
        return part == 1 ? SdFormatCom0 : part == 2 ? SdFormatCom2 : SdFormatCom;
    case 2:
        return part == 0 ? SdFormatLlist : nullptr;
    default:
        return nullptr;
    }
}

// The plain fields are a snapshot of the dialog at this moment, while the three callbacks work on
// the live dialog. They capture this, so they must not be called after the dialog is gone.
ObrirFormats Form19::contextFormats(int part)
{
    ObrirFormats c;
    c.partFormat = part;
    c.tab = TbImprimir->currentIndex();
    c.ranquingsVisible = TbImprimir->isTabVisible(0);
    c.titolTab2 = senseAmpersand(TbImprimir->tabText(2));
    c.tipusFormat = TipusFormat;
    c.tipusCos = TipusCos;
    c.tipusFormatEditat = TipusFormatEditat;
    c.esConsultaRanquing = classeRanquing();
    for (int i = 0; i < 4; ++i)
        c.opClas[i] = OpClas[i]->isChecked();
    for (int i = 0; i < 9; ++i) {
        c.opCom[i] = OpCom[i]->isChecked();
        c.captionsOpCom << senseAmpersand(OpCom[i]->text());
    }
    c.captionOpClas0 = senseAmpersand(OpClas[0]->text());
    c.tipusLlistatGeneral = st::TipusLlistatGeneral;
    c.fonts = QFontDatabase::families();
    QComboBox *box = caixaFormat(part);
    c.valorCaixa = box ? box->currentData().toInt() : 0;
    // The box is looked up again at each call, so it follows the tab visible then. An id missing
    // from the box, or already chosen, changes and stores nothing.
    c.posarFormat = [this, part](int id) {
        if (QComboBox *b = caixaFormat(part)) {
            const int i = b->findData(id);
            if (i >= 0 && i != b->currentIndex()) {
                b->setCurrentIndex(i);
                desarFormat(b);
            }
        }
    };
    c.refrescar = [this] {
        for (QComboBox *b : {SdFormat, SdFormat0, SdFormat2, SdFormatCom, SdFormatCom0, SdFormatCom2, SdFormatLlist}) {
            const QString table = b->property("taula").toString();
            if (table.isEmpty())
                continue;
            // The choice is read before omplirFormats, which clears the box and selects the stored
            // default.
            const int current = b->currentData().toInt();
            const QVariant classe = b->property("classe");
            // The box keeps its choice when the format is still there.
            const QSignalBlocker block(b);
            omplirFormats(b, table, classe.isValid() ? std::optional<int>(classe.toInt()) : std::nullopt,
                          b->property("cap").toInt(), b->property("perDefecte").toInt());
            // When the format is gone, the entry omplirFormats selected stays.
            const int i = b->findData(current);
            if (i >= 0)
                b->setCurrentIndex(i);
        }
    };
    c.provarFormat = [this, part](int id) { provarFormat(part, id); };
    return c;
}

void Form19::BtFormat_Click(int part)
{
    if (!hooksFormats().mostrarFormats || !caixaFormat(part))
        return;
    hooksFormats().mostrarFormats(this, contextFormats(part));
}

// Prints one format through the normal print button. That path reads the shared state and the
// dialog's controls, so they are changed first, then put back once it returns, also when the user
// cancelled or nothing printed.
void Form19::provarFormat(int part, int id)
{
    // The sample file of the kind of file open, when it ships: the report then prints its
    // individual Senior gymnasts (or, for a query, its rows) instead of the open file's.
    const bool consulta = st::ModeConsulta == 1;
    const QString sample = common::Paths::programFile(consulta ? QStringLiteral("Samples/Query.mdb")
                                                               : QStringLiteral("Samples/Sample Competition.mdb"));
    const bool usaMostra = QFileInfo::exists(sample);
    // These copies must be taken before the sample's values go in, as they are what the end of the
    // method restores.
    const QString nom = st::NomBaseDades;
    const common::FiltreSeleccio filtre = st::FiltreSeleccio;
    const bool cate = ChCate->isChecked();
    if (usaMostra) {
        st::NomBaseDades = sample;
        if (consulta) {
            st::FiltreSeleccio = common::FiltreSeleccio::base();
        } else {
            common::FiltreSeleccio f = common::FiltreSeleccio::base();
            f.addToEvery(common::FiltreSeleccio::conjunts(false));
            f.addToEvery(common::FiltreSeleccio::categoria(QStringLiteral("Senior")));
            f.addToEvery({QStringLiteral("isnull(Cognoms)=false"), {}});
            st::FiltreSeleccio = f;
        }
        ChCate->setChecked(false);
    }
    // The rotation entries come from whichever file is open, so for kinds 6 and 7 the list is
    // filled again now that the name may point to the sample.
    const bool rotacions = TbImprimir->currentIndex() == 1 && (OpCom[6]->isChecked() || OpCom[7]->isChecked());
    if (rotacions)
        OMPLIRLLISTATROTACIONS();
    QComboBox *box = caixaFormat(part);
    const int saved = box ? box->currentData().toInt() : 0;
    // Selects a format by id, adding an entry with the bare number when the box does not list it:
    // an unlisted 57 appears as "57". BtImprimir_Click can then read it from the box like any
    // other choice.
    const auto posar = [box](int value) {
        if (!box)
            return;
        // With signals blocked, a format that is only being tried does not reach handlers as a
        // change of choice.
        const QSignalBlocker block(box);
        int i = box->findData(value);
        if (i < 0) {
            box->addItem(QString::number(value), value);
            i = box->count() - 1;
        }
        box->setCurrentIndex(i);
    };
    posar(id);
    BtImprimir_Click();
    // The file name has to be back before the rotations are filled again below, or they would be
    // read from the sample.
    if (usaMostra) {
        st::NomBaseDades = nom;
        st::FiltreSeleccio = filtre;
        ChCate->setChecked(cate);
    }
    if (rotacions)
        OMPLIRLLISTATROTACIONS();
    posar(saved);
}

}  // namespace printing::ui
