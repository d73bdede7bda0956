/*
 * Stores bytes under one private MIME format and reads them back; null data or a missing format
 * gives nullopt.
 */
#include "platform/editing/ClipboardBytes.h"

#include <QMimeData>
#include <QString>

void AfxPutExactBytes(QMimeData* pData, const QByteArray& bytes)
{
    pData->setData(QString::fromLatin1(kExactBytesMimeType), bytes);
}

std::optional<QByteArray> AfxExactBytes(const QMimeData* pData)
{
    const QString format = QString::fromLatin1(kExactBytesMimeType);
    if (!pData || !pData->hasFormat(format))
        return std::nullopt;
    return pData->data(format);
}
