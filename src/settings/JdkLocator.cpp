#include "settings/JdkLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QVersionNumber>

namespace {

constexpr QLatin1String kSystemJvmFolder("/usr/lib/jvm");
constexpr QLatin1String kCompiler("bin/javac");

bool holdsCompiler(const QString& home)
{
    const QFileInfo javac(home + u'/' + kCompiler);
    return javac.isFile() && javac.isExecutable();
}

// A home goes into the settings file as one line and onto script lines as one word: a line
// break in it would split both.
bool usableHome(const QString& home)
{
    return QDir::isAbsolutePath(home) && !home.contains(u'\n') && !home.contains(u'\r') &&
           holdsCompiler(home);
}

// "java-17-openjdk-amd64" is 17, "jdk-21.0.2" is 21.0.2, and the old style
// "java-1.8.0-openjdk" is 8.
QVersionNumber versionOf(const QString& folderName)
{
    static const QRegularExpression digits(QStringLiteral("\\d+(\\.\\d+)*"));
    const QRegularExpressionMatch match = digits.match(folderName);
    if (!match.hasMatch())
        return {};
    QVersionNumber version = QVersionNumber::fromString(match.captured());
    if (version.majorVersion() == 1 && version.segmentCount() > 1)
        version = QVersionNumber(version.segments().mid(1));
    // 17.0 and 17 are one version.
    return version.normalized();
}

} // namespace

CJdkLocator::CJdkLocator()
    : CJdkLocator(QProcessEnvironment::systemEnvironment(), QString(kSystemJvmFolder))
{
}

CJdkLocator::CJdkLocator(const QProcessEnvironment& environment, const QString& jvmFolder)
    : m_environment(environment), m_jvmFolder(jvmFolder)
{
}

QString CJdkLocator::FindJdkHome() const
{
    QString home = fromPath();
    if (home.isEmpty())
        home = fromJavaHome();
    if (home.isEmpty())
        home = fromJvmFolder();
    return home;
}

QString CJdkLocator::fromPath() const
{
    const QStringList folders = m_environment.value(QStringLiteral("PATH")).split(u':');
    for (const QString& folder : folders) {
        // An empty or relative entry would name a javac in whatever folder we happen to be in.
        if (!QDir::isAbsolutePath(folder))
            continue;
        const QFileInfo javac(folder + QStringLiteral("/javac"));
        if (!javac.isFile() || !javac.isExecutable())
            continue;
        // The first javac on PATH is the one the user runs; a link is followed to its JDK.
        const QFileInfo real(javac.canonicalFilePath());
        const QDir bin = real.dir();
        if (bin.dirName() != QLatin1String("bin"))
            return QString();
        const QString home = QFileInfo(bin.absolutePath()).path();
        return usableHome(home) ? home : QString();
    }
    return QString();
}

QString CJdkLocator::fromJavaHome() const
{
    const QString home = QDir::cleanPath(m_environment.value(QStringLiteral("JAVA_HOME")));
    return usableHome(home) ? home : QString();
}

QString CJdkLocator::fromJvmFolder() const
{
    const QDir folder(m_jvmFolder);
    QString best;
    QVersionNumber bestVersion;
    const QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        const QString home = folder.absoluteFilePath(name);
        if (!usableHome(home))
            continue;
        // Names in order, so of two folders of one version the later name wins, whatever order
        // the folder lists them in.
        const QVersionNumber version = versionOf(name);
        if (best.isEmpty() || QVersionNumber::compare(version, bestVersion) >= 0) {
            best = home;
            bestVersion = version;
        }
    }
    return best;
}
