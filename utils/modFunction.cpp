#include "utils/modFunction.h"

#include "platform/ui/Form.h"
#include "platform/ui/Twips.h"

namespace zeltan {

void CenterForm(platform::Form& form)
{
    // Single precision and no rounding, as the window system's own arithmetic in twips.
    const float left = (static_cast<float>(platform::Screen::Width()) - static_cast<float>(form.Width())) / 2.0f;
    const float top = (static_cast<float>(platform::Screen::Height()) - static_cast<float>(form.Height())) / 2.0f;
    form.Move(left, top);
}

}  // namespace zeltan
