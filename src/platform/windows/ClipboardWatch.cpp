/*
 * A change notice only empties the cached answer; the next HasText() call refills it.
 */
#include "platform/windows/ClipboardWatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

CClipboardWatch::CClipboardWatch()
{
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                // Notices for the mouse selection or find buffer leave the answer standing.
                if (mode == QClipboard::Clipboard)
                    m_hasText.reset();
            });
}

bool CClipboardWatch::HasText()
{
    if (!m_hasText) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        m_hasText = data && data->hasText();
    }
    return *m_hasText;
}
