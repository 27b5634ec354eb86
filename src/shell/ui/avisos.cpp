#include "shell/ui/avisos.h"

#include <QDir>
#include <QFileInfo>

#include <array>

#include "shell/ui/text.h"
#include "common/state.h"

namespace shell {

namespace {

// The text of the current language among the four given (Catalan when the language is not set).
QString triar(const char *ca, const char *es, const char *en, const char *pt)
{
    switch (common::state::Idioma) {
    case 2: return QString::fromUtf8(es);
    case 3: return QString::fromUtf8(en);
    case 4: return QString::fromUtf8(pt);
    default: return QString::fromUtf8(ca);
    }
}

// Pages p, said as one page (una) or as several (diverses) says them in the current language (each
// text in the four of triar, %1 for the numbers).
QString dePagines(const QVector<qint64> &p, const std::array<const char *, 4> &una, const std::array<const char *, 4> &diverses)
{
    QStringList numeros;
    for (const qint64 n : p)
        numeros << QString::number(n);
    const std::array<const char *, 4> &t = numeros.size() == 1 ? una : diverses;
    return triar(t[0], t[1], t[2], t[3]).arg(numeros.join(QStringLiteral(", ")));
}

}  // namespace

QString textPerduesReparacio(const ResultatReparacio &r, const QString &backup)
{
    QStringList lines;
    lines << triar("La còpia reparada no ha pogut recuperar tot el que tenia el fitxer danyat:",
                   "La copia reparada no ha podido recuperar todo lo que tenía el archivo dañado:",
                   "The repaired copy could not recover everything the damaged file held:",
                   "A cópia reparada não conseguiu recuperar tudo o que o ficheiro danificado tinha:");
    const QString i = triar(" i ", " y ", " and ", " e "), o = triar(" o ", " o ", " or ", " ou ");
    // The tables whose rows could not be told apart; one whose definition is gone has no name left:
    // it is told as such beside the one named.
    const auto unaOAltra = [&](QStringList noms) {
        if (noms.size() == 1)
            noms << triar("d'una taula de la qual s'ha perdut la definició", "de una tabla cuya definición se ha perdido",
                          "a table whose definition is lost", "de uma tabela cuja definição se perdeu");
        return noms.join(o);
    };
    // The tables named together where nothing tells their trees apart: each group as the file
    // names them (not those where an index of one refused the rows its row names, which went to
    // the other).
    QVector<QStringList> enDubte;
    for (const TaulaRecuperada &t : r.ambPerdues())
        if (t.arbreDubtos && !t.arbreRefusat)
            enDubte << QStringList{t.taula} + t.confosaAmb;
    // The tables that took leaves on their shape alone: an added table whose tree's first page is
    // unreadable may have its rows there.
    QStringList perForma;
    for (const TaulaRecuperada &t : r.ambPerdues())
        if (!t.fullesPerForma.isEmpty() && t.filesPerForma > 0 && !t.taula.startsWith(QLatin1Char('#')))
            perForma << t.taula;
    for (const TaulaRecuperada &t : r.ambPerdues()) {
        using Afegit = TaulaRecuperada::Afegit;
        // A table of no rows found that is named with another whose tree nothing tells from its
        // own: its rows may be those the other holds, as the line of the two says.
        QStringList altres;
        if (!t.arbreDubtos && t.noRefet == Afegit::Cap && !t.taula.startsWith(QLatin1Char('#')) && t.recuperades == 0 && t.total < 0
            && t.confosaAmb.isEmpty() && t.pagines.isEmpty() && t.altra.isEmpty() && !t.clauPerduda)
            for (const QStringList &grup : std::as_const(enDubte))
                if (grup.contains(t.taula))
                    for (const QString &u : grup)
                        if (u != t.taula && !altres.contains(u))
                            altres << u;
        if (!t.filesDiscordants.isEmpty()) {
            // Rows whose index held other values under them: kept as the table holds them.
            QStringList files;
            for (const auto &[taula, index] : t.filesDiscordants)
                files << triar("%1 (l'índex hi tenia %2)", "%1 (el índice tenía %2)", "%1 (the index held %2)", "%1 (o índice tinha %2)")
                             .arg(taula, index);
            lines << triar("%1: l'índex %2 hi tenia altres valors per a aquestes files; s'han conservat tal com les té la taula (comproveu-les, el fitxer danyat conserva tots dos): %3",
                           "%1: el índice %2 tenía otros valores para estas filas; se han conservado tal como las tiene la tabla (compruébelas, el archivo dañado conserva ambos): %3",
                           "%1: its index %2 held other values for these rows; they were kept as the table holds them (check them, the damaged file keeps both): %3",
                           "%1: o índice %2 tinha outros valores para estas linhas; foram conservadas tal como a tabela as tem (verifique-as, o ficheiro danificado guarda ambos): %3")
                         .arg(t.taula, t.indexDiscordant, files.join(QStringLiteral("; ")));
            // That line is all where the table lost nothing else; otherwise its other line follows.
            if (t.perdudes() == 0 && !t.definicioPerduda && t.confosaAmb.isEmpty() && t.noRefet == Afegit::Cap && !t.indexRefusat
                && !t.clauPerduda && !t.arbreDubtos && t.altra.isEmpty() && t.pagines.isEmpty())
                continue;
        }
        if (!t.filesTallades.isEmpty()) {
            // Rows kept with a long value cut where its pages ran astray: told by their keys.
            lines << text(1614).arg(t.taula, QString::number(t.filesTallades.size()), t.filesTallades.join(QStringLiteral("; ")));
            if (!t.valorsAliens.isEmpty())
                lines << text(1640).arg(t.taula, t.valorsAliens.join(QStringLiteral("; ")));
            if (!t.clausNoves.isEmpty())
                lines << text(1641).arg(t.taula, t.clausNoves.join(QStringLiteral("; ")));
            // That line is all where the table lost nothing else.
            if (t.perdudes() == 0 && !t.definicioPerduda && t.confosaAmb.isEmpty() && t.noRefet == Afegit::Cap && !t.indexRefusat
                && !t.clauPerduda && !t.arbreDubtos && t.altra.isEmpty() && t.pagines.isEmpty() && t.filesDiscordants.isEmpty()
                && t.fullesPerForma.isEmpty() && t.filesNomesClau.isEmpty() && t.filesDeDorsalsPerduts == 0
                && t.participantsPerduts.isEmpty() && t.filesDeClausSoltes == 0)
                continue;
        }
        if (!t.filesNomesClau.isEmpty() || t.filesDeDorsalsPerduts != 0 || !t.participantsPerduts.isEmpty() || t.filesDeClausSoltes != 0) {
            // Rows kept with their key and what its indexes hold only, participants dropped, the
            // rows taken out with them, and those kept naming their own key: told by their keys
            // and bibs.
            if (!t.filesNomesClau.isEmpty())
                lines << text(1630).arg(t.taula, QString::number(t.filesNomesClau.size()), t.filesNomesClau.join(QStringLiteral("; ")));
            if (!t.participantsPerduts.isEmpty())
                lines << text(1616).arg(t.taula, QString::number(t.participantsPerduts.size()), t.participantsPerduts.join(QStringLiteral("; ")));
            if (t.filesDeDorsalsPerduts != 0)
                lines << text(1631).arg(t.taula, QString::number(t.filesDeDorsalsPerduts), t.dorsalsPerduts.join(QStringLiteral(", ")));
            if (t.filesDeClausSoltes != 0)
                lines << text(1617).arg(t.taula, QString::number(t.filesDeClausSoltes), t.clausSoltes.join(QStringLiteral("; ")));
            // Those lines are all where the table lost nothing else.
            if (t.perdudes() == t.filesDeDorsalsPerduts + t.participantsPerduts.size() && !t.definicioPerduda && t.confosaAmb.isEmpty() && t.noRefet == Afegit::Cap
                && !t.indexRefusat && !t.clauPerduda && !t.arbreDubtos && t.altra.isEmpty() && t.pagines.isEmpty()
                && t.filesDiscordants.isEmpty() && t.fullesPerForma.isEmpty())
                continue;
        }
        if (!t.fullesPerForma.isEmpty())
            // Leaves taken as its own by their shape alone, its root lost: a table's of its shape
            // whose definition is gone may have left one of them. What it kept is told after.
            lines << text(1530).arg(unaOAltra(QStringList{t.taula}), t.taula,
                                    dePagines(t.fullesPerForma, {"de la pàgina %1", "de la página %1", "on page %1", "da página %1"},
                                              {"de les pàgines %1", "de las páginas %1", "on pages %1", "das páginas %1"}));
        if (t.clauPerduda)
            // Its rows are told by its other entry: this one says only that its last key is gone.
            lines << triar("%1: no s'ha pogut llegir quins números havia donat ja a les seves files; una fila que s'hi afegeixi d'ara endavant pot rebre el número d'una fila esborrada abans, i el que encara es refereixi a aquest número (en un altre fitxer, una llista ja impresa o enviada) portarà a la fila nova",
                           "%1: no se ha podido leer qué números había dado ya a sus filas; una fila que se añada a partir de ahora puede recibir el número de una fila borrada antes, y lo que aún se refiera a ese número (en otro archivo, una lista ya impresa o enviada) llevará a la fila nueva",
                           "%1: which numbers it had already given its rows could not be read; a row added from now on may get the number of a row deleted before, and whatever still refers to that number (in another file, a list already printed or sent) will lead to the new row",
                           "%1: não se pôde ler que números já tinha dado às suas linhas; uma linha acrescentada daqui em diante pode receber o número de uma linha apagada antes, e o que ainda se referir a esse número (noutro ficheiro, uma lista já impressa ou enviada) levará à linha nova")
                         .arg(t.taula);
        else if (t.noRefet == Afegit::Taula && t.files < 0 && t.arrelIllegible && !perForma.isEmpty())
            // Its rows past its unreadable first page may be those others took on their shape.
            lines << text(1543).arg(t.taula, perForma.join(o));
        else if (t.noRefet == Afegit::Taula && t.files >= 0)
            // A table added to the file (the user's own) that the copy could not make again.
            lines << triar("%1: una taula afegida al fitxer (no és del programa) que no s'ha pogut refer a la còpia reparada; les seves %2 files no hi són, el fitxer danyat les conserva",
                           "%1: una tabla añadida al archivo (no es del programa) que no se ha podido rehacer en la copia reparada; sus %2 filas no están en ella, el archivo dañado las conserva",
                           "%1: a table added to the file (not one of the program's) that could not be made again in the repaired copy; its %2 rows are not in it, the damaged file keeps them",
                           "%1: uma tabela acrescentada ao ficheiro (não é do programa) que não se pôde refazer na cópia reparada; as suas %2 linhas não estão nela, o ficheiro danificado guarda-as")
                         .arg(t.taula, QString::number(t.files));
        else if (t.noRefet == Afegit::Taula)
            lines << triar("%1: una taula afegida al fitxer (no és del programa) que no s'ha pogut refer a la còpia reparada; les seves files no hi són (no s'ha pogut comptar quantes), el fitxer danyat les conserva",
                           "%1: una tabla añadida al archivo (no es del programa) que no se ha podido rehacer en la copia reparada; sus filas no están en ella (no se ha podido contar cuántas), el archivo dañado las conserva",
                           "%1: a table added to the file (not one of the program's) that could not be made again in the repaired copy; its rows are not in it (how many could not be counted), the damaged file keeps them",
                           "%1: uma tabela acrescentada ao ficheiro (não é do programa) que não se pôde refazer na cópia reparada; as suas linhas não estão nela (não se pôde contar quantas), o ficheiro danificado guarda-as")
                         .arg(t.taula);
        else if (t.noRefet == Afegit::Index)
            lines << triar("%1: un índex de %2 afegit al fitxer (no és del programa) que no s'ha pogut refer a la còpia reparada; el fitxer danyat en conserva la definició",
                           "%1: un índice de %2 añadido al archivo (no es del programa) que no se ha podido rehacer en la copia reparada; el archivo dañado conserva su definición",
                           "%1: an index on %2 added to the file (not one of the program's) that could not be made again in the repaired copy; the damaged file keeps its definition",
                           "%1: um índice de %2 acrescentado ao ficheiro (não é do programa) que não se pôde refazer na cópia reparada; o ficheiro danificado guarda a sua definição")
                         .arg(t.taula, t.deTaula);
        else if (t.indexRefusat)
            // One of the program's indexes, that the copy's rows refuse.
            lines << triar("%1: un índex del programa de %2 que la còpia reparada no té: hi ha files de %2 que comparteixen valors de %3, que l'índex només admet un cop; cada obertura diu quins són, i la primera després que siguin diferents torna a fer l'índex",
                           "%1: un índice del programa de %2 que la copia reparada no tiene: hay filas de %2 que comparten valores de %3, que el índice solo admite una vez; cada apertura dice cuáles son, y la primera después de que sean distintos vuelve a crear el índice",
                           "%1: an index of the program's on %2 that the repaired copy lacks: rows of %2 share values of %3, which the index allows only once; every open says which, and the first once they differ makes the index again",
                           "%1: um índice do programa de %2 que a cópia reparada não tem: há linhas de %2 que partilham valores de %3, que o índice só admite uma vez; cada abertura diz quais são, e a primeira depois de serem diferentes volta a criar o índice")
                         .arg(t.taula, t.deTaula, t.columnesIndex.join(QStringLiteral(", ")));
        else if (t.noRefet == Afegit::Vista)
            lines << triar("%1: una vista afegida al fitxer que no s'ha pogut refer a la còpia reparada; el fitxer danyat en conserva la definició",
                           "%1: una vista añadida al archivo que no se ha podido rehacer en la copia reparada; el archivo dañado conserva su definición",
                           "%1: a view added to the file that could not be made again in the repaired copy; the damaged file keeps its definition",
                           "%1: uma vista acrescentada ao ficheiro que não se pôde refazer na cópia reparada; o ficheiro danificado guarda a sua definição")
                         .arg(t.taula);
        else if (t.noRefet == Afegit::Disparador)
            lines << triar("%1: un disparador de %2 afegit al fitxer (no és del programa) que no s'ha pogut refer a la còpia reparada; el fitxer danyat en conserva la definició",
                           "%1: un disparador de %2 añadido al archivo (no es del programa) que no se ha podido rehacer en la copia reparada; el archivo dañado conserva su definición",
                           "%1: a trigger on %2 added to the file (not one of the program's) that could not be made again in the repaired copy; the damaged file keeps its definition",
                           "%1: um gatilho de %2 acrescentado ao ficheiro (não é do programa) que não se pôde refazer na cópia reparada; o ficheiro danificado guarda a sua definição")
                         .arg(t.taula, t.deTaula);
        else if (t.arbreDubtos && t.arbreRefusat)
            // An index of it refuses the rows of the tree its schema row names, given to the other.
            lines << text(1450).arg(unaOAltra(QStringList{t.taula} + t.confosaAmb), t.taula, t.confosaAmb.value(0));
        else if (t.arbreDubtos)
            // It holds the rows of the tree its schema row names; another tree of its shape is left
            // that nothing tells from it.
            lines << triar("Files de %1 (no s'ha pogut saber de quina taula): té les files de l'arbre que en diu la definició, però al fitxer hi ha un altre arbre de la seva forma que res no en distingeix; comproveu-les, el fitxer danyat les conserva",
                           "Filas de %1 (no se ha podido saber de qué tabla): tiene las filas del árbol que dice su definición, pero en el archivo hay otro árbol de su forma que nada distingue de él; compruébelas, el archivo dañado las conserva",
                           "Rows of %1 (which one could not be told): it holds the rows of the tree its definition names, but the file holds another tree of its shape that nothing tells from it; check them, the damaged file keeps them",
                           "Linhas de %1 (não se pôde saber de que tabela): tem as linhas da árvore que a sua definição indica, mas o ficheiro tem outra árvore da sua forma que nada distingue dela; verifique-as, o ficheiro danificado guarda-as")
                         .arg(unaOAltra(QStringList{t.taula} + t.confosaAmb));
        else if (t.empatada)
            // Several trees of its shape fit it alike, none told its own: their rows are told below
            // by their page (with the tables named in doubt with it: those rows may be theirs).
            lines << text(1480).arg(unaOAltra(QStringList{t.taula} + t.confosaAmb),
                                    dePagines(t.pagines, {"de la pàgina %1", "de la página %1", "on page %1", "da página %1"},
                                              {"de les pàgines %1", "de las páginas %1", "on pages %1", "das páginas %1"}));
        else if (!t.confosaAmb.isEmpty() && !t.pagines.isEmpty() && !t.taula.startsWith(QLatin1Char('#'))) {
            // Its rows and another table's fit the same trees alike: they stay where they are.
            // One page is told as one page.
            const QString on = dePagines(t.pagines, {"de la pàgina %1", "de la página %1", "on page %1", "da página %1"},
                                         {"de les pàgines %1", "de las páginas %1", "on pages %1", "das páginas %1"});
            const QString amb = t.confosaAmb.join(QStringLiteral(", "));
            lines << (t.files >= 0
                          ? triar("%1: no s'han pogut destriar les seves files de les de %2: no se n'ha copiat cap; les %3 files %4 són d'aquestes taules i es conserven al fitxer danyat, %5",
                                  "%1: no se han podido distinguir sus filas de las de %2: no se ha copiado ninguna; las %3 filas %4 son de estas tablas y se conservan en el archivo dañado, %5",
                                  "%1: its rows could not be told apart from those of %2: none was copied; the %3 rows %4 belong to these tables and are kept in the damaged file, %5",
                                  "%1: não se puderam distinguir as suas linhas das de %2: não se copiou nenhuma; as %3 linhas %4 são destas tabelas e ficam no ficheiro danificado, %5")
                                .arg(t.taula, amb, QString::number(t.files), on, backup)
                          : triar("%1: no s'han pogut destriar les seves files de les de %2: no se n'ha copiat cap; les files %3 són d'aquestes taules i es conserven al fitxer danyat, %4",
                                  "%1: no se han podido distinguir sus filas de las de %2: no se ha copiado ninguna; las filas %3 son de estas tablas y se conservan en el archivo dañado, %4",
                                  "%1: its rows could not be told apart from those of %2: none was copied; the rows %3 belong to these tables and are kept in the damaged file, %4",
                                  "%1: não se puderam distinguir as suas linhas das de %2: não se copiou nenhuma; as linhas %3 são destas tabelas e ficam no ficheiro danificado, %4")
                                .arg(t.taula, amb, on, backup));
        } else if (t.taula.startsWith(QLatin1Char('#')) && t.paginaIllegible) {
            // An unreadable page above trees left without a parent: what it held between them, of
            // a table whose definition is lost or of one whose root could not be read.
            QStringList de;
            for (const QString &u : t.confosaAmb)
                de << triar("de %1", "de %1", "of %1", "de %1").arg(u);
            de << triar("d'una taula de la qual s'ha perdut la definició", "de una tabla cuya definición se ha perdido",
                        "of a table whose definition is lost", "de uma tabela cuja definição se perdeu");
            if (t.illegiblesSenseFiles > 0 && t.pagines.size() > 1) {
                QStringList pagines;
                for (const qint64 p : t.pagines)
                    pagines << QString::number(p);
                lines << text(1615).arg(pagines.join(QStringLiteral(", ")), QString::number(t.illegiblesSenseFiles), de.join(o));
            } else {
                lines << text(1541).arg(t.taula.mid(1), de.join(o));
            }
        } else if (t.taula.startsWith(QLatin1Char('#')) && t.entrades) {
            // A tree of the index kind whose definition is gone: a table without rowid's rows or an
            // index's entries, which its pages alone cannot tell.
            lines << (t.total >= 0 ? text(1414).arg(t.taula.mid(1), QString::number(t.total)) : text(1415).arg(t.taula.mid(1)));
        } else if (t.taula.startsWith(QLatin1Char('#')) && t.esborrades) {
            // Rows of a table's shape that its own rows, read whole where their keys are, do not hold.
            const QString on = dePagines(t.pagines, {"a la pàgina %1", "en la página %1", "on page %1", "na página %1"},
                                         {"a les pàgines %1", "en las páginas %1", "on pages %1", "nas páginas %1"});
            lines << triar("%1: %2 files amb la seva forma %3, que la taula no té on s'han pogut llegir totes les seves (poden ser files esborrades que encara hi queden), no són a la còpia reparada; el fitxer danyat les conserva",
                           "%1: %2 filas con su forma %3, que la tabla no tiene donde se han podido leer todas las suyas (pueden ser filas borradas que aún quedan allí), no están en la copia reparada; el archivo dañado las conserva",
                           "%1: %2 rows of its shape %3, which it does not hold where all its rows could be read (they may be rows deleted before, still left there), are not in the repaired copy; the damaged file keeps them",
                           "%1: %2 linhas com a sua forma %3, que a tabela não tem onde todas as suas se puderam ler (podem ser linhas apagadas que ainda lá ficam), não estão na cópia reparada; o ficheiro danificado guarda-as")
                         .arg(t.confosaAmb.value(0), QString::number(t.total), on);
        } else if (t.taula.startsWith(QLatin1Char('#')) && !t.confosaAmb.isEmpty() && t.total < 0)
            // Rows of one of tables of one shape that could not be told apart, which could not be
            // counted: the damaged file keeps them as well.
            lines << triar("Pàgina %1: files de %2 (no s'ha pogut saber de quina taula, ni quantes) no són a la còpia reparada; el fitxer danyat les conserva",
                           "Página %1: filas de %2 (no se ha podido saber de qué tabla, ni cuántas) no están en la copia reparada; el archivo dañado las conserva",
                           "Page %1: rows of %2 (which one, and how many, could not be told) are not in the repaired copy; the damaged file keeps them",
                           "Página %1: linhas de %2 (não se pôde saber de que tabela, nem quantas) não estão na cópia reparada; o ficheiro danificado guarda-as")
                         .arg(t.taula.mid(1), unaOAltra(t.confosaAmb));
        else if (t.taula.startsWith(QLatin1Char('#')) && t.total < 0)
            // Rows on a page no table could take, which could not be counted.
            lines << triar("Pàgina %1: s'han perdut les files d'una taula que no s'ha pogut saber; no s'ha pogut comptar quantes",
                           "Página %1: se han perdido las filas de una tabla que no se ha podido saber; no se ha podido contar cuántas",
                           "Page %1: the rows of a table that could not be told are lost; how many could not be counted",
                           "Página %1: perderam-se as linhas de uma tabela que não se pôde saber; não se pôde contar quantas")
                         .arg(t.taula.mid(1));
        else if (t.taula.startsWith(QLatin1Char('#')) && !t.confosaAmb.isEmpty())
            // Rows of one of tables of one shape that could not be told apart.
            lines << triar("Pàgina %1: %2 files de %3 (no s'ha pogut saber de quina taula) no són a la còpia reparada; el fitxer danyat les conserva",
                           "Página %1: %2 filas de %3 (no se ha podido saber de qué tabla) no están en la copia reparada; el archivo dañado las conserva",
                           "Page %1: %2 rows of %3 (which one could not be told) are not in the repaired copy; the damaged file keeps them",
                           "Página %1: %2 linhas de %3 (não se pôde saber de que tabela) não estão na cópia reparada; o ficheiro danificado guarda-as")
                         .arg(t.taula.mid(1), QString::number(t.total), unaOAltra(t.confosaAmb));
        else if (t.taula.startsWith(QLatin1Char('#')))
            // Rows on a page no table could take.
            lines << triar("Pàgina %1: %2 files d'una taula que no s'ha pogut saber s'han perdut",
                           "Página %1: se han perdido %2 filas de una tabla que no se ha podido saber",
                           "Page %1: %2 rows of a table that could not be told are lost",
                           "Página %1: perderam-se %2 linhas de uma tabela que não se pôde saber")
                         .arg(t.taula.mid(1))
                         .arg(t.total);
        else if (!t.confosaAmb.isEmpty())
            lines << triar("%1: les seves files no s'han pogut distingir de les de %2; la còpia reparada no en té cap, el fitxer danyat les conserva",
                           "%1: sus filas no se han podido distinguir de las de %2; la copia reparada no tiene ninguna, el archivo dañado las conserva",
                           "%1: its rows could not be told from those of %2; the repaired copy holds none of them, the damaged file keeps them",
                           "%1: as suas linhas não se puderam distinguir das de %2; a cópia reparada não tem nenhuma, o ficheiro danificado guarda-as")
                         .arg(t.taula, t.confosaAmb.join(i));
        else if (!t.altra.isEmpty()) {
            // Its rows are those of a tree that nothing tells from the one another table keeps:
            // what it held is the rows of one of the two.
            const QString altres = t.filesAltra >= 0 ? triar("%1 files", "%1 filas", "%1 rows", "%1 linhas").arg(t.filesAltra)
                                                     : triar("no s'han pogut comptar", "no se han podido contar", "not counted", "não contadas");
            lines << (t.definicioPerduda
                          ? triar("%1: se n'havia perdut la definició; s'ha refet com la defineix el programa, amb les %2 files d'un arbre que res no distingeix del que té %3 (%4): no s'ha pogut saber quin dels dos era seu; comproveu-les, el fitxer danyat les conserva",
                                  "%1: se había perdido su definición; se ha rehecho como la define el programa, con las %2 filas de un árbol que nada distingue del que tiene %3 (%4): no se ha podido saber cuál de los dos era suyo; compruébelas, el archivo dañado las conserva",
                                  "%1: its definition was lost; it was made again as the program defines it, with the %2 rows of a tree that nothing tells from the one %3 keeps (%4): which of the two it held could not be told; check them, the damaged file keeps them",
                                  "%1: a sua definição perdeu-se; foi refeita tal como o programa a define, com as %2 linhas de uma árvore que nada distingue da que %3 tem (%4): não se pôde saber qual das duas era sua; verifique-as, o ficheiro danificado guarda-as")
                          : triar("%1: té les %2 files d'un arbre que res no distingeix del que té %3 (%4): no s'ha pogut saber quin dels dos era seu; comproveu-les, el fitxer danyat les conserva",
                                  "%1: tiene las %2 filas de un árbol que nada distingue del que tiene %3 (%4): no se ha podido saber cuál de los dos era suyo; compruébelas, el archivo dañado las conserva",
                                  "%1: it holds the %2 rows of a tree that nothing tells from the one %3 keeps (%4): which of the two it held could not be told; check them, the damaged file keeps them",
                                  "%1: tem as %2 linhas de uma árvore que nada distingue da que %3 tem (%4): não se pôde saber qual das duas era sua; verifique-as, o ficheiro danificado guarda-as"))
                         .arg(t.taula, QString::number(t.recuperades), t.altra, altres);
        } else if (t.total < 0 && t.recuperades == 0 && !t.pagines.isEmpty()) {
            // No tree was taken as its own, while rows of its shape are told by their page.
            const QString on = dePagines(t.pagines, {"a la pàgina %1", "en la página %1", "on page %1", "na página %1"},
                                         {"a les pàgines %1", "en las páginas %1", "on pages %1", "nas páginas %1"});
            lines << (t.definicioPerduda
                          ? triar("%1: se n'havia perdut la definició; s'ha refet com la defineix el programa, sense cap fila: cap arbre de files no s'ha pogut reconèixer com a seu; les files de la seva forma %2 (dites més avall) poden ser seves; el fitxer danyat les conserva",
                                  "%1: se había perdido su definición; se ha rehecho como la define el programa, sin filas: ningún árbol de filas se ha podido reconocer como suyo; las filas de su forma %2 (dichas más abajo) pueden ser suyas; el archivo dañado las conserva",
                                  "%1: its definition was lost; it was made again as the program defines it, with no rows: no tree of rows could be told to be its own; the rows of its shape %2 (told below) may be its own; the damaged file keeps them",
                                  "%1: a sua definição perdeu-se; foi refeita tal como o programa a define, sem linhas: nenhuma árvore de linhas se pôde reconhecer como sua; as linhas da sua forma %2 (indicadas abaixo) podem ser suas; o ficheiro danificado guarda-as")
                          : triar("%1: cap arbre de files no s'ha pogut reconèixer com a seu; la còpia reparada no en té cap fila; les files de la seva forma %2 (dites més avall) poden ser seves; el fitxer danyat les conserva",
                                  "%1: ningún árbol de filas se ha podido reconocer como suyo; la copia reparada no tiene ninguna fila suya; las filas de su forma %2 (dichas más abajo) pueden ser suyas; el archivo dañado las conserva",
                                  "%1: no tree of rows could be told to be its own; the repaired copy holds none of its rows; the rows of its shape %2 (told below) may be its own; the damaged file keeps them",
                                  "%1: nenhuma árvore de linhas se pôde reconhecer como sua; a cópia reparada não tem nenhuma linha sua; as linhas da sua forma %2 (indicadas abaixo) podem ser suas; o ficheiro danificado guarda-as"))
                         .arg(t.taula, on);
        } else if (!altres.isEmpty())
            lines << text(t.definicioPerduda ? 1455 : 1456).arg(t.taula, altres.join(o));
        else if (t.definicioPerduda && t.total < 0 && t.recuperades == 0)
            // Nothing says it held rows (an empty table has no tree to find).
            lines << triar("%1: se n'havia perdut la definició; s'ha refet com la defineix el programa, sense cap fila: no se n'ha trobat cap",
                           "%1: se había perdido su definición; se ha rehecho como la define el programa, sin filas: no se ha encontrado ninguna",
                           "%1: its definition was lost; it was made again as the program defines it, with no rows: none of its rows were found",
                           "%1: a sua definição perdeu-se; foi refeita tal como o programa a define, sem linhas: não se encontrou nenhuma")
                         .arg(t.taula);
        else if (t.definicioPerduda && t.total == 0)
            // Counted empty: nothing of it is lost.
            lines << text(1596).arg(t.taula);
        else if (t.definicioPerduda && t.total > 0 && t.recuperades == 0)
            lines << text(1597).arg(t.taula, QString::number(t.total));
        else if (t.definicioPerduda)
            lines << (t.total >= 0    ? text(1288).arg(t.taula, QString::number(t.recuperades), QString::number(t.total))
                      : t.senseFaltes ? text(1427).arg(t.taula, QString::number(t.recuperades))
                                      : text(1289).arg(t.taula, QString::number(t.recuperades)));
        else if (t.total < 0 && t.filesPerForma > 0)
            // The rows taken on their shape alone are told apart (above): not as its own.
            lines << text(1542).arg(t.taula, QString::number(qMax<qint64>(0, t.recuperades - t.filesPerForma)), QString::number(t.filesPerForma));
        else if (t.total > 0 && t.recuperades == 0)
            lines << text(1598).arg(t.taula, QString::number(t.total));
        else if (t.total >= 0)
            lines << triar("%1: recuperades %2 de %3 files", "%1: recuperadas %2 de %3 filas", "%1: recovered %2 of %3 rows",
                           "%1: recuperadas %2 de %3 linhas")
                         .arg(t.taula, QString::number(t.recuperades), QString::number(t.total));
        else if (t.senseFaltes || t.totalDubtos || t.recuperades == 0)
            // Every range its damaged pages kept from being read was given back whole, while how
            // many it held past those cannot be told (none read: nothing tells it held any, an
            // empty table's scrambled root reads as one whose rows are lost).
            lines << text(1426).arg(t.taula, QString::number(t.recuperades));
        else
            lines << triar("%1: recuperades %2 files; se n'han perdut algunes",
                           "%1: recuperadas %2 filas; se han perdido algunas", "%1: recovered %2 rows; some were lost",
                           "%1: recuperadas %2 linhas; perderam-se algumas")
                         .arg(t.taula, QString::number(t.recuperades));
    }
    lines << QString();
    lines << triar("El fitxer danyat es conservarà com a %1. Voleu substituir-lo per la còpia reparada?",
                   "El archivo dañado se conservará como %1. ¿Quiere sustituirlo por la copia reparada?",
                   "The damaged file will be kept as %1. Replace it with the repaired copy?",
                   "O ficheiro danificado será guardado como %1. Substituí-lo pela cópia reparada?")
                 .arg(backup);
    return lines.join(QLatin1Char('\n'));
}

QString textRecuperacioReparacio(const RecuperacioReparacio &r)
{
    QStringList parts;
    if (r.estat == RecuperacioReparacio::Estat::NotaRefusada) {
        parts << text(1284).arg(r.path);
        if (!r.noms.isEmpty())
            parts << text(1285).arg(r.noms.join(QStringLiteral(", ")));
    } else if (r.estat == RecuperacioReparacio::Estat::Acabada) {
        parts << text(1296).arg(r.path);
        parts << (r.copiaSeguretat.isEmpty() ? text(1298) : text(1283).arg(r.copiaSeguretat));
    } else {
        parts << text(1281).arg(r.path);
        if (!r.copia.isEmpty())
            parts << text(r.copiaEscrita ? 1297 : 1282).arg(r.copia);
        if (!r.copiaSeguretat.isEmpty())
            parts << text(1283).arg(r.copiaSeguretat);
    }
    return parts.join(QStringLiteral("\n\n"));
}

namespace {

// That the file comes from a newer version of the program, with its version when above the program's.
QString textMesNou(const QString &path, qint64 versio, int versioPrograma)
{
    const QString nom = QFileInfo(path).fileName().toUpper();
    QString text = triar("%1 és d'una versió més nova del programa.", "%1 es de una versión más nueva del programa.",
                         "%1 comes from a newer version of the program.", "%1 é de uma versão mais recente do programa.")
                       .arg(nom);
    if (versio > versioPrograma)
        text += QLatin1Char(' ')
                + triar("Versió del fitxer: %1; aquest programa arriba a la %2.",
                        "Versión del archivo: %1; este programa llega a la %2.",
                        "File version: %1; this program knows up to %2.",
                        "Versão do ficheiro: %1; este programa conhece até à %2.")
                      .arg(versio)
                      .arg(versioPrograma);
    return text;
}

// A program file refused at start (cap: what it is), with its cause: its upgrade wrote nothing.
QString textRefusInici(const QString &cap, const QString &causa)
{
    QString avis = cap;
    if (!causa.isEmpty())
        avis += QLatin1Char('\n') + causa;
    return avis + QStringLiteral("\n\n")
           + triar("No s'ha posat al dia per a aquesta versió del programa, i no s'hi ha canviat res.",
                   "No se ha actualizado para esta versión del programa, y no se ha cambiado nada en él.",
                   "It has not been brought up to this version of the program, and nothing in it was changed.",
                   "Não foi atualizado para esta versão do programa, e nada nele foi alterado.");
}

}  // namespace

QString textVersioRefusadaInici(const QString &path, qint64 versio, int versioPrograma, const QString &causa)
{
    return versio < 0 ? textFitxersDanyatsInici({path}, causa) : textRefusInici(textMesNou(path, versio, versioPrograma), causa);
}

QString textFitxersDanyatsInici(const QStringList &paths, const QString &causa)
{
    QStringList noms;
    for (const QString &path : paths)
        noms << QFileInfo(path).fileName().toUpper();
    return textRefusInici(noms.join(QStringLiteral(", ")) + QStringLiteral(" : ") + text(42), causa);
}

QString textVersioPosterior(const QString &path, qint64 versio, int versioPrograma, const QStringList &columnes)
{
    QString text = textMesNou(path, versio, versioPrograma);
    if (!columnes.isEmpty())
        text += QLatin1Char(' ')
                + triar("Columnes que aquest programa no coneix: %1.", "Columnas que este programa no conoce: %1.",
                        "Columns this program does not know: %1.", "Colunas que este programa não conhece: %1.")
                      .arg(columnes.join(QStringLiteral(", ")));
    text += QStringLiteral("\n\n")
            + triar("No s'obre, perquè no s'hi canviï res.", "No se abre, para que no se cambie nada en él.",
                    "It is not opened, so that nothing in it is changed.", "Não é aberto, para que nada nele seja alterado.");
    return text;
}

QString textFitxerInstallacioDanyat(const store::FitxerInstallacioDanyat &e, const QString &afectat, bool obert)
{
    const QString nom = QDir::toNativeSeparators(e.path());
    QString avis = triar("El fitxer %1, instal·lat amb el programa, està malmès: no se n'ha llegit ni copiat res. "
                         "Torneu a instal·lar el programa.",
                         "El archivo %1, instalado con el programa, está dañado: no se ha leído ni copiado nada de él. "
                         "Vuelva a instalar el programa.",
                         "The file %1, installed with the program, is damaged: nothing was read or copied from it. "
                         "Install the program again.",
                         "O ficheiro %1, instalado com o programa, está danificado: nada foi lido nem copiado dele. "
                         "Volte a instalar o programa.")
                       .arg(nom);
    avis += QStringLiteral("\n\n")
            + (obert ? triar("%1 no s'ha obert, i no s'hi ha canviat res.", "%1 no se ha abierto, y no se ha cambiado nada en él.",
                             "%1 has not been opened, and nothing in it was changed.", "%1 não foi aberto, e nada nele foi alterado.")
                     : triar("%1 no s'ha posat al dia per a aquesta versió del programa, i no s'hi ha canviat res.",
                             "%1 no se ha actualizado para esta versión del programa, y no se ha cambiado nada en él.",
                             "%1 has not been brought up to this version of the program, and nothing in it was changed.",
                             "%1 não foi atualizado para esta versão do programa, e nada nele foi alterado."))
                  .arg(QDir::toNativeSeparators(afectat));
    return avis;
}

QString textFitxerDanyat(const store::FitxerDanyat &e)
{
    return store::missatgeRefus(e, e.path(), common::state::Idioma);
}

QString textIndexosRefusats(const QVector<store::IndexUnicRefusat> &refusats)
{
    QStringList parts;
    for (const store::IndexUnicRefusat &r : refusats) {
        // Each set of values the rows share, as the user knows it, then how many more there are.
        QStringList conjunts;
        for (const auto &conjunt : r.nomenats) {
            QStringList valors;
            for (const store::ValorNomenat &valor : conjunt) {
                QStringList columnes;
                for (const auto &[columna, v] : valor.valors)
                    columnes << columna + QStringLiteral(" = ") + store::valorMostrat(v);
                // A withdrawn participant is told so: her bib may be another's now.
                const QString nomenat = columnes.join(QStringLiteral(", "));
                valors << (valor.baixa ? text(1460).arg(nomenat) : nomenat);
            }
            conjunts << valors.join(QStringLiteral(", "));
        }
        QString valors = conjunts.join(QStringLiteral("; "));
        if (r.altres > 0)
            valors += QLatin1Char(' ') + text(1413).arg(r.altres);
        parts << text(1401).arg(r.index, r.columnes.join(QStringLiteral(", ")), r.taula, valors);
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString textActualitzacioFallida(const QString &path, int numero, const QString &descripcio)
{
    const QString nom = QFileInfo(path).fileName().toUpper();
    return triar("No s'ha pogut posar %1 al dia per a aquesta versió del programa; el fitxer s'ha deixat tal com era.",
                 "No se ha podido actualizar %1 para esta versión del programa; el archivo se ha dejado como estaba.",
                 "%1 could not be brought up to this version of the program; the file has been left as it was.",
                 "Não foi possível atualizar %1 para esta versão do programa; o ficheiro foi deixado como estava.")
               .arg(nom)
           + QStringLiteral("\n\n") + (numero ? QString::number(numero) + QStringLiteral(": ") : QString()) + descripcio;
}

}  // namespace shell
