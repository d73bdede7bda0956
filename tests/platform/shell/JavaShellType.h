#pragma once
// The Java source type as the workbench registers it, for the tests of what registering writes.

#include "platform/shell/ShellRegistration.h"

#include <QColor>
#include <QImage>
#include <QString>

// A blue 32-pixel document icon and a red application icon of appIconSize pixels, so the tests
// can tell the two apart in what is installed.
inline ShellFileType javaShellType(const QString& exePath, int appIconSize)
{
    ShellFileType type;
    type.typeId = QStringLiteral("Orvalis.Document");
    type.typeName = QStringLiteral("Java Source Document");
    type.extension = QStringLiteral(".java");
    type.mimeType = QStringLiteral("text/x-java");
    type.appName = QStringLiteral("Orvalis");
    type.exePath = exePath;
    type.documentIcon = QImage(32, 32, QImage::Format_ARGB32);
    type.documentIcon.fill(QColor(0, 0, 255));
    type.appIcon = QImage(appIconSize, appIconSize, QImage::Format_ARGB32);
    type.appIcon.fill(QColor(255, 0, 0));
    return type;
}
