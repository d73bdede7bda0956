#pragma once
// What Build and Run uses beyond the file itself, kept per source root in the user's profile
// (never in the settings file, whose five lines stay as they are).

#include <QString>
#include <QStringList>

class CRunSettings {
public:
    static constexpr int kDefaultAppletWidth = 400;
    static constexpr int kDefaultAppletHeight = 300;

    // The typed lines, split as a shell would when used.
    QString m_strArguments;
    QString m_strJvmOptions;
    QString m_strCompilerOptions;
    // Jars or folders, in the order given, after the source root on the class path.
    QStringList m_classPath;
    // Empty: the source root.
    QString m_strWorkingFolder;
    int m_nAppletWidth = kDefaultAppletWidth;
    int m_nAppletHeight = kDefaultAppletHeight;
    bool m_bCompileAll = false;
    // Builds go to a compiler kept running for them, which answers as javac would.
    bool m_bWarmCompiler = true;

    // The root's settings, or the defaults when the profile holds none (or there is no profile).
    static CRunSettings Load(const QString& strRoot);
    void Save(const QString& strRoot) const;
    static void Reset(const QString& strRoot);

    bool operator==(const CRunSettings&) const = default;

private:
    static QString section(const QString& strRoot);
};
