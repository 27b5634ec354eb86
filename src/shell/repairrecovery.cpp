// Finishing a repair that a stopped run left under way, at start and at every opening of the file.
// The note is read as input anyone may have made or damaged: only what it records and what is on
// the disk agree on is acted on, through the one swap every repair uses (repairswap.h).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "shell/repair.h"
#include "shell/repairswap.h"

namespace shell {

namespace {

// The names an older version's note gives (its backup and its copy), those that are files beside
// path: told to the user, never acted on.
QStringList nomsNotaAntiga(const QString &path)
{
    QFile f(notaReparacio(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.read(8192)).split(QLatin1Char('\n'));
    const QDir dir = QFileInfo(path).absoluteDir();
    QStringList out;
    for (int i = 1; i <= 2 && i < lines.size(); ++i) {
        const QString name = lines.at(i);
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name.size() > 255)
            continue;
        const QString full = dir.filePath(name);
        if (full != QFileInfo(path).absoluteFilePath() && QFileInfo(full).isFile())
            out << full;
    }
    return out;
}

// The copy takes an empty name without ever replacing a file that came there meanwhile.
bool posarAlNomBuit(const QString &copy, const QString &path)
{
    const QByteArray from = QFile::encodeName(copy), to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        syncCarpeta(path);
        return true;
    }
    if (errno == EEXIST || QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return false;
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    syncCarpeta(path);
    return true;
}

}  // namespace

RecuperacioReparacio recuperarReparacio(const QString &path)
{
    RecuperacioReparacio out;
    out.path = path;
    NotaReparacio nota;
    const LecturaNota lectura = llegirNotaReparacio(path, &nota);
    // A run still at a repair of the file holds it.
    auto viu = [&] { return QFileInfo::exists(path) && FitxerRetingut(path, 0, true).estat() == FitxerRetingut::Estat::EnUs; };
    // Whatever a run that is no longer at it left of its own temporary files goes.
    auto temporals = [&](bool retingut) {
        const QString nom = QFileInfo(notaReparacio(path)).fileName();
        const QStringList trobats = QFileInfo(path).absoluteDir().entryList({nom + QStringLiteral(".*")},
                                                                            QDir::Files | QDir::Hidden | QDir::System);
        if (std::none_of(trobats.cbegin(), trobats.cend(), [&](const QString &t) { return esTemporal(path, t); }))
            return;
        if (retingut || !viu())
            esborrarTemporals(path);
    };
    if (lectura == LecturaNota::Cap) {
        temporals(false);
        return out;
    }
    auto tancar = [&] {
        esborrarNotaReparacio(path);
        anotarReparacioPendent(path, false);
    };
    if (lectura != LecturaNota::Valida) {
        // Nothing it names is moved or removed: it cannot show which files it was made for.
        out.estat = RecuperacioReparacio::Estat::NotaRefusada;
        if (lectura == LecturaNota::Antiga)
            out.noms = nomsNotaAntiga(path);
        tancar();
        temporals(false);
        return out;
    }
    if (nota.fase == NotaReparacio::Fase::Copia) {
        // A copy being made, or waiting for the user's word: a run still at it holds the file.
        if (viu()) {
            out.estat = RecuperacioReparacio::Estat::EnCurs;
            return out;
        }
        esborrarTemporals(path);
        // The repair's own copy goes while it holds the bytes made; one written in since is the
        // user's, and stays where it is. (A copy still being made was a temporary file, gone.)
        if (!esTemporal(path, QFileInfo(nota.copia).fileName()) && !esborrarCopiaFeta(nota.copia, nota.identitatCopia)) {
            out.estat = RecuperacioReparacio::Estat::Deixada;
            out.copia = nota.copia;
            out.copiaEscrita = true;
        }
        tancar();
        return out;
    }

    // By the bytes alone: another computer sees other places for the same files.
    const Identitat aLaName = identitatFitxer(path);
    const Identitat copia = identitatFitxer(nota.copia);
    const bool copiaFeta = copia.mateixosBytes(nota.identitatCopia);
    out.copiaSeguretat = copiaSeguretatDe(path, nota.copiaSeguretat, nota.identitatDanyat.resum);
    auto acabar = [&](RecuperacioReparacio::Estat estat, bool retingut = false) {
        temporals(retingut);
        out.estat = estat;
        if (copia.valida() && estat == RecuperacioReparacio::Estat::Deixada) {
            out.copia = nota.copia;
            out.copiaEscrita = !copiaFeta;
        }
        tancar();
        return out;
    };
    // The copy has the name already: only the note was left. Written in since, it is still the
    // copy that took the name when nothing holds its bytes elsewhere and the damaged file is kept.
    if (aLaName.mateixosBytes(nota.identitatCopia)
        || (!copia.valida() && !out.copiaSeguretat.isEmpty() && !aLaName.mateixosBytes(nota.identitatDanyat)
            && aLaName.mateixLloc(nota.identitatCopia)))
        return acabar(RecuperacioReparacio::Estat::Acabada);
    if (!copiaFeta)
        return acabar(RecuperacioReparacio::Estat::Deixada);
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return acabar(posarAlNomBuit(nota.copia, path) ? RecuperacioReparacio::Estat::Acabada
                                                       : RecuperacioReparacio::Estat::Deixada);
    // Only the damaged file itself gives way: its bytes, read under its lock, those the repair
    // read, and kept in another file first.
    const FitxerRetingut retingut(path, 0, true);
    if (retingut.estat() == FitxerRetingut::Estat::EnUs) {
        out.estat = RecuperacioReparacio::Estat::EnCurs;
        out.copiaSeguretat.clear();
        return out;
    }
    if (retingut.estat() != FitxerRetingut::Estat::Retingut)
        return acabar(RecuperacioReparacio::Estat::Deixada);
    QByteArray llegit;
    if (out.copiaSeguretat.isEmpty()) {
        QString feta;
        if (!retingut.copiarA(nomLliure(nota.copiaSeguretat), nota.identitatDanyat.resum, &feta))
            return acabar(RecuperacioReparacio::Estat::Deixada, true);
        out.copiaSeguretat = feta;
        llegit = nota.identitatDanyat.resum;
    } else {
        llegit = retingut.identitat().resum;
    }
    if (posarCopiaAlLloc(path, retingut, llegit, nota.identitatDanyat.resum, nota.copia, copia, nota.identitatCopia)
        != Substitucio::Feta)
        return acabar(RecuperacioReparacio::Estat::Deixada, true);
    return acabar(RecuperacioReparacio::Estat::Acabada, true);
}

QVector<RecuperacioReparacio> recuperarReparacionsPendents()
{
    QVector<RecuperacioReparacio> out;
    for (const QString &path : reparacionsPendents()) {
        const RecuperacioReparacio r = recuperarReparacio(path);
        if (r.estat != RecuperacioReparacio::Estat::EnCurs && !QFileInfo::exists(notaReparacio(path)))
            anotarReparacioPendent(path, false);
        if (r.avisar())
            out << r;
    }
    return out;
}

}  // namespace shell
