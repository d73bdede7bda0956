#pragma once
// The settings file carries the JDK home and the Swing home from one run to the next. It is
// read by position alone, so a file edited by hand is read the same way whatever it says. The
// values are bytes: whatever a file holds is written back unchanged, UTF-8 or not.

#include <QString>

// Orvalis.cfg in the user's configuration folder.
extern QString g_strSettingsFile;

// Values are replaced only when the file can be opened; an empty value then takes its default.
void ReadSettingsFile(const QString& path, QString& strJavaHome, QString& strSwingHome);

// Failures are silent: a file that cannot be written keeps whatever it had.
void WriteSettingsFile(const QString& path, const QString& strJavaHome,
                       const QString& strSwingHome);
