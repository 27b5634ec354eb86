// Form16, team ranking with each team's best gymnasts.
#pragma once

#include <QAbstractTableModel>

#include "ranking_windows/equips.h"
#include "ranking_windows/ui/finestraranquing.h"

class QLabel;

namespace ranking_windows::ui {

// The ranking of the club teams of the current selection: each team's row (position, club, its
// sums per apparatus, its score, its penalty and its distance to a reference team) followed by its
// best gymnasts.
class Form16 : public FinestraRanquing {
    Q_OBJECT
public:
    explicit Form16(QWidget *parent = nullptr);
    ~Form16() override;

    int finestra() const override;
    void Presentar() override { PresentarEquips(); }
    void PresentarEquips();
    // After loading: in a query with points whose best team has no team points, the window orders by
    // result and the order button is disabled.
    void comprovarOrdrePunts();
    void SeleccionarRecordsetCrearRanquin() override;
    QString clauTop() const override { return QStringLiteral("ClasClubTop"); }
    QString clauLeft() const override { return QStringLiteral("ClasClubLeft"); }

    int VistaAparells = 0;
    int ModeOrdre = 0;  // 0 competition file, 1 query by results, 2 query by points
    QLabel *LbMGim = nullptr, *LbParti = nullptr, *LbMNota = nullptr, *LbValor = nullptr;
    QLabel *PcAparell[6] = {};
    const LlistaEquips &llista() const { return m_llista; }
    QString textCela(int row, int column) const;
    Estil estilCela(int row, int column) const;
    // Whether the last refresh left the file as it was (a viewer's or apparatus terminal's window).
    bool nomesLectura() const;

protected:
    void ordreBoto(int k) override;
    int ordreArea(int x) const override;

private:
    void StringsForm16();
    void titol();
    ModeEquips mode() const;
    int columnaPuntuacio() const { return consulta() ? 9 : 8; }
    class Model;
    Model *m_model = nullptr;
    LlistaEquips m_llista;
    QString m_clubReferencia;
    QString m_referencia;
};

}  // namespace ranking_windows::ui
