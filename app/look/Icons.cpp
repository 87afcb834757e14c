/*
 * Renders the icons once from the program's resources into a shared table and hands them out by
 * key. Get calls Load itself, so calling Load earlier only moves the work forward.
 */
#include "app/look/Icons.h"

#include <QHash>
#include <QIcon>
#include <QTransform>

namespace {
constexpr int TypeSize = 13;
constexpr int ArrowSize = 15;

QHash<QString, QPixmap>& Table()
{
    static QHash<QString, QPixmap> table;
    return table;
}

QPixmap Render(const QString& file, int size)
{
    return QIcon(file).pixmap(size, size);
}

QPixmap Turned(const QPixmap& picture)
{
    return picture.transformed(QTransform().rotate(180));
}
}  // namespace

void Icons::Load()
{
    QHash<QString, QPixmap>& table = Table();
    // A filled table marks the work as done, which makes repeated calls cheap.
    if (!table.isEmpty())
        return;
    for (const char* key : {"vid", "aud", "exm", "txt", "dls", "done"}) {
        const QString name = QLatin1String(key);
        table.insert(name, Render(QStringLiteral(":/img/%1.svg").arg(name), TypeSize));
    }
    table.insert(QStringLiteral("uw"), Render(QStringLiteral(":/img/arrow.svg"), ArrowSize));
    table.insert(QStringLiteral("ub"), Render(QStringLiteral(":/img/arrow_b.svg"), ArrowSize));
    // The down arrows are turned copies of the up arrows, so those must be in the table first.
    table.insert(QStringLiteral("dw"), Turned(table.value(QStringLiteral("uw"))));
    table.insert(QStringLiteral("db"), Turned(table.value(QStringLiteral("ub"))));
}

QPixmap Icons::Get(const QString& key)
{
    Load();
    return Table().value(key);
}
