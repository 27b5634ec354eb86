/*
 * Proposes how the columns of a source table fill the slots of an import. taulaProposada picks the
 * table, mapejar builds one box per slot for it, and slotMapejat tells whether a box's text counts
 * as a column. tipusSlot gives the column type that filters a box's entries. Nothing is kept
 * between calls, and names are compared without regard to case.
 */
#include "import_export/mapeig.h"

namespace import_export {

TipusCamp tipusSlot(int slot)
{
    switch (slot) {
    case SlotCodi: return TipusCamp::Enter;
    case SlotDataNeix: return TipusCamp::Data;
    case SlotNoEquip:
    case SlotConjunt: return TipusCamp::Boolea;
    default: return TipusCamp::Text;
    }
}

bool slotMapejat(const QString &text, const QString &textCap)
{
    return !text.isEmpty() && text.compare(textCap, Qt::CaseInsensitive) != 0;
}

// With tables {"Import", "Gim"} and desada "import", p is first 0 and then 1, because "gim"
// overrides the stored table and stops further matches.
int taulaProposada(const QStringList &taules, const QString &desada)
{
    int p = 0;
    bool gim = false;
    for (int i = 0; i < taules.size(); ++i) {
        if (!gim && taules[i].compare(QLatin1String("gim"), Qt::CaseInsensitive) == 0) {
            p = i;
            gim = true;
        } else if (!gim && !desada.isEmpty() && taules[i].compare(desada, Qt::CaseInsensitive) == 0) {
            p = i;
        }
    }
    return taules.isEmpty() ? -1 : p;
}

Mapeig mapejar(const QString &taula, const FilesFont &files, const std::array<QString, NombreSlots> &desades,
               const QString &textCap)
{
    Mapeig m;
    auto fixa = [&](const char *const noms[NombreSlots]) {
        for (int i = 0; i < NombreSlots; ++i) {
            m.caixes[i].entrades = QStringList{QString::fromLatin1(noms[i])};
            m.caixes[i].seleccio = 0;
            m.caixes[i].activa = false;
        }
    };
    // Tested before the table names, so even "gim" gets boxes holding just textCap, which
    // slotMapejat reports as not mapped.
    if (files.files.isEmpty()) {
        for (CaixaMapeig &c : m.caixes) {
            c.entrades = QStringList{textCap};
            c.seleccio = 0;
        }
        m.opcions = true;
        return m;
    }
    if (taula.compare(QLatin1String("gim"), Qt::CaseInsensitive) == 0) {
        // The names follow the order of SlotImportacio. The empty third one leaves SlotCognoms
        // unmapped.
        static const char *const noms[NombreSlots] = {"Licencia", "cognoms", "", "club", "institucio",
                                                     "fed", "categoria", "dataneix", "noequip", "Conjunt"};
        fixa(noms);
        m.opcions = false;
        return m;
    }
    if (taula.compare(QLatin1String("Import"), Qt::CaseInsensitive) == 0) {
        static const char *const noms[NombreSlots] = {"Code Torvel", "Name", "", "Team", "Institution",
                                                     "Federation", "Category", "Date", "No Team", "Group"};
        fixa(noms);
        CaixaMapeig &c = m.caixes[SlotCognoms];
        c.entrades = QStringList{textCap, QStringLiteral("Surnames")};
        c.seleccio = desades[SlotCognoms].compare(textCap, Qt::CaseInsensitive) == 0 ? 0 : 1;
        c.activa = true;
        m.opcions = true;
        return m;
    }
    m.opcions = true;
    for (int i = 0; i < NombreSlots; ++i) {
        CaixaMapeig &c = m.caixes[i];
        if (i != SlotNom)
            c.entrades << textCap;
        // primera is the index of the first real column: 1 after textCap, 0 for SlotNom, which has
        // no none entry.
        const int primera = c.entrades.size();
        for (const CampFont &camp : files.camps)
            if (camp.tipus == tipusSlot(i))
                c.entrades << camp.nom;
        const bool columnes = c.entrades.size() > primera;
        c.activa = columnes;
        c.seleccio = -1;
        for (int k = primera; k < c.entrades.size(); ++k)
            if (c.entrades[k].compare(desades[i], Qt::CaseInsensitive) == 0)
                c.seleccio = k;
        // Nothing stored matched: a stored textCap selects entry 0, otherwise the first column of
        // the type is taken.
        if (c.seleccio < 0) {
            if (i != SlotNom && desades[i].compare(textCap, Qt::CaseInsensitive) == 0)
                c.seleccio = 0;
            else if (columnes)
                c.seleccio = primera;
            else
                c.seleccio = c.entrades.isEmpty() ? -1 : 0;
        }
    }
    // Surnames are not offered without a name column; the fresh box has no entries and its text()
    // is empty.
    if (!m.caixes[SlotNom].activa)
        m.caixes[SlotCognoms] = CaixaMapeig();
    return m;
}

}  // namespace import_export
