#pragma once
// Lookups in the program's resource tables.

#include "platform/resources/ResourceTypes.h"

#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QString>

// Tests may put another resource set in force (for example one that lacks a table, to see a
// creation fail); nullptr restores the program's own.
void AfxSetResources(const ResourceSet* pResources);
const ResourceSet& AfxResources();

// The string with this id; empty when there is none.
QString AfxLoadString(UINT nID);
bool AfxHasString(UINT nID);
// The part of a command's string before its first line feed (the status-bar prompt) and after it.
QString AfxCommandPrompt(UINT nID);
QString AfxCommandTooltip(UINT nID);
// "%1" in a resource string replaced by the argument.
QString AfxFormatString1(UINT nID, const QString& arg);

const MenuRes* AfxFindMenu(UINT nID);
const AccelTableRes* AfxFindAccelerators(UINT nID);
const ToolbarRes* AfxFindToolbar(UINT nID);
const DialogRes* AfxFindDialog(UINT nID);
QIcon AfxLoadIcon(UINT nID);
QPixmap AfxLoadBitmap(UINT nID);

// The key combination of one accelerator entry; an empty combination for unknown codes.
QKeyCombination AfxAccelKey(const AccelRes& accel);
