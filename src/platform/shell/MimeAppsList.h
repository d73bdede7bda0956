#pragma once
// The user's mimeapps.list, edited as text line by line, so that whatever else is in it
// (comments, other groups, the order of keys, CR LF line ends) survives exactly.

#include <QByteArray>

struct MimeAppsAssociation {
    QByteArray mimeType; // e.g. "text/x-java"
    QByteArray ours;     // the desktop entry that should open it, e.g. "orvalis.desktop"
    QByteArray former;   // an entry of ours that `ours` takes the default over from, or empty
};

// The text with ours as the type's default when it has none, an empty one, ours already or the
// former entry of ours, and with ours among the added associations unless the user removed it
// there. Another program's default is the user's choice and stays.
QByteArray AfxMimeAppsWithOurs(const QByteArray& text, const MimeAppsAssociation& association);

// Whether the type's default names ours first.
bool AfxMimeAppsDefaultIsOurs(const QByteArray& text, const MimeAppsAssociation& association);
