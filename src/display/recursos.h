#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace store {
class Database;
}

// The display's resources (table Recursos of RScreen.mdb): pictures and videos called up by a key,
// and category jumps named "{torvel} " + a category; the links a video follows when it ends.
namespace display {

// The marker that begins a category resource's name and every link to a ranking view.
inline constexpr char MarcaRecurs[] = "{torvel}";

struct Recurs {
    QString nom;
    QString tecla;
    QString recurs;     // "Imatge", "Video", or the name itself for a category resource
    QString direccio;   // the file as stored
    QString enllas;     // "" when none
    bool completa = false;

    // A category jump: the name begins with the marker; the category follows from its 10th character.
    bool esCategoria() const;
    QString categoria() const;
    bool esVideo() const { return recurs == QLatin1String("Video"); }
};

// What a video's link leads to when the video ends.
struct Enllas {
    enum class Tipus {
        Cap,      // no link
        Vista,    // ranking view 1-8 (the keys F3-F10)
        Res,      // a marked text that names no view: nothing
        Recurs,   // the resource of that name
    };
    Tipus tipus = Tipus::Cap;
    int vista = 0;
    QString nom;
};
Enllas llegirEnllas(const QString &text);

// The link to ranking view 1-8 as the resource dialog offers it: "{torvel} 0n." followed by the
// view's title without its accelerator, in language idioma.
QString textEnllasVista(int vista, int idioma);
// A text without its first "&" (a caption's accelerator).
QString senseAccelerador(const QString &text);

// The first resource of a key (by name), or of a name. Throw StoreError.
std::optional<Recurs> recursPerTecla(store::Database &rscreen, QChar tecla);
std::optional<Recurs> recursPerNom(store::Database &rscreen, const QString &nom);
// Every resource, by key then name. Throws StoreError.
QVector<Recurs> llistaRecursos(store::Database &rscreen);
// The names of the picture resources, in the table's order. Throws StoreError.
QStringList nomsImatges(store::Database &rscreen);

// The file a stored path names, when it is an existing regular file (a stored path may hold "\"
// separators); "" otherwise. Nothing but a regular file is ever opened as a picture or a video.
QString fitxerRecurs(const QString &direccio);

// Writing (the resource dialog). A resource's name is its key in the table. Throw StoreError.
bool existeixRecurs(store::Database &rscreen, const QString &nom);
void afegirRecurs(store::Database &rscreen, const Recurs &r, bool ambFitxer, bool ambCompleta);
void modificarRecurs(store::Database &rscreen, const Recurs &r, bool ambFitxer, bool ambCompleta);
void esborrarRecurs(store::Database &rscreen, const QString &nom);

// The categories of a competition file that a category resource may name, in order. Throws StoreError.
QStringList categoriesCompeticio(store::Database &competicio);

// The file filters of the resource dialog's browse button.
QString filtreImatges(int idioma);
QString filtreVideos(int idioma);

}  // namespace display
