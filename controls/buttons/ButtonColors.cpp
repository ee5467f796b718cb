/*
 * Sorts an OLE colour by its top byte and asks GetSysColor only for indexes below SysColorCount.
 */
#include "controls/buttons/ButtonColors.h"

namespace zeltan {

using namespace platform;

quint32 ResolveOleColor(quint32 ole)
{
    const quint32 top = ole & 0xFF000000u;
    if (top == 0)
        return ole;
    if (top == 0x80000000u && (ole & 0x00FFFFFFu) < quint32(SysColorCount))
        return GetSysColor(int(ole & 0xFFu));
    return 0xFFFFFFFFu;
}

}  // namespace zeltan
