// Form3, ranking of one apparatus (one window per apparatus).
#pragma once

#include "ranking_windows/ui/finestraranquing.h"

class QLabel;

namespace ranking_windows::ui {

// The ranking of one apparatus for the current selection: each row's mark on the apparatus and its
// distance to a reference row; one window per apparatus.
class Form3 : public FinestraRanquing {
    Q_OBJECT
public:
    explicit Form3(int aparell, QWidget *parent = nullptr);

    int finestra() const override { return AparellFinestra; }
    void Presentar() override { PresentarAparells(); }
    void PresentarAparells();
    void ConfigurarAparellBaseDades();
    void SeleccionarRecordsetCrearRanquin() override;
    void BuscarImatgeImApa() override;
    QString clauTop() const override { return QStringLiteral("Top") + CampNota; }
    QString clauLeft() const override { return QStringLiteral("Left") + CampNota; }

    int AparellFinestra = 0;
    QString CampNota, CampNum, CampPunts, CampRan;
    QLabel *Lbapa3 = nullptr, *ImApa = nullptr, *ImApa2 = nullptr, *LbApa = nullptr, *LbApa2 = nullptr;
    QString textCela(int row, int column) const;
    Estil estilCela(int row, int column) const;

protected:
    void ordreBoto(int k) override;
    int ordreArea(int x) const override;

private:
    void StringsForm3();
};

}  // namespace ranking_windows::ui
