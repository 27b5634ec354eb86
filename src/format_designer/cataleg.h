#pragma once

// The field catalogue of the item editor: every thing an item of a print format can show, as a
// title in the current language paired with the code the print engine reads (NomCamp); which
// titles each part of each report kind offers, which title gives which code, and which body
// elements of the team and judges' reports are grouped by default.

#include <QList>
#include <QString>
#include <QStringList>

namespace format_designer {

// What the titles depend on.
struct ContextCataleg {
    int idioma = 1;
    int modeConsulta = 0;          // 1 while a query file is open
    int tipusLlistatGeneral = 20;  // the registry list on show (0-7; 20 when none)
    int tabImpressio = 0;          // print dialog tab: 0 rankings, 1 competition lists, 2 registry lists
    QString tipusFormat;           // the print dialog's page table (FormatCap / FormatPeu for a header / footer)
    int tabEditor = 0;             // format editor tab: 0 page items, 2 body elements
    QString taulaEditada;          // the table being edited
    bool opCom6 = false;           // the order-of-passage list is chosen in the print dialog
};

// What the offer of a new item depends on besides the titles.
struct ContextOferta {
    int partFormat = 0;            // 0 report format, 1 page header, 2 page footer
    bool ranquingsVisible = true;  // the print dialog shows its rankings tab
    bool opClas1 = false, opClas3 = false;  // apparatus ranking, judges' marks chosen
    bool opCom0 = false, opCom8 = false;    // gymnasts list, withdrawals list chosen
};

struct EntradaCataleg {
    int grup = 0;
    int n = 0;
    QString titol;  // empty when the context does not build it
    QString codi;
};

class Cataleg {
public:
    explicit Cataleg(const ContextCataleg &context);

    // Every entry in test order (group by group, index order).
    const QList<EntradaCataleg> &entrades() const { return m_entrades; }
    // The title of entry n of group g ("" when unknown or not built).
    QString titol(int g, int n) const;
    // The code of the first entry whose title equals text (exact); "" when none.
    QString codiPerTitol(const QString &text) const;
    // The lines of the kind box of a new item: the drawing and text lines, then the entries the
    // part being edited offers, each once.
    QStringList oferta(const ContextOferta &context) const;
    // On the body of a team-ranking or judges'-marks format: whether a new element of this title
    // starts grouped.
    bool agrupatPerDefecte(const QString &text) const;
    // The title of the entry of a code in group 1 (drawings, pictures, text), for the item kinds.
    QString titolCodi(const QString &codi) const;

    const ContextCataleg &context() const { return m_context; }

private:
    void construir();
    ContextCataleg m_context;
    QList<EntradaCataleg> m_entrades;
};

}  // namespace format_designer
