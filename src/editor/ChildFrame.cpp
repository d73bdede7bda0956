/*
 * Gives the window a default constructor and destructor, nothing more.
 */
#include "editor/ChildFrame.h"

CChildFrame::CChildFrame() = default;

CChildFrame::~CChildFrame() = default;
