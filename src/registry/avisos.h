#pragma once

#include <QString>
#include <functional>

namespace registry {

// A notice or question a registry engine puts to the user; the window shows it through the dialog
// service and hands back the answer.
enum class Resposta { DAcord, Si, No, Cancel };
struct Avis {
    enum class Icona { Error, Informacio, Pregunta, Exclamacio };
    enum class Botons { DAcord, SiNo, SiNoCancel, DAcordCancel };
    Icona icona = Icona::Error;
    Botons botons = Botons::DAcord;
    Resposta perDefecte = Resposta::DAcord;
    QString titol;
    QString text;
};
using Preguntador = std::function<Resposta(const Avis &)>;

}  // namespace registry
