#pragma once
// Paths of documents: the form they are kept in and how two of them are compared.

#include <QString>

// The absolute, cleaned form of a path as a user or the desktop gave it. A path in double quotes
// loses them; a quote inside a name is an ordinary character here.
QString AfxFullPath(const QString& path);

// Whether two paths name the same file, as the file system sees it: links followed, letter case
// significant. Paths of files that do not exist are compared in their full form.
bool AfxComparePath(const QString& path1, const QString& path2);
