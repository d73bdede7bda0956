#pragma once
// The JDK that Debian installs, for the tests that run the real tools.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>

inline const QString kJdk = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64");

// Compiles source in folder with that JDK's javac, as the user would before a run. A failure
// fails the test: check QTest::currentTestFailed() afterwards.
inline void compileWithJavac(const QString& folder, const QString& source)
{
    QProcess javac;
    javac.setWorkingDirectory(folder);
    javac.start(kJdk + "/bin/javac", {source});
    QVERIFY(javac.waitForFinished(120000));
    QCOMPARE(javac.exitCode(), 0);
}
