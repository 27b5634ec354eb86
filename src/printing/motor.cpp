/*
 * Draws the fixed frame of a printed page (report band, header and footer) from format rows stored
 * in a database, and measures the body rows that go inside it. Rows are read once per table and
 * id, turned into FormatItem records and cached; each item's code then picks a picture, a line, a
 * rectangle, a text or a column of texts. Shared state lives in EstatMotor: offsets from
 * CENTRARDOCUMENT are added to what is drawn, so it has to run before FORMATDOCUMENT. A surface
 * must be set before drawing or measuring has an effect.
 */
#include "printing/motor.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

#include "common/messages.h"
#include "store/jetsql.h"
#include "printing/kinds.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/storeerror.h"

namespace printing {

namespace {

// Tells dibuixarItem which set of codes applies: valorBanda for the band, valorCapcalera for the
// header, and just TEXT and NumPagina for the footer.
enum Part { Banda, Capcalera, Peu };

QString q(const QString &table)
{
    return store::quoteName(table);
}

// Rounds halves to the even number.
int arrodonir(double v)
{
    // nearbyint follows the current rounding mode, which is to even by default: 2.5 gives 2 and
    // 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

using common::MissatgeOBuit;

// A QTime carries no time zone, so the zone is cut from the system's long format before it is
// applied.
QString horaSistema()
{
    return QLocale::system().toString(QTime::currentTime(), formatHoraSenseZona(QLocale::system().timeFormat(QLocale::LongFormat)));
}

// Turns a database value into printable text. Null and binary values become an empty string, which
// the drawing code skips.
QString text(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // Whole doubles print without a decimal part, so 12.0 gives "12". Below 1e15 the
        // conversion to qint64 is exact; from there on, and for fractions, 15 significant digits
        // are kept, which hides binary noise such as 0.30000000000000004.
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    if (v.typeId() == QMetaType::QByteArray)
        return QString();
    return v.toString();
}

bool isNullOrEmpty(const QVariant &v)
{
    return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

}  // namespace

// The position in this list is the apparatus number used across the code (AparellImpres, 0 to 5).
// The column arrays in the two apparatus searches follow the same order, so a change here must be
// made there too.
const QStringList &nomsAparells()
{
    static const QStringList noms = {QStringLiteral("Corda"),  QStringLiteral("Aro"),   QStringLiteral("Pilota"),
                                     QStringLiteral("Masses"), QStringLiteral("Cinta"), QStringLiteral("Mans")};
    return noms;
}

// Matches columns by lower-cased name, so their order in the table does not matter. An unknown
// column is ignored and a missing one leaves the field at its default.
FormatItem llegirItem(const QStringList &columns, const QVariantList &values)
{
    FormatItem it;
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const QString c = columns.at(i).toLower();
        const QVariant &v = values.at(i);
        // Blank text counts as 0, so a caller that must tell "absent" from "zero" needs the te...
        // flags set below.
        const auto num = [&] { return v.toString().trimmed().isEmpty() ? 0.0 : v.toDouble(); };
        // A missing colour stays unset instead of becoming 0, which is a colour value in its own
        // right. The drawing methods then choose black or white as the default.
        const auto colour = [&]() -> std::optional<qint64> {
            if (isNullOrEmpty(v))
                return std::nullopt;
            return static_cast<qint64>(v.toDouble());
        };
        if (c == QLatin1String("id"))
            it.Id = static_cast<int>(v.toDouble());
        else if (c == QLatin1String("nom"))
            it.Nom = text(v);
        else if (c == QLatin1String("posiciopaper"))
            it.PosicioPaper = text(v);
        else if (c == QLatin1String("tipus"))
            it.Tipus = text(v);
        else if (c == QLatin1String("nomcamp"))
            it.NomCamp = text(v);
        else if (c == QLatin1String("titol"))
            it.Titol = text(v);
        else if (c == QLatin1String("liniainicial")) {
            it.LiniaInicial = num();
            // Records that the cell held a value. CENTRARDOCUMENT tests these flags before it uses
            // the four coordinates.
            it.teLI = !isNullOrEmpty(v);
        } else if (c == QLatin1String("columnainicial")) {
            it.ColumnaInicial = num();
            it.teCI = !isNullOrEmpty(v);
        } else if (c == QLatin1String("liniafinal")) {
            it.LiniaFinal = num();
            it.teLF = !isNullOrEmpty(v);
        } else if (c == QLatin1String("columnafinal")) {
            it.ColumnaFinal = num();
            it.teCF = !isNullOrEmpty(v);
        } else if (c == QLatin1String("tipuslletre"))
            it.TipusLletre = text(v);
        else if (c == QLatin1String("temany"))
            it.Temany = num();
        else if (c == QLatin1String("aliniacio"))
            it.Aliniacio = static_cast<int>(num());
        else if (c == QLatin1String("negreta"))
            it.Negreta = num() != 0;
        else if (c == QLatin1String("cursiva"))
            it.Cursiva = num() != 0;
        else if (c == QLatin1String("subrellat"))
            it.Subrellat = num() != 0;
        else if (c == QLatin1String("multilinia"))
            it.Multilinia = num() != 0;
        else if (c == QLatin1String("cfont1"))
            it.CFont1 = colour();
        else if (c == QLatin1String("cfons1"))
            it.CFons1 = colour();
        else if (c == QLatin1String("cfont2"))
            it.CFont2 = colour();
        else if (c == QLatin1String("cfons2"))
            it.CFons2 = colour();
        else if (c == QLatin1String("sombrejat"))
            it.Sombrejat = num() != 0;
        else if (c == QLatin1String("groslinia"))
            it.GrosLinia = num();
        else if (c == QLatin1String("imatge"))
            it.Imatge = text(v);
        else if (c == QLatin1String("totallinies")) {
            // Left unset when blank; salt treats both an unset limit and 0 as no limit.
            if (!isNullOrEmpty(v))
                it.TotalLinies = static_cast<int>(num());
        } else if (c == QLatin1String("esagrupat"))
            it.EsAgrupat = num() != 0;
    }
    return it;
}

// ---------------------------------------------------------------------------------------------

Motor::Motor(store::Database &formats, store::Database &dades, Dialeg &dialeg, EstatMotor &estat)
    : m_formats(formats), m_dades(dades), m_dialeg(dialeg), m_estat(estat)
{
}

// m_primitives exists exactly when a surface is set. The drawing helpers use it without a check,
// so FORMATDOCUMENT, FORMATENCAPCALAMENT and FORMATPEUDEPAGINA test m_surface first. Passing null
// turns drawing off.
void Motor::setSurface(Surface *surface)
{
    m_surface = surface;
    m_primitives = surface ? std::make_unique<Primitives>(*surface) : nullptr;
}

// The dialog tab decides which selected format is in force: tab 0 and tab 2 have their own, and
// the other tabs share SdFormatCom.
int Motor::formatId() const
{
    switch (m_dialeg.tab) {
    case 0: return m_dialeg.SdFormat;
    case 2: return m_dialeg.SdFormatLlist;
    default: return m_dialeg.SdFormatCom;
    }
}

// An id of 0 means that the page has no header. The same holds for peuId and the footer.
int Motor::capId() const
{
    return m_dialeg.tab == 0 ? m_dialeg.SdFormat0 : m_dialeg.SdFormatCom0;
}

int Motor::peuId() const
{
    return m_dialeg.tab == 0 ? m_dialeg.SdFormat2 : m_dialeg.SdFormatCom2;
}

// Reads the rows of one format once and keeps them under a key such as "formatcap#3". An empty
// result is kept as well, so a table that could not be read is not tried again on later calls. The
// returned reference points into the cache.
const QList<FormatItem> &Motor::items(const QString &table, int id)
{
    const QString key = table.toLower() + QLatin1Char('#') + QString::number(id);
    auto it = m_items.find(key);
    if (it != m_items.end())
        return *it;
    QList<FormatItem> out;
    // A table name cannot be a bound parameter, so it passes through taulaSegura and is quoted; an
    // empty result skips the query. The id is bound as usual.
    const QString safe = taulaSegura(table);
    if (!safe.isEmpty()) {
        try {
            // Other methods rely on this order: the first row has the smallest LiniaInicial, which
            // the measuring methods take as the top of the row. IdAuto settles ties, so
            // overlapping items are drawn in a stable order.
            store::Query rows = m_formats.query(
                QStringLiteral("Select * from %1 where Id = ? order by LiniaInicial, ColumnaInicial, IdAuto").arg(q(safe)),
                {id});
            QStringList columns;
            for (int i = 0; i < rows.columnCount(); ++i)
                columns << rows.columnName(i);
            while (rows.next()) {
                QVariantList values;
                for (int i = 0; i < columns.size(); ++i)
                    values << rows.value(i);
                out << llegirItem(columns, values);
            }
        } catch (const store::StoreError &) {
            // A missing table or column leaves the format empty.
        }
    }
    return *m_items.insert(key, out);
}

// The row with Tipus "999999" holds settings of the format rather than something to draw, which is
// why dibuixarItem skips it.
std::optional<FormatItem> Motor::configuracio(const QString &table, int id)
{
    for (const FormatItem &it : items(table, id))
        if (it.Tipus == QLatin1String("999999"))
            return it;
    return std::nullopt;
}

// Compares without case or outer spaces and also refuses names that merely contain a listed word,
// so "ClauWeb" is refused because of "clau". valorDades asks this before it looks up a column
// named by a format row.
bool Motor::campLlegible(const QString &column)
{
    // The web-service key and anything that holds a password stay out of every printed page.
    static const QStringList closed = {QStringLiteral("clau"), QStringLiteral("contrasenya"),
                                       QStringLiteral("password"), QStringLiteral("pwd"), QStringLiteral("token")};
    const QString c = column.trimmed().toLower();
    for (const QString &word : closed)
        if (c == word || c.contains(word))
            return false;
    return true;
}

// Loads the first row of the table that fits the tab, with column names in lower case for lookups.
// The table is chosen on the first call, and later calls reuse that row even if the tab has
// changed.
const QHash<QString, QVariant> &Motor::filaDades()
{
    if (!m_fila) {
        // Emplaced before the query so that an empty table or a failed read leaves an empty row
        // instead of a new query for each field.
        m_fila.emplace();
        try {
            const QString sql = m_dialeg.tab == 2 ? QStringLiteral("Select * from [El Meu Equip]")
                                                  : QStringLiteral("Select * from Dades");
            store::Query row = m_dades.query(sql);
            if (row.next())
                for (int i = 0; i < row.columnCount(); ++i)
                    m_fila->insert(row.columnName(i).toLower(), row.value(i));
        } catch (const store::StoreError &) {
        }
    }
    return *m_fila;
}

// Takes the raw bytes from the row because valorDades would give an empty string for binary data.
// Missing or unreadable bytes give a null image, which is cached like a good one.
const QImage &Motor::logo()
{
    if (!m_logo) {
        const QVariant v = filaDades().value(m_dialeg.tab == 2 ? QStringLiteral("fotos") : QStringLiteral("1logonom"));
        m_logo = QImage::fromData(v.toByteArray());
    }
    return *m_logo;
}

// Fallback for codes that are plain column names. A refused column, an unknown one and a null
// value all give an empty string, so nothing is drawn for them.
QString Motor::valorDades(const QString &column)
{
    if (!campLlegible(column))
        return QString();
    const auto &fila = filaDades();
    auto it = fila.constFind(column.toLower());
    if (it == fila.constEnd())
        return QString();
    return text(*it);
}

// ---------------------------------------------------------------------------------------------
// Page frame

QList<FormatItem> Motor::itemsAmbOrientacio(const QString &table, int id)
{
    const QList<FormatItem> &own = items(table, id);
    if (own.isEmpty())
        return own;
    // The first row speaks for the whole format: a PosicioPaper starting with "V" means portrait.
    // When it does not match the page, the rows with id 2 (landscape) or id 1 (portrait) of the
    // same table replace it.
    const bool vertical = own.first().PosicioPaper.startsWith(QLatin1Char('V'));
    if (vertical && m_estat.orientacio == Orientation::Landscape)
        return items(table, 2);
    if (!vertical && m_estat.orientacio == Orientation::Portrait)
        return items(table, 1);
    return own;
}

// Draws the frame of one page, so it is called once per page. DocumentIniciat is set even without
// a surface, but the page counter then stays as it was.
void Motor::FORMATDOCUMENT()
{
    m_estat.DocumentIniciat = true;
    if (!m_surface)
        return;
    const QString band = taulaSegura(m_estat.TipusFormat);
    const int id = formatId();
    // Keeps the flag only when the band is FormatLlistatPas and has one or two apparatus items,
    // recognised by the text after the bracket and digit, as in "[1ApaCat". It must be settled
    // before the items are drawn, because dibuixarAparells reads it to choose between one picture
    // and a group layout.
    if (m_estat.SubdivisioConjunts) {
        int n = 0;
        if (band == QLatin1String("FormatLlistatPas"))
            for (const FormatItem &it : items(band, id))
                if (it.NomCamp.mid(2, 6) == QLatin1String("ApaCat"))
                    ++n;
        if (n < 1 || n > 2)
            m_estat.SubdivisioConjunts = false;
    }
    if (!band.isEmpty())
        for (const FormatItem &it : items(band, id))
            dibuixarItem(it, Banda);
    // On tab 2 the band is the whole frame: there is no header or footer and the pages are not
    // counted.
    if (m_dialeg.tab == 2)
        return;
    FORMATENCAPCALAMENT();
    // Raised between header and footer, so the footer's NumPagina shows the page being drawn: a
    // counter at 0 prints 1 on the first page.
    ++m_estat.ComptadorPagines;
    FORMATPEUDEPAGINA();
}

void Motor::FORMATENCAPCALAMENT()
{
    const int id = capId();
    if (id == 0 || !m_surface)
        return;
    for (const FormatItem &it : itemsAmbOrientacio(FormatCap, id))
        dibuixarItem(it, Capcalera);
}

void Motor::FORMATPEUDEPAGINA()
{
    const int id = peuId();
    if (id == 0 || !m_surface)
        return;
    for (const FormatItem &it : itemsAmbOrientacio(FormatPeu, id))
        dibuixarItem(it, Peu);
}

// Sends one format row to the right primitive according to its code. All drawing goes through the
// shared ElementActual, and each branch sets just the fields it needs, so the others still hold
// values from the previous item. A new branch must set every field its primitive reads.
void Motor::dibuixarItem(const FormatItem &it, int part)
{
    const QString code = it.NomCamp;
    if (code.isEmpty() || it.Tipus == QLatin1String("999999"))
        return;
    const double dx = m_estat.DesplacamentX, dy = m_estat.DesplacamentY;
    Element &e = m_estat.ElementActual;
    if (code == QLatin1String("IMATGE") || code == QLatin1String("IMATGE COMPE")) {
        e.Linia = it.LiniaInicial + dy;
        e.Columna = it.ColumnaInicial + dx;
        // For pictures the two final fields are a size and are passed as they are, without the
        // page offset.
        e.LiniaFinal = it.LiniaFinal;
        e.ColumnaFinal = it.ColumnaFinal;
        if (code == QLatin1String("IMATGE")) {
            e.Valor = it.Imatge;
            m_primitives->DIBUIXAPICTURE(e);
        } else {
            m_primitives->DIBUIXAPICTUREGUARDADA(e, logo(), QStringLiteral("logo"));
        }
        return;
    }
    if (code == QLatin1String("LINIA") || code == QLatin1String("REQUADRE")) {
        e.Linia = it.LiniaInicial + dy;
        e.Columna = it.ColumnaInicial + dx;
        // For lines and rectangles the stored final values are lengths, turned here into end
        // positions. With LiniaInicial 20, LiniaFinal 5 and an offset of 3, the shape runs from 23
        // to 28.
        e.LiniaFinal = it.LiniaInicial + it.LiniaFinal + dy;
        e.ColumnaFinal = it.ColumnaInicial + it.ColumnaFinal + dx;
        e.Gruix = it.GrosLinia / 2;
        e.Sombrejat = it.Sombrejat;
        e.CFont1 = it.CFont1.value_or(Negre);
        if (code == QLatin1String("LINIA")) {
            m_primitives->DIBUIXALINIA(e);
        } else {
            e.CFons1 = it.CFons1.value_or(Blanc);
            e.CFont2 = it.CFont2.value_or(Negre);
            m_primitives->DIBUIXARECUARDRE(e);
        }
        return;
    }
    if (part == Banda && code == QLatin1String("IMATGES APARELLS")) {
        dibuixarAparells(it, 0);
        return;
    }
    // Matches an eight-character code such as "[2ApaCat". A digit outside 1 to 4 draws nothing,
    // and the return keeps the code from being looked up as a column of Dades.
    if (part == Banda && code.size() == 8 && code.startsWith(QLatin1Char('[')) && code.mid(2) == QLatin1String("ApaCat")) {
        const int n = code.mid(1, 1).toInt();
        if (n >= 1 && n <= 4)
            dibuixarAparells(it, n);
        return;
    }
    // The value methods answer in one of two ways: a single text as the return value, or a list of
    // lines with columna set to true. With columna set, the returned text is ignored.
    bool columna = false;
    QStringList linies;
    QString valor;
    if (part == Banda)
        valor = valorBanda(it, &columna, &linies);
    else if (part == Capcalera)
        valor = valorCapcalera(it, &columna, &linies);
    else if (code == QLatin1String("TEXT"))
        valor = it.Titol;
    else if (code == QLatin1String("NumPagina"))
        valor = QString::number(m_estat.ComptadorPagines);
    if (columna)
        dibuixarColumna(it, linies);
    else if (!valor.isEmpty())
        dibuixarText(it, valor);
}

void Motor::dibuixarText(const FormatItem &it, const QString &valor)
{
    Element &e = m_estat.ElementActual;
    e.Linia = it.LiniaInicial + m_estat.DesplacamentY;
    e.Columna = it.ColumnaInicial + m_estat.DesplacamentX;
    e.ColumnaFinal = it.LiniaFinal;
    e.TipusLletre = it.TipusLletre;
    e.Temany = it.Temany;
    e.Negreta = it.Negreta;
    e.Cursiva = it.Cursiva;
    e.Subrellat = it.Subrellat;
    e.Multilinia = it.Multilinia;
    e.Aliniacio = it.Aliniacio;
    e.CFont1 = it.CFont1.value_or(Negre);
    e.Valor = valor;
    m_primitives->DIBUIXATEXTICAMPS(e);
}

// Draws the lines one below another with the item's own format. An empty entry is not drawn but
// still takes up its row.
void Motor::dibuixarColumna(const FormatItem &it, const QStringList &linies)
{
    double h = 0;
    for (int k = 0; k < linies.size(); ++k) {
        FormatItem line = it;
        line.LiniaInicial = it.LiniaInicial + k * h;
        if (!linies.at(k).isEmpty())
            dibuixarText(line, linies.at(k));
        if (k == 0) {
            m_surface->setFont(FontSpec{it.TipusLletre.isEmpty() ? m_surface->font().name : it.TipusLletre,
                                        it.Temany > 0 ? it.Temany : m_surface->font().size, it.Negreta,
                                        it.Cursiva, it.Subrellat});
            h = m_surface->textHeight(QStringLiteral("Hola"));
        }
    }
}

// The column is one of three fixed names, so it can go straight into the SQL text. If reading
// fails part way, the lines read so far are still returned.
QStringList Motor::columnaConsulta(const QString &code)
{
    QString column;
    if (code == QLatin1String("ConsultaCompeticio"))
        column = QStringLiteral("Competicio");
    else if (code == QLatin1String("ConsultaLloc"))
        column = QStringLiteral("Lloc");
    else
        column = QStringLiteral("Data");
    QStringList out;
    try {
        store::Query rows = m_dades.query(QStringLiteral("Select [%1] from Competicio").arg(column));
        while (rows.next())
            out << rows.text(0);
    } catch (const store::StoreError &) {
    }
    return out;
}

// Resolves a band code to its text. The special codes are tested first, and whatever is left is
// taken as a column name of the row from filaDades.
QString Motor::valorBanda(const FormatItem &it, bool *columna, QStringList *linies)
{
    const QString &code = it.NomCamp;
    const int idioma = m_dialeg.idioma;
    if (code == QLatin1String("TEXT"))
        return it.Titol;
    if (code == QLatin1String("DATA ACTUAL"))
        return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    if (code == QLatin1String("HORA ACTUAL"))
        return horaSistema();
    // A code of a single digit from 1 to 6 selects a dialog label, stored from index 0: "1" reads
    // etiquetes[0].
    if (code.size() == 1 && code.at(0) >= QLatin1Char('1') && code.at(0) <= QLatin1Char('6'))
        return m_dialeg.etiquetes[code.at(0).digitValue() - 1];
    if (code == QLatin1String("$LlistatGeneralOrdre"))
        return m_dialeg.llistatGeneralOrdre;
    if (code == QLatin1String("$LlistatGeneralSelec"))
        return m_dialeg.llistatGeneralSelec;
    if (code == QLatin1String("$LlistatGeneralTitol"))
        return m_dialeg.llistatGeneralTitol;
    if (code == QLatin1String("$LlistatGeneralSelecNum"))
        return m_dialeg.llistatGeneralSelecNum;
    if (code == QLatin1String("$nBaixes"))
        return m_dialeg.nBaixes;
    if (code == QLatin1String("$Subdivisio")) {
        // An index without an entry gives an empty text, and an entry of "0" is blanked as well.
        const QString entry = m_dialeg.LsSeleccioClas.value(m_estat.IndexSubdivisio);
        return entry == QLatin1String("0") ? QString() : entry;
    }
    if (code == QLatin1String("$HCompeticio"))
        return m_estat.HoraCompeticio;
    // A choice that starts with a bracket prints nothing; any other is printed in capitals.
    if (code == QLatin1String("SUBDIVISIO"))
        return m_dialeg.CbSub.startsWith(QLatin1Char('(')) ? QString() : m_dialeg.CbSub.toUpper();
    if (code == QLatin1String("ORDRE"))
        return m_dialeg.CbOrdre;
    if (code == QLatin1String("VALOR"))
        return m_dialeg.CbValor;
    if (code == QLatin1String("ConsultaCompeticio") || code == QLatin1String("ConsultaLloc")
        || code == QLatin1String("ConsultaDate")) {
        *columna = true;
        *linies = columnaConsulta(code);
        return QString();
    }
    // Concurs holds a number that is printed as words, so it must be caught before the plain
    // column lookup below. Text that is not a whole number prints nothing.
    if (code == QLatin1String("Concurs")) {
        const QString v = valorDades(QStringLiteral("Concurs"));
        bool ok = false;
        const int concurs = v.toInt(&ok);
        if (!ok)
            return QString();
        // Values 1 to 4 add a Roman numeral to message 478: a stored 2 prints that message
        // followed by " II".
        static const char *const Romans[] = {" I", " II", " III", " IV"};
        if (concurs >= 1 && concurs <= 4)
            return MissatgeOBuit(478, idioma) + QLatin1String(Romans[concurs - 1]);
        // Value 5 joins two messages, and their order depends on the language: in language 3
        // message 597 comes first, in the others 478 does.
        if (concurs == 5)
            return idioma == 3 ? MissatgeOBuit(597, idioma) + QLatin1Char(' ') + MissatgeOBuit(478, idioma)
                               : MissatgeOBuit(478, idioma) + QLatin1Char(' ') + MissatgeOBuit(597, idioma);
        if (concurs == 6)
            return MissatgeOBuit(92, idioma);
        return QString();
    }
    return valorDades(code);
}

// The header knows fewer special codes than the band; the rest fall through to valorDades. Dates,
// times and dialog labels are therefore not resolved here.
QString Motor::valorCapcalera(const FormatItem &it, bool *columna, QStringList *linies)
{
    const QString &code = it.NomCamp;
    if (code == QLatin1String("TEXT"))
        return it.Titol;
    if (code == QLatin1String("ConsultaCompeticio") || code == QLatin1String("ConsultaLloc")
        || code == QLatin1String("ConsultaDate")) {
        *columna = true;
        *linies = columnaConsulta(code);
        return QString();
    }
    if (code == QLatin1String("$Llistat Categories") || code == QLatin1String("$Llistat Equips")) {
        // Every rotation of the subdivision being printed.
        *columna = true;
        const QString column = code == QLatin1String("$Llistat Categories") ? QStringLiteral("Categoria")
                                                                            : QStringLiteral("Club");
        try {
            // From Rot itself unless its indexes were found whole: an exercise a subdivision index
            // lost, or led to another subdivision's, would take its category off the list or put
            // another's on it.
            store::Transaction lectura(m_dades, false);
            // The column name is one of two literals, while the subdivision is bound as a whole
            // number: " 2 " becomes 2, and blank text becomes 0. Grouping lists each category or
            // club once, in alphabetical order.
            store::Query rows = m_dades.query(
                QStringLiteral("select [%1] from %2 where subdivisio = ? and Aparell < 5 and isnull([%1])=false "
                               "group by [%1] order by [%1]")
                    .arg(column, store::taulaSencera(m_dades, QStringLiteral("Rot"))),
                {static_cast<qint64>(m_estat.SubdivisioImpresa.trimmed().toDouble())});
            while (rows.next())
                *linies << rows.text(0);
            lectura.commit();
        } catch (const store::StoreError &) {
        }
        return QString();
    }
    return valorDades(code);
}

// The apparatus pictures of the band: slot 0 for "IMATGES APARELLS", 1-4 for "[nApaCat".
void Motor::dibuixarAparells(const FormatItem &it, int slot)
{
    const double w = it.ColumnaFinal, h = it.LiniaFinal;
    const double x0 = it.ColumnaInicial + m_estat.DesplacamentX, y = it.LiniaInicial + m_estat.DesplacamentY;
    // Slot 0 shows the apparatus being printed. For individual printing it comes from
    // AparellImpres, and a value outside 0 to 5 draws nothing; subtracting half the width centres
    // the picture on the item's column.
    if (slot == 0) {
        if (!m_estat.ImpressioConjunts) {
            const int a = m_estat.AparellImpres;
            if (a >= 0 && a < 6)
                dibuixarImatgeAparell(x0 - w / 2, y, w, h, nomsAparells().at(a));
            return;
        }
        // Refills entry 0 of AparellCat and SegonAparellCat, the same entry that slot 1 reads.
        BUSCARAPARELLSCATEGORIAAPARELLS();
        const QString &primer = m_estat.AparellCat[0];
        // The "$" marks a group category without apparatus numbers, so one centred picture is
        // drawn without digits.
        if (primer.startsWith(QLatin1Char('$'))) {
            dibuixarImatgeAparell(x0 - w / 2, y, w, h, primer.mid(1));
            return;
        }
        dibuixarConjunt(x0, y, w, h, primer, m_estat.SegonAparellCat[0]);
        return;
    }
    // Slots 1 to 4 print what the state already holds, so BUSCARAPARELLCATEGORIES has to run for
    // the category before the page frame is drawn.
    const QString &primer = m_estat.AparellCat[slot - 1];
    const QString &segon = m_estat.SegonAparellCat[slot - 1];
    const bool informeEquips = m_estat.TipusFormat.compare(QLatin1String("FormatEquips"), Qt::CaseInsensitive) == 0;
    if (!m_estat.SubdivisioConjunts && (!m_estat.ImpressioConjunts || informeEquips)) {
        if (!primer.isEmpty())
            dibuixarImatgeAparell(x0 - w / 2, y, w, h, primer);
        return;
    }
    dibuixarConjunt(x0, y, w, h, primer, segon);
}

// Draws a group exercise as digits and pictures in cells of width w, centred on x0. With x0 at 100
// and w at 10, two apparatus take cells at 80, 90, 100 and 110 (3, first, 2, second), ending at
// 120. A single apparatus takes 90 and 100 (5, picture), ending at 110.
void Motor::dibuixarConjunt(double x0, double y, double w, double h, const QString &primer, const QString &segon)
{
    if (primer.isEmpty())
        return;
    if (!segon.isEmpty()) {
        dibuixarDigit(x0 - 2 * w, y, w, h, QStringLiteral("3"));
        dibuixarImatgeAparell(x0 - w, y, w, h, primer);
        dibuixarDigit(x0, y, w, h, QStringLiteral("2"));
        dibuixarImatgeAparell(x0 + w, y, w, h, segon);
    } else {
        dibuixarDigit(x0 - w, y, w, h, QStringLiteral("5"));
        dibuixarImatgeAparell(x0, y, w, h, primer);
    }
}

void Motor::dibuixarImatgeAparell(double x, double y, double w, double h, const QString &nom)
{
    Element &e = m_estat.ElementActual;
    e.Columna = x;
    e.Linia = y;
    e.ColumnaFinal = w;
    e.LiniaFinal = h;
    e.Valor = nom + QStringLiteral(".bmp");
    m_primitives->DIBUIXAPICTURE(e);
}

void Motor::dibuixarDigit(double x, double y, double w, double h, const QString &digit)
{
    Element &e = m_estat.ElementActual;
    e.Columna = x;
    e.Linia = y;
    e.ColumnaFinal = w;
    e.LiniaFinal = h;
    e.Valor = digit;
    m_primitives->DIBUIXATEXT235CONJUNTS(e);
}

// Finds the apparatus of the group category for the one being printed and leaves the result in
// entry 0. There are three outcomes: both names empty (no row, bad index or failed read), "$" plus
// the name (null column), or the name with an optional second apparatus.
void Motor::BUSCARAPARELLSCATEGORIAAPARELLS()
{
    m_estat.AparellCat[0].clear();
    m_estat.SegonAparellCat[0].clear();
    static const char *const Columns[] = {"DesCor", "DesAro", "DesPil", "DesMas", "DesCin", "DesMan"};
    const int a = m_estat.AparellImpres;
    if (a < 0 || a > 5)
        return;
    try {
        // The column comes from the fixed array above, which is why it can be placed in the SQL
        // text; the category is bound.
        const QList<QVariantList> rows = m_dades.rows(
            QStringLiteral("Select [%1] from AparellsConjunts where [Categoria] = ?").arg(QLatin1String(Columns[a])),
            {m_estat.CategoriaImpresa});
        if (rows.isEmpty())
            return;
        const QVariant v = rows.first().value(0);
        const QString nom = nomsAparells().at(a);
        if (v.isNull()) {
            m_estat.AparellCat[0] = QLatin1Char('$') + nom;
            return;
        }
        m_estat.AparellCat[0] = nom;
        const int d = static_cast<int>(v.toString().trimmed().toDouble());
        if (d >= 1 && d <= 5) {
            // The number counts positions among the other five apparatus, after the current one is
            // taken out. For Aro (index 1) the rest are Corda, Pilota, Masses, Cinta and Mans, so
            // a 2 gives Pilota. Any number outside 1 to 5 leaves the second name empty, and the
            // exercise is drawn as five of the same.
            QStringList others = nomsAparells();
            others.removeAt(a);
            m_estat.SegonAparellCat[0] = others.at(d - 1);
        }
    } catch (const store::StoreError &) {
        m_estat.AparellCat[0].clear();
        m_estat.SegonAparellCat[0].clear();
    }
}

// Fills up to four apparatus slots for the category being printed, from its AparellsConjunts row
// or, without one, from the marks in gim. Entries are cleared first so that nothing remains from
// the previous category.
void BUSCARAPARELLCATEGORIES(store::Database &competicio, EstatMotor &estat, bool informeEquips)
{
    for (int i = 0; i < 4; ++i) {
        estat.AparellCat[i].clear();
        estat.SegonAparellCat[i].clear();
    }
    QHash<QString, QVariant> row;
    try {
        store::Query rows = competicio.query(QStringLiteral("Select * from AparellsConjunts where [Categoria] = ?"),
                                             {estat.CategoriaImpresa});
        if (rows.next())
            for (int i = 0; i < rows.columnCount(); ++i)
                row.insert(rows.columnName(i).toLower(), rows.value(i));
    } catch (const store::StoreError &) {
    }
    // A failed query ends here too, since it leaves the row empty just as a missing category does.
    if (row.isEmpty()) {
        // A category without its row: the apparatus that hold marks in it, so that every mark a
        // total counts is printed; the first four when nobody has a mark yet.
        int slot = 0;
        for (int a = 0; a < 6 && slot < 4; ++a) {
            const QString &columna = nomsAparells().at(a);
            try {
                // From gim itself unless its indexes were found whole: the only participant with a
                // mark on an apparatus, lost by the category index, would take its column away.
                store::Transaction lectura(competicio, false);
                if (competicio
                        .scalar(QStringLiteral("select count(*) from %2 where Categoria = ? and %1 is not null and %1 <> ''")
                                    .arg(columna, store::taulaSencera(competicio, QStringLiteral("gim"))),
                                {estat.CategoriaImpresa})
                        .toLongLong() > 0)
                    estat.AparellCat[slot++] = columna;
                lectura.commit();
            } catch (const store::StoreError &) {
            }
        }
        // The loop condition includes slot == 0, so the default names are written only when no
        // apparatus was found above.
        for (int i = 0; slot == 0 && i < 4; ++i)
            estat.AparellCat[i] = nomsAparells().at(i);
        return;
    }
    static const char *const Suffixes[] = {"cor", "aro", "pil", "mas", "cin", "man"};
    int slot = 0;
    // Group printing reads columns such as "descor" and individual printing "descori". The teams
    // report uses the individual ones even while groups are being printed. The names are in lower
    // case to match the keys built above.
    const bool grups = estat.ImpressioConjunts && !informeEquips;
    for (int a = 0; a < 6 && slot < 4; ++a) {
        const QString column = QStringLiteral("des") + QLatin1String(Suffixes[a]) + (grups ? QString() : QStringLiteral("i"));
        const QVariant v = row.value(column);
        // A null column means that the apparatus is not part of the category. It uses up no slot,
        // so the filled ones stay together: with Corda null and Aro and Pilota set, Aro goes to
        // slot 0 and Pilota to slot 1.
        if (!v.isValid() || v.isNull())
            continue;
        estat.AparellCat[slot] = nomsAparells().at(a);
        if (grups) {
            // Same numbering as in BUSCARAPARELLSCATEGORIAAPARELLS: a position from 1 to 5 among
            // the other apparatus.
            const int d = static_cast<int>(v.toString().trimmed().toDouble());
            if (d >= 1 && d <= 5) {
                QStringList others = nomsAparells();
                others.removeAt(a);
                estat.SegonAparellCat[slot] = others.at(d - 1);
            }
        }
        ++slot;
    }
}

// ---------------------------------------------------------------------------------------------
// Measures

void Motor::CALCULARMARGESALTDELINIA()
{
    if (!m_surface)
        return;
    const QList<FormatItem> &rows = items(m_estat.TipusCos, formatId());
    m_surface->setFontNameSize(m_estat.TipusLletreCos, m_estat.TemanyCos);
    // Starting values for a minimum and a maximum, so the first item replaces them. A format
    // without rows keeps them and leaves AltLinia unchanged.
    m_estat.MargeEsquerre = 10000;
    m_estat.MargeDret = 0;
    if (rows.isEmpty())
        return;
    m_estat.AltLinia = m_estat.MargeSuperiorLinia = rows.first().LiniaInicial;
    double b = 0, t = 0;
    const bool equips = m_estat.TipusFormat.compare(QLatin1String("FormatEquips"), Qt::CaseInsensitive) == 0;
    for (const FormatItem &r : rows) {
        // In the teams report the grouped items are measured separately by
        // CALCULARMARGESALTDELINIAAGRUPAT. The loop stops at the first one, so any item sorted
        // after it is left out here as well.
        if (equips && r.EsAgrupat)
            break;
        const QString &code = r.NomCamp;
        const bool vertical = code == QLatin1String("LINIA") && r.Sombrejat;
        if (code == QLatin1String("IMATGE") || code == QLatin1String("REQUADRE") || code == QLatin1String("$FOTOGRAFIA")) {
            m_estat.AltLinia = std::max(m_estat.AltLinia, r.LiniaFinal);
        } else if (code == QLatin1String("LINIA")) {
            m_estat.AltLinia = std::max(m_estat.AltLinia, r.Sombrejat ? r.LiniaFinal : r.LiniaInicial);
        } else {
            double h = m_surface->textHeight(QStringLiteral("Hola"));
            if (b < r.LiniaInicial)
                b = r.LiniaInicial + h;
            t = std::max(t, r.LiniaInicial);
            if (r.LiniaInicial > m_estat.AltLinia)
                m_estat.AltLinia = r.LiniaInicial + h;
            m_surface->setFontStyle(r.Negreta, r.Cursiva, r.Subrellat);
            h = m_surface->textHeight(QStringLiteral("Hola"));
            if (h > m_estat.AltLinia)
                m_estat.AltLinia = h;
        }
        m_estat.MargeEsquerre = std::min(m_estat.MargeEsquerre, r.ColumnaInicial);
        m_estat.MargeDret = std::max(m_estat.MargeDret, r.ColumnaInicial + r.ColumnaFinal + (vertical ? r.LiniaFinal : 0));
    }
    if (b >= m_estat.AltLinia)
        m_estat.AltLinia = t + b;
}

// Measures the grouped part of the row. Run it after CALCULARMARGESALTDELINIA: it uses AltLinia
// for the gap and widens the margins found there instead of resetting them.
void Motor::CALCULARMARGESALTDELINIAAGRUPAT()
{
    if (!m_surface)
        return;
    m_surface->setFontNameSize(m_estat.TipusLletreCos, m_estat.TemanyCos);
    m_estat.AltLiniaAgrupat = 0;
    QList<FormatItem> rows;
    for (const FormatItem &r : items(m_estat.TipusCos, m_dialeg.SdFormat))
        if (r.EsAgrupat)
            rows << r;
    if (rows.isEmpty())
        return;
    // The gap between the main row and the first grouped item, never negative. With AltLinia at
    // 12, a first grouped item at 15 and a tallest item of 5, AltLiniaAgrupat is 3 + 5 = 8.
    const double g = std::max(0.0, rows.first().LiniaInicial - m_estat.AltLinia);
    double alt = 0;
    for (const FormatItem &r : rows) {
        const QString &code = r.NomCamp;
        const bool vertical = code == QLatin1String("LINIA") && r.Sombrejat;
        if (code == QLatin1String("IMATGE") || code == QLatin1String("REQUADRE") || code == QLatin1String("$FOTOGRAFIA")
            || vertical) {
            alt = std::max(alt, r.LiniaFinal);
        } else if (code == QLatin1String("LINIA")) {
            alt = std::max(alt, r.LiniaInicial);
        } else {
            m_surface->setFontStyle(r.Negreta, r.Cursiva, r.Subrellat);
            alt = std::max(alt, m_surface->textHeight(QStringLiteral("Hola")));
        }
        m_estat.MargeEsquerre = std::min(m_estat.MargeEsquerre, r.ColumnaInicial);
        m_estat.MargeDret = std::max(m_estat.MargeDret, r.ColumnaInicial + r.ColumnaFinal + (vertical ? r.LiniaFinal : 0));
    }
    m_estat.AltLiniaAgrupat = g + alt;
}

// Says whether a new page is needed before the next row, either because the row does not fit or
// because the line limit is passed. Without a surface the page height counts as 0, so any row at a
// position of 0 or more asks for a new page.
bool Motor::salt(int liniesPagina, double y, double origen, std::optional<int> totalLinies) const
{
    const double alt = m_surface ? m_surface->pageSize().height() : 0;
    // The row must end more than one unit above the foot. On a page 297 high with AltLinia 6 and
    // origen 10, a y of 279 gives 295 and fits, while 280 gives 296 and breaks.
    if (!(m_estat.AltLinia + y + origen < alt - 1))
        return true;
    // A format without a line limit (0 or none) fills every page to its foot.
    return totalLinies && *totalLinies > 0 && liniesPagina > *totalLinies;
}

// Works out the offsets that place the frame on the printable area. The orientation must be set
// beforehand, because the header and footer rows measured depend on it just as the drawn ones do.
void Motor::CENTRARDOCUMENT(QSizeF printable)
{
    m_estat.DesplacamentX = m_estat.DesplacamentY = 0;
    m_estat.AltPagina = arrodonir(printable.height());
    m_estat.AmplePagina = arrodonir(printable.width());
    // Top and left start at the page size and bottom and right at 0, so the first item replaces
    // them. If there are no rows at all, each sum equals the page size and the offset is 0.
    int T = m_estat.AltPagina, L = m_estat.AmplePagina, B = 0, R = 0;
    const auto widen = [&](const QList<FormatItem> &rows) {
        for (const FormatItem &r : rows) {
            const int li = r.teLI ? arrodonir(r.LiniaInicial) : 0;
            const int lf = r.teLF ? arrodonir(r.LiniaFinal) : 0;
            const int ci = r.teCI ? arrodonir(r.ColumnaInicial) : 0;
            const int cf = r.teCF ? arrodonir(r.ColumnaFinal) : 0;
            // An item without a ColumnaFinal counts with its starting line alone, and its
            // LiniaFinal is not added to the bottom.
            if (B < li + lf)
                B = cf != 0 ? li + lf : std::max(B, li);
            T = std::min(T, li);
            L = std::min(L, ci);
            R = std::max(R, ci + cf);
        }
    };
    const QString band = taulaSegura(m_estat.TipusFormat);
    if (band.isEmpty())
        return;
    widen(items(band, formatId()));
    // Tab 2 prints no header or footer, so they must not influence its position.
    if (m_dialeg.tab != 2) {
        if (capId() > 0)
            widen(itemsAmbOrientacio(FormatCap, capId()));
        if (peuId() > 0)
            widen(itemsAmbOrientacio(FormatPeu, peuId()));
    }
    // The extent is the far edge plus the near margin, so half of what is left over evens out both
    // sides. Content from 10 to 180 on a width of 210 gives 190 and an offset of 10, leaving 20 on
    // each side. When the extent exceeds the page, the content moves back by the excess but by no
    // more than its near margin: an excess of 5 with a margin of 10 gives -5.
    const auto offset = [](int extent, int page, int lead) {
        if (extent < page)
            return arrodonir((page - extent) / 2.0);
        if (extent > page) {
            if (lead < 1)
                return 0;
            return extent - page < lead ? -(extent - page) : -lead;
        }
        return 0;
    };
    m_estat.DesplacamentX = offset(R + L, m_estat.AmplePagina, L);
    // The downward shift is capped at 15, so a short format stays near the top of the page; upward
    // shifts are not limited.
    m_estat.DesplacamentY = std::min(15, offset(T + B, m_estat.AltPagina, T));
}

// Removes the zone marker from a Qt time format and trims the result, since a zone at the start
// would leave a space behind.
QString formatHoraSenseZona(const QString &format)
{
    // The zone goes with the brackets around it ("H:mm:ss (t)" gives "H:mm:ss").
    static const QRegularExpression zone(QStringLiteral("\\s*(\\(\\s*|\\[\\s*)?(?<![A-Za-z'])t+(?![A-Za-z'])(?(1)\\s*[)\\]])"));
    QString f = format;
    // A closing bracket is removed only together with its opening one, and a "t" next to a letter
    // or a quote is kept. "HH:mm:ss t" becomes "HH:mm:ss".
    f.remove(zone);
    return f.trimmed();
}

}  // namespace printing
