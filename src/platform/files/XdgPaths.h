#pragma once
// The user's folders as the XDG base directory rules name them.

#include <QString>
#include <QStringList>

// $XDG_CONFIG_HOME, or ~/.config when it is unset, empty or not absolute.
QString AfxXdgConfigHome();
// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or not absolute.
QString AfxXdgDataHome();
// $XDG_CACHE_HOME, or ~/.cache when it is unset, empty or not absolute.
QString AfxXdgCacheHome();
// $XDG_STATE_HOME, or ~/.local/state when it is unset, empty or not absolute.
QString AfxXdgStateHome();
// The folders of $XDG_DATA_DIRS in their order (relative entries left out), or /usr/local/share
// and /usr/share when it names none.
QStringList AfxXdgDataDirs();

// Whether path is a folder of this user's own, itself and not a link to one; with bPrivate, also
// one that nobody else may enter.
bool AfxIsOwnFolder(const QString& path, bool bPrivate);
// Makes the folder path (mode 0700) when it is missing; true when it is then one of this user's
// own as AfxIsOwnFolder says. A folder or link planted under that name is never taken.
bool AfxMakeOwnFolder(const QString& path, bool bPrivate);
