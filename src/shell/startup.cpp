#include "shell/startup.h"

#include <QApplication>
#include <QLocale>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "shell/hooks.h"
#include "shell/mdiform1.h"
#include "store/database.h"

namespace shell {

namespace {
// The password of the program's databases unless the settings name another one.
const char *const DefaultPassword = "gimr1977";
}  // namespace

int runProgram(QApplication &app)
{
    installDefaultServices();
    MDIForm1 window;
    QObject::connect(&window, &MDIForm1::tancat, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.carregar();
    window.showMaximized();
    return app.exec();
}

int detectarIdioma()
{
    static const char *const Titles[] = {"Data competició", "Fecha competición", "Date of competition",
                                         "Data da competição"};
    try {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("Format.mdb")),
                                                   QStringLiteral(";pwd=") + common::state::Contrasenya);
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

bool perfilOrganitzacioIncomplet()
{
    try {
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                   QStringLiteral(";pwd=") + common::state::Contrasenya);
        const QList<QVariantList> rows = db.rows(QStringLiteral("select club, Fotos from [El Meu Equip]"));
        if (rows.isEmpty())
            return true;
        const QVariant club = rows.first().value(0);
        const QVariant logo = rows.first().value(1);
        if (club.isNull() || club.toString().trimmed().isEmpty())
            return true;
        return logo.isNull() || logo.toByteArray().isEmpty();
    } catch (const std::exception &) {
        return true;
    }
}

}  // namespace shell
