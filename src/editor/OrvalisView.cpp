#include "editor/OrvalisView.h"

COrvalisView::COrvalisView() = default;

COrvalisView::~COrvalisView() = default;
