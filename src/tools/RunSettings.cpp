/*
 * Keeps the run settings of each source root in a profile section of its own. Load starts from the
 * defaults and bounds the numbers it reads, so a damaged profile still gives usable values; Save
 * replaces the section as a whole. Without an application object, Load returns the defaults and
 * the others do nothing.
 */
#include "tools/RunSettings.h"

#include "platform/windows/WinApp.h"

#include <QUrl>

#include <algorithm>

namespace {

// Profile names, not text the user reads.
const QString kArguments = QStringLiteral("Arguments");
const QString kJvmOptions = QStringLiteral("JvmOptions");
const QString kCompilerOptions = QStringLiteral("CompilerOptions");
const QString kClassPathCount = QStringLiteral("ClassPathCount");
const QString kClassPathEntry = QStringLiteral("ClassPath%1");
const QString kWorkingFolder = QStringLiteral("WorkingFolder");
const QString kAppletWidth = QStringLiteral("AppletWidth");
const QString kAppletHeight = QStringLiteral("AppletHeight");
const QString kCompileAll = QStringLiteral("CompileAll");
const QString kWarmCompiler = QStringLiteral("WarmCompiler");

// A profile that somebody else wrote must not make us allocate without bound.
constexpr int kMaxClassPathEntries = 1000;
constexpr int kMaxAppletSide = 10000;

// Out of range means the fallback, not the nearest limit: with a fallback of 400, 10000 stays,
// while 0 and 10001 both give 400.
int side(int value, int fallback)
{
    return value > 0 && value <= kMaxAppletSide ? value : fallback;
}

} // namespace

// For example, /home/x becomes the section Run Settings/%2Fhome%2Fx.
QString CRunSettings::section(const QString& strRoot)
{
    // The root is one key: its slashes must not become the profile's groups.
    return QStringLiteral("Run Settings/") + QString::fromLatin1(QUrl::toPercentEncoding(strRoot));
}

CRunSettings CRunSettings::Load(const QString& strRoot)
{
    CRunSettings settings;
    CWinApp* app = AfxGetApp();
    if (!app)
        return settings;
    const QString s = section(strRoot);
    settings.m_strArguments = app->GetProfileString(s, kArguments);
    settings.m_strJvmOptions = app->GetProfileString(s, kJvmOptions);
    settings.m_strCompilerOptions = app->GetProfileString(s, kCompilerOptions);
    // A count of -5 reads as 0 and one of 5000 as 1000.
    const int count =
        std::clamp(app->GetProfileInt(s, kClassPathCount, 0), 0, kMaxClassPathEntries);
    for (int i = 0; i < count; ++i) {
        // Entries are numbered from 1, as Save writes them; an empty or absent one is skipped
        // without ending the list.
        const QString entry = app->GetProfileString(s, kClassPathEntry.arg(i + 1));
        if (!entry.isEmpty())
            settings.m_classPath << entry;
    }
    settings.m_strWorkingFolder = app->GetProfileString(s, kWorkingFolder);
    settings.m_nAppletWidth =
        side(app->GetProfileInt(s, kAppletWidth, kDefaultAppletWidth), kDefaultAppletWidth);
    settings.m_nAppletHeight =
        side(app->GetProfileInt(s, kAppletHeight, kDefaultAppletHeight), kDefaultAppletHeight);
    settings.m_bCompileAll = app->GetProfileInt(s, kCompileAll, 0) != 0;
    // The default of 1 matches the member's initial value, so a section without this key keeps the
    // warm compiler on.
    settings.m_bWarmCompiler = app->GetProfileInt(s, kWarmCompiler, 1) != 0;
    return settings;
}

void CRunSettings::Save(const QString& strRoot) const
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    const QString s = section(strRoot);
    app->BeginProfileChanges();
    // Clears entries of a longer class path saved before: going from three to one would otherwise
    // leave ClassPath2 and ClassPath3 behind.
    app->RemoveProfileSection(s);
    app->WriteProfileString(s, kArguments, m_strArguments);
    app->WriteProfileString(s, kJvmOptions, m_strJvmOptions);
    app->WriteProfileString(s, kCompilerOptions, m_strCompilerOptions);
    app->WriteProfileInt(s, kClassPathCount, int(m_classPath.size()));
    for (qsizetype i = 0; i < m_classPath.size(); ++i)
        app->WriteProfileString(s, kClassPathEntry.arg(i + 1), m_classPath[i]);
    app->WriteProfileString(s, kWorkingFolder, m_strWorkingFolder);
    app->WriteProfileInt(s, kAppletWidth, m_nAppletWidth);
    app->WriteProfileInt(s, kAppletHeight, m_nAppletHeight);
    app->WriteProfileInt(s, kCompileAll, m_bCompileAll ? 1 : 0);
    app->WriteProfileInt(s, kWarmCompiler, m_bWarmCompiler ? 1 : 0);
    app->EndProfileChanges();
}

// With the section gone, the next Load finds nothing and gives the defaults.
void CRunSettings::Reset(const QString& strRoot)
{
    if (CWinApp* app = AfxGetApp())
        app->RemoveProfileSection(section(strRoot));
}
