#pragma once

#include <QProcess>
#include <QString>
#include <QTest>

#include "common/ui/dialogs.h"
#include "printing/ui/form19.h"

namespace apptest {

// The team ranking printed from the print dialog (opened from the main window, on the file open
// now) to the PDF file pdf and read back as text by pdftotext. What the dialog said instead goes
// to avis.
inline QString textRanquingEquips(const QString &pdf, QString *avis)
{
    printing::ui::Form19 f(nullptr, {.obridor = printing::ui::Obridor::Principal});
    f.carregar();
    f.show();
    f.OpClas_Click(2);
    f.CbImpresora->setCurrentIndex(f.CbImpresora->count() - 1);
    common::ScopedScriptedDialogs dialogs;
    dialogs->answerFile(pdf);
    QTest::mouseClick(f.BtImprimir, Qt::LeftButton);
    if (!dialogs->messages().isEmpty())
        *avis = dialogs->lastMessage().text;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace apptest
