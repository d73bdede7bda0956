// orvalis-desktop-entry PROGRAM ICON OUTPUT writes into OUTPUT the desktop entry that an
// installation puts among the system's applications, for the workbench installed as PROGRAM (an
// absolute path) and its icon named ICON. Built with the workbench and run by `cmake --install`,
// never installed itself: the installed entry is so the very text that the workbench writes for
// a per-user entry, the quoting of Exec included.

#include "platform/documents/DocTemplate.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/shell/DesktopEntry.h"
#include "res/resource.h"

#include <QFile>
#include <QMimeDatabase>

#include <cstdio>

namespace {

// One field of the document template, as the workbench reads it when it registers the type.
QString templateField(CDocTemplate::DocStringIndex index)
{
    return AfxLoadString(IDR_ORVALISTYPE).section(u'\n', index, index);
}

// The document type's media type, found as the workbench finds it when it registers the type.
QMimeType documentType()
{
    return QMimeDatabase().mimeTypeForFile(QStringLiteral("x") +
                                               templateField(CDocTemplate::filterExt),
                                           QMimeDatabase::MatchExtension);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("Usage: orvalis-desktop-entry PROGRAM ICON OUTPUT\n", stderr);
        return 2;
    }
    // Without a media type database every file would be of the default type, and an entry
    // claiming that would offer the workbench for files of any kind.
    const QMimeType type = documentType();
    if (!type.isValid() || type.isDefault()) {
        std::fputs("orvalis-desktop-entry: the media type database does not know Java sources\n",
                   stderr);
        return 1;
    }
    const QByteArray text = AfxDesktopEntryText(AfxProgramDesktopEntry(
        QFile::decodeName(argv[1]), QString::fromLocal8Bit(argv[2]), type.name()));
    QFile out(QFile::decodeName(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() ||
        !out.flush()) {
        std::fprintf(stderr, "orvalis-desktop-entry: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
