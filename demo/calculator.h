// The pocket calculator: a dialog of twenty buttons around one display,
// opened on the desktop beside the other windows. The buttons never take
// the focus, so typing and clicking drive the display alike.
#pragma once

#include <cstdint>

#include "dialogs/dialog.h"

namespace codemo {

inline constexpr uint16_t TYPE_ID_CALCULATOR = 10041;

class Calculator : public corvane::Dialog {
public:
    Calculator();
    // Stored exactly as a dialog.
    explicit Calculator(corvane::Stream& s);

    void store(corvane::Stream& s) const { Dialog::store(s); }

protected:
    ~Calculator() override = default;
};

// The calculator's two storable classes: the display and the dialog.
void register_calculator_types();

} // namespace codemo
