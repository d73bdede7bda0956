/*
 * Picks one newline-separated field from the template's resource string; a missing field comes
 * back empty.
 */
#include "platform/DocTemplate.h"

#include "platform/ResourceLoader.h"

QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    return AfxLoadString(m_nIDResource).section(QLatin1Char('\n'), index, index);
}
