#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

#include "import_export/font.h"
#include "import_export/mapeig.h"
#include "import_export/nomimportat.h"

namespace store {
class Database;
}

namespace import_export {

struct OpcionsImportacio {
    int idioma = 1;
    QString textCap;                                 // the none entry of the boxes
    std::array<QString, NombreSlots> mapeig;        // the source column of each slot (or "" / textCap)
    QStringList recepta;                             // the display-name recipe
    bool receptaActiva = true;                       // false for another competition's participants
    int msEntreAvisos = 100;                         // time between two progress reports
};

// The chooser among registry candidates: the selected option (0-7), which options are enabled,
// "repeat without asking", and the candidate selected in its list.
struct EstatTriador {
    int opcio = 0;
    bool repetir = false;
    std::array<bool, 8> actives{true, true, true, true, true, true, true, true};
    int candidat = 0;
};

// Enables options 5 and 6 by the categories of a list entry and repairs the selection.
void actualitzarCategoriesTriador(EstatTriador &e, const QString &entrada);

// What the registry card receives for a new gymnast, and hands back after a save.
struct DadesFitxa {
    qint32 codi = 0;  // a usable imported code, else 0 (the card proposes the next one)
    QString nom, cognoms, categoria, club, fed;
    bool nomOmplert = true;  // false: the first-name box is left as it is
    qint32 maximaLlicencia = 0;  // the highest registry code: the card proposes the next one
    QVariant dataNeix;
};
struct RetornFitxa {
    QString nom, cognoms;
    qint32 codi = 0;
    QString inst, fed, cat, dat;
};

// The questions and windows of a run. The engine builds every text; the windows only show them.
class Interlocutor {
public:
    virtual ~Interlocutor() = default;
    // The code-duplicate message (error icon, OK).
    virtual void codiDuplicat(const QString &text, const QString &titol) = 0;
    // After the first code duplicate: keep showing them?
    virtual bool seguirMostrantCodis(const QString &text, const QString &titol) = 0;
    // A participant of the same name is in the competition: inscribe anyway?
    virtual bool inscriureNomDuplicat(const QString &text, const QString &titol) = 0;
    // The first gymnast the registry lacks: add such gymnasts to the registry?
    virtual bool donarDAlta(const QString &text, const QString &titol) = 0;
    // The chooser, modal; it edits the state (option, repeat, candidate).
    virtual void triar(EstatTriador &estat, const QStringList &candidats, const QString &etiqueta) = 0;
    // The registry card for a new gymnast; nullopt when it is closed without saving.
    virtual std::optional<RetornFitxa> fitxa(const DadesFitxa &dades) = 0;
    // Which category of the registry entry takes the imported one.
    enum class Categoria { Primera, Segona, Cap };
    virtual Categoria preguntarCategoria(const QString &text, const QString &titol) = 0;
    // Where a surname of three or more words ends.
    virtual QString triarCognom(bool primer, const QStringList &candidats) = 0;
    // Now and then during a run, with the rows so far stored: rows gone through of all the rows.
    // False stops the run after the current row.
    virtual bool progres(int fetes, int total)
    {
        Q_UNUSED(fetes);
        Q_UNUSED(total);
        return true;
    }
};

struct ResultatImportacio {
    bool ambFiles = false;  // the source had rows: the competition is renumbered and the summary shown
    int inscrits = 0;
    int refusats = 0;
    QStringList codisNoValids;  // the rows refused for a code that is not a whole number: "code name"
    int fetes = 0;          // source rows gone through
    int total = 0;          // source rows
    bool cancellat = false; // the user stopped the run
    QString error;          // the write error that stopped the run ("" when none)
    QString resum;          // the summary text
    QString titolResum;
};

// Imports every row of the source into the competition's participants, matching individuals
// against the registry. Rows are independent: a refused row does not stop the run. The rows are
// stored a few hundred at a time, and always before a question or a progress report, so that a
// run stopped by the user, or by a write error (a read-only or locked file), keeps every row
// inscribed before it and says how many. Every value is bound; nothing of the source becomes SQL
// text. Registry and competition look-ups cost the same whatever the number of rows.
ResultatImportacio importar(store::Database &competicio, store::Database &general, const FilesFont &font,
                            const OpcionsImportacio &o, Interlocutor &ui);

}  // namespace import_export
