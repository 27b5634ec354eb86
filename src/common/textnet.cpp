#include "common/textnet.h"

namespace common {

namespace {

bool esControl(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString textNet(const QString &text)
{
    // An accent typed or pasted apart from its letter is stored joined to it, as the other texts
    // of the file hold it.
    const QString compost = text.normalized(QString::NormalizationForm_C);
    QString net;
    net.reserve(compost.size());
    bool enControl = false;
    for (const QChar c : compost) {
        if (esControl(c)) {
            if (!enControl)
                net += QLatin1Char(' ');
            enControl = true;
        } else {
            // A non-breaking, narrow, figure or other wide space shows as the blank it is stored as.
            net += c.category() == QChar::Separator_Space ? QChar(QLatin1Char(' ')) : c;
            enControl = false;
        }
    }
    return net.trimmed();
}

}  // namespace common
