#include "shell/startup.h"

#include <QLocale>
#include <exception>

#include "common/paths.h"
#include "common/settings.h"
#include "shell/idioma.h"
#include "store/database.h"

namespace shell {

namespace {
// The password of the program's databases unless the settings name another one.
const char *const DefaultPassword = "gimr1977";
}  // namespace

int detectarIdioma(const QString &connect)
{
    static const char *const Titles[] = {"Data competició", "Fecha competición", "Date of competition",
                                         "Data da competição"};
    try {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("Format.mdb")), connect);
        store::Query q = db.query(QStringLiteral("Select * from FormatIndividual order by Id,IdAuto"));
        if (!q.next())
            return 0;
        int column = -1;
        for (int i = 0; i < q.columnCount(); ++i)
            if (q.columnName(i).compare(QLatin1String("Titol"), Qt::CaseInsensitive) == 0)
                column = i;
        if (column < 0)
            return 0;
        const QString title = q.text(column);
        for (int i = 0; i < 4; ++i)
            if (title == QString::fromUtf8(Titles[i]))
                return i + 1;
    } catch (const std::exception &) {
    }
    return 0;
}

int idiomaDelsFitxers(const QString &connect)
{
    if (const int formats = detectarIdioma(connect))
        return formats;
    try {
        store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")), connect);
        return idioma::idiomaDelRegistre(general);
    } catch (const std::exception &) {
        return 0;
    }
}

int idiomaDelSistema(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Catalan:
        return 1;
    case QLocale::Spanish:
        return 2;
    case QLocale::English:
        return 3;
    case QLocale::Portuguese:
        return 4;
    default:
        return 0;
    }
}

int idiomaDelLocale(const QLocale &locale)
{
    const int idioma = idiomaDelSistema(locale);
    return idioma != 0 ? idioma : 3;
}

bool es12Hores(const QString &timeFormat)
{
    bool quoted = false;
    for (const QChar c : timeFormat) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            return true;
    }
    return false;
}

int format12HoresDelSistema()
{
    return es12Hores(QLocale::system().timeFormat(QLocale::ShortFormat)) ? -1 : 0;
}

QString contrasenyaBaseDades()
{
    const QString stored = common::Settings::read(QStringLiteral("BaseDades"), QStringLiteral("Contrasenya"));
    return stored.isEmpty() ? QString::fromLatin1(DefaultPassword) : stored;
}

ValorsInici llegirValorsInici()
{
    ValorsInici v;
    // The user's clock: 12 hours when the locale's time format shows a morning/afternoon mark.
    v.format12Hores = format12HoresDelSistema();
    v.contrasenya = contrasenyaBaseDades();
    // Sort keys of the competition window's list.
    v.codisOrdreGim = QStringLiteral("1");
    const QString ordre = common::Settings::read(QStringLiteral("LlistatCompe"), QStringLiteral("Ordre"));
    if (!ordre.isEmpty())
        v.codisOrdreGim = QString::number(static_cast<qlonglong>(common::Settings::leadingNumber(ordre)));
    // A language switch stopped after its files were rewritten: the setting follows them now.
    idioma::acabarCanviInterromput([&v] { return idiomaDelsFitxers(common::connectText(v.contrasenya)); });
    // Language: detected and stored at the first start.
    const int idioma = common::Settings::readInt(QStringLiteral("Preferencies"), QStringLiteral("Idioma"));
    if (idioma != 0) {
        v.idioma = idioma;
    } else {
        // The system's language when it is one of the four (the main window then switches the
        // stock formats to it), else the one the stock formats are in; English when neither tells,
        // so that the first-run dialog opens with a language ticked and its OK always stores one.
        v.idiomaFormats = detectarIdioma(common::connectText(v.contrasenya));
        v.idioma = idiomaDelSistema(QLocale());
        if (v.idioma == 0)
            v.idioma = v.idiomaFormats;
        if (v.idioma == 0)
            v.idioma = idiomaDelLocale(QLocale());
        v.primeraVegada = true;
        // The stock formats are switched to it right after: until then the settings say so, and a
        // start after a stop in between takes the formats' language.
        if (v.idiomaFormats >= 1 && v.idiomaFormats <= 4 && v.idiomaFormats != v.idioma)
            idioma::anunciarCanvi(v.idiomaFormats, v.idioma);
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(v.idioma));
    }
    return v;
}

QString carpetaInicial(const QString &clau)
{
    const QString carpeta = common::Settings::read(QStringLiteral("Preferencies"), clau);
    return carpeta.isEmpty() ? common::Paths::programFolder() : carpeta;
}

}  // namespace shell
