/*
 * Reads the rule files that say which table columns hold translatable texts and which recipe
 * produces them. Reading has two passes: the first collects definitions, blocks and the raw lines
 * of each list from the files in turn, the second expands the blocks and checks each line into a
 * rule. Recipes stay as text here and are evaluated when a list is run. The program's own rules
 * are read from resources once, put in the fixed order and kept for later calls. Errors are thrown
 * as ErrorRegles, with the file and line where there is one.
 */
#include "format_language/regles.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>

#include "printing/kinds.h"

namespace format_language {

namespace {

// Column names from the rules end up in SQL text, so they must match one of these exactly, letter
// case included.
const QStringList &columnesPermeses()
{
    static const QStringList c{QStringLiteral("Nom"), QStringLiteral("PosicioPaper"), QStringLiteral("Titol"),
                               QStringLiteral("Tipus")};
    return c;
}

[[noreturn]] void errorRegles(const QString &on, const QString &que)
{
    throw ErrorRegles((on + QStringLiteral(": ") + que).toStdString());
}

// "#" at the start of a line or after a blank, outside quotes, begins a comment.
QString senseComentari(const QString &linia)
{
    // For example, Titol "A # B" # note is cut before the second #, and A#B stays whole. A quote
    // left open protects the rest of the line.
    bool citat = false;
    for (int i = 0; i < linia.size(); ++i) {
        const QChar c = linia.at(i);
        if (c == QLatin1Char('"'))
            citat = !citat;
        else if (c == QLatin1Char('#') && !citat && (i == 0 || linia.at(i - 1).isSpace()))
            return linia.left(i);
    }
    return linia;
}

// The origin, as "file:line", travels with the text through expansion, so an error in a block
// names the line in the block and not the "use" line.
struct LiniaRegla {
    QString text;
    QString origen;
};

// Expands "use NAME" lines, blocks inside blocks included.
void expandir(const QList<LiniaRegla> &linies, const QHash<QString, QList<LiniaRegla>> &blocs, QList<LiniaRegla> &out,
              int profunditat)
{
    // The limit also ends the recursion of a block that uses itself. A list starts at 0, so ten
    // levels of "use" are accepted and the eleventh throws.
    if (profunditat > 10)
        errorRegles(linies.isEmpty() ? QString() : linies.first().origen, QStringLiteral("blocks nested too deep"));
    for (const LiniaRegla &l : linies) {
        if (l.text.startsWith(QLatin1String("use "))) {
            const QString nom = l.text.mid(4).trimmed();
            auto it = blocs.constFind(nom);
            if (it == blocs.constEnd())
                errorRegles(l.origen, QStringLiteral("no block %1").arg(nom));
            expandir(*it, blocs, out, profunditat + 1);
        } else {
            out << l;
        }
    }
}

}  // namespace

Regles llegirRegles(const QList<QPair<QString, QString>> &fitxers)
{
    Regles r;
    QHash<QString, QList<LiniaRegla>> blocs;
    // The lines of each list, before blocks are expanded (blocks may be defined in any file).
    QList<QPair<QString, QList<LiniaRegla>>> llistes;
    for (const auto &f : fitxers) {
        const QStringList linies = f.second.split(QLatin1Char('\n'));
        // The name of the block being read, empty outside one. It starts anew with each file, so a
        // block must end in the file where it began.
        QString bloc;
        for (int i = 0; i < linies.size(); ++i) {
            QString t = senseComentari(linies.at(i)).trimmed();
            if (t.isEmpty())
                continue;
            const QString origen = QStringLiteral("%1:%2").arg(f.first).arg(i + 1);
            // Lines in a block are stored without being interpreted. A "table" or "use" line there
            // takes effect on expansion, but a "def" line would be read as a rule and refused for
            // its column name.
            if (!bloc.isEmpty()) {
                if (t == QLatin1String("end"))
                    bloc.clear();
                else
                    blocs[bloc] << LiniaRegla{t, origen};
                continue;
            }
            if (t.startsWith(QLatin1String("def "))) {
                const int eq = t.indexOf(QLatin1Char('='));
                if (eq < 0)
                    errorRegles(origen, QStringLiteral("def NAME = recipe"));
                // The first "=" divides, so a recipe may hold others: "def A = b" has it at 6 and
                // gives "A" and "b". A name defined again replaces the earlier recipe.
                r.noms.insert(t.mid(4, eq - 4).trimmed(), t.mid(eq + 1).trimmed());
            } else if (t.startsWith(QLatin1String("block "))) {
                bloc = t.mid(6).trimmed();
                if (blocs.contains(bloc))
                    errorRegles(origen, QStringLiteral("block %1 given twice").arg(bloc));
                // Creates the entry even if no line follows, so an empty block can be used and a
                // second definition is noticed.
                blocs[bloc];
            } else if (t.startsWith(QLatin1String("list "))) {
                llistes.append({t.mid(5).trimmed(), {}});
            } else {
                if (llistes.isEmpty())
                    errorRegles(origen, QStringLiteral("a rule outside a list"));
                // The current list carries over from one file to the next: rules ahead of a file's
                // first "list" line join the last list opened before.
                llistes.last().second << LiniaRegla{t, origen};
            }
        }
        if (!bloc.isEmpty())
            errorRegles(f.first, QStringLiteral("block %1 has no end").arg(bloc));
    }

    for (const auto &l : llistes) {
        LlistaRegles llista;
        llista.nom = l.first;
        QList<LiniaRegla> linies;
        expandir(l.second, blocs, linies, 0);
        // Reset for each list, so a list cannot inherit the previous one's table. Within a list it
        // holds until the next "table" line, also when a block set it.
        QString taula;
        for (const LiniaRegla &lr : linies) {
            if (lr.text.startsWith(QLatin1String("table "))) {
                taula = printing::taulaSegura(lr.text.mid(6).trimmed());
                if (taula.isEmpty())
                    errorRegles(lr.origen, QStringLiteral("not a format table: %1").arg(lr.text.mid(6).trimmed()));
                continue;
            }
            if (taula.isEmpty())
                errorRegles(lr.origen, QStringLiteral("a rule before its table"));
            // The first blank ends the columns, so they are written without spaces: "Nom+Titol X"
            // gives the columns Nom and Titol and the recipe X.
            const int blanc = lr.text.indexOf(QLatin1Char(' '));
            if (blanc < 0)
                errorRegles(lr.origen, QStringLiteral("COLUMNS recipe"));
            QString cols = lr.text.left(blanc);
            Regla regla;
            regla.taula = taula;
            regla.recepta = lr.text.mid(blanc + 1).trimmed();
            regla.origen = lr.origen;
            // The star counts only at the end of the column part: "Titol*" becomes Titol with
            // nomesEstoc set.
            if (cols.endsWith(QLatin1Char('*'))) {
                regla.nomesEstoc = true;
                cols.chop(1);
            }
            // A stray "+" leaves an empty name, which the check below refuses.
            regla.columnes = cols.split(QLatin1Char('+'));
            for (const QString &c : regla.columnes)
                if (!columnesPermeses().contains(c))
                    errorRegles(lr.origen, QStringLiteral("not a column the switch rewrites: %1").arg(c));
            // Only captions are kept to the stock formats.
            if (regla.nomesEstoc && regla.columnes != QStringList{QStringLiteral("Titol")})
                errorRegles(lr.origen, QStringLiteral("only Titol rules are for the stock formats alone"));
            llista.regles << regla;
        }
        r.llistes << llista;
    }
    return r;
}

const Regles &reglesPrograma()
{
    // Initialised at the first call. If reading throws, the static stays unset and the next call
    // tries again.
    static const Regles r = [] {
        QStringList noms;
        QDirIterator it(QStringLiteral(":/format_language"), {QStringLiteral("*.rules")}, QDir::Files);
        while (it.hasNext())
            noms << it.next();
        // File order matters to llegirRegles, for repeated definitions and for lists that carry
        // over, so it is fixed by name.
        noms.sort();
        QList<QPair<QString, QString>> fitxers;
        for (const QString &n : noms) {
            QFile f(n);
            if (!f.open(QIODevice::ReadOnly))
                throw ErrorRegles(QStringLiteral("cannot read %1").arg(n).toStdString());
            fitxers.append({n.section(QLatin1Char('/'), -1), QString::fromUtf8(f.readAll())});
        }
        Regles llegides = llegirRegles(fitxers);
        // The program's order.
        QList<LlistaRegles> ordenades;
        for (const QString &nom : ordreLlistes()) {
            auto trobada = std::find_if(llegides.llistes.begin(), llegides.llistes.end(),
                                        [&](const LlistaRegles &l) { return l.nom == nom; });
            if (trobada == llegides.llistes.end())
                throw ErrorRegles(QStringLiteral("no rule list %1").arg(nom).toStdString());
            ordenades << *trobada;
        }
        // Each name in the order was found above, so a different count means an extra list: one
        // with an unknown name or a name given twice.
        if (ordenades.size() != llegides.llistes.size())
            throw ErrorRegles("a rule list outside the program's order");
        llegides.llistes = ordenades;
        return llegides;
    }();
    return r;
}

// The order in which modificarIdiomaFormats runs the lists. Names are compared exactly with those
// on the "list" lines, so a list must be added, renamed or removed in both places, or
// reglesPrograma throws.
const QStringList &ordreLlistes()
{
    static const QStringList o{
        QStringLiteral("Encapçalament"),
        QStringLiteral("PeuDePagina"),
        QStringLiteral("ClassificacioIndividual"),
        QStringLiteral("ClassificacioAparells"),
        QStringLiteral("ClassificacioEquips"),
        QStringLiteral("ClassificacioEquipsConsulta"),
        QStringLiteral("ClassificacioNotesJutgesses"),
        QStringLiteral("ClassificacioNotesJutgesses2"),
        QStringLiteral("CompeticioLlistatGimnastes"),
        QStringLiteral("CompeticioLlistatBaixes"),
        QStringLiteral("CompeticioLlistatEquips"),
        QStringLiteral("CompeticioLlistatEntrenadors"),
        QStringLiteral("CompeticioLlistatJutgesses"),
        QStringLiteral("CompeticioLlistatGrups"),
        QStringLiteral("CompeticioLlistatPenal"),
        QStringLiteral("CompeticioOrdreDePas"),
        QStringLiteral("CompeticioActesDePuntuacio"),
        QStringLiteral("GeneralLlistatGimnastes"),
        QStringLiteral("GeneralLlistatEquips"),
        QStringLiteral("GeneralLlistatJutgesses"),
        QStringLiteral("GeneralLlistatEntrenadors"),
        QStringLiteral("GeneralLlistatCategoriesGimnastes"),
        QStringLiteral("GeneralLlistatFederacions"),
        QStringLiteral("GeneralLlistatCategoriaJutgesses"),
        QStringLiteral("GeneralLlistatCategoriaEsntrenadors"),
    };
    return o;
}

}  // namespace format_language
