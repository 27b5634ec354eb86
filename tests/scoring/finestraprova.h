#pragma once

#include <QList>
#include <QQueue>
#include <functional>

#include "scoring/desk.h"

// A scripted window for the desk engine: every message is recorded and answered from a queue (the
// default button, or the first one, when the queue is empty). The non-breaking blanks that keep a
// named mark on one line are recorded as blanks.
struct FinestraProva : scoring::DeskUi {
    struct Missatge {
        scoring::Icona icona = scoring::Icona::Critica;
        QString titol;
        QString text;
        int botons = 0;
        int perDefecte = 0;
        int resposta = 0;
    };
    QList<Missatge> missatges;
    QQueue<int> respostes;
    // Runs while a message is shown (the scorer reading it), before the answer.
    std::function<void()> enMostrar;

    int missatge(scoring::Icona icona, const QString &titol, const QString &text, int botons, int perDefecte) override
    {
        if (enMostrar)
            enMostrar();
        const int r = respostes.isEmpty() ? DeskUi::missatge(icona, titol, text, botons, perDefecte) : respostes.dequeue();
        missatges.append({icona, titol, QString(text).replace(QChar(QChar::Nbsp), QLatin1Char(' ')).remove(QChar(0x2060)), botons, perDefecte, r});
        return r;
    }
    Missatge darrer() const { return missatges.isEmpty() ? Missatge() : missatges.last(); }
    void buidar() { missatges.clear(); }
};
