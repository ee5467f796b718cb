#pragma once
// The outcome of a ranking: a small modal dialog that says whether the scenarios were ranked,
// shown by the analysis run right after the ranking file was read; after the first run of the
// program's life that went without its guardian, it tells what is not guarded here
// (TakeUnguardedRunNotice).

#include "platform/ui/Form.h"

namespace platform {
class Label;
}

namespace zeltan {

class GradientButton;

class frmMAok : public platform::Form {
    Q_OBJECT
public:
    frmMAok();
    static frmMAok& instance();

    platform::Label* lblSolution = nullptr;
    platform::Label* lblStatus = nullptr;
    GradientButton* btnOK = nullptr;

protected:
    void Form_Load() override;
};

}  // namespace zeltan
