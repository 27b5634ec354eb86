/*
 * Judges what is typed in the boxes of the marks strip and where the focus goes next, working from
 * its arguments alone and keeping no state between calls. The key functions rule on one character
 * against the text already in the box. The validators then take the whole text and return what the
 * box should hold, with flags for the caller to act on. The focus functions answer with a box, and
 * leave moving the focus and running the validation to the caller.
 */
#include "scoring/boxrules.h"

#include <algorithm>

#include "common/marks.h"

namespace scoring {

ValidacioCaixa validarNotaD(const QString &text)
{
    ValidacioCaixa r;
    if (text.isEmpty())
        return r;
    const common::NotaComprovada n = common::ComprovarNota(text);
    r.text = n.text;
    r.tooLarge = n.tooLarge;
    // Text that was typed but came back empty was refused. A box empty from the start returned
    // earlier, so it never claims the focus.
    r.focusBack = n.text.isEmpty();
    return r;
}

ValidacioCaixa validarNotaE(const QString &text, int index, bool notaECanviada, bool convertDeduccio,
                            bool notaEDeduccio, qint64 notaMaximaE)
{
    ValidacioCaixa r;
    // Set before the early returns, so that a labelOnly result still carries the box's text
    // instead of an empty one.
    r.text = text;
    if (text.isEmpty())
        return r;
    QString t = text;
    if (convertDeduccio && !notaEDeduccio) {
        // A converted box already holds the mark: converting it again unchanged would turn 9.650
        // back into 0.350.
        if (!notaECanviada) {
            r.labelOnly = true;
            return r;
        }
        const qint64 base = index < 2 ? 10000 : notaMaximaE;
        // In thousandths: a deduction of 0.350 in box 0 gives 10000 - 350 = 9650, and one larger
        // than the base gives 0.
        const qint64 mark = std::max<qint64>(0, base - common::markThousandths(text));
        t = common::formatThousandths(mark, 3);
    }
    const common::NotaComprovada n = common::ComprovarNota(t);
    r.text = n.text;
    r.tooLarge = n.tooLarge;
    r.focusBack = n.text.isEmpty();
    return r;
}

ValidacioCaixa validarPenalitzacio(const QString &text)
{
    ValidacioCaixa r;
    if (text.isEmpty())
        return r;
    r.text = common::normalitzarPenalitzacio(text);
    r.focusBack = r.text.isEmpty();
    return r;
}

QString completarTemps(const QString &text)
{
    return common::completeTimeText(text);
}

bool esTeclaComuna(QChar key)
{
    return key == QLatin1Char('*') || key == QLatin1Char('-') || key == QLatin1Char('+') || key == QLatin1Char('/');
}

namespace {

// Only ASCII digits count; QChar::isDigit would also let through the decimal digits of other
// scripts.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

}  // namespace

ResultatTecla teclaNota(QChar key, const QString &text, bool wholeSelected)
{
    ResultatTecla r;
    if (isDigit(key) || key == Backspace) {
        r.verdict = Tecla::Accept;
        r.typed = key;
        return r;
    }
    if (key == QLatin1Char('.') || key == QLatin1Char(',')) {
        // A typed comma is entered as a point, so looking for the point covers both. A full
        // selection is about to be replaced, its point included.
        if (!wholeSelected && text.contains(QLatin1Char('.'))) {
            r.verdict = Tecla::Beep;
            return r;
        }
        r.verdict = Tecla::Accept;
        r.typed = QLatin1Char('.');
        return r;
    }
    r.verdict = Tecla::Beep;
    return r;
}

ResultatTecla teclaTemps(QChar key, const QString &text, bool wholeSelected)
{
    ResultatTecla r;
    if (key == Backspace) {
        r.verdict = Tecla::Accept;
        r.typed = key;
        return r;
    }
    const bool colon = key == QLatin1Char(':') || key == QLatin1Char(',') || key == QLatin1Char('.');
    if (!colon && !isDigit(key)) {
        r.verdict = Tecla::Beep;
        return r;
    }
    const int length = text.size();
    bool ok;
    // The length stands for the position: digit, colon, digit, digit builds "1:30". From four
    // characters on, only a digit typed over a full selection is taken.
    if (length == 0 || length == 2 || length == 3)
        ok = !colon;
    else if (length == 1)
        ok = colon;
    else
        ok = wholeSelected && !colon;
    r.verdict = ok ? Tecla::Accept : Tecla::Silent;
    if (ok)
        r.typed = colon ? QLatin1Char(':') : key;
    return r;
}

ResultatTecla teclaNumero(QChar key)
{
    ResultatTecla r;
    if (isDigit(key) || key == Backspace) {
        r.verdict = Tecla::Accept;
        r.typed = key;
    }
    return r;
}

MovimentEnter moureAmbEnter(const Caixa &from, const VisibilitatCaixes &v, int modeJurat)
{
    MovimentEnter m;
    auto firstE = [&]() -> Caixa {
        for (int i = 0; i < 6; ++i)
            if (v.visibleE(i))
                return {Caixa::E, i};
        // With no box shown the target stays Cap, which leaves the focus where it is.
        return {};
    };
    switch (from.kind) {
    case Caixa::D: {
        const int k = from.index;
        if (k < 3 && v.visibleD(k + 1))
            m.target = {Caixa::D, k + 1};
        else if (k == 0 && !v.visibleD(1) && v.visibleD(2))
            m.target = {Caixa::D, 2};
        else if (v.panelP)
            m.target = {Caixa::Penal, 0};
        else if (v.panelE)
            m.target = firstE();
        m.validate = modeJurat == 2;
        break;
    }
    case Caixa::E: {
        const int k = from.index;
        if (k < 5 && v.visibleE(k + 1))
            m.target = {Caixa::E, k + 1};
        else if (k == 0 && !v.visibleE(1) && v.visibleE(2))
            m.target = {Caixa::E, 2};
        else if (v.panelTemps)
            m.target = {Caixa::Temps, 0};
        else
            m.validate = true;
        break;
    }
    case Caixa::Penal: {
        const int k = from.index;
        if (k < 2 && v.visiblePen(k + 1)) {
            m.target = {Caixa::Penal, k + 1};
        } else if (v.panelE) {
            m.target = firstE();
            // The penalty boxes go on to the time box when the panel is shown but none of its
            // boxes is.
            if (m.target.kind == Caixa::Cap && v.panelTemps)
                m.target = {Caixa::Temps, 0};
        } else {
            m.validate = true;
        }
        break;
    }
    case Caixa::Temps:
        m.target = {Caixa::Nota, 0};
        break;
    case Caixa::Nota:
        m.accept = true;
        break;
    default:
        break;
    }
    return m;
}

Caixa tornarACaixaNotes(const QString d[4], const QString e[6], const VisibilitatCaixes &v)
{
    if (d[0].isEmpty())
        return {Caixa::D, 0};
    for (int i = 1; i < 4; ++i) {
        // The search ends at the first hidden box: with box 1 hidden, an empty box 2 is not
        // offered.
        if (!v.visibleD(i))
            break;
        if (d[i].isEmpty())
            return {Caixa::D, i};
    }
    for (int i = 0; i < 6; ++i) {
        if (!v.visibleE(i))
            break;
        if (e[i].isEmpty())
            return {Caixa::E, i};
    }
    return {Caixa::D, 0};
}

}  // namespace scoring
