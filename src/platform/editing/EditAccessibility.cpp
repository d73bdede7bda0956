#include "platform/editing/EditAccessibility.h"

#include <QAccessibleWidget>
#include <Qsci/qsciscintilla.h>

namespace {

// Set on a control while it shows itself as a plain widget.
constexpr const char* kPlainProperty = "orvalisPlainAccessible";

} // namespace

CEditAccessibility::CEditAccessibility(QsciScintilla* pEdit,
                                       std::function<void(bool)> onActiveChanged)
    : m_pEdit(pEdit), m_onActiveChanged(std::move(onActiveChanged))
{
    m_pEdit->setProperty(kPlainProperty, !IsActive());
    // Asked before the component's own factory, which answers for its base class only.
    QAccessible::installFactory(plainInterface);
    QAccessible::installActivationObserver(this);
}

CEditAccessibility::~CEditAccessibility()
{
    QAccessible::removeActivationObserver(this);
}

QAccessibleInterface* CEditAccessibility::plainInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String("QsciScintilla") || !object ||
        !object->property(kPlainProperty).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

void CEditAccessibility::accessibilityActiveChanged(bool active)
{
    m_pEdit->setProperty(kPlainProperty, !active);
    // The interface made for the other state goes, so that the next question makes the right one.
    if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_pEdit))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
    if (m_onActiveChanged)
        m_onActiveChanged(active);
}
