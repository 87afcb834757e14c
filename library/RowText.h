#pragma once

#include <QChar>
#include <QString>

// The texts that course views put on their rows.
class RowText {
public:
    // Left-to-right mark U+200E, or right-to-left mark U+200F: the first
    // character of every label of the course views, so that a title written
    // in the other direction still starts on the interface's side.
    static QChar Mark(bool leftToRight);
    // The interface's direction: the configuration's flag, or right to left
    // (the record's default) when there is no configuration.
    static bool LeftToRight();
    // The mark for the interface's direction.
    static QChar Mark();
    // A length as "h:mm:ss" without its leading "0:" or "0:0": 59 -> "0:59",
    // 330 -> "5:30", 2700 -> "45:00", 3930 -> "1:05:30". Empty for 0 or less.
    static QString Duration(qint64 seconds);
    // Whether HTML has any character left once turned into plain text and
    // stripped of all white space.
    static bool HasText(const QString& html);
    // Description HTML in a block of the interface's direction. The block
    // carries the direction rather than a mark before the HTML: before a
    // block element such as <p> a mark would stand on an empty line of its
    // own and leave the text's direction to its first letter.
    static QString Block(const QString& html, bool leftToRight);
    // A description label's rich text: links in the link colour, the HTML
    // in a block of the interface's direction.
    static QString Description(const QString& html, bool leftToRight);
    // "<done> of <total>" after the direction mark; empty when total is 0.
    static QString Count(int done, int total);
    // "<number>. <name>", elided, after the direction mark.
    static QString Title(int number, const QString& name);
};
