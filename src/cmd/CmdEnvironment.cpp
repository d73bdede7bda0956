/*
 * Finds variables without regard to case: an exact spelling wins, otherwise the first key
 * differing only in case.
 */
#include "cmd/CmdEnvironment.h"

QString CCmdEnvironment::actualName(const QString& name) const
{
    if (m_env.contains(name))
        return name;
    const QStringList keys = m_env.keys();
    for (const QString& key : keys) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return {};
}

QString CCmdEnvironment::value(const QString& name) const
{
    const QString key = actualName(name);
    return key.isEmpty() ? QString() : m_env.value(key);
}

bool CCmdEnvironment::contains(const QString& name) const
{
    return !actualName(name).isEmpty();
}

void CCmdEnvironment::set(const QString& name, const QString& value)
{
    // Setting Path where PATH exists leaves only Path, with the new value.
    remove(name);
    m_env.insert(name, value);
}

void CCmdEnvironment::remove(const QString& name)
{
    // The environment given at construction may hold several spellings, so this repeats until none
    // is left.
    for (QString key = actualName(name); !key.isEmpty(); key = actualName(name))
        m_env.remove(key);
}
