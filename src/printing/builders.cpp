#include "printing/builders.h"

#include "common/units.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace printing {

QString retallarZero(const QString &value)
{
    if (value.size() == 6 && value.startsWith(QLatin1Char('0')))
        return value.mid(1);
    return value;
}

namespace {

QString textDe(const QVariant &v)
{
    if (!v.isValid() || v.isNull() || v.typeId() == QMetaType::QByteArray)
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == static_cast<qint64>(d))
            return QString::number(static_cast<qint64>(d));
    }
    return v.toString();
}

QList<Registre> llegirRegistres(store::Database &db, const QString &sql, const QVariantList &params)
{
    QList<Registre> out;
    try {
        store::Query rows = db.query(sql, params);
        QStringList columns;
        for (int i = 0; i < rows.columnCount(); ++i)
            columns << rows.columnName(i).toLower();
        while (rows.next()) {
            Registre r;
            for (int i = 0; i < columns.size(); ++i)
                r.insert(columns.at(i), rows.value(i));
            out << r;
        }
    } catch (const store::StoreError &) {
        out.clear();
    }
    return out;
}

}  // namespace

int construir(Motor &motor, const Constructor &c)
{
    EstatMotor &st = motor.estat();
    Surface *surface = motor.surface();
    if (!surface)
        return 0;
    const QList<Registre> records = llegirRegistres(motor.dades(), c.sql, c.params);
    if (records.isEmpty())
        return 0;
    const int id = motor.formatId();
    const std::optional<FormatItem> settings = motor.configuracio(st.TipusFormat, id);
    if (!settings)
        return 0;
    const std::optional<int> totalLinies = settings->TotalLinies;
    const double oy = settings->LiniaInicial, ox = settings->ColumnaInicial;
    st.TipusLletreCos = settings->TipusLletre.trimmed().isEmpty() ? QStringLiteral("Arial") : settings->TipusLletre;
    st.TemanyCos = settings->Temany > 0 ? settings->Temany : 10;
    const bool shading = settings->Multilinia;
    const qint64 text1 = settings->CFont1.value_or(Negre), band1 = settings->CFons1.value_or(Blanc);
    const qint64 text2 = settings->CFont2.value_or(Negre), band2 = settings->CFons2.value_or(Blanc);
    const QList<FormatItem> &body = motor.items(st.TipusCos, id);

    motor.CALCULARMARGESALTDELINIA();
    if (c.ranquing) {
        if (st.PaginaIniciada)
            surface->newPage();
        st.PaginaIniciada = true;
    }
    motor.FORMATDOCUMENT();

    const double dx = st.DesplacamentX, dy = st.DesplacamentY;
    Primitives &p = motor.primitives();
    Element &e = st.ElementActual;
    st.LiniesPagina = 0;
    double y = 0;
    for (const Registre &record : records) {
        ++st.LiniesPagina;
        if (motor.salt(st.LiniesPagina, y, oy, totalLinies)) {
            surface->newPage();
            motor.FORMATDOCUMENT();
            st.LiniesPagina = 1;
            y = 0;
        }
        qint64 textColour = text1;
        if (shading) {
            const bool first = st.LiniesPagina % 2 == 1;
            textColour = first ? text1 : text2;
            e.Linia = y + oy + dy + 0.2;
            e.Columna = st.MargeEsquerre + dx;
            e.LiniaFinal = y + oy + dy + st.AltLinia;
            e.ColumnaFinal = st.MargeDret + dx;
            surface->fillRect(e.Columna, e.Linia, e.ColumnaFinal, e.LiniaFinal,
                              common::units::vbColorToQColor(first ? band1 : band2));
        }
        for (const FormatItem &it : body) {
            const QString &code = it.NomCamp;
            if (code.isEmpty())
                continue;
            const double Y = y + oy + it.LiniaInicial + dy;
            const double X = ox + it.ColumnaInicial + dx;
            if (code == QLatin1String("IMATGE")) {
                e.Linia = Y;
                e.Columna = X;
                e.LiniaFinal = it.LiniaFinal;
                e.ColumnaFinal = it.ColumnaFinal;
                e.Valor = it.Imatge;
                p.DIBUIXAPICTURE(e);
            } else if (code == QLatin1String("LINIA") || code == QLatin1String("REQUADRE")) {
                e.Linia = Y;
                e.Columna = code == QLatin1String("LINIA") ? X : it.ColumnaInicial + dx;
                e.LiniaFinal = Y + it.LiniaFinal;
                e.ColumnaFinal = e.Columna + it.ColumnaFinal;
                e.Gruix = it.GrosLinia / 2;
                e.Sombrejat = it.Sombrejat;
                e.CFont1 = it.CFont1.value_or(Negre);
                if (code == QLatin1String("LINIA")) {
                    p.DIBUIXALINIA(e);
                } else {
                    e.CFons1 = it.CFons1.value_or(Blanc);
                    e.CFont2 = it.CFont2.value_or(Negre);
                    p.DIBUIXARECUARDRE(e);
                }
            } else if (code == QLatin1String("$Flags")) {
                if (!c.banderes)
                    continue;
                const QVariant fed = record.value(QStringLiteral("fed"));
                if (fed.isNull() || !fed.isValid())
                    continue;
                e.Linia = Y;
                e.Columna = X;
                e.LiniaFinal = it.LiniaFinal;
                e.ColumnaFinal = it.ColumnaFinal;
                e.Valor = Primitives::BUSCARBANDERES(fed.toString().trimmed());
                if (!e.Valor.isEmpty())
                    p.DIBUIXAPICTURE(e);
            } else {
                QString value;
                if (code == QLatin1String("TEXT")) {
                    value = it.Titol;
                } else if (!(c.valor && c.valor(code, record, &value))) {
                    if (Motor::campLlegible(code))
                        value = textDe(record.value(code.toLower()));
                }
                if (c.retallarZero)
                    value = retallarZero(value);
                if (value.isEmpty())
                    continue;
                e.Valor = value;
                e.Linia = Y;
                e.Columna = X;
                e.ColumnaFinal = it.LiniaFinal;
                e.TipusLletre = st.TipusLletreCos;
                e.Temany = st.TemanyCos;
                e.Aliniacio = it.Aliniacio;
                e.Negreta = it.Negreta;
                e.Cursiva = it.Cursiva;
                e.Subrellat = it.Subrellat;
                e.Multilinia = it.Multilinia;
                e.CFont1 = textColour;
                p.DIBUIXATEXTICAMPS(e);
            }
        }
        y = st.LiniesPagina * st.AltLinia;
    }
    return records.size();
}

int IMPRIMIRCOMPEPENAL(Motor &motor)
{
    Constructor c;
    c.sql = motor.dialeg().CbOrdreCom == 0
        ? QStringLiteral("select * from PenEquip where isnull(Club)=false and Club<>'' order by NumPen,Club;")
        : QStringLiteral("select * from PenEquip where isnull(Club)=false and Club<>'' order by club,NumPen;");
    c.retallarZero = true;
    return construir(motor, c);
}

}  // namespace printing
