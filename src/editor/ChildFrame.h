#pragma once
// The window of one source document view, as the framework makes it.

#include "platform/windows/MDIChildWnd.h"

class CChildFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    CChildFrame();
    ~CChildFrame() override;
};
