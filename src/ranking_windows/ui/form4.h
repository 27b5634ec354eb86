// Form4, all-around ranking window.
#pragma once

#include "ranking_windows/ui/finestraranquing.h"

class QLabel;

namespace ranking_windows::ui {

// The all-around ranking of the current selection: each row's position, name, bib, category, the
// six apparatus values (marks, ranks or points), the total and the distance to a reference row.
class Form4 : public FinestraRanquing {
    Q_OBJECT
public:
    explicit Form4(QWidget *parent = nullptr);

    int finestra() const override;
    void Presentar() override { PresentarIndividual(); }
    void PresentarIndividual();
    void SeleccionarRecordsetCrearRanquin() override;
    void BuscarImatgeImApa() override;
    QString clauTop() const override { return QStringLiteral("ClasIndiTop"); }
    QString clauLeft() const override { return QStringLiteral("ClasIndiLeft"); }

    int VistaAparells = 0;  // 0 marks, 1 ranks, 2 points
    QLabel *LbValor = nullptr;
    QLabel *PcAparell[6] = {};
    // The cell a row shows (display text) and its style.
    QString textCela(int row, int column) const;
    Estil estilCela(int row, int column) const;

protected:
    void ordreBoto(int k) override;
    int ordreArea(int x) const override;

private:
    void StringsForm4();
};

}  // namespace ranking_windows::ui
