/*
 * Finds which access keys a window's captions already use and moves a caption's mark to a letter
 * still free. teclesFinestra() collects the keys through teclaAcces(); ambTeclaLliure() picks a
 * letter outside that set and adds it, so one set passed from caption to caption keeps their keys
 * apart. Keys are compared in capitals.
 */
#include "common/ui/tecles.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace common {

QChar teclaAcces(const QString &text)
{
    // Stops one short of the end, so a mark with nothing after it gives no key. In "A&&B&c" the
    // pair is stepped over and the result is C.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return QChar();
}

namespace {

// Shown with the window, or on a page of a stack that the window may show instead.
bool mostrat(const QWidget *w, const QWidget *finestra, bool totesLesPagines)
{
    if (!totesLesPagines)
        return w->isVisibleTo(finestra);
    // Walks up to the window; a widget hidden as a page of a stack does not count as hidden, since
    // the stack may turn to it.
    for (const QWidget *a = w; a && a != finestra; a = a->parentWidget())
        if (a->isHidden() && !qobject_cast<const QStackedWidget *>(a->parentWidget()))
            return false;
    return true;
}

}  // namespace

QSet<QChar> teclesFinestra(const QWidget *finestra, const QList<const QWidget *> &excepte, bool totesLesPagines)
{
    QSet<QChar> out;
    const bool nomesVisibles = !totesLesPagines;
    // findChildren() also returns the controls of dialogs that are children of the window;
    // window() tells them apart.
    const auto compta = [&](const QWidget *w) {
        return !excepte.contains(w) && w->window() == finestra && mostrat(w, finestra, totesLesPagines);
    };
    const auto afegir = [&out](const QString &text) {
        const QChar c = teclaAcces(text);
        if (!c.isNull())
            out.insert(c);
    };
    for (const QWidget *w : finestra->findChildren<const QWidget *>()) {
        if (!compta(w))
            continue;
        if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
            afegir(b->text());
        } else if (auto *g = qobject_cast<const QGroupBox *>(w)) {
            afegir(g->title());
        } else if (auto *lb = qobject_cast<const QLabel *>(w)) {
            // A label's key moves the focus to its buddy, so it counts only if the buddy does.
            if (lb->buddy() && compta(lb->buddy()))
                afegir(lb->text());
        } else if (auto *tb = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < tb->count(); ++i)
                if (!nomesVisibles || tb->isTabVisible(i))
                    afegir(tb->tabText(i));
        } else if (auto *mb = qobject_cast<const QMenuBar *>(w)) {
            for (const QAction *a : mb->actions())
                if (!nomesVisibles || a->isVisible())
                    afegir(a->text());
        }
    }
    return out;
}

QString ambTeclaLliure(const QString &text, QSet<QChar> &preses, int preferit)
{
    if (text.contains(QStringLiteral("&&")))
        return text;
    QString net = text;
    const qsizetype propi = text.indexOf(QLatin1Char('&'));
    net.remove(QLatin1Char('&'));
    if (net.isEmpty())
        return net;
    const qsizetype primer = propi >= 0 ? propi : preferit < 0 ? net.size() - 1 : std::min<qsizetype>(preferit, net.size() - 1);
    const auto lliure = [&](qsizetype i) { return net.at(i).isLetterOrNumber() && !preses.contains(net.at(i).toUpper()); };
    qsizetype triat = lliure(primer) ? primer : -1;
    // For "&Salt" with S taken, the scan stops at index 1: the result is "S&alt" and A joins
    // preses.
    for (qsizetype i = 0; triat < 0 && i < net.size(); ++i)
        if (lliure(i))
            triat = i;
    if (triat < 0)
        return net;
    preses.insert(net.at(triat).toUpper());
    return net.left(triat) + QLatin1Char('&') + net.mid(triat);
}

void teclesLliuresPestanyes(QTabWidget *pestanyes)
{
    // The tab bar is left out, or the tabs' present keys would count as taken by others.
    QSet<QChar> preses = teclesFinestra(pestanyes->window(), {pestanyes->tabBar()}, true);
    for (int i = 0; i < pestanyes->count(); ++i)
        pestanyes->setTabText(i, ambTeclaLliure(pestanyes->tabText(i), preses));
}

}  // namespace common
