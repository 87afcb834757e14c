#include "library/SearchFold.h"

#include <algorithm>

namespace {
constexpr ushort Alef = 0x0627;
constexpr ushort Heh = 0x0647;
constexpr ushort Waw = 0x0648;
constexpr ushort Kaf = 0x06A9;   // the Persian keyboard's kaf
constexpr ushort Yeh = 0x06CC;   // the Persian keyboard's yeh

bool Between(ushort c, ushort first, ushort last)
{
    return c >= first && c <= last;
}

// Characters that leave a word the same word: zero-width non-joiner and
// joiner, the direction marks (U+200E, U+200F and the Arabic letter mark),
// tatweel, the short vowels and other harakat, madda and hamza written as
// marks over or under a letter (so that a letter and its mark match the
// letter written as one character), and superscript alef.
bool Ignored(ushort c)
{
    return Between(c, 0x200C, 0x200F) || c == 0x061C || c == 0x0640 || Between(c, 0x064B, 0x0655) || c == 0x0670;
}

ushort Folded(ushort c)
{
    switch (c) {
    case 0x0622:   // alef with madda
    case 0x0623:   // alef with hamza above
    case 0x0625:   // alef with hamza below
    case 0x0671:   // alef wasla
        return Alef;
    case 0x0629:   // teh marbuta
    case 0x06C0:   // heh with yeh above
        return Heh;
    case 0x0624:   // waw with hamza above
        return Waw;
    case 0x0643:   // Arabic kaf
        return Kaf;
    case 0x0626:   // yeh with hamza above
    case 0x0649:   // alef maksura
    case 0x064A:   // Arabic yeh
        return Yeh;
    default:
        break;
    }
    if (Between(c, 0x0660, 0x0669))
        return ushort('0' + c - 0x0660);
    if (Between(c, 0x06F0, 0x06F9))
        return ushort('0' + c - 0x06F0);
    return c;
}

// Nothing before the Arabic letter mark changes, which spares Latin text
// the lookups.
bool Changes(ushort c)
{
    return c >= 0x061C && (Ignored(c) || Folded(c) != c);
}
}  // namespace

QString SearchFold::Fold(const QString& text)
{
    QString folded = text.toLower();
    // Most texts have nothing to fold: they are returned without a copy.
    const auto first = std::find_if(folded.cbegin(), folded.cend(), [](QChar c) { return Changes(c.unicode()); });
    if (first == folded.cend())
        return folded;
    int kept = int(first - folded.cbegin());
    QChar* data = folded.data();
    for (int read = kept; read < folded.size(); ++read) {
        const ushort c = data[read].unicode();
        if (!Ignored(c))
            data[kept++] = QChar(Folded(c));
    }
    folded.truncate(kept);
    return folded;
}
