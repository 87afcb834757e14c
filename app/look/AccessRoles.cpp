#include "app/look/AccessRoles.h"

#include "app/look/AccessibleRow.h"
#include "controls/AccessibleRate.h"
#include "controls/WRate.h"

#include <QSlider>
#include <QWidget>

namespace {
struct Entry {
    const char* className;
    QAccessible::Role role;
};

// Item rows and segment heads of the content screen are the nodes of its
// tree, course tiles and download rows the elements of their lists; the
// share lines show how much of an item or a course is done; the exam page's
// caption buttons are buttons.
constexpr Entry Table[] = {
    {"WContent", QAccessible::TreeItem}, {"WSegHead", QAccessible::TreeItem},
    {"WCourse", QAccessible::ListItem},  {"WDownload", QAccessible::ListItem},
    {"WShare", QAccessible::ProgressBar}, {"BLoad", QAccessible::Button},
};

QAccessibleInterface* Factory(const QString& className, QObject* object)
{
    // The rate control's slider tells the rate, not its step.
    if (auto* slider = qobject_cast<QSlider*>(object); slider && qobject_cast<WRate*>(slider->parentWidget()))
        return new AccessibleRate(slider);
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant named = object->property(AccessRoles::Role);
    const QAccessible::Role role = named.isValid() ? QAccessible::Role(named.toInt()) : AccessRoles::For(className);
    if (role == QAccessible::Client)
        return nullptr;
    return new AccessibleRow(static_cast<QWidget*>(object), role);
}
}  // namespace

QAccessible::Role AccessRoles::For(const QString& className)
{
    for (const Entry& entry : Table) {
        if (className == QLatin1String(entry.className))
            return entry.role;
    }
    return QAccessible::Client;
}

void AccessRoles::Built(QWidget* widget)
{
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(widget)));
}

void AccessRoles::Install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(Factory);
}
