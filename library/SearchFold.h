#pragma once

#include <QString>

// The form in which search compares texts, so that a word is found however
// the keyboard or the author spelled it: lower-cased; the Arabic and Persian
// forms of yeh, kaf, heh, alef and waw made one letter each; Persian and
// Arabic-Indic digits made ASCII digits; and the characters that change only
// how a word is drawn (joiners, tatweel, vowel and hamza marks, direction
// marks) left out. Everything else stays as it is. Queries and the search
// copies of rows are folded alike.
class SearchFold {
public:
    static QString Fold(const QString& text);
};
