#pragma once
// The settings file carries the JDK home and the Swing home from one run to the next. It is
// read by position alone, so a file edited by hand is read the same way whatever it says. The
// values are bytes: whatever a file holds is written back unchanged, UTF-8 or not.

#include <QString>

class CFileException;
class CJdkLocator;

// Orvalis.cfg in the user's configuration folder.
extern QString g_strSettingsFile;

// The homes of a user who has not set any: the JDK that the locator finds, for both (the Swing
// classes are part of every JDK since 1.2), else the classic folders.
void DefaultHomes(const CJdkLocator& locator, QString& strJavaHome, QString& strSwingHome);

// Values are replaced only when the file can be opened; an empty value then takes its default.
void ReadSettingsFile(const QString& path, QString& strJavaHome, QString& strSwingHome,
                      const CJdkLocator& locator);

// The file is replaced whole or not at all: one that cannot be written keeps whatever it had.
// False then, with the cause in pError.
bool WriteSettingsFile(const QString& path, const QString& strJavaHome, const QString& strSwingHome,
                       CFileException* pError = nullptr);
