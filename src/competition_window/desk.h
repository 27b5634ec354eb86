#pragma once

#include <QString>
#include <QStringList>

namespace competition_window {

// Texts the competition window's captions procedure gives to the scoring desk's controls.
struct DeskCaptions {
    QString apparatusToolTips[8];   // TbAparells buttons 1-7 (index = button; 1 gets none)
    QString validateCaption;        // TbAceptar button 7
    QString acceptToolTips[14];     // TbAceptar buttons 1, 3, 5, 7, 9, 11, 13 (index = button)
    QString lbTotal;                // LbTotal
    QString lbTemps;                // LbTemps
    QStringList registerHeadings;   // SgRot columns 0-10
};

// What the competition window asks of the scoring desk that it hosts: the number box TxNum, the
// apparatus buttons TbAparells, the accept toolbar TbAceptar and the desk procedures. The desk
// puts its widgets into the window's slots (Form2::locatorSlot(), marksSlot(), acceptSlot(),
// registerSlot()) and installs its implementation with Form2::setDesk(). This base class keeps
// the state of each control so that the window works (and can be tested) without the desk.
class Desk {
public:
    virtual ~Desk() = default;

    // The number box TxNum.
    virtual QString numberText() const { return m_number; }
    virtual void setNumberText(const QString &text) { m_number = text; }
    virtual bool numberVisible() const { return m_numberVisible; }
    // Gives the number box the focus when it is visible.
    virtual void focusNumber() {}
    // The register grid SgRot takes the focus.
    virtual void focusRegister() {}
    // The apparatus of the exercise on the strip (1-6), 0 when none.
    virtual int exerciseApparatus() const { return 0; }
    // The subdivision and rotation of the exercise on the strip, 0 when none.
    virtual int exerciseSubdivision() const { return 0; }
    virtual int exerciseRotation() const { return 0; }
    // The final-mark box holds a mark; the name label's caption.
    virtual bool finalMarkGiven() const { return false; }
    virtual QString nameCaption() const { return QString(); }
    // The focus goes back where the desk works: the marks being typed, else the bib box or the
    // first difficulty box; false when the desk shows neither.
    virtual bool focusBack() { return false; }

    // Desk procedures (a window without the desk built in does nothing).
    virtual void BtNum_Click() {}
    virtual void SituarColumnaAparell() {}
    virtual void ActualitzarRegistreNotes() {}
    virtual void MostrarGimnastaActual() {}
    virtual void CONTROLROTACIO() {}
    virtual void AcceptarExercici() {}
    // The marks' data control DtNum writes the boxes back to the exercise's Rot row; false when
    // typed marks stay pending on the strip (the exercise is accepted: only validating changes it).
    virtual bool escriureNotes() { return true; }
    // The list changed bibs or deleted participants: the strip follows its exercise to its new bib
    // (typed marks still pending), or is emptied when its participant was deleted.
    virtual void seguirExercici() {}
    // Recomputes the strip's difficulty, artistry, execution, penalty and final totals.
    virtual void recalcularTotals() {}
    // Moves the strip to the next exercise in the order of passage.
    virtual void PasarGimnastaOrdrePas() {}
    // Writes the strip's total into the participant's mark and all-around (ActualitzarNotaLlistat).
    virtual void ActualitzarNotaLlistat() {}
    // A button of the apparatus toolbar TbAparells (2-7: the exercise of apparatus 1-6 after the last
    // accepted one).
    virtual void TbAparells_ButtonClick(int button) { (void)button; }
    // The first difficulty box takes the focus (its focus handling runs); or the total box, with the
    // caret at its start and nothing selected.
    virtual void focusPrimeraD() {}
    virtual void focusTotalInici() {}
    // Marks typed on the strip await acceptance.
    virtual bool notesCanviades() const { return false; }
    // The strip holds an exercise under `dorsal` and that bib is still its participant's in the
    // file (a bib given to another participant since the strip loaded it is not hers).
    virtual bool dorsalDeLaTira(int dorsal) { (void)dorsal; return true; }
    // A mark box of the strip is being typed (the focus in it, changed since it was validated):
    // the refreshing timers leave the strip alone until the box is left.
    virtual bool caixaEnCurs() const { return false; }
    // The mark box being typed is read as leaving it would read it, before a command of the window
    // acts; false when the box refused the mark (the command then does nothing).
    virtual bool validarCaixaEnCurs() { return true; }
    // The Rot mark columns the scorer changed at the desk on an exercise not accepted yet.
    virtual QStringList columnesCorregides(int dorsal, int aparell) const
    {
        (void)dorsal;
        (void)aparell;
        return {};
    }

    // TbAparells (button k + 1 chooses apparatus k) and TbAceptar (button 7 validates, 17
    // switches scoring on or off).
    virtual void setApparatusButtonEnabled(int button, bool enabled)
    {
        if (button >= 0 && button < 8)
            m_apparatusEnabled[button] = enabled;
    }
    virtual bool apparatusButtonEnabled(int button) const
    {
        return button >= 0 && button < 8 && m_apparatusEnabled[button];
    }
    virtual void setApparatusToolbarVisible(bool visible) { m_apparatusVisible = visible; }
    virtual bool apparatusToolbarVisible() const { return m_apparatusVisible; }
    virtual void setAcceptButtonEnabled(int button, bool enabled)
    {
        if (button >= 0 && button < 18)
            m_acceptEnabled[button] = enabled;
    }
    virtual bool acceptButtonEnabled(int button) const
    {
        return button >= 0 && button < 18 && m_acceptEnabled[button];
    }

    virtual void applyCaptions(const DeskCaptions &captions) { m_captions = captions; }
    const DeskCaptions &captions() const { return m_captions; }

protected:
    QString m_number;
    bool m_numberVisible = true;
    bool m_apparatusEnabled[8] = {true, true, true, true, true, true, true, true};
    bool m_apparatusVisible = true;
    bool m_acceptEnabled[18] = {true, true, true, true, true, true, true, true, true,
                                true, true, true, true, true, true, true, true, true};
    DeskCaptions m_captions;
};

}  // namespace competition_window
