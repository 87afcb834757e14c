/*
 * Hands out one shared list of names, built on the first call.
 */
#include "app/look/Languages.h"

const QStringList& Languages::Names()
{
    static const QStringList names{QStringLiteral("Arabic"), QStringLiteral("English"),
                                   QStringLiteral("Farsi"), QStringLiteral("Kurdi")};
    return names;
}
