#pragma once
// Points the XDG folders and HOME into a temporary folder for the lifetime of the object, so a
// test sees neither the user's files nor the desktop entries installed on the machine, and puts
// the variables back as they were afterwards.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <optional>

class XdgSandbox {
public:
    XdgSandbox()
    {
        for (const char* name : kVariables) {
            m_saved.append(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                           : std::nullopt);
        }
        set("XDG_DATA_HOME", QStringLiteral("data"));
        set("XDG_CONFIG_HOME", QStringLiteral("config"));
        set("HOME", QStringLiteral("home"));
        set("XDG_DATA_DIRS", QStringLiteral("system/share"));
    }

    ~XdgSandbox()
    {
        for (qsizetype i = 0; i < m_saved.size(); ++i) {
            if (m_saved[i])
                qputenv(kVariables[i], *m_saved[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }

    XdgSandbox(const XdgSandbox&) = delete;
    XdgSandbox& operator=(const XdgSandbox&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    // A path below the sandbox, such as "data/applications".
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private:
    static constexpr const char* kVariables[] = {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME",
                                                 "XDG_DATA_DIRS", "PATH"};

    void set(const char* name, const QString& relative)
    {
        qputenv(name, m_dir.filePath(relative).toUtf8());
    }

    QTemporaryDir m_dir;
    QList<std::optional<QByteArray>> m_saved;
};
