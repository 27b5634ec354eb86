#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <map>

#include "printing/motor.h"
#include "printing/output.h"

namespace printing {

// How a print job ended.
struct ResultatImpressio {
    enum Estat {
        Imprès,                // documents drawn and ended
        ResPerImprimir,        // nothing was drawn: no document was produced
        SenseClassificacions,  // rankings tab: no builder drew a page (message 1032)
        ErrorDispositiu,       // the printer or the file could not be written
    };
    Estat estat = Imprès;
    QString error;  // the device's or file's name when it failed
    common::ReplaceFailure causa = common::ReplaceFailure::None;  // why the file could not be written, when known
    // When a swap failed after other files took their places: those files, and the ones that
    // keep their old version.
    QStringList escrits, noEscrits;
    int documents = 0;
    int pagines = 0;
};

// A checked entry of a pick list (categories, teams, groups).
using EntradaLlista = QPair<QString, bool>;

// The choices of the print dialog that only the print job reads.
struct OpcionsTreball {
    // Rankings per category: the Categories list with its check marks.
    bool ChCate = false;
    QList<EntradaLlista> LsImSeleccio;
    // The last entry of the main window's category list (the whole-selection pass prints its
    // apparatus columns).
    QString darreraCategoria;
    // Participants and withdrawals lists, a page per group: ChGrup checked and enabled, "all"
    // chosen (OpSelec1(1)), and the pick list.
    bool ChGrup = false;
    bool totsSeleccionats = true;
    QList<EntradaLlista> ImCate;
};

// The print job (the print button of the print dialog): sets the orientation from the chosen
// format, centres the document when asked, and makes one document per copy, running the builder
// of the chosen kind once, or once per category or group.
class TreballImpressio {
public:
    using Builder = std::function<int(Motor &)>;

    TreballImpressio(store::Database &formats, store::Database &dades, Dialeg &dialeg, Output &output,
                     OpcionsTreball opcions = {});

    // The builder of a report kind (1-21). The team penalties list is known from the start.
    void setConstructor(int kind, Builder builder);
    // The selection of a ranking pass, as the window side builds it: categoria is an entry of the
    // Categories list (a category or a group of categories), or "" for the whole selection;
    // conjunts whether groups are ranked; condicio the report's condition, which ends every
    // alternative. grup tells that the entry named a group of categories. Without it the job
    // builds the selection itself (every participant with a name, of the kind, of the category).
    struct Seleccio {
        common::FiltreSeleccio filtre;
        bool grup = false;
    };
    std::function<Seleccio(const QString &categoria, bool conjunts, const common::CondicioSeleccio &condicio)>
        construirSeleccio;
    // Called after the last category of a pass per category, to put the window side's selection
    // back.
    std::function<void()> restaurarSeleccio;

    ResultatImpressio BtImprimir_Click();

    EstatMotor &estat() { return m_estat; }
    Motor &motor() { return m_motor; }
    CondicioLlistat condicioLlistat() const { return m_condicio; }
    // The orientation the job printed in.
    Orientation orientacio() const { return m_estat.orientacio; }

private:
    Seleccio seleccio(const QString &categoria, bool conjunts, const common::CondicioSeleccio &condicio);
    void passadaClassificacions();
    void passadaLlistats();
    void executar(int kind);

    Dialeg &m_dialeg;
    Output &m_output;
    OpcionsTreball m_opcions;
    EstatMotor m_estat;
    Motor m_motor;
    std::map<int, Builder> m_builders;
    CondicioLlistat m_condicio;
};

// The number of copies a copies box asks for: its leading number, 1 when it holds none or 0.
int copiesDe(const QString &text);

}  // namespace printing
