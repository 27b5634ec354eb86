#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace printing {

// A text built from message texts, written as the format language rules write it:
//
//   L0658 + L0741                    message texts joined
//   UCase(L0665) + ":"               literal pieces in double quotes
//   LCase(x)  Cap(x)  Left(x, n)     Left with a negative n keeps all but the last -n characters
//   Before(x)  After(x)              the part before / after the first blank
//   Esc(x)                           x itself (a stored text keeps its single apostrophes)
//   Contr(a, b)                      a + b in Catalan, a + " " + b in the other languages
//   OrderWord(x)                     After(x) in English, Before(x) in the other languages
//   {a | b | c}                      a family: one text per member (joined pieces multiply)
//   @NAME                            a named recipe given to the evaluator
//
// evaluate() gives every text of the recipe in one language (1-4), in family order.
class Recipe {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit Recipe(const QString &text);
    QStringList evaluate(int language, const QHash<QString, QString> &names = {}) const;
    // The one text of a recipe without families; throws when it has several.
    QString text(int language, const QHash<QString, QString> &names = {}) const;
    const QString &source() const { return m_source; }

private:
    QString m_source;
};

}  // namespace printing
