#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

#include "common/replacefile.h"

// The import of another workstation's display configuration: its RScreen.mdb replaces the program
// folder's (the replaced file is kept as ScreenOld.mdb, one generation), and on request the media
// files of its resources are brought into the program folder's Image folder and the resources
// pointed at them.
namespace display_editor {

// A step of the import failed: the import stops there. Its cause is why a file of the program
// folder could not be written (a full disk, no permission, a file in use, another), or none when
// a file is open, damaged or no display configuration. For a configuration the display could not
// read: the columns it reads that the file lacks ("table.column"), or else what could not be read
// (the engine's number and description).
class ErrorImportacio : public std::runtime_error {
public:
    explicit ErrorImportacio(const std::string &what, common::ReplaceFailure causa = common::ReplaceFailure::None,
                             const QString &lectura = QString(), const QStringList &absents = {})
        : std::runtime_error(what), m_causa(causa), m_lectura(lectura), m_absents(absents)
    {
    }
    common::ReplaceFailure causa() const { return m_causa; }
    QString lectura() const { return m_lectura; }
    QStringList absents() const { return m_absents; }
    // The engine's error that kept the file from being read (number 0: none), which the window
    // tells in the user's language; lectura holds its engine text.
    int numero() const { return m_numero; }
    QString objecte() const { return m_objecte; }
    QString descripcio() const { return m_descripcio; }
    void setErrorMotor(int numero, const QString &objecte, const QString &descripcio)
    {
        m_numero = numero;
        m_objecte = objecte;
        m_descripcio = descripcio;
    }

private:
    common::ReplaceFailure m_causa;
    QString m_lectura;
    QStringList m_absents;
    int m_numero = 0;
    QString m_objecte;
    QString m_descripcio;
};

// The chosen file is taken when its name on disk is exactly "RScreen.mdb" and it is not the program
// folder's own file (compared without regard to case).
bool fitxerImportable(const QString &triat, const QString &carpetaPrograma);

// The source root: the path up to and including the first separator at or after its third
// character (a drive's root, a network share's server, the first folder of an absolute path); the
// source folder: the path up to and including its last separator. Both separators count.
QString arrelOrigen(const QString &cami);
QString carpetaOrigen(const QString &cami);
// True for the name of a picture or video file (by its extension).
bool esFitxerMedia(const QString &nom);
// The last part of a stored path ("" when it names no file: empty, "." or "..").
QString nomFitxerRecurs(const QString &direccio);
// Where a resource's file is looked for, in order: its path moved onto the source root, the source
// root with its file name, the source folder with its file name. None for a path that climbs out
// of its folder ("..").
QStringList candidatsRecurs(const QString &direccio, const QString &origen);

// Throws ErrorImportacio unless the file is a readable display configuration: a sound database
// with the layout tables of the three layers and the resources, which the display's and the layout
// editor's own readers read through (a column they read that is renamed or missing refuses it,
// naming it in absents()).
void comprovarConfiguracio(const QString &fitxer);
// Checks the chosen file, then keeps the program folder's RScreen.mdb as ScreenOld.mdb (replacing
// the older copy) and puts the chosen file in its place. Throws ErrorImportacio; after a failure
// RScreen.mdb is as it was (and ScreenOld.mdb as it was, or a copy of it). At every moment, a
// crash included, RScreen.mdb is the old or the new configuration and the old one is in
// RScreen.mdb or ScreenOld.mdb (or, until it can be put there, in ScreenOld.mdb's working file).
// Nothing is replaced while recuperarImportacio leaves such a copy: the error then has its cause.
void substituirConfiguracio(const QString &triat, const QString &carpetaPrograma);
// Puts right what an import stopped by a crash left in the program folder (run at start and before
// each import): a copy of the replaced configuration held nowhere else becomes ScreenOld.mdb (and
// a chosen one RScreen.mdb when that is missing); the other working files and the working folders
// (those of the media copies included) go. A copy that is the only one left and cannot be put in place stays where it is, for a later
// start: the result is then why it could not (None when nothing is left over).
common::ReplaceFailure recuperarImportacio(const QString &carpetaPrograma);
// The number of resources of a display resources file. Throws ErrorImportacio.
int comptarRecursos(const QString &fitxer);
// Deletes every resource of the program folder's file (the media were not wanted). Throws
// ErrorImportacio, with the cause when the file could not be written.
void esborrarRecursos(const QString &carpetaPrograma);

struct ResultatMedia {
    int comptats = 0;     // resources with a path
    int copiats = 0;      // files copied into Image
    int reutilitzats = 0; // files already in Image
    int noTrobats = 0;    // resources whose file was found nowhere (their path stays)
    int refusats = 0;     // resources whose path climbs out of its folder, names no picture or
                          // video or a link, or whose file holds none (their path stays, nothing
                          // is copied)
    int fallats = 0;      // resources whose file could not be brought into Image or whose new
                          // path could not be stored (their path stays)
    common::ReplaceFailure causa = common::ReplaceFailure::None;  // why the first of them could not
                          // be written in the program folder (a full disk...; None when it was the
                          // source file that could not be read)
    bool aturat = false;  // an error once 10000 resources were counted ended the walk
};
// Walks the source's resources and the new file's together: each resource with a path has its file
// found (candidatsRecurs; regular files only, never a link), copied into <program folder>/Image
// and its path set to that file. No file in Image is ever replaced: one of that name that holds the
// same content is used, and a copy with other content takes the first numbered name ("logo (2).png",
// "logo (3).png"...) that is free or holds the same content. Each copy is written whole in a working folder of the import
// (Image/.torvel-media-XXXXXX) and takes its name only then, so a stopped import never leaves a
// copy cut short under a media file's name. Only files whose content is a picture or a video (or
// sound) the display plays come over (esContingutMedia). A failure with one file leaves that
// resource's path and is counted (fallats, with the first cause a write gave), and the walk goes
// on with the next. Throws ErrorImportacio when a file cannot be opened.
ResultatMedia portarMedia(const QString &origen, const QString &carpetaPrograma);

}  // namespace display_editor
