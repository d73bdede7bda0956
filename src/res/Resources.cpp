#include "res/ResourceTables.h"

#include <QtGlobal>

// The images are compiled into a static library, so nothing pulls their initialiser in unless it
// is called by name (and from outside any namespace).
static bool initImages()
{
    Q_INIT_RESOURCE(images);
    return true;
}

const ResourceSet& AfxGetResources()
{
    [[maybe_unused]] static const bool imagesLoaded = initImages();
    static const ResourceSet resources{
        OrvalisRes::strings(),  OrvalisRes::menus(),    OrvalisRes::accelerators(),
        OrvalisRes::toolbars(), OrvalisRes::dialogs(),  OrvalisRes::icons(),
        OrvalisRes::bitmaps(),  &OrvalisRes::version(),
    };
    return resources;
}
