#pragma once

#include <QPointer>
#include <QWidget>
#include <QVector>

#include "competition_window/desk.h"

namespace scoring {
class DeskWidget;
class EscriptoriIncrustat;
}

namespace competition_window {

class Form2;

// The scoring desk built into the competition window: it creates the desk widget over the
// window's shared variables, puts the locator, the marks strip, the accept bar and the register
// into the window's slots, answers the window's desk calls and serves the desk's requests
// (participant list, layout, closing, classification tab, timers) from the window.
class DeskAdapter : public Desk {
public:
    explicit DeskAdapter(Form2 &form);
    ~DeskAdapter() override;

    // The desk widget while it lives (nullptr once gone), by its class and as a widget.
    scoring::DeskWidget *widget() const;
    QWidget *widgetEscriptori() const { return m_widgetAlive.data(); }

    QString numberText() const override;
    void setNumberText(const QString &text) override;
    bool numberVisible() const override;
    void focusNumber() override;
    void focusRegister() override;
    int exerciseApparatus() const override;
    int exerciseSubdivision() const override;
    int exerciseRotation() const override;
    bool finalMarkGiven() const override;
    QString nameCaption() const override;
    bool focusBack() override;

    void BtNum_Click() override;
    void SituarColumnaAparell() override;
    void ActualitzarRegistreNotes() override;
    void MostrarGimnastaActual() override;
    void CONTROLROTACIO() override;
    void AcceptarExercici() override;
    bool escriureNotes() override;
    void seguirExercici() override;
    void recalcularTotals() override;
    void ActualitzarNotaLlistat() override;
    void focusPrimeraD() override;
    void focusTotalInici() override;
    void TbAparells_ButtonClick(int button) override;
    void PasarGimnastaOrdrePas() override;
    bool notesCanviades() const override;
    bool dorsalDeLaTira(int dorsal) override;
    bool caixaEnCurs() const override;
    bool validarCaixaEnCurs() override;
    QStringList columnesCorregides(int dorsal, int aparell) const override;

    void setApparatusButtonEnabled(int button, bool enabled) override;
    void setApparatusToolbarVisible(bool visible) override;
    void setAcceptButtonEnabled(int button, bool enabled) override;
    void applyCaptions(const DeskCaptions &captions) override;

private:
    void omplirHooks();
    Form2 &m_form;
    scoring::EscriptoriIncrustat *m_widget = nullptr;  // a child of the window, deleted here
    QPointer<QWidget> m_widgetAlive;
    QVector<QPointer<QWidget>> m_parts;
};

// Gives the window the scoring desk when this build has it (otherwise the window keeps the
// desk that only records its state).
void installDesk(Form2 &form);

}  // namespace competition_window
