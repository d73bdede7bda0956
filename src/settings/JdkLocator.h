#pragma once
// Finds the JDK installed on this machine, for a user who has not told us where it lives: the
// JDK of the javac on PATH, else JAVA_HOME, else the newest JDK in the system's JVM folder.

#include <QProcessEnvironment>
#include <QString>

class CJdkLocator {
public:
    // This process's PATH and JAVA_HOME, and /usr/lib/jvm.
    CJdkLocator();
    CJdkLocator(const QProcessEnvironment& environment, const QString& jvmFolder);

    // The JDK's home folder (the one holding bin/javac), or empty when there is none.
    QString FindJdkHome() const;

private:
    QString fromPath() const;
    QString fromJavaHome() const;
    QString fromJvmFolder() const;

    QProcessEnvironment m_environment;
    QString m_jvmFolder;
};
