// The demonstration program's application: its menu bar, status line and
// palettes, the actions behind its commands, context help on F1, and the
// files named on the command line opened at start.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/application.h"

namespace codemo {

// True while a help window is being shown, so F1 inside it is an ordinary command.
extern bool help_in_use;
// The number the next file viewer window gets.
extern uint16_t window_counter;

class DemoApp : public corvane::Application {
public:
    // Services and views first, then no shadows, the storable classes and
    // the command-line files.
    DemoApp();
    ~DemoApp() override = default;

    void get_event(corvane::Event& event) override;
    corvane::Palette palette() override;
    void handle_event(corvane::Event& event) override;
    void idle() override;
    void make_menu_bar() override;
    void make_status_line() override;
    void out_of_memory() override;

protected:
    void filter_event(corvane::Event& event) override;

private:
    void register_types();
    void open_command_line();
    // The open-file dialog with a pattern, and a viewer window on a full path.
    void open_file_dialog(std::string_view pattern);
    void open_file_window(std::string_view path);
    // The change-directory dialog; its OK changes the PC's current directory.
    void change_dir_dialog();
    void show_help();
    void open_window(corvane::View* v, uint16_t help_context);
    void tile_or_cascade(uint16_t command);
};

} // namespace codemo
