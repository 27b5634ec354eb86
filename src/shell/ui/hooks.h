#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// Entry points through which the main window reaches the windows and services of other parts of
// the program. Each part fills its own entries when it is built into the program (typically from
// a function its library provides and the program calls before the main window loads); an entry
// left empty makes its command do nothing, and a service left empty is skipped.
namespace shell {

struct Hooks {
    // ---- Windows shown by the main window's commands --------------------------------------
    // The competition window Form2, modeless (command "Organitzador de la competició", toolbar
    // button 5, activation request "10"). The window registers itself in `form2` while open.
    std::function<void()> mostrarCompeticio;
    // The general registry Form7, modal (command "Llistats Generals", button 3, request "11").
    std::function<void()> mostrarRegistre;
    // Run before the registry opens, while MDIForm1::VincDeFormLoad is 2; it sets it back to 0.
    std::function<void()> carregarImatgesImpressio;
    // The new-competition wizard Form5, modal.
    std::function<void()> mostrarNovaCompeticio;
    // The competition (or query) details window Form15, modal.
    std::function<void()> mostrarDadesCompeticio;
    // The options dialog Preferencies, modal. primeraVegada: the first-run form (only the
    // language tab and the OK button in the Apply button's place); the dialog stores the
    // language itself.
    std::function<void(bool primeraVegada)> mostrarPreferencies;
    // The print dialog Form19, modal.
    std::function<void()> mostrarImpressio;
    // The export dialog Exportar, modal.
    std::function<void()> mostrarExportacio;
    // The query window Consulta, modal.
    std::function<void()> mostrarConsulta;
    // The organisation profile MeuEquip, modal (shown at the first activation when the
    // organisation's name or logo is missing).
    std::function<void()> mostrarMeuEquip;

    // Windows the main window closes at an activation while the competition window is not the
    // active one. Each window sets its entry when it opens (QPointer clears itself when the
    // window is destroyed); the main window closes the ones that are open.
    QPointer<QWidget> form2;     // competition window
    QPointer<QWidget> form5;     // new-competition wizard
    QPointer<QWidget> consulta;  // query window

    // ---- Services run after a file is opened ------------------------------------------------
    // Schema upgrade of the open file, or of General.mdb and format.mdb with no file open.
    std::function<void()> actualitzarVersio;
    // Reads the open competition's group apparatus descriptions.
    std::function<void()> llegirAparellsConjunts;
    // Sets TipusParticipants from the open file.
    std::function<void()> tipusCompeticio;
    // Builds FiltreSeleccio from CategoriaSeleccio, ClubSeleccio, ModeConjunts, CondicioFiltre.
    std::function<void()> construirSeleccio;
    // Counts the judges per apparatus of the open competition.
    std::function<void()> comptarJutges;
};

// The program's hooks (one instance).
Hooks &hooks();

// Fills the service entries that this build can reach (schema upgrade, selection filter, kind of
// competition) without replacing entries already set. Called by the start-up.
void installDefaultServices();

}  // namespace shell
