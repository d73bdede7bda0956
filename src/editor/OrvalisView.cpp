#include "editor/OrvalisView.h"

#include "platform/MDIFrameWnd.h"
#include "platform/UserInterface.h"
#include "platform/WinApp.h"
#include "res/resource.h"

COrvalisView::COrvalisView()
{
    OnCommand(ID_VIEW_CHANGEFONT, [this] { OnViewChangeFont(); });
    OnCommand(ID_FONT, [this] { OnFont(); });
}

COrvalisView::~COrvalisView() = default;

void COrvalisView::OnViewChangeFont()
{
    QFont font = GetViewFont();
    if (!AfxUserInterface().ChooseFont(AfxGetMainWnd(), &font))
        return;
    SetViewFont(font);
    m_font = font;
}

void COrvalisView::OnFont()
{
    OnViewChangeFont();
}
