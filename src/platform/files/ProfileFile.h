#pragma once
// Changing the profile, an INI file of QSettings, without ever leaving it empty or cut short.
// QSettings itself commits its new file even when the disk had no room for it, so it never
// writes the profile: it makes the change in a copy in a private temporary folder, a second
// reading of the copy proves the copy whole, and its bytes then replace the profile as a
// document's text replaces its file.

#include "platform/files/FileException.h"

#include <QString>

#include <functional>

class QSettings;

// False when the change could not be made whole; the profile is then as it was, and pError
// says why.
bool AfxChangeProfileFile(const QString& path, const std::function<void(QSettings&)>& change,
                          CFileException* pError);
