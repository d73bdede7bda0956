#pragma once
// The variables the interpreter passes to the programs it runs. Names are looked up as a
// DOS interpreter does, without regard to case, but keep the spelling they were set with.

#include <QProcessEnvironment>
#include <QString>

class CCmdEnvironment {
public:
    CCmdEnvironment() = default;
    explicit CCmdEnvironment(const QProcessEnvironment& env) : m_env(env) {}

    // Empty when the variable is not set.
    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    void set(const QString& name, const QString& value);
    void remove(const QString& name);
    QStringList names() const { return m_env.keys(); }
    const QProcessEnvironment& processEnvironment() const { return m_env; }

private:
    QString actualName(const QString& name) const;

    QProcessEnvironment m_env;
};
