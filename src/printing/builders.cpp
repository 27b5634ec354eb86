/*
 * Turns database records into printed report bodies. Queries become lists of column maps keyed by
 * lower-case name, and CosInforme draws each map as a row by walking the format's elements.
 * construir ties it together: read the records, prepare the settings, begin a section, then call
 * fila once per record. The steps share the motor's EstatMotor, where LiniesPagina counts the rows
 * of the page and ElementActual is refilled for every item drawn. preparar must have succeeded
 * before iniciarSeccio and fila, since fila reads the settings row without testing it.
 */
#include "printing/builders.h"

#include <QDateTime>
#include <QRegularExpression>

#include "common/units.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/storeerror.h"

namespace printing {

// Goes by length alone: "09.500" becomes "9.500", while "0.500" has five characters and keeps its
// zero.
QString retallarZero(const QString &value)
{
    if (value.size() == 6 && value.startsWith(QLatin1Char('0')))
        return value.mid(1);
    return value;
}

// A sign or a letter stops the count, so "12a" gives 12 and "-5" gives 0. Digits too many for an
// int also give 0, because toInt fails.
int numeroInicial(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    while (i < t.size() && t.at(i).isDigit())
        ++i;
    return t.left(i).toInt();
}

QString anyDe(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    const QDateTime dt = v.toDateTime();
    // A value that converts to a date is used first; only a text that does not convert reaches the
    // search for four digits in a row, as "12/05/2009" does to give "2009".
    if (dt.isValid())
        return QString::number(dt.date().year());
    static const QRegularExpression year(QStringLiteral("(\\d{4})"));
    const QRegularExpressionMatch m = year.match(v.toString());
    return m.hasMatch() ? m.captured(1) : QString();
}

QString textDe(const QVariant &v)
{
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QByteArray)
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // 12.0 passes this test and prints "12"; 12.5 fails it and is left to toString below.
        if (d == static_cast<qint64>(d))
            return QString::number(static_cast<qint64>(d));
    }
    return v.toString();
}

// Gives the same empty list for a failed query and for one without rows, so callers cannot tell
// the two apart.
QList<Registre> llegirRegistres(store::Database &db, const QString &sql, const QVariantList &params)
{
    QList<Registre> out;
    try {
        store::Query rows = db.query(sql, params);
        QStringList columns;
        // The names are lowered once for the whole result; lookups must therefore use lower-case
        // names too.
        for (int i = 0; i < rows.columnCount(); ++i)
            columns << rows.columnName(i).toLower();
        while (rows.next()) {
            Registre r;
            for (int i = 0; i < columns.size(); ++i)
                r.insert(columns.at(i), rows.value(i));
            out << r;
        }
    } catch (const store::StoreError &) {
        // Rows read before the failure are dropped, so a report never prints half a result.
        out.clear();
    }
    return out;
}

QList<Registre> llegirRegistresSencers(store::Database &db, const QString &taula,
                                       const std::function<QString(const QString &nom)> &sql, const QVariantList &params)
{
    try {
        store::Transaction lectura(db, false);
        // llegirRegistres catches its own store errors, so a failed query arrives here as an empty
        // list and the transaction is still committed.
        QList<Registre> out = llegirRegistres(db, sql(store::taulaSencera(db, taula)), params);
        lectura.commit();
        return out;
    } catch (const store::StoreError &) {
        return {};
    }
}


CosInforme::CosInforme(Motor &motor) : m_motor(motor) {}

std::optional<FormatItem> configurarCos(Motor &motor)
{
    EstatMotor &st = motor.estat();
    if (!motor.surface())
        return std::nullopt;
    std::optional<FormatItem> settings = motor.configuracio(st.TipusFormat, motor.formatId());
    if (!settings)
        return std::nullopt;
    // A blank font name or a size that is not positive falls back to Arial 10, set before the row
    // is measured.
    st.TipusLletreCos = settings->TipusLletre.trimmed().isEmpty() ? QStringLiteral("Arial") : settings->TipusLletre;
    st.TemanyCos = settings->Temany > 0 ? settings->Temany : 10;
    motor.CALCULARMARGESALTDELINIA();
    return settings;
}

void saltarPagina(Motor &motor)
{
    motor.surface()->newPage();
    motor.FORMATDOCUMENT();
    motor.estat().LiniesPagina = 1;
}

void omplirText(Element &e, const EstatMotor &st, const FormatItem &it, const QString &valor, double X, double Y,
                qint64 colour)
{
    e.Valor = valor;
    e.Linia = Y;
    e.Columna = X;
    // For a text the end column takes the item's LiniaFinal, not its ColumnaFinal. Fields not
    // filled here keep what the previous item left in the shared element.
    e.ColumnaFinal = it.LiniaFinal;
    e.TipusLletre = st.TipusLletreCos;
    e.Temany = st.TemanyCos;
    e.Aliniacio = it.Aliniacio;
    e.Negreta = it.Negreta;
    e.Cursiva = it.Cursiva;
    e.Subrellat = it.Subrellat;
    e.Multilinia = it.Multilinia;
    e.CFont1 = colour;
}

bool CosInforme::preparar()
{
    m_settings = configurarCos(m_motor);
    return m_settings.has_value();
}

bool CosInforme::teElements() const
{
    return !m_motor.items(m_motor.estat().TipusCos, m_motor.formatId()).isEmpty();
}

void CosInforme::iniciarSeccio()
{
    if (m_seccioIniciada)
        m_motor.surface()->newPage();
    m_seccioIniciada = true;
    m_motor.FORMATDOCUMENT();
    // Zero here but 1 in saltarPagina: fila counts its row before testing for a break, so a
    // mid-body break already has one row to place.
    m_motor.estat().LiniesPagina = 0;
    m_y = 0;
}

bool CosInforme::fila(const Registre &record, const std::function<bool(const QString &, QString *)> &valor,
                      const std::function<QString()> &bandera, bool retallar, bool comptar)
{
    EstatMotor &st = m_motor.estat();
    Surface *surface = m_motor.surface();
    const FormatItem &settings = *m_settings;
    const double oy = settings.LiniaInicial, ox = settings.ColumnaInicial;
    // Counted before the page test, so the test includes the row about to be drawn.
    if (comptar)
        ++st.LiniesPagina;
    bool fixa = false;
    if (m_motor.salt(st.LiniesPagina, m_y, oy, settings.TotalLinies)) {
        saltarPagina(m_motor);
        m_y = 0;
        m_parell = false;
    }
    const double dx = st.DesplacamentX, dy = st.DesplacamentY;
    Primitives &p = m_motor.primitives();
    Element &e = st.ElementActual;
    qint64 textColour = settings.CFont1.value_or(Negre);
    if (settings.Multilinia) {
        const bool first = !m_parell;
        m_parell = !m_parell;
        textColour = first ? settings.CFont1.value_or(Negre) : settings.CFont2.value_or(Negre);
        // The band begins 0.2 under the top of the row and ends at its full height, which leaves a
        // thin gap between neighbouring bands.
        e.Linia = m_y + oy + dy + 0.2;
        e.Columna = st.MargeEsquerre + dx;
        e.LiniaFinal = m_y + oy + dy + st.AltLinia;
        e.ColumnaFinal = st.MargeDret + dx;
        surface->fillRect(e.Columna, e.Linia, e.ColumnaFinal, e.LiniaFinal,
                          common::units::vbColorToQColor(first ? settings.CFons1.value_or(Blanc)
                                                               : settings.CFons2.value_or(Blanc)));
    }
    for (const FormatItem &it : m_motor.items(st.TipusCos, m_motor.formatId())) {
        const QString &code = it.NomCamp;
        if (code.isEmpty())
            continue;
        const double Y = m_y + oy + it.LiniaInicial + dy;
        const double X = ox + it.ColumnaInicial + dx;
        // The builder's own drawing is asked first, so it can take over any code, pictures and
        // flags included.
        if (especial && especial(it, X, Y))
            continue;
        if (dibuixarGrafic(p, e, it, X, Y, dx))
            continue;
        if (code == QLatin1String("$Flags")) {
            dibuixarBandera(p, e, it, X, Y, bandera ? bandera() : QString());
        } else {
            const bool celaFixada = celaFixa && celaFixa(code);
            // One fixed cell marks the whole record, even if its value turns out empty below.
            fixa = fixa || celaFixada;
            QString value;
            if (code == QLatin1String("TEXT")) {
                value = it.Titol;
            } else if (!(valor && valor(code, &value))) {
                // The record's column is read only when the builder gave no value and the column
                // may be read.
                if (Motor::campLlegible(code))
                    value = textDe(record.value(code.toLower()));
            }
            if (retallar)
                value = retallarZero(value);
            if (value.isEmpty())
                continue;
            // A fixed cell leaves out m_y, so it lands at the same height for every record.
            omplirText(e, st, it, value, X, celaFixada ? oy + it.LiniaInicial + dy : Y, textColour);
            p.DIBUIXATEXTICAMPS(e);
        }
    }
    // The offset is derived from the count: after 3 rows of height 5 the next begins at 15. A
    // record that was not counted leaves the count, and so the offset, unchanged.
    if (!fixa)
        m_y = st.LiniesPagina * st.AltLinia;
    return fixa;
}

int construir(Motor &motor, const Constructor &c)
{
    EstatMotor &st = motor.estat();
    Surface *surface = motor.surface();
    if (!surface)
        return 0;
    const QList<Registre> records = llegirRegistres(motor.dades(), c.sql, c.params);
    if (records.isEmpty())
        return 0;
    CosInforme cos(motor);
    if (!cos.preparar())
        return 0;
    // The flag lives in the motor's state, so a second ranking in the same job finds it set and
    // starts on a new page.
    if (c.ranquing) {
        if (st.PaginaIniciada)
            surface->newPage();
        st.PaginaIniciada = true;
    }
    cos.iniciarSeccio();
    for (const Registre &record : records) {
        cos.fila(
            record,
            [&](const QString &code, QString *value) { return c.valor && c.valor(code, record, value); },
            [&]() -> QString {
                if (!c.banderes)
                    return QString();
                const QVariant fed = record.value(QStringLiteral("fed"));
                return fed.isNull() || !fed.isValid() ? QString() : fed.toString().trimmed();
            },
            c.retallarZero);
    }
    return records.size();
}

int IMPRIMIRCOMPEPENAL(Motor &motor)
{
    Constructor c;
    // Rows whose Club is Null or empty are left out in both orders.
    c.sql = motor.dialeg().CbOrdreCom == 0
        ? QStringLiteral("select * from PenEquip where isnull(Club)=false and Club<>'' order by NumPen,Club;")
        : QStringLiteral("select * from PenEquip where isnull(Club)=false and Club<>'' order by club,NumPen;");
    c.retallarZero = true;
    return construir(motor, c);
}

bool dibuixarGrafic(Primitives &p, Element &e, const FormatItem &it, double X, double Y, double dx)
{
    const QString &code = it.NomCamp;
    if (code == QLatin1String("IMATGE")) {
        e.Linia = Y;
        e.Columna = X;
        // A picture takes its end fields straight from the item; lines and frames below add theirs
        // to the starting point.
        e.LiniaFinal = it.LiniaFinal;
        e.ColumnaFinal = it.ColumnaFinal;
        e.Valor = it.Imatge;
        p.DIBUIXAPICTURE(e);
        return true;
    }
    const bool linia = code == QLatin1String("LINIA");
    if (!linia && code != QLatin1String("REQUADRE"))
        return false;
    e.Linia = Y;
    e.Columna = linia ? X : it.ColumnaInicial + dx;
    e.LiniaFinal = Y + it.LiniaFinal;
    e.ColumnaFinal = e.Columna + it.ColumnaFinal;
    e.Gruix = it.GrosLinia / 2;
    e.Sombrejat = it.Sombrejat;
    e.CFont1 = it.CFont1.value_or(Negre);
    if (linia) {
        p.DIBUIXALINIA(e);
    } else {
        e.CFons1 = it.CFons1.value_or(Blanc);
        e.CFont2 = it.CFont2.value_or(Negre);
        p.DIBUIXARECUARDRE(e);
    }
    return true;
}

void dibuixarBandera(Primitives &p, Element &e, const FormatItem &it, double X, double Y, const QString &federacio)
{
    if (federacio.isEmpty())
        return;
    e.Linia = Y;
    e.Columna = X;
    e.LiniaFinal = it.LiniaFinal;
    e.ColumnaFinal = it.ColumnaFinal;
    e.Valor = Primitives::BUSCARBANDERES(federacio);
    if (!e.Valor.isEmpty())
        p.DIBUIXAPICTURE(e);
}

}  // namespace printing
