#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "common/filtreseleccio.h"
#include "printing/primitives.h"
#include "printing/surface.h"

namespace store {
class Database;
}

namespace printing {

// The rankings tab's choices and the open file's options that the ranking reports read.
struct OpcionsRanquing {
    int CbOrdre = 0;      // index: 0 by results, any other by points (query files)
    int CbValor = 0;      // index: 0 marks, 1 ranks, 2 points
    QString CbDif;        // the reference entry; one beginning with "(" means the first row
    bool ChTop = false;
    QString TxTop;
    bool ChQ = false;
    bool TbGim[6] = {};   // the apparatus buttons pressed, rope ... free hands
    bool desempat = false;      // tie-break rounds on
    bool qualificacio = false;  // qualification on
    int numGm = 0;              // member rows per team
};

// The choices of the print dialog that the engine reads (the dialog fills them; the engine never
// reaches into a window).
struct Dialeg {
    int tab = 1;  // 0 rankings, 1 competition lists, 2 registry lists
    int opClas = -1;  // ranking kind chosen on tab 0 (OpClas index), -1 none
    int opCom = -1;   // list kind chosen on tab 1 (OpCom index), -1 none
    int llistatGeneral = 0;  // registry list on tab 2 (TipusLlistatGeneral)
    // Format ids: body formats of the three tabs, page headers and footers of tabs 0 and 1.
    int SdFormat = 0, SdFormat0 = 0, SdFormat2 = 0;
    int SdFormatCom = 0, SdFormatCom0 = 0, SdFormatCom2 = 0;
    int SdFormatLlist = 0;
    bool ChCentrar = false;
    QString TxCopia = QStringLiteral("1");  // written back: "1" when it held no number
    int CbOrdreCom = 0;                     // index of the competition-lists order box
    // Texts the page band prints.
    QString etiquetes[6];  // captions of LbCate, LbClub, LbNum, LbMGim, LbPorta, LbMNota
    QString CbSub, CbOrdre, CbValor;
    QString nBaixes;  // count left by the participants and withdrawals lists
    QStringList LsSeleccioClas;
    QList<bool> LsSeleccioClasMarcada;  // the check marks of LsSeleccioClas (none: all checked)
    bool ChOrdreSub = false;            // order of passage numbered per subdivision
    bool format12Hores = false;         // the workstation's time format is a 12-hour one
    int tipusParticipants = 0;          // 0 mixed or none, 1 only individuals, 2 only groups
    QString llistatGeneralOrdre, llistatGeneralSelec, llistatGeneralTitol, llistatGeneralSelecNum;
    int idioma = 1;  // language of the texts the engine composes (1-4)
    bool consulta = false;  // the open file is a query file
    // The participants list prints the rows selected in the competition window ("Selecció"):
    // their names and licences, in the order of selection.
    bool seleccio = false;
    QList<QPair<QString, QString>> seleccionats;
    QString TextCap;  // the none entry of lists in the dialog's language
    OpcionsRanquing ranquing;
    // The registry list shown by the registry window: its query (bound values), and, with
    // "Selecció", the keys of its selected rows: licence and name for the gymnasts, clubs,
    // judges and coaches, the name alone (first of the pair) for the other lists.
    QString registreSql;
    QVariantList registreParams;
    bool registreSeleccio = false;
    QList<QPair<QString, QString>> registreClaus;
};

// The condition over the participants or withdrawals that their builders apply: the named
// records only, and, for a page per group, those of one team, category or group.
struct CondicioLlistat {
    QString columna;  // "", "club", "Categoria" or "grup"
    QString valor;
    QString sql() const;
    QVariantList params() const;
};

// The engine state of one print job (the print dialog's module variables).
struct EstatMotor {
    QString TipusFormat, TipusCos;
    Element ElementActual;
    Orientation orientacio = Orientation::Portrait;
    // Measures.
    double AltLinia = 0, AltLiniaAgrupat = 0, MargeSuperiorLinia = 0;
    double MargeEsquerre = 10000, MargeDret = 0;
    int AmplePagina = 0, AltPagina = 0;
    int DesplacamentX = 0, DesplacamentY = 0;
    // Page frame.
    int ComptadorPagines = 0;
    bool DocumentIniciat = false;
    QString CategoriaImpresa;
    int AparellImpres = 0;  // 0 rope ... 5 free hands
    bool ImpressioConjunts = false;
    QString AparellCat[4], SegonAparellCat[4];
    bool SubdivisioConjunts = false;
    int IndexSubdivisio = 0;
    QString SubdivisioImpresa, HoraCompeticio;
    bool LlistatTerritorial = false;
    // Builders.
    QString TipusLletreCos = QStringLiteral("Arial");
    double TemanyCos = 10;
    int LiniesPagina = 0;
    bool PaginaIniciada = false;
    // The condition the print job leaves for the participants and withdrawals lists.
    CondicioLlistat condicio;
    // The selection of the ranking pass being printed (over gim, with bound values).
    common::FiltreSeleccio FiltreSeleccio = common::FiltreSeleccio::base();
    // The team-score pass the team ranking report runs over that selection before it reads the
    // team values (none: the stored values are printed as they stand).
    std::function<void(store::Database &dades, const common::FiltreSeleccio &seleccio)> passadaEquips;
};

// One row of a format table, as the engine reads it.
struct FormatItem {
    int Id = 0;
    QString Nom, PosicioPaper, Tipus, NomCamp, Titol;
    double LiniaInicial = 0, ColumnaInicial = 0, LiniaFinal = 0, ColumnaFinal = 0;
    QString TipusLletre;
    double Temany = 0;
    int Aliniacio = 0;
    bool Negreta = false, Cursiva = false, Subrellat = false, Multilinia = false;
    std::optional<qint64> CFont1, CFons1, CFont2, CFons2;
    bool Sombrejat = false;
    double GrosLinia = 0;
    QString Imatge;
    std::optional<int> TotalLinies;
    bool EsAgrupat = false;
    // Whether the row had each measure at all (Null and "" count as absent for the centring).
    bool teLI = false, teCI = false, teLF = false, teCF = false;
};

// The page engine: page frame (band, header, footer), measures of the body row, the page-break
// rule and the centring, drawn through the primitives on one surface. It reads the format file
// and the data file (the open competition or query file; the general registry on the registry
// tab) given to it, and nothing else of the program.
class Motor {
public:
    Motor(store::Database &formats, store::Database &dades, Dialeg &dialeg, EstatMotor &estat);

    // The surface of the document being drawn; set by the print job for every copy.
    void setSurface(Surface *surface);
    Surface *surface() const { return m_surface; }
    Primitives &primitives() { return *m_primitives; }
    store::Database &formats() { return m_formats; }
    store::Database &dades() { return m_dades; }
    Dialeg &dialeg() { return m_dialeg; }
    EstatMotor &estat() { return m_estat; }

    // Id of the body format of the tab shown.
    int formatId() const;
    int capId() const;
    int peuId() const;

    // Rows of a format of a format table (a name of the fixed list), in drawing order. Read once
    // per job.
    const QList<FormatItem> &items(const QString &table, int id);
    // The settings row of a format of a page table, when it has one.
    std::optional<FormatItem> configuracio(const QString &table, int id);

    // Page frame.
    void FORMATDOCUMENT();
    void FORMATENCAPCALAMENT();
    void FORMATPEUDEPAGINA();
    void BUSCARAPARELLSCATEGORIAAPARELLS();

    // Measures and centring.
    void CALCULARMARGESALTDELINIA();
    void CALCULARMARGESALTDELINIAAGRUPAT();
    void CENTRARDOCUMENT(QSizeF printable);
    // The page-break rule before a record: true when the record begins a new page.
    bool salt(int liniesPagina, double y, double origen, std::optional<int> totalLinies) const;

    // The value a format may print for a column of a data row: the column's text, or nothing for
    // columns a format may not read (the web-service key, passwords, pictures).
    static bool campLlegible(const QString &column);

    // The data row of the tab (Dades, or El Meu Equip on the registry tab), read once per job.
    const QHash<QString, QVariant> &filaDades();
    // The logo of the tab's data row.
    const QImage &logo();

private:
    void dibuixarItem(const FormatItem &it, int part);
    void dibuixarText(const FormatItem &it, const QString &valor);
    void dibuixarColumna(const FormatItem &it, const QStringList &linies);
    void dibuixarAparells(const FormatItem &it, int slot);
    void dibuixarConjunt(double x0, double y, double w, double h, const QString &primer, const QString &segon);
    void dibuixarImatgeAparell(double x, double y, double w, double h, const QString &nom);
    void dibuixarDigit(double x, double y, double w, double h, const QString &digit);
    QString valorBanda(const FormatItem &it, bool *columna, QStringList *linies);
    QString valorCapcalera(const FormatItem &it, bool *columna, QStringList *linies);
    QStringList columnaConsulta(const QString &code);
    QString valorDades(const QString &column);
    QList<FormatItem> itemsAmbOrientacio(const QString &table, int id);

    store::Database &m_formats;
    store::Database &m_dades;
    Dialeg &m_dialeg;
    EstatMotor &m_estat;
    Surface *m_surface = nullptr;
    std::unique_ptr<Primitives> m_primitives;
    QHash<QString, QList<FormatItem>> m_items;
    std::optional<QHash<QString, QVariant>> m_fila;
    std::optional<QImage> m_logo;
};

// Reads a row of a query over a format table into an item.
FormatItem llegirItem(const QStringList &columns, const QVariantList &values);

// Which apparatus a category performs, for the apparatus columns of a report: fills
// AparellCat1..4 and SegonAparellCat1..4 from the category's row of AparellsConjunts (group
// layout when groups are printed and the team report is not chosen, else the individual one).
void BUSCARAPARELLCATEGORIES(store::Database &competicio, EstatMotor &estat, bool informeEquips);

// The apparatus names of the fixed order (the gim mark columns).
const QStringList &nomsAparells();

// A time format without its time zone ("t", with the blanks and the brackets around it), as the
// page headers print the time.
QString formatHoraSenseZona(const QString &format);

}  // namespace printing
