// The name line of the file dialog: an input line that, while the user is
// elsewhere in the dialog, shows the name of the entry focused in the list,
// a directory's with the dialog's wildcard after it.
#pragma once

#include "dialogs/input_line.h"

namespace corvane {

class FileNameLine : public InputLine {
public:
    FileNameLine(const Rect& bounds, int max_length);

    void handle_event(Event& event) override;

protected:
    ~FileNameLine() override = default;
};

} // namespace corvane
